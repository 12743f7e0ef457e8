#include "open_address.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace zelu {

bool open_in_browser(const std::string& address) {
    // xdg-open returns once the browser has it; it is waited for so that no child is left behind.
    const char* arguments[] = {"xdg-open", address.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zelu
