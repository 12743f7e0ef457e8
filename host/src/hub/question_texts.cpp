/*
 * Scans the snapshot line by line, parses each class record's JSON and collects the text of each
 * multiple-choice question by class, subject and id. A later line with the same class, subject and
 * id overwrites the earlier text.
 */
#include "question_texts.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace zelu::hub {

QuestionTexts read_question_texts(const std::string& snapshot) {
    QuestionTexts texts;
    std::istringstream lines(snapshot);
    std::string line;
    while (std::getline(lines, line)) {
        // The record is the text from the first brace to the last, so a "key: {...}," line loses
        // its key and trailing comma. Lines that start with "const " open the script and are
        // skipped.
        const std::size_t start = line.find('{');
        const std::size_t end = line.rfind('}');
        if (line.rfind("const ", 0) == 0 || start == std::string::npos || end == std::string::npos || end <= start)
            continue;
        const auto record = nlohmann::json::parse(line.begin() + start, line.begin() + end + 1, nullptr, false);
        if (!record.is_object()) continue;
        const auto user = record.find("user");
        const auto content = record.find("assets_temp");
        if (user == record.end() || content == record.end() || !content->is_object()) continue;
        // A user with no class files its questions under the empty class name.
        const std::string school_class = user->value("class", "");
        const auto mcqs = content->find("mcqs");
        if (mcqs == content->end() || !mcqs->is_object()) continue;
        for (const auto& [subject, questions] : mcqs->items()) {
            if (!questions.is_array()) continue;
            auto& by_id = texts[school_class][subject];
            for (const auto& question : questions) {
                if (!question.is_object() || !question.contains("question_id")) continue;
                const auto& id = question["question_id"];
                // A non-string id is keyed by its JSON text, so 42 becomes "42".
                by_id[id.is_string() ? id.get<std::string>() : id.dump()] = question.value("question", "");
            }
        }
    }
    return texts;
}

}  // namespace zelu::hub
