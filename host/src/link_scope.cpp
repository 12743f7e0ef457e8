#include "link_scope.h"

#include <regex>

namespace zelu {

bool may_open_externally(const std::string& address) {
    // ECMAScript \w is [A-Za-z0-9_], as in the views' own script engine. A telephone number
    // may start with one "+" (the international form "+237...").
    static const std::regex scope(R"(^((mailto:\w+)|(tel:\+?\w+)|(https?://\w+)).+)");
    return std::regex_search(address, scope, std::regex_constants::match_continuous);
}

}  // namespace zelu
