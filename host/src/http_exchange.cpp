#include "http_exchange.h"

#include <cctype>

namespace zelu {

bool same_header_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (same_header_name(key, name)) return value;
    return {};
}

bool HttpRequest::has_header(std::string_view name) const {
    for (const auto& entry : headers)
        if (same_header_name(entry.first, name)) return true;
    return false;
}

}  // namespace zelu
