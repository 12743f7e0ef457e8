// The Windows program does not carry the class hub yet: --hub says so instead of opening the window.
#include "hub_command.h"

#include <algorithm>
#include <iostream>

namespace zelu::hub {

bool wants_hub(const std::vector<std::string>& arguments) {
    return std::find(arguments.begin(), arguments.end(), "--hub") != arguments.end();
}

int run_hub_command(const std::vector<std::string>&, const std::filesystem::path&) {
    std::cerr << "zelu-primary: this Windows build does not include the class hub; run it on Linux\n";
    return 2;
}

}  // namespace zelu::hub
