// What the platform does before anything else: the command line as UTF-8 text, and on Windows
// the console of whoever started the program, for --help, --serve and error lines.
#pragma once

#include <string>
#include <vector>

namespace zelu {

// The arguments after the program's name.
std::vector<std::string> start_process(int argc, char** argv);

}  // namespace zelu
