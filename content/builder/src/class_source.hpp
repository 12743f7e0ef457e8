// A class's class.yaml: the learner account, classmates and subject entries.
#pragma once

#include "edition.hpp"
#include "yaml_fields.hpp"

#include <string>
#include <vector>

namespace zelu::content {

// An exam's questions, checked once the subject files have been read.
struct ExamQuestions {
    Where where;
    std::string subject_id;
    std::vector<std::string> question_ids;
};

struct ClassAccount {
    std::string key;
    Json user;  // in stored order, builder-filled fields included
    Json mates = Json::array();
    Json subjects = Json::array();  // subject entries, in the author's order
    std::vector<ExamQuestions> exams;
};

// Exam names are checked in the words of `edition`.
ClassAccount read_class_file(const YAML::Node& root, const std::string& shown_name, const Edition& edition,
                             Faults& faults);

}  // namespace zelu::content
