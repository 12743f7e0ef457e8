// UTF-8, as the program's own code holds text, and UTF-16, as Windows takes it.
#pragma once

#include <string>
#include <string_view>

namespace zelu {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace zelu
