// The desktop window of this application: identity, asset service, bridge, command channel and
// the rule for outside links, put onto whichever window backend the platform has.
#pragma once

#include "identity.h"
#include "settings.h"

#include <string>

namespace zelu {

struct WindowRun {
    Settings settings;
    std::string data_dir;
    std::string language;
    std::string extra_script;  // run in every view after the bridge (used by the window tests)
    int port = 0;              // where a window that reaches the views over loopback HTTP finds them
    // The first page loaded: the entry view, or another file of the store (for benchmarks).
    std::string view = identity::entry_view;
};

// Runs until the window is closed. Throws std::runtime_error when no window can be made.
void run_window(const WindowRun& run);

}  // namespace zelu
