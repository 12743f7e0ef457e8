// Random bytes and scrypt from OpenSSL.
#include "system_crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace zelu::hub {
namespace {

// 128 MiB cap on scrypt's memory use. Parameters needing more make EVP_PBE_scrypt fail. N = 32768
// with r = 8 needs about 128·N·r = 32 MiB.
constexpr std::uint64_t memory_limit = 128ull * 1024 * 1024;

}  // namespace

std::vector<unsigned char> random_bytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) throw std::runtime_error("no random source");
    return bytes;
}

KeyDerivation password_key_derivation() {
    // Stored in the order N, r, p, which derive_key reads back.
    return {"scrypt", {1 << 15, 8, 1}};
}

std::optional<std::vector<unsigned char>> derive_key(const KeyDerivation& derivation, std::string_view password,
                                                     const std::vector<unsigned char>& salt, std::size_t size) {
    // Any other scheme, or a different parameter count, yields nothing, so the hash does not
    // match.
    if (derivation.scheme != "scrypt" || derivation.parameters.size() != 3) return std::nullopt;
    const auto& cost = derivation.parameters;  // N, r, p
    std::vector<unsigned char> key(size);
    // A failure here also returns nothing rather than throwing, so password_matches answers false.
    if (EVP_PBE_scrypt(password.data(), password.size(), salt.data(), salt.size(), cost[0], cost[1], cost[2],
                       memory_limit, key.data(), key.size()) != 1)
        return std::nullopt;
    return key;
}

}  // namespace zelu::hub
