#include "html_text.hpp"

#include <map>
#include <regex>

namespace zelu::content {

namespace {

// Every kind of blank as one plain blank, no blank at either end.
std::string collapsed(const std::string& text) {
    static const std::regex special_blank("&nbsp;|\xC2\xA0|\xE2\x80\xAF|\xE2\x80\x89");
    static const std::regex blanks("\\s+");
    std::string out = std::regex_replace(text, special_blank, " ");
    out = std::regex_replace(out, blanks, " ");
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string utf8(unsigned long code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// The named references a school text uses; others are left as written.
const std::map<std::string, unsigned long>& named_references() {
    static const std::map<std::string, unsigned long> names{
        {"amp", 0x26},      {"lt", 0x3C},      {"gt", 0x3E},      {"quot", 0x22},    {"apos", 0x27},
        {"nbsp", 0xA0},     {"times", 0xD7},   {"divide", 0xF7},  {"minus", 0x2212}, {"deg", 0xB0},
        {"frac12", 0xBD},   {"frac14", 0xBC},  {"frac34", 0xBE},  {"sup2", 0xB2},    {"sup3", 0xB3},
        {"middot", 0xB7},   {"le", 0x2264},    {"ge", 0x2265},    {"ne", 0x2260},    {"pi", 0x3C0},
        {"hellip", 0x2026}, {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019},
        {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"laquo", 0xAB},   {"raquo", 0xBB},   {"euro", 0x20AC},
        {"pound", 0xA3},    {"agrave", 0xE0},  {"acirc", 0xE2},   {"ccedil", 0xE7},  {"egrave", 0xE8},
        {"eacute", 0xE9},   {"ecirc", 0xEA},   {"euml", 0xEB},    {"icirc", 0xEE},   {"iuml", 0xEF},
        {"ocirc", 0xF4},    {"ugrave", 0xF9},  {"ucirc", 0xFB},   {"Eacute", 0xC9},  {"Egrave", 0xC8},
        {"Agrave", 0xC0},   {"Ccedil", 0xC7},  {"oelig", 0x153},
    };
    return names;
}

std::string decode_references(const std::string& text) {
    static const std::regex reference("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{1,9});");
    std::string out;
    auto from = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
        const std::string name = (*it)[1];
        unsigned long code = 0;
        if (name[0] == '#')
            code = (name[1] == 'x' || name[1] == 'X') ? std::stoul(name.substr(2), nullptr, 16)
                                                      : std::stoul(name.substr(1));
        else if (const auto found = named_references().find(name); found != named_references().end())
            code = found->second;
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) continue;  // left as written
        out.append(from, (*it)[0].first);
        out += utf8(code);
        from = (*it)[0].second;
    }
    out.append(from, text.cend());
    return out;
}

const std::regex& any_tag() {
    static const std::regex tag("<[^>]*>");
    return tag;
}

}  // namespace

std::string plain_text(const std::string& html) {
    return collapsed(std::regex_replace(html, any_tag(), " "));
}

std::string visible_text(const std::string& html) {
    static const std::regex styling("</?(b|i|u|s|em|strong|sub|sup|span|small|big|mark|font|a)(\\s[^>]*)?/?>",
                                    std::regex::icase);
    const std::string unstyled = std::regex_replace(html, styling, "");
    return collapsed(decode_references(std::regex_replace(unstyled, any_tag(), " ")));
}

std::size_t character_count(const std::string& utf8_text) {
    std::size_t count = 0;
    for (const unsigned char byte : utf8_text)
        if ((byte & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace zelu::content
