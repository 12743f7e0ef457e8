// What the hub's secrets take from the system: random bytes, and this platform's key-derivation
// function for the teacher's password. A stored hash names its function and parameters, so each
// platform verifies what it wrote.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelu::hub {

// `count` bytes from the system's random source. Throws when it fails.
std::vector<unsigned char> random_bytes(std::size_t count);

// A key-derivation function by name, with its cost parameters as they are stored.
struct KeyDerivation {
    std::string scheme;
    std::vector<std::uint64_t> parameters;
};

// What this platform hashes new passwords with.
KeyDerivation password_key_derivation();

// `size` bytes derived from `password` and `salt`; nothing for a scheme or parameters this
// platform does not compute. Throws when the system fails to compute a known one.
std::optional<std::vector<unsigned char>> derive_key(const KeyDerivation& derivation, std::string_view password,
                                                     const std::vector<unsigned char>& salt, std::size_t size);

}  // namespace zelu::hub
