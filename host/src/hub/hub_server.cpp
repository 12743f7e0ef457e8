#include "hub_server.h"

#include "../shell/stop_signal.h"
#include "hub_service.h"

#include <httplib.h>
#include <poll.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace zelu::hub {

void serve_hub(const HubListen& listen, const HttpHandler& handler, const std::function<void(int port)>& ready) {
    httplib::Server server;
    server.set_payload_max_length(body_limit + 1);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    // A worker waiting on an idle connection would keep a whole classroom waiting: one request per
    // connection.
    server.set_keep_alive_max_count(1);
    server.new_task_queue = [] { return new httplib::ThreadPool(8); };
    // Bodies are read here, whole, rather than by the library, which refuses form bodies above 8 KB.
    const auto carry = [&handler](const httplib::Request& in, std::string body, httplib::Response& out) {
        HttpRequest request{in.method, in.target, std::move(body), in.remote_addr, {}};
        for (const auto& [name, value] : in.headers) request.headers.emplace_back(name, value);
        const HttpAnswer answer = handler(request);
        out.status = answer.status;
        std::string type = "text/plain";
        for (const auto& [name, value] : answer.headers) {
            if (name == "Content-Type")
                type = value;
            else
                out.set_header(name, value);
        }
        out.set_content(answer.body, type);
    };
    const auto without_body = [carry](const httplib::Request& in, httplib::Response& out) { carry(in, {}, out); };
    const auto with_body = [carry](const httplib::Request& in, httplib::Response& out,
                                   const httplib::ContentReader& reader) {
        std::string body;
        const bool whole = reader([&body](const char* data, std::size_t size) {
            if (body.size() + size > body_limit) return false;
            body.append(data, size);
            return true;
        });
        if (!whole) {
            out.status = 413;
            out.set_content(R"({"err":"the body is larger than 5 MB"})", "application/json");
            return;
        }
        carry(in, std::move(body), out);
    };
    server.Get(".*", without_body).Delete(".*", without_body).Options(".*", without_body);
    server.Post(".*", with_body).Put(".*", with_body).Patch(".*", with_body);
    const int port = listen.port == 0 ? server.bind_to_any_port(listen.address)
                                      : (server.bind_to_port(listen.address, listen.port) ? listen.port : -1);
    if (port < 0)
        throw std::runtime_error("cannot listen on " + listen.address + " port " + std::to_string(listen.port));

    StopSignal stop;
    std::atomic<bool> ended{false};
    std::thread stopper([&] {
        pollfd entry{static_cast<int>(stop.waitable()), POLLIN, 0};
        while (!ended && poll(&entry, 1, 200) <= 0) {}
        server.stop();
    });
    ready(port);  // the socket listens already: requests wait in its queue
    server.listen_after_bind();
    ended = true;
    stopper.join();
}

}  // namespace zelu::hub
