/*
 * Pure decisions behind the level menu, with no engine calls and no state kept between calls. The
 * frontier, the index of the next level to play, runs through the button rules: it sets which
 * buttons are open, and a tap on its own button turns into -1. Button numbers start at 1 and level
 * indices at 0, so most rules shift by one. The counters make a round trip through JSON, and a
 * failed read leaves the caller's data as it was.
 */
#include "game/levelmenu/LevelMenuRules.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace sh::game::levelmenu {

bool IsBonusButton(int levelNumber) {
    // The bound n > 5 keeps button 5 out although 5 mod 4 is 1, so the run goes 4, 9, 13, 17.
    return levelNumber == 4 || (levelNumber > 5 && levelNumber % 4 == 1);
}

std::vector<LevelButtonEntry> LevelButtons(int frontier, int levelButtonsCount) {
    frontier = std::max(frontier, 0);
    // Frontier 10 with a count of 10 gives 12 buttons: 11 open ones and a locked one after them. A
    // count of 11 already holds the frontier's button, so the list stays at 11.
    const int last = levelButtonsCount < frontier + 1 ? frontier + 2 : levelButtonsCount;
    std::vector<LevelButtonEntry> out;
    out.reserve(static_cast<size_t>(std::max(last, 1)));
    out.push_back({1, false, true});
    for (int n = 2; n <= last; ++n) out.push_back({n, IsBonusButton(n), n <= frontier + 1});
    return out;
}

int CustomLevelForButton(int levelNumber, int frontier) {
    // With frontier 7, button 8 gives -1 and button 3 gives 2. A locked button 9 would give 8,
    // which IsValidCustomLevel refuses.
    return levelNumber == frontier + 1 ? -1 : levelNumber - 1;
}

bool IsReplay(int customLevel, int frontier) {
    // Does no range check: 9 with frontier 7 still counts as a replay, so validity is a separate
    // question for IsValidCustomLevel.
    return customLevel != -1 && customLevel != frontier;
}

bool IsValidCustomLevel(int customLevel, int frontier) {
    return customLevel == -1 || (customLevel >= 0 && customLevel <= frontier);
}

void LevelMenuAttemptsData::Grow(int length) {
    while (static_cast<int>(levelAttempts.size()) < length) {
        levelAttempts.push_back(0);
        levelReplays.push_back(0);
    }
    // A list saved shorter than the other is padded so the same slot exists in both.
    if (levelReplays.size() < levelAttempts.size()) levelReplays.resize(levelAttempts.size(), 0);
}

void LevelMenuAttemptsData::AddAttempt(int visualLevel) {
    Grow(std::max(visualLevel, 1));
    // Levels 0 and 1 share slot 0; the same clamping in Grow's argument guarantees that the slot
    // exists.
    ++levelAttempts[static_cast<size_t>(std::max(visualLevel - 1, 0))];
}

void LevelMenuAttemptsData::AddReplay(int visualLevel) {
    Grow(std::max(visualLevel, 1));
    ++levelReplays[static_cast<size_t>(std::max(visualLevel - 1, 0))];
}

// Not const: asking about a level beyond the lists lengthens them, and that changes what
// AttemptsToJson writes.
int LevelMenuAttemptsData::Attempts(int n) {
    Grow(std::max(n, 1));
    return levelAttempts[static_cast<size_t>(std::max(n - 1, 0))];
}

int LevelMenuAttemptsData::Replays(int n) {
    Grow(std::max(n, 1));
    return levelReplays[static_cast<size_t>(std::max(n - 1, 0))];
}

std::string AttemptsToJson(const LevelMenuAttemptsData& data) {
    nlohmann::json j;
    j["levelAttempts"] = data.levelAttempts;
    j["levelReplays"] = data.levelReplays;
    return j.dump();
}

namespace {
bool ReadCounts(const nlohmann::json& j, const char* name, std::vector<int>& out) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_array()) return false;
    std::vector<int> counts;
    for (const auto& v : *it) {
        if (!v.is_number_integer()) return false;
        const int64_t n = v.get<int64_t>();
        // Clamping in 64 bits before the cast keeps a huge saved number from overflowing int.
        counts.push_back(static_cast<int>(std::clamp<int64_t>(n, 0, 1'000'000'000)));
    }
    out = std::move(counts);
    return true;
}
}  // namespace

bool ParseAttempts(std::string_view text, LevelMenuAttemptsData& out) {
    // With exceptions turned off, bad text comes back as a discarded value, tested on the next
    // line.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    LevelMenuAttemptsData d;
    if (!ReadCounts(j, "levelAttempts", d.levelAttempts) || !ReadCounts(j, "levelReplays", d.levelReplays))
        return false;
    if (d.levelAttempts.size() != d.levelReplays.size()) return false;
    out = std::move(d);
    return true;
}

LevelMenuAttemptsData FreshAttempts(int visualLevel) {
    LevelMenuAttemptsData d;
    d.Grow(std::max(1, visualLevel));
    return d;
}

int NewStars(int collectedNow, int previouslyEarned, bool testStarsEarning) {
    return testStarsEarning ? collectedNow : collectedNow - previouslyEarned;
}

HomeScreenPlan PlanHomeScreen(const HomeScreenInput& in) {
    HomeScreenPlan plan;
    // A fresh start of the program shows no star reward (unless testing) but still opens the
    // menu that the last run left asked for.
    if (!in.isFirstLaunch || in.testStarsEarning) {
        // Testing forces level 1, so the custom level is then never looked at. Otherwise normal
        // progress wins over a custom level, and either reward returns with openMenu still false.
        const int cleared = in.testStarsEarning ? 1 : in.clearedPreviousLevel;
        if (cleared != -1) {
            plan.starRewardLevel = cleared;
            return plan;
        }
        if (in.clearedCustomLevel != -1) {
            plan.starRewardLevel = in.clearedCustomLevel;
            return plan;
        }
    }
    plan.openMenu = in.shouldShowMenu;
    return plan;
}

}  // namespace sh::game::levelmenu
