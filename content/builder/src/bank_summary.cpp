#include "bank_summary.hpp"

#include "html_text.hpp"

#include <cstdio>

namespace zelu::content {

std::string share_text(std::size_t part, std::size_t whole) {
    if (whole == 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

std::string summary_table(const std::vector<SubjectSummary>& summaries) {
    char line[320];
    std::snprintf(line, sizeof line, "  %-5s %-18s %9s %9s %7s %5s %14s %15s %11s %11s %12s %8s\n", "class", "subject",
                  "questions", "generated", "lessons", "notes", "without a note", "duplicate stems", "four-choice",
                  "key longest", "key shortest", "pictures");
    std::string table = line;
    for (const auto& s : summaries) {
        const bool held = s.full_questions;
        // Padded by characters, not bytes: "Géographie" lines up with "Mathematics".
        const std::size_t width = character_count(s.subject);
        const std::string subject = s.subject + std::string(width < 18 ? 18 - width : 0, ' ');
        std::snprintf(line, sizeof line, "  %-5d %s %9zu %9zu %7zu %5zu %14zu %15zu %11s %11s %12s %8s\n",
                      s.class_number, subject.c_str(), s.questions, s.generated, s.lessons, s.notes,
                      s.lessons_without_note, s.duplicate_stems, held ? std::to_string(s.four_choice).c_str() : "-",
                      held ? share_text(s.key_longest, s.four_choice).c_str() : "-",
                      held ? share_text(s.key_shortest, s.four_choice).c_str() : "-",
                      share_text(s.pictures, s.questions).c_str());
        table += line;
    }
    return table;
}

}  // namespace zelu::content
