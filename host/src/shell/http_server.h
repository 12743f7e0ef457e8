// The program's HTTP server: carries requests to a handler and its answers back, within limits
// that keep it serving beside clients that send nothing, send slowly or ask for too much. One
// implementation per platform (http_server_linux.cpp over cpp-httplib's parser, and
// http_server_windows.cpp over the system's http.sys).
#pragma once

#include "../http_exchange.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace zelu {

// Why a server could not start, for a message the user can act on.
struct ServeError : std::runtime_error {
    enum class Cause { port_in_use, not_reserved, other };
    ServeError(Cause cause, const std::string& what) : std::runtime_error(what), cause(cause) {}
    Cause cause;
};

class HttpServer {
public:
    // Serves `handler` on `listen` from the moment it is made until it goes; the handler is
    // called on several threads at once. Throws ServeError.
    HttpServer(const HttpListen& listen, HttpHandler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // The port it listens on (the one picked, when asked for 0).
    int port() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zelu
