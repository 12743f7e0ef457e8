#include "command_gate.h"

#include "bridge.h"

#include <random>

namespace zelu {
namespace {

// Compares without stopping at the first difference, so the time taken tells nothing of the
// secret.
bool same_secret(const std::string& given, const std::string& secret) {
    if (given.size() != secret.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < secret.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ secret[i]);
    return difference == 0;
}

}  // namespace

CommandGate::CommandGate(std::string secret, std::string own_host)
    : secret_(std::move(secret)), own_host_(std::move(own_host)) {}

bool CommandGate::addressed_to_us(const HttpRequest& request) const {
    return request.header("Host") == own_host_;
}

bool CommandGate::admits(const HttpRequest& request) const {
    if (request.method != "POST" || secret_.empty() || !addressed_to_us(request)) return false;
    // Browsers name the page's origin on every POST; another origin is never the program's.
    if (request.has_header("Origin") && request.header("Origin") != "http://" + own_host_) return false;
    if (request.has_header("Sec-Fetch-Site") && request.header("Sec-Fetch-Site") != "same-origin") return false;
    if (request.header("Content-Type").rfind("application/json", 0) != 0) return false;
    return same_secret(request.header(host_secret_header), secret_);
}

std::string make_host_secret() {
    std::random_device source;  // the system's random source on both platforms
    std::string secret;
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
        const auto byte = static_cast<unsigned>(source()) & 0xffU;
        secret += digits[byte >> 4];
        secret += digits[byte & 0xfU];
    }
    return secret;
}

}  // namespace zelu
