// The content snapshot: all six class records of one edition, checked, written as the db.js
// script.
#pragma once

#include "class_record.hpp"
#include "edition.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace zelu::content {

// The levels in the order the snapshot file lists their records: f1, f2, f4, f3, f6, f5.
inline constexpr int snapshot_level_order[] = {1, 2, 4, 3, 6, 5};

struct Snapshot {
    const Edition* edition = nullptr;
    std::vector<ClassRecord> classes;  // in snapshot order
};

// Reads and checks everything under `content_dir` (its edition.yaml says which edition it
// holds). Gives nothing when any fault was found;
// every fault found is in `faults`. `summary`, when given, receives each subject's figures in
// snapshot order, faults or not.
std::optional<Snapshot> build_snapshot(const std::filesystem::path& content_dir, Faults& faults,
                                       std::vector<SubjectSummary>* summary = nullptr);

// "const students = {", an empty line, one "fN: {...}," line per record, "}".
std::string snapshot_script(const Snapshot& snapshot);

}  // namespace zelu::content
