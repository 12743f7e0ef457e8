#include "snapshot.hpp"

#include <set>

namespace zelu::content {

namespace {

// A career for a subject no class teaches is almost always a misspelt subject name.
void check_career_subjects(const ReferenceLists& lists, const std::vector<ClassRecord>& classes, Faults& faults) {
    std::set<std::string> taught;
    for (const auto& c : classes) taught.insert(c.subject_names.begin(), c.subject_names.end());
    for (const auto& career : lists.careers) {
        const std::string subject = career["subject"];
        if (!subject.empty() && !taught.count(subject))
            faults.add("common/careers.yaml", "career " + subject, "subject",
                       "\"" + subject + "\" is not a subject of any class");
    }
}

}  // namespace

std::optional<Snapshot> build_snapshot(const std::filesystem::path& content_dir, Faults& faults) {
    const ReferenceLists lists = read_reference_lists(content_dir, faults);
    Snapshot snapshot;
    for (int number : snapshot_class_order)
        if (auto record = build_class_record(content_dir, number, lists, faults))
            snapshot.classes.push_back(std::move(*record));
    if (snapshot.classes.size() == std::size(snapshot_class_order))
        check_career_subjects(lists, snapshot.classes, faults);
    if (!faults.empty()) return std::nullopt;
    return snapshot;
}

std::string snapshot_script(const Snapshot& snapshot) {
    std::string text = "const students = {\n\n";
    for (const auto& c : snapshot.classes) text += "f" + c.key + ": " + c.record.dump() + ",\n";
    text += "}\n";
    return text;
}

}  // namespace zelu::content
