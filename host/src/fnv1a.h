// FNV-1a, 64 bits: a quick fingerprint of bytes (not a guard against anyone choosing them).
#pragma once

#include <cstdint>
#include <string_view>

namespace zelu {

inline std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

}  // namespace zelu
