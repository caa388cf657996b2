/*
 * Plays a single layout through a GameHarness with the autoplay bot and turns the outcome into one
 * markdown table row. PlayLayout maps the pattern to a level index, switches on the source's
 * remote variable if it has one, then runs frames until the game manager reports the end of play,
 * sampling the power as it goes. BalanceRow formats that result in the column order of
 * BalanceHeader. LayoutSources and LayoutCount give callers the folders and index ranges to loop
 * over, and WinMargin serves both the sampling here and the callers' pass checks.
 */
#include "tests/game/Balance.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "game/core/AutoplayBot.h"
#include "game/core/GameManager.h"
#include "game/core/LevelIndicesHelper.h"
#include "game/core/LevelManager.h"
#include "game/hole/PlayerController.h"
#include "tests/game/GameHarness.h"

namespace sh::testing {

std::vector<LayoutSource> LayoutSources() {
    // The empty switch marks the default folder: PlayLayout then sets no remote variable and
    // starts without the boot scene.
    return {{"levelPatterns", ""},
            {"levelPatterns Shapes", "B_ORIGINAL_LEVELS_WITH_SHAPES"},
            {"levelPatterns Slower", "B_LEVEL_PROGRESSION_SLOW"},
            {"LevelPatternsNewItemsSizes", "B_NEW_ITEMS_SIZES_PROGRESSION"},
            {"LevelPatternsSlide", "B_LEVELS_SLIDE"}};
}

int LayoutCount(const std::string& folder) {
    const std::filesystem::path dir = std::filesystem::path(SINKHOLE_SOURCE_DIR) / "content" / folder;
    // Counts up from 0 and stops at the first gap, so files 0, 1 and 3 give 2, and a missing
    // folder gives 0.
    int n = 0;
    while (std::filesystem::exists(dir / ("Level_" + std::to_string(n) + ".json"))) ++n;
    return n;
}

double WinMargin(double timer) {
    // A 60 s timer asks for 6 s; below 30 s the floor of 3 s takes over.
    return std::max(3.0, timer * 0.1);
}

BalanceResult PlayLayout(int pattern, const std::string& contentRoot, const LayoutSource& source) {
    HarnessOptions o;
    o.contentRoot = contentRoot;
    o.autoplay = true;
    if (!source.remoteSwitch.empty()) {
        // The switch reaches the test settings through the boot scene, as in the game.
        o.boot = true;
        o.service.remoteVariables[source.remoteSwitch] = true;
    }
    // Bonus levels take up level indices but no pattern number: with one at index 3, pattern 4 is
    // played at index 5.
    o.testLevel = game::LevelIndicesHelper::GetLevelIndexIncludingBonus(pattern);
    GameHarness h(o);
    BalanceResult r;
    r.pattern = pattern;
    r.levelIndex = *o.testLevel;
    h.RunUntil([] { return game::GameManager::gm && game::GameManager::gm->started; }, 15);
    if (auto* bot = h.world().FindObjectOfType<game::AutoplayBot>()) bot->continueDelay = -1;
    game::GameManager* gm = game::GameManager::gm;
    if (!gm) return r;
    const double start = h.GameTime();
    h.RunUntil(
        [&] {
            // The negative start value doubles as a "not yet" flag, so the first crossing is kept
            // and later frames leave it alone.
            if (r.winSeconds < 0 && gm->pc && gm->powerRequiredForThisLevel > 0 &&
                gm->pc->totalPower >= static_cast<float>(gm->powerRequiredForThisLevel))
                r.winSeconds = h.GameTime() - start;
            // Overwritten frame by frame until the margin begins: with a 30 s timer the last
            // sample is taken at 27 s. If play ends sooner, the last sample before that stands.
            if (gm->pc && h.GameTime() - start <= gm->_totalTime - WinMargin(gm->_totalTime) + 1e-6)
                r.powerAtMargin = gm->pc->totalPower;
            return gm->gameOver;
        },
        200);
    r.seconds = h.GameTime() - start;
    r.layout = gm->levelManager ? gm->levelManager->loadedPath : "";
    r.power = gm->pc ? gm->pc->totalPower : 0;
    r.required = gm->powerRequiredForThisLevel;
    r.maxPower = gm->maxLevelPower;
    r.timer = gm->_totalTime;
    r.timeup = gm->timeup;
    r.weaponsLeft = gm->levelManager ? static_cast<int>(gm->levelManager->weapons.size()) : 0;
    // The finale settles the end state later; its outcome is already decided by the power.
    r.win = gm->isLevel0 || (r.required > 0 ? r.power >= static_cast<float>(r.required) : r.weaponsLeft == 0);
    r.weaponsTotal = gm->levelManager ? static_cast<int>(gm->levelManager->totalWeapons.size()) : 0;
    r.holeStep = gm->pc ? gm->pc->holeLevel : 0;
    return r;
}

std::string BalanceHeader() {
    return "| pattern | level index | layout | power | required | total | timer | time taken | goal reached | end | "
           "weapons left | hole step | result |\n"
           "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
}

std::string BalanceRow(const BalanceResult& r) {
    char goal[32] = "never";
    // A negative time leaves the text "never" in place.
    if (r.winSeconds >= 0) std::snprintf(goal, sizeof goal, "%.1f s", r.winSeconds);
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "| %d | %d | %s | %.1f | %d | %d | %.0f s | %.1f s | %s | %s | %d / %d | %d | %s |\n", r.pattern,
                  r.levelIndex, r.layout.c_str(), static_cast<double>(r.power), r.required, r.maxPower,
                  static_cast<double>(r.timer), r.seconds,
                  goal,
                  r.timeup ? "time up" : "cleared", r.weaponsLeft,
                  r.weaponsTotal, r.holeStep, r.win ? "win" : "short");
    return buf;
}

}  // namespace sh::testing
