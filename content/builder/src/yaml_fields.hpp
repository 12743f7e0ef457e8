// Reading YAML sources field by field: every accessor checks the type it expects, reports a
// fault naming the file, record and field when the author wrote something else, and remembers
// the key, so that finish() can point out keys nobody asked for (usually typos).
#pragma once

#include "faults.hpp"

#include <yaml-cpp/yaml.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zelu::content {

using Json = nlohmann::ordered_json;

// Parses a YAML file. An unreadable file or a syntax error is reported (with its line) and
// gives nothing.
std::optional<YAML::Node> load_yaml_file(const std::filesystem::path& path, const std::string& shown_name,
                                         Faults& faults);

// How a value reads to an author: "text", "a number", "a list", ...
std::string describe(const YAML::Node& node);

// The value as text when it is written as text (quoted, block, or a plain word that YAML does
// not read as a number, boolean or null).
std::optional<std::string> as_text(const YAML::Node& node);

// "question 51001" when the item has a usable `id_key`, else "question #3" (1-based position).
std::string record_label(const std::string& kind, const YAML::Node& item, const std::string& id_key, std::size_t index);

bool is_decimal_digits(const std::string& text);
// Empty or only white space.
bool is_blank(const std::string& text);

enum class Presence { required, optional };

class Fields {
public:
    // Reads `node` as a mapping. Anything else is reported once and reads as an empty mapping.
    // `prefix` names the enclosing field for nested mappings ("answers." gives "answers.b").
    Fields(const YAML::Node& node, Where where, Faults& faults, std::string prefix = {});

    bool has(const std::string& key) const;
    const YAML::Node node(const std::string& key);

    // Text, never null. Gives "" after a fault.
    std::string text(const std::string& key);
    // Text with something in it besides white space; `problem` is reported otherwise.
    std::string filled_text(const std::string& key, const std::string& problem = "empty");
    // Text made only of decimal digits.
    std::string digits(const std::string& key);
    // A required key whose value is text or null.
    Json text_or_null(const std::string& key);
    // An optional key: text, or `fallback` when absent or null.
    Json optional_text(const std::string& key, Json fallback = nullptr);
    // A plain whole number.
    std::optional<long long> integer(const std::string& key);
    // An optional true or false; absent reads as false.
    bool flag(const std::string& key);
    // The items of a list; an absent optional list or a null value reads as empty.
    std::vector<YAML::Node> list(const std::string& key, Presence presence);
    // A list whose items are all text.
    std::vector<std::string> text_list(const std::string& key, Presence presence);
    // A nested mapping.
    Fields object(const std::string& key);

    void fault(const std::string& key, const std::string& problem);
    // Reports keys that no accessor asked for and keys written twice.
    void finish();

    const Where& where() const { return where_; }
    Faults& faults() { return faults_; }
    std::string field_name(const std::string& key) const { return prefix_ + key; }

    // The text itself, or "" after reporting that it is not UTF-8 (it could not go into JSON).
    std::string checked_text(const std::string& key, const std::string& text);

private:
    YAML::Node map_;
    Where where_;
    Faults& faults_;
    std::string prefix_;
    std::set<std::string> asked_;
};

}  // namespace zelu::content
