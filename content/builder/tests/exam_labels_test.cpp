// Exam names as a school would print them: the year in the name is the year the exam starts, a
// term test falls in its term, and no exam is called a national mock (francophone: national or
// official).
#include "exam_labels.hpp"

#include <gtest/gtest.h>

namespace zelu::content {
namespace {

// The first four cases show accepted names. A name with no year skips the year check. A lower-case
// "term test" still counts, and June 30 is still the third term. Five-digit runs such as 120265
// are not years. In "2026/2027" the first year is compared, so a 2027 start fails. The
// national-mock check ignores case and doubled spaces. When a name breaks two rules, the year
// problem is listed first.
TEST(ExamNames, AnglophoneYearTermAndNoNationalMock) {
    const struct {
        const char* name;
        const char* start_date;
        std::vector<std::string> problems;
    } cases[] = {
        {"Practice Mock 2026: Mathematics", "2026-03-02 08:00:00", {}},
        {"First Term Test: Science", "2026-10-19 08:00:00", {}},  // no year, nothing to compare
        {"Second Term Test 2027: English", "2027-01-11 08:00:00", {}},
        {"Third term test 2026: Science", "2026-06-30 08:00:00", {}},
        {"First Term Test 2027: English",
         "2027-01-12 08:00:00",
         {"\"First Term Test 2027: English\" names a term that does not hold January: first term September to "
          "December, second January to March, third April to June"}},
        {"Second Term Test 2026: Science",
         "2026-04-20 08:00:00",
         {"\"Second Term Test 2026: Science\" names a term that does not hold April: first term September to "
          "December, second January to March, third April to June"}},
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
    // The whole problem list is compared, so both the wording and the order of the messages are
    // pinned.
    for (const auto& c : cases)
        EXPECT_EQ(exam_name_problems(c.name, c.start_date, anglophone_edition()), c.problems) << c.name;
}

TEST(ExamNames, FrancophoneYearTermAndNeitherNationalNorOfficial) {
    // The francophone edition reports its terms with the same month windows and the same text as
    // the anglophone one. Only its national-or-official message differs.
    const char* const seasons = ": first term September to December, second January to March, third April to June";
    // Each trimestre name is checked against its months: premier in November and deuxième in March
    // pass, while premier in February and troisième in October fail. A CEP mock named 2026 fails
    // when it starts in 2027. "National" and "officiel" are each refused on their own.
    const struct {
        const char* name;
        const char* start_date;
        std::vector<std::string> problems;
    } cases[] = {
        {"Composition du premier trimestre 2026 : Math\u00e9matiques", "2026-11-16 08:00:00", {}},
        {"Composition du deuxi\u00e8me trimestre 2027 : Histoire", "2027-03-08 08:00:00", {}},
        {"Composition du troisi\u00e8me trimestre 2027 : Anglais", "2027-05-10 08:00:00", {}},
        {"Examen blanc du CEP 2027 : Langue fran\u00e7aise", "2027-04-12 08:00:00", {}},
        {"Composition du premier trimestre 2026 : G\u00e9ographie",
         "2026-02-09 08:00:00",
         {std::string("\"Composition du premier trimestre 2026 : G\u00e9ographie\" names a term that does not hold "
                      "February") +
          seasons}},
        {"Composition du troisi\u00e8me trimestre 2026 : Informatique",
         "2026-10-05 08:00:00",
         {std::string("\"Composition du troisi\u00e8me trimestre 2026 : Informatique\" names a term that does not "
                      "hold October") +
          seasons}},
        {"Examen blanc du CEP 2026 : Math\u00e9matiques",
         "2027-04-12 08:00:00",
         {"\"Examen blanc du CEP 2026 : Math\u00e9matiques\" says 2026 but the exam starts on 2027-04-12 08:00:00: "
          "the year in the name is the year it starts"}},
        {"Examen blanc National 2027",
         "2027-04-12 08:00:00",
         {"\"Examen blanc National 2027\": no exam of ours is national or official (CM2 sits CEP mocks, \"Examen "
          "blanc du CEP\"; the lower classes term tests)"}},
        {"CEP blanc officiel 2027",
         "2027-04-12 08:00:00",
         {"\"CEP blanc officiel 2027\": no exam of ours is national or official (CM2 sits CEP mocks, \"Examen "
          "blanc du CEP\"; the lower classes term tests)"}},
    };
    // The same names would meet the anglophone rules only by chance, so the edition is passed
    // explicitly.
    for (const auto& c : cases)
        EXPECT_EQ(exam_name_problems(c.name, c.start_date, francophone_edition()), c.problems) << c.name;
}

}  // namespace
}  // namespace zelu::content
