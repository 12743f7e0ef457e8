// The one rule for every address a view reaches: whether the window loads it, hands it to the
// desktop's default handler, or refuses it. Every window backend and the bridge read it here.
#pragma once

#include <string>
#include <vector>

namespace zelu {

// How an address was reached.
enum class Reach {
    link,        // a link followed in a page (the learner's click, or a script's click on it)
    new_window,  // a script's window.open, or a link aimed at a new window
    main_frame,  // any other navigation of the window's page (a script setting location)
    sub_frame,   // any other navigation of a frame inside a page (an embedded player)
};

enum class Verdict { load, hand_to_desktop, refuse };

// The schemes of outside addresses the bridge hands to the "open" capability when a link
// aimed at a new window is clicked.
const std::vector<std::string>& outside_link_prefixes();

// The "open" capability's scope: mail, telephone and web addresses whose scheme is followed by
// at least one word character and something more.
bool may_open_externally(const std::string& address);

class LinkPolicy {
public:
    // `app_origin` is where the window's own views come from ("zelu://app").
    explicit LinkPolicy(std::string app_origin);

    bool is_app_address(const std::string& address) const;
    // What to do with `address`, reached as `reach`; `by_learner` is true when a click or key
    // of the learner started it.
    Verdict decide(const std::string& address, Reach reach, bool by_learner) const;

private:
    std::string app_origin_;
};

}  // namespace zelu
