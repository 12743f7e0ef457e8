// A question's stem may appear in one class only (a later class asks something harder) and only
// once in a subject; a later class repeats one on purpose only with `revision: true`.
#pragma once

#include "faults.hpp"

#include <map>
#include <string>
#include <vector>

namespace zelu::content {

struct StemUse {
    std::string stem;  // from stem_of()
    int class_number = 0;
    std::string file;
    std::string question_id;
    bool revision = false;
};

// The question's words, HTML tags and blanks aside and case ignored, together with its drawing
// (the picture's SVG text; empty for none): the same words under two different pictures are two
// questions.
std::string stem_of(const std::string& question_html, const std::string& drawing);

// Reports every use that repeats an earlier one; gives the number reported per file.
std::map<std::string, std::size_t> check_duplicate_stems(const std::vector<StemUse>& uses, Faults& faults);

}  // namespace zelu::content
