#pragma once
// Values the save file refused (read-only or full disk, a directory or device where the file
// should be). They are kept here so play goes on from memory: reads see them, and each later
// save first retries the oldest one, so the store catches up as soon as it accepts writes.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/SaveFile.h"

namespace sh::game {

class UnsavedValues {
public:
    struct Entry {
        SaveValueType type = SaveValueType::Int;
        SaveValue value;
        bool deleted = false;  // a DeleteKey the store refused
        uint64_t order = 0;    // when it was refused; the oldest is retried first
    };

    void Put(std::string_view key, SaveValueType type, SaveValue value);
    void PutDeleted(std::string_view key);
    void Erase(std::string_view key);
    const Entry* Find(std::string_view key) const;
    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

    // Writes the oldest entries into `file` until one fails; true when none are left.
    bool FlushInto(SaveFile& file);

private:
    std::map<std::string, Entry, std::less<>> entries_;
    uint64_t next_ = 0;
};

// Writes one typed value; false when the file refused it.
bool WriteSaveValue(SaveFile& file, std::string_view key, SaveValueType type, const SaveValue& value);

}  // namespace sh::game
