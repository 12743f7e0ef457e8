#include "arithmetic.hpp"

#include <algorithm>
#include <random>
#include <set>

namespace zelu::content {

namespace {

// Up to this many usable pairs we list them all and shuffle; beyond, we draw pairs at random.
constexpr long long listed_pairs = 100'000;
constexpr long long widest_range = 10'000'000;

// std::mt19937's sequence is fixed by the standard; the distributions are not, so we pick with
// a plain modulo to get the same questions with every standard library.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(draw() % n); }
    long long within(const NumberRange& r) {
        return r.low + static_cast<long long>(draw() % static_cast<std::uint64_t>(r.high - r.low + 1));
    }

private:
    std::uint64_t draw() { return (static_cast<std::uint64_t>(engine_()) << 32) | engine_(); }
    std::mt19937 engine_;
};

struct Pair {
    long long first;
    long long second;
};

bool usable(Operation op, long long a, long long b) {
    switch (op) {
    case Operation::subtract: return a >= b;
    case Operation::divide: return b != 0 && a % b == 0;
    default: return true;
    }
}

long long result_of(Operation op, long long a, long long b) {
    switch (op) {
    case Operation::add: return a + b;
    case Operation::subtract: return a - b;
    case Operation::multiply: return a * b;
    case Operation::divide: return a / b;
    }
    return 0;
}

std::string wording(Operation op, long long a, long long b, std::size_t variant) {
    const std::string x = std::to_string(a), y = std::to_string(b);
    switch (op) {
    case Operation::add: {
        const std::string forms[] = {"What is " + x + " + " + y + "?", x + " + " + y + " = ?",
                                     "Add " + x + " and " + y + ".", "What is the sum of " + x + " and " + y + "?"};
        return forms[variant % 4];
    }
    case Operation::subtract: {
        const std::string forms[] = {"What is " + x + " - " + y + "?", x + " - " + y + " = ?",
                                     "Take " + y + " away from " + x + ".", "What is " + x + " minus " + y + "?"};
        return forms[variant % 4];
    }
    case Operation::multiply: {
        const std::string forms[] = {"What is " + x + " × " + y + "?", x + " × " + y + " = ?",
                                     "What is " + x + " times " + y + "?", "Multiply " + x + " by " + y + "."};
        return forms[variant % 4];
    }
    case Operation::divide: {
        const std::string forms[] = {
            "What is " + x + " ÷ " + y + "?", x + " ÷ " + y + " = ?",
            "Share " + x + " sweets equally among " + y + " children. How many does each child get?",
            "How many times does " + y + " go into " + x + "?"};
        return forms[variant % 4];
    }
    }
    return {};
}

std::string explanation_of(Operation op, long long a, long long b, long long r) {
    const std::string x = std::to_string(a), y = std::to_string(b), z = std::to_string(r);
    switch (op) {
    case Operation::add: return x + " + " + y + " = " + z + ".";
    case Operation::subtract: return x + " - " + y + " = " + z + ", because " + z + " + " + y + " = " + x + ".";
    // The way the dictionaries and notes read it: 3 × 4 is 3 groups of 4, 4 + 4 + 4.
    case Operation::multiply: return x + " × " + y + " = " + z + ": " + x + " groups of " + y + ".";
    case Operation::divide: return x + " ÷ " + y + " = " + z + ", because " + z + " × " + y + " = " + x + ".";
    }
    return {};
}

// The answer's digits reversed (47 -> 74), when that is a different number.
std::optional<long long> reversed_digits(long long n) {
    std::string s = std::to_string(n);
    if (s.size() < 2) return std::nullopt;
    std::reverse(s.begin(), s.end());
    if (s.front() == '0') return std::nullopt;
    const long long r = std::stoll(s);
    return r == n ? std::nullopt : std::optional<long long>(r);
}

// Mistakes a child really makes, grouped so the three wrong answers come from different kinds.
std::vector<std::vector<long long>> likely_mistakes(Operation op, long long a, long long b, long long r) {
    std::vector<long long> off_by_one{r - 1, r + 1};
    std::vector<long long> wrong_operation;
    std::vector<long long> digit_slip;
    switch (op) {
    case Operation::add: wrong_operation = {a >= b ? a - b : b - a}; break;
    case Operation::subtract: wrong_operation = {a + b}; break;
    case Operation::multiply:
        wrong_operation = {a + b};
        off_by_one.insert(off_by_one.end(), {a * (b - 1), a * (b + 1)});  // one step along the times table
        break;
    case Operation::divide: wrong_operation = {a - b, r * 10}; break;
    }
    if (r < 100)
        if (auto reversed = reversed_digits(r)) digit_slip.push_back(*reversed);
    for (long long place = 10; place <= 100'000 && (place == 10 || place <= r); place *= 10) {
        digit_slip.push_back(r + place);  // a carry forgotten or added
        if (r >= place) digit_slip.push_back(r - place);
    }
    return {off_by_one, wrong_operation, digit_slip};
}

std::array<long long, 3> pick_wrong_answers(Operation op, long long a, long long b, long long r, Dice& dice) {
    std::vector<long long> chosen;
    const auto acceptable = [&](long long v) {
        return v >= 0 && v != r && std::find(chosen.begin(), chosen.end(), v) == chosen.end();
    };
    auto groups = likely_mistakes(op, a, b, r);
    // One from each kind of mistake first, then whatever is left, then near misses.
    for (auto& group : groups) {
        std::vector<long long> options;
        std::copy_if(group.begin(), group.end(), std::back_inserter(options), acceptable);
        if (!options.empty() && chosen.size() < 3) chosen.push_back(options[dice.below(options.size())]);
    }
    for (auto& group : groups)
        for (long long v : group)
            if (chosen.size() < 3 && acceptable(v)) chosen.push_back(v);
    for (long long step = 2; chosen.size() < 3; ++step)
        for (long long v : {r + step, r - step})
            if (chosen.size() < 3 && acceptable(v)) chosen.push_back(v);
    return {chosen[0], chosen[1], chosen[2]};
}

// How many (first, second) pairs the operation can use.
long long usable_pairs(Operation op, const NumberRange& first, const NumberRange& second) {
    long long total = 0;
    switch (op) {
    case Operation::add:
    case Operation::multiply: return (first.high - first.low + 1) * (second.high - second.low + 1);
    case Operation::subtract:
        for (long long b = second.low; b <= second.high; ++b)
            total += std::max(0LL, first.high - std::max(first.low, b) + 1);
        return total;
    case Operation::divide:
        for (long long b = std::max(1LL, second.low); b <= second.high; ++b)
            total += first.high / b - (first.low == 0 ? -1 : (first.low - 1) / b);
        return total;
    }
    return 0;
}

// `count` pairs picked at random from the list of every usable pair.
std::vector<Pair> shuffled_pairs(const ArithmeticRequest& request, Dice& dice) {
    const NumberRange& first = request.first;
    std::vector<Pair> pairs;
    for (long long b = request.second.low; b <= request.second.high; ++b) {
        switch (request.operation) {
        case Operation::subtract:
            for (long long a = std::max(first.low, b); a <= first.high; ++a) pairs.push_back({a, b});
            break;
        case Operation::divide:
            if (b == 0) break;
            for (long long a = (first.low + b - 1) / b * b; a <= first.high; a += b) pairs.push_back({a, b});
            break;
        default:
            for (long long a = first.low; a <= first.high; ++a) pairs.push_back({a, b});
        }
    }
    // Only the front needs shuffling: a random pick from the rest for each of the first `count`.
    const auto count = static_cast<std::size_t>(request.count);
    for (std::size_t i = 0; i < count; ++i) std::swap(pairs[i], pairs[i + dice.below(pairs.size() - i)]);
    pairs.resize(count);
    return pairs;
}

// `count` different usable pairs drawn at random from ranges too large to list.
std::optional<std::vector<Pair>> drawn_pairs(const ArithmeticRequest& request, Dice& dice) {
    std::vector<Pair> pairs;
    std::set<std::pair<long long, long long>> seen;
    for (long long tries = 0; static_cast<long long>(pairs.size()) < request.count; ++tries) {
        if (tries > 1000 * request.count) return std::nullopt;
        long long a = dice.within(request.first);
        const long long b = dice.within(request.second);
        if (request.operation == Operation::divide) {
            if (b == 0) continue;
            // A multiple of b inside the first range, so the division is exact.
            const long long lowest = (request.first.low + b - 1) / b, highest = request.first.high / b;
            if (lowest > highest) continue;
            a = b * dice.within({lowest, highest});
        }
        if (usable(request.operation, a, b) && seen.insert({a, b}).second) pairs.push_back({a, b});
    }
    return pairs;
}
}  // namespace

std::optional<Operation> operation_named(const std::string& name) {
    if (name == "add") return Operation::add;
    if (name == "subtract") return Operation::subtract;
    if (name == "multiply") return Operation::multiply;
    if (name == "divide") return Operation::divide;
    return std::nullopt;
}

std::optional<std::vector<ArithmeticQuestion>> generate_arithmetic(const ArithmeticRequest& request, std::uint32_t seed,
                                                                   std::string& problem) {
    const NumberRange& first = request.first;
    const NumberRange& second = request.second;
    if (first.low > first.high || second.low > second.high) {
        problem = "a range must be written [smallest, largest]";
        return std::nullopt;
    }
    if (first.low < 0 || second.low < 0) {
        problem = "the numbers must not be negative";
        return std::nullopt;
    }
    if (first.high - first.low >= widest_range || second.high - second.low >= widest_range) {
        problem = "the ranges are too wide";
        return std::nullopt;
    }
    if (request.count < 1) {
        problem = "count must be at least 1";
        return std::nullopt;
    }
    const long long usable = usable_pairs(request.operation, first, second);
    if (usable < request.count) {
        problem = "these ranges give only " + std::to_string(usable) + " different questions, fewer than count";
        return std::nullopt;
    }
    Dice dice(seed);
    const auto pairs =
        usable <= listed_pairs ? std::optional(shuffled_pairs(request, dice)) : drawn_pairs(request, dice);
    if (!pairs) {
        problem = "too few pairs of these ranges can be used; narrow them";
        return std::nullopt;
    }

    std::vector<ArithmeticQuestion> questions;
    for (long long i = 0; i < request.count; ++i) {
        const auto [a, b] = (*pairs)[static_cast<std::size_t>(i)];
        ArithmeticQuestion q;
        q.first = a;
        q.second = b;
        q.answer = result_of(request.operation, a, b);
        q.question = wording(request.operation, a, b, dice.below(4));
        q.wrong_answers = pick_wrong_answers(request.operation, a, b, q.answer, dice);
        q.explanation = explanation_of(request.operation, a, b, q.answer);
        questions.push_back(std::move(q));
    }
    return questions;
}

}  // namespace zelu::content
