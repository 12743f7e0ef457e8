#include "bank_summary.hpp"

#include <cstdio>

namespace zelu::content {

std::string summary_table(const std::vector<SubjectSummary>& summaries) {
    char line[160];
    std::snprintf(line, sizeof line, "  %-5s %-18s %9s %9s %7s %5s %14s %15s\n", "class", "subject", "questions",
                  "generated", "lessons", "notes", "without a note", "duplicate stems");
    std::string table = line;
    for (const auto& s : summaries) {
        std::snprintf(line, sizeof line, "  %-5d %-18s %9zu %9zu %7zu %5zu %14zu %15zu\n", s.class_number,
                      s.subject.c_str(), s.questions, s.generated, s.lessons, s.notes, s.lessons_without_note,
                      s.duplicate_stems);
        table += line;
    }
    return table;
}

}  // namespace zelu::content
