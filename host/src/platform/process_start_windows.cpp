#include "process_start.h"

#include "wide_text.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>

namespace zelu {

std::vector<std::string> start_process(int, char**) {
    // The program is a window program (no console of its own pops up from the Start menu); run
    // from a command prompt, it writes to that prompt's console.
    if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
    SetConsoleOutputCP(CP_UTF8);
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}

}  // namespace zelu
