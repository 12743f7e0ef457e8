// The teacher's password hash: self-describing, verified only by the scheme that wrote it, and
// any other or broken text refused rather than thrown on.
#include "hub/secrets.h"

#include <gtest/gtest.h>

#include <regex>

namespace zelu::hub {
namespace {

TEST(PasswordHash, NamesItsSchemeAndParametersAndMatchesOnlyItsPassword) {
    const std::string stored = hash_password("correct horse 9");
    EXPECT_TRUE(std::regex_match(stored, std::regex(R"(scrypt\$32768\$8\$1\$[0-9a-f]{32}\$[0-9a-f]{64})"))) << stored;
    EXPECT_TRUE(password_matches("correct horse 9", stored));
    EXPECT_FALSE(password_matches("correct horse 8", stored));
    EXPECT_NE(hash_password("correct horse 9"), stored) << "a fresh salt each time";
}

TEST(PasswordHash, RefusesTextsOfAnotherSchemeOrForm) {
    const std::string stored = hash_password("correct horse 9");
    const std::string salt_and_hash = stored.substr(std::string("scrypt$32768$8$1$").size());
    for (const std::string& text : {
             "pbkdf2-sha256$600000$" + salt_and_hash,    // written on Windows
             "scrypt$32768$8$" + salt_and_hash,          // a parameter short
             "scrypt$32768$x$1$" + salt_and_hash,        // a parameter not a number
             stored.substr(0, stored.size() - 2),        // the hash cut short
             stored.substr(0, stored.size() - 1) + "g",  // not hexadecimal
             std::string("scrypt"),
             std::string(),
         })
        EXPECT_FALSE(password_matches("correct horse 9", text)) << text;
}

TEST(RandomCode, LettersAndDigitsOfTheLengthAsked) {
    const std::string code = random_code(20);
    EXPECT_TRUE(std::regex_match(code, std::regex("[A-Za-z0-9]{20}"))) << code;
    EXPECT_NE(random_code(20), code);
}

}  // namespace
}  // namespace zelu::hub
