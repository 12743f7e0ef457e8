// The asset store: every file the views need, Brotli-compressed into one blob that is linked
// into the program. Files are decompressed on request and never written to disk.
#pragma once

#include "content_edition.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelu {

struct Asset {
    std::string bytes;         // decompressed content
    std::string content_type;  // chosen from the file's kind
};

class AssetStore {
public:
    // Reads the index of a blob made by the asset packer. Throws std::runtime_error when the
    // blob is malformed.
    explicit AssetStore(std::string_view blob);

    // The store linked into this program. Its edition is chosen once at start, before anything
    // is served.
    static AssetStore& builtin();

    // Which edition's content snapshot the entry view gets at /assets/js/db.js (the anglophone
    // one unless told; an edition whose snapshot the store does not hold changes nothing).
    void serve_edition(ContentEdition edition) { edition_ = edition; }
    // What tells this store's answers apart from another edition's in an entity tag: empty for
    // the anglophone edition, else the edition's name.
    std::string edition_variant() const;

    // Answers a request path through the lookup chain: strip one trailing "/", percent-decode,
    // empty means the entry view; then the path (the snapshot's address gives the chosen
    // edition's snapshot), the path + ".html", the path + "/index.html", and finally the entry
    // view. Nothing is returned only when even the entry view is missing.
    std::optional<Asset> serve(std::string_view request_path) const;

    // The key the lookup chain settles on, without decompressing anything.
    std::optional<std::string> resolve(std::string_view request_path) const;

    // Exact lookup of one key ("/index.html"), decompressed.
    std::optional<std::string> read(const std::string& key) const;

    bool contains(const std::string& key) const { return entries_.count(key) != 0; }
    std::vector<std::string> keys() const;
    std::size_t compressed_size(const std::string& key) const { return compressed(key).size(); }
    // The Brotli stream of one key, as carried in the program (empty when absent).
    std::string_view compressed(const std::string& key) const;

private:
    struct Entry {
        const char* data;
        std::size_t compressed_size;
        std::size_t size;
    };
    std::unordered_map<std::string, Entry> entries_;
    ContentEdition edition_ = ContentEdition::anglophone;
};

// Percent-decodes a path; malformed escapes ("%zz", a lone "%") are kept as they are.
std::string percent_decode(std::string_view text);

// The content type of a path by its extension.
std::string content_type_for(std::string_view path);

}  // namespace zelu
