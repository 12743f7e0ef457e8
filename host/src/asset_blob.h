// Layout of the asset blob, written by the packer at build time and read by the store:
//   magic "ZELUBLOB" | u32 entry count | entries | compressed streams
//   entry: u32 key length | key bytes | u64 offset of stream | u64 stream length | u64 size
// All integers little-endian; offsets count from the start of the blob.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelu::blob {

constexpr std::string_view magic = "ZELUBLOB";

struct Entry {
    std::string key;     // "/index.html"
    std::string stream;  // Brotli stream of the file
    std::size_t size;    // the file's size before compression
};

std::string write(const std::vector<Entry>& entries);

}  // namespace zelu::blob
