/*
 * Routes each request by its path with the query dropped. Paths under "/teacher/" go to the state,
 * sign-in, sign-out and class handlers. Paths whose third part is "api_v3" go through the upload
 * checks and then to answer_upload. Anything else is a GET or HEAD for the teacher view's built-in
 * files. The teacher handlers share one TeacherAccess built on the store the uploads go to, and
 * the question texts are read from the snapshot at most once, on the first class data request.
 */
#include "hub_service.h"

#include "../asset_store.h"
#include "form_body.h"
#include "secrets.h"
#include "uploads.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <set>

namespace zelu::hub {
namespace {

using nlohmann::json;

// The class code is kept under this store value, so every start serves the same upload addresses.
constexpr const char* class_code_key = "class_code";
constexpr std::size_t computer_name_limit = 64;

// The files of the asset store the teacher's view may load.
bool is_teacher_asset(const std::string& path) {
    for (const char* prefix : {"/hub/", "/assets/css/", "/assets/fonts/"})
        if (path.rfind(prefix, 0) == 0) return true;
    return path == "/assets/js/Chart.min.js" || path == "/assets/js/framework7.min.js";
}

// Every JSON answer is marked no-store, so browsers keep no copy of class data or sign-in state.
HttpAnswer json_answer(int status, const json& body) {
    return {status, {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}}, body.dump()};
}

HttpAnswer refusal(int status, const std::string& why) {
    return json_answer(status, {{"err", why}});
}

HttpAnswer wrong_method(const char* allowed) {
    // The Allow header lists the methods this path does take, alongside the 405.
    HttpAnswer answer = refusal(405, std::string("use ") + allowed);
    answer.headers.emplace_back("Allow", allowed);
    return answer;
}

// Formats the current UTC time as YYYY-MM-DDTHH:MM:SSZ, the form Upload.received_at holds; the
// 32-byte buffer fits those 20 characters and the terminator.
std::string utc_now() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Accepts 1 to 64 bytes with no control characters. Bytes above 0x7f pass, so a UTF-8 name of up
// to 64 bytes is accepted.
bool usable_computer_name(const std::string& name) {
    if (name.empty() || name.size() > computer_name_limit) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Splits after the leading slash: "/ABC/pc1/api_v3/Misc/backup_udata" gives ABC, pc1, api_v3, Misc
// and backup_udata. A trailing slash yields an empty last part, and "/" gives one empty part.
std::vector<std::string> split_path(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t at = 1;
    for (std::size_t slash; (slash = path.find('/', at)) != std::string::npos; at = slash + 1)
        parts.push_back(path.substr(at, slash - at));
    parts.push_back(path.substr(at));
    return parts;
}

}  // namespace

std::string HubService::class_code_of(HubStore& store) {
    // A stored code is returned as it is; a new code is made only when the store holds none.
    if (auto code = store.value(class_code_key)) return *code;
    const std::string code = random_code(20);
    store.set_value(class_code_key, code);
    return code;
}

HubService::HubService(HubStore& store, std::string class_code, std::function<std::string()> snapshot)
    : store_(store), class_code_(std::move(class_code)), snapshot_(std::move(snapshot)), access_(store) {}

HttpAnswer HubService::answer(const HttpRequest& request) {
    // The query string is dropped before routing, so "/?x=1" is served the same as "/".
    const std::string path = request.target.substr(0, request.target.find('?'));
    // "/teacher/" is nine characters long, so "/teacher/state" reaches the handler as "state".
    if (path.rfind("/teacher/", 0) == 0) return answer_teacher(request, path.substr(9));
    const auto parts = split_path(path);
    // The path needs the class code, the computer and at least one upload path part after api_v3.
    if (parts.size() >= 4 && parts[2] == "api_v3") return answer_upload_path(request, path);
    if (request.method != "GET" && request.method != "HEAD") return wrong_method("GET, HEAD");
    // The bare root serves the teacher view's page. Any key outside is_teacher_asset gives 404,
    // even when the asset store holds it.
    const std::string key = path == "/" ? "/hub/index.html" : path;
    if (!is_teacher_asset(key)) return refusal(404, "nothing here");
    auto bytes = AssetStore::builtin().read(key);
    if (!bytes) return refusal(404, "nothing here");
    return {200, {{"Content-Type", content_type_for(key)}, {"X-Content-Type-Options", "nosniff"}}, std::move(*bytes)};
}

// The pupils' views come from another origin (the program's own scheme or loopback port): the
// replies to uploads may be read by any.
HttpAnswer HubService::answer_upload_path(const HttpRequest& request, const std::string& path) {
    HttpAnswer answer = upload_answer(request, path);
    answer.headers.emplace_back("Access-Control-Allow-Origin", "*");
    return answer;
}

HttpAnswer HubService::upload_answer(const HttpRequest& request, const std::string& path) {
    const auto parts = split_path(path);
    // Rejoins the parts after api_v3 into the upload path, so Misc and backup_udata give
    // "Misc/backup_udata".
    std::string upload_path = parts[3];
    for (std::size_t i = 4; i < parts.size(); ++i) upload_path += "/" + parts[i];
    // The checks run in this order, so an unknown path gives 404 even for a GET, and the class
    // code is compared only once the method is right.
    if (!is_upload_path(upload_path)) return refusal(404, "no such upload path");
    if (request.method != "POST") return wrong_method("POST");
    if (parts[0] != class_code_) return refusal(403, "unknown class code");
    // The computer's name arrives percent-encoded in the address and is checked after decoding.
    const std::string computer = percent_decode(parts[1]);
    if (!usable_computer_name(computer)) return refusal(400, "the computer's name is empty or too long");
    if (request.body.size() > body_limit) return refusal(413, "the body is larger than 5 MB");
    return answer_upload(store_, {class_code_, computer, utc_now()}, upload_path, request.body);
}

HttpAnswer HubService::answer_teacher(const HttpRequest& request, const std::string& path) {
    // The session token is read once from the Cookie header and used by state, sign-out and class.
    const std::string token = session_cookie(request.header("Cookie"));
    if (path == "state") {
        if (request.method != "GET") return wrong_method("GET");
        return json_answer(200,
                           {{"password_set", access_.password_set()}, {"signed_in", access_.session_valid(token)}});
    }
    if (path == "sign-in") {
        if (request.method != "POST") return wrong_method("POST");
        // A sign-in body above 4096 bytes is refused before it is decoded.
        if (request.body.size() > 4096) return refusal(413, "too long");
        const auto form = decode_form(request.body);
        // A body that is not a form, or has no text under password, signs in with an empty
        // password instead of being refused.
        const std::string password = form && form->contains("password") && (*form)["password"].is_string()
                                         ? (*form)["password"].get<std::string>()
                                         : "";
        const auto result = access_.sign_in(password);
        switch (result.outcome) {
        case TeacherAccess::SignIn::Outcome::signed_in: {
            HttpAnswer answer = json_answer(200, {{"signed_in", true}});
            // The session cookie lasts 43200 seconds (twelve hours), is hidden from page scripts
            // and is sent only on same-site requests.
            answer.headers.emplace_back("Set-Cookie", std::string(TeacherAccess::cookie_name) + "=" + result.token +
                                                          "; Path=/; HttpOnly; SameSite=Strict; Max-Age=43200");
            return answer;
        }
        case TeacherAccess::SignIn::Outcome::no_password: return refusal(409, "no password set");
        case TeacherAccess::SignIn::Outcome::wrong:
        // Both refusals report the same wait: 401 for a wrong password and 429 for a try made too
        // soon, with the wait's count in the body and in Retry-After.
        case TeacherAccess::SignIn::Outcome::too_soon: {
            const bool wrong = result.outcome == TeacherAccess::SignIn::Outcome::wrong;
            HttpAnswer answer = json_answer(
                wrong ? 401 : 429, {{"err", wrong ? "wrong password" : "too soon"}, {"wait", result.wait.count()}});
            answer.headers.emplace_back("Retry-After", std::to_string(result.wait.count()));
            return answer;
        }
        }
    }
    if (path == "sign-out") {
        if (request.method != "POST") return wrong_method("POST");
        // Sign-out always answers signed out and clears the cookie with Max-Age=0, whatever token
        // was sent.
        access_.sign_out(token);
        HttpAnswer answer = json_answer(200, {{"signed_in", false}});
        answer.headers.emplace_back(
            "Set-Cookie", std::string(TeacherAccess::cookie_name) + "=; Path=/; HttpOnly; SameSite=Strict; Max-Age=0");
        return answer;
    }
    if (path == "class") {
        if (request.method != "GET") return wrong_method("GET");
        if (!access_.session_valid(token)) return refusal(401, "sign in first");
        return {200, {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}}, class_data()};
    }
    return refusal(404, "nothing here");
}

// Every record and profile of the class, with the texts of the questions its records got wrong.
std::string HubService::class_data() {
    // call_once makes the snapshot read happen only on the first class request, even when requests
    // are answered at the same time; later calls reuse questions_.
    std::call_once(questions_read_, [this] { questions_ = read_question_texts(snapshot_()); });
    json records = json::array(), profiles = json::array(), questions = json::object();
    for (const HeldRecord& held : store_.class_records(class_code_)) {
        // Parsing without exceptions turns a stored record that is not JSON into a discarded
        // value. That value is still listed, but it is then skipped for question texts.
        json record = json::parse(held.record.json, nullptr, false);
        records.push_back({{"computer", held.source.computer},
                           {"class", held.source.school_class},
                           {"list", held.record.list},
                           {"profile", held.profile_name},
                           {"record", record}});
        if (!record.is_object() || !record.contains("report") || !record["report"].is_object()) continue;
        // A report with no "wrong" entry gives an empty list, so no lookup follows.
        const json& wrong = record["report"].value("wrong", json::array());
        const auto by_class = questions_.find(held.source.school_class);
        if (by_class == questions_.end() || !wrong.is_array()) continue;
        const auto by_subject = by_class->second.find(held.record.subject);
        if (by_subject == by_class->second.end()) continue;
        for (const json& entry : wrong) {
            if (!entry.is_object() || !entry.contains("qn_id") || !entry["qn_id"].is_string()) continue;
            const auto text = by_subject->second.find(entry["qn_id"].get<std::string>());
            // Only the questions that some record got wrong are sent, keyed by class, subject and
            // question id.
            if (text != by_subject->second.end())
                questions[held.source.school_class][held.record.subject][text->first] = text->second;
        }
    }
    for (const auto& [source, profile] : store_.class_profiles(class_code_))
        profiles.push_back({{"computer", source.computer},
                            {"class", source.school_class},
                            {"id", profile.id},
                            {"name", profile.name}});
    // The replace handler puts replacement characters in place of invalid UTF-8, so dump does not
    // throw.
    return json{{"records", records}, {"profiles", profiles}, {"questions", questions}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
}

}  // namespace zelu::hub
