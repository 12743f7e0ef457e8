// Serves the hub's handler on an address of the school network until the system asks the
// program to stop.
#pragma once

#include "../http_exchange.h"

#include <functional>

namespace zelu::hub {

// Calls `ready` with the port once requests are answered. Throws ServeError when the address
// cannot be listened on.
void serve_hub(const HttpListen& listen, const HttpHandler& handler, const std::function<void(int port)>& ready);

}  // namespace zelu::hub
