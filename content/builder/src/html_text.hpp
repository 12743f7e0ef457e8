// The words of an HTML fragment as a reader meets them.
#pragma once

#include <cstddef>
#include <string>

namespace zelu::content {

// Tags removed, non-breaking and thin blanks made plain, blanks collapsed, ends trimmed.
std::string plain_text(const std::string& html);

// What the reader sees of the fragment: tags removed (text-styling tags such as <b> or <sub>
// without a trace, every other tag leaving a blank), character references such as &eacute; or
// &#233; decoded, blanks collapsed, ends trimmed.
std::string visible_text(const std::string& html);

// The characters of UTF-8 text (code points, so "é" is one).
std::size_t character_count(const std::string& utf8);

}  // namespace zelu::content
