#include "../computer_name.h"

#include <unistd.h>

namespace zelu {

std::string this_computer_name() {
    char name[256] = {};
    if (gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0') return "computer";
    return name;
}

}  // namespace zelu
