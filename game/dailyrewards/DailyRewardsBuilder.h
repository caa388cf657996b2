#pragma once
// The daily rewards' interface: the calendar button in the start screen's right column with
// its badge, and the panel of seven gifts (two rows of three and the seventh across the
// bottom), its claim button, the "come back tomorrow" caption and the close button. Paths for
// QA taps: Canvas/StartPanel/DailyRewardsButton, Canvas/DailyRewardsPanel/Popup/Days/Day_1 ...
// Day_7, Canvas/DailyRewardsPanel/Popup/ClaimButton, Canvas/DailyRewardsPanel/Popup/CloseButton.

#include <vector>

#include "engine/math/Math.h"
#include "game/economy/RewardData.h"

namespace sh {
class World;
class Transform;
}  // namespace sh

namespace sh::game {

class DailyRewardsHandler;

inline constexpr const char* kDailyRewardsButtonPath = "Canvas/StartPanel/DailyRewardsButton";
inline constexpr const char* kDailyRewardsPanelPath = "Canvas/DailyRewardsPanel";

// A gift of the row and what it gives way to (a skin already owned, or any skin once the row
// was completed).
struct DailyGift {
    RewardData gift;
    RewardData alternate;
};

// The row the game ships: coins and gems growing over the week, a hole skin on the seventh day.
std::vector<DailyGift> DailyGifts();

// `buttonAt`: the calendar button's place from the start panel's top-right corner.
DailyRewardsHandler* BuildDailyRewards(World& world, Transform* canvas, Transform* startPanel, Vec2 buttonAt,
                                       const std::vector<DailyGift>& gifts);

}  // namespace sh::game
