#include "desktop_language.h"

#include "wide_text.h"

#include <windows.h>

namespace zelu {

// The user's display language ("fr-FR"), as the system names it.
std::string desktop_language() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 1) return narrow(name);
    return "en-US";
}

}  // namespace zelu
