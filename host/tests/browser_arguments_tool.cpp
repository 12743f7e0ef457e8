// zelu-browser-arguments ADDRESS PROFILE_DIR LANGUAGE: the arguments the Windows window gives
// the browser, one per line.
#include "identity.h"
#include "shell/browser_command.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: zelu-browser-arguments ADDRESS PROFILE_DIR LANGUAGE\n";
        return 2;
    }
    for (const auto& argument :
         zelu::browser_arguments({argv[1], argv[2], argv[3], static_cast<int>(zelu::identity::window_width),
                                  static_cast<int>(zelu::identity::window_height)}))
        std::cout << argument << '\n';
    return 0;
}
