// Runs an HTTP handler on an address of the school network until the system asks the program to
// stop. Requests larger than `body_limit` are refused before they reach the handler.
#pragma once

#include "http_exchange.h"

#include <functional>
#include <string>

namespace zelu::hub {

struct HubListen {
    std::string address = "0.0.0.0";
    int port = 0;  // 0 picks a free port
};

// Calls `ready` with the bound port once requests are answered; throws std::runtime_error when
// the address cannot be bound.
void serve_hub(const HubListen& listen, const HttpHandler& handler, const std::function<void(int port)>& ready);

}  // namespace zelu::hub
