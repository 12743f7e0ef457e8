// The words of an HTML fragment as a reader meets them.
#pragma once

#include <string>

namespace zelu::content {

// Tags removed, non-breaking and thin blanks made plain, blanks collapsed, ends trimmed.
std::string plain_text(const std::string& html);

}  // namespace zelu::content
