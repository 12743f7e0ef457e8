// Opening an address in the desktop's own browser.
#pragma once

#include <string>

namespace zelu {

// Hands `address` (an http:// address) to the desktop's browser; returns at once. False when it
// could not be handed over.
bool open_in_browser(const std::string& address);

}  // namespace zelu
