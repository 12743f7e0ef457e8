// Request paths from anywhere through the lookup chain: the answer is a key of the store or
// nothing, never a crash, and decoding never grows a path.
#include "asset_blob.h"
#include "brotli_codec.h"
#include "asset_store.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

const zelu::AssetStore& fixture() {
    static const std::string blob = [] {
        std::vector<zelu::blob::Entry> entries;
        for (const char* key : {"/index.html", "/about", "/about.html", "/docs/index.html", "/pages/notes.html",
                                "/Social Studies.html", "/assets/js/db.js"})
            entries.push_back({key, zelu::blob::compress(key, 1), std::string(key).size()});
        return zelu::blob::write(entries);
    }();
    static const zelu::AssetStore store(blob);
    return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    if (zelu::percent_decode(path).size() > size) __builtin_trap();
    const auto key = fixture().resolve(path);
    if (!key || !fixture().contains(*key)) __builtin_trap();
    const auto asset = fixture().serve(path);
    if (!asset || asset->bytes != *key) __builtin_trap();
    return 0;
}
