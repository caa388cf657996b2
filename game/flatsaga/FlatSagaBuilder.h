#pragma once
// The flat saga map's object tree, with stable names for QA taps (hidden until opened):
//   "Canvas/FlatSagaMap" with
//     "Scroll/Content/Section_<k>" (k from 1, bottom up), each with "Ground", "Valley", "Track",
//       "BgItem_<i>", "Path_<i>", "Node_<n>" (n the level number: "Active", "Cleared", "Available",
//       "Active", "Number", "Stars", "BossIcon", "BonusIcon", "Lock") and "SectionLock"
//       ("Gradient", "Container" with "Padlock", "StarIcon", "Stars");
//     "EndFade", "TopBar" ("Title", "StarsIcon", "StarsCount", "CloseButton"), "PlayButton",
//     "TouchBlocker" (shown while stars fly).

namespace sh {
class World;
class Transform;
}  // namespace sh

namespace sh::game {

class SagaMapHandler;

SagaMapHandler* BuildFlatSagaMap(World& world, Transform* canvas);

}  // namespace sh::game
