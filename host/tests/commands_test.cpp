#include "commands.h"

#include <gtest/gtest.h>

using nlohmann::json;
using zelu::handle_command;

TEST(Commands, GreetRepliesWithTheNameAndTheHostWord) {
    const auto result = handle_command("greet", json{{"name", "Ada"}});
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.text, std::string("Hello, Ada! You've been greeted from ") + zelu::host_word + "!");
    // One word naming the host.
    EXPECT_EQ(std::string(zelu::host_word).find(' '), std::string::npos);
}

TEST(Commands, GreetRejectsAMissingOrNonTextName) {
    for (const json& arguments : {json::object(), json{{"nom", "Ada"}}, json{{"name", 7}}, json{{"name", nullptr}},
                                  json::array(), json("Ada")}) {
        const auto result = handle_command("greet", arguments);
        EXPECT_FALSE(result.ok) << arguments;
        EXPECT_NE(result.text.find("name"), std::string::npos) << result.text;
        EXPECT_NE(result.text.find("greet"), std::string::npos) << result.text;
    }
}

TEST(Commands, UnknownCommandsAreNotFound) {
    EXPECT_EQ(handle_command("hello", json::object()).text, "command hello not found");
    EXPECT_FALSE(handle_command("Greet", json{{"name", "Ada"}}).ok);  // exact, case-sensitive
    EXPECT_EQ(handle_command("Greet", json{{"name", "Ada"}}).text, "command Greet not found");
    EXPECT_EQ(handle_command("", json::object()).text, "command  not found");
}
