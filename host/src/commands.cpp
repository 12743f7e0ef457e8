#include "commands.h"

namespace zelu {
namespace {

CommandResult greet(const nlohmann::json& arguments) {
    const auto name = arguments.is_object() ? arguments.find("name") : arguments.end();
    if (!arguments.is_object() || name == arguments.end())
        return {false, "invalid args `name` for command `greet`: command greet missing required key name"};
    if (!name->is_string())
        return {false,
                "invalid args `name` for command `greet`: expected a text, found " + std::string(name->type_name())};
    return {true, "Hello, " + name->get<std::string>() + "! You've been greeted from " + host_word + "!"};
}

}  // namespace

CommandResult handle_command(const std::string& name, const nlohmann::json& arguments) {
    if (name == "greet") return greet(arguments);
    return {false, "command " + name + " not found"};
}

}  // namespace zelu
