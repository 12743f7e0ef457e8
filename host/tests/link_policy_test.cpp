#include "link_policy.h"

#include <gtest/gtest.h>

namespace {

using zelu::Reach;
using zelu::Verdict;

TEST(LinkPolicy, OpenScopeAllowsOnlyMailTelephoneAndWebAddresses) {
    struct Case {
        const char* address;
        bool allowed;
    } cases[] = {
        {"mailto:a", false},  // one word character and nothing after it
        {"mailto:ab", true},
        {"mailto:info@zelu.example?subject=Hi", true},
        {"mailto:", false},
        {"tel:+237677000000", true},    // international form
        {"tel:+2", false},              // needs one more character
        {"tel:+", false},               // a "+" with no digits
        {"tel:++237677000000", false},  // one "+" only
        {"tel:677000000", true},
        {"tel:6", false},
        {"https://www.example.org/", true},  // host starts with a letter
        {"http://1.2.3.4/", true},           // ... or a digit
        {"https://-bad.example/", false},
        {"https://", false},
        {"https://a", false},  // needs one more character
        {"https://ab", true},
        {"ftp://files.example/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"zelu://app/index.html", false},
        {" https://www.example.org/", false},  // from the first character
        {"HTTPS://www.example.org/", false},   // case-sensitive scheme
        {"sms:677000000", false},
        {"https://api.whatsapp.com/send?phone=+237&text=hi", true},
    };
    for (const auto& c : cases) EXPECT_EQ(zelu::may_open_externally(c.address), c.allowed) << c.address;
}

TEST(LinkPolicy, DecidesEveryAddressByHowItWasReached) {
    const zelu::LinkPolicy policy("zelu://app");
    constexpr auto load = Verdict::load, desktop = Verdict::hand_to_desktop, refuse = Verdict::refuse;
    struct Case {
        const char* address;
        Reach reach;
        bool by_learner;
        Verdict verdict;
    } cases[] = {
        // The app's own views stay in the window however they are reached, but in no new window.
        {"zelu://app/pages/results.html", Reach::link, true, load},
        {"zelu://app/index.html", Reach::main_frame, false, load},
        {"zelu://app", Reach::main_frame, false, load},
        {"zelu://app/pages/notes.html", Reach::sub_frame, false, load},
        {"zelu://app/index.html", Reach::new_window, true, refuse},
        {"zelu://apple/index.html", Reach::main_frame, false, refuse},  // another origin that starts the same
        // A web, mail or telephone link the learner clicks goes to the desktop ...
        {"https://www.example.org/", Reach::link, true, desktop},
        {"mailto:contact@zelu.example", Reach::link, true, desktop},
        {"tel:+237677000000", Reach::link, true, desktop},
        {"https://www.example.org/", Reach::new_window, true, desktop},
        // ... but not when a script follows it or opens it by itself,
        {"https://www.example.org/", Reach::link, false, refuse},
        {"https://www.example.org/", Reach::new_window, false, refuse},
        // nor outside the scope.
        {"file:///etc/passwd", Reach::link, true, refuse},
        {"javascript:alert(1)", Reach::new_window, true, refuse},
        {"tel:6", Reach::link, true, refuse},
        // A script never takes the window away from the app, even with the learner's click.
        {"https://www.example.org/", Reach::main_frame, false, refuse},
        {"https://www.example.org/", Reach::main_frame, true, refuse},
        {"file:///etc/passwd", Reach::main_frame, false, refuse},
        // Frames inside a page show web pages (embedded players) and empty documents only.
        {"https://www.youtube-nocookie.com/embed/abc", Reach::sub_frame, false, load},
        {"http://127.0.0.1:9/player", Reach::sub_frame, false, load},
        {"about:blank", Reach::sub_frame, false, load},
        {"file:///etc/passwd", Reach::sub_frame, false, refuse},
        {"mailto:contact@zelu.example", Reach::sub_frame, false, refuse},
    };
    for (const auto& c : cases)
        EXPECT_EQ(policy.decide(c.address, c.reach, c.by_learner), c.verdict)
            << c.address << " reach " << static_cast<int>(c.reach) << " by learner " << c.by_learner;
}

}  // namespace
