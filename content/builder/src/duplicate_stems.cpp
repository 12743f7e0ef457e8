/*
 * Finds questions asked twice by comparing stems: a question's plain text in lower case, plus its
 * drawing. check_duplicate_stems groups uses by stem, reports each use that repeats an earlier one
 * of the same file or one of a lower class, and counts reports per file.
 */
#include "duplicate_stems.hpp"

#include "html_text.hpp"

#include <algorithm>
#include <unordered_map>

namespace zelu::content {

// Only A to Z are lowered, so other letters keep their case; the drawing is appended after a
// newline so the same words under different pictures stay distinct.
std::string stem_of(const std::string& question_html, const std::string& drawing) {
    std::string words = plain_text(question_html);
    std::transform(words.begin(), words.end(), words.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return drawing.empty() ? words : words + "\n" + drawing;
}

std::map<std::string, std::size_t> check_duplicate_stems(const std::vector<StemUse>& uses, Faults& faults) {
    std::unordered_map<std::string, std::vector<const StemUse*>> by_stem;
    for (const auto& use : uses) by_stem[use.stem].push_back(&use);

    std::map<std::string, std::size_t> reported;
    for (const auto& use : uses) {
        const auto& same = by_stem[use.stem];
        if (same.size() < 2) continue;
        // The use this one repeats: the same subject earlier in the class, or any earlier class.
        const StemUse* original = nullptr;
        // The first loop takes the latest earlier use from the same file; failing that, the second
        // takes the first use of the group from any lower class. The first use of a stem in a file
        // is never reported, nor is the same stem in another file of the same class.
        for (const StemUse* other : same) {
            if (other == &use) break;
            if (other->file == use.file) original = other;
        }
        for (const StemUse* other : same)
            if (!original && other->class_number < use.class_number) original = other;
        if (!original) continue;
        const bool earlier_class = original->class_number < use.class_number;
        // revision excuses only a repeat of an earlier class; a repeat within one file is always
        // reported.
        if (earlier_class && use.revision) continue;
        faults.add(use.file, "question " + use.question_id, "question",
                   earlier_class ? "the same question as " + original->file + " question " + original->question_id +
                                       ": a later class asks something harder (or marks a deliberate repeat "
                                       "revision: true)"
                                 : "the same question as question " + original->question_id + " of this file");
        ++reported[use.file];
    }
    return reported;
}

}  // namespace zelu::content
