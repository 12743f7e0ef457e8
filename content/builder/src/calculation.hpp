// Bare calculations in question texts ("What is 345 + 278?", "72 ÷ 8 = ____"): the builder
// works them out so a wrong answer key cannot reach a child.
#pragma once

#include <optional>
#include <string>

namespace zelu::content {

struct Calculation {
    std::string expression;  // as the child reads it, e.g. "345 + 278"
    long long result = 0;
};

// The calculation a question asks for when its whole text (HTML tags aside) is one: an
// optional lead-in ("What is", "Work out", "Calculate", "Find"), whole numbers (thousands may be
// grouped with a blank, "3 000") joined by + - × ÷, and an optional "=", "?", "____" or ".".
// Anything else (a word problem, fractions, decimals, a division that does not come out exact)
// gives nothing: only what can be worked out for certain is checked.
std::optional<Calculation> read_calculation(const std::string& question);

// A choice that is a plain whole number ("1 250", "42"), HTML tags aside.
std::optional<long long> read_whole_number(const std::string& choice);

}  // namespace zelu::content
