/*
 * Builds the checked content snapshot and prints it as a script. build_snapshot reads the edition
 * and reference lists first, then tries one class record per level in snapshot_level_order,
 * keeping only the levels whose record could be built. The cross-class checks then run on whatever
 * was read, and subject summaries are copied out. Any fault at all turns the result into nothing.
 * snapshot_script prints the kept records in the order they sit in `classes`.
 */
#include "snapshot.hpp"

#include <set>

namespace zelu::content {

namespace {

// A career for a subject no class teaches is almost always a misspelt subject name.
void check_career_subjects(const ReferenceLists& lists, const std::vector<ClassRecord>& classes, Faults& faults) {
    std::set<std::string> taught;
    // Every subject name of every class that was read, so a career can be matched against any
    // class.
    for (const auto& c : classes) taught.insert(c.subject_names.begin(), c.subject_names.end());
    for (const auto& career : lists.careers) {
        const std::string subject = career["subject"];
        if (!subject.empty() && !taught.count(subject))
            faults.add("common/careers.yaml", "career " + subject, "subject",
                       "\"" + subject + "\" is not a subject of any class");
    }
}

// Stems are compared across every class that could be read.
void check_stems(std::vector<ClassRecord>& classes, Faults& faults) {
    std::vector<StemUse> uses;
    for (const auto& c : classes) uses.insert(uses.end(), c.stems.begin(), c.stems.end());
    // Duplicates are gathered across all classes and reported into `faults`; the returned lookup
    // is keyed by file, and each summary of a listed file gets that file's duplicates.
    const auto reported = check_duplicate_stems(uses, faults);
    for (auto& c : classes)
        for (auto& s : c.summaries) {
            const auto found = reported.find(s.file);
            if (found != reported.end()) s.duplicate_stems = found->second;
        }
}

}  // namespace

std::optional<Snapshot> build_snapshot(const std::filesystem::path& content_dir, Faults& faults,
                                       std::vector<SubjectSummary>* summary) {
    Snapshot snapshot;
    snapshot.edition = &read_edition(content_dir, faults);
    const ReferenceLists lists = read_reference_lists(content_dir, faults);
    for (int level : snapshot_level_order)
        if (auto record = build_class_record(content_dir, *snapshot.edition, level, lists, faults))
            snapshot.classes.push_back(std::move(*record));
    // Runs only when every level gave a record: with a class missing, its subjects would be absent
    // from `taught` and every career naming them would be reported.
    if (snapshot.classes.size() == std::size(snapshot_level_order))
        check_career_subjects(lists, snapshot.classes, faults);
    check_stems(snapshot.classes, faults);
    // Summaries are copied out before the fault check below, so the caller still gets them when
    // the build fails.
    if (summary)
        for (const auto& c : snapshot.classes) summary->insert(summary->end(), c.summaries.begin(), c.summaries.end());
    if (!faults.empty()) return std::nullopt;
    return snapshot;
}

std::string snapshot_script(const Snapshot& snapshot) {
    std::string text = "const students = {\n\n";
    // One line per record via dump(), in the order the records were pushed, which follows
    // snapshot_level_order minus any level that could not be built.
    for (const auto& c : snapshot.classes) text += c.snapshot_key + ": " + c.record.dump() + ",\n";
    text += "}\n";
    return text;
}

}  // namespace zelu::content
