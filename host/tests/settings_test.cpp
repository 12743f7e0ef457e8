#include "settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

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
    // The window's port is the same at every start unless the installation names another.
    EXPECT_EQ(settings.window_port, zelu::Settings{}.window_port);
    EXPECT_EQ(parse_settings(R"({"window_port": 51000})", "s.json").window_port, 51000);
    EXPECT_EQ(settings.content_edition, zelu::ContentEdition::anglophone);
    EXPECT_EQ(parse_settings(R"({"content_edition": "francophone"})", "s.json").content_edition,
              zelu::ContentEdition::francophone);
    EXPECT_EQ(parse_settings(R"({"content_edition": "anglophone"})", "s.json",
                             parse_settings(R"({"content_edition": "francophone"})", "s.json"))
                  .content_edition,
              zelu::ContentEdition::anglophone);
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
        {"{\"window_port\": \"47613\"}", "\"window_port\" must be a port number"},
        {"{\"window_port\": 0}", "\"window_port\" must be a port number"},
        {"{\"window_port\": 65536}", "\"window_port\" must be a port number"},
        {"{\"window_port\": 80.5}", "\"window_port\" must be a port number"},
        {"{\"content_edition\": \"French\"}",
         "\"content_edition\" must be \"anglophone\" or \"francophone\", found \"French\""},
        {"{\"content_edition\": 2}", "\"content_edition\" must be \"anglophone\" or \"francophone\", found 2"},
        {"{\"content_edition\": \"francophone\\nx\"}", "\"content_edition\" must be \"anglophone\" or"},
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

// The settings in force come key by key from the user's file, then the system file, then the
// built-in defaults; a broken system file is reported in one line and left out.
TEST(Settings, UserOverSystemOverDefaultsKeyByKey) {
    namespace fs = std::filesystem;
    const zelu::Settings defaults;
    const char* absent = nullptr;
    struct Case {
        const char* name;
        const char* system;  // file text, or absent
        const char* user;
        const char* service_base;
        const char* report_mail;
        const char* video_base;
        const char* problem;  // expected in the one reported line, or nothing reported
    } cases[] = {
        {"neither", absent, absent, defaults.service_base.c_str(), defaults.report_mail.c_str(),
         defaults.video_base.c_str(), nullptr},
        {"system only", R"({"service_base": "http://sys.example/", "report_mail": "sys@school.example"})", absent,
         "http://sys.example/", "sys@school.example", defaults.video_base.c_str(), nullptr},
        {"user only", absent, R"({"report_mail": "me@home.example"})", defaults.service_base.c_str(), "me@home.example",
         defaults.video_base.c_str(), nullptr},
        {"both", R"({"service_base": "http://sys.example/", "report_mail": "sys@school.example"})",
         R"({"report_mail": "me@home.example", "video_base": "https://v.example"})", "http://sys.example/",
         "me@home.example", "https://v.example", nullptr},
        {"broken system file", R"({"service_base": "http://sys.example/",)", R"({"video_base": "https://v.example"})",
         defaults.service_base.c_str(), defaults.report_mail.c_str(), "https://v.example", "not valid JSON"},
        {"system file with a wrong value", R"({"service_base": "http://sys.example/", "report_mail": 7})", absent,
         defaults.service_base.c_str(), defaults.report_mail.c_str(), defaults.video_base.c_str(),
         "\"report_mail\" must be a text"},
    };
    const fs::path dir = fs::temp_directory_path() / ("zelu-layers-" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path system = dir / "etc" / "settings.json";
        const fs::path user = dir / "settings.json";
        if (c.system) {
            fs::create_directories(system.parent_path());
            std::ofstream(system) << c.system;
        }
        if (c.user) std::ofstream(user) << c.user;
        std::ostringstream problems;
        const auto settings = zelu::load_settings(system, user, problems);
        EXPECT_EQ(settings.service_base, c.service_base);
        EXPECT_EQ(settings.report_mail, c.report_mail);
        EXPECT_EQ(settings.video_base, c.video_base);
        EXPECT_EQ(settings.contact_mail, defaults.contact_mail);
        const std::string reported = problems.str();
        if (!c.problem) {
            EXPECT_EQ(reported, "");
            continue;
        }
        EXPECT_NE(reported.find(system.string()), std::string::npos) << reported;
        EXPECT_NE(reported.find(c.problem), std::string::npos) << reported;
        EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
    }
    fs::remove_all(dir);
}

TEST(Settings, ABrokenUserFileStopsWithItsName) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zelu-layers-user-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "settings.json") << "[]";
    std::ostringstream problems;
    try {
        zelu::load_settings(dir / "absent-system.json", dir / "settings.json", problems);
        ADD_FAILURE() << "a broken user file was accepted";
    } catch (const SettingsError& error) {
        EXPECT_NE(std::string(error.what()).find((dir / "settings.json").string()), std::string::npos) << error.what();
    }
    fs::remove_all(dir);
}
