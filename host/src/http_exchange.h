// One HTTP request and its answer as the program's servers hand them to the code that answers
// them: the servers parse and carry, handlers decide. No socket or platform type appears here.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelu {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;  // "GET", "POST", ... as the client sent it
    std::string target;  // path with its query, as the client sent it
    HttpHeaders headers;
    std::string body;
    std::string peer;  // the client's address, without its port

    // The value of the first header named `name` (case-insensitive); empty when there is none.
    std::string header(std::string_view name) const;
    // Whether a header named `name` was sent at all.
    bool has_header(std::string_view name) const;
};

struct HttpAnswer {
    int status = 200;
    HttpHeaders headers;  // Content-Length is the server's
    std::string body;
    // HEAD: the headers of the GET answer, no body (the server leaves it out).
};

using HttpHandler = std::function<HttpAnswer(const HttpRequest&)>;

// Where a server listens and what it takes.
struct HttpListen {
    std::string host = "127.0.0.1";        // an IPv4 address; "0.0.0.0" is every address of the machine
    int port = 0;                          // 0 picks a free port
    std::size_t body_limit = 1024 * 1024;  // larger bodies are refused with 413 before the handler sees them
};

// Case-insensitive comparison of header names.
bool same_header_name(std::string_view a, std::string_view b);

}  // namespace zelu
