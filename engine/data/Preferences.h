#pragma once
// The platform's small key-value store: int, float and text values in their own file,
// separate from the save file, with the same robustness (writes report failure, a damaged
// file is moved aside, a value of another type than asked reads as the fallback).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sh {

class KeyValueDatabase;

enum class PrefValueType { Int, Float, Text };

// "int", "float", "text".
std::string_view PrefValueTypeName(PrefValueType type);

using PrefValue = std::variant<int32_t, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefValueType type;
    PrefValue value;
};

class Preferences {
public:
    static constexpr const char* kFileName = "prefs.db";

    // A store that is not open: reads give fallbacks, writes fail.
    Preferences();
    explicit Preferences(const std::string& path);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    bool IsOpen() const;
    bool IsWritable() const;
    const std::string& Path() const;
    const std::optional<std::string>& MovedAsideTo() const;

    bool HasKey(std::string_view key) const;
    std::optional<PrefValueType> TypeOf(std::string_view key) const;

    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;

    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Sorted by key (byte order).
    std::vector<PrefEntry> Entries() const;

private:
    std::unique_ptr<KeyValueDatabase> db_;
};

}  // namespace sh
