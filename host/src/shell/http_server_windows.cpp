#include "http_server.h"
#include "http_sys_server.h"

#include "../bridge.h"
#include "serve_reply.h"
#include "stop_signal.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <http.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <thread>
#include <vector>

namespace zelu {
namespace {

// The same limits as the Linux server's: a request head must arrive whole within 5 s and be at
// most 64 KB, a kept-alive connection waits 5 s for its next request, at most 256 connections
// and 64 queued requests. Each worker keeps one receive waiting: under wine, a request that
// came in while no receive was waiting was seen to stay unanswered, so there are many more
// workers than the 6 connections a browser opens to one server.
constexpr USHORT request_seconds = 5;
constexpr std::size_t head_limit = 64 * 1024;
constexpr ULONG connection_limit = 256;
constexpr ULONG queue_limit = 64;
constexpr unsigned worker_count = 32;  // threads that mostly wait

constexpr HTTPAPI_VERSION api_version = HTTPAPI_VERSION_2;

// Whether another program holds 127.0.0.1:port (0: finds a free port and returns it). http.sys
// shares a port among its own users, so a port taken by anyone else is found by binding it.
int probe_port(int port) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw ServeError(ServeError::Cause::other, "cannot start Winsock");
    const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    BOOL exclusive = TRUE;
    setsockopt(probe, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof(exclusive));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof(address);
    const bool bound = probe != INVALID_SOCKET && bind(probe, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    closesocket(probe);
    WSACleanup();
    if (!bound)
        throw ServeError(ServeError::Cause::port_in_use,
                         "cannot serve on 127.0.0.1:" + std::to_string(port) + ": the port is already in use");
    return ntohs(address.sin_port);
}

// http.sys takes an answer's headers in slots of their own; these are the ones reply_headers()
// names (the last, Vary).
HTTP_HEADER_ID header_id(const std::string& name) {
    if (name == "Content-Type") return HttpHeaderContentType;
    if (name == "ETag") return HttpHeaderEtag;
    if (name == "Content-Encoding") return HttpHeaderContentEncoding;
    if (name == "Cache-Control") return HttpHeaderCacheControl;
    if (name == "Allow") return HttpHeaderAllow;
    return HttpHeaderVary;
}

const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 304: return "Not Modified";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 431: return "Request Header Fields Too Large";
    default: return "Internal Server Error";
    }
}

// A request header's value. Wine's http.sys files a header under its known slot only when the
// client spells its name as the standard does ("Accept-Encoding", not "accept-encoding"), so
// the other headers are searched too, by name in any case.
std::string header_value(const HTTP_REQUEST& request, HTTP_HEADER_ID id, const char* name) {
    const auto& known = request.Headers.KnownHeaders[id];
    if (known.pRawValue) return std::string(known.pRawValue, known.RawValueLength);
    for (USHORT i = 0; i < request.Headers.UnknownHeaderCount; ++i) {
        const auto& other = request.Headers.pUnknownHeaders[i];
        if (other.pName && other.NameLength == std::strlen(name) && _strnicmp(other.pName, name, other.NameLength) == 0)
            return std::string(other.pRawValue ? other.pRawValue : "", other.RawValueLength);
    }
    return {};
}

std::string method_of(const HTTP_REQUEST& request) {
    if (request.Verb == HttpVerbGET) return "GET";
    if (request.Verb == HttpVerbHEAD) return "HEAD";
    return "OTHER";
}

}  // namespace

struct HttpSysServer::State {
    const AssetStore& store;
    const std::string script;
    int port = 0;
    HTTP_SERVER_SESSION_ID session = HTTP_NULL_ID;
    HTTP_URL_GROUP_ID group = HTTP_NULL_ID;
    HANDLE queue = nullptr;
    std::vector<std::thread> workers;

    State(const AssetStore& store, std::string script) : store(store), script(std::move(script)) {}

    void open(int wanted_port) {
        port = probe_port(wanted_port);
        if (HttpInitialize(api_version, HTTP_INITIALIZE_SERVER, nullptr) != NO_ERROR ||
            HttpCreateServerSession(api_version, &session, 0) != NO_ERROR ||
            HttpCreateUrlGroup(session, &group, 0) != NO_ERROR ||
            HttpCreateRequestQueue(api_version, nullptr, nullptr, 0, &queue) != NO_ERROR)
            throw ServeError(ServeError::Cause::other, "the system's HTTP server (http.sys) is not available");
        HTTP_BINDING_INFO binding{};
        binding.Flags.Present = 1;
        binding.RequestQueueHandle = queue;
        HttpSetUrlGroupProperty(group, HttpServerBindingProperty, &binding, sizeof(binding));
        set_limits();
        const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(port) + L"/";
        const ULONG added = HttpAddUrlToUrlGroup(group, url.c_str(), 0, 0);
        const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";
        if (added == ERROR_ACCESS_DENIED)
            throw ServeError(ServeError::Cause::not_reserved,
                             "cannot serve on " + address +
                                 ": this account may not listen there; the installer reserves it for every user "
                                 "(netsh http add urlacl url=" +
                                 address + " sddl=D:(A;;GX;;;WD))");
        if (added == ERROR_ALREADY_EXISTS || added == ERROR_SHARING_VIOLATION)
            throw ServeError(ServeError::Cause::port_in_use,
                             "cannot serve on " + address + ": another program serves there");
        if (added != NO_ERROR)
            throw ServeError(ServeError::Cause::other, "cannot serve on " + address + ": http.sys refused it (error " +
                                                           std::to_string(added) + ")");
        for (unsigned i = 0; i < worker_count; ++i) workers.emplace_back([this] { work(); });
    }

    // Systems and versions that do not know a limit keep their own; none of them is needed to serve.
    void set_limits() {
        HTTP_TIMEOUT_LIMIT_INFO timeouts{};
        timeouts.Flags.Present = 1;
        timeouts.EntityBody = request_seconds;
        timeouts.DrainEntityBody = request_seconds;
        timeouts.RequestQueue = request_seconds;
        timeouts.IdleConnection = request_seconds;
        timeouts.HeaderWait = request_seconds;
        HttpSetUrlGroupProperty(group, HttpServerTimeoutsProperty, &timeouts, sizeof(timeouts));
        HTTP_CONNECTION_LIMIT_INFO connections{};
        connections.Flags.Present = 1;
        connections.MaxConnections = connection_limit;
        HTTP_QOS_SETTING_INFO qos{HttpQosSettingTypeConnectionLimit, &connections};
        HttpSetUrlGroupProperty(group, HttpServerQosProperty, &qos, sizeof(qos));
        ULONG length = queue_limit;
        HttpSetRequestQueueProperty(queue, HttpServerQueueLengthProperty, &length, sizeof(length), 0, nullptr);
    }

    // Closing the queue ends the workers' waits for requests.
    void close() {
        if (group != HTTP_NULL_ID) HttpCloseUrlGroup(group);
        if (queue) HttpCloseRequestQueue(queue);
        for (auto& worker : workers) worker.join();
        if (session != HTTP_NULL_ID) HttpCloseServerSession(session);
        HttpTerminate(HTTP_INITIALIZE_SERVER, nullptr);
    }

    // Takes requests until the queue is shut down. A head larger than the limit does not fit
    // the buffer and is refused.
    void work() {
        std::vector<std::uint64_t> buffer((head_limit + sizeof(HTTP_REQUEST)) / sizeof(std::uint64_t) + 1);
        auto* request = reinterpret_cast<HTTP_REQUEST*>(buffer.data());
        const ULONG size = static_cast<ULONG>(buffer.size() * sizeof(std::uint64_t));
        for (;;) {
            ULONG received = 0;
            const ULONG status = HttpReceiveHttpRequest(queue, HTTP_NULL_ID, 0, request, size, &received, nullptr);
            if (status == ERROR_MORE_DATA) {
                send(request->RequestId, ServeReply{431, "text/plain", "", "the request head is too large\n", ""},
                     false);
                continue;
            }
            if (status != NO_ERROR) return;
            const std::string method = method_of(*request);
            const std::string target(request->pRawUrl ? request->pRawUrl : "/", request->RawUrlLength);
            send(request->RequestId,
                 answer_request(store, script, target,
                                header_value(*request, HttpHeaderAcceptEncoding, "Accept-Encoding"), method,
                                header_value(*request, HttpHeaderIfNoneMatch, "If-None-Match")),
                 method == "HEAD");
        }
    }

    void send(HTTP_REQUEST_ID id, const ServeReply& reply, bool head_only) {
        HTTP_RESPONSE response{};
        response.StatusCode = static_cast<USHORT>(reply.status);
        response.pReason = reason(reply.status);
        response.ReasonLength = static_cast<USHORT>(std::strlen(response.pReason));
        const auto headers = reply_headers(reply);
        for (const auto& [name, value] : headers) {
            auto& known = response.Headers.KnownHeaders[header_id(name)];
            known.pRawValue = value.c_str();
            known.RawValueLength = static_cast<USHORT>(value.size());
        }
        // "Not modified" carries no body and says no length.
        const std::string length = std::to_string(reply.body.size());
        if (reply.status != 304) {
            response.Headers.KnownHeaders[HttpHeaderContentLength].pRawValue = length.c_str();
            response.Headers.KnownHeaders[HttpHeaderContentLength].RawValueLength = static_cast<USHORT>(length.size());
        }
        HTTP_DATA_CHUNK body{};
        body.DataChunkType = HttpDataChunkFromMemory;
        body.FromMemory.pBuffer = const_cast<char*>(reply.body.data());
        body.FromMemory.BufferLength = static_cast<ULONG>(reply.body.size());
        if (!head_only && !reply.body.empty()) {
            response.EntityChunkCount = 1;
            response.pEntityChunks = &body;
        }
        ULONG sent = 0;
        HttpSendHttpResponse(queue, id, 0, &response, nullptr, &sent, nullptr, 0, nullptr, nullptr);
    }
};

HttpSysServer::HttpSysServer(const AssetStore& store, std::string bridge_script, int port)
    : state_(std::make_unique<State>(store, std::move(bridge_script))) {
    try {
        state_->open(port);
    } catch (...) {
        state_->close();
        throw;
    }
}

HttpSysServer::~HttpSysServer() {
    state_->close();
}

int HttpSysServer::port() const {
    return state_->port;
}

void run_server(const ServeRun& run) {
    const StopSignal stop;
    const HttpSysServer server(AssetStore::builtin(), bridge_script(run.settings, false), run.port);
    std::cout << "serving http://127.0.0.1:" << server.port() << "/" << std::endl;
    WaitForSingleObject(reinterpret_cast<HANDLE>(stop.waitable()), INFINITE);
}

}  // namespace zelu
