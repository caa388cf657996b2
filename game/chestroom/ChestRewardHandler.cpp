/*
 * Runs the chest room from key pickup to payout. CollectKey saves the new count and flies a key to
 * its slot, and OnKeyLanded lights that slot. ShowChestRewardPanel checks the saved count,
 * shuffles the prizes and wires the chests; a tap then goes through GiveRewardOnClick,
 * OnCollectReward and GrantReward to DisableTouchBlocker, which closes the room after the last
 * key. These steps share the saved key count and _collectedRewardsCount. Start must come before
 * the first opening, since it picks the prize list and, through Init, subscribes the payout.
 */
#include "game/chestroom/ChestRewardHandler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/data/Preferences.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/CameraComponent.h"
#include "game/chestroom/ChestKey.h"
#include "game/chestroom/ChestRewardItem.h"
#include "game/chestroom/ChestRoomRules.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/monetization/PowerupInventory.h"
#include "game/qa/StateDump.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"
#include "game/ui/Feedback.h"
#include "game/ui/FlyToUi.h"
#include "game/ui/UiSpace.h"
#include "game/ui/Utils.h"

namespace sh::game {

ChestRewardHandler* ChestRewardHandler::instance = nullptr;

namespace {

// Null is accepted, so unwired scene references can be passed, and an object already in the wanted
// state is left alone, which matters because Update calls this every frame.
void SetActive(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// The tail of the analytics event names, such as "Level_7:Attempt_2"; without a GameManager both
// numbers fall back to 1.
std::string LevelAndAttempt() {
    GameManager* gm = GameManager::gm;
    const int v = gm ? gm->visualLevelNumber() : 1;
    const int a = gm ? gm->LevelAttempts() : 1;
    return "Level_" + std::to_string(v) + ":Attempt_" + std::to_string(a);
}

// A canvas point (origin bottom-left, y up) as the anchored position of a centre-anchored
// child of `parent`.
Vec2 AnchoredInside(Vec2 canvasPoint, const Transform* parent) {
    const RectTransform* p = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!p) return canvasPoint;
    // The inverse matrix brings the point into the parent's own space, and taking off the rect's
    // centre makes it relative to a centre anchor: (300, 500) with the centre at (100, 200) gives
    // (200, 300), or (-200, 300) in a mirrored parent.
    Vec2 local = p->LocalToCanvas().Inverse().Apply(canvasPoint) - p->rect().center();
    if (p->Mirrored()) local.x = -local.x;
    return local;
}

}  // namespace

void ChestRewardHandler::Awake() {
    ClaimSceneInstance(instance, this);
    PublishState();
}

void ChestRewardHandler::OnDestroy() {
    // The published lambdas capture this handler, so they are withdrawn before it goes away.
    StateDump::Withdraw(this);
    ReleaseInstance(instance, this);
}

// The values are handed over as lambdas, so each is worked out when it is asked for and not frozen
// at Awake.
void ChestRewardHandler::PublishState() {
    StateDump::Publish(this, "chestRoom.keys", [this] { return StateDump::Value(static_cast<int64_t>(GetCollectedKeys())); });
    StateDump::Publish(this, "chestRoom.state",
                       [this] { return StateDump::Value(std::string(IsPanelOpen() ? "open" : "closed")); });
    StateDump::Publish(this, "chestRoom.opened",
                       [this] { return StateDump::Value(static_cast<int64_t>(_collectedRewardsCount)); });
    StateDump::Publish(this, "chestRoom.button", [this] {
        return StateDump::Value(_visualKeyHolder && _visualKeyHolder->gameObject()->activeInHierarchy());
    });
}

void ChestRewardHandler::Start() {
    const bool powerUpPrize = ABTest::Current().chestBestPrizeIsPowerUp;
    // This is a copy: the shuffles and the prizes written back on a tap leave the two wired lists
    // as they were.
    _rewardListToUse = powerUpPrize ? _rewardListIteration : _rewardList;
    SetActive(bestPrizeVisualGo, powerUpPrize);
    if (static_cast<int>(_rewardListToUse.size()) < _totalKeyCount)
        Log::Warning("chest room: the prize list holds ", _rewardListToUse.size(), " prizes for ", _totalKeyCount,
                     " chests; the missing ones grant nothing");
    // Taken before any slide has moved the holder; CollectKey and DisableKeyHolder both put it
    // back here.
    if (_visualKeyHolder) holderRest_ = _visualKeyHolder->anchoredPosition;
    Init();
}

void ChestRewardHandler::Init() {
    canOpenPanel = true;
    LightKeyRow(false);
    // A second Init must not subscribe again, or every prize would be granted twice.
    if (!initDone_) {
        initDone_ = true;
        OnCollectReward.Subscribe([this](RewardData data) { GrantReward(data); });
    }
}

void ChestRewardHandler::Update() {
    GameManager* gm = GameManager::gm;
    // The room opens only from the start screen, before play.
    if (gm && gm->started) canOpenPanel = false;
    // Once the level is placed, the button's "new" tag follows the level's key.
    if (!newTagChecked_ && gm && gm->StartUpDone()) {
        // Set first so that the search for the level's key runs once and not on every frame.
        newTagChecked_ = true;
        UpdateNewTag(!world().FindGameObjectsWithTag("Key", true).empty(),
                     gm->levelManager ? gm->levelManager->level : 0);
    }
    if (!_visualKeyHolder) return;
    // While a key is landing the pin overrides the start screen rule, so the row stays visible
    // during play.
    bool shown = holderPinned_;
    if (!shown) {
        // A missing GameManager or start panel counts as being on the start screen.
        const bool onStartScreen = !gm || !gm->startPanel || gm->startPanel->activeInHierarchy();
        const bool allowed =
            showOnStartScreen ? showOnStartScreen() : ABTest::Current().treasure_chest_key_frequency != 0;
        shown = onStartScreen && allowed;
    }
    SetActive(_visualKeyHolder->gameObject(), shown);
}

int ChestRewardHandler::GetCollectedKeys() const {
    // A saved count outside the row is brought back into it (logged): more than three keys
    // still open the room, fewer than none are none.
    return LoadIntInRange(REWARD_CHEST_COLLECTED_KEY_SAVEKEY, 0, 0, _totalKeyCount);
}

void ChestRewardHandler::SaveCollectedKeys(int value) { SaveManager::SaveInt(REWARD_CHEST_COLLECTED_KEY_SAVEKEY, value); }

bool ChestRewardHandler::AreAllKeysCollected() const { return GetCollectedKeys() >= _totalKeyCount; }

// Reads 0 when nothing is stored. The badge icon and the prize choice both pass on whether it is
// 1, so they work from the same value.
int ChestRewardHandler::Rotation() const { return SaveManager::PreferencesStore().GetInt(KEY_ROTATE_POWERUP_IN_CHEST, 0); }

void ChestRewardHandler::SetRotation(int value) {
    SaveManager::PreferencesStore().SetInt(KEY_ROTATE_POWERUP_IN_CHEST, value);
}

// Redraws both rows from the saved count: with 2 keys held, slots 0 and 1 show gold and slot 2 is
// empty.
void ChestRewardHandler::LightKeyRow(bool animate) {
    const int held = GetCollectedKeys();
    for (auto* row : {&_chestKeysWhileCollectingKeys, &_chestKeysWhileCollectingRewards})
        for (size_t i = 0; i < row->size(); ++i)
            if (ChestKey* k = (*row)[i]) k->EnableActiveKey(static_cast<int>(i) < held, animate);
}

void ChestRewardHandler::UpdateNewTag(bool levelHasKey, int levelIndex) {
    SetActive(chestRewardButtonNewTag,
              chestroom::NewTagShown(levelHasKey, ABTest::Current().treasure_chest_key_frequency, levelIndex,
                                     AreAllKeysCollected()));
}

void ChestRewardHandler::CollectKey(Vec3 worldPosition) {
    // Nothing in this class clears the flag, so a handler takes at most one key.
    if (_keyCollected) return;
    _keyCollected = true;
    AdsAnalyticsService::Instance().DesignEvent("ChestRoom:KeyIsCollected:" + LevelAndAttempt(), 0);
    canOpenPanel = false;
    const chestroom::KeyPickup pickup = chestroom::PickUpKey(GetCollectedKeys(), _totalKeyCount);
    // Leaves before the holder is pinned or anything is saved, so a full row does not appear
    // during play.
    if (!pickup.counted) {
        Log::Info("chest key swallowed with the key row full: it is not counted");
        return;
    }
    // Without the pin, the next Update would hide the holder again, since the start screen is
    // gone. DisableKeyHolder releases it.
    holderPinned_ = true;
    if (_visualKeyHolder) {
        // A motion still running would go on moving the row away from the rest position set next.
        motion::DOKill(_visualKeyHolder);
        _visualKeyHolder->anchoredPosition = holderRest_;
        SetActive(_visualKeyHolder->gameObject(), true);
    }
    if (pickup.completesRow)
        AdsAnalyticsService::Instance().DesignEvent("ChestRoom:ThreeKeysCompleted:" + LevelAndAttempt(), 0);
    // Saved before the flight starts, so the key counts whether or not the animation gets to its
    // end.
    SaveCollectedKeys(pickup.keys);
    Log::Info("chest key collected: ", pickup.keys, " of ", _totalKeyCount);

    // Slots count from 0: the third key lands in slot 2.
    const int slot = pickup.keys - 1;
    ChestKey* target = slot < static_cast<int>(_chestKeysWhileCollectingKeys.size())
                           ? _chestKeysWhileCollectingKeys[static_cast<size_t>(slot)]
                           : nullptr;
    CameraComponent* cam = CameraComponent::Main(world());
    const Canvas* canvas = _spawnParent ? _spawnParent->gameObject()->GetComponentInParent<Canvas>() : nullptr;
    // If any piece of the flight is absent, the landing still runs at once, so the slot lights up
    // and the pin is released in the end.
    if (!keyTemplate || !_spawnParent || !target || !cam || !canvas) {
        OnKeyLanded(nullptr, slot);
        return;
    }
    // The key leaves from where it lay in the level, on screen.
    const Vec3 px = cam->WorldToScreenPoint(worldPosition);
    const Vec2 screen = Canvas::ScreenSize();
    // Scales camera pixels to screen size and then turns y over: with a 540x960 camera on a
    // 1080x1920 screen both factors are 2, so the pixel (100, 200) becomes (200, 1520). A camera
    // of zero size uses 1 to avoid dividing by zero.
    const float sx = cam->pixelWidth() > 0 ? screen.x / static_cast<float>(cam->pixelWidth()) : 1.0f;
    const float sy = cam->pixelHeight() > 0 ? screen.y / static_cast<float>(cam->pixelHeight()) : 1.0f;
    const Vec2 canvasPoint = canvas->ScreenToCanvas({px.x * sx, screen.y - px.y * sy});
    GameObject* flying = world().Instantiate(*keyTemplate, _spawnParent);
    // The builder leaves the template inactive, so the copy is switched on here.
    flying->SetActive(true);
    auto* rt = flying->GetComponent<RectTransform>();
    if (rt) rt->anchoredPosition = AnchoredInside(canvasPoint, _spawnParent);
    auto* mover = flying->GetComponent<Move2DObjectToUI>();
    if (!mover) mover = flying->AddComponent<Move2DObjectToUI>();
    mover->SetSpeed(0.8f);
    const Vec2 to = AnchoredPositionOver(target->gameObject()->GetComponent<RectTransform>(), _spawnParent);
    // The flight may outlast the handler or the key, so the callback holds handles and looks both
    // up on landing; with the handler gone it does nothing.
    Handle<ChestRewardHandler> self = handle<ChestRewardHandler>();
    Handle<GameObject> key = flying->handle();
    mover->SetTarget(
        to, false,
        [self, key, slot] {
            if (ChestRewardHandler* h = self.Get()) h->OnKeyLanded(key.Get(), slot);
        },
        false);
}

// Also called with a null key when there was no flight. A slot outside a row, or an unwired one,
// is skipped; the room's row is lit without a pulse because the room is shut at this point.
void ChestRewardHandler::OnKeyLanded(GameObject* flyingKey, int slot) {
    if (flyingKey) world().Destroy(flyingKey);
    if (slot >= 0 && slot < static_cast<int>(_chestKeysWhileCollectingKeys.size()))
        if (ChestKey* k = _chestKeysWhileCollectingKeys[static_cast<size_t>(slot)]) {
            k->EnableActiveKey(true, true);
            k->PlayCollectedParticle();
        }
    if (slot >= 0 && slot < static_cast<int>(_chestKeysWhileCollectingRewards.size()))
        if (ChestKey* k = _chestKeysWhileCollectingRewards[static_cast<size_t>(slot)]) k->EnableActiveKey(true, false);
    onKeyLanded.Emit();
    // Two seconds to admire it, then the row slides out of the way of play.
    Invoke("SlideKeyHolder", 2.0f, [this] {
        if (!_visualKeyHolder) {
            holderPinned_ = false;
            return;
        }
        // The row travels 350 units left of its rest: from x = 140 it ends at -210.
        const float away = holderRest_.x - 350.0f;
        // The pin is held until the slide ends; dropping it earlier would let Update hide the row
        // halfway.
        motion::DOAnchorPosX(_visualKeyHolder, away, 0.5f).SetEase(Ease::InBack).OnComplete([this] {
            DisableKeyHolder();
        });
    });
}

void ChestRewardHandler::DisableKeyHolder() {
    if (!_visualKeyHolder) return;
    holderPinned_ = false;
    // Back to rest before hiding, so the next showing does not start off to the side.
    _visualKeyHolder->anchoredPosition = holderRest_;
    SetActive(_visualKeyHolder->gameObject(), false);
}

void ChestRewardHandler::ShakeFeedback() {
    if (!_visualKeyHolder || _visualKeyHolder->transform()->childCount() == 0) return;
    Transform* first = _visualKeyHolder->transform()->GetChild(0);
    // Stops the wiggle of an earlier tap, so quick taps do not pile up on the same transform.
    motion::DOKill(first);
    feedback::Wiggle(first);
}

void ChestRewardHandler::UpdateBestPrizeIcon() {
    if (!ABTest::Current().chestBestPrizeIsPowerUp || !bestPrizeIcon) return;
    // Looked up at every opening, because a power-up won in the last visit may have changed the
    // rotation.
    bestPrizeIcon->sprite = IconFor(chestroom::BestPrizeType(Rotation() == 1));
}

// The enum's value is the index into the icon table, so the table must keep the enum's order; a
// value outside it gives an empty sprite.
SpriteRef ChestRewardHandler::IconFor(RewardType type) const {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(_rewardIconSprites.size())) return {};
    return _rewardIconSprites[static_cast<size_t>(i)];
}

// The panel's own flag is the whole open state, so the room still counts as open during its
// closing shrink.
bool ChestRewardHandler::IsPanelOpen() const { return _chestRewardPanel && _chestRewardPanel->activeSelf(); }

void ChestRewardHandler::ShowChestRewardPanel() {
    // canOpenPanel turns false once play has started or a key has been swallowed.
    if (!canOpenPanel || IsPanelOpen()) return;
    if (!AreAllKeysCollected()) {
        Log::Info("chest room: ", GetCollectedKeys(), " of ", _totalKeyCount, " keys, the room stays shut");
        ShakeFeedback();
        onKeysMissing.Emit();
        return;
    }
    UpdateBestPrizeIcon();
    if (_collectKeyButton) motion::DOKill(_collectKeyButton->transform());
    if (_visualKeyHolder) feedback::PressBounce(_visualKeyHolder->transform(), _visualKeyHolder->transform()->localScale().x);
    // The count still stands at its old value after an earlier visit; left at 3, it would make
    // GiveRewardOnClick refuse every tap.
    _collectedRewardsCount = 0;
    SetActive(_chestRewardPanel, true);
    if (_chestRewardCard) {
        _chestRewardCard->SetLocalScale(Vec3::One());
        feedback::PopIn(_chestRewardCard, 0.25f);
    }
    SetActive(_closeButton, true);
    SetActive(touchBlocker, false);
    LightKeyRow(false);
    SetRewardItemButtons();
    CollectionsExtensions::Shuffle(_rewardListToUse);
    Log::Info("chest room opened");
    onRoomOpened.Emit();
}

void ChestRewardHandler::SetRewardItemButtons() {
    for (size_t i = 0; i < _chestRewardItems.size(); ++i)
        if (ChestRewardItem* item = _chestRewardItems[i]) {
            // Copied into the lambda, so each chest reports its own place in the list.
            const int index = static_cast<int>(i);
            item->SetClick([this, index] { GiveRewardOnClick(index); });
            // A chest that has shown its prize stays shut to taps when the room opens again.
            item->SetClickable(!item->Opened());
        }
}

void ChestRewardHandler::EnableRewardItemButtons(bool value) {
    for (ChestRewardItem* item : _chestRewardItems)
        if (item) item->SetClickable(value && !item->Opened());
}

void ChestRewardHandler::GiveRewardOnClick(int index) {
    // Refuses taps once every key is spent, including those made while the room shrinks away.
    if (_collectedRewardsCount >= _totalKeyCount || !IsPanelOpen()) return;
    if (index < 0 || index >= static_cast<int>(_chestRewardItems.size())) return;
    ChestRewardItem* item = _chestRewardItems[static_cast<size_t>(index)];
    if (!item || item->Opened()) return;
    // The event counts chests from 1, so index 0 is sent as ChestSelected_1.
    AdsAnalyticsService::Instance().DesignEvent("ChestRoom:ChestSelected_" + std::to_string(index + 1), 0);
    // From the first chest on, the room can no longer be left by hand; the blocker then holds
    // further taps until DisableTouchBlocker.
    SetActive(_closeButton, false);
    SetActive(touchBlocker, true);
    SetActive(chestRewardButtonNewTag, false);

    const RewardData prize = chestroom::PrizeAt(_rewardListToUse, _collectedRewardsCount, Rotation() == 1);
    // The prize given may differ from the list's entry, so it is written back; a list that is too
    // short has no entry to update.
    if (_collectedRewardsCount < static_cast<int>(_rewardListToUse.size()))
        _rewardListToUse[static_cast<size_t>(_collectedRewardsCount)] = prize;
    item->ShowRewardData(prize, IconFor(prize.rewardType));
    // Must be set before OnCollectReward is raised, because GrantReward starts the flying coins
    // from this chest.
    lastChest_ = item->gameObject()->GetComponent<RectTransform>();
    // The keys go from the last slot backwards, in both rows.
    for (auto* row : {&_chestKeysWhileCollectingKeys, &_chestKeysWhileCollectingRewards}) {
        // Uses the count before it goes up: in a row of three, the first chest empties slot 2, the
        // second slot 1 and the third slot 0.
        const int slot = static_cast<int>(row->size()) - 1 - _collectedRewardsCount;
        if (slot >= 0 && (*row)[static_cast<size_t>(slot)]) (*row)[static_cast<size_t>(slot)]->EnableActiveKey(false, false);
    }
    ++_collectedRewardsCount;
    // Both counts are brought up to date before the signal, so its listeners see the key as spent.
    SaveCollectedKeys(chestroom::KeysLeftAfter(_collectedRewardsCount, _totalKeyCount));
    Log::Info("chest ", index + 1, " opened: ", RewardTypeName(prize.rewardType), " ", prize.rewardAmount);
    OnCollectReward.Emit(prize);
}

void ChestRewardHandler::GrantReward(RewardData data) {
    auto flyFrom = [this](CurrencyManager* wallet) {
        // The start point is worked out in the space of the wallet's own parent, as the two
        // wallets need not share one.
        return lastChest_ && wallet ? AnchoredPositionOver(lastChest_, wallet->_2DObjectParent) : Vec2{0, 0};
    };
    switch (data.rewardType) {
        case RewardType::Coins:
            if (coinWallet) {
                const Vec2 at = flyFrom(coinWallet);
                coinWallet->SpawnCoins2D({at.x, at.y, 0}, data.rewardAmount);
            }
            break;
        case RewardType::Gems:
            if (gemWallet) {
                const Vec2 at = flyFrom(gemWallet);
                gemWallet->SpawnCoins2D({at.x, at.y, 0}, data.rewardAmount);
            }
            break;
        case RewardType::MagnetPowerUp:
        case RewardType::TimerPowerUp:
            if (grantPowerUp)
                grantPowerUp(data.rewardType, data.rewardAmount, lastChest_);
            else
                PowerupInventory::Add(data.rewardType == RewardType::MagnetPowerUp ? PowerupRewardType::Magnet
                                                                                   : PowerupRewardType::Timer,
                                      data.rewardAmount);
            // The rotation moves on only when a power-up is granted; coins and gems leave it
            // alone.
            SetRotation(chestroom::RotationAfter(data.rewardType, Rotation()));
            break;
        default:
            Log::Info("chest prize ", RewardTypeName(data.rewardType), " is shown but grants nothing");
            break;
    }
    // Runs for every prize type, even one that grants nothing; otherwise the blocker would stay up
    // and the room could not close.
    Invoke("DisableTouchBlocker", 1.0f, [this] { DisableTouchBlocker(); });
}

// Comes one second after each prize. While keys remain it only lets taps through again; after the
// last one it goes on to close the room.
void ChestRewardHandler::DisableTouchBlocker() {
    SetActive(touchBlocker, false);
    if (_collectedRewardsCount < _totalKeyCount) return;
    // Every key spent: the room shrinks away and the row starts again.
    auto close = [this] {
        // The panel is hidden before the card gets its full size back, so the card does not flash
        // up again.
        SetActive(_chestRewardPanel, false);
        if (_chestRewardCard) _chestRewardCard->SetLocalScale(Vec3::One());
        LightKeyRow(false);
        Log::Info("chest room closed: every key spent");
        onRoomClosed.Emit();
    };
    if (!_chestRewardCard) {
        close();
        return;
    }
    motion::DOKill(_chestRewardCard);
    motion::DOScale(_chestRewardCard, 0.0f, 0.15f).SetEase(Ease::InBack);
    // The delay equals the length of the shrink, so the panel goes as the card reaches zero.
    Invoke("HideChestRoom", 0.15f, close);
}

void ChestRewardHandler::CloseChestRewardPanel() {
    // No key is spent before the first chest, so closing here costs nothing and the room can be
    // opened again with a new shuffle.
    if (!IsPanelOpen() || _collectedRewardsCount > 0) return;
    SetActive(_chestRewardPanel, false);
    onRoomClosed.Emit();
}

}  // namespace sh::game
