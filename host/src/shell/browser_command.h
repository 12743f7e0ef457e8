// How the Windows window starts the learner's browser: which of the installed Chromium-family
// browsers is used, and its command line. Worked out without the system, so it can be tested
// anywhere.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelu {

enum class BrowserKind { edge, chrome, chromium };

struct FoundBrowser {
    BrowserKind kind;
    std::string program;  // the browser's .exe, UTF-8
};

struct BrowserWindowPlace {
    std::string address;      // the app's address, "http://127.0.0.1:47613/"
    std::string profile_dir;  // the browser's own profile folder, in the learner's data folder
    std::string language;     // "fr-FR"
    int width = 0;
    int height = 0;
};

// Edge over Chrome over Chromium; none when none of them was found.
std::optional<FoundBrowser> choose_browser(const std::vector<FoundBrowser>& found);

// The browser's arguments: the address in an app window (no address bar, no tabs) of the given
// size, its own profile folder, no first-run pages, the desktop's language.
std::vector<std::string> browser_arguments(const BrowserWindowPlace& place);

// A Windows command line that the usual parser (CommandLineToArgvW) splits back into exactly
// these words: spaces and quotes are quoted, backslashes doubled only before a quote.
std::string windows_command_line(const std::vector<std::string>& words);

// The whole command line for the first browser in Edge, Chrome, Chromium order; none when
// none was found.
std::optional<std::string> browser_command_line(const std::vector<FoundBrowser>& found,
                                                const BrowserWindowPlace& place);

}  // namespace zelu
