/*
 * Looks up a header by comparing names byte by byte with each ASCII letter lowered, so "cookie"
 * finds "Cookie"; the first match wins, and no match gives an empty string.
 */
#include "http_exchange.h"

#include <algorithm>
#include <cctype>

namespace zelu {

std::string HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return value;
    }
    return {};
}

}  // namespace zelu
