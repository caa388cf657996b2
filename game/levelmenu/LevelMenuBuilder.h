#pragma once
// The level menu's object tree, with stable names for QA taps:
//   "Canvas/StartPanel/LevelMenuButton" (with "Icon", "Label", "Stars": the total), hidden until
//     the home screen's level-menu step shows it;
//   "Canvas/LevelMenuPanel" (hidden): "Dim", "Popup" with "Title", "StarsIcon", "StarsCount",
//     "CloseButton" and "Scroll/Content/Level_<n>" (each with "Face", "Number", "Stars",
//     "BonusIcon" and "Lock");
//   "LevelMenuReward" (its own canvas, hidden): "TouchBlocker", "Slot_<i>", "Star_<i>", "Target".

namespace sh {
class World;
class Transform;
}  // namespace sh

namespace sh::game {

class LevelMenuManager;

LevelMenuManager* BuildLevelMenu(World& world, Transform* canvas, Transform* startPanel);

}  // namespace sh::game
