// One class folder (content/classN/) turned into its class record.
#pragma once

#include "bank_summary.hpp"
#include "duplicate_stems.hpp"
#include "edition.hpp"
#include "reference_lists.hpp"

#include <filesystem>
#include <optional>
#include <vector>

namespace zelu::content {

struct ClassRecord {
    std::string key;                         // "5" (francophone CM1: "15")
    std::string snapshot_key;                // "f5": the level, in both editions
    Json record;                             // _key, user, mates, assets_temp, assets_perm, imgs
    std::vector<std::string> subject_names;  // for checking the shared careers list
    std::vector<StemUse> stems;              // written questions, for checking stems across classes
    std::vector<SubjectSummary> summaries;   // one per subject file, in class.yaml order
};

// Reads and checks the edition's class of `level` (1 to 6), content_dir/classN. Faults go to
// `faults`; the record is only meaningful when no fault was added.
std::optional<ClassRecord> build_class_record(const std::filesystem::path& content_dir, const Edition& edition,
                                              int level, const ReferenceLists& lists, Faults& faults);

}  // namespace zelu::content
