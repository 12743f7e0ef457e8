// The computer's own name in the service address: a class hub tells the results of one computer
// from another's by it, so `service_base` may hold "{computer}" for the host to fill in.
#pragma once

#include <string>
#include <string_view>

namespace zelu {

// `service_base` with every "{computer}" replaced by `computer`, percent-encoded so that it stays
// one path segment (letters, digits, "-", "_", "." and "~" are kept).
std::string with_computer_name(std::string service_base, std::string_view computer);

// This computer's name as the system knows it (the host name, or COMPUTERNAME on Windows);
// "computer" when it has none.
std::string this_computer_name();

}  // namespace zelu
