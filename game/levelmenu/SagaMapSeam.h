#pragma once
// The island saga map as the level menu sees it (the menu's `sagaMap3DHandler`). The map
// lives in game/sagamap, above the menu: with the saga map on, the menu hands it building and
// opening the menu and the star reward, through this door, which the map's wiring fills.

namespace sh::game {

class SagaMapSeam {
public:
    virtual ~SagaMapSeam() = default;

    virtual void InitSagaMap() = 0;
    virtual void OpenMap(bool openedViaButton) = 0;
    // Starts the star reward on the map; the menu waits while IsGrantingStars.
    virtual void StartGrantStars(int starCount, int clearedLevel, int previouslyOwnedStars, int newlyEarnedStars) = 0;
    virtual bool IsGrantingStars() const = 0;
    // Whether the map is showing (it holds back the start-up pop-ups).
    virtual bool IsMapActive() const = 0;
    // The number of level nodes on the reachable islands.
    virtual int GetMaxAvailableLevel() = 0;
    // The star table grew: the map re-checks its locks.
    virtual void SetCheckLockFlag() = 0;
};

}  // namespace sh::game
