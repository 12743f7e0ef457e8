#include "faults.hpp"

namespace zelu::content {

std::string Fault::line() const {
    return file + ": " + record + ": " + field + ": " + problem;
}

void Faults::add(std::string file, std::string record, std::string field, std::string problem) {
    list_.push_back({std::move(file), std::move(record), std::move(field), std::move(problem)});
}

}  // namespace zelu::content
