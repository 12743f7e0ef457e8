/*
 * Reads one line as the password, clearing the console's echo flag around the read and then
 * restoring the mode read before it.
 */
#include "password_prompt.h"

#include <windows.h>

#include <iostream>

namespace zelu::hub {

std::string read_password_line() {
    std::string password;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD shown = 0;
    // Redirected input has no console mode, so it is read as it comes, with no prompt.
    const bool console = input != INVALID_HANDLE_VALUE && input && GetConsoleMode(input, &shown);
    if (console) {
        std::cerr << "Teacher's password: " << std::flush;
        SetConsoleMode(input, shown & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    }
    std::getline(std::cin, password);
    if (console) {
        SetConsoleMode(input, shown);
        std::cerr << '\n';
    }
    // Drops the carriage return that a CRLF line can leave.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return password;
}

}  // namespace zelu::hub
