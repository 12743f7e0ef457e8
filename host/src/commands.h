// The command channel's surface. A view sends a command name with named arguments and receives
// either a reply text or an error text. The handler keeps no state.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace zelu {

struct CommandResult {
    bool ok;
    std::string text;  // the reply when ok, the error otherwise
};

// The word that names this host at the end of the greeting.
inline constexpr const char* host_word = "C++";

CommandResult handle_command(const std::string& name, const nlohmann::json& arguments);

}  // namespace zelu
