// The loopback server of the Windows build, on the system's own HTTP server (http.sys): it
// parses requests and holds connections within the limits set here; answers come from
// serve_reply. Serves from the moment it is made until it goes.
#pragma once

#include "../asset_store.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace zelu {

// Why the server could not start, for a message the learner can act on.
struct ServeError : std::runtime_error {
    enum class Cause { port_in_use, not_reserved, other };
    ServeError(Cause cause, const std::string& what) : std::runtime_error(what), cause(cause) {}
    Cause cause;
};

class HttpSysServer {
public:
    // Listens on http://127.0.0.1:port/ (0: a free port). Throws ServeError.
    HttpSysServer(const AssetStore& store, std::string bridge_script, int port);
    ~HttpSysServer();
    HttpSysServer(const HttpSysServer&) = delete;
    HttpSysServer& operator=(const HttpSysServer&) = delete;

    int port() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zelu
