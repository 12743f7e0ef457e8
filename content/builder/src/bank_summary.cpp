#include "bank_summary.hpp"

#include "bank_checks.hpp"

#include <cstdio>

namespace zelu::content {

std::string share_text(std::size_t part, std::size_t whole) {
    if (whole == 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

std::string summary_table(const std::vector<SubjectSummary>& summaries) {
    char line[200];
    std::snprintf(line, sizeof line, "  %-5s %-18s %9s %9s %7s %5s %14s %15s %11s %11s %12s\n", "class", "subject",
                  "questions", "generated", "lessons", "notes", "without a note", "duplicate stems", "four-choice",
                  "key longest", "key shortest");
    std::string table = line;
    for (const auto& s : summaries) {
        const bool held = s.class_number >= first_class_with_full_questions;
        std::snprintf(line, sizeof line, "  %-5d %-18s %9zu %9zu %7zu %5zu %14zu %15zu %11s %11s %12s\n",
                      s.class_number, s.subject.c_str(), s.questions, s.generated, s.lessons, s.notes,
                      s.lessons_without_note, s.duplicate_stems, held ? std::to_string(s.four_choice).c_str() : "-",
                      held ? share_text(s.key_longest, s.four_choice).c_str() : "-",
                      held ? share_text(s.key_shortest, s.four_choice).c_str() : "-");
        table += line;
    }
    return table;
}

}  // namespace zelu::content
