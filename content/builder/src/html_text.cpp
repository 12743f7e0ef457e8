#include "html_text.hpp"

#include <regex>

namespace zelu::content {

std::string plain_text(const std::string& html) {
    std::string text = std::regex_replace(html, std::regex("<[^>]*>"), " ");
    text = std::regex_replace(text, std::regex("&nbsp;|\xC2\xA0|\xE2\x80\xAF|\xE2\x80\x89"), " ");
    text = std::regex_replace(text, std::regex("\\s+"), " ");
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace zelu::content
