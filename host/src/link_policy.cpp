#include "link_policy.h"

#include <regex>

namespace zelu {

const std::vector<std::string>& outside_link_prefixes() {
    static const std::vector<std::string> prefixes{"http://", "https://", "mailto:", "tel:"};
    return prefixes;
}

bool may_open_externally(const std::string& address) {
    // ECMAScript \w is [A-Za-z0-9_], as in the views' own script engine. A telephone number
    // may start with one "+" (the international form "+237...").
    static const std::regex scope(R"(^((mailto:\w+)|(tel:\+?\w+)|(https?://\w+)).+)");
    return std::regex_search(address, scope, std::regex_constants::match_continuous);
}

LinkPolicy::LinkPolicy(std::string app_origin) : app_origin_(std::move(app_origin)) {}

bool LinkPolicy::is_app_address(const std::string& address) const {
    if (address == app_origin_ || address.rfind(app_origin_ + "/", 0) == 0) return true;
    // Empty documents a page makes for its own frames.
    return address == "about:blank" || address == "about:srcdoc";
}

Verdict LinkPolicy::decide(const std::string& address, Reach reach, bool by_learner) const {
    const bool app = is_app_address(address);
    switch (reach) {
    case Reach::main_frame:
        // Nothing but the app's own views ever takes the window.
        return app ? Verdict::load : Verdict::refuse;
    case Reach::sub_frame: {
        // Frames may show the app's pages and web pages (embedded players), nothing else.
        const bool web = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
        return app || web ? Verdict::load : Verdict::refuse;
    }
    case Reach::link:
        if (app) return Verdict::load;
        break;
    case Reach::new_window:
        // The program has one window.
        if (app) return Verdict::refuse;
        break;
    }
    // Only what the learner asked for leaves the program, and only within the scope.
    return by_learner && may_open_externally(address) ? Verdict::hand_to_desktop : Verdict::refuse;
}

}  // namespace zelu
