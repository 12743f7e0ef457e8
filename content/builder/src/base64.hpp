// Base64 (RFC 4648, with padding), for pictures carried as data addresses.
#pragma once

#include <optional>
#include <string>

namespace zelu::content {

std::string base64_encode(const std::string& bytes);
// Gives nothing when `text` is not well-formed Base64.
std::optional<std::string> base64_decode(const std::string& text);

}  // namespace zelu::content
