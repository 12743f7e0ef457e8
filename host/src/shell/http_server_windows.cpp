/*
 * Serves HTTP on Windows through the system's HTTP server API, http.sys. The constructor first
 * checks the port with a Winsock bind, then opens a server session, a URL group bound to one
 * request queue, the limits and the URL, and last starts the workers. Each worker waits in the
 * queue for a request head and builds an HttpRequest from the verb, raw URL, known and unknown
 * headers and peer address. It then reads the body up to the limit, calls the handler and sends
 * its answer with the headers http.sys knows placed in their own slots. close() releases the
 * handles in an order that lets every worker return before the session goes, whether the
 * constructor failed or the server is being destroyed.
 */
#include "http_server.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <http.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <optional>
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
// Bounds the head alone; work() adds the size of the HTTP_REQUEST structure that http.sys fills
// beside it when sizing its receive buffer.
constexpr std::size_t head_limit = 64 * 1024;
// Applied to the URL group in set_limits() as a QoS setting of the connection-limit kind.
constexpr ULONG connection_limit = 256;
// The length of the http.sys request queue, handed over in set_limits() as a ULONG.
constexpr ULONG queue_limit = 64;
constexpr unsigned worker_count = 32;  // threads that mostly wait

// Passed to the initialisation and to the session and queue creation, so every call works with one
// API version.
constexpr HTTPAPI_VERSION api_version = HTTPAPI_VERSION_2;

// Whether another program holds host:port (0: finds a free port and returns it). http.sys
// shares a port among its own users, so a port taken by anyone else is found by binding it.
int probe_port(const std::string& host, int port) {
    // Winsock is started only for this probe, and WSACleanup runs before each throw or return
    // below.
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw ServeError(ServeError::Cause::other, "cannot start Winsock");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 asks the system for any free port; getsockname below reads back the number it picked.
    address.sin_port = htons(static_cast<u_short>(port));
    const std::string where = host + ":" + std::to_string(port);
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        WSACleanup();
        throw ServeError(ServeError::Cause::other, "cannot serve on " + where + ": not an IPv4 address");
    }
    const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    BOOL exclusive = TRUE;
    // With exclusive use the bind fails even against a socket that set address reuse, so any other
    // holder of the port is found.
    setsockopt(probe, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof(exclusive));
    int length = sizeof(address);
    // The order of the tests matters: bind runs only on a valid socket, and getsockname only after
    // a bind that worked, so address holds the bound port whenever bound is true.
    const bool bound = probe != INVALID_SOCKET && bind(probe, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    // The probe is closed at once: the port is only checked, and http.sys is left to take it.
    closesocket(probe);
    WSACleanup();
    if (!bound)
        throw ServeError(ServeError::Cause::port_in_use, "cannot serve on " + where + ": the port is already in use");
    // A requested port comes back unchanged; for 0 this is the system's choice, e.g. some free
    // number that open() then puts in the URL.
    return ntohs(address.sin_port);
}

// The address http.sys is given: the host itself, or its strong wildcard for every address.
std::wstring url_for(const std::string& host, int port) {
    const std::string name = host == "0.0.0.0" ? "+" : host;
    // Widening byte by byte is enough here because open() calls probe_port first, and it has
    // already accepted the host as an IPv4 address.
    return std::wstring(name.begin(), name.end()) + L":" + std::to_wstring(port) + L"/";
}

// The names of the request headers http.sys files in slots of its own, in the order of
// HTTP_HEADER_ID.
constexpr const char* request_header_names[HttpHeaderRequestMaximum] = {"Cache-Control",
                                                                        "Connection",
                                                                        "Date",
                                                                        "Keep-Alive",
                                                                        "Pragma",
                                                                        "Trailer",
                                                                        "Transfer-Encoding",
                                                                        "Upgrade",
                                                                        "Via",
                                                                        "Warning",
                                                                        "Allow",
                                                                        "Content-Length",
                                                                        "Content-Type",
                                                                        "Content-Encoding",
                                                                        "Content-Language",
                                                                        "Content-Location",
                                                                        "Content-MD5",
                                                                        "Content-Range",
                                                                        "Expires",
                                                                        "Last-Modified",
                                                                        "Accept",
                                                                        "Accept-Charset",
                                                                        "Accept-Encoding",
                                                                        "Accept-Language",
                                                                        "Authorization",
                                                                        "Cookie",
                                                                        "Expect",
                                                                        "From",
                                                                        "Host",
                                                                        "If-Match",
                                                                        "If-Modified-Since",
                                                                        "If-None-Match",
                                                                        "If-Range",
                                                                        "If-Unmodified-Since",
                                                                        "Max-Forwards",
                                                                        "Proxy-Authorization",
                                                                        "Referer",
                                                                        "Range",
                                                                        "TE",
                                                                        "Translate",
                                                                        "User-Agent"};

// The answer headers http.sys takes in slots of their own (the others go as unknown headers).
struct KnownAnswerHeader {
    const char* name;
    HTTP_HEADER_ID id;
};
// Searched with same_header_name in send(); a header found here is written into its slot, so a
// second header of the same name replaces the value of the first.
constexpr KnownAnswerHeader answer_header_slots[] = {{"Cache-Control", HttpHeaderCacheControl},
                                                     {"Content-Type", HttpHeaderContentType},
                                                     {"Content-Encoding", HttpHeaderContentEncoding},
                                                     {"Allow", HttpHeaderAllow},
                                                     {"ETag", HttpHeaderEtag},
                                                     {"Vary", HttpHeaderVary},
                                                     {"Location", HttpHeaderLocation},
                                                     {"Set-Cookie", HttpHeaderSetCookie},
                                                     {"Retry-After", HttpHeaderRetryAfter},
                                                     {"WWW-Authenticate", HttpHeaderWwwAuthenticate}};

// The reason phrase of the status line; a status not listed falls back by class, e.g. 418 gives
// "Client Error" and 502 "Internal Server Error".
const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return status < 500 ? "Client Error" : "Internal Server Error";
    }
}

// Every header of the request, by name. Wine's http.sys files a header under its known slot
// only when the client spells its name as the standard does ("Accept-Encoding", not
// "accept-encoding"); the others arrive among the unknown ones, which carry their own names.
HttpHeaders headers_of(const HTTP_REQUEST& request) {
    HttpHeaders headers;
    // Slot ids are walked in HTTP_HEADER_ID order, so request_header_names must stay in step with
    // that enumeration; a slot counts as present only when its raw value pointer is set.
    for (int id = 0; id < HttpHeaderRequestMaximum; ++id) {
        const auto& known = request.Headers.KnownHeaders[id];
        if (known.pRawValue)
            headers.emplace_back(request_header_names[id], std::string(known.pRawValue, known.RawValueLength));
    }
    for (USHORT i = 0; i < request.Headers.UnknownHeaderCount; ++i) {
        const auto& other = request.Headers.pUnknownHeaders[i];
        // An unknown header that carries no name is skipped.
        if (other.pName)
            headers.emplace_back(std::string(other.pName, other.NameLength),
                                 std::string(other.pRawValue ? other.pRawValue : "", other.RawValueLength));
    }
    return headers;
}

std::string method_of(const HTTP_REQUEST& request) {
    // A verb http.sys does not recognise keeps the client's own spelling; a recognised verb
    // missing from the switch below is named "OTHER".
    if (request.Verb == HttpVerbUnknown && request.pUnknownVerb)
        return std::string(request.pUnknownVerb, request.UnknownVerbLength);
    switch (request.Verb) {
    case HttpVerbGET: return "GET";
    case HttpVerbHEAD: return "HEAD";
    case HttpVerbPOST: return "POST";
    case HttpVerbPUT: return "PUT";
    case HttpVerbDELETE: return "DELETE";
    case HttpVerbOPTIONS: return "OPTIONS";
    case HttpVerbTRACE: return "TRACE";
    case HttpVerbCONNECT: return "CONNECT";
    default: return "OTHER";
    }
}

std::string peer_of(const HTTP_REQUEST& request) {
    const SOCKADDR* peer = request.Address.pRemoteAddress;
    // Only IPv4 peers get an address; any other family leaves the peer empty.
    if (!peer || peer->sa_family != AF_INET) return {};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(peer)->sin_addr, text, sizeof(text));
    return text;
}

// Used for the refusals the server makes itself; no-store keeps clients from caching them.
HttpAnswer plain(int status, const char* text) {
    return {status, {{"Content-Type", "text/plain"}, {"Cache-Control", "no-store"}}, text};
}

}  // namespace

// Holds the http.sys handles and the worker threads; each handle starts out null, so close()
// releases only what open() managed to create.
struct HttpServer::State {
    // Called from all the workers, possibly at the same time.
    const HttpHandler handler;
    const std::size_t body_limit;
    int port = 0;
    HTTP_SERVER_SESSION_ID session = HTTP_NULL_ID;
    HTTP_URL_GROUP_ID group = HTTP_NULL_ID;
    // Shared by the workers for receiving requests, reading bodies and sending answers.
    HANDLE queue = nullptr;
    std::vector<std::thread> workers;

    State(HttpHandler handler, std::size_t body_limit) : handler(std::move(handler)), body_limit(body_limit) {}

    void open(const HttpListen& listen) {
        // Checked before any http.sys state exists, so a port held by another program is reported
        // as port_in_use, and a requested 0 becomes a real number for the URL.
        port = probe_port(listen.host, listen.port);
        if (HttpInitialize(api_version, HTTP_INITIALIZE_SERVER, nullptr) != NO_ERROR ||
            HttpCreateServerSession(api_version, &session, 0) != NO_ERROR ||
            HttpCreateUrlGroup(session, &group, 0) != NO_ERROR ||
            HttpCreateRequestQueue(api_version, nullptr, nullptr, 0, &queue) != NO_ERROR)
            throw ServeError(ServeError::Cause::other, "the system's HTTP server (http.sys) is not available");
        HTTP_BINDING_INFO binding{};
        // Binding the group to the queue is what routes requests for the group's URLs into the
        // queue the workers read.
        binding.Flags.Present = 1;
        binding.RequestQueueHandle = queue;
        HttpSetUrlGroupProperty(group, HttpServerBindingProperty, &binding, sizeof(binding));
        // The limits are set before the URL is added, so they already hold for the first request.
        set_limits();
        const std::wstring url = L"http://" + url_for(listen.host, port);
        const ULONG added = HttpAddUrlToUrlGroup(group, url.c_str(), 0, 0);
        const std::string address = "http://" + std::string(url.begin() + 7, url.end());
        // Access denied means this account holds no reservation for the URL; the message names the
        // netsh command that grants one to everyone.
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
        // The workers start last; a throw above leaves no thread for close() to join.
        for (unsigned i = 0; i < worker_count; ++i) workers.emplace_back([this] { work(); });
    }

    // Systems and versions that do not know a limit keep their own; none of them is needed to serve.
    void set_limits() {
        HTTP_TIMEOUT_LIMIT_INFO timeouts{};
        timeouts.Flags.Present = 1;
        // Every timeout gets request_seconds, e.g. a client still sending its head after 5 s is
        // cut off by HeaderWait, and an idle kept-alive connection by IdleConnection.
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
        // The group is closed before the queue, so no new requests are routed in while the workers
        // are being ended.
        if (group != HTTP_NULL_ID) HttpCloseUrlGroup(group);
        if (queue) HttpCloseRequestQueue(queue);
        for (auto& worker : workers) worker.join();
        // The session is closed only after every worker has been joined, so none is still using
        // it.
        if (session != HTTP_NULL_ID) HttpCloseServerSession(session);
        HttpTerminate(HTTP_INITIALIZE_SERVER, nullptr);
    }

    // The request's body, read until its end; nothing when it is larger than the limit or
    // the client stops sending.
    std::optional<std::string> body_of(const HTTP_REQUEST& request) {
        std::string body;
        // With no body left to read, an empty body is returned, as for a GET.
        if (!(request.Flags & HTTP_REQUEST_FLAG_MORE_ENTITY_BODY_EXISTS)) return body;
        char chunk[16 * 1024];
        for (;;) {
            ULONG received = 0;
            const ULONG status =
                HttpReceiveRequestEntityBody(queue, request.RequestId, 0, chunk, sizeof(chunk), &received, nullptr);
            // ERROR_HANDLE_EOF marks the end of the body, the normal way out of this loop.
            if (status == ERROR_HANDLE_EOF) return body;
            // Any other failure, such as a client that stops sending, gives no body.
            if (status != NO_ERROR) return std::nullopt;
            body.append(chunk, received);
            // Checked after each chunk, so up to one chunk past the limit is held before giving
            // up, e.g. a 1000-byte limit stops after the first 16 KB read.
            if (body.size() > body_limit) return std::nullopt;
        }
    }

    // Takes requests until the queue is shut down. A head larger than the limit does not fit
    // the buffer and is refused.
    void work() {
        // Rounded up to whole 64-bit words, which keeps the HTTP_REQUEST 8-byte aligned:
        // head_limit plus the structure's size, divided by 8, plus one more word.
        std::vector<std::uint64_t> buffer((head_limit + sizeof(HTTP_REQUEST)) / sizeof(std::uint64_t) + 1);
        auto* request = reinterpret_cast<HTTP_REQUEST*>(buffer.data());
        const ULONG size = static_cast<ULONG>(buffer.size() * sizeof(std::uint64_t));
        for (;;) {
            ULONG received = 0;
            // Flags 0 receive the head only; body_of() then reads the body through the same
            // request id.
            const ULONG status = HttpReceiveHttpRequest(queue, HTTP_NULL_ID, 0, request, size, &received, nullptr);
            // ERROR_MORE_DATA means the head did not fit the buffer; the 431 answer goes out by
            // request id and the worker waits for the next request.
            if (status == ERROR_MORE_DATA) {
                send(request->RequestId, plain(431, "the request head is too large\n"), false);
                continue;
            }
            // Any other failure, including the one that closing the queue causes, ends this
            // worker.
            if (status != NO_ERROR) return;
            HttpRequest exchange;
            exchange.method = method_of(*request);
            // The target is the raw URL as the client sent it; a missing one is taken as "/".
            exchange.target = std::string(request->pRawUrl ? request->pRawUrl : "/", request->RawUrlLength);
            exchange.headers = headers_of(*request);
            exchange.peer = peer_of(*request);
            auto body = body_of(*request);
            if (!body) {
                // A body over the limit and one cut short get the same 413 answer.
                send(request->RequestId, plain(413, "the request body is too large or incomplete\n"), false);
                continue;
            }
            exchange.body = std::move(*body);
            HttpAnswer answer;
            // A handler that throws costs one 500 answer, not the worker thread.
            try {
                answer = handler(exchange);
            } catch (const std::exception& error) {
                std::cerr << "zelu-primary: a request could not be answered: " << error.what() << '\n';
                answer = plain(500, "the request could not be answered\n");
            }
            // For HEAD the headers, the body's length among them, are sent without the body.
            send(request->RequestId, answer, exchange.method == "HEAD");
        }
    }

    // Header values are passed by pointer into answer, others and length, so they must all live
    // until HttpSendHttpResponse returns at the end of this method.
    void send(HTTP_REQUEST_ID id, const HttpAnswer& answer, bool head_only) {
        HTTP_RESPONSE response{};
        response.StatusCode = static_cast<USHORT>(answer.status);
        response.pReason = reason(answer.status);
        response.ReasonLength = static_cast<USHORT>(std::strlen(response.pReason));
        std::vector<HTTP_UNKNOWN_HEADER> others;
        for (const auto& [name, value] : answer.headers) {
            const KnownAnswerHeader* slot = nullptr;
            // Every slot is compared with same_header_name; a name found in none goes out as an
            // unknown header spelled as the handler gave it.
            for (const auto& known : answer_header_slots)
                if (same_header_name(known.name, name)) slot = &known;
            if (slot) {
                auto& known = response.Headers.KnownHeaders[slot->id];
                known.pRawValue = value.c_str();
                known.RawValueLength = static_cast<USHORT>(value.size());
            } else {
                others.push_back(
                    {static_cast<USHORT>(name.size()), static_cast<USHORT>(value.size()), name.c_str(), value.c_str()});
            }
        }
        response.Headers.UnknownHeaderCount = static_cast<USHORT>(others.size());
        response.Headers.pUnknownHeaders = others.data();
        // "Not modified" carries no body and says no length.
        const std::string length = std::to_string(answer.body.size());
        if (answer.status != 304) {
            response.Headers.KnownHeaders[HttpHeaderContentLength].pRawValue = length.c_str();
            response.Headers.KnownHeaders[HttpHeaderContentLength].RawValueLength = static_cast<USHORT>(length.size());
        }
        HTTP_DATA_CHUNK body{};
        body.DataChunkType = HttpDataChunkFromMemory;
        body.FromMemory.pBuffer = const_cast<char*>(answer.body.data());
        body.FromMemory.BufferLength = static_cast<ULONG>(answer.body.size());
        // An empty body sends no chunk at all, and its Content-Length stays 0.
        if (!head_only && !answer.body.empty()) {
            response.EntityChunkCount = 1;
            response.pEntityChunks = &body;
        }
        ULONG sent = 0;
        // What the call returns is not looked at, so an answer that cannot be delivered is
        // dropped.
        HttpSendHttpResponse(queue, id, 0, &response, nullptr, &sent, nullptr, 0, nullptr, nullptr);
    }
};

HttpServer::HttpServer(const HttpListen& listen, HttpHandler handler)
    : state_(std::make_unique<State>(std::move(handler), listen.body_limit)) {
    // open() can throw after some handles exist; close() releases them and joins any workers
    // before the error reaches the caller, since the destructor does not run after a failed
    // constructor.
    try {
        state_->open(listen);
    } catch (...) {
        state_->close();
        throw;
    }
}

// Ends the workers and joins them before the state and its handler are freed.
HttpServer::~HttpServer() {
    state_->close();
}

int HttpServer::port() const {
    // The port found in open(), so a requested 0 reports the number actually served.
    return state_->port;
}

}  // namespace zelu
