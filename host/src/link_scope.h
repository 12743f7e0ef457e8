// Which outside addresses the desktop's default handler may open: mail, telephone and web
// addresses whose scheme is followed by at least one word character and something more.
#pragma once

#include <string>

namespace zelu {

bool may_open_externally(const std::string& address);

}  // namespace zelu
