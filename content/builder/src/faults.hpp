// Faults found in the content sources, collected so an author sees all of them at once.
#pragma once

#include <string>
#include <vector>

namespace zelu::content {

struct Fault {
    std::string file;    // path relative to the content folder
    std::string record;  // which record of the file, e.g. "question 51001"
    std::string field;   // which field of the record, e.g. "answers.b"
    std::string problem;

    // "file: record: field: problem"
    std::string line() const;
};

class Faults {
public:
    void add(std::string file, std::string record, std::string field, std::string problem);
    bool empty() const { return list_.empty(); }
    std::size_t size() const { return list_.size(); }
    const std::vector<Fault>& all() const { return list_; }

private:
    std::vector<Fault> list_;
};

// Where a record lives: its file and how an author recognises it.
struct Where {
    std::string file;
    std::string record;
};

}  // namespace zelu::content
