#include "http_server.h"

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
        if (request.method == "GET" || request.method == "HEAD") return httplib::Server::HandlerResponse::Unhandled;
        response.status = 405;
        response.set_header("Allow", "GET, HEAD");
        response.set_content("only GET is served here\n", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    server.Get(".*", [&store, &script](const httplib::Request& request, httplib::Response& response) {
        auto asset = store.serve(path_of(request));
        if (!asset) {
            response.status = 404;
            response.set_content("not found\n", "text/plain");
            return;
        }
        if (asset->content_type.rfind("text/html", 0) == 0) asset->bytes = with_bridge(std::move(asset->bytes), script);
        response.set_header("Cache-Control", "no-store");
        response.set_content(std::move(asset->bytes), asset->content_type.c_str());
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
