#include "http_server.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <list>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

namespace zelu {
namespace {

using Clock = std::chrono::steady_clock;

// Limits that keep the learner's own browser served beside clients that send nothing, send
// slowly or ask for too much. Connections wait for their next request in one polling loop, so
// a silent one costs a socket, not a worker; a worker only ever holds a whole request.
constexpr auto request_time = std::chrono::seconds(5);  // for a whole request head, from the moment it is awaited
constexpr auto write_time = std::chrono::seconds(5);    // for each step of an answer's progress
constexpr std::size_t head_limit = 64 * 1024;           // request line and headers
constexpr std::size_t waiting_limit = 256;              // connections awaiting a request; the oldest gives way
constexpr std::size_t ready_limit = 64;                 // whole requests awaiting a worker
constexpr std::size_t requests_per_connection = 100;
constexpr unsigned worker_count = 8;

int milliseconds_until(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60000));
}

bool wait_for(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, milliseconds_until(deadline));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// A client connection: its socket, what was read from it and not yet parsed, and by when its
// current request must have arrived whole.
struct Connection {
    int fd = -1;
    std::string unread;
    Clock::time_point deadline;
    std::size_t served = 0;
};

bool has_whole_head(const std::string& bytes) {
    return bytes.find("\r\n\r\n") != std::string::npos;
}

// A short answer written without waiting, for a connection that is dropped right after.
void refuse(int fd, const char* status_line) {
    const std::string answer =
        std::string("HTTP/1.1 ") + status_line + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    [[maybe_unused]] auto sent = send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    close(fd);
}

void address_of(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    const int got = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                         : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (got != 0 || address.sin_family != AF_INET) return;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
    ip = text;
    port = ntohs(address.sin_port);
}

// The library's view of a connection: first the bytes already read, then the socket, never
// past the request's deadline.
class ConnectionStream : public httplib::Stream {
public:
    explicit ConnectionStream(Connection& connection) : connection_(connection) {}
    ~ConnectionStream() override { connection_.unread.erase(0, used_); }

    bool is_readable() const override {
        return used_ < connection_.unread.size() || wait_for(connection_.fd, POLLIN, connection_.deadline);
    }
    bool is_writable() const override { return wait_for(connection_.fd, POLLOUT, Clock::now() + write_time); }

    ssize_t read(char* ptr, size_t size) override {
        if (used_ < connection_.unread.size()) {
            const auto count = std::min(size, connection_.unread.size() - used_);
            std::memcpy(ptr, connection_.unread.data() + used_, count);
            used_ += count;
            return static_cast<ssize_t>(count);
        }
        for (;;) {
            if (!wait_for(connection_.fd, POLLIN, connection_.deadline)) return -1;
            const auto count = recv(connection_.fd, ptr, size, 0);
            if (count >= 0 || (errno != EAGAIN && errno != EINTR)) return count;
        }
    }

    ssize_t write(const char* ptr, size_t size) override {
        for (;;) {
            if (!is_writable()) return -1;
            const auto count = send(connection_.fd, ptr, size, MSG_NOSIGNAL);
            if (count >= 0 || (errno != EAGAIN && errno != EINTR)) return count;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        address_of(connection_.fd, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        address_of(connection_.fd, false, ip, port);
    }
    socket_t socket() const override { return connection_.fd; }

private:
    Connection& connection_;
    std::size_t used_ = 0;
};

// The library parses requests and writes answers; routing is ours. The connections are ours too:
// serve() hands the library's protected Server::process_request a stream of our own, which is
// written for the library's version named here. Another version may change that member, so the
// build stops until this file has been checked against it.
constexpr std::string_view httplib_written_for = "0.11.4";
static_assert(std::string_view(CPPHTTPLIB_VERSION) == httplib_written_for,
              "cpp-httplib changed: check Router::serve against the new Server::process_request");

class Router : public httplib::Server {
public:
    Router(HttpHandler handler, std::size_t body_limit) : handler_(std::move(handler)) {
        set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(request_time).count());
        set_keep_alive_max_count(requests_per_connection);
        set_payload_max_length(body_limit);
        // A request that announces no body has none; the library would wait for one until the
        // client closes. It reads a body only for the methods it routes, and any other method
        // is answered without one.
        set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            const bool announces_body = request.has_header("Content-Length") || request.has_header("Transfer-Encoding");
            if (announces_body && routed_methods.count(request.method)) return HandlerResponse::Unhandled;
            answer(request, response);
            return HandlerResponse::Handled;
        });
        const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
            answer(request, response);
        };
        // Bodies are read here rather than by the library, which refuses form bodies above 8 KB
        // whatever the payload limit.
        const auto handle_body = [this, body_limit](const httplib::Request& request, httplib::Response& response,
                                                    const httplib::ContentReader& reader) {
            std::string body;
            const bool whole = reader([&body, body_limit](const char* data, std::size_t size) {
                if (body.size() + size > body_limit) {
                    body.resize(body_limit);
                    return false;
                }
                body.append(data, size);
                return true;
            });
            if (!whole) {
                // Too long as announced or as sent, or cut short.
                const std::string announced = request.get_header_value("Content-Length");
                const bool too_long =
                    body.size() == body_limit || std::strtoull(announced.c_str(), nullptr, 10) > body_limit;
                response.status = too_long ? 413 : 400;
                return;
            }
            answer(request, response, std::move(body));
        };
        Get(".*", handle);
        Post(".*", handle_body);
        Put(".*", handle_body);
        Patch(".*", handle_body);
        Delete(".*", handle);
        Options(".*", handle);
    }

    // Answers the request at the head of `connection`. False when the connection is done.
    bool serve(Connection& connection) {
        const bool last = ++connection.served >= requests_per_connection;
        bool closed = false;
        ConnectionStream stream(connection);
        return process_request(stream, last, closed, prepare) && !closed && !last;
    }

private:
    inline static const std::set<std::string> routed_methods{"GET",   "HEAD",   "POST",   "PUT",
                                                             "PATCH", "DELETE", "OPTIONS"};

    // The library compresses text answers by itself, at its slowest setting, for any client
    // that accepts it. Answers are compressed by the handlers as they see fit, so the client's
    // Accept-Encoding is moved aside before routing and handed on under its own name.
    static constexpr const char* accepted_encodings = "X-Zelu-Accept-Encoding";

    void answer(const httplib::Request& request, httplib::Response& response) const {
        answer(request, response, request.body);
    }

    void answer(const httplib::Request& request, httplib::Response& response, std::string body) const {
        HttpRequest exchange{request.method, request.target, {}, std::move(body), request.remote_addr};
        for (const auto& [name, value] : request.headers)
            exchange.headers.emplace_back(name == accepted_encodings ? "Accept-Encoding" : name, value);
        HttpAnswer answer = handler_(exchange);
        response.status = answer.status;
        std::string content_type;
        for (auto& [name, value] : answer.headers) {
            if (same_header_name(name, "Content-Type"))
                content_type = value;
            else
                response.set_header(name, value);
        }
        if (answer.status != 304) response.set_content(std::move(answer.body), content_type.c_str());
    }

    static void prepare(httplib::Request& request) {
        const auto found = request.headers.find("Accept-Encoding");
        if (found != request.headers.end()) {
            std::string value = found->second;
            request.headers.erase(found);
            request.headers.emplace(accepted_encodings, std::move(value));
        }
        // Several ranges in one request are not served: the library would send the file once per
        // range. The whole file is answered instead, as a server may.
        if (request.ranges.size() > 1) request.ranges.clear();
    }

    const HttpHandler handler_;
};

// The listening socket; closed when it goes.
class Listener {
public:
    explicit Listener(const HttpListen& listen) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(listen.port));
        const std::string where = listen.host + ":" + std::to_string(listen.port);
        if (inet_pton(AF_INET, listen.host.c_str(), &address.sin_addr) != 1)
            throw ServeError(ServeError::Cause::other, "cannot serve on " + where + ": not an IPv4 address");
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0)
            throw ServeError(ServeError::Cause::other, std::string("cannot make a socket: ") + std::strerror(errno));
        // Address reuse only: sharing the port with other processes would hide a port in use.
        const int yes = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen_on(fd_) != 0) {
            const int error = errno;
            close(fd_);
            if (listen.port == 0)
                throw ServeError(ServeError::Cause::other,
                                 "cannot serve on " + listen.host + ": no free port (" + std::strerror(error) + ")");
            throw ServeError(error == EADDRINUSE ? ServeError::Cause::port_in_use : ServeError::Cause::other,
                             "cannot serve on " + where + ": the port is already in use or not allowed (" +
                                 std::strerror(error) + ")");
        }
        std::string ip;
        address_of(fd_, false, ip, port_);
    }
    ~Listener() { close(fd_); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int fd() const { return fd_; }
    int port() const { return port_; }

private:
    static int listen_on(int fd) { return ::listen(fd, SOMAXCONN); }

    int fd_ = -1;
    int port_ = 0;
};

// Accepts connections and waits for their requests in one loop; hands whole requests to a few
// workers, which give kept-alive connections back to the loop.
class Connections {
public:
    Connections(Router& router, const Listener& listener, int stop_fd)
        : router_(router), listener_(listener), stop_fd_(stop_fd) {
        if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
            throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
        for (unsigned i = 0; i < worker_count; ++i) workers_.emplace_back([this] { work(); });
    }

    ~Connections() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        ready_changed_.notify_all();
        for (auto& worker : workers_) worker.join();
        for (auto* list : {&waiting_, &ready_, &returned_})
            for (const auto& connection : *list) close(connection.fd);
        close(wake_[0]);
        close(wake_[1]);
    }

    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;

    // Serves until the stop descriptor becomes readable.
    void run() {
        std::vector<pollfd> polled;
        for (;;) {
            polled.assign({{stop_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}, {listener_.fd(), POLLIN, 0}});
            for (const auto& connection : waiting_) polled.push_back({connection.fd, POLLIN, 0});
            const int timeout = waiting_.empty() ? -1 : milliseconds_until(waiting_.front().deadline);
            if (poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR)
                throw std::runtime_error(std::string("cannot wait for clients: ") + std::strerror(errno));
            if (polled[0].revents) return;
            auto connection = waiting_.begin();
            for (std::size_t i = 3; i < polled.size(); ++i) {
                const auto current = connection++;
                if (polled[i].revents) read_from(current);
            }
            drop_late();
            if (polled[1].revents) take_back();
            if (polled[2].revents) accept_new();
        }
    }

private:
    using Waiting = std::list<Connection>;

    void await_request(Connection&& connection) {
        connection.deadline = Clock::now() + request_time;
        waiting_.push_back(std::move(connection));
        if (has_whole_head(waiting_.back().unread)) dispatch(std::prev(waiting_.end()));
    }

    void accept_new() {
        for (;;) {
            const int fd = accept4(listener_.fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if ((errno == EMFILE || errno == ENFILE) && !waiting_.empty()) {
                    drop_oldest();
                    continue;
                }
                if (errno == EINTR || errno == ECONNABORTED) continue;
                if (errno == EMFILE || errno == ENFILE) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    std::cerr << "zelu-primary: cannot accept a connection: " << std::strerror(errno) << '\n';
                return;
            }
            if (waiting_.size() >= waiting_limit) drop_oldest();
            await_request(Connection{fd, {}, {}, 0});
        }
    }

    void drop_oldest() {
        close(waiting_.front().fd);
        waiting_.pop_front();
    }

    void read_from(Waiting::iterator connection) {
        char buffer[16 * 1024];
        const auto count = recv(connection->fd, buffer, sizeof(buffer), 0);
        if (count < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (count <= 0) {
            close(connection->fd);
            waiting_.erase(connection);
            return;
        }
        const std::size_t searched = connection->unread.size() < 3 ? 0 : connection->unread.size() - 3;
        connection->unread.append(buffer, static_cast<std::size_t>(count));
        if (connection->unread.find("\r\n\r\n", searched) != std::string::npos) {
            dispatch(connection);
        } else if (connection->unread.size() > head_limit) {
            refuse(connection->fd, "431 Request Header Fields Too Large");
            waiting_.erase(connection);
        }
    }

    // Closes connections whose request has not arrived whole in time.
    void drop_late() {
        const auto now = Clock::now();
        while (!waiting_.empty() && waiting_.front().deadline <= now) {
            if (waiting_.front().unread.empty()) {
                drop_oldest();
            } else {
                refuse(waiting_.front().fd, "408 Request Timeout");
                waiting_.pop_front();
            }
        }
    }

    void dispatch(Waiting::iterator connection) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (ready_.size() < ready_limit) {
                ready_.splice(ready_.end(), waiting_, connection);
                ready_changed_.notify_one();
                return;
            }
        }
        refuse(connection->fd, "503 Service Unavailable");
        waiting_.erase(connection);
    }

    void take_back() {
        char bytes[64];
        while (::read(wake_[0], bytes, sizeof(bytes)) > 0) {}
        Waiting back;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            back.swap(returned_);
        }
        for (auto& connection : back) await_request(std::move(connection));
    }

    void work() {
        for (;;) {
            Connection connection;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_changed_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
                if (stopping_) return;
                connection = std::move(ready_.front());
                ready_.pop_front();
            }
            if (!router_.serve(connection)) {
                close(connection.fd);
                continue;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                returned_.push_back(std::move(connection));
            }
            const char byte = 1;
            [[maybe_unused]] auto written = ::write(wake_[1], &byte, 1);
        }
    }

    Router& router_;
    const Listener& listener_;
    const int stop_fd_;
    int wake_[2] = {-1, -1};
    Waiting waiting_;  // owned by the loop, oldest first
    std::mutex mutex_;
    std::condition_variable ready_changed_;
    Waiting ready_;     // whole requests for the workers
    Waiting returned_;  // kept-alive connections on their way back to the loop
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// A pipe whose read end becomes readable once the server is asked to stop.
class StopPipe {
public:
    StopPipe() {
        if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0)
            throw ServeError(ServeError::Cause::other, std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    ~StopPipe() {
        close(fds_[0]);
        close(fds_[1]);
    }
    StopPipe(const StopPipe&) = delete;
    StopPipe& operator=(const StopPipe&) = delete;

    int readable() const { return fds_[0]; }
    void stop() const {
        const char byte = 1;
        [[maybe_unused]] auto written = ::write(fds_[1], &byte, 1);
    }

private:
    int fds_[2] = {-1, -1};
};

}  // namespace

struct HttpServer::State {
    State(const HttpListen& listen, HttpHandler handler)
        : router(std::move(handler), listen.body_limit),
          listener(listen),
          connections(router, listener, stop.readable()) {}

    Router router;
    const Listener listener;
    const StopPipe stop;
    Connections connections;
    std::thread loop;
};

HttpServer::HttpServer(const HttpListen& listen, HttpHandler handler)
    : state_(std::make_unique<State>(listen, std::move(handler))) {
    state_->loop = std::thread([state = state_.get()] {
        try {
            state->connections.run();
        } catch (const std::exception& error) {
            std::cerr << "zelu-primary: the server stopped: " << error.what() << '\n';
        }
    });
}

HttpServer::~HttpServer() {
    state_->stop.stop();
    state_->loop.join();
}

int HttpServer::port() const {
    return state_->listener.port();
}

}  // namespace zelu
