// The Windows window: the learner's installed Edge, Chrome or Chromium in app mode on the
// program's own loopback server, with its own profile folder in the learner's data folder.
// The Windows web view's SDK cannot be had where this program is built; this window renders
// with the same engine. The server answers the views and, for the program's own pages only,
// the bridge's messages (command_gate.h).
#include "../command_gate.h"
#include "../desktop_voice.h"
#include "../identity.h"
#include "../platform/wide_text.h"
#include "../served_views.h"
#include "../window.h"
#include "browser_command.h"
#include "http_server.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zelu {
namespace {

// Where the running program notes its browser's process, for a second start to find it.
fs::path process_note(const std::string& profile_dir) {
    return fs::u8path(profile_dir) / "zelu-window.pid";
}

// The program the registry's App Paths entry names for `exe` (machine-wide, then the user's).
std::optional<fs::path> app_path(const wchar_t* exe) {
    const std::wstring key = std::wstring(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + exe;
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        wchar_t value[MAX_PATH * 2] = {};
        DWORD size = sizeof(value);
        if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) continue;
        std::wstring path(value);
        if (path.size() > 1 && path.front() == L'"') path = path.substr(1, path.find(L'"', 1) - 1);
        std::error_code error;
        if (fs::is_regular_file(path, error)) return fs::path(path);
    }
    return std::nullopt;
}

std::optional<fs::path> in_folders(const wchar_t* relative) {
    for (const wchar_t* root : {L"ProgramFiles(x86)", L"ProgramFiles", L"ProgramW6432", L"LOCALAPPDATA"}) {
        const wchar_t* folder = _wgetenv(root);
        if (!folder || !*folder) continue;
        const fs::path program = fs::path(folder) / relative;
        std::error_code error;
        if (fs::is_regular_file(program, error)) return program;
    }
    return std::nullopt;
}

// Every Chromium-family browser found, at most one of each kind: the registry's App Paths
// entry first, then the usual install folders. (Chromium registers chrome.exe as Chrome does.)
std::vector<FoundBrowser> installed_browsers() {
    std::vector<FoundBrowser> found;
    auto note = [&found](BrowserKind kind, std::optional<fs::path> registered, const wchar_t* relative) {
        auto program = registered ? registered : in_folders(relative);
        if (program) found.push_back({kind, program->u8string()});
    };
    note(BrowserKind::edge, app_path(L"msedge.exe"), L"Microsoft\\Edge\\Application\\msedge.exe");
    note(BrowserKind::chrome, app_path(L"chrome.exe"), L"Google\\Chrome\\Application\\chrome.exe");
    note(BrowserKind::chromium, std::nullopt, L"Chromium\\Application\\chrome.exe");
    return found;
}

bool french_desktop() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_FRENCH;
}

// What the learner (or the teacher) is told when the window cannot open, in the desktop's
// language.
std::string refusal(ServeError::Cause cause, int port) {
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";
    const bool french = french_desktop();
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
    MessageBoxW(nullptr, widen(text).c_str(), widen(identity::window_title).c_str(), MB_OK | MB_ICONERROR);
}

class BrowserWindow final : public Window {
public:
    explicit BrowserWindow(const WindowOptions& options) : options_(options), secret_(make_host_secret()) {}

    BridgeChannel channel() const override { return {BridgeChannel::Kind::http, secret_}; }
    void serve(const AssetStore& store) override { store_ = &store; }
    void add_init_script(const std::string& script) override { scripts_ += script; }
    void on_message(MessageHandler handler) override { handler_ = std::move(handler); }
    void navigate(const std::string& path) override { path_ = path; }

    // Called on the server's threads: the shell is told to open the address on each.
    void open_external(const std::string& address) override {
        const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        ShellExecuteW(nullptr, L"open", widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        if (SUCCEEDED(com)) CoUninitialize();
    }

    void run() override {
        if (!store_) throw std::logic_error("the window has nothing to serve");
        ServedViews views(*store_, scripts_);
        std::optional<HttpServer> server;
        try {
            server.emplace(HttpListen{"127.0.0.1", options_.port},
                           [&views](const HttpRequest& request) { return views(request); });
        } catch (const ServeError& error) {
            tell(refusal(error.cause, options_.port));
            throw;
        }
        const std::string origin = "127.0.0.1:" + std::to_string(server->port());
        views.answer_messages(CommandGate(secret_, origin), handler_);
        const BrowserWindowPlace place{"http://" + origin + path_, options_.storage_dir, options_.language,
                                       options_.width, options_.height};
        const auto line = browser_command_line(installed_browsers(), place);
        if (!line) {
            tell(no_browser_text());
            throw std::runtime_error("no Microsoft Edge, Google Chrome or Chromium is installed");
        }
        std::wstring command = widen(*line);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            throw std::runtime_error("the browser could not be started: " + *line);
        {
            std::ofstream note(process_note(options_.storage_dir), std::ios::trunc);
            note << process.dwProcessId << '\n';
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

private:
    const WindowOptions options_;
    const std::string secret_;
    const AssetStore* store_ = nullptr;
    std::string scripts_;
    MessageHandler handler_;
    std::string path_;
};

struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK visible_window_of(HWND window, LPARAM search_address) {
    auto* search = reinterpret_cast<Search*>(search_address);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || !IsWindowVisible(window) || GetWindow(window, GW_OWNER)) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

std::unique_ptr<Window> make_window(const WindowOptions& options) {
    return std::make_unique<BrowserWindow>(options);
}

std::string window_storage_dir(const std::string& data_dir) {
    return (fs::u8path(data_dir) / "browser").u8string();
}

// The browser speaks the views' texts with the system's own voices.
std::unique_ptr<DesktopVoice> make_desktop_voice() {
    return nullptr;
}

bool raise_running_window(const std::string& storage_dir) {
    Search search{0, nullptr};
    std::ifstream(process_note(storage_dir)) >> search.process;
    if (search.process == 0) return false;
    EnumWindows(visible_window_of, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return false;
    if (IsIconic(search.found)) ShowWindow(search.found, SW_RESTORE);
    SetForegroundWindow(search.found);
    return true;
}

}  // namespace zelu
