#include "link_scope.h"

#include <gtest/gtest.h>

TEST(LinkScope, OpensOnlyMailTelephoneAndWebAddresses) {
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
