#include "browser_window.h"

#include "../platform/wide_text.h"
#include "browser_command.h"

#include <windows.h>

#include <shellapi.h>

#include <filesystem>
#include <fstream>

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

class BrowserWindow : public Window {
public:
    BrowserWindow(const WindowOptions& options, std::string origin) : options_(options), origin_(std::move(origin)) {}

    void serve(FileSource) override {}
    void add_init_script(const std::string&) override {}
    void on_message(MessageHandler) override {}
    // The browser opens outside addresses itself, in its own windows.
    void on_outside_link(LinkHandler) override {}

    void navigate(const std::string& path) override { address_ = origin_ + path; }

    void open_external(const std::string& address) override {
        ShellExecuteW(nullptr, L"open", widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }

    void run() override {
        const BrowserWindowPlace place{address_, options_.data_dir, options_.language, options_.width, options_.height};
        const auto line = browser_command_line(installed_browsers(), place);
        if (!line) throw NoBrowser();
        std::wstring command = widen(*line);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            throw std::runtime_error("the browser could not be started: " + *line);
        {
            std::ofstream note(process_note(options_.data_dir), std::ios::trunc);
            note << process.dwProcessId << '\n';
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

private:
    const WindowOptions options_;
    const std::string origin_;
    std::string address_;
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

std::unique_ptr<Window> make_browser_window(const WindowOptions& options, std::string origin) {
    return std::make_unique<BrowserWindow>(options, std::move(origin));
}

bool raise_browser_window(const std::string& data_dir) {
    Search search{0, nullptr};
    std::ifstream(process_note(data_dir)) >> search.process;
    if (search.process == 0) return false;
    EnumWindows(visible_window_of, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return false;
    if (IsIconic(search.found)) ShowWindow(search.found, SW_RESTORE);
    SetForegroundWindow(search.found);
    return true;
}

}  // namespace zelu
