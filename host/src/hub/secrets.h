// The hub's secrets: random codes from the system's random source (OpenSSL's RAND_bytes), and the
// teacher's password kept only as a salted scrypt hash.
#pragma once

#include <string>
#include <string_view>

namespace zelu::hub {

// `length` letters and digits, each drawn evenly. Throws when the random source fails.
std::string random_code(std::size_t length);

// "scrypt$N$r$p$<salt hex>$<hash hex>" of `password` with a fresh random salt.
std::string hash_password(std::string_view password);

// Whether `password` gives `stored` (a hash_password text); false for a text of another form.
bool password_matches(std::string_view password, const std::string& stored);

}  // namespace zelu::hub
