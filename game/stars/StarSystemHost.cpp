#include "game/stars/StarSystemHost.h"

#include "game/config/ABTest.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"

namespace sh::game {

StarSystemHost* StarSystemHost::instance = nullptr;

namespace {
const ABTestValues& Settings() {
    static const ABTestValues defaults;
    return ABTest::instance ? static_cast<const ABTestValues&>(*ABTest::instance) : defaults;
}
}  // namespace

void StarSystemHost::Awake() {
    instance = this;
}

void StarSystemHost::Start() {
    EnsureInit();
}

void StarSystemHost::EnsureInit() {
    if (initRan_) return;
    initRan_ = true;
    const ABTestValues& s = Settings();
    StarSystem::Setup setup;
    setup.active = s.is_star_system_active;
    setup.percents = {s.star_system_percent_1, s.star_system_percent_2, s.star_system_percent_3};
    if (GameManager* gm = GameManager::gm) {
        setup.isBonusLevel = gm->isBonusLevel;
        if (gm->levelManager) {
            setup.levelInPlay = gm->levelManager->level;
            setup.maxUnlockedLevel = gm->isLevel0 ? 0 : gm->levelManager->GetMaxUnlockedLevel();
        }
    }
    stars.Init(setup);
}

void StarSystemHost::OnPowerChanged(float totalPower) {
    EnsureInit();
    GameManager* gm = GameManager::gm;
    stars.OnPowerAdded(totalPower, gm ? static_cast<float>(gm->powerRequiredForThisLevel) : 0.0f);
}

void StarSystemHost::SaveIfImproved() {
    EnsureInit();
    if (stars.HasImprovedScore()) stars.SaveCurrentLevelStars();
    stars.SaveStarData();
}

void StarSystemHost::OnDestroy() {
    if (initRan_) stars.SaveStarData();
    if (instance == this) instance = nullptr;
}

void StarSystemHost::OnApplicationPause(bool paused) {
    if (paused && initRan_) stars.SaveStarData();
}

}  // namespace sh::game
