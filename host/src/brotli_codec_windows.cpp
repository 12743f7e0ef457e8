#include "brotli_codec.h"

#include "brotli_stored.h"

namespace zelu::blob {

const bool decodes_every_stream = false;

std::string compress(std::string_view bytes, int) {
    return store_uncompressed(bytes);
}

std::optional<std::string> decompress(std::string_view stream, std::size_t size) {
    auto bytes = read_uncompressed(stream);
    if (!bytes || bytes->size() != size) return std::nullopt;
    return bytes;
}

}  // namespace zelu::blob
