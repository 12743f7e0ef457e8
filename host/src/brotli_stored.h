// Brotli streams made only of stored (uncompressed) meta-blocks: any Brotli decoder reads them,
// and they are written and read here without the Brotli library. The views are kept in the
// asset store this way, so that every build can put the bridge into them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelu::blob {

std::string store_uncompressed(std::string_view bytes);

// The bytes of a stream written by store_uncompressed(); none for any other stream.
std::optional<std::string> read_uncompressed(std::string_view stream);

}  // namespace zelu::blob
