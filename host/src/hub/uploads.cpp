/*
 * Files the form-encoded uploads sent to the four known paths. answer_upload decodes the body and
 * chooses a handler by path: scores, pupil profiles or one of three mock lists. Each handler turns
 * JSON into ScoreRecord or Profile rows, files them through HubStore, and answers with a JSON
 * status. A self_update answer carries the hub's fuller copy when the sender holds less than the
 * hub. Each handler reads and checks the whole body before its first store call, so Unreadable and
 * json errors become 400 answers.
 */
#include "uploads.h"

#include "form_body.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace zelu::hub {
namespace {

using nlohmann::json;

// Maps each mock path to the list name stored with its records.
const std::map<std::string, std::string> mock_lists = {
    {"Misc/backup_school_mock", "school-mock"},
    {"Misc/backup_country_mock", "country-mock"},
    {"Misc/backup_teacher_mock", "teacher-mock"},
};
constexpr const char* score_path = "Misc/backup_udata";
constexpr const char* pupils_path = "Misc/backup_pupils";
// The fields a mock upload adds to each record of the mock score list.
constexpr const char* mock_additions[] = {"class", "category", "percentage", "subject_id"};

// Not an upload the hub can file: nothing was kept.
struct Unreadable {
    // Returned to the client as the "err" field of a 400 answer.
    std::string why;
};

HttpAnswer json_answer(int status, const json& body) {
    return {status, {{"Content-Type", "application/json"}}, body.dump()};
}

// The result refers into `record`, so it lives only as long as the record does.
const std::string& text_field(const json& record, const char* name) {
    const auto field = record.find(name);
    if (field == record.end() || !field->is_string()) throw Unreadable{std::string("no text ") + name};
    return field->get_ref<const std::string&>();
}

// The list under `name`: absent means empty (a form leaves empty lists out).
const json& list_field(const json& record, const char* name) {
    // A static empty array so that a reference can be returned for absent fields.
    static const json empty = json::array();
    const auto field = record.find(name);
    if (field == record.end()) return empty;
    if (!field->is_array()) throw Unreadable{std::string(name) + " is not a list"};
    return *field;
}

// Takes the record by value so removing the mock fields leaves the caller's JSON unchanged. The
// _date must be all digits, which the store's numeric date ordering relies on.
ScoreRecord score_record(const std::string& list, json record) {
    if (!record.is_object()) throw Unreadable{"a score record is not a record"};
    ScoreRecord out{list, text_field(record, "_date"), text_field(record, "subject"), text_field(record, "topic"), ""};
    if (out.date.empty() || out.date.find_first_not_of("0123456789") != std::string::npos)
        throw Unreadable{"a score record's _date is not a moment"};
    if (list != "scores")
        for (const char* name : mock_additions) record.erase(name);
    out.json = record.dump();
    return out;
}

json records_json(const std::vector<ScoreRecord>& records) {
    json out = json::array();
    // Re-parses each record's stored JSON text into the answer array.
    for (const ScoreRecord& record : records) out.push_back(json::parse(record.json));
    return out;
}

std::string exam_of(const ScoreRecord& record) {
    // Dumping a JSON array keeps subject and topic apart unambiguously, giving e.g.
    // ["Maths","Fractions"].
    return json::array({record.subject, record.topic}).dump();
}

HttpAnswer answer_scores(HubStore& store, const Upload& upload, const json& body) {
    // Checked with contains first, because const operator[] requires the key to exist.
    const json& user = body.contains("user") ? body["user"] : json();
    if (!user.is_object()) throw Unreadable{"no user record"};
    const Source source{upload.class_code, upload.computer, text_field(user, "class")};
    std::vector<ScoreRecord> records;
    for (const json& record : list_field(body, "quiz")) records.push_back(score_record("scores", record));
    store.file_scores(upload, source, records);
    // The computer's learner profiles are asked for after every score upload.
    const auto held = store.records(source, "scores");
    // The hub holds more records for this class than were sent, for example 5 against 3, so all
    // held records are sent back.
    if (records.size() < held.size())
        return json_answer(200, {{"status", "self_update"}, {"db", records_json(held)}, {"pupils", "wanted"}});
    return json_answer(200, {{"status", "updated"}, {"pupils", "wanted"}});
}

// The hub's copy of a mock score list: the first attempt at each exam, as the views keep it.
std::vector<ScoreRecord> first_attempts(const std::vector<ScoreRecord>& held) {
    // held comes from the store ordered by date, so the first record kept for each exam is its
    // earliest attempt.
    std::set<std::string> seen;
    std::vector<ScoreRecord> out;
    for (const ScoreRecord& record : held)
        if (seen.insert(exam_of(record)).second) out.push_back(record);
    return out;
}

HttpAnswer answer_mocks(HubStore& store, const Upload& upload, const std::string& list, const json& body) {
    const json& sent = list_field(body, "new_data");
    std::string school_class;
    std::vector<ScoreRecord> records;
    for (const json& record : sent) {
        if (!record.is_object()) throw Unreadable{"a mock record is not a record"};
        const std::string& record_class = text_field(record, "class");
        // Every mock record in one upload must name the same class, which becomes the Source's
        // class.
        if (!school_class.empty() && record_class != school_class) throw Unreadable{"mock records of two classes"};
        school_class = record_class;
        records.push_back(score_record(list, record));
    }
    if (records.empty()) {
        // An empty upload is still kept, but files no records.
        store.keep_upload(upload);
        return json_answer(200, {{"status", "updated"}});
    }
    const Source source{upload.class_code, upload.computer, school_class};
    std::set<std::string> held_attempts, held_exams;
    for (const ScoreRecord& record : store.records(source, list)) {
        // An attempt is identified by exam plus date, and an exam by subject and topic alone.
        held_attempts.insert(exam_of(record) + record.date);
        held_exams.insert(exam_of(record));
    }
    bool new_exam = false, another_attempt = false;
    std::set<std::string> sent_exams;
    for (const ScoreRecord& record : records) {
        sent_exams.insert(exam_of(record));
        if (held_attempts.count(exam_of(record) + record.date)) continue;
        (held_exams.count(exam_of(record)) ? another_attempt : new_exam) = true;
    }
    store.file_scores(upload, source, records);
    if (new_exam) return json_answer(200, {{"message", "success"}});
    if (another_attempt) return json_answer(200, {{"status", "taken"}});
    const auto copy = first_attempts(store.records(source, list));
    // Nothing new was sent; if the hub's first-attempt copy has more exams than were sent, the
    // client gets that copy.
    if (sent_exams.size() < copy.size())
        return json_answer(200, {{"status", "self_update"}, {"db", records_json(copy)}});
    return json_answer(200, {{"status", "updated"}});
}

HttpAnswer answer_pupils(HubStore& store, const Upload& upload, const json& body) {
    const Source source{upload.class_code, upload.computer, text_field(body, "class")};
    std::vector<Profile> profiles;
    for (const json& profile : list_field(body, "profiles")) {
        if (!profile.is_object()) throw Unreadable{"a profile is not a record"};
        // A profile's name is optional and defaults to empty.
        profiles.push_back({text_field(profile, "id"), profile.value("name", "")});
    }
    std::vector<ProfileScore> entries;
    for (const json& entry : list_field(body, "entries")) {
        if (!entry.is_object() || !entry.contains("score") || !entry["score"].is_object())
            throw Unreadable{"a profile score entry is not a record"};
        const json& score = entry["score"];
        // The score's topic and the entry's name are optional, and both default to empty.
        entries.push_back({text_field(score, "date"), text_field(score, "subject"), score.value("topic", ""),
                           entry.value("name", "")});
    }
    store.file_profiles(upload, source, profiles, entries);
    return json_answer(200, {{"status", "updated"}});
}

}  // namespace

bool is_upload_path(const std::string& path) {
    return path == score_path || path == pupils_path || mock_lists.count(path) != 0;
}

HttpAnswer answer_upload(HubStore& store, const UploadOrigin& origin, const std::string& path,
                         const std::string& body) {
    // The raw body is kept as received, whatever the handlers make of it.
    const Upload upload{origin.received_at, origin.class_code, origin.computer, path, body};
    try {
        const auto form = decode_form(body);
        if (!form) throw Unreadable{"the body is not a well-formed form"};
        // dump throws json's type_error on invalid UTF-8, which becomes a 400 before anything is
        // filed.
        form->dump();  // throws on text that is not UTF-8
        if (path == score_path) return answer_scores(store, upload, *form);
        if (path == pupils_path) return answer_pupils(store, upload, *form);
        // Expects a path accepted by is_upload_path; for any other path, at throws out_of_range,
        // which neither catch below handles.
        return answer_mocks(store, upload, mock_lists.at(path), *form);
    } catch (const Unreadable& problem) {
        return json_answer(400, {{"err", problem.why}});
    } catch (const nlohmann::json::exception&) {
        return json_answer(400, {{"err", "a field has the wrong shape"}});
    }
}

}  // namespace zelu::hub
