#include "secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sstream>
#include <stdexcept>
#include <vector>

namespace zelu::hub {
namespace {

constexpr std::uint64_t cost_n = 1 << 15, cost_r = 8, cost_p = 1;
constexpr std::size_t salt_size = 16, hash_size = 32;
constexpr std::uint64_t memory_limit = 128ull * 1024 * 1024;

std::vector<unsigned char> random_bytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) throw std::runtime_error("no random source");
    return bytes;
}

std::string to_hex(const std::vector<unsigned char>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

bool from_hex(const std::string& text, std::vector<unsigned char>& bytes) {
    if (text.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int value = std::stoi(text.substr(i, 2), nullptr, 16);
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

std::vector<unsigned char> scrypt(std::string_view password, const std::vector<unsigned char>& salt, std::uint64_t n,
                                  std::uint64_t r, std::uint64_t p) {
    std::vector<unsigned char> hash(hash_size);
    if (EVP_PBE_scrypt(password.data(), password.size(), salt.data(), salt.size(), n, r, p, memory_limit, hash.data(),
                       hash.size()) != 1)
        throw std::runtime_error("scrypt failed");
    return hash;
}

}  // namespace

std::string random_code(std::size_t length) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned alphabet_size = sizeof(alphabet) - 1;  // 62
    std::string code;
    while (code.size() < length) {
        for (unsigned char byte : random_bytes(length)) {
            // 248 = 4 × 62: the bytes above it would favour the first letters.
            if (byte < 248 && code.size() < length) code += alphabet[byte % alphabet_size];
        }
    }
    return code;
}

std::string hash_password(std::string_view password) {
    const auto salt = random_bytes(salt_size);
    std::ostringstream out;
    out << "scrypt$" << cost_n << '$' << cost_r << '$' << cost_p << '$' << to_hex(salt) << '$'
        << to_hex(scrypt(password, salt, cost_n, cost_r, cost_p));
    return out.str();
}

bool password_matches(std::string_view password, const std::string& stored) {
    std::istringstream in(stored);
    std::string scheme, n, r, p, salt_hex, hash_hex;
    if (!std::getline(in, scheme, '$') || scheme != "scrypt" || !std::getline(in, n, '$') ||
        !std::getline(in, r, '$') || !std::getline(in, p, '$') || !std::getline(in, salt_hex, '$') ||
        !std::getline(in, hash_hex))
        return false;
    std::vector<unsigned char> salt, expected;
    try {
        if (!from_hex(salt_hex, salt) || !from_hex(hash_hex, expected) || expected.size() != hash_size) return false;
        const auto actual = scrypt(password, salt, std::stoull(n), std::stoull(r), std::stoull(p));
        return CRYPTO_memcmp(actual.data(), expected.data(), hash_size) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace zelu::hub
