#include "exam_labels.hpp"

#include <optional>
#include <regex>

namespace zelu::content {

namespace {

// The school year's terms: first September to December, second January to March, third April
// to June.
struct Term {
    const char* english;
    const char* french;
    int first_month, last_month;
};

const Term terms[] = {
    {"first\\s+term", "premier\\s+trimestre", 9, 12},
    {"second\\s+term", "(deuxi\u00e8me|second)\\s+trimestre", 1, 3},
    {"third\\s+term", "troisi\u00e8me\\s+trimestre", 4, 6},
};

const char* const month_names[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

std::optional<std::string> wrong_term(const std::string& name, const std::string& start_date, bool french) {
    const int month = std::stoi(start_date.substr(5, 2));
    if (month < 1 || month > 12) return std::nullopt;
    for (const auto& term : terms)
        if (std::regex_search(name, std::regex(french ? term.french : term.english, std::regex::icase)) &&
            (month < term.first_month || month > term.last_month))
            return "\"" + name + "\" names a term that does not hold " + month_names[month - 1] +
                   ": first term September to December, second January to March, third April to June";
    return std::nullopt;
}

}  // namespace

std::vector<std::string> exam_name_problems(const std::string& name, const std::string& start_date,
                                            const Edition& edition) {
    std::vector<std::string> problems;
    static const std::regex year("(^|[^0-9])((19|20)[0-9]{2})(?![0-9])");
    const std::string start_year = start_date.substr(0, 4);
    for (std::sregex_iterator it(name.begin(), name.end(), year), end; it != end; ++it)
        if ((*it)[2] != start_year) {
            problems.push_back("\"" + name + "\" says " + (*it)[2].str() + " but the exam starts on " + start_date +
                               ": the year in the name is the year it starts");
            break;
        }
    if (auto problem = wrong_term(name, start_date, edition.french_exam_names)) problems.push_back(*problem);
    if (edition.french_exam_names) {
        if (std::regex_search(name, std::regex("national|officiel", std::regex::icase)))
            problems.push_back("\"" + name +
                               "\": no exam of ours is national or official (CM2 sits CEP mocks, \"Examen blanc du "
                               "CEP\"; the lower classes term tests)");
    } else if (std::regex_search(name, std::regex("national\\s+mock", std::regex::icase))) {
        problems.push_back("\"" + name +
                           "\": there is no national mock examination (class 6 sits the FSLC; the lower "
                           "classes sit practice mocks)");
    }
    return problems;
}

}  // namespace zelu::content
