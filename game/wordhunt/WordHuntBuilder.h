#pragma once
// The word hunt's two screens, with stable element names for QA taps:
//   Canvas/WordHuntPanel/Popup/Letters/Letter_<i>      the word's slots (during play)
//   Canvas/WordHuntRewardScreen                        the completed word's reward
//   Canvas/WordHuntRewardScreen/Popup/ClaimButton      take it (free claim)
//   Canvas/WordHuntRewardScreen/Popup/RvClaimButton    take it for a rewarded video
//   Canvas/WordHuntRewardScreen/Popup/RvClaimExtraButton  a video pays it and the next one
//   Canvas/WordHuntRewardScreen/Popup/LoseItButton     decline

namespace sh {
class World;
class Transform;
}  // namespace sh

namespace sh::game {

class UI_WordHuntPanel;
class UI_WordHuntRewardScreen;

// `templates`: the inactive holder the slot and flying-letter templates go under.
UI_WordHuntPanel* BuildWordHuntPanel(World& w, Transform* canvas, Transform* templates);
UI_WordHuntRewardScreen* BuildWordHuntRewardScreen(World& w, Transform* canvas);

}  // namespace sh::game
