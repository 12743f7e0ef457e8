/*
 * Loads YAML files and reads them as an author wrote them. describe() sorts a node into text,
 * number, boolean, list, mapping, null or nothing, using YAML core-schema rules for plain scalars,
 * so a quoted "12" is text while a bare 12 is a number. Fields wraps one mapping: each accessor
 * records its key in asked_, checks the type, and reports a fault naming file, record and field.
 * finish() must come after the accessors, since it reports every written key none of them asked
 * for. object() nests Fields with a dotted prefix so faults name paths such as "answers.b".
 */
#include "yaml_fields.hpp"

#include <map>
#include <regex>

namespace zelu::content {

namespace {

// Plain scalars that YAML's core schema reads as something other than text.
bool plain_number(const std::string& s) {
    // Integers, octal and hex forms, decimals with optional exponent, and the .inf and .nan
    // spellings.
    static const std::regex number(
        R"([-+]?[0-9]+|0o[0-7]+|0x[0-9a-fA-F]+|[-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?|[-+]?\.(inf|Inf|INF)|\.(nan|NaN|NAN))");
    return std::regex_match(s, number);
}

bool plain_boolean(const std::string& s) {
    return s == "true" || s == "True" || s == "TRUE" || s == "false" || s == "False" || s == "FALSE";
}

bool is_plain(const YAML::Node& node) {
    // yaml-cpp gives an untagged plain scalar the tag "?" and a quoted one "!", so only unquoted
    // values can read as numbers or booleans.
    return node.Tag() == "?";
}

bool is_utf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte's high bits; every following byte must start with
        // bits 10. For example, "é" is C3 A9: 0xC3 >> 5 is 6, giving length 2, and 0xA9 >> 6 is 2.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += length;
    }
    return true;
}

}  // namespace

std::optional<YAML::Node> load_yaml_file(const std::filesystem::path& path, const std::string& shown_name,
                                         Faults& faults) {
    if (!std::filesystem::exists(path)) {
        faults.add(shown_name, "file", "-", "missing");
        return std::nullopt;
    }
    try {
        return YAML::LoadFile(path.string());
    } catch (const YAML::BadFile&) {
        faults.add(shown_name, "file", "-", "cannot be read");
    } catch (const YAML::ParserException& e) {
        // Parser marks count from 0; adding 1 gives the line and column an editor shows.
        faults.add(shown_name, "line " + std::to_string(e.mark.line + 1), "column " + std::to_string(e.mark.column + 1),
                   "YAML syntax error: " + e.msg);
    }
    return std::nullopt;
}

std::string describe(const YAML::Node& node) {
    if (!node.IsDefined()) return "nothing";
    switch (node.Type()) {
    case YAML::NodeType::Null: return "null";
    case YAML::NodeType::Sequence: return "a list";
    case YAML::NodeType::Map: return "a mapping";
    case YAML::NodeType::Scalar:
        // Both checks need a plain scalar, so "true" or "12" written in quotes fall through to
        // text.
        if (is_plain(node) && plain_number(node.Scalar())) return "a number";
        if (is_plain(node) && plain_boolean(node.Scalar())) return "a boolean";
        return "text";
    default: return "nothing";
    }
}

std::optional<std::string> as_text(const YAML::Node& node) {
    if (describe(node) != "text") return std::nullopt;
    return node.Scalar();
}

std::string record_label(const std::string& kind, const YAML::Node& item, const std::string& id_key,
                         std::size_t index) {
    if (item.IsMap()) {
        const YAML::Node id = item[id_key];
        // Any non-empty scalar id is used as written, even one that is not digits, so the label
        // matches what the author typed.
        if (id.IsDefined() && id.IsScalar() && !id.Scalar().empty()) return kind + " " + id.Scalar();
    }
    return kind + " #" + std::to_string(index + 1);
}

bool is_decimal_digits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool is_blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

Fields::Fields(const YAML::Node& node, Where where, Faults& faults, std::string prefix)
    : where_(std::move(where)), faults_(faults), prefix_(std::move(prefix)) {
    if (node.IsMap()) {
        map_ = node;
    } else {
        // An empty mapping takes the place of the bad node, so every required key read later is
        // also reported as missing.
        map_ = YAML::Node(YAML::NodeType::Map);
        // The field is named by the prefix without its trailing dot ("answers." gives "answers"),
        // or "-" at top level.
        const std::string field = prefix_.empty() ? "-" : prefix_.substr(0, prefix_.size() - 1);
        faults_.add(where_.file, where_.record, field,
                    "expected a mapping (key: value lines), found " + describe(node));
    }
}

bool Fields::has(const std::string& key) const {
    // Reading through a const reference uses the lookup-only operator[].
    const YAML::Node& map = map_;
    return map[key].IsDefined();
}

const YAML::Node Fields::node(const std::string& key) {
    // The key counts as asked even when absent, so finish() never calls it unknown.
    asked_.insert(key);
    const YAML::Node& map = map_;
    return map[key];
}

void Fields::fault(const std::string& key, const std::string& problem) {
    faults_.add(where_.file, where_.record, field_name(key), problem);
}

std::string Fields::text(const std::string& key) {
    const YAML::Node value = node(key);
    if (!value.IsDefined()) {
        fault(key, "missing");
        return {};
    }
    if (auto t = as_text(value)) return checked_text(key, *t);
    // The hint helps with ids: an unquoted 51001 is a number and must be quoted to be text.
    fault(key, "expected text, found " + describe(value) + (describe(value) == "a number" ? " (quote it)" : ""));
    return {};
}

std::string Fields::checked_text(const std::string& key, const std::string& text) {
    if (is_utf8(text)) return text;
    fault(key, "not UTF-8 text (save the file as UTF-8)");
    return {};
}

std::string Fields::filled_text(const std::string& key, const std::string& problem) {
    const YAML::Node value = node(key);
    const std::string t = text(key);
    // The blank check only applies when the value really was text; a missing or wrongly typed
    // value already got its one fault from text().
    if (as_text(value) && is_blank(t)) fault(key, problem);
    return t;
}

std::string Fields::digits(const std::string& key) {
    const YAML::Node value = node(key);
    const std::string t = text(key);
    // Same guard as filled_text: one fault per field. Quoted "" reports "empty", and "51a" reports
    // the digits fault.
    if (as_text(value) && !is_decimal_digits(t))
        fault(key, t.empty() ? "empty" : "expected decimal digits, found \"" + t + "\"");
    return t;
}

Json Fields::text_or_null(const std::string& key) {
    const YAML::Node value = node(key);
    if (!value.IsDefined()) {
        fault(key, "missing (write null when there is none)");
        return nullptr;
    }
    if (value.IsNull()) return nullptr;
    if (auto t = as_text(value)) return checked_text(key, *t);
    fault(key, "expected text or null, found " + describe(value));
    return nullptr;
}

Json Fields::optional_text(const std::string& key, Json fallback) {
    const YAML::Node value = node(key);
    if (!value.IsDefined() || value.IsNull()) return fallback;
    if (auto t = as_text(value)) return checked_text(key, *t);
    fault(key, "expected text, found " + describe(value) + (describe(value) == "a number" ? " (quote it)" : ""));
    return fallback;
}

bool Fields::flag(const std::string& key) {
    const YAML::Node value = node(key);
    if (!value.IsDefined()) return false;
    // Only a plain boolean counts; a quoted "true" is text and is reported.
    if (describe(value) == "a boolean") return value.as<bool>();
    fault(key, "expected true or false, found " + describe(value));
    return false;
}

std::optional<long long> Fields::integer(const std::string& key) {
    const YAML::Node value = node(key);
    if (!value.IsDefined()) {
        fault(key, "missing");
        return std::nullopt;
    }
    // Up to 12 digits with an optional sign, unquoted, so std::stoll cannot overflow; a quoted
    // "30" is reported.
    if (value.IsScalar() && is_plain(value) && std::regex_match(value.Scalar(), std::regex("[-+]?[0-9]{1,12}")))
        return std::stoll(value.Scalar());
    fault(key, "expected a whole number (unquoted), found " + describe(value));
    return std::nullopt;
}

std::vector<YAML::Node> Fields::list(const std::string& key, Presence presence) {
    const YAML::Node value = node(key);
    if (!value.IsDefined()) {
        if (presence == Presence::required) fault(key, "missing");
        return {};
    }
    // `key:` with nothing after it reads as an empty list, with no fault.
    if (value.IsNull()) return {};
    if (!value.IsSequence()) {
        fault(key, "expected a list, found " + describe(value));
        return {};
    }
    return {value.begin(), value.end()};
}

std::vector<std::string> Fields::text_list(const std::string& key, Presence presence) {
    std::vector<std::string> texts;
    const auto items = list(key, presence);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (auto t = as_text(items[i]))
            texts.push_back(checked_text(key + "[" + std::to_string(i + 1) + "]", *t));
        else
            fault(key + "[" + std::to_string(i + 1) + "]", "expected text, found " + describe(items[i]));
    }
    return texts;
}

Fields Fields::object(const std::string& key) {
    const YAML::Node value = node(key);
    if (!value.IsDefined()) {
        fault(key, "missing");
        // A missing mapping still gives a Fields over an empty map, so the caller can read it as
        // usual and its finish() reports nothing.
        return Fields(YAML::Node(YAML::NodeType::Map), where_, faults_, field_name(key) + ".");
    }
    return Fields(value, where_, faults_, field_name(key) + ".");
}

void Fields::finish() {
    std::map<std::string, int> seen;
    for (const auto& entry : map_) {
        if (!entry.first.IsScalar()) {
            faults_.add(where_.file, where_.record, prefix_.empty() ? "-" : prefix_, "a key must be a plain name");
            continue;
        }
        const std::string key = entry.first.Scalar();
        // The second copy of a key is reported once; a third adds nothing more.
        if (++seen[key] == 2) fault(key, "written twice");
        // Unknown keys are reported at their first copy only, so a misspelt key written twice
        // gives one "unknown" and one "written twice".
        if (seen[key] == 1 && !asked_.count(key)) fault(key, "unknown key (misspelt?)");
    }
}

}  // namespace zelu::content
