#include "computer_name.h"

#include <cctype>

namespace zelu {

std::string with_computer_name(std::string service_base, std::string_view computer) {
    static constexpr std::string_view placeholder = "{computer}";
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : computer) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += digits[c >> 4];
            encoded += digits[c & 15];
        }
    }
    for (std::size_t at = 0; (at = service_base.find(placeholder, at)) != std::string::npos; at += encoded.size())
        service_base.replace(at, placeholder.size(), encoded);
    return service_base;
}

}  // namespace zelu
