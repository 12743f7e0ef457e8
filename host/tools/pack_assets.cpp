// Build-time asset packer: reads a manifest of "<store key>\t<file>" lines and writes one blob
// of Brotli streams with an index (layout in asset_blob.h). Views (.html) are stored
// uncompressed inside their streams, so a build without a Brotli decoder can still put the
// bridge into them. Compressed streams are cached
// next to the blob, keyed by the file's bytes, so an unchanged 20 MB snapshot is not
// recompressed on every build.
#include "../src/asset_blob.h"
#include "../src/brotli_codec.h"
#include "../src/brotli_stored.h"
#include "../src/fnv1a.h"
#include "../src/read_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Input {
    std::string key;
    fs::path file;
};

std::string read_whole(const fs::path& path) {
    std::error_code error;
    std::optional<std::string> bytes = zelu::read_file(path, error);
    if (!bytes) throw std::runtime_error("cannot read " + path.string() + ": " + error.message());
    return std::move(*bytes);
}

void write_file(const fs::path& path, const std::string& bytes) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno ? errno : EIO));
}

// FNV-1a over the bytes and the quality: identifies a cached stream.
std::string fingerprint(const std::string& bytes, int quality) {
    std::ostringstream out;
    out << std::hex << zelu::fnv1a(bytes) << '-' << bytes.size() << "-q" << quality;
    return out.str();
}

// Large files get a lower quality: quality 11 on the snapshot takes minutes for little gain.
int quality_for(std::size_t size) {
    return size > (1u << 20) ? 9 : 11;
}

std::string compressed_cached(const std::string& bytes, const fs::path& cache_dir, std::set<fs::path>& used) {
    const int quality = quality_for(bytes.size());
    const fs::path cached = cache_dir / fingerprint(bytes, quality);
    used.insert(cached);
    if (fs::exists(cached)) return read_whole(cached);
    std::string stream = zelu::blob::compress(bytes, quality);
    write_file(cached, stream);
    return stream;
}

std::vector<Input> read_manifest(const fs::path& manifest) {
    errno = 0;
    std::ifstream in(manifest);
    if (!in)
        throw std::runtime_error("cannot read manifest " + manifest.string() + ": " +
                                 std::strerror(errno ? errno : EIO));
    std::vector<Input> inputs;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos || line[0] != '/')
            throw std::runtime_error("manifest line is not '<key>\\t<file>': " + line);
        inputs.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: zelu-pack-assets <manifest> <output blob> <cache dir>\n";
        return 2;
    }
    try {
        const auto inputs = read_manifest(argv[1]);
        fs::create_directories(argv[3]);
        std::vector<zelu::blob::Entry> entries;
        std::set<fs::path> used;
        for (const auto& input : inputs) {
            const std::string bytes = read_whole(input.file);
            const bool view = input.key.size() > 5 && input.key.compare(input.key.size() - 5, 5, ".html") == 0;
            entries.push_back({input.key,
                               view ? zelu::blob::store_uncompressed(bytes) : compressed_cached(bytes, argv[3], used),
                               bytes.size()});
        }
        for (const auto& cached : fs::directory_iterator(argv[3]))
            if (!used.count(cached.path())) fs::remove(cached.path());
        const std::string blob = zelu::blob::write(entries);
        write_file(argv[2], blob);
    } catch (const std::exception& error) {
        std::cerr << "zelu-pack-assets: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
