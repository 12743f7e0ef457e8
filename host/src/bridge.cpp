#include "bridge.h"

#include "link_policy.h"

#include <nlohmann/json.hpp>

extern "C" {
extern const char zelu_bridge_script_start[];
extern const char zelu_bridge_script_end[];
}

namespace zelu {

std::string bridge_script(const Settings& settings, bool with_channel) {
    std::string script(zelu_bridge_script_start, zelu_bridge_script_end);
    // "<" is escaped so that no value can close the script element it is served in.
    std::string values = settings.to_json().dump();
    std::string safe;
    for (char c : values) safe += (c == '<') ? std::string("\\u003c") : std::string(1, c);
    const std::string prefixes = nlohmann::json(outside_link_prefixes()).dump();
    return script + "(" + safe + ", " + (with_channel ? "true" : "false") + ", " + prefixes + ");\n";
}

}  // namespace zelu
