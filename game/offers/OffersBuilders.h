#pragma once
// The offers' screens, built from the shared toolkit with stable names for QA taps:
//   Canvas/<name>                       a level banner (BossLevelBanner, BonusLevelBanner)
//   Canvas/TrialSkinClaimPanel/Popup/ClaimButton, .../NoThanksButton
//   <parent>/HomescreenGemButton

#include <string>

#include "engine/math/Math.h"

namespace sh {
class World;
class Transform;
}  // namespace sh

namespace sh::game {

class LevelBanner;
class TrialSkinClaimPopup;
class HomescreenGemOffer;

// The two texts in English and under their language keys.
LevelBanner* BuildLevelBanner(World& world, Transform* canvas, const std::string& name, const std::string& topKey,
                              const std::string& top, const std::string& bottomKey, const std::string& bottom,
                              Color barColor, Color topColor);
TrialSkinClaimPopup* BuildTrialSkinClaimPopup(World& world, Transform* canvas);
HomescreenGemOffer* BuildHomescreenGemOffer(World& world, Transform* parent, int gems);

}  // namespace sh::game
