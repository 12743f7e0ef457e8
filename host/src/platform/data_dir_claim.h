// The web view's data directory is used by one program at a time. The web view keeps its
// storage (IndexedDB, local storage) in processes of its own; when the program is killed they
// outlive it for a moment (about a second on a busy machine) while they close the databases,
// and a program started on the same directory in that moment would open the storage beside
// them. A claim waits for such leftovers before the web view is made.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zelu {

class DataDirClaim {
public:
    // Claims `dir` (created if missing) for this program and the web-view processes it starts,
    // after waiting up to `wait` for the web-view processes of an earlier program on `dir` to
    // end. When a running program holds the claim, nothing is waited for.
    DataDirClaim(const std::string& dir, std::chrono::milliseconds wait);
    ~DataDirClaim();
    DataDirClaim(const DataDirClaim&) = delete;
    DataDirClaim& operator=(const DataDirClaim&) = delete;

    // Whether a running program held the claim already.
    bool held_elsewhere() const { return held_elsewhere_; }

private:
    std::intptr_t lock_ = -1;  // held for the program's life: a descriptor, or on Windows a handle
    bool held_elsewhere_ = false;
};

}  // namespace zelu
