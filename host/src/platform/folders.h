// Where this program finds its settings and keeps the learner's data, by the platform's rules.
#pragma once

#include <filesystem>

namespace zelu {

struct Folders {
    std::filesystem::path user_settings;    // the user's own settings file
    std::filesystem::path system_settings;  // the installation's, which the user's refines
    std::filesystem::path data_dir;         // the learner's data (the window's storage)
};

Folders standard_folders();

}  // namespace zelu
