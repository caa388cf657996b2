/*
 * Works on a LevelStars table passed in by the caller and keeps no state of its own. Look-ups
 * count in two ways: GetCollectedStarsInLevel takes an index from 0, while the lock and
 * requirement functions take a level from 1 and subtract. Saved text is checked entry by entry
 * while parsing; ReconcileStarTable lengthens a table to match the player's progress and fills in
 * passed levels.
 */
#include "game/stars/StarRules.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/core/LevelIndicesHelper.h"

namespace sh::game::stars {

using Json = nlohmann::json;

// Each threshold is tested by itself and the highest star met wins. With 30, 60 and 100, power 45
// of 60 is 75% and gives 2 stars; a current count of 3 stays 3.
int StarsForPower(float totalPower, float powerRequired, const std::array<int, 3>& percentForStars, int current) {
    const float percent = powerRequired > 0 ? totalPower / powerRequired * 100.0f : 100.0f;
    int stars = std::clamp(current, 0, kMaxStars);
    for (int i = 0; i < kMaxStars; ++i)
        if (percent >= static_cast<float>(percentForStars[i]) && stars < i + 1) stars = i + 1;
    return stars;
}

int GetCollectedStarsInLevel(const LevelStars& t, int level) {
    const int count = static_cast<int>(t.starInfo.size());
    if (count == 0 || level < 0 || count < level) return 0;
    return t.starInfo[static_cast<size_t>(std::min(level, count - 1))].starsEarned;
}

bool IsLevelUnlocked(const LevelStars& t, int level) {
    if (level < 1 || static_cast<int>(t.starInfo.size()) < level) return false;
    return t.starInfo[static_cast<size_t>(level - 1)].isUnlocked;
}

bool UnlockLevel(LevelStars& t, int level) {
    if (level < 1 || static_cast<int>(t.starInfo.size()) < level) return false;
    StarInfo& e = t.starInfo[static_cast<size_t>(level - 1)];
    if (e.isUnlocked) return false;
    e.isUnlocked = true;
    return true;
}

// What a level costs is stored on the entry before it: level 3 reads index 1. The length test
// comes first, so an empty table answers 999 even for level 1.
int GetStarsRequiredForLevel(const LevelStars& t, int level) {
    if (static_cast<int>(t.starInfo.size()) < level) return kUnknownStarsRequired;
    if (level < 2) return 0;
    return t.starInfo[static_cast<size_t>(level - 2)].starsRequiredToPlayNextLevel;
}

int GetAllCollectedStars(const LevelStars& t) {
    int total = 0;
    for (const StarInfo& e : t.starInfo) total += e.starsEarned;
    return total;
}

std::string StarTableToJson(const LevelStars& t) {
    Json list = Json::array();
    for (const StarInfo& e : t.starInfo)
        list.push_back(Json{{"isUnlocked", e.isUnlocked},
                            {"starsEarned", e.starsEarned},
                            {"starsRequiredToPlayNextLevel", e.starsRequiredToPlayNextLevel}});
    // Keys come out sorted, which is also the order of the fields: stable bytes.
    return Json{{"starInfo", list}}.dump();
}

bool ParseStarTable(std::string_view text, LevelStars& out) {
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("StarData: not a JSON object; keeping the table in memory");
        return false;
    }
    const auto it = doc.find("starInfo");
    if (it == doc.end() || !it->is_array()) {
        Log::Warning("StarData: no starInfo list; keeping the table in memory");
        return false;
    }
    if (it->empty()) return false;  // nothing saved yet
    // Filled apart from out, so a bad entry half-way leaves the caller's table whole.
    LevelStars parsed;
    for (const Json& e : *it) {
        if (!e.is_object()) {
            Log::Warning("StarData: an entry is not an object; keeping the table in memory");
            return false;
        }
        StarInfo info;
        const auto unlocked = e.find("isUnlocked");
        const auto earned = e.find("starsEarned");
        const auto required = e.find("starsRequiredToPlayNextLevel");
        // A missing field is accepted and keeps its default; one of the wrong type rejects the
        // whole table.
        if ((unlocked != e.end() && !unlocked->is_boolean()) || (earned != e.end() && !earned->is_number_integer()) ||
            (required != e.end() && !required->is_number_integer())) {
            Log::Warning("StarData: an entry has a field of the wrong type; keeping the table in memory");
            return false;
        }
        if (unlocked != e.end()) info.isUnlocked = unlocked->get<bool>();
        // Clamped while still 64-bit: 5000000000 becomes 3 here, where narrowing first would keep
        // only its low bits.
        if (earned != e.end()) info.starsEarned = static_cast<int>(std::clamp<int64_t>(earned->get<int64_t>(), 0, kMaxStars));
        if (required != e.end())
            info.starsRequiredToPlayNextLevel =
                static_cast<int>(std::clamp<int64_t>(required->get<int64_t>(), 0, kUnknownStarsRequired));
        parsed.starInfo.push_back(info);
    }
    out = std::move(parsed);
    return true;
}

namespace {

// Each new entry asks for one star more than the last: three appended after a 4 hold 5, 6 and 7.
void Append(LevelStars& t, int stars) {
    const int required = t.starInfo.empty() ? 0 : t.starInfo.back().starsRequiredToPlayNextLevel + 1;
    t.starInfo.push_back(StarInfo{false, stars, required});
}

}  // namespace

// Afterwards the table reaches at least index max. Take max 5 and one entry: with stars off,
// entries 1 to 4 are appended with three stars and entry 5 with none; with stars on, one zero-star
// entry comes first and the second block adds the rest.
bool ReconcileStarTable(LevelStars& t, int maxUnlocked, bool starsWereOn) {
    const int max = std::clamp(maxUnlocked, 0, LevelIndicesHelper::kMaxLevelIndex);
    if (t.starInfo.empty()) t.starInfo.push_back(StarInfo{});
    bool appended = false;
    auto size = [&] { return static_cast<int>(t.starInfo.size()); };
    if (size() < max) {
        if (!starsWereOn) {
            if (max >= 1) t.starInfo[0].starsEarned = kMaxStars;
            while (size() < max) Append(t, kMaxStars);
        }
        Append(t, 0);
        appended = true;
    }
    if (size() < max + 1) {
        while (size() < max) Append(t, kMaxStars);
        Append(t, 0);
        appended = true;
    }
    // Clears bonus levels, including those just appended with three stars.
    for (int i = 0; i < size(); ++i)
        if (LevelIndicesHelper::IsBonusLevel(i)) t.starInfo[static_cast<size_t>(i)].starsEarned = 0;
    for (int i = 0; i < size(); ++i) {
        StarInfo& e = t.starInfo[static_cast<size_t>(i)];
        if (LevelIndicesHelper::IsBonusLevel(i) || e.starsEarned != 0) continue;
        const int j = LevelIndicesHelper::GetNextNonBonusLevelLevelIndexIncludingBonus(i);
        // A level still at zero counts as passed when entry j has stars or j is at most max: with
        // max 5, j = 5 fills the entry, and j = 6 does so only if entry 6 holds stars.
        const bool passed = (j < size() && t.starInfo[static_cast<size_t>(j)].starsEarned > 0) || j <= max;
        if (passed) e.starsEarned = kMaxStars;
    }
    // Once index 1 is unlocked, the first level holds three stars whatever was earned there.
    if (max >= 1 && !LevelIndicesHelper::IsBonusLevel(0)) t.starInfo[0].starsEarned = kMaxStars;
    return appended;
}

}  // namespace sh::game::stars
