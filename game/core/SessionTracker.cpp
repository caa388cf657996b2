/*
 * Counts play sessions in saved data by the time spent away. GameStarted measures it from the
 * saved logout time and Resumed is given it; both call NewSession once it reaches kAwayMs.
 */
#include "game/core/SessionTracker.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/time/UtcClock.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"

namespace sh::game {

SessionTracker* SessionTracker::instance = nullptr;

void SessionTracker::Awake() { ClaimPersistentInstance(instance, this); }

void SessionTracker::OnDestroy() { ReleaseInstance(instance, this); }

void SessionTracker::GameStarted(World& world) {
    if (instance) return;  // a level load within the sitting
    // Once the new tracker has claimed instance in Awake, later calls return at the check above.
    world.Create("SessionTracker")->AddComponent<SessionTracker>();
    const int64_t now = UtcClock::NowMs();
    const int64_t away = now - LoadDateInRange(GameManager::KEY_LOGOUT_TIME);
    if (away >= kAwayMs) NewSession(away);
}

void SessionTracker::Resumed(int64_t awayMs) {
    if (awayMs >= kAwayMs) NewSession(awayMs);
}

void SessionTracker::NewSession(int64_t awayMs) {
    const int k = LoadIntInRange(GameManager::KEY_SESSION, 0, 0, kMaxSavedCount) + 1;
    SaveManager::SaveInt(GameManager::KEY_SESSION, k);
    // Only the report stops after session 99; the saved count goes on. The event's value is whole
    // seconds away, so 600,000 ms is sent as 600.
    if (k <= 99)
        AdsAnalyticsService::Instance().DesignEvent("Session:" + std::to_string(k) + ":Started",
                                                    static_cast<float>(awayMs / 1000));
    SaveManager::SaveInt("FirstSessionRV", 0);
}

}  // namespace sh::game
