#include "documents_folder.h"

#include "platform/new_file.h"

#include <ctime>
#include <system_error>

namespace zelu {
namespace {

constexpr std::size_t max_part_bytes = 40;
constexpr int max_numbers = 1000;

bool kept_as_is(unsigned char byte) {
    // Bytes of multi-byte UTF-8 characters are letters of other scripts (or signs, kept alike).
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '_' || byte >= 0x80;
}

// The length of `text` cut to at most `limit` bytes without splitting a UTF-8 character.
std::size_t whole_characters(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

bool is_date(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    for (std::size_t i = 0; i < date.size(); ++i)
        if (i != 4 && i != 7 && (date[i] < '0' || date[i] > '9')) return false;
    return true;
}

}  // namespace

std::string file_name_part(std::string_view class_name) {
    std::string part;
    bool gap = false;
    for (const char c : class_name) {
        if (kept_as_is(static_cast<unsigned char>(c))) {
            if (gap && !part.empty()) part += '-';
            gap = false;
            part += c;
        } else {
            gap = true;
        }
    }
    part.resize(whole_characters(part, max_part_bytes));
    while (!part.empty() && part.back() == '-') part.pop_back();
    return part.empty() ? "class" : part;
}

std::string marksheet_file_name(std::string_view class_name, std::string_view date, int number) {
    std::string name = "zelu-marksheet-" + file_name_part(class_name) + "-" + std::string(date);
    if (number > 1) name += "-" + std::to_string(number);
    return name + ".csv";
}

std::optional<std::filesystem::path> save_marksheet_file(const std::filesystem::path& folder,
                                                         std::string_view class_name, std::string_view date,
                                                         std::string_view bytes) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (int number = 1; number <= max_numbers; ++number) {
        const auto path = folder / std::filesystem::u8path(marksheet_file_name(class_name, date, number));
        switch (write_new_file(path, bytes)) {
        case NewFile::written: return path;
        case NewFile::taken: continue;
        case NewFile::failed: return std::nullopt;
        }
    }
    return std::nullopt;
}

CommandResult save_marksheet(const std::filesystem::path& folder, const nlohmann::json& arguments,
                             std::string_view date) {
    const auto text = arguments.is_object() ? arguments.find("text") : arguments.end();
    if (!arguments.is_object() || text == arguments.end() || !text->is_string())
        return {false, "save_marksheet needs the text of the file"};
    if (!is_date(date)) return {false, "save_marksheet: not a date: " + std::string(date)};
    const auto class_field = arguments.find("class");
    const std::string class_name =
        class_field != arguments.end() && class_field->is_string() ? class_field->get<std::string>() : "";
    const auto saved = save_marksheet_file(folder, class_name, date, text->get_ref<const std::string&>());
    if (!saved) return {false, "cannot write the marksheet into " + folder.string()};
    return {true, saved->filename().u8string()};
}

std::string local_date_today() {
    const std::time_t now = std::time(nullptr);
    char text[11] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
    return text;
}

}  // namespace zelu
