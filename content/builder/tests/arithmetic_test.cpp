// Generated arithmetic: right answers, distinct and plausible wrong answers, repeatable.
#include "arithmetic.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace zelu::content {
namespace {

// One generator request with the sign its bare question forms must show.
struct Case {
    const char* name;
    Operation operation;
    long long count;
    NumberRange first;
    NumberRange second;
    const char* sign;
};

// Besides everyday ranges, these cover zero operands and divisors, and operands in the thousands
// and more.
const Case cases[] = {
    {"add_small", Operation::add, 30, {0, 9}, {0, 9}, "+"},
    {"add_tens", Operation::add, 40, {10, 99}, {10, 99}, "+"},
    {"subtract", Operation::subtract, 40, {0, 20}, {0, 20}, "-"},
    {"subtract_hundreds", Operation::subtract, 40, {100, 999}, {10, 99}, "-"},
    {"multiply_tables", Operation::multiply, 60, {1, 12}, {1, 12}, "×"},
    {"multiply_by_zero_and_one", Operation::multiply, 12, {0, 5}, {0, 1}, "×"},
    {"divide", Operation::divide, 30, {1, 100}, {1, 10}, "÷"},
    {"divide_by_zero_range", Operation::divide, 10, {0, 30}, {0, 3}, "÷"},
    {"add_large_numbers", Operation::add, 20, {10000, 89999}, {1000, 9999}, "+"},
    {"subtract_large_numbers", Operation::subtract, 20, {10000, 99999}, {1000, 9999}, "-"},
    {"multiply_large_numbers", Operation::multiply, 20, {100, 9999}, {10, 999}, "×"},
    {"divide_large_numbers", Operation::divide, 20, {1000, 999999}, {2, 99}, "÷"},
};

long long right_answer(Operation op, long long a, long long b) {
    switch (op) {
    case Operation::add: return a + b;
    case Operation::subtract: return a - b;
    case Operation::multiply: return a * b;
    // -1 for a zero divisor or an inexact division, e.g. 12 ÷ 5, so the test below fails any such
    // question, since answers must match and be non-negative.
    case Operation::divide: return b == 0 ? -1 : (a % b == 0 ? a / b : -1);
    }
    return -1;
}

std::string reversed(long long n) {
    // 12 gives "21"; used to spot swapped digits.
    std::string s = std::to_string(n);
    std::reverse(s.begin(), s.end());
    return s;
}

bool power_of_ten(long long n) {
    while (n >= 10 && n % 10 == 0) n /= 10;
    return n == 1;
}

// A wrong answer a child could really give: near the answer, a slipped digit or carry, the
// other operation, or the next step of a times table.
bool plausible(Operation op, long long a, long long b, long long answer, long long wrong) {
    // Any wrong answer within 10 of the right one, or off by a power of ten, passes before the
    // per-operation cases.
    if (std::llabs(wrong - answer) <= 10 || power_of_ten(std::llabs(wrong - answer))) return true;
    // Swapped digits only for two-digit answers: for 56, 65 passes.
    if (answer < 100 && std::to_string(wrong) == reversed(answer)) return true;
    switch (op) {
    case Operation::add: return wrong == std::llabs(a - b);
    case Operation::subtract: return wrong == a + b;
    // For 7 × 8 = 56, the plausible answers are 15 (added instead), 49 (one group fewer) and 63
    // (one group more).
    case Operation::multiply: return wrong == a + b || wrong == a * (b - 1) || wrong == a * (b + 1);
    // For a ÷ b: a - b (subtracted instead) or ten times the answer (a slipped zero).
    case Operation::divide: return wrong == a - b || wrong == answer * 10;
    }
    return false;
}

class Generated : public ::testing::TestWithParam<Case> {};

TEST_P(Generated, AnswersAreRightAndWrongAnswersDistinctAndPlausible) {
    const Case& c = GetParam();
    std::string problem;
    const auto questions = generate_arithmetic({c.operation, c.count, c.first, c.second}, 7, problem);
    ASSERT_TRUE(questions.has_value()) << problem;
    ASSERT_EQ(static_cast<long long>(questions->size()), c.count);
    std::set<std::pair<long long, long long>> asked;
    for (const auto& q : *questions) {
        const std::string shown = q.question;
        // Pairs of operands must be unique within one request.
        EXPECT_TRUE(asked.insert({q.first, q.second}).second) << "asked twice: " << shown;
        EXPECT_GE(q.first, c.first.low);
        EXPECT_LE(q.first, c.first.high);
        EXPECT_GE(q.second, c.second.low);
        EXPECT_LE(q.second, c.second.high);
        EXPECT_EQ(q.answer, right_answer(c.operation, q.first, q.second)) << shown;
        // Together with right_answer, this requires every division to come out exactly.
        EXPECT_GE(q.answer, 0) << shown;
        // The question shows both numbers; the bare forms show the operation sign.
        EXPECT_NE(shown.find(std::to_string(q.first)), std::string::npos) << shown;
        EXPECT_NE(shown.find(std::to_string(q.second)), std::string::npos) << shown;
        EXPECT_NE(q.explanation.find(std::string(" = ") + std::to_string(q.answer)), std::string::npos)
            << q.explanation;
        if (c.operation == Operation::multiply) {  // as the dictionaries say: 3 × 4 is 3 groups of 4
            EXPECT_NE(q.explanation.find(std::to_string(q.first) + " groups of " + std::to_string(q.second)),
                      std::string::npos)
                << q.explanation;
        }
        // The right answer starts the set, so a wrong answer equal to it or to another wrong
        // answer fails the insert.
        std::set<long long> choices{q.answer};
        for (long long wrong : q.wrong_answers) {
            EXPECT_TRUE(choices.insert(wrong).second) << shown << ": " << wrong << " repeats a choice";
            EXPECT_GE(wrong, 0) << shown;
            EXPECT_TRUE(plausible(c.operation, q.first, q.second, q.answer, wrong)) << shown << ": " << wrong;
        }
    }
}

TEST_P(Generated, SameSeedSameQuestions) {
    const Case& c = GetParam();
    std::string problem;
    const auto one = generate_arithmetic({c.operation, c.count, c.first, c.second}, 42, problem);
    const auto two = generate_arithmetic({c.operation, c.count, c.first, c.second}, 42, problem);
    ASSERT_TRUE(one && two);
    // Looping over the first run is enough, since both runs were already checked to have count
    // items.
    for (std::size_t i = 0; i < one->size(); ++i) {
        EXPECT_EQ((*one)[i].question, (*two)[i].question);
        EXPECT_EQ((*one)[i].wrong_answers, (*two)[i].wrong_answers);
    }
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, Generated, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Arithmetic, AnotherSeedGivesOtherQuestions) {
    std::string problem;
    const ArithmeticRequest request{Operation::add, 10, {1, 50}, {1, 50}};
    const auto one = generate_arithmetic(request, 1, problem);
    const auto two = generate_arithmetic(request, 2, problem);
    ASSERT_TRUE(one && two);
    std::string a, b;
    for (const auto& q : *one) a += q.question;
    for (const auto& q : *two) b += q.question;
    // Only the concatenated question texts are compared, so one differing question anywhere is
    // enough.
    EXPECT_NE(a, b);
}

TEST(Arithmetic, WordingIsForChildren) {
    std::string problem;
    const auto questions = generate_arithmetic({Operation::add, 50, {1, 10}, {1, 10}}, 3, problem);
    ASSERT_TRUE(questions);
    std::set<std::string> forms;
    for (const auto& q : *questions) {
        const std::string x = std::to_string(q.first), y = std::to_string(q.second);
        // Addition has exactly these four forms; any other wording fails.
        if (q.question == "What is " + x + " + " + y + "?")
            forms.insert("what is");
        else if (q.question == x + " + " + y + " = ?")
            forms.insert("equals");
        else if (q.question == "Add " + x + " and " + y + ".")
            forms.insert("add");
        else if (q.question == "What is the sum of " + x + " and " + y + "?")
            forms.insert("sum");
        else
            ADD_FAILURE() << "unexpected wording: " << q.question;
    }
    // Of 50 questions, at least three of the four forms must appear.
    EXPECT_GE(forms.size(), 3u) << "the wording should vary";
}

TEST(Arithmetic, RefusesRangesThatCannotGiveEnoughQuestions) {
    struct Refusal {
        ArithmeticRequest request;
        const char* problem;
    } refusals[] = {
        {{Operation::add, 5, {1, 2}, {1, 2}}, "these ranges give only 4 different questions, fewer than count"},
        {{Operation::subtract, 2, {1, 3}, {5, 9}}, "these ranges give only 0 different questions, fewer than count"},
        {{Operation::divide, 3, {7, 7}, {0, 7}}, "these ranges give only 2 different questions, fewer than count"},
        {{Operation::add, 1, {5, 1}, {1, 2}}, "a range must be written [smallest, largest]"},
        {{Operation::add, 1, {-3, 1}, {1, 2}}, "the numbers must not be negative"},
        {{Operation::add, 0, {1, 9}, {1, 9}}, "count must be at least 1"},
        {{Operation::add, 1, {0, 20000000}, {0, 9}}, "the ranges are too wide"},
        {{Operation::subtract, 1, {0, 5}, {5000, 9000000}},
         "these ranges give only 0 different questions, fewer than count"},
    };
    for (const auto& r : refusals) {
        std::string problem;
        EXPECT_FALSE(generate_arithmetic(r.request, 1, problem).has_value()) << r.problem;
        // The exact message is checked, since it reaches the author through the "count" fault of a
        // generate block.
        EXPECT_EQ(problem, r.problem);
    }
}

}  // namespace
}  // namespace zelu::content
