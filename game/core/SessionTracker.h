#pragma once
// Play sessions. A session starts when the game starts, or comes back from the background,
// after at least ten minutes away ("LogoutTime" for a start, "PauseTime" for a return); level
// loads within one sitting are not new sessions. Each new session raises "Session", reports
// "Session:{k}:Started" while k is at most 99, and renews the first-session ad allowance.
//
// The tracker lives for the whole run; its presence marks that the game has started.

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace sh {
class World;
}

namespace sh::game {

class SessionTracker : public Behaviour {
public:
    static constexpr int64_t kAwayMs = 600 * 1000;
    static SessionTracker* instance;

    // The game's start: on the first call in a run, counts a session when the last quit is
    // ten minutes or more ago. Later calls (level loads) do nothing.
    static void GameStarted(World& world);
    // A return from the background after `awayMs`.
    static void Resumed(int64_t awayMs);

    void Awake() override;
    void OnDestroy() override;

private:
    static void NewSession(int64_t awayMs);
};

}  // namespace sh::game
