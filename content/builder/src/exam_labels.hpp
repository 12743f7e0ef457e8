// What an exam's name may say: a year in the name is the year the exam starts, and no exam is
// called a national mock (there is none; class 6 sits the First School Leaving Certificate and
// the lower classes sit practice mocks).
#pragma once

#include <string>
#include <vector>

namespace zelu::content {

// What is wrong with the exam name `name` for an exam starting at `start_date`
// ("2026-03-02 08:00:00"); empty when nothing is.
std::vector<std::string> exam_name_problems(const std::string& name, const std::string& start_date);

}  // namespace zelu::content
