// Installation settings: addresses of the optional web service, the messaging service and the
// video service, the maker's mail addresses, and which content edition the program serves. Read from JSON files: the
// system's, which the installer edits, then the user's; every key has a built-in default and unknown keys are ignored.
#pragma once

#include "content_edition.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>

namespace zelu {

struct Settings {
    std::string service_base = "https://service.zelu.invalid/";
    std::string messaging_base = "https://api.whatsapp.com";
    std::string contact_mail = "contact@zelu-zozarez.org";
    std::string report_mail = "questions@zelu-zozarez.org";
    std::string video_base = "https://www.youtube.com";
    // Where a window that reaches the views over loopback HTTP finds them, at every start: the
    // browser keeps the learner's data per origin, and the port is part of it.
    int window_port = 47613;
    // Whose content snapshot the entry view gets: the anglophone or the francophone subsystem's.
    // Each edition's class records have keys of their own, so a learner's results of one are kept
    // apart from the other's.
    ContentEdition content_edition = ContentEdition::anglophone;

    // The settings the views see (not the window's port nor the edition).
    nlohmann::json to_json() const;
};

// A settings file that exists but cannot be used; what() is one line naming file and problem.
struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses settings text over `base`: each key the text has replaces base's value. `origin` names
// the file in error messages.
Settings parse_settings(const std::string& text, const std::string& origin, Settings base = {});

// Reads the file over `base`; a file that does not exist leaves `base` as it is.
Settings load_settings(const std::filesystem::path& file, Settings base = {});

// The settings in force, key by key: the user's file over the system file over the built-in
// defaults. A broken system file must not keep every pupil of the machine from starting the
// program: its one-line problem goes to `problems` and the other sources are used. A broken
// user file throws, as its owner can mend it.
Settings load_settings(const std::filesystem::path& system_file, const std::filesystem::path& user_file,
                       std::ostream& problems);

}  // namespace zelu
