/*
 * Turns system random bytes into letter-and-digit codes, and passwords into self-describing hash
 * text. hash_password writes the scheme, its parameters, the salt and the hash, joined by '$'.
 * password_matches splits that same text, rebuilds the KeyDerivation and derives again with the
 * stored salt, so the two must agree on this layout. The hex and comparison helpers serve only
 * that pair.
 */
#include "secrets.h"

#include "system_crypto.h"

#include <sstream>
#include <stdexcept>
#include <vector>

namespace zelu::hub {
namespace {

// A 16-byte salt becomes 32 hex digits and a 32-byte hash becomes 64; password_matches rejects a
// stored hash of any other length.
constexpr std::size_t salt_size = 16, hash_size = 32;

// Two lowercase digits per byte, high half first: 0xA7 gives "a7".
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
    // Only lowercase is accepted, which is what to_hex writes; on false `bytes` is left untouched,
    // and empty text gives no bytes and true.
    if (text.size() % 2 != 0 || text.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return true;
}

// Compares in a time that does not depend on where the first difference is.
bool same_bytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

// Keeps each random byte below 248 and maps it by remainder, so every character has exactly four
// byte values: byte 70 gives 70 % 62 = 8, 'I'. Length 0 returns at once without drawing.
std::string random_code(std::size_t length) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned alphabet_size = sizeof(alphabet) - 1;  // 62
    std::string code;
    // Discarded bytes can leave the code short, so another batch is drawn until it is full.
    while (code.size() < length) {
        for (unsigned char byte : random_bytes(length)) {
            // 248 = 4 × 62: the bytes above it would favour the first letters.
            if (byte < 248 && code.size() < length) code += alphabet[byte % alphabet_size];
        }
    }
    return code;
}

std::string hash_password(std::string_view password) {
    const KeyDerivation derivation = password_key_derivation();
    const auto salt = random_bytes(salt_size);
    const auto hash = derive_key(derivation, password, salt, hash_size);
    if (!hash) throw std::runtime_error("the password hash failed");
    std::ostringstream out;
    out << derivation.scheme;
    for (std::uint64_t parameter : derivation.parameters) out << '$' << parameter;
    // The text reads like "scrypt$32768$8$1$<32 hex>$<64 hex>".
    out << '$' << to_hex(salt) << '$' << to_hex(*hash);
    return out.str();
}

bool password_matches(std::string_view password, const std::string& stored) {
    std::vector<std::string> fields;
    std::istringstream in(stored);
    for (std::string field; std::getline(in, field, '$');) fields.push_back(field);
    // Scheme, salt and hash are required; every field between them is a parameter, possibly none.
    if (fields.size() < 3) return false;
    KeyDerivation derivation{fields.front(), {}};
    std::vector<unsigned char> salt, expected;
    try {
        for (std::size_t i = 1; i + 2 < fields.size(); ++i) {
            // Digits only, so stoull sees no sign or space; a value too large for it throws and is
            // answered false below.
            if (fields[i].empty() || fields[i].find_first_not_of("0123456789") != std::string::npos) return false;
            derivation.parameters.push_back(std::stoull(fields[i]));
        }
        if (!from_hex(fields[fields.size() - 2], salt) || !from_hex(fields.back(), expected) ||
            expected.size() != hash_size)
            return false;
        // An unknown scheme gives no key and so false, and any exception from the derivation also
        // becomes false.
        const auto actual = derive_key(derivation, password, salt, hash_size);
        return actual && same_bytes(*actual, expected);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace zelu::hub
