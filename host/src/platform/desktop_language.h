// The desktop's language as a tag the views understand ("fr-FR").
#pragma once

#include <string>

namespace zelu {

std::string desktop_language();

}  // namespace zelu
