/*
 * Makes the stop signal before the server, passes the server's real port to ready, then blocks
 * until a stop is signalled.
 */
#include "hub_server.h"

#include "../platform/stop_signal.h"
#include "../shell/http_server.h"

namespace zelu::hub {

void serve_hub(const HttpListen& listen, const HttpHandler& handler, const std::function<void(int port)>& ready) {
    const StopSignal stop;
    const HttpServer server(listen, handler);
    ready(server.port());
    stop.wait();
}

}  // namespace zelu::hub
