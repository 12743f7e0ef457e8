/*
 * Writes index entries and their compressed streams into one blob in the layout of asset_blob.h:
 * the index first, then the streams in the same order.
 */
#include "asset_blob.h"

#include <cstdint>

namespace zelu::blob {
namespace {

void put_integer(std::string& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::string write(const std::vector<Entry>& entries) {
    // The index size is known before anything is written, so the first offset starts there: for
    // one key "/about", 8 + 4 + (4 + 6 + 24) = 46.
    std::size_t index_size = magic.size() + 4;
    for (const auto& entry : entries) index_size += 4 + entry.key.size() + 24;
    std::string out(magic);
    put_integer(out, entries.size(), 4);
    std::uint64_t offset = index_size;
    for (const auto& entry : entries) {
        put_integer(out, entry.key.size(), 4);
        out += entry.key;
        put_integer(out, offset, 8);
        put_integer(out, entry.stream.size(), 8);
        put_integer(out, entry.size, 8);
        offset += entry.stream.size();
    }
    for (const auto& entry : entries) out += entry.stream;
    return out;
}

}  // namespace zelu::blob
