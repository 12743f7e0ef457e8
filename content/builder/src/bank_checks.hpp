// What a subject's bank must be before a child meets it, beyond the form of each record:
// four choices and an explanation for every written question from class 3 on, a note for every
// lesson that has questions, bare calculations answered right, written questions making up
// at least three quarters of the bank, and (from class 3 on) choice lengths that do not point
// at the key.
#pragma once

#include "bank_summary.hpp"
#include "subject_source.hpp"

namespace zelu::content {

// The classes whose questions need four choices and an explanation.
inline constexpr int first_class_with_full_questions = 3;

// The lesson of a topic: "Module: Lesson" and "Module: Lesson: Part" give "Lesson"; a topic
// without a colon is its own lesson.
std::string lesson_of(const std::string& topic);

// Checks one subject file's bank; faults go to `faults`. Gives the file's summary (its
// duplicate stems are counted across classes later).
SubjectSummary check_subject_bank(const SubjectContent& content, int class_number, Faults& faults);

}  // namespace zelu::content
