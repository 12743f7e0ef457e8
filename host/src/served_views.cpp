#include "served_views.h"

#include "bridge.h"
#include "shell/serve_reply.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <future>
#include <memory>

namespace zelu {
namespace {

constexpr auto reply_time = std::chrono::seconds(30);

HttpAnswer refusal(int status, const char* text) {
    return {status, {{"Content-Type", "text/plain"}, {"Cache-Control", "no-store"}}, text};
}

HttpAnswer as_answer(const ServeReply& reply) {
    return {reply.status, reply_headers(reply), reply.body};
}

}  // namespace

ServedViews::ServedViews(const AssetStore& store, std::string init_scripts)
    : store_(store), init_scripts_(std::move(init_scripts)) {}

void ServedViews::answer_messages(CommandGate gate, Window::MessageHandler handler) {
    gate_.emplace(std::move(gate));
    handler_ = std::move(handler);
}

HttpAnswer ServedViews::operator()(const HttpRequest& request) const {
    if (gate_ && !gate_->addressed_to_us(request)) return refusal(403, "this server answers only its own address\n");
    const std::string path = request.target.substr(0, request.target.find('?'));
    if (path == host_message_path) return answer_message(request);
    ServeReply reply = answer_request(store_, init_scripts_, request.target, request.header("Accept-Encoding"),
                                      request.method, request.header("If-None-Match"));
    // With a host behind it, a view carries this start's secret: no browser keeps it.
    if (gate_ && reply.content_type.rfind("text/html", 0) == 0) reply.etag.clear();
    return as_answer(reply);
}

HttpAnswer ServedViews::answer_message(const HttpRequest& request) const {
    if (!gate_ || !gate_->admits(request)) return refusal(403, "not allowed\n");
    auto settled = std::make_shared<std::promise<nlohmann::json>>();
    auto result = settled->get_future();
    auto settle = [settled](bool ok, const std::string& text) {
        try {
            settled->set_value({{"ok", ok}, {"text", text}});
        } catch (const std::future_error&) {}  // a second settling is ignored
    };
    handler_(request.body, Reply{[settle](const std::string& text) { settle(true, text); },
                                 [settle](const std::string& text) { settle(false, text); }});
    if (result.wait_for(reply_time) != std::future_status::ready)
        return refusal(504, "the host did not answer in time\n");
    return {200,
            {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}},
            result.get().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

}  // namespace zelu
