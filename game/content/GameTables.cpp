/*
 * Builds the tuning tables from two JSON texts. ParseTables starts from a complete set of built-in
 * values and overwrites a member only once its replacement has passed the checks. The list readers
 * write through a reference to the member and leave it untouched on failure, while the number
 * reader returns either the value or the fallback it was given. LoadTables fetches the two texts
 * by path and hands them on. The texts are read independently, so a broken one does not affect
 * what the other supplies.
 */
#include "game/content/GameTables.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/content/ContentJson.h"

namespace sh::game {

using namespace content_json;

namespace {

// Fills only the lists that have no initializer in the struct; the numbers and upgradeRequirement
// already carry theirs. A list added to the struct needs a value in one of the two places, or it
// stays empty when the file lacks it.
GameTables Defaults() {
    GameTables t;
    t.powerRequiredList = {70};
    t.eolSectionData = {3};
    t.bonusLevelHoleSizeLevels = {3};
    t.groundMaterials = {{Color::Hex(0xA8E6CF), Color::Hex(0x7CC4A8)}};
    t.rewardsList = {100};
    return t;
}

// A list that must hold at least one value, each within [lo, hi].
void ReadList(const Json& j, const char* key, std::vector<int>& out, int lo, int hi, std::string_view ctx) {
    if (!j.contains(key)) {
        Log::Warning(ctx, ": '", key, "' is missing; using the built-in list");
        return;
    }
    // The empty fallback makes a wrongly typed value look like an empty list, so the one check
    // below covers both.
    std::vector<int> v = OptIntList(j, key, {}, ctx);
    if (v.empty()) {
        Log::Warning(ctx, ": '", key,
                     "' must be a list of whole numbers with at least one entry; using the built-in list");
        return;
    }
    // One value out of range rejects the whole list: entries are looked up by position, and
    // dropping one would shift those after it. Within 1..100, {70, 0, 80} keeps the built-in list.
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] < lo || v[i] > hi) {
            Log::Warning(ctx, ": ", key, "[", i, "] = ", v[i], " is outside ", lo, "..", hi,
                         "; using the built-in list");
            return;
        }
    }
    out = std::move(v);
}

// A number above 0 and at most `hi`: past that the level cannot be played as meant (a hole
// wider than the ground, a timer of days).
float ReadPositive(const Json& j, const char* key, float fallback, float hi, std::string_view ctx) {
    if (!j.contains(key)) {
        Log::Warning(ctx, ": '", key, "' is missing; using ", fallback);
        return fallback;
    }
    const float v = OptFloat(j, key, fallback, ctx);
    // The upper limit itself is accepted: with `hi` = 120, 120 passes, while 0 and 120.5 give the
    // fallback.
    if (v > 0 && v <= hi) return v;
    Log::Warning(ctx, ": '", key, "' must be above 0 and at most ", hi, " (not ", v, "); using ", fallback);
    return fallback;
}

void ReadGrounds(const Json& j, std::vector<GroundLook>& out, std::string_view ctx) {
    const auto it = j.find("groundMaterials");
    if (it == j.end() || !it->is_array() || it->empty()) {
        Log::Warning(
            ctx, ": 'groundMaterials' must be a list of {ground, obstacle} colours; using the built-in one");
        return;
    }
    // Skipped entries close up: if entry 0 of three is broken, entry 1 becomes look 0.
    std::vector<GroundLook> looks;
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& e = (*it)[i];
        const auto g = e.is_object() && e.contains("ground") ? ToColor(e["ground"]) : std::nullopt;
        const auto o = e.is_object() && e.contains("obstacle") ? ToColor(e["obstacle"]) : std::nullopt;
        if (!g || !o) {
            Log::Warning(ctx, ": groundMaterials[", i, "] needs 'ground' and 'obstacle' colours; skipped");
            continue;
        }
        looks.push_back({*g, *o});
    }
    if (!looks.empty()) out = std::move(looks);
}

}  // namespace

int GameTables::ClampedAt(const std::vector<int>& list, int index, int fallback) {
    // The empty test must come first, because clamping to an upper bound of -1 is undefined. Past
    // either end the nearest entry repeats: {12, 40, 60} gives 60 for index 5 and 12 for index -1.
    if (list.empty()) return fallback;
    return list[std::clamp(index, 0, static_cast<int>(list.size()) - 1)];
}

GameTables ParseTables(const std::string& tablesText, const std::string& rewardsText, std::string_view what) {
    GameTables t = Defaults();
    const std::string ctx(what);
    if (const std::optional<Json> doc = Parse(tablesText, what); doc && doc->is_object()) {
        const Json& j = *doc;
        ReadList(j, "powerRequiredList", t.powerRequiredList, 1, 100, ctx);
        ReadList(j, "eolSectionData", t.eolSectionData, 0, 50, ctx);
        ReadList(j, "bonusLevelHoleSizeLevels", t.bonusLevelHoleSizeLevels, 1, 1000, ctx);
        ReadList(j, "upgradeRequirement", t.upgradeRequirement, 1, 1000000, ctx);
        // The detour through float loses no whole number, as floats are exact well beyond 1e6; a
        // fraction is cut off, so 150.7 becomes 150.
        t.level0_reward = static_cast<int>(
            ReadPositive(j, "level0_reward", static_cast<float>(t.level0_reward), 1e6f, ctx));
        t.level0_multiplier = ReadPositive(j, "level0_multiplier", t.level0_multiplier, 100, ctx);
        t.reviveTimer = ReadPositive(j, "reviveTimer", t.reviveTimer, 120, ctx);
        // Unlike its neighbours, a missing or non-boolean value keeps the default without a log
        // line.
        if (auto it = j.find("bossBattleNeedsRv"); it != j.end() && it->is_boolean()) t.bossBattleNeedsRv = it->get<bool>();
        t.time = ReadPositive(j, "time", t.time, 3600, ctx);
        t.playerHoleSizeUpThreshold =
            ReadPositive(j, "playerHoleSizeUpThreshold", t.playerHoleSizeUpThreshold, 1e7f, ctx);
        t.holeRadiusPerSize = ReadPositive(j, "holeRadiusPerSize", t.holeRadiusPerSize, 50, ctx);
        ReadGrounds(j, t.groundMaterials, ctx);
    } else if (doc) {
        // Valid JSON of the wrong kind ends here; in the last branch Parse has already logged the
        // reason.
        Log::Error(what, ": the tables must be a JSON object; using built-in values");
    } else {
        Log::Error(what, ": using built-in values");
    }
    const std::string rctx = ctx + " (rewards)";
    if (const std::optional<Json> doc = Parse(rewardsText, rctx); doc && doc->is_object()) {
        ReadList(*doc, "rewardsList", t.rewardsList, 0, 100000000, rctx);
    } else {
        Log::Error(rctx, ": using the built-in reward list");
    }
    return t;
}

GameTables LoadTables(std::string_view tablesPath, std::string_view rewardsPath) {
    const auto tables = Resources::Load(tablesPath);
    const auto rewards = Resources::Load(rewardsPath);
    if (!tables) Log::Error("Tables \"", tablesPath, "\" not found");
    if (!rewards) Log::Error("Reward list \"", rewardsPath, "\" not found");
    // A missing asset is passed on as empty text, which is not valid JSON, so it takes the same
    // fallback path as a broken file.
    return ParseTables(tables ? tables->text : std::string(), rewards ? rewards->text : std::string(),
                       tablesPath);
}

}  // namespace sh::game
