// Who may open the teacher's view: a password kept as a salted hash (secrets.h) in the store, sessions as
// random tokens in an HttpOnly, SameSite=Strict cookie, and failed sign-ins slowed down: after
// each failure the next attempt must wait twice as long, up to a minute.
#pragma once

#include "hub_store.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace zelu::hub {

class TeacherAccess {
public:
    using Clock = std::chrono::steady_clock;

    explicit TeacherAccess(HubStore& store) : store_(store) {}

    bool password_set() const;
    // Replaces the password; every session ends.
    void set_password(const std::string& password);

    struct SignIn {
        enum class Outcome { signed_in, wrong, too_soon, no_password } outcome;
        std::string token;            // with signed_in
        std::chrono::seconds wait{};  // with wrong and too_soon: until the next attempt
    };
    SignIn sign_in(const std::string& password, Clock::time_point now = Clock::now());
    void sign_out(const std::string& token);
    bool session_valid(const std::string& token, Clock::time_point now = Clock::now()) const;

    static constexpr const char* cookie_name = "zelu_hub_session";
    static constexpr auto session_length = std::chrono::hours(12);

private:
    HubStore& store_;
    mutable std::mutex mutex_;
    std::map<std::string, Clock::time_point> sessions_;  // token → end
    int failures_ = 0;
    Clock::time_point next_attempt_{};
};

// The session token of a Cookie header, or empty.
std::string session_cookie(const std::string& cookie_header);

}  // namespace zelu::hub
