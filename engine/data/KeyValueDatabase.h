#pragma once
// One SQLite file holding a table of keyed, type-tagged values. Shared by the save file
// and the preferences store: opening, corruption recovery and every statement live here.
// A file that is not a database, fails its quick check or has a foreign schema is moved
// aside (never overwritten) and a fresh store is created; a file that cannot be written
// is opened read-only. Every write is one autocommitted statement, so it is its own
// transaction.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sh {

// How a value sits on disk: an integer, a text or a blob. The type tag says how to read it.
using StoredPayload = std::variant<int64_t, std::string, std::vector<uint8_t>>;
using PayloadView = std::variant<int64_t, std::string_view, std::span<const uint8_t>>;

struct StoredValue {
    std::string type;
    StoredPayload payload;
};

struct StoredEntry {
    std::string key;
    StoredValue value;
};

enum class StoreAccess { Closed, ReadOnly, ReadWrite };

class KeyValueDatabase {
public:
    struct Config {
        std::string label;      // "save file", "preferences": starts every log line
        int32_t applicationId;  // tells our kinds of file apart from each other and from strangers
    };

    // A closed store: reads find nothing, writes fail.
    explicit KeyValueDatabase(Config config);
    KeyValueDatabase(std::string path, Config config);
    ~KeyValueDatabase();
    KeyValueDatabase(const KeyValueDatabase&) = delete;
    KeyValueDatabase& operator=(const KeyValueDatabase&) = delete;

    StoreAccess Access() const { return access_; }
    const std::string& Path() const { return path_; }
    const std::string& Label() const { return config_.label; }
    // Where a bad file found at opening was moved to.
    const std::optional<std::string>& MovedAsideTo() const { return movedAsideTo_; }

    std::optional<StoredValue> Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    bool Put(std::string_view key, std::string_view type, const PayloadView& payload);
    bool Delete(std::string_view key);
    bool DeleteAll();
    // Every row, sorted by key (byte order).
    std::vector<StoredEntry> Entries() const;

private:
    enum class OpenResult { Ok, Corrupt, Inaccessible };

    void OpenOrRecover();
    OpenResult TryOpen(const std::string& uri, int flags, bool writable);
    OpenResult CheckAndPrepare(bool writable);
    OpenResult CheckSchema(bool writable);
    bool CreateSchema();
    // Puts a whole new empty store at the path when nothing is there; false leaves it to TryOpen.
    bool CreateWhole();
    bool Prepare();
    void CloseConnection(bool skipCheckpoint);
    bool CheckWritable(std::string_view key) const;
    bool Step(sqlite3_stmt* statement, std::string_view what, std::string_view key) const;
    std::optional<StoredValue> ReadRow(sqlite3_stmt* statement, int firstColumn, std::string_view key) const;

    std::string path_;
    Config config_;
    StoreAccess access_ = StoreAccess::Closed;
    mutable int refusedWrites_ = 0;  // saves refused because the store cannot be written
    std::optional<std::string> movedAsideTo_;
    std::string problem_;  // why the last TryOpen failed, for the log
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
};

}  // namespace sh
