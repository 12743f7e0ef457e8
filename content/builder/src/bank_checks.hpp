// What a subject's bank must be before a child meets it, beyond the form of each record:
// four choices and an explanation for every written question from the third level on (class 3,
// CE1), a note for every lesson that has questions, bare calculations answered right, written
// questions making up at least three quarters of the bank, (from the third level on) choice
// lengths that do not point at the key, and the edition's volume and share of pictures.
#pragma once

#include "bank_summary.hpp"
#include "edition.hpp"
#include "subject_source.hpp"

namespace zelu::content {

// The lesson of a topic: "Module: Lesson" and "Module: Lesson: Part" give "Lesson"; a topic
// without a colon is its own lesson.
std::string lesson_of(const std::string& topic);

// Checks one subject file's bank; faults go to `faults`. Gives the file's summary (its
// duplicate stems are counted across classes later).
SubjectSummary check_subject_bank(const SubjectContent& content, const Edition& edition, int class_number,
                                  Faults& faults);

}  // namespace zelu::content
