/*
 * Runs the application on Windows as a loopback HTTP server plus a browser window pointed at it.
 * The data directory is claimed first, so a second start only raises the existing window and
 * returns before it touches the port. The server serves the built-in store with the bridge script,
 * and the browser opens at the port the server reports, with its profile under the data directory.
 * If the server cannot start or no browser is found, a message box tells the user and the
 * exception is rethrown.
 */
#include "app_window.h"

#include "asset_store.h"
#include "bridge.h"
#include "identity.h"
#include "platform/wide_text.h"
#include "shell/browser_window.h"
#include "shell/data_dir_claim.h"
#include "shell/http_sys_server.h"

#include <windows.h>

#include <filesystem>
#include <iostream>
#include <optional>

namespace fs = std::filesystem;

namespace zelu {
namespace {

// Only the primary language is compared, so every French locale variant counts as French; any
// other language gets English.
bool french_desktop() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_FRENCH;
}

// What the learner (or the teacher) is told when the window cannot open, in the desktop's
// language.
std::string refusal(ServeError::Cause cause, int port) {
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";
    const bool french = french_desktop();
    // Causes other than the two named ones fall to a general message saying the HTTP server does
    // not answer.
    switch (cause) {
    case ServeError::Cause::port_in_use:
        return french
                   ? "Zelu Zozarez ne peut pas démarrer : un autre programme utilise son port " + std::to_string(port) +
                         " sur cet ordinateur. Fermez ce programme, puis relancez Zelu Zozarez. Vos "
                         "résultats sont conservés."
                   : "Zelu Zozarez cannot start: another program is using its port " + std::to_string(port) +
                         " on this computer. Close that program, then start Zelu Zozarez again. Your results "
                         "are kept.";
    case ServeError::Cause::not_reserved:
        return french ? "Zelu Zozarez ne peut pas démarrer : ce compte n'a pas le droit d'utiliser l'adresse " +
                            address + ". Réinstallez Zelu Zozarez pour la réserver à tous les comptes."
                      : "Zelu Zozarez cannot start: this account may not use the address " + address +
                            ". Install Zelu Zozarez again to reserve it for every account.";
    default:
        return french ? "Zelu Zozarez ne peut pas démarrer : le serveur HTTP de Windows ne répond pas."
                      : "Zelu Zozarez cannot start: the Windows HTTP server does not answer.";
    }
}

std::string no_browser_text() {
    return french_desktop()
               ? "Zelu Zozarez s'ouvre dans Microsoft Edge, Google Chrome ou Chromium, et aucun de ces navigateurs "
                 "n'est installé sur cet ordinateur. Installez Microsoft Edge (https://www.microsoft.com/edge), puis "
                 "relancez Zelu Zozarez."
               : "Zelu Zozarez opens in Microsoft Edge, Google Chrome or Chromium, and none of these browsers is "
                 "installed on this computer. Install Microsoft Edge (https://www.microsoft.com/edge), then start "
                 "Zelu Zozarez again.";
}

void tell(const std::string& text) {
    // Blocks until the user presses OK; both strings go through widen because MessageBoxW takes
    // wide text.
    MessageBoxW(nullptr, widen(text).c_str(), widen(identity::window_title).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace

void run_window(const WindowRun& run) {
    // The browser keeps its own profile in a subfolder, so its files stay apart from the program's
    // data.
    const std::string profile = (fs::u8path(run.data_dir) / "browser").u8string();
    const DataDirClaim claim(run.data_dir, {});
    // The claim object lives until this function returns, so the data directory stays claimed for
    // as long as the window runs.
    if (claim.held_elsewhere()) {
        // A second start: the learner wants the window they already have.
        if (!raise_browser_window(profile)) std::cerr << "zelu-primary: already running on " << run.data_dir << '\n';
        return;
    }
    // Held in an optional so it can be built inside the try and still be used after it; only
    // construction failures become a refusal message.
    std::optional<HttpSysServer> server;
    try {
        server.emplace(AssetStore::builtin(), bridge_script(run.settings, false), run.port);
    } catch (const ServeError& error) {
        tell(refusal(error.cause, run.port));
        // Rethrown after the message so the caller still sees the run fail.
        throw;
    }
    WindowOptions options;
    options.width = static_cast<int>(identity::window_width);
    options.height = static_cast<int>(identity::window_height);
    options.data_dir = profile;
    options.language = run.language;
    // The address uses the port the server reports, not run.port.
    auto window = make_browser_window(options, "http://127.0.0.1:" + std::to_string(server->port()));
    window->navigate(identity::entry_view);
    try {
        // A missing browser only shows up once the window runs, so its message is given here.
        window->run();
    } catch (const NoBrowser&) {
        tell(no_browser_text());
        throw;
    }
}

}  // namespace zelu
