/*
 * Parses the blob's index into a map from key to a pointer and lengths inside the blob. The blob's
 * bytes must therefore outlive the store; nothing is decompressed until read. resolve turns a
 * request path into candidate keys tried in order, and serve decompresses the chosen key and picks
 * a content type from its extension. The edition set by serve_edition only changes which key the
 * snapshot address resolves to.
 */
#include "asset_store.h"

#include "asset_blob.h"
#include "brotli_codec.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

extern "C" {
extern const char zelu_asset_blob_start[];
extern const char zelu_asset_blob_end[];
}

namespace zelu {
namespace {

// Reads little-endian integers and byte runs from the front of a view, throwing std::runtime_error
// instead of reading past the end.
class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}

    std::uint64_t integer(std::size_t width) {
        need(width);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value |= std::uint64_t(static_cast<unsigned char>(data_[pos_ + i])) << (8 * i);
        pos_ += width;
        return value;
    }

    std::string_view bytes(std::size_t count) {
        need(count);
        auto view = data_.substr(pos_, count);
        pos_ += count;
        return view;
    }

private:
    void need(std::size_t count) const {
        // Compared against the remaining bytes rather than pos_ + count, so a huge count from the
        // blob cannot overflow the test.
        if (count > data_.size() - pos_) throw std::runtime_error("asset blob is truncated");
    }
    std::string_view data_;
    std::size_t pos_ = 0;
};

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

AssetStore::AssetStore(std::string_view blob) {
    Reader reader(blob);
    if (reader.bytes(blob::magic.size()) != blob::magic) throw std::runtime_error("asset blob has no valid header");
    // A forged count cannot run on forever: each entry needs at least 28 index bytes, so the
    // reader throws once they run out.
    const auto count = reader.integer(4);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string key(reader.bytes(reader.integer(4)));
        const auto offset = reader.integer(8);
        const auto length = reader.integer(8);
        const auto size = reader.integer(8);
        // Written so that offset + length is never computed and cannot wrap around.
        if (offset > blob.size() || length > blob.size() - offset)
            throw std::runtime_error("asset blob entry lies outside the blob: " + key);
        // A key that appears twice keeps its last entry.
        entries_[key] = Entry{blob.data() + offset, static_cast<std::size_t>(length), static_cast<std::size_t>(size)};
    }
}

AssetStore& AssetStore::builtin() {
    static AssetStore store(
        std::string_view(zelu_asset_blob_start, static_cast<std::size_t>(zelu_asset_blob_end - zelu_asset_blob_start)));
    return store;
}

std::optional<std::string> AssetStore::resolve(std::string_view request_path) const {
    std::string_view raw = request_path;
    // Only one trailing slash is removed before decoding, so "/docs/" tries "/docs", "/docs.html"
    // and then "/docs/index.html".
    if (!raw.empty() && raw.back() == '/') raw.remove_suffix(1);
    std::string path = percent_decode(raw);
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    if (path.empty()) path = "index.html";
    const std::string key = "/" + path;
    if (key == snapshot_address && contains(snapshot_key(edition_))) return snapshot_key(edition_);
    for (const std::string& candidate : {key, key + ".html", key + "/index.html"})
        if (contains(candidate)) return candidate;
    // Any unknown path falls back to the entry view; only a store without "/index.html" returns
    // nothing.
    if (contains("/index.html")) return std::string("/index.html");
    return std::nullopt;
}

std::string AssetStore::edition_variant() const {
    return edition_ == ContentEdition::anglophone ? "" : name_of(edition_);
}

std::optional<Asset> AssetStore::serve(std::string_view request_path) const {
    const auto key = resolve(request_path);
    if (!key) return std::nullopt;
    auto bytes = read(*key);
    // A key whose stream cannot be decompressed also gives nothing.
    if (!bytes) return std::nullopt;
    return Asset{std::move(*bytes), content_type_for(*key)};
}

std::optional<std::string> AssetStore::read(const std::string& key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    return blob::decompress(std::string_view(found->second.data, found->second.compressed_size), found->second.size);
}

std::vector<std::string> AssetStore::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) out.push_back(key);
    // Sorted because the map's order is unspecified, which gives callers a stable listing.
    std::sort(out.begin(), out.end());
    return out;
}

std::string_view AssetStore::compressed(const std::string& key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return {};
    return std::string_view(found->second.data, found->second.compressed_size);
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two characters after the percent sign. A percent sign near the end, or
        // one followed by non-hex characters, is copied as it is, so the output is never longer
        // than the input.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hex_value(text[i + 1]);
            const int low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string content_type_for(std::string_view path) {
    static const std::pair<std::string_view, std::string_view> kinds[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "application/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".mp3", "audio/mpeg"},
        {".eot", "application/vnd.ms-fontobject"},
        {".ttf", "font/ttf"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".json", "application/json"},
        {".ico", "image/x-icon"},
    };
    // Matched by case-sensitive suffix in table order. "a.woff2" does not end in ".woff", so it
    // still gets font/woff2. An unknown or uppercase extension gets application/octet-stream.
    for (const auto& [extension, type] : kinds)
        if (ends_with(path, extension)) return std::string(type);
    return "application/octet-stream";
}

}  // namespace zelu
