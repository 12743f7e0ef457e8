#include "desktop_language.h"

#include <cstdlib>

namespace zelu {

// From LANGUAGE, LC_ALL, LC_MESSAGES or LANG: "fr_FR.UTF-8" -> "fr-FR".
std::string desktop_language() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string tag(value);
        tag = tag.substr(0, tag.find(':'));
        tag = tag.substr(0, tag.find('.'));
        tag = tag.substr(0, tag.find('@'));
        if (tag.empty() || tag == "C" || tag == "POSIX") continue;
        for (char& c : tag)
            if (c == '_') c = '-';
        return tag;
    }
    return "en-US";
}

}  // namespace zelu
