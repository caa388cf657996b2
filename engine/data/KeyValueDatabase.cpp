/*
 * Keeps typed values under text keys in a one-table SQLite file, and brings that file to a usable
 * state while the object is built. The path constructor runs OpenOrRecover, which puts a new store
 * in place if nothing is there and then calls TryOpen; that checks the file and its schema and
 * prepares the statements before access_ marks it usable. A damaged file is moved aside and
 * replaced once, while an inaccessible one is tried again for reading. Reads need their prepared
 * statement, writes need access_ to be ReadWrite, and a successful write is announced through
 * StoreWrites.
 */
#include "engine/data/KeyValueDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/data/CorruptFile.h"
#include "engine/data/StoreWrites.h"

namespace sh {

namespace {

// A successful write is announced, for platforms that must copy the file out.
bool Written(bool ok) {
    if (ok) StoreWrites::Notify();
    return ok;
}

// Stored as user_version and compared on opening. Raising it without a migration step makes older
// stores fail CheckSchema as Corrupt, and they are then moved aside.
constexpr int kSchemaVersion = 1;
// How long SQLite keeps retrying a locked database before a call fails with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 250;

// STRICT keeps every value exactly as bound: no affinity turns a text "12" into a number.
constexpr const char* kCreateSchema =
    "CREATE TABLE entries("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL, "
    "value ANY NOT NULL) STRICT";

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff gives 11, SQLITE_CORRUPT.
bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Every byte outside the unreserved set is percent-encoded, so no path can add URI parameters.
std::string FileUri(const std::string& path, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    // The bytes must be unsigned: with a signed char, a byte from 0x80 up would be negative and
    // index outside the hex table below.
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            // High half first, then low: '?' is 0x3F, so it becomes "%3F" and cannot start the
            // query part early.
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

// Resets a statement when a call is done with it, whatever path it leaves by.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    // The reset also ends the read a SELECT holds open when it stops at its first row. Clearing
    // the bindings drops pointers into the caller's memory, which SQLITE_STATIC left uncopied.
    ~StatementUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* s_;
};

// SQLITE_STATIC means SQLite does not copy the text, so it must outlive the statement's use.
// Callers create a StatementUse before binding, which clears the pointer before their own
// arguments go away.
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty text must stay a text.
    return sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// A directory, pipe or device where the store or one of its companions belongs: opening a
// pipe would block for good, and none of them may be moved aside as if damaged.
std::optional<std::string> NotRegular(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string p = path + suffix;
        struct stat st {};
        // stat follows links, so a link to a regular file passes. A name that cannot be examined
        // is skipped here and left for the open to judge.
        if (::stat(p.c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
        return p + (S_ISDIR(st.st_mode) ? " is a directory" : " is not a regular file");
    }
    return std::nullopt;
}

// True when nothing at all is at `path` (and so a new store may be put there whole).
bool Absent(const std::string& path) {
    struct stat st {};
    // lstat sees a dangling link as something present, and an error other than ENOENT, such as a
    // refused folder, does not count as absent either.
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// Flushes a file (or folder) to the disk; false when it cannot be opened or flushed.
bool Flush(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "save.db" gives ".", "/save.db" gives "/" and "/a/save.db" gives "/a".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Opens nothing and leaves path_ empty, which CheckWritable prints as "(none)".
KeyValueDatabase::KeyValueDatabase(Config config) : config_(std::move(config)) {}

KeyValueDatabase::KeyValueDatabase(std::string path, Config config)
    : path_(std::move(path)), config_(std::move(config)) {
    OpenOrRecover();
}

KeyValueDatabase::~KeyValueDatabase() {
    CloseConnection(false);
}

// Statements are finalized before the connection, since sqlite3_close_v2 would otherwise keep it
// alive until the last one is gone. Finalizing null does nothing and the pointers are cleared, so
// repeated calls are fine: TryOpen calls this before opening and again on failure.
void KeyValueDatabase::CloseConnection(bool skipCheckpoint) {
    for (sqlite3_stmt** s : {&get_, &has_, &put_, &delete_, &deleteAll_, &list_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_ != nullptr) {
        // A file judged damaged is left exactly as found: no checkpoint writes into it.
        if (skipCheckpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    access_ = StoreAccess::Closed;
}

void KeyValueDatabase::OpenOrRecover() {
    const std::string& label = config_.label;
    if (auto odd = NotRegular(path_)) {
        Log::Error(label, ": ", *odd, "; it is left alone, reads give defaults and saves will fail");
        return;
    }
    // A false result is no error: SQLITE_OPEN_CREATE below then makes the file if it is missing,
    // and CheckSchema fills it in place.
    const bool created = CreateWhole();
    OpenResult result = TryOpen(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true);
    // CheckSchema logs the same message when it fills a blank file itself, so a new store is
    // reported once by either route.
    if (created && result == OpenResult::Ok) Log::Info(label, ": created a new store at ", path_);
    if (result == OpenResult::Corrupt) {
        const std::string why = problem_;
        movedAsideTo_ = MoveAsideCorruptFile(path_);
        // TryOpen has already closed the connection, so returning here leaves access_ at Closed
        // and later writes are refused.
        if (!movedAsideTo_) {
            Log::Error(label, ": ", path_, " is damaged (", why,
                       ") and could not be moved aside; it is left untouched and nothing will be saved");
            return;
        }
        Log::Error(label, ": ", path_, " is damaged (", why, "); moved it aside to ", *movedAsideTo_,
                   " and started a fresh store");
        // The old file and its companions have left the path, so the quick way of building a store
        // can be tried again. There is no third round: a second Corrupt result gives up.
        CreateWhole();
        result = TryOpen(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true);
        if (result == OpenResult::Corrupt) {
            Log::Error(label, ": the fresh store at ", path_, " failed too (", problem_,
                       "); nothing will be saved");
            return;
        }
    }
    // Also reached when the fresh store made after a recovery turns out to be inaccessible.
    if (result == OpenResult::Inaccessible) {
        Log::Warning(label, ": cannot open ", path_, " for writing (", problem_, "); trying read-only");
        // From here on nothing is moved aside: a Corrupt result from a read-only attempt is
        // handled like any other failure.
        result = TryOpen(path_, SQLITE_OPEN_READONLY, false);
        // A WAL file needs its shared-memory companion even to read; without a writable directory
        // only an immutable open can still read what was checkpointed.
        if (result != OpenResult::Ok) {
            result =
                TryOpen(FileUri(path_, "mode=ro&immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false);
        }
        if (result == OpenResult::Ok) {
            Log::Warning(label, ": ", path_, " is read-only; values can be read but saves will fail");
        } else {
            Log::Error(label, ": ", path_, " is unavailable (", problem_,
                       "); reads give defaults and saves will fail");
        }
    }
}

KeyValueDatabase::OpenResult KeyValueDatabase::TryOpen(const std::string& uri, int flags, bool writable) {
    CloseConnection(false);
    const int rc = sqlite3_open_v2(uri.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it holds the
        // message, so the text is copied before CloseConnection releases it. Without a connection
        // only the code's general text is left.
        problem_ = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        CloseConnection(true);
        return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Inaccessible;
    }
    const OpenResult result = CheckAndPrepare(writable);
    if (result != OpenResult::Ok) {
        CloseConnection(true);
        return result;
    }
    // Set only once CheckAndPrepare has prepared all the statements. That is why Put, Delete and
    // DeleteAll can rely on CheckWritable alone, while Get, Has and Entries test their statement
    // for null.
    access_ = writable ? StoreAccess::ReadWrite : StoreAccess::ReadOnly;
    return OpenResult::Ok;
}

KeyValueDatabase::OpenResult KeyValueDatabase::CheckAndPrepare(bool writable) {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // SQLite may open a write-protected file read-only although READWRITE was asked for, and still
    // report success. Calling that Inaccessible sends OpenOrRecover to its read-only attempts.
    if (writable && sqlite3_db_readonly(db_, "main") == 1) {
        problem_ = "the file is read-only";
        return OpenResult::Inaccessible;
    }

    // Pass every failure's code through one place to tell damage from lack of access.
    auto fail = [this](int rc) {
        problem_ = sqlite3_errmsg(db_);
        return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Inaccessible;
    };

    sqlite3_stmt* check = nullptr;
    // Opening does not yet read the file's content, so a file that is no database typically shows
    // itself at this first query, as SQLITE_NOTADB.
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    std::string verdict;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* line = sqlite3_column_text(check, 0);
        if (!verdict.empty()) verdict += "; ";
        verdict += line != nullptr ? reinterpret_cast<const char*>(line) : "";
    }
    sqlite3_finalize(check);
    // The loop also ends on errors such as SQLITE_BUSY. Those must be sorted by their code before
    // the verdict is looked at, or a half-read answer would pass for damage.
    if (rc != SQLITE_DONE) return fail(rc);
    // A sound file gives the single row "ok". Problems come one per row and are joined, as in "a;
    // b", so any other text, even none, means damage; 200 bytes of it are enough for the log.
    if (verdict != "ok") {
        problem_ = "quick check: " + verdict.substr(0, 200);
        return OpenResult::Corrupt;
    }

    const OpenResult schema = CheckSchema(writable);
    if (schema != OpenResult::Ok) return schema;
    // The statements name the entries table, so they can be compiled only after CheckSchema has
    // found or created it.
    if (!Prepare()) return fail(sqlite3_errcode(db_));
    return OpenResult::Ok;
}

KeyValueDatabase::OpenResult KeyValueDatabase::CheckSchema(bool writable) {
    // Reads the first column of the first row. A query without a row ends with SQLITE_DONE, which
    // is not SQLITE_OK, so callers treat it as a failure.
    auto single = [this](const char* sql, int64_t& out) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(s);
            if (rc == SQLITE_ROW) {
                out = sqlite3_column_int64(s, 0);
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(s);
        return rc;
    };
    auto fail = [this](int rc) {
        problem_ = sqlite3_errmsg(db_);
        return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Inaccessible;
    };

    int64_t appId = 0, version = 0, objects = 0, columnsOk = 0, strict = 0;
    int rc = single("PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = single("PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = single("SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) return fail(rc);

    // Only a file with no marks and no tables counts as blank and may be filled. One with ids 0
    // and 0 but three objects belongs to something else; it goes on to the comparison below, where
    // version 0 differs from 1.
    if (appId == 0 && version == 0 && objects == 0) {
        if (!writable) {
            problem_ = "the file holds no store and cannot be written";
            return OpenResult::Inaccessible;
        }
        if (!CreateSchema()) return fail(sqlite3_errcode(db_));
        Log::Info(config_.label, ": created a new store at ", path_);
        return OpenResult::Ok;
    }

    // Mirrors kCreateSchema column by column, so the two must change together. A missing table
    // yields no rows and a count of 0 rather than an error.
    rc = single(
        "SELECT count(*) FROM pragma_table_info('entries') WHERE "
        "(cid = 0 AND name = 'key' AND type = 'TEXT' AND \"notnull\" = 1 AND pk = 1) OR "
        "(cid = 1 AND name = 'type' AND type = 'TEXT' AND \"notnull\" = 1 AND pk = 0) OR "
        "(cid = 2 AND name = 'value' AND type = 'ANY' AND \"notnull\" = 1 AND pk = 0)",
        columnsOk);
    if (rc == SQLITE_OK) {
        rc = single(
            "SELECT count(*) FROM pragma_table_list WHERE schema = 'main' AND name = 'entries' AND strict = "
            "1",
            strict);
    }
    if (rc != SQLITE_OK) return fail(rc);
    // The total is needed beside the matches: a table with an extra fourth column has columnsOk 3
    // but columns 4, and is refused.
    int64_t columns = 0;
    rc = single("SELECT count(*) FROM pragma_table_info('entries')", columns);
    if (rc != SQLITE_OK) return fail(rc);

    // A store of another application or version is reported as Corrupt too, so on a writable open
    // it is renamed and kept, not written into.
    if (appId != config_.applicationId || version != kSchemaVersion || columnsOk != 3 || columns != 3 ||
        strict != 1) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "not a %s store (application id %lld, version %lld)",
                      config_.label.c_str(), static_cast<long long>(appId), static_cast<long long>(version));
        problem_ = buffer;
        return OpenResult::Corrupt;
    }

    // The log mode is remembered in the file, but synchronous belongs to the connection and has to
    // be set at each open. The OFF used by CreateWhole therefore does not carry over.
    if (writable) {
        rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                          nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return OpenResult::Ok;
}

bool KeyValueDatabase::CreateSchema() {
    // WAL first: a killed process then never leaves a torn store, and readers never block the writer.
    char* error = nullptr;
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, &error) !=
        SQLITE_OK) {
        problem_ = error != nullptr ? error : "journal mode";
        sqlite3_free(error);
        return false;
    }
    // Table and both marks are committed together. A crash before the commit leaves a blank file
    // that the next start fills, not a half-marked one that CheckSchema would call Corrupt.
    const std::string sql = std::string("BEGIN; ") + kCreateSchema +
                            "; PRAGMA application_id = " + std::to_string(config_.applicationId) +
                            "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT";
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        problem_ = error != nullptr ? error : "create schema";
        sqlite3_free(error);
        // sqlite3_exec stops at the first failing statement, which can leave the BEGIN open.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

bool KeyValueDatabase::CreateWhole() {
    // Built in place, a new store costs a rollback journal's commit (four flushes) to set the
    // write-ahead log mode. Built under another name with no journal and no flushes, flushed once
    // and renamed into place, it costs two, and a crash leaves either no store (a new one is made
    // at the next start) or the whole empty one. Only where nothing is in the way, companions
    // included; otherwise the store is made in place as before.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (!Absent(path_ + suffix)) return false;
    // In the same folder as the store, so that the rename stays within one file system and
    // replaces the name in one step.
    const std::string temp = path_ + ".new";
    const std::string tempCompanions[] = {temp + "-journal", temp + "-wal", temp + "-shm"};
    // What a crash left of an earlier attempt; anything else in the way sends us the old road.
    for (const std::string& p : {temp, tempCompanions[0], tempCompanions[1], tempCompanions[2]}) {
        // Only regular files are removed; a link, folder or pipe under one of these names is left
        // alone and ends the attempt.
        struct stat st {};
        if (::lstat(p.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || ::unlink(p.c_str()) != 0)) return false;
    }
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                              nullptr) == SQLITE_OK;
    // The switch to WAL comes after COMMIT because SQLite cannot change to it inside a
    // transaction. It marks the file, so later connections find the mode already set.
    const std::string sql = std::string("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN; ") + kCreateSchema +
                            "; PRAGMA application_id = " + std::to_string(config_.applicationId) +
                            "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                            "; COMMIT; PRAGMA journal_mode=WAL";
    ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The close stands before "&& ok" so that it runs even after a failure. As the last connection
    // it also folds the log back into the file, leaving one file to rename.
    ok = sqlite3_close_v2(db) == SQLITE_OK && ok;
    // The content is flushed before the rename; the other way round, a crash could leave the final
    // name on an incomplete file.
    ok = ok && Flush(temp, O_RDONLY) && ::rename(temp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        for (const std::string& p : {temp, tempCompanions[0], tempCompanions[1], tempCompanions[2]})
            ::unlink(p.c_str());
        return false;
    }
    // The folder holds the new name durably; a platform without folder flushes loses nothing by it.
    Flush(FolderOf(path_), O_RDONLY | O_DIRECTORY);
    return true;
}

bool KeyValueDatabase::Prepare() {
    struct Item {
        sqlite3_stmt** target;
        const char* sql;
    };
    // Each target is the member that keeps the statement for the connection's lifetime. If one
    // fails to compile, those already made are finalized by TryOpen through CloseConnection.
    const Item items[] = {
        {&get_, "SELECT type, value FROM entries WHERE key = ?1"},
        {&has_, "SELECT 1 FROM entries WHERE key = ?1"},
        {&put_,
         "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&delete_, "DELETE FROM entries WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM entries"},
        {&list_, "SELECT key, type, value FROM entries ORDER BY key"},
    };
    for (const Item& item : items) {
        if (sqlite3_prepare_v3(db_, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.target, nullptr) !=
            SQLITE_OK) {
            problem_ = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool KeyValueDatabase::CheckWritable(std::string_view key) const {
    // The refusal count is shared by all keys, so the log names just the first key refused.
    if (access_ == StoreAccess::ReadWrite) return true;
    // One line says it; a game saving every few seconds would otherwise bury the log.
    if (refusedWrites_++ == 0)
        Log::Error(config_.label, ": cannot save \"", key, "\": the store at ", path_.empty() ? "(none)" : path_,
                   access_ == StoreAccess::ReadOnly ? " is read-only" : " is not open",
                   "; later saves refused for the same reason are not logged");
    return false;
}

// For statements that return no rows: only SQLITE_DONE is success. A lock held longer than the
// busy timeout ends up here as a logged failure.
bool KeyValueDatabase::Step(sqlite3_stmt* statement, std::string_view what, std::string_view key) const {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return true;
    Log::Error(config_.label, ": ", what, " \"", key, "\" failed: ", sqlite3_errmsg(db_), " (", path_, ")");
    return false;
}

// The type is in column first and the value in the one after it: Get passes 0, while Entries
// passes 1 because its column 0 is the key.
std::optional<StoredValue> KeyValueDatabase::ReadRow(sqlite3_stmt* s, int first, std::string_view key) const {
    StoredValue value;
    const unsigned char* type = sqlite3_column_text(s, first);
    // The length comes from SQLite, not from a terminator, so text with a zero byte inside is kept
    // whole.
    if (type != nullptr)
        value.type.assign(reinterpret_cast<const char*>(type), sqlite3_column_bytes(s, first));
    switch (sqlite3_column_type(s, first + 1)) {
        case SQLITE_INTEGER:
            value.payload = static_cast<int64_t>(sqlite3_column_int64(s, first + 1));
            break;
        case SQLITE_TEXT: {
            const unsigned char* text = sqlite3_column_text(s, first + 1);
            const int size = sqlite3_column_bytes(s, first + 1);
            value.payload = std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
            break;
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(s, first + 1));
            const int size = sqlite3_column_bytes(s, first + 1);
            // SQLite returns a null pointer for a zero-length blob, which is a valid empty value
            // and not a missing one.
            value.payload =
                bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>{};
            break;
        }
        // An ANY column can also hold a real number, for which there is no case above.
        default:
            Log::Warning(config_.label, ": \"", key, "\" holds a value of no known form; ignoring it");
            return std::nullopt;
    }
    return value;
}

std::optional<StoredValue> KeyValueDatabase::Get(std::string_view key) const {
    if (get_ == nullptr) return std::nullopt;
    StatementUse use(get_);
    BindText(get_, 1, key);
    const int rc = sqlite3_step(get_);
    // ReadRow copies the data out, which it must, as the pointers SQLite gives become invalid when
    // the StatementUse resets the statement on return.
    if (rc == SQLITE_ROW) return ReadRow(get_, 0, key);
    if (rc != SQLITE_DONE) {
        Log::Error(config_.label, ": reading \"", key, "\" failed: ", sqlite3_errmsg(db_));
    }
    return std::nullopt;
}

bool KeyValueDatabase::Has(std::string_view key) const {
    if (has_ == nullptr) return false;
    StatementUse use(has_);
    BindText(has_, 1, key);
    const int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::Error(config_.label, ": looking up \"", key, "\" failed: ", sqlite3_errmsg(db_));
    }
    // A failed lookup gives false as well; only the log line tells it from a missing key.
    return rc == SQLITE_ROW;
}

bool KeyValueDatabase::Put(std::string_view key, std::string_view type, const PayloadView& payload) {
    if (!CheckWritable(key)) return false;
    StatementUse use(put_);
    BindText(put_, 1, key);
    BindText(put_, 2, type);
    int rc = SQLITE_OK;
    if (const auto* integer = std::get_if<int64_t>(&payload)) {
        rc = sqlite3_bind_int64(put_, 3, *integer);
    } else if (const auto* text = std::get_if<std::string_view>(&payload)) {
        rc = BindText(put_, 3, *text);
    } else {
        const auto& bytes = std::get<std::span<const uint8_t>>(payload);
        // An empty span may have a null data pointer, which would bind SQL NULL and break the
        // column's NOT NULL rule; a zero-length blob stays a blob.
        rc = bytes.empty() ? sqlite3_bind_zeroblob(put_, 3, 0)
                           : sqlite3_bind_blob64(put_, 3, bytes.data(), bytes.size(), SQLITE_STATIC);
    }
    if (rc != SQLITE_OK) {
        Log::Error(config_.label, ": cannot save \"", key, "\": ", sqlite3_errstr(rc));
        return false;
    }
    return Written(Step(put_, "saving", key));
}

// Deleting a key that is not there still ends in SQLITE_DONE, so it returns true and is announced
// like any other write.
bool KeyValueDatabase::Delete(std::string_view key) {
    if (!CheckWritable(key)) return false;
    StatementUse use(delete_);
    BindText(delete_, 1, key);
    return Written(Step(delete_, "deleting", key));
}

bool KeyValueDatabase::DeleteAll() {
    // The "*" only stands in for a key in log messages; the statement has no parameters.
    if (!CheckWritable("*")) return false;
    StatementUse use(deleteAll_);
    return Written(Step(deleteAll_, "deleting", "*"));
}

std::vector<StoredEntry> KeyValueDatabase::Entries() const {
    std::vector<StoredEntry> out;
    if (list_ == nullptr) return out;
    StatementUse use(list_);
    int rc;
    while ((rc = sqlite3_step(list_)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(list_, 0);
        std::string keyText(key != nullptr ? reinterpret_cast<const char*>(key) : "",
                            static_cast<size_t>(sqlite3_column_bytes(list_, 0)));
        // A row that ReadRow rejects is left out and the listing goes on. The key is moved only
        // after ReadRow has used it for its message.
        if (auto value = ReadRow(list_, 1, keyText)) out.push_back({std::move(keyText), std::move(*value)});
    }
    // After an error partway, the entries read so far are still returned, so a short list is not
    // proof of a small store.
    if (rc != SQLITE_DONE) Log::Error(config_.label, ": listing the store failed: ", sqlite3_errmsg(db_));
    return out;
}

}  // namespace sh
