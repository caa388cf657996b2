/*
 * Holds a list of coin rewards, replaces it from JSON text only when the whole text is usable, and
 * reads it with a clamped index.
 */
#include "game/endscreen/RewardsList.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace sh::game::endscreen {

bool RewardsList::LoadRewards(const std::string& json) {
    // Empty text, like an empty array further down, returns false without a warning.
    if (json.empty()) return false;
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    const char* problem = nullptr;
    std::vector<int> list;
    if (doc.is_discarded() || !doc.is_object()) {
        problem = "is not a JSON object";
    } else if (!doc.contains("rewardsList") || !doc["rewardsList"].is_array()) {
        problem = "has no \"rewardsList\" array";
    } else {
        for (const auto& v : doc["rewardsList"]) {
            // The type test must come first, since get would throw on a string. 800.0 is refused
            // as a float, and an unsigned value too big for int64_t turns negative and is refused
            // as well.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > std::numeric_limits<int>::max()) {
                problem = "holds an entry that is not a whole number of coins";
                break;
            }
            list.push_back(static_cast<int>(v.get<int64_t>()));
        }
    }
    if (problem) {
        Log::Warning("rewards: the served reward list ", problem, "; the level rewards stay as they were");
        return false;
    }
    if (list.empty()) return false;
    rewardsList = std::move(list);
    return true;
}

int RewardsList::GetReward(int index) const {
    // Must precede the clamp, whose upper bound would otherwise be -1. With three entries, index 7
    // reads entry 2 and index -1 reads entry 0.
    if (rewardsList.empty()) return 0;
    const int last = static_cast<int>(rewardsList.size()) - 1;
    return rewardsList[static_cast<size_t>(std::clamp(index, 0, last))];
}

}  // namespace sh::game::endscreen
