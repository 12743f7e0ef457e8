// Brotli for the asset store: the Brotli library where the build has it, and where it has not
// (the Windows build) a codec for stored streams only, which the serving code then treats as
// such: clients get the store's streams as they are.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelu::blob {

// Whether decompress() reads every Brotli stream, or only stored ones (see brotli_stored.h).
extern const bool decodes_every_stream;

// A Brotli stream of `bytes`; where only stored streams are written, `quality` is not used.
std::string compress(std::string_view bytes, int quality);

// The bytes of a stream that decodes to exactly `size` bytes; none for anything else.
std::optional<std::string> decompress(std::string_view stream, std::size_t size);

}  // namespace zelu::blob
