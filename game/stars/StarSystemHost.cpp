/*
 * Feeds the level's star rating and keeps its marks on the power bars in step. EnsureInit runs
 * once, from whichever comes first: Update, a power change or a save. It hands the test settings
 * and the controller's level to `stars`, then subscribes to earned stars and places the marks.
 * From then on power totals go in through OnPowerChanged, and each earned star comes back through
 * the event to UpdateBarStar. Saving on pause or destruction is skipped until that initialisation
 * has run.
 */
#include "game/stars/StarSystemHost.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ABTest.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelProgressTimeline.h"
#include "game/stars/StarData.h"

namespace sh::game {

StarSystemHost* StarSystemHost::instance = nullptr;

void StarSystemHost::Awake() {
    instance = this;
}

// The controller's start-up reloads the test settings and picks the timeline first; the
// star rating starts from those (or at the first power gained, whichever comes first).
void StarSystemHost::Update() {
    if (!initRan_ && (!GameManager::gm || GameManager::gm->canStartGameplay)) EnsureInit();
}

// The flag is set before any work, so a call arriving while this runs returns at once and the
// event is subscribed only once; a second subscription would light each star twice. Without a
// controller or level manager the setup keeps its defaults for those fields.
void StarSystemHost::EnsureInit() {
    if (initRan_) return;
    initRan_ = true;
    const ABTestValues& s = ABTest::Current();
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
    stars.onStarEarned.Subscribe([this](int count) { UpdateBarStar(count); });
    // Placing comes after Init because it reads StarsHidden() and percentForStars from `stars`.
    for (ProgressBarStars* bar : BarStars()) PlaceStars(bar);
}

// Several of the controller's timeline slots may point to the same container, so each one is added
// once. Null timelines and those without a container are skipped, so callers get no null bars.
std::vector<ProgressBarStars*> StarSystemHost::BarStars() const {
    std::vector<ProgressBarStars*> out;
    GameManager* gm = GameManager::gm;
    if (!gm) return out;
    for (Timeline* t : {gm->timeline, gm->_defaultTimeline.timeline, gm->_timelineA.timeline, gm->_timelineB.timeline})
        if (t && t->starsContainer && std::find(out.begin(), out.end(), t->starsContainer) == out.end())
            out.push_back(t->starsContainer);
    return out;
}

// Star i sits at its percent of the bar; with stars off, or on a bonus level, the marks hide.
void StarSystemHost::PlaceStars(ProgressBarStars* bar) {
    if (!bar || !bar->StarsParent()) return;
    bar->StarsParent()->gameObject()->SetActive(!stars.StarsHidden());
    if (stars.StarsHidden()) return;
    const float width = bar->StarsParent()->rect().width;
    for (size_t i = 0; i < bar->Stars().size() && i < stars.percentForStars.size(); ++i) {
        Transform* t = bar->Stars()[i];
        auto* star = t ? t->gameObject()->GetComponent<StarData>() : nullptr;
        if (!star) continue;
        star->PlaceStar(width, static_cast<float>(stars.percentForStars[i]));
        star->ToggleStarState(false);
    }
}

// `count` is the number of stars earned, starting at 1: count 2 lights index 1. Only that one mark
// changes, so marks below it rely on their own earlier events. A bar with fewer marks than `count`
// is left alone.
void StarSystemHost::UpdateBarStar(int count) {
    for (ProgressBarStars* bar : BarStars()) {
        if (count < 1 || count > static_cast<int>(bar->Stars().size())) continue;
        Transform* t = bar->Stars()[static_cast<size_t>(count - 1)];
        if (auto* star = t ? t->gameObject()->GetComponent<StarData>() : nullptr) star->ActivateStar();
    }
}

// Power can arrive before Update has seen the controller ready, hence the initialisation here.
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
    // Cleared only while it still points here, so a host that woke later keeps its place.
    if (instance == this) instance = nullptr;
}

void StarSystemHost::OnApplicationPause(bool paused) {
    if (paused && initRan_) stars.SaveStarData();
}

}  // namespace sh::game
