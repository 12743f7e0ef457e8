// The views on the program's HTTP server: the asset store's files with the init scripts in every
// view's head, and, for a window whose host answers the views, the route of their messages.
// Written once for every server: the browser window's and `--serve`.
#pragma once

#include "asset_store.h"
#include "command_gate.h"
#include "http_exchange.h"
#include "window.h"

#include <optional>
#include <string>

namespace zelu {

class ServedViews {
public:
    ServedViews(const AssetStore& store, std::string init_scripts);

    // From now on messages that pass `gate` go to `handler`; every request must be addressed
    // to the gate's host, and views are never kept by the browser (they carry the secret).
    void answer_messages(CommandGate gate, Window::MessageHandler handler);

    HttpAnswer operator()(const HttpRequest& request) const;

private:
    HttpAnswer answer_message(const HttpRequest& request) const;

    const AssetStore& store_;
    const std::string init_scripts_;
    std::optional<CommandGate> gate_;
    Window::MessageHandler handler_;
};

}  // namespace zelu
