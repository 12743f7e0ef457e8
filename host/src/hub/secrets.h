// The hub's secrets: random codes from the system's random source, and the teacher's password
// kept only as a salted hash from a key-derivation function (system_crypto.h).
#pragma once

#include <string>
#include <string_view>

namespace zelu::hub {

// `length` letters and digits, each drawn evenly. Throws when the random source fails.
std::string random_code(std::size_t length);

// "<scheme>$<parameter>$...$<salt hex>$<hash hex>" of `password` with a fresh random salt, by this
// platform's key-derivation function (e.g. "scrypt$32768$8$1$..." or "pbkdf2-sha256$600000$...").
std::string hash_password(std::string_view password);

// Whether `password` gives `stored` (a hash_password text); false for a text of another form or
// of a scheme this platform does not compute.
bool password_matches(std::string_view password, const std::string& stored);

}  // namespace zelu::hub
