#pragma once
// The chest room's interface: the chest button with its key row (a column on the left of the
// start screen, shown again during play while a key lands) and the room, a dimmed screen with
// a card of nine chests, the room's own key row and a close button. Paths for QA taps:
// Canvas/ChestKeyHolder/ChestRoomButton, Canvas/ChestRoomPanel/Popup/Chests/Chest_0 ... Chest_8,
// Canvas/ChestRoomPanel/Popup/CloseButton.

#include "engine/math/Math.h"

namespace sh {
class World;
class Transform;
}  // namespace sh

namespace sh::game {

class ChestRewardHandler;

inline constexpr const char* kChestRoomButtonPath = "Canvas/ChestKeyHolder/ChestRoomButton";
inline constexpr const char* kChestRoomPanelPath = "Canvas/ChestRoomPanel";

// `holderAt`: the chest button's place from the canvas's top-left corner (reference units).
ChestRewardHandler* BuildChestRoom(World& world, Transform* canvas, Vec2 holderAt);

}  // namespace sh::game
