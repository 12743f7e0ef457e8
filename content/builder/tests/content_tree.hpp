// A small, valid content folder written to a temporary directory from fixtures/tree: the
// shared lists, and classes 1 to 6 made from the classN template (@N@ is the class number).
// Tests change one thing in it and look at what the builder says.
#pragma once

#include "faults.hpp"

#include <filesystem>
#include <string>

namespace zelu::content::testing {

class ContentTree {
public:
    ContentTree();
    ~ContentTree();
    ContentTree(const ContentTree&) = delete;
    ContentTree& operator=(const ContentTree&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::string read(const std::string& file) const;
    void write(const std::string& file, const std::string& text) const;
    // Replaces the first `from` in `file`; fails the test when `from` is not there.
    void replace(const std::string& file, const std::string& from, const std::string& to) const;

private:
    std::filesystem::path root_;
};

// Every fault, one "file: record: field: problem" line each.
std::string all_lines(const Faults& faults);

}  // namespace zelu::content::testing
