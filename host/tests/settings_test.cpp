#include "settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using zelu::parse_settings;
using zelu::SettingsError;

TEST(Settings, DefaultsNameNoReachableService) {
    const zelu::Settings defaults;
    EXPECT_NE(defaults.service_base.find(".invalid"), std::string::npos);
    const auto json = defaults.to_json();
    for (const char* key : {"service_base", "messaging_base", "contact_mail", "report_mail", "video_base"})
        EXPECT_TRUE(json.contains(key)) << key;
}

TEST(Settings, FileValuesOverrideDefaultsAndUnknownKeysAreIgnored) {
    const auto settings = parse_settings(
        R"({"service_base": "http://127.0.0.1:9000/", "report_mail": "r@school.example", "colour": "red"})", "s.json");
    EXPECT_EQ(settings.service_base, "http://127.0.0.1:9000/");
    EXPECT_EQ(settings.report_mail, "r@school.example");
    EXPECT_EQ(settings.contact_mail, zelu::Settings{}.contact_mail);
    EXPECT_FALSE(settings.to_json().contains("colour"));
}

TEST(Settings, BrokenFilesGetOneLineNamingFileAndProblem) {
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"{\"service_base\": ", "not valid JSON"},
        {"", "not valid JSON"},
        {"[1, 2]", "expected a JSON object"},
        {"{\"video_base\": 42}", "\"video_base\" must be a text"},
        {"{\"contact_mail\": null}", "\"contact_mail\" must be a text"},
    };
    for (const auto& c : cases) {
        try {
            parse_settings(c.text, "/etc/zelu/settings.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SettingsError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("/etc/zelu/settings.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

TEST(Settings, MissingFileGivesDefaultsAndAReadableFileIsUsed) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zelu-settings-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    EXPECT_EQ(zelu::load_settings(dir / "absent.json").video_base, zelu::Settings{}.video_base);
    std::ofstream(dir / "present.json") << R"({"video_base": "https://videos.school.example"})";
    EXPECT_EQ(zelu::load_settings(dir / "present.json").video_base, "https://videos.school.example");
    std::ofstream(dir / "broken.json") << "{";
    EXPECT_THROW(zelu::load_settings(dir / "broken.json"), SettingsError);
    fs::remove_all(dir);
}
