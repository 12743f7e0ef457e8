// The bank rules: which calculations the builder works out, what a lesson is, what the rules
// allow, and the figures of the build summary.
#include "bank_checks.hpp"
#include "calculation.hpp"
#include "content_tree.hpp"
#include "snapshot.hpp"

#include <gtest/gtest.h>

namespace zelu::content {
namespace {

using testing::all_lines;
using testing::ContentTree;

// Each case pins one rule of read_calculation. Tags are stripped, as the <p> case shows. The
// Unicode minus counts as a minus, and "10 − 4 - 3" runs left to right to give 3. In "2 + 3 × 4",
// × binds first: 3 × 4 = 12, plus 2 is 14. Fractions, decimals, a remainder (7 ÷ 2), division by
// zero, a lone number and word problems all give no result. In the last case each product is about
// 5.0e18, which fits a long long, but their sum of about 1.0e19 does not.
TEST(Calculation, OnlyBareWholeNumberCalculationsAreWorkedOut) {
    const struct {
        const char* question;
        std::optional<long long> result;
    } cases[] = {
        {"What is 345 + 278?", 623},
        {"72 \u00f7 8 = ____", 9},
        {"Work out 56 \u00d7 7.", 392},
        {"<p>Calculate 10 \u2212 4 - 3</p>", 3},
        {"2 + 3 \u00d7 4 = ?", 14},
        {"What is 5 000 - 1 250?", 3750},
        {"what is 6 x 7 ?", 42},
        {"What is 1/4 + 2/4?", std::nullopt},
        {"Ama has 5 mangoes and buys 3 more. How many mangoes has she now?", std::nullopt},
        {"What is 2.5 + 1.5?", std::nullopt},
        {"7 \u00f7 2 = ?", std::nullopt},
        {"8 \u00f7 0 = ?", std::nullopt},
        {"What is 12?", std::nullopt},
        {"Combien font 3 + 4 ?", std::nullopt},
        {"What is 999999999999 \u00d7 999999999999 \u00d7 999999999999?", std::nullopt},
        {"What is 999999999999 \u00d7 4999999 + 999999999999 \u00d7 4999999?", std::nullopt},
    };
    // ASSERT_EQ ends the test on a presence mismatch, so the *c.result below is only reached when
    // the case expects a value.
    for (const auto& c : cases) {
        const auto calculation = read_calculation(c.question);
        ASSERT_EQ(calculation.has_value(), c.result.has_value()) << c.question;
        if (calculation) {
            EXPECT_EQ(calculation->result, *c.result) << c.question;
        }
    }
    // The expression keeps its spaced thousands as written, without the surrounding words and
    // question mark.
    EXPECT_EQ(read_calculation("What is 5 000 - 1 250?")->expression, "5 000 - 1 250");
}

// Spaces group thousands, tags are stripped and a leading minus is kept. Any trailing unit or word
// rejects the whole text.
TEST(Calculation, ChoicesAreReadAsWholeNumbersOnlyWhenPlain) {
    EXPECT_EQ(read_whole_number("1 250"), 1250);
    EXPECT_EQ(read_whole_number("<b>42</b>"), 42);
    EXPECT_EQ(read_whole_number("-3"), -3);
    EXPECT_EQ(read_whole_number("42 FCFA"), std::nullopt);
    EXPECT_EQ(read_whole_number("7 remainder 2"), std::nullopt);
}

// A title with one colon gives what follows it. A title with two or more colons gives what lies
// between the first two. A title with none is its own lesson. Either way the result is trimmed of
// spaces.
TEST(Lessons, TheLessonIsTheTextBetweenTheFirstTwoColons) {
    EXPECT_EQ(lesson_of("Fractions: Adding fractions"), "Adding fractions");
    EXPECT_EQ(lesson_of("Fractions: Mixed numbers: Changing to improper fractions"), "Mixed numbers");
    EXPECT_EQ(lesson_of("Shapes"), "Shapes");
    EXPECT_EQ(lesson_of(" Money :  Coins "), "Coins");
}

TEST(BankRules, AllowWhatTheLowerClassesAndDeliberateRevisionNeed) {
    ContentTree tree;
    // Class 1 may ask with two choices and no explanation.
    tree.replace("class1/subjects/mathematics.yaml",
                 "answers: {a: \"3\", b: \"4\", c: \"5\", d: \"6\"}\n    explanation: \"Tri means three.\"",
                 "answers: {a: \"3\", b: \"4\"}");
    // Class 4 repeats a class 3 question on purpose.
    tree.replace("class4/subjects/mathematics.yaml", "square? (class 4)\"", "square? (class 3)\"\n    revision: true");
    // Two subjects of one class may share a stem.
    tree.replace(
        "class3/subjects/social-studies.yaml", "notes:",
        "questions:\n  - id: \"35001\"\n    topics: [\"Our town\"]\n"
        "    question: \"How many corners has a square? (class 3)\"\n"
        "    answers: {a: \"4\", b: \"3\", c: \"5\", d: \"6\"}\n    explanation: \"Four sides, four corners.\"\n"
        "notes:");
    // The same words under another drawing are another question.
    tree.write(
        "class5/pictures/5001.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"4\" height=\"4\"/></svg>");
    tree.replace("class5/subjects/mathematics.yaml", "Class 5: what is", "Class 6: what is");
    Faults faults;
    // The faults are printed only on failure, to show which rule refused an edit that should have
    // been allowed.
    EXPECT_TRUE(build_snapshot(tree.root(), faults).has_value()) << all_lines(faults);
}

TEST(BankSummary, CountsEachSubjectOfEachClassEvenWhenTheBuildFails) {
    ContentTree tree;
    // This repeats a class 3 stem in class 4 without the `revision: true` that the previous test
    // adds.
    tree.replace("class4/subjects/mathematics.yaml", "square? (class 4)", "square? (class 3)");
    // Renaming this topic leaves one class 4 lesson without a matching note.
    tree.replace("class4/subjects/mathematics.yaml", "topic: \"Shapes\"", "topic: \"Shape\"");
    Faults faults;
    std::vector<SubjectSummary> summary;
    // Build fails, yet the summary pointer is still filled for every subject file.
    EXPECT_FALSE(build_snapshot(tree.root(), faults, &summary).has_value());
    ASSERT_EQ(summary.size(), 12u);  // six classes, two subject files each
    const auto four = std::find_if(summary.begin(), summary.end(), [](const SubjectSummary& s) {
        return s.class_number == 4 && s.subject == "Mathematics";
    });
    ASSERT_NE(four, summary.end());
    EXPECT_EQ(four->file, "class4/subjects/mathematics.yaml");
    // These figures describe the edited class 4 file. The duplicate stem is charged to the later
    // class only.
    EXPECT_EQ(four->questions, 4u);
    EXPECT_EQ(four->generated, 1u);
    EXPECT_EQ(four->lessons, 3u);
    EXPECT_EQ(four->notes, 3u);
    EXPECT_EQ(four->lessons_without_note, 1u);
    EXPECT_EQ(four->duplicate_stems, 1u);
    const auto three = std::find_if(summary.begin(), summary.end(), [](const SubjectSummary& s) {
        return s.class_number == 3 && s.subject == "Mathematics";
    });
    ASSERT_NE(three, summary.end());
    EXPECT_EQ(three->duplicate_stems, 0u);  // the earlier class keeps its question
    EXPECT_EQ(three->lessons_without_note, 0u);
}

}  // namespace
}  // namespace zelu::content
