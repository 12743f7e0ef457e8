/*
 * Tests how the Windows window picks a found browser and quotes its command line. The sample paths
 * hold spaces and non-ASCII letters to exercise the quoting.
 */
#include "shell/browser_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zelu::BrowserKind;
using zelu::FoundBrowser;

namespace {

const FoundBrowser edge{BrowserKind::edge, R"(C:\Program Files (x86)\Microsoft\Edge\Application\msedge.exe)"};
const FoundBrowser chrome{BrowserKind::chrome, R"(C:\Program Files\Google\Chrome\Application\chrome.exe)"};
const FoundBrowser chromium{BrowserKind::chromium,
                            R"(C:\Users\Ngoné Diop\AppData\Local\Chromium\Application\chrome.exe)"};

const zelu::BrowserWindowPlace place{"http://127.0.0.1:47613/index.html",
                                     R"(C:\Users\Émilie Ndiaye\AppData\Local\zozarez.zelu.primary\browser)", "fr-FR",
                                     400, 800};

// Only --user-data-dir is quoted, because its path holds spaces; every other argument stays plain.
const std::string arguments = R"(--app=http://127.0.0.1:47613/index.html --window-size=400,800 )"
                              R"("--user-data-dir=C:\Users\Émilie Ndiaye\AppData\Local\zozarez.zelu.primary\browser" )"
                              R"(--no-first-run --no-default-browser-check --disable-features=Translate --lang=fr-FR)";

// The edge entry wins even when it is listed last, so the choice follows a fixed preference, not
// the order found. An empty list gives nullopt.
TEST(BrowserCommand, EdgeThenChromeThenChromiumAndNothingWithoutThem) {
    struct Case {
        const char* name;
        std::vector<FoundBrowser> found;
        std::optional<std::string> line;
    } cases[] = {
        {"Edge found", {chromium, chrome, edge}, "\"" + edge.program + "\" " + arguments},
        {"Chrome only", {chrome}, "\"" + chrome.program + "\" " + arguments},
        {"Chromium only", {chromium}, "\"" + chromium.program + "\" " + arguments},
        {"none", {}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(zelu::browser_command_line(c.found, place), c.line) << c.name;
}

// What CommandLineToArgvW makes of a quoted word: backslashes count only before a quote.
TEST(BrowserCommand, QuotingSurvivesTheWindowsParser) {
    // An empty word becomes "". An embedded quote gains a backslash. A backslash is doubled only
    // before a quote, as in the trailing one of the folder path and the one in x\"y, which becomes
    // x\\\"y.
    EXPECT_EQ(zelu::windows_command_line({"a b", "plain", "", R"(say "hi")", R"(C:\dir with space\)", R"(x\"y)"}),
              R"("a b" plain "" "say \"hi\"" "C:\dir with space\\" "x\\\"y")");
}

}  // namespace
