// One HTTP request and its answer as plain records, so that what the hub answers is worked out
// without a socket. The server that carries them sits beside (hub_server.cpp).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelu {

struct HttpRequest {
    std::string method, target, body, peer;
    std::vector<std::pair<std::string, std::string>> headers;
    // The first header of that name (case-insensitive), or empty.
    std::string header(std::string_view name) const;
};

struct HttpAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

using HttpHandler = std::function<HttpAnswer(const HttpRequest&)>;

}  // namespace zelu
