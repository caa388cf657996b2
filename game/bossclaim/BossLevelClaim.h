#pragma once
// The boss-level claim. When boss levels need a rewarded video, the start-up asks once per
// level index: the panel offers the boss fight for a video; declining (the button shows after
// the game controller's `noThanksDelay`) keeps the runner. The answer is saved under
// "BossLevelActive" for the level saved under "CurrentBossLevel", so a restart of the same
// level reads it again without asking.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/Sprite.h"

namespace sh {
class Text;
class Image;
}  // namespace sh

namespace sh::game {

class BossLevelClaim : public Behaviour {
public:
    static BossLevelClaim* instance;
    static constexpr const char* kPlacement = "BossLevelClaim";

    // Scene wiring (BuildBossLevelClaimPanel).
    GameObject* bossLevelClaimPanel = nullptr;  // the full-screen holder
    Transform* popup = nullptr;                 // the card that pops in and out
    GameObject* claimButton = nullptr;
    GameObject* bossLevelnoThanksButton = nullptr;
    Text* levelText = nullptr;  // "LEVEL n"
    Image* portrait = nullptr;  // the level's boss, when its picture is known
    GameObject* drawnPortrait = nullptr;  // shown instead without one
    // The map icon of the boss of a level index (the boss battle's look-up), or null.
    std::function<SpriteRef(int levelIndex)> fetchPortrait;

    void ShowBossLevelClaimPanel();
    void EnableNoThanksButton();
    void BossLevelClaimClicked();
    void BossLevelRVCallback();
    void BossLevelNoThanksClicked();

    bool IsOpen() const { return open_; }
    // "open", "claimed", "declined" or "unasked" (for the state dump and tests).
    const char* Answer() const { return answer_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void HidePanel();
    bool open_ = false;
    const char* answer_ = "unasked";
};

}  // namespace sh::game
