// The script injected into every view, with this installation's settings in it.
#pragma once

#include "settings.h"

#include <string>

namespace zelu {

// How the bridge carries the views' messages to the host.
struct BridgeChannel {
    enum class Kind {
        none,         // no host answers (a plain browser tab on the loopback server)
        page_events,  // the window's shell relays page events to the host (WebKitGTK)
        http,         // POSTs to the program's own loopback server, with the start's secret
    };
    Kind kind = Kind::none;
    std::string secret;  // http: the secret every command carries
};

// The path on the program's loopback server that takes the views' messages, and the header
// that carries the secret (a header no page of another origin can send without asking first).
inline constexpr const char* host_message_path = "/zelu-host/message";
inline constexpr const char* host_secret_header = "X-Zelu-Host";

// `voice` is true where the host speaks for the views (speak / stopSpeaking).
std::string bridge_script(const Settings& settings, const BridgeChannel& channel, bool voice);

}  // namespace zelu
