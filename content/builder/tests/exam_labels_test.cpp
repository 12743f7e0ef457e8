// Exam names as a school would print them: the year in the name is the year the exam starts,
// and no exam is called a national mock.
#include "exam_labels.hpp"

#include <gtest/gtest.h>

namespace zelu::content {
namespace {

TEST(ExamNames, AYearInTheNameIsTheStartYearAndNoMockIsNational) {
    const struct {
        const char* name;
        const char* start_date;
        std::vector<std::string> problems;
    } cases[] = {
        {"Practice Mock 2026: Mathematics", "2026-03-02 08:00:00", {}},
        {"First Term Test: Science", "2026-10-19 08:00:00", {}},  // no year, nothing to compare
        {"Examen du premier trimestre 2026 : Fran\u00e7ais", "2026-10-21 08:00:00", {}},
        {"Reading test 120265", "2026-03-02 08:00:00", {}},  // digits, not a year
        {"Practice Mock 2031: French",
         "2026-03-04 08:00:00",
         {"\"Practice Mock 2031: French\" says 2031 but the exam starts on 2026-03-04 08:00:00: the year in the "
          "name is the year it starts"}},
        {"School year 2026/2027",
         "2027-03-01 08:00:00",
         {"\"School year 2026/2027\" says 2026 but the exam starts on 2027-03-01 08:00:00: the year in the name is "
          "the year it starts"}},
        {"National  mock 2026: English",
         "2026-03-10 08:00:00",
         {"\"National  mock 2026: English\": there is no national mock examination (class 6 sits the FSLC; the "
          "lower classes sit practice mocks)"}},
        {"NATIONAL MOCK 2030",
         "2026-03-10 08:00:00",
         {"\"NATIONAL MOCK 2030\" says 2030 but the exam starts on 2026-03-10 08:00:00: the year in the name is the "
          "year it starts",
          "\"NATIONAL MOCK 2030\": there is no national mock examination (class 6 sits the FSLC; the lower classes "
          "sit practice mocks)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(exam_name_problems(c.name, c.start_date), c.problems) << c.name;
}

}  // namespace
}  // namespace zelu::content
