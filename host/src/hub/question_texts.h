// The texts of the questions, read from the program's own content snapshot, so that the
// teacher's view can show the questions a class misses most.
#pragma once

#include <map>
#include <string>

namespace zelu::hub {

// class (`user.class`) → subject name → question id → question text (HTML as the content has it).
using QuestionTexts = std::map<std::string, std::map<std::string, std::map<std::string, std::string>>>;

// Reads a snapshot script ("const students = {", one "key: {record}," line per class, "}").
// Lines that are not a class record are passed over.
QuestionTexts read_question_texts(const std::string& snapshot);

}  // namespace zelu::hub
