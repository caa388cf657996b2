#pragma once
// The treasure chest room. Some levels hide a key; swallowing it adds one to the row of three
// beside the chest button (the key flies from the level into its slot, and the row slides
// away again two seconds later). With three keys the button opens the room: every key opens
// one chest, whose prize is granted at once (coins and gems fly to their counters, power-up
// charges go to the power-ups), and after the third the room closes and the row starts again.
// The prizes come from a list shuffled when the room opens: the n-th chest opened gets the
// n-th entry, whichever chest was tapped. With `chestBestPrizeIsPowerUp` the room uses the
// second list, whose best prize alternates between the magnet and the timer from one win to
// the next ("RotatePowerUpInChest", in the preferences store).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "engine/ui/Sprite.h"
#include "game/economy/RewardData.h"

namespace sh {
class Image;
class RectTransform;
}  // namespace sh

namespace sh::game {

class ChestKey;
class ChestRewardItem;
class CurrencyManager;

class ChestRewardHandler : public Behaviour {
public:
    static ChestRewardHandler* instance;
    static constexpr const char* REWARD_CHEST_COLLECTED_KEY_SAVEKEY = "RewardChestCollectedKey";
    static constexpr const char* KEY_ROTATE_POWERUP_IN_CHEST = "RotatePowerUpInChest";

    int _totalKeyCount = 3;

    // Scene wiring.
    GameObject* keyTemplate = nullptr;      // the key that flies from the level to the row
    Transform* _spawnParent = nullptr;      // where the flying key lives (the canvas)
    RectTransform* _visualKeyHolder = nullptr;  // the chest button with its key row
    GameObject* touchBlocker = nullptr;     // takes the taps while a prize is granted
    GameObject* _closeButton = nullptr;
    std::vector<ChestRewardItem*> _chestRewardItems;
    std::vector<ChestKey*> _chestKeysWhileCollectingRewards;  // the room's key row
    std::vector<ChestKey*> _chestKeysWhileCollectingKeys;     // the row beside the button
    GameObject* _chestRewardPanel = nullptr;  // the room (a full-screen overlay)
    Transform* _chestRewardCard = nullptr;    // what pops in and shrinks away
    GameObject* _collectKeyButton = nullptr;  // the chest button
    GameObject* chestRewardButtonNewTag = nullptr;
    GameObject* bestPrizeVisualGo = nullptr;
    Image* bestPrizeIcon = nullptr;
    std::vector<RewardData> _rewardList;
    std::vector<RewardData> _rewardListIteration;
    std::vector<SpriteRef> _rewardIconSprites;  // by RewardType
    CurrencyManager* coinWallet = nullptr;
    CurrencyManager* gemWallet = nullptr;
    // Power-up charges won: `amount` of the magnet or the timer, their icons flying from `from`
    // to the button. Without it the charges go straight into the saved inventory.
    std::function<void(RewardType type, int amount, const RectTransform* from)> grantPowerUp;
    // Whether the chest button belongs on the start screen now (the wiring's rule; the start
    // screen set-up may replace it). Without one the button shows when the chest is on.
    std::function<bool()> showOnStartScreen;

    // Runtime.
    int _collectedRewardsCount = 0;
    bool canOpenPanel = false;
    bool _keyCollected = false;
    std::vector<RewardData> _rewardListToUse;

    // Raised for every prize, before it is granted (the handler's own GrantReward listens);
    // the other notifications are for sound and haptics.
    Signal<RewardData> OnCollectReward;
    Signal<> onKeyLanded;
    Signal<> onKeysMissing;
    Signal<> onRoomOpened;
    Signal<> onRoomClosed;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    // The hole swallowed the level's key at `worldPosition`.
    void CollectKey(Vec3 worldPosition);
    int GetCollectedKeys() const;
    void SaveCollectedKeys(int value);
    bool AreAllKeysCollected() const;
    // The chest button.
    void ShowChestRewardPanel();
    // The click of chest `index` while the room is open.
    void GiveRewardOnClick(int index);
    void GrantReward(RewardData data);
    void EnableRewardItemButtons(bool value);
    // The room's close button (only before the first chest is opened).
    void CloseChestRewardPanel();
    bool IsPanelOpen() const;
    // The chest button's "new" tag for this level (the level's key placement decides it).
    void UpdateNewTag(bool levelHasKey, int levelIndex);

private:
    void DisableKeyHolder();
    void DisableTouchBlocker();
    void ShakeFeedback();
    void UpdateBestPrizeIcon();
    void SetRewardItemButtons();
    void LightKeyRow(bool animate);
    void OnKeyLanded(GameObject* flyingKey, int slot);
    SpriteRef IconFor(RewardType type) const;
    int Rotation() const;
    void SetRotation(int value);
    void PublishState();

    bool holderPinned_ = false;  // the row is showing a key's landing during play
    bool initDone_ = false;
    bool newTagChecked_ = false;
    Vec2 holderRest_{0, 0};
    RectTransform* lastChest_ = nullptr;  // the chest opened last: its coins fly from there
};

}  // namespace sh::game
