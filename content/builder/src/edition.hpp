// The two editions of the snapshot and what each asks of its classes. The anglophone edition
// (content/) has classes 1 to 6 with keys "1" to "6"; the francophone edition
// (content/francophone/, which says so in its edition.yaml) has SIL to CM2 with keys "11" to
// "16". Both fill the snapshot keys f1 to f6 by level, so the views see the same shapes, and
// their records' own keys keep the learners' results of one edition apart from the other's.
#pragma once

#include "faults.hpp"

#include <cstddef>
#include <filesystem>
#include <string>

namespace zelu::content {

struct Edition {
    std::string name;                          // "anglophone", "francophone"
    int first_class = 1;                       // the folder number (and key) of the level-1 class
    const char* const* class_names = nullptr;  // six names, by level
    // Per cent of a subject's four-choice questions that may have the key strictly the longest
    // choice, and strictly the shortest.
    std::size_t key_length_share_limit = 30;
    // Questions each subject of the class.yaml needs at levels 1-2 and 3-6 (0: no minimum).
    std::size_t minimum_questions_lower = 0;
    std::size_t minimum_questions_upper = 0;
    // Per cent of a subject's questions that need a picture at levels 3-6 (0: no minimum).
    std::size_t minimum_picture_share = 0;
    // Exam names are checked in this language's words ("national mock"; "national", "officiel").
    bool french_exam_names = false;

    static constexpr int levels = 6;
    // From this level on, every written question has four choices and an explanation.
    static constexpr int first_full_level = 3;

    int level_of(int class_number) const { return class_number - first_class + 1; }
    int class_number(int level) const { return first_class + level - 1; }
    bool full_questions(int class_number) const { return level_of(class_number) >= first_full_level; }
    std::size_t minimum_questions(int class_number) const {
        return full_questions(class_number) ? minimum_questions_upper : minimum_questions_lower;
    }
    // "Class 3", "CE1"
    std::string class_name(int class_number) const;
    // "classes 3 to 6", "CE1 to CM2"
    std::string full_classes() const;
    // "classes 1 to 6", "SIL to CM2 (classes 11 to 16)"
    std::string all_classes() const;
};

const Edition& anglophone_edition();
const Edition& francophone_edition();

// The edition a content folder holds: its edition.yaml (`edition: "francophone"`) names it, and
// a folder without one is the anglophone edition. A faulty file is reported and reads as the
// anglophone edition.
const Edition& read_edition(const std::filesystem::path& content_dir, Faults& faults);

}  // namespace zelu::content
