#include "brotli_codec.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace zelu::blob {

const bool decodes_every_stream = true;

std::string compress(std::string_view bytes, int quality) {
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(quality, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC, bytes.size(),
                               reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                               reinterpret_cast<std::uint8_t*>(out.data())))
        throw std::runtime_error("brotli could not compress");
    out.resize(size);
    return out;
}

std::optional<std::string> decompress(std::string_view stream, std::size_t size) {
    // The size an entry claims is trusted only as far as its stream bears it out: the output
    // grows with what is decoded, and a stream that goes past the claimed size is refused.
    const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
    if (!decoder) return std::nullopt;
    std::string out;
    out.reserve(std::min<std::size_t>(size, 8 * stream.size() + 4096));
    std::size_t available = stream.size();
    auto next = reinterpret_cast<const std::uint8_t*>(stream.data());
    BrotliDecoderResult status;
    do {
        std::size_t no_room = 0;
        status = BrotliDecoderDecompressStream(decoder.get(), &available, &next, &no_room, nullptr, nullptr);
        std::size_t count = 0;
        while (const std::uint8_t* bytes = BrotliDecoderTakeOutput(decoder.get(), &count)) {
            if (count == 0) break;
            if (count > size - out.size()) return std::nullopt;
            out.append(reinterpret_cast<const char*>(bytes), count);
        }
    } while (status == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
    if (status != BROTLI_DECODER_RESULT_SUCCESS || out.size() != size) return std::nullopt;
    return out;
}

}  // namespace zelu::blob
