/*
 * Keeps the latest refused write or delete for each key and replays them into the save file in the
 * order they were refused. Put and PutDeleted stamp an entry with a growing counter, and FlushInto
 * sorts by that stamp, since the map itself is ordered by key.
 */
#include "game/services/UnsavedValues.h"

#include <algorithm>
#include <vector>

namespace sh::game {

void UnsavedValues::Put(std::string_view key, SaveValueType type, SaveValue value) {
    // A second refusal of the same key replaces the first and moves it to the back: after A, B, A
    // the flush writes B, then the newer A.
    Entry& e = entries_[std::string(key)];
    e.type = type;
    e.value = std::move(value);
    e.deleted = false;
    e.order = next_++;
}

void UnsavedValues::PutDeleted(std::string_view key) {
    Entry& e = entries_[std::string(key)];
    // Drops the old payload, which may be a large image. `type` is left as it was, so check
    // `deleted` before reading the value.
    e.value = int64_t{0};
    e.deleted = true;
    e.order = next_++;
}

void UnsavedValues::Erase(std::string_view key) {
    if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
}

// The pointer is good until this key is erased, flushed or cleared; adding other keys doesn't move
// it.
const UnsavedValues::Entry* UnsavedValues::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

bool UnsavedValues::FlushInto(SaveFile& file) {
    // Keys are copied out first because the loop erases from the map as it goes.
    std::vector<std::pair<uint64_t, std::string>> order;
    order.reserve(entries_.size());
    for (const auto& [key, e] : entries_) order.emplace_back(e.order, key);
    std::sort(order.begin(), order.end());
    for (const auto& [when, key] : order) {
        const Entry& e = entries_.find(key)->second;
        const bool ok = e.deleted ? file.Delete(key) : WriteSaveValue(file, key, e.type, e.value);
        // The refused entry and the later ones stay, with their stamps, for the next try.
        if (!ok) return false;
        entries_.erase(key);
    }
    return true;
}

// `type` must match what the variant holds, or std::get throws. Int, Long and DateTime all travel
// as int64_t, and an Int must fit in 32 bits.
bool WriteSaveValue(SaveFile& file, std::string_view key, SaveValueType type, const SaveValue& value) {
    switch (type) {
        case SaveValueType::Int: return file.SetInt(key, static_cast<int32_t>(std::get<int64_t>(value)));
        case SaveValueType::Long: return file.SetLong(key, std::get<int64_t>(value));
        case SaveValueType::DateTime: return file.SetDateTime(key, std::get<int64_t>(value));
        case SaveValueType::Double: return file.SetDouble(key, std::get<double>(value));
        case SaveValueType::Bool: return file.SetBool(key, std::get<bool>(value));
        case SaveValueType::Text: return file.SetText(key, std::get<std::string>(value));
        case SaveValueType::IntList: return file.SetIntList(key, std::get<std::vector<int32_t>>(value));
        case SaveValueType::Image: return file.SetImage(key, std::get<std::vector<uint8_t>>(value));
    }
    return false;
}

}  // namespace sh::game
