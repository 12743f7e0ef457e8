#include "network_address.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace zelu::hub {

std::string shown_address(const std::string& bound) {
    if (bound != "0.0.0.0") return bound;
    std::string found = "127.0.0.1";
    WSADATA winsock{};
    if (WSAStartup(MAKEWORD(2, 2), &winsock) != 0) return found;
    char name[256] = {};
    addrinfo wanted{};
    wanted.ai_family = AF_INET;
    addrinfo* addresses = nullptr;
    if (gethostname(name, sizeof(name)) == 0 && getaddrinfo(name, nullptr, &wanted, &addresses) == 0) {
        for (addrinfo* entry = addresses; entry; entry = entry->ai_next) {
            const in_addr address = reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr;
            // The top byte of the host-order address is 127 for every loopback address, for
            // example 127.0.1.1.
            if ((ntohl(address.s_addr) >> 24) == 127) continue;
            char text[INET_ADDRSTRLEN] = {};
            if (!inet_ntop(AF_INET, &address, text, sizeof(text))) continue;
            found = text;
            break;
        }
        freeaddrinfo(addresses);
    }
    // Pairs with the successful WSAStartup above.
    WSACleanup();
    return found;
}

}  // namespace zelu::hub
