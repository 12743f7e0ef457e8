#include "serve_mode.h"

#include "bridge.h"
#include "platform/stop_signal.h"
#include "served_views.h"
#include "shell/http_server.h"

#include <iostream>

namespace zelu {

void run_server(const ServeRun& run) {
    const StopSignal stop;
    const ServedViews views(AssetStore::builtin(), bridge_script(run.settings, {}, false));
    const HttpServer server({"127.0.0.1", run.port}, [&views](const HttpRequest& request) { return views(request); });
    std::cout << "serving http://127.0.0.1:" << server.port() << "/" << std::endl;
    stop.wait();
}

}  // namespace zelu
