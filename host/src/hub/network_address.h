// The address the pupils' computers reach the hub at.
#pragma once

#include <string>

namespace zelu::hub {

// `bound` itself, unless it is the any-address ("0.0.0.0"): then this computer's first IPv4
// address that is not the loopback (on Linux, of a network that is up), or "127.0.0.1" when there is none.
std::string shown_address(const std::string& bound);

}  // namespace zelu::hub
