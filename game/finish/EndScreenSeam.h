#pragma once
// The two doors the finish sequence opens but does not build: the end screen that shows what
// a level paid (and whose reward flow ends in GrantCoins), and the revive offer after a
// time-out short of the goal. The end screen (game/rewardscreen) fills the first; the revive
// offer (game/revive) fills the second.

#include <cstdint>

namespace sh::game {

struct EndBanner {
    int levelIndex = 0;  // -1 for a bonus level
    int64_t coins = 0;
    float multiplier = 1;
    bool isWin = false;
    int gems = 0;
    int damagePercent = -1;  // the boss fight's figure; -1 without a fight
};

class EndScreenSeam {
public:
    virtual ~EndScreenSeam() = default;
    virtual void ShowBanner(const EndBanner& banner) = 0;
    virtual bool IsShowing() const = 0;
};

class ReviveSeam {
public:
    virtual ~ReviveSeam() = default;
    // Opens the offer; the finish waits while IsActive().
    virtual void StartRevive() = 0;
    virtual bool IsActive() const = 0;
};

}  // namespace sh::game
