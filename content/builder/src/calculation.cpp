#include "calculation.hpp"

#include "html_text.hpp"

#include <regex>
#include <vector>

namespace zelu::content {

namespace {

const std::string number_pattern = "[0-9]{1,3}(?: [0-9]{3})+|[0-9]+";
// The multiplication sign may be typed as x or *, subtraction as the minus sign.
const std::string operator_pattern = "\\+|-|\xE2\x88\x92|\xC3\x97|x|\\*|\xC3\xB7";

std::optional<long long> number_value(const std::string& digits) {
    std::string compact;
    for (char c : digits)
        if (c != ' ') compact += c;
    if (compact.empty() || compact.size() > 12) return std::nullopt;
    return std::stoll(compact);
}

enum class Op { add, subtract, multiply, divide };

Op op_named(const std::string& sign) {
    if (sign == "+") return Op::add;
    if (sign == "-" || sign == "\xE2\x88\x92") return Op::subtract;
    if (sign == "\xC3\xB7") return Op::divide;
    return Op::multiply;
}

// Multiplication and division first, then addition and subtraction, left to right.
std::optional<long long> evaluate(std::vector<long long> numbers, std::vector<Op> ops) {
    for (std::size_t i = 0; i < ops.size();) {
        if (ops[i] == Op::multiply || ops[i] == Op::divide) {
            if (ops[i] == Op::divide && (numbers[i + 1] == 0 || numbers[i] % numbers[i + 1] != 0)) return std::nullopt;
            if (ops[i] == Op::multiply && __builtin_mul_overflow(numbers[i], numbers[i + 1], &numbers[i]))
                return std::nullopt;
            if (ops[i] == Op::divide) numbers[i] /= numbers[i + 1];
            numbers.erase(numbers.begin() + static_cast<long>(i) + 1);
            ops.erase(ops.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Numbers far beyond a primary class's are not worked out rather than overflowing.
    long long result = numbers[0];
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (ops[i] == Op::add ? __builtin_add_overflow(result, numbers[i + 1], &result)
                              : __builtin_sub_overflow(result, numbers[i + 1], &result))
            return std::nullopt;
    return result;
}

}  // namespace

std::optional<Calculation> read_calculation(const std::string& question) {
    static const std::regex whole(
        "(?:(?:what is|work out|calculate|find) )?"
        "((?:" +
            number_pattern + ")(?: ?(?:" + operator_pattern + ") ?(?:" + number_pattern +
            "))+)"
            " ?(?:= ?)?(?:\\?|_+|\\.\\.\\.|\xE2\x80\xA6)? ?[?.]?",
        std::regex::icase);
    const std::string text = plain_text(question);
    std::smatch match;
    if (!std::regex_match(text, match, whole)) return std::nullopt;

    const std::string expression = match[1];
    static const std::regex term("(" + number_pattern + ") ?(" + operator_pattern + ")? ?");
    std::vector<long long> numbers;
    std::vector<Op> ops;
    for (std::sregex_iterator it(expression.begin(), expression.end(), term), end; it != end; ++it) {
        const auto value = number_value((*it)[1]);
        if (!value) return std::nullopt;
        numbers.push_back(*value);
        if ((*it)[2].matched) ops.push_back(op_named((*it)[2]));
    }
    if (numbers.size() != ops.size() + 1) return std::nullopt;
    const auto result = evaluate(numbers, ops);
    if (!result) return std::nullopt;
    return Calculation{expression, *result};
}

std::optional<long long> read_whole_number(const std::string& choice) {
    const std::string text = plain_text(choice);
    if (!std::regex_match(text, std::regex("-?(?:" + number_pattern + ")"))) return std::nullopt;
    const auto value = number_value(text[0] == '-' ? text.substr(1) : text);
    if (!value) return std::nullopt;
    return text[0] == '-' ? -*value : *value;
}

}  // namespace zelu::content
