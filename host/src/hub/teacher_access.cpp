/*
 * Guards the teacher's view with one password hash, kept in the store under a fixed key, and with
 * sessions held in memory. sign_in first checks the back-off window and then verifies the
 * password. On failure it lengthens the wait; on success it issues a random 40-character token
 * that lasts session_length. session_valid and sign_out look tokens up in that same map under
 * mutex_, and set_password empties it.
 */
#include "teacher_access.h"

#include "secrets.h"

#include <algorithm>

namespace zelu::hub {
namespace {

constexpr const char* password_key = "teacher_password";
constexpr auto longest_wait = std::chrono::seconds(60);

}  // namespace

bool TeacherAccess::password_set() const {
    return store_.value(password_key).has_value();
}

void TeacherAccess::set_password(const std::string& password) {
    store_.set_value(password_key, hash_password(password));
    std::lock_guard lock(mutex_);
    sessions_.clear();
}

TeacherAccess::SignIn TeacherAccess::sign_in(const std::string& password, Clock::time_point now) {
    const auto stored = store_.value(password_key);
    if (!stored) return {SignIn::Outcome::no_password, {}, {}};
    {
        std::lock_guard lock(mutex_);
        // Checked before the slow hash so that waiting callers are turned away cheaply; the wait
        // is rounded up to whole seconds.
        if (now < next_attempt_)
            return {SignIn::Outcome::too_soon, {}, std::chrono::ceil<std::chrono::seconds>(next_attempt_ - now)};
    }
    // Verified without the lock, so a slow derivation does not block session checks.
    const bool matches = password_matches(password, *stored);
    std::lock_guard lock(mutex_);
    if (!matches) {
        // Capped at 7 so the shift stays small. The waits run 1, 2, 4 … 32 seconds, then 64, which
        // is cut to 60; a third failure waits 1 << 2 = 4 s.
        failures_ = std::min(failures_ + 1, 7);
        const auto wait = std::min<std::chrono::seconds>(std::chrono::seconds(1 << (failures_ - 1)), longest_wait);
        next_attempt_ = now + wait;
        return {SignIn::Outcome::wrong, {}, wait};
    }
    failures_ = 0;
    // Expired sessions are dropped only here, on each successful sign-in.
    for (auto it = sessions_.begin(); it != sessions_.end();)
        it = it->second <= now ? sessions_.erase(it) : std::next(it);
    const std::string token = random_code(40);
    sessions_[token] = now + session_length;
    return {SignIn::Outcome::signed_in, token, {}};
}

void TeacherAccess::sign_out(const std::string& token) {
    std::lock_guard lock(mutex_);
    sessions_.erase(token);
}

bool TeacherAccess::session_valid(const std::string& token, Clock::time_point now) const {
    if (token.empty()) return false;
    std::lock_guard lock(mutex_);
    const auto session = sessions_.find(token);
    // A session ends exactly at its stored end time.
    return session != sessions_.end() && now < session->second;
}

std::string session_cookie(const std::string& cookie_header) {
    const std::string wanted = std::string(TeacherAccess::cookie_name) + "=";
    std::size_t at = 0;
    // Walks the ';'-separated pairs, skipping spaces and semicolons, and returns the value of the
    // first pair whose name matches in full. So "a=1; zelu_hub_session=xyz" gives "xyz".
    while (at < cookie_header.size()) {
        while (at < cookie_header.size() && (cookie_header[at] == ' ' || cookie_header[at] == ';')) ++at;
        std::size_t end = cookie_header.find(';', at);
        if (end == std::string::npos) end = cookie_header.size();
        if (cookie_header.compare(at, wanted.size(), wanted) == 0)
            return cookie_header.substr(at + wanted.size(), end - at - wanted.size());
        at = end;
    }
    return {};
}

}  // namespace zelu::hub
