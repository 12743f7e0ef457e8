// The loopback HTTP shell: serves the same asset store to any browser on 127.0.0.1, so the
// exact views that ship can be used and tested without a desktop. It offers no "open".
#pragma once

#include "../settings.h"

#include <functional>
#include <string>

namespace zelu {

struct ServeRun {
    Settings settings;
    int port = 0;  // 0 picks a free port
};

// Binds 127.0.0.1, prints "serving http://127.0.0.1:N/" once ready and serves until SIGTERM or
// SIGINT. Throws std::runtime_error when the port cannot be bound.
void run_server(const ServeRun& run);

}  // namespace zelu
