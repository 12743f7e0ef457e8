/*
 * Reads one line as the password, turning terminal echo off around the read and back on after it.
 */
#include "password_prompt.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace zelu::hub {

std::string read_password_line() {
    std::string password;
    termios shown{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &shown) == 0;
    if (terminal) {
        // The prompt goes to standard error, which keeps standard output for the program's own
        // messages.
        std::cerr << "Teacher's password: " << std::flush;
        termios hidden = shown;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
    }
    std::getline(std::cin, password);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &shown);
        std::cerr << '\n';
    }
    // A Windows line ending in piped input leaves a carriage return, which is dropped.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return password;
}

}  // namespace zelu::hub
