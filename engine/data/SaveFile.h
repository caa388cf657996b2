#pragma once
// The save file: typed keyed values in one SQLite database. Every Set is written through at
// once as its own transaction and returns false (with a log line) when it did not reach the
// file; the earlier value then stays intact. A Get whose key holds another type than asked
// returns the caller's fallback and logs a warning.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sh {

class KeyValueDatabase;

enum class SaveValueType { Int, Long, Double, Bool, Text, IntList, DateTime, Image };

// "int", "long", "double", "bool", "text", "intlist", "datetime", "image".
std::string_view SaveValueTypeName(SaveValueType type);

// Int, Long and DateTime (ms since the Unix epoch, UTC) hold int64_t; Image holds bytes.
using SaveValue =
    std::variant<int64_t, double, bool, std::string, std::vector<int32_t>, std::vector<uint8_t>>;

struct SaveEntry {
    std::string key;
    SaveValueType type;
    SaveValue value;
};

class SaveFile {
public:
    static constexpr const char* kFileName = "save.db";

    // A store that is not open: reads give fallbacks, writes fail.
    SaveFile();
    // Opens (or creates) the file at `path`; a damaged file is moved aside first.
    explicit SaveFile(const std::string& path);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    bool IsOpen() const;      // readable
    bool IsWritable() const;  // readable and writable
    const std::string& Path() const;
    const std::optional<std::string>& MovedAsideTo() const;

    bool Has(std::string_view key) const;
    std::optional<SaveValueType> TypeOf(std::string_view key) const;

    int32_t GetInt(std::string_view key, int32_t fallback) const;
    int64_t GetLong(std::string_view key, int64_t fallback) const;
    double GetDouble(std::string_view key, double fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;
    std::string GetText(std::string_view key, std::string_view fallback) const;
    std::vector<int32_t> GetIntList(std::string_view key, std::vector<int32_t> fallback) const;
    int64_t GetDateTime(std::string_view key, int64_t fallbackUnixMs) const;
    std::vector<uint8_t> GetImage(std::string_view key, std::vector<uint8_t> fallback) const;

    bool SetInt(std::string_view key, int32_t value);
    bool SetLong(std::string_view key, int64_t value);
    bool SetDouble(std::string_view key, double value);
    bool SetBool(std::string_view key, bool value);
    bool SetText(std::string_view key, std::string_view value);
    bool SetIntList(std::string_view key, const std::vector<int32_t>& value);
    bool SetDateTime(std::string_view key, int64_t unixMs);
    bool SetImage(std::string_view key, const std::vector<uint8_t>& bytes);

    // Removing a key that is not there succeeds.
    bool Delete(std::string_view key);
    // Every well-formed entry, sorted by key (byte order); malformed rows are logged and left out.
    std::vector<SaveEntry> Entries() const;

private:
    std::unique_ptr<KeyValueDatabase> db_;
};

}  // namespace sh
