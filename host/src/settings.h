// Installation settings: addresses of the optional web service, the messaging service and the
// video service, and the maker's mail addresses. Read from a JSON file that an installer may
// edit; every key has a built-in default and unknown keys are ignored.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zelu {

struct Settings {
    std::string service_base = "https://service.zelu.invalid/";
    std::string messaging_base = "https://api.whatsapp.com";
    std::string contact_mail = "contact@zelu-zozarez.org";
    std::string report_mail = "questions@zelu-zozarez.org";
    std::string video_base = "https://www.youtube.com";

    nlohmann::json to_json() const;
};

// A settings file that exists but cannot be used; what() is one line naming file and problem.
struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses settings text; `origin` names the file in error messages.
Settings parse_settings(const std::string& text, const std::string& origin);

// Reads the file; a file that does not exist gives the defaults.
Settings load_settings(const std::filesystem::path& file);

}  // namespace zelu
