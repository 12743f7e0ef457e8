#include "bank_summary.hpp"

#include "html_text.hpp"

#include <algorithm>
#include <cstdio>

namespace zelu::content {

std::string share_text(std::size_t part, std::size_t whole) {
    if (whole == 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

std::string summary_table(const std::vector<SubjectSummary>& summaries) {
    // The subject column is as wide as the longest name, counted in characters ("Géographie" lines
    // up with "Mathematics"), and at least 18.
    std::size_t width = 18;
    for (const auto& s : summaries) width = std::max(width, character_count(s.subject));
    const auto padded = [width](const std::string& name) {
        return name + std::string(width - character_count(name), ' ');
    };
    char line[320];
    std::snprintf(line, sizeof line, "  %-5s %s %9s %9s %7s %5s %14s %15s %11s %11s %12s %8s\n", "class",
                  padded("subject").c_str(), "questions", "generated", "lessons", "notes", "without a note",
                  "duplicate stems", "four-choice", "key longest", "key shortest", "pictures");
    std::string table = line;
    for (const auto& s : summaries) {
        const bool held = s.full_questions;
        const std::string subject = padded(s.subject);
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
