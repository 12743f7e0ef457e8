// Reading the teacher's password from standard input.
#pragma once

#include <string>

namespace zelu::hub {

// One line of standard input, without its line ending; typed at a terminal (a console on
// Windows), it is asked for and not shown.
std::string read_password_line();

}  // namespace zelu::hub
