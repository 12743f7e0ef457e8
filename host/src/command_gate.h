// Which requests may reach the host's commands over the program's loopback server: only the
// program's own pages, which carry the secret of this start. A page of another origin cannot
// send the secret's header without asking first (the preflight is refused), cannot name the
// program's origin, and a site that makes its name lead to 127.0.0.1 still sends its own Host.
#pragma once

#include "http_exchange.h"

#include <string>

namespace zelu {

class CommandGate {
public:
    // `own_host` is the server's "127.0.0.1:PORT".
    CommandGate(std::string secret, std::string own_host);

    // Whether `request` was sent to this server under its own name (DNS rebinding).
    bool addressed_to_us(const HttpRequest& request) const;
    // Whether `request` is a command of the program's own pages.
    bool admits(const HttpRequest& request) const;

private:
    std::string secret_;
    std::string own_host_;
};

// A new secret from the system's random source: 32 bytes, as 64 hexadecimal digits.
std::string make_host_secret();

}  // namespace zelu
