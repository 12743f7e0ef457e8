// Where the hub keeps what the pupils' computers upload. The database does the merging: every
// write of one upload is one transaction, and records are kept by their identity under a unique
// key, so sending a record again, or a shorter list, never changes or deletes anything held.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelu::hub {

// Which computer of which class sent something: the class code and the computer's name from the
// upload's address, and the class (the account's `class`) from its body.
struct Source {
    std::string class_code;
    std::string computer;
    std::string school_class;
};

// One upload exactly as it arrived.
struct Upload {
    std::string received_at;  // ISO 8601, UTC
    std::string class_code;
    std::string computer;
    std::string path;  // "Misc/backup_udata", ...
    std::string body;
};

// A score record of one list of one computer: its identity and the record as JSON text.
// `list` is "scores" for the score list, else the mock kind ("school-mock", ...).
struct ScoreRecord {
    std::string list;
    std::string date;  // the record's `_date`
    std::string subject;
    std::string topic;
    std::string json;
};

// A learner profile of one computer, and the test a profile score entry files under its name.
struct Profile {
    std::string id;
    std::string name;
};
struct ProfileScore {
    std::string date;
    std::string subject;
    std::string topic;
    std::string name;
};

// A record as the teacher's view reads it: where it came from, and under which profile name
// the computer filed it (empty when no profile entry names it).
struct HeldRecord {
    Source source;
    ScoreRecord record;
    std::string profile_name;
};

class HubStore {
public:
    virtual ~HubStore() = default;

    // Keeps the upload and merges its records (all of one source); returns how many records
    // were new. Either all of it is written or, on an exception, none.
    virtual std::size_t file_scores(const Upload& upload, const Source& source,
                                    const std::vector<ScoreRecord>& records) = 0;
    // Keeps the upload and merges the computer's profiles (a known id takes the name sent)
    // and profile score entries.
    virtual void file_profiles(const Upload& upload, const Source& source, const std::vector<Profile>& profiles,
                               const std::vector<ProfileScore>& entries) = 0;
    // Keeps an upload that filed nothing (a body the hub could not read is not kept at all).
    virtual void keep_upload(const Upload& upload) = 0;

    // One list of one source, in `_date` order.
    virtual std::vector<ScoreRecord> records(const Source& source, const std::string& list) const = 0;
    // Every record and profile of a class code, for the teacher's view.
    virtual std::vector<HeldRecord> class_records(const std::string& class_code) const = 0;
    virtual std::vector<std::pair<Source, Profile>> class_profiles(const std::string& class_code) const = 0;
    virtual std::size_t upload_count() const = 0;

    // The hub's own values (its class code, the teacher's password hash).
    virtual std::optional<std::string> value(const std::string& name) const = 0;
    virtual void set_value(const std::string& name, const std::string& value) = 0;
};

// The SQLite store in `file` (made with its tables when missing), in WAL mode.
std::unique_ptr<HubStore> open_sqlite_store(const std::string& file);

}  // namespace zelu::hub
