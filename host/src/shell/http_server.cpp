#include "http_server.h"

#include "../asset_blob.h"
#include "../asset_store.h"
#include "../bridge.h"

#include <httplib.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <unistd.h>
#include <stdexcept>
#include <thread>

namespace zelu {
namespace {

// The bridge goes first in the document's head so it runs before any script of the view.
std::string with_bridge(std::string html, const std::string& script) {
    const std::string tag = "<script>" + script + "</script>";
    const auto head = html.find("<head>");
    if (head == std::string::npos) return tag + html;
    return html.insert(head + 6, tag);
}

// The library compresses text replies by itself, at its slowest setting, for any browser that
// accepts it. The store already holds Brotli streams, so the library is kept out of it: the
// browser's Accept-Encoding is moved aside before routing (the request object is the library's
// own, non-const) and read back from there.
constexpr const char* accepted_encodings = "X-Zelu-Accept-Encoding";

void hide_accept_encoding(const httplib::Request& request) {
    auto& headers = const_cast<httplib::Request&>(request).headers;
    const auto found = headers.find("Accept-Encoding");
    if (found == headers.end()) return;
    const std::string value = found->second;
    headers.erase(found);
    headers.emplace(accepted_encodings, value);
}

bool accepts_brotli(const httplib::Request& request) {
    return request.get_header_value(accepted_encodings).find("br") != std::string::npos;
}

std::string path_of(const httplib::Request& request) {
    std::string path = request.target.empty() ? request.path : request.target;
    const auto cut = path.find_first_of("?#");
    if (cut != std::string::npos) path.erase(cut);
    return path;
}

}  // namespace

void run_server(const ServeRun& run) {
    // A stop signal may arrive on any thread (libraries start their own), so its handler only
    // writes to a pipe; a thread of ours reads it and stops the server.
    static int stop_pipe[2] = {-1, -1};
    if (pipe(stop_pipe) != 0) throw std::runtime_error("cannot make the stop pipe");
    struct sigaction on_stop {};
    on_stop.sa_handler = [](int) {
        const char byte = 1;
        [[maybe_unused]] auto written = write(stop_pipe[1], &byte, 1);
    };
    sigemptyset(&on_stop.sa_mask);
    sigaction(SIGTERM, &on_stop, nullptr);
    sigaction(SIGINT, &on_stop, nullptr);

    const AssetStore& store = AssetStore::builtin();
    const std::string script = bridge_script(run.settings, false);

    httplib::Server server;
    // Address reuse only: the library's default also shares the port with other processes,
    // which would hide a port that is already in use.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof(yes));
    });
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (request.method == "GET" || request.method == "HEAD") {
            hide_accept_encoding(request);
            return httplib::Server::HandlerResponse::Unhandled;
        }
        response.status = 405;
        response.set_header("Allow", "GET, HEAD");
        response.set_content("only GET is served here\n", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    server.Get(".*", [&store, &script](const httplib::Request& request, httplib::Response& response) {
        const auto key = store.resolve(path_of(request));
        if (!key) {
            response.status = 404;
            response.set_content("not found\n", "text/plain");
            return;
        }
        const std::string type = content_type_for(*key);
        const bool is_html = type.rfind("text/html", 0) == 0;
        // A browser that takes Brotli gets the store's own stream as it is: no decoding here,
        // no compressing on the way out. Entry and view templates get the bridge first.
        const bool takes_brotli = accepts_brotli(request);
        std::string body;
        if (is_html) {
            body = with_bridge(store.read(*key).value_or(""), script);
            if (takes_brotli) body = blob::compress(body, 5);
        } else if (takes_brotli) {
            body = std::string(store.compressed(*key));
        } else {
            body = store.read(*key).value_or("");
        }
        if (takes_brotli) response.set_header("Content-Encoding", "br");
        response.set_header("Cache-Control", "no-store");
        response.set_content(std::move(body), type.c_str());
    });

    int port = run.port;
    if (port == 0) {
        port = server.bind_to_any_port("127.0.0.1");
        if (port < 0) throw std::runtime_error("cannot serve on 127.0.0.1: no free port");
    } else if (!server.bind_to_port("127.0.0.1", port)) {
        throw std::runtime_error("cannot serve on 127.0.0.1:" + std::to_string(port) +
                                 ": the port is already in use or not allowed");
    }

    std::thread stopper([&server] {
        char byte = 0;
        while (read(stop_pipe[0], &byte, 1) < 0 && errno == EINTR) {
        }
        server.stop();
    });
    std::cout << "serving http://127.0.0.1:" << port << "/" << std::endl;
    server.listen_after_bind();
    // The server may also have stopped on its own: wake the waiting thread so it can end.
    const char byte = 0;
    [[maybe_unused]] auto written = write(stop_pipe[1], &byte, 1);
    stopper.join();
}

}  // namespace zelu
