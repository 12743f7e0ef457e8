#include "settings.h"

#include "read_file.h"

namespace zelu {
namespace {

struct Field {
    const char* key;
    std::string Settings::*member;
};

constexpr Field fields[] = {
    {"service_base", &Settings::service_base}, {"messaging_base", &Settings::messaging_base},
    {"contact_mail", &Settings::contact_mail}, {"report_mail", &Settings::report_mail},
    {"video_base", &Settings::video_base},
};

std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

nlohmann::json Settings::to_json() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& field : fields) out[field.key] = this->*field.member;
    return out;
}

Settings parse_settings(const std::string& text, const std::string& origin, Settings base) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw SettingsError("settings file " + origin + ": not valid JSON (" + one_line(error.what()) + ")");
    }
    if (!document.is_object())
        throw SettingsError("settings file " + origin + ": expected a JSON object, found " +
                            std::string(document.type_name()));
    Settings settings = std::move(base);
    for (const auto& field : fields) {
        const auto value = document.find(field.key);
        if (value == document.end()) continue;
        if (!value->is_string())
            throw SettingsError("settings file " + origin + ": \"" + field.key + "\" must be a text, found " +
                                std::string(value->type_name()));
        settings.*field.member = value->get<std::string>();
    }
    if (const auto port = document.find("window_port"); port != document.end()) {
        if (!port->is_number_integer() || port->get<long long>() < 1 || port->get<long long>() > 65535)
            throw SettingsError("settings file " + origin + ": \"window_port\" must be a port number from 1 to 65535");
        settings.window_port = port->get<int>();
    }
    if (const auto edition = document.find("content_edition"); edition != document.end()) {
        const auto chosen = edition->is_string() ? content_edition_named(edition->get<std::string>()) : std::nullopt;
        if (!chosen)
            throw SettingsError("settings file " + origin +
                                ": \"content_edition\" must be \"anglophone\" or \"francophone\", found " +
                                edition->dump());
        settings.content_edition = *chosen;
    }
    return settings;
}

Settings load_settings(const std::filesystem::path& file, Settings base) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return base;
    const std::optional<std::string> text = read_file(file, error);
    if (!text) throw SettingsError("settings file " + file.u8string() + ": cannot be read: " + error.message());
    return parse_settings(*text, file.u8string(), std::move(base));
}

Settings load_settings(const std::filesystem::path& system_file, const std::filesystem::path& user_file,
                       std::ostream& problems) {
    Settings system;
    try {
        system = load_settings(system_file);
    } catch (const SettingsError& error) {
        problems << error.what() << "; skipped\n";
    }
    return load_settings(user_file, std::move(system));
}

}  // namespace zelu
