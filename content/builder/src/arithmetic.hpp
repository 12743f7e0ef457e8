// Arithmetic questions made by the builder: every answer right, three plausible wrong answers
// (one off, the wrong operation, a slipped digit), child-friendly wording, and the same
// questions every time for the same seed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelu::content {

enum class Operation { add, subtract, multiply, divide };

std::optional<Operation> operation_named(const std::string& name);  // "add", "subtract", ...

struct NumberRange {
    long long low = 0;
    long long high = 0;
};

struct ArithmeticRequest {
    Operation operation = Operation::add;
    long long count = 0;
    NumberRange first;   // the number we start from (added to, taken from, shared out)
    NumberRange second;  // the number we add, take away, multiply or divide by
};

struct ArithmeticQuestion {
    long long first = 0;
    long long second = 0;
    long long answer = 0;
    std::string question;
    std::array<long long, 3> wrong_answers{};
    std::string explanation;
};

// `count` different questions. Subtraction uses only pairs with first >= second (no negative
// answers); division only pairs that share out exactly (never by 0). When the ranges cannot
// give `count` different questions, gives nothing and says why in `problem`.
std::optional<std::vector<ArithmeticQuestion>> generate_arithmetic(const ArithmeticRequest& request, std::uint32_t seed,
                                                                   std::string& problem);

}  // namespace zelu::content
