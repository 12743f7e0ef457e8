/*
 * Walks this computer's interfaces and returns the text of the first IPv4 address on an interface
 * that is up and not loopback. It returns the loopback text when there is no such address or the
 * listing fails.
 */
#include "network_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace zelu::hub {

std::string shown_address(const std::string& bound) {
    // Any bind address other than the any-address is shown exactly as given.
    if (bound != "0.0.0.0") return bound;
    std::string found = "127.0.0.1";
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return found;
    for (ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof(text));
        found = text;
        break;
    }
    freeifaddrs(interfaces);
    return found;
}

}  // namespace zelu::hub
