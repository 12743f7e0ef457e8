#include "exam_labels.hpp"

#include <regex>

namespace zelu::content {

std::vector<std::string> exam_name_problems(const std::string& name, const std::string& start_date) {
    std::vector<std::string> problems;
    static const std::regex year("(^|[^0-9])((19|20)[0-9]{2})(?![0-9])");
    const std::string start_year = start_date.substr(0, 4);
    for (std::sregex_iterator it(name.begin(), name.end(), year), end; it != end; ++it)
        if ((*it)[2] != start_year) {
            problems.push_back("\"" + name + "\" says " + (*it)[2].str() + " but the exam starts on " + start_date +
                               ": the year in the name is the year it starts");
            break;
        }
    if (std::regex_search(name, std::regex("national\\s+mock", std::regex::icase)))
        problems.push_back("\"" + name +
                           "\": there is no national mock examination (class 6 sits the FSLC; the lower "
                           "classes sit practice mocks)");
    return problems;
}

}  // namespace zelu::content
