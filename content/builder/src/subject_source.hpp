// One subject file (subjects/<slug>.yaml): questions, generated arithmetic, notes, videos and
// structural questions of one subject of a class.
#pragma once

#include "yaml_fields.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zelu::content {

// What a subject file needs to know about its class.
struct ClassContext {
    std::string key;                                 // "5"
    std::map<std::string, std::string> subject_ids;  // subject name -> subject id
    std::set<std::string> pictures;                  // picture names that exist, "5001.jpg"
};

// A question before the class gives its topics their ids.
struct Question {
    std::string id;
    Json category;
    Json mock_category;  // null when the question has none
    std::vector<std::string> topics;
    std::string question;
    Json answers;
    Json explanation;
    std::string lang;
    Json img;
    bool generated = false;  // made by the builder from a generate block
    bool revision = false;   // repeats an earlier class's question on purpose
};

struct SubjectContent {
    std::string file;  // shown name
    std::string subject;
    std::vector<Question> questions;  // bank order: written questions, then generated ones
    std::vector<Json> notes;
    std::vector<Json> videos;
    std::vector<Json> structurals;
    std::set<std::string> pictures_used;
};

// The same questions on every build; each generate block mixes in its first id.
constexpr std::uint32_t arithmetic_seed = 20260302;

// Reads and checks a subject file; faults go to `faults`. Gives nothing when the file cannot
// be parsed or does not name a subject of the class.
std::optional<SubjectContent> read_subject_file(const YAML::Node& root, const std::string& shown_name,
                                                const ClassContext& context, Faults& faults);

bool is_language_tag(const std::string& text);
bool is_picture_name(const std::string& text);

}  // namespace zelu::content
