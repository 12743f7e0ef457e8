/*
 * Builds the script that starts the bridge in a view: the embedded script text followed by a call
 * that passes the settings, the channel description and the outside link prefixes as JSON.
 */
#include "bridge.h"

#include "link_policy.h"

#include <nlohmann/json.hpp>

extern "C" {
extern const char zelu_bridge_script_start[];
extern const char zelu_bridge_script_end[];
}

namespace zelu {
namespace {

const char* kind_name(BridgeChannel::Kind kind) {
    switch (kind) {
    case BridgeChannel::Kind::page_events: return "page-events";
    case BridgeChannel::Kind::http: return "http";
    default: return "none";
    }
}

// "<" is escaped so that no value can close the script element it is served in.
std::string script_safe(const nlohmann::json& value) {
    std::string safe;
    for (char c : value.dump()) safe += (c == '<') ? std::string("\\u003c") : std::string(1, c);
    return safe;
}

}  // namespace

std::string bridge_script(const Settings& settings, const BridgeChannel& channel, bool voice) {
    std::string script(zelu_bridge_script_start, zelu_bridge_script_end);
    nlohmann::json carrier{{"kind", kind_name(channel.kind)},
                           {"voice", voice && channel.kind != BridgeChannel::Kind::none}};
    // Only the HTTP channel carries a path, a header name and a secret for its requests.
    if (channel.kind == BridgeChannel::Kind::http)
        carrier.update({{"path", host_message_path}, {"header", host_secret_header}, {"secret", channel.secret}});
    return script + "(" + script_safe(settings.to_json()) + ", " + script_safe(carrier) + ", " +
           script_safe(outside_link_prefixes()) + ");\n";
}

}  // namespace zelu
