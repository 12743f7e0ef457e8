// Random bytes and PBKDF2 with HMAC-SHA-256 from the system's own cryptography (bcrypt.dll).
#include "system_crypto.h"

#include <windows.h>
#include <bcrypt.h>

#include <stdexcept>

namespace zelu::hub {
namespace {

// Also written as the first field of every hash made on this platform and compared against when
// verifying.
constexpr const char* pbkdf2_sha256 = "pbkdf2-sha256";

bool succeeded(NTSTATUS status) {
    // The NTSTATUS rule: non-negative values are success or information, and negative values are
    // errors.
    return status >= 0;
}

}  // namespace

std::vector<unsigned char> random_bytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    // A null algorithm handle together with BCRYPT_USE_SYSTEM_PREFERRED_RNG asks for the system's
    // default generator.
    if (!succeeded(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        throw std::runtime_error("no random source");
    return bytes;
}

KeyDerivation password_key_derivation() {
    // The single parameter is the PBKDF2 iteration count.
    return {pbkdf2_sha256, {600000}};
}

std::optional<std::vector<unsigned char>> derive_key(const KeyDerivation& derivation, std::string_view password,
                                                     const std::vector<unsigned char>& salt, std::size_t size) {
    // A zero iteration count is treated like an unknown scheme, giving no key.
    if (derivation.scheme != pbkdf2_sha256 || derivation.parameters.size() != 1 || derivation.parameters[0] == 0)
        return std::nullopt;
    BCRYPT_ALG_HANDLE hmac = nullptr;
    // The HMAC flag opens SHA-256 as a keyed hash, which PBKDF2 needs as its pseudo-random
    // function.
    if (!succeeded(BCryptOpenAlgorithmProvider(&hmac, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG)))
        throw std::runtime_error("no HMAC-SHA-256 provider");
    std::vector<unsigned char> key(size);
    // The API takes non-const pointers, hence the const_casts on the password and salt.
    const NTSTATUS status = BCryptDeriveKeyPBKDF2(hmac, reinterpret_cast<PUCHAR>(const_cast<char*>(password.data())),
                                                  static_cast<ULONG>(password.size()), const_cast<PUCHAR>(salt.data()),
                                                  static_cast<ULONG>(salt.size()), derivation.parameters[0], key.data(),
                                                  static_cast<ULONG>(key.size()), 0);
    // The provider is closed before the status is checked, so the handle is released on failure
    // too.
    BCryptCloseAlgorithmProvider(hmac, 0);
    if (!succeeded(status)) throw std::runtime_error("PBKDF2 failed");
    return key;
}

}  // namespace zelu::hub
