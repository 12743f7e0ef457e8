#include "brotli_stored.h"

#include <algorithm>
#include <cstdint>

namespace zelu::blob {
namespace {

// Each meta-block header is 3 bytes once padded: ISLAST=0, MNIBBLES=4 (code 0), MLEN-1 in 16
// bits, ISUNCOMPRESSED=1. The stream's first bit (WBITS=16) shares the first block's header,
// so its header starts one bit in; the end is ISLAST=1, ISLASTEMPTY=1.
constexpr std::size_t block_limit = 1 << 16;

class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}
    void put(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i, ++used_) {
            if (used_ % 8 == 0) out_.push_back('\0');
            if ((value >> i) & 1) out_.back() = static_cast<char>(out_.back() | (1 << (used_ % 8)));
        }
    }
    void pad() { used_ = (used_ + 7) / 8 * 8; }
    void bytes(std::string_view data) {
        out_.append(data);
        used_ += data.size() * 8;
    }

private:
    std::string& out_;
    std::size_t used_ = 0;
};

}  // namespace

std::string store_uncompressed(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / block_limit * 3 + 8);
    BitWriter writer(out);
    writer.put(0, 1);  // WBITS = 16
    while (!bytes.empty()) {
        const auto length = std::min(bytes.size(), block_limit);
        writer.put(0, 1);  // ISLAST
        writer.put(0, 2);  // MNIBBLES = 4
        writer.put(static_cast<std::uint32_t>(length - 1), 16);
        writer.put(1, 1);  // ISUNCOMPRESSED
        writer.pad();
        writer.bytes(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    writer.put(3, 2);  // ISLAST, ISLASTEMPTY
    return out;
}

std::optional<std::string> read_uncompressed(std::string_view stream) {
    auto bit_at = [&stream](std::size_t bit) {
        return (static_cast<unsigned char>(stream[bit / 8]) >> (bit % 8)) & 1u;
    };
    std::string out;
    std::size_t bit = 0;
    if (stream.empty() || bit_at(bit++) != 0) return std::nullopt;  // WBITS = 16
    const std::size_t bits = stream.size() * 8;
    for (;;) {
        if (bit + 2 > bits) return std::nullopt;
        if (bit_at(bit)) {  // ISLAST: only the empty closing block is written here
            if (!bit_at(bit + 1) || (bit + 2 + 7) / 8 != stream.size()) return std::nullopt;
            return out;
        }
        if (bit + 20 > bits) return std::nullopt;
        if (bit_at(bit + 1) || bit_at(bit + 2)) return std::nullopt;  // MNIBBLES other than 4
        std::size_t length = 1;
        for (int i = 0; i < 16; ++i) length += std::size_t(bit_at(bit + 3 + i)) << i;
        if (!bit_at(bit + 19)) return std::nullopt;  // a compressed meta-block
        const std::size_t start = (bit + 20 + 7) / 8;
        if (length > stream.size() - start) return std::nullopt;
        out.append(stream.substr(start, length));
        bit = (start + length) * 8;
    }
}

}  // namespace zelu::blob
