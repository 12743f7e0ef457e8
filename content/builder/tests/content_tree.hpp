// A small, valid content folder written to a temporary directory from fixtures/tree (the
// anglophone edition) or fixtures/francophone: the shared lists, and the six classes made from
// the classN template (@N@ is the class number: 1 to 6, or 11 to 16). The francophone banks are
// filled up to the edition's volume with plain questions (one in eight with a picture).
// Tests change one thing in it and look at what the builder says.
#pragma once

#include "faults.hpp"

#include <filesystem>
#include <string>

namespace zelu::content::testing {

enum class Fixture { anglophone, francophone };

// The YAML of the francophone filler questions `first` to `last` of class `number`, as they end
// its mathematiques.yaml.
std::string filler_questions(int number, std::size_t first, std::size_t last);

class ContentTree {
public:
    explicit ContentTree(Fixture fixture = Fixture::anglophone);
    ~ContentTree();
    ContentTree(const ContentTree&) = delete;
    ContentTree& operator=(const ContentTree&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::string read(const std::string& file) const;
    void write(const std::string& file, const std::string& text) const;
    // Replaces the first `from` in `file`; fails the test when `from` is not there.
    void replace(const std::string& file, const std::string& from, const std::string& to) const;
    // Replaces every `from` in `file`.
    void replace_all(const std::string& file, const std::string& from, const std::string& to) const;

private:
    std::filesystem::path root_;
};

// Every fault, one "file: record: field: problem" line each.
std::string all_lines(const Faults& faults);

}  // namespace zelu::content::testing
