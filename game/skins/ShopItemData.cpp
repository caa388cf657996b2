/*
 * Turns skin records into saved JSON text and back, and folds shipped records into the saved list.
 * Reading first tries the text as one JSON document; if that gives no shopItems array, records are
 * cut out of the raw text and parsed one by one. Both ways feed the same member reader, which
 * starts from a default record, so a bad member does not cost the skin. Merging matches by UID and
 * hands back positions rather than pointers, since appending can move the vector's storage.
 */
#include "game/skins/ShopItemData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/config/JsonFormat.h"

namespace sh::game {

using Json = nlohmann::json;

std::string_view ToString(ShopItemType type) {
    switch (type) {
        case ShopItemType::LevelUnlockable:
            return "LevelUnlockable";
        case ShopItemType::CurrencyUnlockable:
            return "CurrencyUnlockable";
        case ShopItemType::RvUnlockable:
            return "RvUnlockable";
        case ShopItemType::PlaysUnlockable:
            return "PlaysUnlockable";
    }
    return "LevelUnlockable";
}

// The member names must match those in ReadRecord letter for letter, or a value falls back to its
// default on the next load. itemType is stored as its number, so renumbering the enum would change
// what saved records mean.
std::string ToJson(const ShopItemData& d) {
    std::string out = "{\"itemType\":";
    out += std::to_string(static_cast<int>(d.itemType));
    out += ",\"isUnlocked\":";
    out += d.isUnlocked ? "true" : "false";
    out += ",\"UID\":";
    AppendJsonString(out, d.UID);
    out += ",\"unlocksAtLevel\":" + std::to_string(d.unlocksAtLevel);
    out += ",\"unlockStartsFromLevel\":" + std::to_string(d.unlockStartsFromLevel);
    out += ",\"unlockCost\":" + std::to_string(d.unlockCost);
    out += ",\"RVsWatched\":" + std::to_string(d.RVsWatched);
    out += ",\"RVsNeededToUnlock\":" + std::to_string(d.RVsNeededToUnlock);
    out += ",\"playsToUnlock\":" + std::to_string(d.playsToUnlock);
    out += ",\"unlockStartsFromPlay\":" + std::to_string(d.unlockStartsFromPlay);
    out += ",\"version\":" + FormatJsonFloat(d.version);
    out += "}";
    return out;
}

std::string ToJson(const ShopSavedData& data) {
    std::string out = "{\"shopItems\":[";
    for (size_t i = 0; i < data.shopItems.size(); ++i) {
        if (i) out += ",";
        out += ToJson(data.shopItems[i]);
    }
    out += "]}";
    return out;
}

namespace {

// One member of a saved record; a missing or mistyped member keeps `field` and is counted.
template <typename T>
void ReadMember(const Json& j, const char* name, T& field, int& defaulted) {
    auto it = j.find(name);
    if (it == j.end()) {
        ++defaulted;
        return;
    }
    // A successful read returns at once, so the count at the end is reached on a type mismatch
    // alone. A bool also takes an integer: 1 reads as true, 0 as false.
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) return void(field = it->get<bool>());
        if (it->is_number_integer()) return void(field = it->get<int64_t>() != 0);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) return void(field = it->get<std::string>());
    } else if constexpr (std::is_floating_point_v<T>) {
        if (it->is_number()) return void(field = it->get<T>());
    } else {
        if (it->is_number_integer()) return void(field = static_cast<T>(it->get<int64_t>()));
        // A number saved with a fraction still fills an integer member, cut toward zero: 3.7
        // becomes 3.
        if (it->is_number_float()) return void(field = static_cast<T>(it->get<double>()));
    }
    ++defaulted;
}

// Fails just for a value that is not an object. An empty object passes as a default record, with
// eleven members counted as defaulted.
bool ReadRecord(const Json& j, ShopItemData& d, int& defaulted) {
    if (!j.is_object()) return false;
    int type = static_cast<int>(d.itemType);
    ReadMember(j, "itemType", type, defaulted);
    // The range is checked before the cast, so later switches see a known type: a saved 7 becomes
    // 0 (LevelUnlockable) and is counted.
    if (type < 0 || type > 3) {
        ++defaulted;
        type = 0;
    }
    d.itemType = static_cast<ShopItemType>(type);
    ReadMember(j, "isUnlocked", d.isUnlocked, defaulted);
    ReadMember(j, "UID", d.UID, defaulted);
    ReadMember(j, "unlocksAtLevel", d.unlocksAtLevel, defaulted);
    ReadMember(j, "unlockStartsFromLevel", d.unlockStartsFromLevel, defaulted);
    ReadMember(j, "unlockCost", d.unlockCost, defaulted);
    ReadMember(j, "RVsWatched", d.RVsWatched, defaulted);
    ReadMember(j, "RVsNeededToUnlock", d.RVsNeededToUnlock, defaulted);
    ReadMember(j, "playsToUnlock", d.playsToUnlock, defaulted);
    ReadMember(j, "unlockStartsFromPlay", d.unlockStartsFromPlay, defaulted);
    ReadMember(j, "version", d.version, defaulted);
    return true;
}

// The texts of the objects one level inside the outermost array of `text` (the records of
// a damaged list), found by bracket depth outside strings. A record cut off at the end is
// not returned.
std::vector<std::string_view> RecordTexts(std::string_view text) {
    // In `{"shopItems":[{"UID":"a"},{"UI` the outer brace is depth 1, the bracket 2 and the first
    // record 3; its closing brace at depth 3 ends the piece, while the second record has no end.
    // The pieces are views into `text`, which must outlive them.
    std::vector<std::string_view> out;
    int depth = 0, arrays = 0;
    bool inString = false, escaped = false;
    size_t start = std::string_view::npos;
    int recordDepth = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets inside a string do not count and an escaped quote does not end it, so a UID
        // such as a}b cannot close a record early.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[') {
            ++depth;
            ++arrays;
        } else if (c == '{') {
            ++depth;
            // Needs an open array, which keeps the outer object from being taken, and no record
            // under way, which keeps nested objects part of their record.
            if (start == std::string_view::npos && arrays > 0) {
                start = i;
                recordDepth = depth;
            }
        } else if (c == '}' || c == ']') {
            if (c == ']') --arrays;
            if (c == '}' && depth == recordDepth && start != std::string_view::npos) {
                out.push_back(text.substr(start, i - start + 1));
                start = std::string_view::npos;
                recordDepth = -1;
            }
            --depth;
        }
    }
    return out;
}

}  // namespace

ShopSavedData ReadShopSavedData(std::string_view text, std::string_view key, ShopDataReadReport* report) {
    ShopDataReadReport r;
    ShopSavedData data;
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    std::vector<Json> records;
    if (!doc.is_discarded() && doc.is_object() && doc.contains("shopItems") && doc["shopItems"].is_array()) {
        for (const Json& j : doc["shopItems"]) records.push_back(j);
    } else {
        // Valid JSON without a shopItems array lands here too, so a bare array of records is still
        // read.
        r.wholeTextRead = false;
        for (std::string_view piece : RecordTexts(text)) {
            Json j = Json::parse(piece.begin(), piece.end(), nullptr, false);
            if (j.is_discarded())
                ++r.recordsDropped;
            else
                records.push_back(std::move(j));
        }
    }
    for (const Json& j : records) {
        ShopItemData d;
        if (ReadRecord(j, d, r.fieldsDefaulted))
            data.shopItems.push_back(std::move(d));
        else
            ++r.recordsDropped;
    }
    if (!r.wholeTextRead)
        Log::Error("\"", key, "\" is damaged: ", data.shopItems.size(), " saved skin records recovered, ",
                   r.recordsDropped, " unreadable; shipped records fill in the rest");
    else if (r.recordsDropped)
        Log::Warning("\"", key, "\": ", r.recordsDropped, " saved skin records unreadable and skipped");
    if (r.fieldsDefaulted)
        Log::Warning("\"", key, "\": ", r.fieldsDefaulted, " record members missing or mistyped; defaults used");
    if (report) *report = r;
    return data;
}

int MergeShippedRecord(ShopSavedData& saved, const ShopItemData& shipped) {
    auto& items = saved.shopItems;
    auto it = std::find_if(items.begin(), items.end(), [&](const ShopItemData& d) { return d.UID == shipped.UID; });
    if (it == items.end()) {
        items.push_back(shipped);
        return static_cast<int>(items.size()) - 1;
    }
    // Any difference counts, up or down. An unowned skin takes the shipped fields, the ad count
    // included; an owned one keeps its own and just has the version moved on.
    if (it->version != shipped.version) {
        if (!it->isUnlocked) {
            const std::string uid = it->UID;
            *it = shipped;
            it->UID = uid;
        }
        // Stamping the version keeps the next load from replacing the record again and wiping ads
        // watched since.
        it->version = shipped.version;
    }
    return static_cast<int>(it - items.begin());
}

// For the keys a, a, a the first call stores the key, the second logs it and the third stays
// quiet. An empty key enters neither list, so it is logged on each call.
void CheckShopItemKey(const std::string& uid, std::vector<std::string>& seen, std::vector<std::string>& reported) {
    if (uid.empty()) {
        Log::Error("Shop item key is null");
        return;
    }
    if (std::find(seen.begin(), seen.end(), uid) == seen.end()) {
        seen.push_back(uid);
        return;
    }
    if (std::find(reported.begin(), reported.end(), uid) != reported.end()) return;
    reported.push_back(uid);
    Log::Error("Shop item has duplicate key");
}

}  // namespace sh::game
