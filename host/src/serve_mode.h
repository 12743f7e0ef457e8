// `--serve`: the views on 127.0.0.1 for any browser, without a host behind them.
#pragma once

#include "settings.h"

namespace zelu {

struct ServeRun {
    Settings settings;
    int port = 0;  // 0 picks a free port
};

// Prints "serving http://127.0.0.1:N/" once ready and serves until SIGTERM or SIGINT. Throws
// std::runtime_error when the port cannot be bound.
void run_server(const ServeRun& run);

}  // namespace zelu
