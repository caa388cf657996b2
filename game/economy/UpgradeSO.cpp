/*
 * Builds, parses and checks the per-level tables of upgrade prices and values. LoadUpgradeTable
 * runs the chain: find the path, load the text, let ParseUpgradeSO check its shape and
 * CheckUpgradeTable its ranges. A failure at any of these steps leads to the table generated by
 * DefaultUpgradeTable, so entries from content and built-in entries are never mixed.
 */
#include "game/economy/UpgradeSO.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sh::game {

float UpgradeSO::GetCost(int index, bool slideLevels) const {
    const UpgradeInfo& e = upgradeInfo[static_cast<size_t>(index)];
    // A slide column of 0 means "not set", so a slide price of 0 cannot be expressed: it gives the
    // plain cost. GetValue treats its columns the same way.
    return slideLevels && e.slideLevelsCost != 0 ? e.slideLevelsCost : e.cost;
}

float UpgradeSO::GetValue(int index, bool slideLevels) const {
    const UpgradeInfo& e = upgradeInfo[static_cast<size_t>(index)];
    return slideLevels && e.slideLevelsValues != 0 ? e.slideLevelsValues : e.value;
}

UpgradeSO UpgradeSO::FromAids(int count, float baseCost, float baseValue, float costIncrement,
                              float valueIncrement) {
    UpgradeSO so;
    so.count = count;
    so.baseCost = baseCost;
    so.baseValue = baseValue;
    so.costIncrement = costIncrement;
    so.valueIncrement = valueIncrement;
    for (int i = 0; i < count; ++i) {
        // Entry 0 is the starting level and costs nothing, hence the exponent i - 1. With base 50
        // and factor 1.2, entries 1 to 4 cost 50, 60, 70 (from 72) and 85 (from 86.4). The
        // rounding is applied to the final price, so it does not build up from level to level.
        UpgradeInfo e;
        // Prices grow by a factor a level, rounded to 5 coins (as the content tool writes them).
        e.cost =
            i == 0 ? 0
                   : 5.0f * std::round(baseCost * std::pow(costIncrement, static_cast<float>(i - 1)) / 5.0f);
        e.value = baseValue + valueIncrement * static_cast<float>(i);
        so.upgradeInfo.push_back(e);
    }
    return so;
}

// From first to last entry the values run from 30 to 78 for the timer, 0.12 to about 0.294 for the
// size and 0 to 145 for the power.
UpgradeSO DefaultUpgradeTable(UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::Timer:
            return UpgradeSO::FromAids(25, 50, 30, 1.2f, 2);
        case UpgradeKind::Size:
            return UpgradeSO::FromAids(30, 50, 0.12f, 1.2f, 0.006f);
        case UpgradeKind::Power:
            return UpgradeSO::FromAids(30, 50, 0, 1.2f, 5);
    }
    return {};
}

std::string UpgradeTablePath(UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::Timer:
            return "ui/upgrades_timer";
        case UpgradeKind::Size:
            return "ui/upgrades_size";
        case UpgradeKind::Power:
            return "ui/upgrades_power";
    }
    return {};
}

namespace {

float ReadNumber(const nlohmann::json& entry, const char* key, std::string_view what, size_t index) {
    auto it = entry.find(key);
    // A missing key is normal and gives 0 without a log line; only a key that is present but
    // unusable is warned about.
    if (it == entry.end()) return 0;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        Log::Warning(what, ": entry ", index, " has a bad \"", key, "\"; read as 0");
        return 0;
    }
    return it->get<float>();
}

}  // namespace

bool ParseUpgradeSO(const std::string& text, std::string_view what, UpgradeSO& out) {
    // The last argument turns parse exceptions off: bad text yields a discarded value, tested
    // next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(what, ": not a JSON object");
        return false;
    }
    auto list = doc.find("upgradeInfo");
    if (list == doc.end() || !list->is_array() || list->empty()) {
        Log::Error(what, ": \"upgradeInfo\" is missing or empty");
        return false;
    }
    // The table is filled here and moved to `out` only at the end, so a failed parse leaves the
    // caller's table as it was.
    UpgradeSO so;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        if (!e.is_object()) {
            Log::Error(what, ": entry ", i, " is not an object");
            return false;  // a hole in the table would shift every later level
        }
        // The order of these values must match the member order of UpgradeInfo.
        so.upgradeInfo.push_back({ReadNumber(e, "cost", what, i), ReadNumber(e, "slideLevelsCost", what, i),
                                  ReadNumber(e, "value", what, i),
                                  ReadNumber(e, "slideLevelsValues", what, i)});
    }
    // The aids are optional, and a missing or non-numeric one silently becomes 0. The table's
    // length comes from its entries, not from `count`.
    auto aid = [&doc](const char* key) {
        auto it = doc.find(key);
        return it != doc.end() && it->is_number() ? it->get<float>() : 0.0f;
    };
    so.count = static_cast<int>(aid("count"));
    so.baseCost = aid("baseCost");
    so.baseValue = aid("baseValue");
    so.costIncrement = aid("costIncrement");
    so.valueIncrement = aid("valueIncrement");
    out = std::move(so);
    return true;
}

bool CheckUpgradeTable(const UpgradeSO& so, UpgradeKind kind, std::string_view what) {
    // What a level of each kind may give: timer seconds, hole size (the ground is 12 wide at
    // 5 world units per size), power.
    const float maxValue = kind == UpgradeKind::Timer ? 3600.0f : kind == UpgradeKind::Size ? 2.0f : 1e6f;
    constexpr float kMaxCost = 1e12f;
    for (size_t i = 0; i < so.upgradeInfo.size(); ++i) {
        const UpgradeInfo& e = so.upgradeInfo[i];
        const std::pair<const char*, std::pair<float, float>> fields[] = {
            {"cost", {e.cost, kMaxCost}},
            {"slideLevelsCost", {e.slideLevelsCost, kMaxCost}},
            {"value", {e.value, maxValue}},
            {"slideLevelsValues", {e.slideLevelsValues, maxValue}},
        };
        for (const auto& [name, v] : fields) {
            // Written as "inside the range" so that NaN, which fails both comparisons, is rejected
            // too. Both bounds are allowed: a timer value of 3600 passes, while 3601 rejects the
            // whole table.
            if (v.first >= 0 && v.first <= v.second) continue;
            Log::Error(what, ": entry ", i, " \"", name, "\" = ", v.first, " is outside 0..", v.second,
                       "; the table is not used");
            return false;
        }
    }
    return true;
}

UpgradeSO LoadUpgradeTable(UpgradeKind kind) {
    const std::string path = UpgradeTablePath(kind);
    auto asset = Resources::Load(path);
    UpgradeSO so;
    // The order matters: the text is read only when the asset exists, and the ranges are checked
    // only on a table that parsed.
    if (asset && ParseUpgradeSO(asset->text, path, so) && CheckUpgradeTable(so, kind, path)) return so;
    Log::Warning("Upgrade table \"", path, "\" unavailable; using the built-in table");
    return DefaultUpgradeTable(kind);
}

}  // namespace sh::game
