#include "folders.h"

#include "../identity.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace zelu {
namespace {

fs::path user_dir(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value && *value) return value;
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / fallback;
}

}  // namespace

Folders standard_folders() {
    return {user_dir("XDG_CONFIG_HOME", ".config") / identity::identifier / "settings.json",
            fs::path("/etc") / identity::package_name / "settings.json",
            user_dir("XDG_DATA_HOME", ".local/share") / identity::identifier};
}

}  // namespace zelu
