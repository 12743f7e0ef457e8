#include "folders.h"

#include "../identity.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace zelu {
namespace {

// A folder the system names in the environment (%APPDATA%, ...), read as UTF-16 so that an
// account folder such as C:\Users\Émilie arrives whole.
fs::path known_folder(const wchar_t* variable, const wchar_t* fallback) {
    if (const wchar_t* value = _wgetenv(variable); value && *value) return value;
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    return fs::path(profile ? profile : L".") / fallback;
}

}  // namespace

Folders standard_folders() {
    const wchar_t* program_data = _wgetenv(L"PROGRAMDATA");
    return {known_folder(L"APPDATA", L"AppData\\Roaming") / identity::identifier / "settings.json",
            fs::path(program_data && *program_data ? program_data : L"C:\\ProgramData") / identity::package_name /
                "settings.json",
            known_folder(L"LOCALAPPDATA", L"AppData\\Local") / identity::identifier};
}

}  // namespace zelu
