// The hub's store in one SQLite file: WAL journal, every upload one transaction, bound
// parameters only. One connection, used by one request at a time.
#include "hub_store.h"

#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

namespace zelu::hub {
namespace {

// The UNIQUE keys drive the INSERT OR IGNORE and upsert statements below. A score record keeps the
// version from the first upload that filed it. A profile's name follows the latest upload. Every
// upload body is kept in uploads whether or not it filed anything.
constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS uploads (
  id INTEGER PRIMARY KEY,
  received_at TEXT NOT NULL,
  class_code TEXT NOT NULL,
  computer TEXT NOT NULL,
  path TEXT NOT NULL,
  body BLOB NOT NULL
);
CREATE TABLE IF NOT EXISTS score_records (
  class_code TEXT NOT NULL,
  computer TEXT NOT NULL,
  school_class TEXT NOT NULL,
  list TEXT NOT NULL,
  date TEXT NOT NULL,
  subject TEXT NOT NULL,
  topic TEXT NOT NULL,
  record TEXT NOT NULL,
  upload_id INTEGER NOT NULL REFERENCES uploads(id),
  UNIQUE (class_code, computer, school_class, list, date, subject, topic)
);
CREATE TABLE IF NOT EXISTS profiles (
  class_code TEXT NOT NULL,
  computer TEXT NOT NULL,
  school_class TEXT NOT NULL,
  id TEXT NOT NULL,
  name TEXT NOT NULL,
  UNIQUE (class_code, computer, school_class, id)
);
CREATE TABLE IF NOT EXISTS profile_scores (
  class_code TEXT NOT NULL,
  computer TEXT NOT NULL,
  school_class TEXT NOT NULL,
  date TEXT NOT NULL,
  subject TEXT NOT NULL,
  topic TEXT NOT NULL,
  name TEXT NOT NULL,
  UNIQUE (class_code, computer, school_class, date, subject, topic)
);
CREATE TABLE IF NOT EXISTS hub_values (
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
)sql";

// Owns one prepared statement and finalizes it on destruction. Each bind fills the next
// placeholder, counting from 1, so binds must follow the SQL's placeholder order, and a statement
// is bound only once.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("hub store: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound.
        sqlite3_bind_text(statement_, ++bound_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind_blob(const std::string& bytes) {
        sqlite3_bind_blob(statement_, ++bound_, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(sqlite3_int64 number) {
        sqlite3_bind_int64(statement_, ++bound_, number);
        return *this;
    }
    // True while a row is there to read.
    bool step() {
        const int result = sqlite3_step(statement_);
        // A row is ready to read with text() or number(); SQLITE_DONE means the statement has
        // finished.
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("hub store: ") + sqlite3_errmsg(db_));
    }
    std::string text(int column) const {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        // A NULL column gives an empty string. The length comes from sqlite3_column_bytes, so
        // embedded zero bytes are kept.
        return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                    : std::string();
    }
    sqlite3_int64 number(int column) const { return sqlite3_column_int64(statement_, column); }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    int bound_ = 0;
};

class SqliteStore : public HubStore {
public:
    explicit SqliteStore(const std::string& file) {
        // FULLMUTEX serializes SQLite's own use of the connection; the class's mutex_ additionally
        // keeps each method's statements and transaction together.
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            // A failed open can still leave a handle that carries the error message, so it is read
            // before the handle is closed.
            const std::string problem = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("hub store " + file + ": " + problem);
        }
        // For up to 5000 ms a locked database is waited for instead of failing at once with
        // SQLITE_BUSY.
        sqlite3_busy_timeout(db_, 5000);
        // WAL must be set before the schema is run. FULL sync makes each commit durable.
        // foreign_keys makes every score record's upload_id name an existing upload.
        execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
        // IF NOT EXISTS lets an existing file open without error and leaves its tables as they
        // are.
        execute(schema);
    }
    ~SqliteStore() override { sqlite3_close(db_); }

    std::size_t file_scores(const Upload& upload, const Source& source,
                            const std::vector<ScoreRecord>& records) override {
        std::lock_guard lock(mutex_);
        // Any exception before commit() rolls back everything, including the upload row.
        Transaction transaction(*this);
        // The upload row is inserted first so its id exists when the score records refer to it.
        const sqlite3_int64 upload_id = insert_upload(upload);
        std::size_t added = 0;
        for (const ScoreRecord& record : records) {
            Statement insert(db_,
                             "INSERT OR IGNORE INTO score_records (class_code, computer, school_class, list, date, "
                             "subject, topic, record, upload_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
            insert.bind(source.class_code).bind(source.computer).bind(source.school_class).bind(record.list);
            insert.bind(record.date).bind(record.subject).bind(record.topic).bind(record.json).bind(upload_id);
            insert.step();
            // sqlite3_changes is 1 for a new record and 0 for one that was ignored. So if 5
            // records are sent and 3 are already held, the method returns 2.
            added += static_cast<std::size_t>(sqlite3_changes(db_));
        }
        transaction.commit();
        return added;
    }

    void file_profiles(const Upload& upload, const Source& source, const std::vector<Profile>& profiles,
                       const std::vector<ProfileScore>& entries) override {
        std::lock_guard lock(mutex_);
        Transaction transaction(*this);
        insert_upload(upload);
        for (const Profile& profile : profiles) {
            // A profile already held for this source keeps its row, and only its name is replaced.
            Statement upsert(
                db_,
                "INSERT INTO profiles (class_code, computer, school_class, id, name) VALUES (?, ?, ?, ?, ?) "
                "ON CONFLICT (class_code, computer, school_class, id) DO UPDATE SET name = excluded.name");
            upsert.bind(source.class_code).bind(source.computer).bind(source.school_class).bind(profile.id);
            upsert.bind(profile.name).step();
        }
        for (const ProfileScore& entry : entries) {
            // An entry already held keeps its first name; later duplicates are ignored.
            Statement insert(db_,
                             "INSERT OR IGNORE INTO profile_scores (class_code, computer, school_class, date, subject, "
                             "topic, name) VALUES (?, ?, ?, ?, ?, ?, ?)");
            insert.bind(source.class_code).bind(source.computer).bind(source.school_class).bind(entry.date);
            insert.bind(entry.subject).bind(entry.topic).bind(entry.name).step();
        }
        transaction.commit();
    }

    void keep_upload(const Upload& upload) override {
        std::lock_guard lock(mutex_);
        // One insert with no explicit transaction, so SQLite commits it on its own.
        insert_upload(upload);
    }

    std::vector<ScoreRecord> records(const Source& source, const std::string& list) const override {
        std::lock_guard lock(mutex_);
        // Dates are digit strings, so the CAST sorts them by number: "999" comes before "1000",
        // although text order would reverse them. rowid breaks ties in insertion order.
        Statement select(db_,
                         "SELECT date, subject, topic, record FROM score_records WHERE class_code = ? AND computer = ? "
                         "AND school_class = ? AND list = ? ORDER BY CAST(date AS INTEGER), date, rowid");
        select.bind(source.class_code).bind(source.computer).bind(source.school_class).bind(list);
        std::vector<ScoreRecord> out;
        while (select.step()) out.push_back({list, select.text(0), select.text(1), select.text(2), select.text(3)});
        return out;
    }

    std::vector<HeldRecord> class_records(const std::string& class_code) const override {
        std::lock_guard lock(mutex_);
        // The LEFT JOIN keeps records that have no matching profile score, and gives them an empty
        // name. Rows are grouped by computer, then ordered by date.
        Statement select(db_,
                         "SELECT r.computer, r.school_class, r.list, r.date, r.subject, r.topic, r.record, "
                         "COALESCE(p.name, '') FROM score_records r LEFT JOIN profile_scores p ON "
                         "p.class_code = r.class_code AND p.computer = r.computer AND p.school_class = r.school_class "
                         "AND p.date = r.date AND p.subject = r.subject AND p.topic = r.topic "
                         "WHERE r.class_code = ? ORDER BY r.computer, CAST(r.date AS INTEGER), r.rowid");
        select.bind(class_code);
        std::vector<HeldRecord> out;
        while (select.step()) {
            // The fields are built as Source, then ScoreRecord, then name, matching the select's
            // column order.
            out.push_back({{class_code, select.text(0), select.text(1)},
                           {select.text(2), select.text(3), select.text(4), select.text(5), select.text(6)},
                           select.text(7)});
        }
        return out;
    }

    std::vector<std::pair<Source, Profile>> class_profiles(const std::string& class_code) const override {
        std::lock_guard lock(mutex_);
        // Ids are ordered by number within each computer, so "10" comes after "9".
        Statement select(db_,
                         "SELECT computer, school_class, id, name FROM profiles WHERE class_code = ? "
                         "ORDER BY computer, CAST(id AS INTEGER)");
        select.bind(class_code);
        std::vector<std::pair<Source, Profile>> out;
        while (select.step())
            out.push_back({{class_code, select.text(0), select.text(1)}, {select.text(2), select.text(3)}});
        return out;
    }

    std::size_t upload_count() const override {
        std::lock_guard lock(mutex_);
        // COUNT(*) always yields exactly one row, so the single step() is enough.
        Statement count(db_, "SELECT COUNT(*) FROM uploads");
        count.step();
        return static_cast<std::size_t>(count.number(0));
    }

    std::optional<std::string> value(const std::string& name) const override {
        std::lock_guard lock(mutex_);
        Statement select(db_, "SELECT value FROM hub_values WHERE name = ?");
        select.bind(name);
        // No row means the name was never set.
        if (!select.step()) return std::nullopt;
        return select.text(0);
    }

    void set_value(const std::string& name, const std::string& value) override {
        std::lock_guard lock(mutex_);
        Statement upsert(db_,
                         "INSERT INTO hub_values (name, value) VALUES (?, ?) "
                         "ON CONFLICT (name) DO UPDATE SET value = excluded.value");
        upsert.bind(name).bind(value).step();
    }

private:
    // Rolls back unless committed.
    class Transaction {
    public:
        // IMMEDIATE takes the write lock at the start, so another connection cannot write between
        // this transaction's reads and writes. With the busy timeout it waits for that lock.
        explicit Transaction(SqliteStore& store) : store_(store) { store_.execute("BEGIN IMMEDIATE"); }
        ~Transaction() {
            // Calls sqlite3_exec directly, not execute(), because execute() throws and a
            // destructor must not. If commit() throws, done_ stays false and the work is rolled
            // back here.
            if (!done_) sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        void commit() {
            store_.execute("COMMIT");
            done_ = true;
        }

    private:
        SqliteStore& store_;
        bool done_ = false;
    };

    void execute(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string problem = message ? message : "unknown error";
            // The error text is allocated by SQLite and must be freed with sqlite3_free.
            sqlite3_free(message);
            throw std::runtime_error("hub store: " + problem);
        }
    }

    sqlite3_int64 insert_upload(const Upload& upload) {
        Statement insert(db_,
                         "INSERT INTO uploads (received_at, class_code, computer, path, body) VALUES (?, ?, ?, ?, ?)");
        insert.bind(upload.received_at).bind(upload.class_code).bind(upload.computer).bind(upload.path);
        insert.bind_blob(upload.body).step();
        // The id is read from the connection, so callers hold mutex_ to make it this insert's own
        // id.
        return sqlite3_last_insert_rowid(db_);
    }

    sqlite3* db_ = nullptr;
    // Mutable so that the const reading methods can also lock it.
    mutable std::mutex mutex_;
};

}  // namespace

// Opening or creating the file and setting up the schema happen in the constructor, so failures
// throw here.
std::unique_ptr<HubStore> open_sqlite_store(const std::string& file) {
    return std::make_unique<SqliteStore>(file);
}

}  // namespace zelu::hub
