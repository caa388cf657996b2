#pragma once
// The level menu as the level sequence, the controller and the finish see it (the game
// controller's `levelMenuManager`). The menu itself lives in game/levelmenu, above the core:
// the core reaches it only through this door, which the menu's wiring fills.

namespace sh::game {

class LevelMenuSeam {
public:
    virtual ~LevelMenuSeam() = default;

    // The level in play is a replay chosen from the menu (the level sequence sets it when
    // it builds the chosen level). A replay never moves the frontier.
    bool isCustomLevel = false;

    // A level chosen from the menu waits to be played ("CustomLevel" set and not the frontier).
    virtual bool IsCustomLevel() const = 0;
    // The chosen level index.
    virtual int FetchCustomLevel() const = 0;
    // The level sequence built the level: a replay counts and is reported.
    virtual void OnLevelBuilt() = 0;
    // Whether a menu screen that holds back pop-ups is open.
    virtual bool IsMenuActive() const = 0;
    // With the island map on, the number of levels its reachable islands hold: the level
    // sequence plays no level beyond them. -1 when nothing caps the sequence.
    virtual int MaxAvailableLevel() { return -1; }

    // The home screen's level-menu step: the controller's start-up starts it and waits until
    // HomeScreenStepDone (the star reward may take a few seconds).
    virtual void StartHomeScreenStep() = 0;
    virtual bool HomeScreenStepDone() const = 0;
};

}  // namespace sh::game
