// What each subject's bank holds, printed at every build so authors see where a class stands.
#pragma once

#include <string>
#include <vector>

namespace zelu::content {

struct SubjectSummary {
    int class_number = 0;         // the class key: 5, or 15 for the francophone CM1
    bool full_questions = false;  // held to four choices and the key-length shares
    std::string subject;
    std::string file;           // as faults name it, e.g. "class3/subjects/science.yaml"
    std::size_t questions = 0;  // written and generated
    std::size_t generated = 0;
    std::size_t lessons = 0;
    std::size_t notes = 0;
    std::size_t lessons_without_note = 0;
    std::size_t duplicate_stems = 0;
    std::size_t pictures = 0;  // questions with a picture
    // Classes 3 to 6 (CE1 to CM2): four-choice questions, and those whose key is strictly the
    // longest or strictly the shortest choice.
    std::size_t four_choice = 0;
    std::size_t key_longest = 0;
    std::size_t key_shortest = 0;
};

// "39.1%": `part` of `whole` in per cent, one decimal; "-" for no whole.
std::string share_text(std::size_t part, std::size_t whole);

// One line per class and subject under a heading, in the order given; the key-length shares
// only for classes that are held to them; the share of questions with a picture.
std::string summary_table(const std::vector<SubjectSummary>& summaries);

}  // namespace zelu::content
