// One class folder (content/classN/) turned into its class record.
#pragma once

#include "bank_summary.hpp"
#include "duplicate_stems.hpp"
#include "reference_lists.hpp"

#include <filesystem>
#include <optional>
#include <vector>

namespace zelu::content {

struct ClassRecord {
    std::string key;                         // "5"; the snapshot key is "f5"
    Json record;                             // _key, user, mates, assets_temp, assets_perm, imgs
    std::vector<std::string> subject_names;  // for checking the shared careers list
    std::vector<StemUse> stems;              // written questions, for checking stems across classes
    std::vector<SubjectSummary> summaries;   // one per subject file, in class.yaml order
};

// Reads and checks content_dir/classN. Faults go to `faults`; the record is only meaningful
// when no fault was added.
std::optional<ClassRecord> build_class_record(const std::filesystem::path& content_dir, int class_number,
                                              const ReferenceLists& lists, Faults& faults);

}  // namespace zelu::content
