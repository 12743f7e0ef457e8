// What an exam's name may say: a year in the name is the year the exam starts, a term test is
// dated in its term, and no exam is called national or official. There is no national mock:
// class 6 sits the First School Leaving Certificate and CM2 the CEP, so their mocks are "FSLC
// Mock ..." and "Examen blanc du CEP ...", and the lower classes sit practice mocks and term
// tests ("Composition du premier trimestre ...").
#pragma once

#include "edition.hpp"

#include <string>
#include <vector>

namespace zelu::content {

// What is wrong with the exam name `name` for an exam starting at `start_date`
// ("2026-03-02 08:00:00"), in the words of `edition`; empty when nothing is.
std::vector<std::string> exam_name_problems(const std::string& name, const std::string& start_date,
                                            const Edition& edition);

}  // namespace zelu::content
