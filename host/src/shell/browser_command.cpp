#include "browser_command.h"

#include <algorithm>

namespace zelu {

std::optional<FoundBrowser> choose_browser(const std::vector<FoundBrowser>& found) {
    for (BrowserKind kind : {BrowserKind::edge, BrowserKind::chrome, BrowserKind::chromium}) {
        const auto browser =
            std::find_if(found.begin(), found.end(), [kind](const FoundBrowser& each) { return each.kind == kind; });
        if (browser != found.end()) return *browser;
    }
    return std::nullopt;
}

std::vector<std::string> browser_arguments(const BrowserWindowPlace& place) {
    return {
        "--app=" + place.address,
        "--window-size=" + std::to_string(place.width) + "," + std::to_string(place.height),
        "--user-data-dir=" + place.profile_dir,
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-features=Translate",
        "--lang=" + place.language,
    };
}

std::string windows_command_line(const std::vector<std::string>& words) {
    std::string line;
    for (const auto& word : words) {
        if (!line.empty()) line += ' ';
        if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) {
            line += word;
            continue;
        }
        line += '"';
        std::size_t backslashes = 0;
        for (char c : word) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            // Backslashes before a quote are doubled, and the quote escaped.
            line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, '\\');  // before the closing quote
        line += '"';
    }
    return line;
}

std::optional<std::string> browser_command_line(const std::vector<FoundBrowser>& found,
                                                const BrowserWindowPlace& place) {
    const auto browser = choose_browser(found);
    if (!browser) return std::nullopt;
    std::vector<std::string> words{browser->program};
    const auto arguments = browser_arguments(place);
    words.insert(words.end(), arguments.begin(), arguments.end());
    return windows_command_line(words);
}

}  // namespace zelu
