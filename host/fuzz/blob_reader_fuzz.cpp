// Any bytes as an asset blob: the reader either refuses them with std::runtime_error or gives
// a store whose every entry can be looked up and read (or reported unreadable) safely.
#include "asset_store.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const zelu::AssetStore store(std::string_view(reinterpret_cast<const char*>(data), size));
        for (const auto& key : store.keys()) {
            (void)store.compressed(key);
            (void)store.read(key);
        }
        (void)store.serve("/");
    } catch (const std::runtime_error&) {}
    return 0;
}
