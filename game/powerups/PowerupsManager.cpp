/*
 * Applies the magnet, timer and speed power-ups, and runs the combo offer that turns on all three
 * for one rewarded video. Each effect method records the power-up in _powerupStatus, sets its
 * taken flag and passes the strength to the GameManager; if that power-up is already on, the
 * charge goes back to the button instead. CheckPowerupStatus loads the same record at level start
 * and applies the effects from it. The combo is driven by combo_, which delayed and video
 * callbacks test before they act. Awake publishes live values to StateDump, and OnDestroy has to
 * withdraw them because the providers capture this.
 */
#include "game/powerups/PowerupsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Graphic.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/monetization/PowerupInventory.h"
#include "game/powerups/Powerup.h"
#include "game/powerups/PowerupRules.h"
#include "game/qa/StateDump.h"
#include "game/services/AudioManager.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"
#include "game/ui/Feedback.h"

namespace sh::game {

PowerupsManager* PowerupsManager::instance = nullptr;

namespace {

void PlaySound(AudioType type) {
    if (AudioManager* audio = AudioManager::instance) audio->PlayAudio(type);
}

// The event is built from the level number and attempt count, so nothing is sent while there is no
// GameManager.
void SendBoosterEvent(const char* name) {
    GameManager* gm = GameManager::gm;
    if (!gm) return;
    AdsAnalyticsService::Instance().DesignEvent(
        powerups::BoosterEvent(name, gm->visualLevelNumber(), gm->LevelAttempts()));
}

// Accepts a null object, so a scene reference left unwired is skipped, and calls SetActive only
// when the state really changes.
void Show(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

void PowerupsManager::Awake() {
    ClaimSceneInstance(instance, this);
    StateDump::Publish(this, "powerups.panel", [this] { return StateDump::Value(PanelShown()); });
    StateDump::Publish(this, "powerups.combo", [this] { return StateDump::Value(std::string(ComboStateName())); });
    StateDump::Publish(this, "powerups.comboAttempts", [this] { return StateDump::Value(int64_t{Attempts()}); });
    // Pointers to members let one loop publish the same three values for each power-up; a new
    // power-up needs only another row in the table.
    struct Entry {
        const char* name;
        Powerup* PowerupsManager::*button;
        bool (PowerupStatus::*active)() const;
        bool (PowerupStatus::*super)() const;
    };
    static constexpr Entry kEntries[] = {
        {"magnet", &PowerupsManager::magnetPowerup, &PowerupStatus::isMagnetActive, &PowerupStatus::isMagnetSuper},
        {"timer", &PowerupsManager::timerPowerup, &PowerupStatus::isTimerActive, &PowerupStatus::isTimerSuper},
        {"speed", &PowerupsManager::speedPowerup, &PowerupStatus::isSpeedActive, &PowerupStatus::isSpeedSuper},
    };
    for (const Entry& e : kEntries) {
        const std::string base = std::string("powerups.") + e.name;
        // The lambda keeps its own copy of the entry and reads the status when the dump is
        // written, not now. The active flag is tested first, so a power-up that is not active
        // reports "off" whatever its super flag says.
        StateDump::Publish(this, base + ".state", [this, e] {
            const bool on = (_powerupStatus.*e.active)();
            return StateDump::Value(std::string(!on ? "off" : (_powerupStatus.*e.super)() ? "super" : "on"));
        });
        // A button that is not wired reports 0 charges rather than dropping the key from the dump.
        StateDump::Publish(this, base + ".owned", [this, e] {
            Powerup* p = this->*e.button;
            return StateDump::Value(int64_t{p ? p->Charges().owned : 0});
        });
        StateDump::Publish(this, base + ".super", [this, e] {
            Powerup* p = this->*e.button;
            return StateDump::Value(int64_t{p ? p->Charges().super : 0});
        });
    }
}

void PowerupsManager::Start() {
    // Takes the current change count as already seen, so the first Update does not redraw the
    // buttons for changes made before this point.
    inventoryChanges_ = PowerupInventory::Changes();
    UpdateTimerLabel();
}

void PowerupsManager::OnDestroy() {
    // The published providers hold this pointer; left in the table, they would be called on a
    // destroyed object at the next dump.
    StateDump::Withdraw(this);
    ReleaseInstance(instance, this);
}

void PowerupsManager::Update() {
    // A store pack bought on the start screen adds charges behind the buttons' backs.
    if (PowerupInventory::Changes() != inventoryChanges_) {
        // The new count is stored before the redraw, so several changes between two frames cost
        // one refresh and an unchanged count costs none.
        inventoryChanges_ = PowerupInventory::Changes();
        RefreshButtons();
    }
}

void PowerupsManager::RefreshButtons() {
    for (Powerup* p : {magnetPowerup, timerPowerup, speedPowerup})
        if (p) p->Refresh();
    UpdateTimerLabel();
}

// Effects.

void PowerupsManager::Powerup_Magnet(bool isSuper) {
    // A magnet that is already on is neither restarted nor upgraded: the charge is handed back
    // with the same isSuper, and no sound or event follows.
    if (_powerupStatus.isMagnetActive()) {
        if (magnetPowerup) magnetPowerup->GiveBack(isSuper);
        return;
    }
    _powerupStatus.SetMagnetActive(true);
    _powerupStatus.SetMagnetSuper(isSuper);
    magnetPowerupTaken = true;
    if (GameManager* gm = GameManager::gm) gm->ActivateMagnet(isSuper);
    PlaySound(AudioType::Powerup_Magnet);
    SendBoosterEvent("Magnet");
}

// Works like the magnet, with a length in seconds passed along: with the default tuning, 10 for a
// super charge and 5 for an ordinary one.
void PowerupsManager::Powerup_Timer(bool isSuper) {
    if (_powerupStatus.isTimerActive()) {
        if (timerPowerup) timerPowerup->GiveBack(isSuper);
        return;
    }
    _powerupStatus.SetTimerActive(true);
    _powerupStatus.SetTimerSuper(isSuper);
    timerPowerupTaken = true;
    if (GameManager* gm = GameManager::gm)
        gm->ActivateTimer(isSuper, static_cast<float>(isSuper ? timerSuperPowerupValue : timerPowerupValue));
    // Has to come after the status is set, because the label is worked out from the active and
    // super flags.
    UpdateTimerLabel();
    PlaySound(AudioType::Upgrade_Timer);
    SendBoosterEvent("Timer");
}

// Passes 2 for a super charge or 1.3 for an ordinary one with the default tuning, then plays the
// banner and turns on the trail. The trail stays on until something else hides it; this class only
// ever shows it.
void PowerupsManager::Powerup_Speed(bool isSuper) {
    if (_powerupStatus.isSpeedActive()) {
        if (speedPowerup) speedPowerup->GiveBack(isSuper);
        return;
    }
    _powerupStatus.SetSpeedActive(true);
    _powerupStatus.SetSpeedSuper(isSuper);
    speedPowerupTaken = true;
    if (GameManager* gm = GameManager::gm) gm->ActivateSpeed(isSuper, isSuper ? speedSuperPowerupValue : speedPowerupValue);
    if (speedPowerupText) feedback::RiseAndFade(speedPowerupText);
    Show(speedPowerupVFX, true);
    SendBoosterEvent("Speed");
}

// Level start and end.

void PowerupsManager::CheckPowerupStatus() {
    // Everything below reads the loaded record, so the load comes first. The effects are applied
    // directly instead of through the Powerup_ methods, which would see the power-up as already on
    // and give a charge back.
    _powerupStatus.Load();
    UpdateTimerLabel();
    GameManager* gm = GameManager::gm;
    if (_powerupStatus.isTimerActive()) {
        const bool super = _powerupStatus.isTimerSuper();
        // The restore uses ActivateTimerInstant where a click uses ActivateTimer; the seconds are
        // chosen in the same way. MarkActivated then brings the button in line with the restored
        // state.
        if (gm) gm->ActivateTimerInstant(super, static_cast<float>(super ? timerSuperPowerupValue : timerPowerupValue));
        timerPowerupTaken = true;
        if (timerPowerup) timerPowerup->MarkActivated(super);
    }
    if (_powerupStatus.isMagnetActive()) {
        const bool super = _powerupStatus.isMagnetSuper();
        if (gm) gm->ActivateMagnet(super);
        magnetPowerupTaken = true;
        if (magnetPowerup) magnetPowerup->MarkActivated(super);
    }
    if (_powerupStatus.isSpeedActive()) {
        const bool super = _powerupStatus.isSpeedSuper();
        if (gm) gm->ActivateSpeed(super, super ? speedSuperPowerupValue : speedPowerupValue);
        // The trail comes back with the speed, but the banner is left for a fresh activation.
        Show(speedPowerupVFX, true);
        speedPowerupTaken = true;
        if (speedPowerup) speedPowerup->MarkActivated(super);
    }
    if (_powerupStatus.isTimerActive() || _powerupStatus.isMagnetActive() || _powerupStatus.isSpeedActive())
        Log::Info("power-ups restored: ", _powerupStatus.ToJson());
}

// Clears only the record of what is on; the taken flags are not touched here.
void PowerupsManager::ResetPowerupStatus() {
    _powerupStatus.Reset();
}

// Reads with the same bounds, 0 to kMaxSavedCount, that SetAttempts applies when writing.
int PowerupsManager::Attempts() const {
    return LoadIntInRange(KEY_COMBO_ATTEMPTS, 0, 0, kMaxSavedCount);
}

// Clamps before saving: -1 is stored as 0, and a value above kMaxSavedCount is stored as
// kMaxSavedCount.
void PowerupsManager::SetAttempts(int value) {
    SaveManager::SaveInt(KEY_COMBO_ATTEMPTS, std::max(0, std::min(value, kMaxSavedCount)));
}

// The combo offer.

void PowerupsManager::CheckForPowerupCombo(int /*currentSession*/) {
    GameManager* gm = GameManager::gm;
    // Without a level manager the level index counts as 0, and the required streak is worked out
    // from that.
    const int ordinary = gm && gm->levelManager ? gm->levelManager->levelIndex : 0;
    const int required = powerups::ComboRequiredAttempts(ordinary, combo_minAttemptsRequired);
    const int attempts = Attempts();
    // Returns before any state changes, so a streak that is not due, or a missing panel, leaves
    // both combo_ and the saved count as they were.
    if (!powerups::ComboDue(attempts, required) || !powerupComboPanel) return;
    combo_ = Combo::Open;
    powerupComboPanel->SetActive(true);
    if (powerupComboPopup) {
        // Stops any scale tween still running on the popup, such as the shrink of an earlier
        // close, so that it cannot pull against the new one growing from zero.
        motion::DOKill(powerupComboPopup);
        powerupComboPopup->SetLocalScale(Vec3::Zero());
        motion::DOScale(powerupComboPopup, 1.0f, 0.2f).SetEase(Ease::OutBack);
    }
    AdsAnalyticsService::Instance().RewardedAdSuggested(kComboPlacement);
    Show(powerupComboCloseButton, false);
    // Drops a pending call from an earlier offer, which would otherwise bring up the close button
    // before this offer's own delay has passed.
    CancelInvoke("ShowComboCloseButton");
    Invoke("ShowComboCloseButton", ABTest::Current().iap_close_button_delay, [this] { ShowComboCloseButton(); });
    Show(powerupPopup, false);
    // Showing the offer moves the saved streak on by one: an offer made at 5 stores 6, while the
    // log line below still reports 5.
    SetAttempts(attempts + 1);
    Log::Info("power-up combo offered after ", attempts, " failed attempts");
}

void PowerupsManager::ShowComboCloseButton() {
    // The delay may end after the offer was claimed or closed, and the button must then stay
    // hidden.
    if (combo_ == Combo::Open) Show(powerupComboCloseButton, true);
}

void PowerupsManager::Powerup_Combo() {
    GameManager* gm = GameManager::gm;
    if (!gm || combo_ != Combo::Open) return;
    // Nothing is granted until the video pays, and combo_ stays Open meanwhile. The callback holds
    // a handle instead of this, because the manager can be destroyed while the video plays.
    gm->ShowRV([self = handle<PowerupsManager>()] {
        PowerupsManager* m = self.Get();
        // The state is tested again because the offer may have been closed during the video; it
        // also keeps a second callback from granting twice.
        if (!m || m->combo_ != Combo::Open) return;
        m->combo_ = Combo::Claimed;
        if (Transform* popup = m->powerupComboPopup) {
            motion::DOKill(popup);
            // The panel is hidden only once the popup has shrunk. It is held by handle, empty if
            // there is no panel, as it may be gone by the time the tween completes.
            motion::DOScale(popup, 0.0f, 0.15f).SetEase(Ease::InBack).OnComplete([h = m->powerupComboPanel
                                                                                         ? m->powerupComboPanel->handle()
                                                                                         : Handle<GameObject>{}] {
                if (GameObject* o = h.Get()) o->SetActive(false);
            });
        } else {
            Show(m->powerupComboPanel, false);
        }
        // Passing false asks for the ordinary strength of each power-up, never the super one.
        for (Powerup* p : {m->magnetPowerup, m->timerPowerup, m->speedPowerup})
            if (p) p->ActivateWithoutCharge(false);
        Log::Info("power-up combo claimed");
    }, kComboPlacement);
}

void PowerupsManager::ClosePowerupCombo() {
    if (combo_ != Combo::Open) return;
    // Set first, so that a close-button call still waiting on its delay, or a video that pays
    // later, finds the offer no longer open.
    combo_ = Combo::Closed;
    Show(powerupComboCloseButton, false);
    if (powerupComboPopup) {
        motion::DOKill(powerupComboPopup);
        motion::DOScale(powerupComboPopup, 0.0f, 0.15f).SetEase(Ease::InBack).OnComplete(
            [h = powerupComboPanel ? powerupComboPanel->handle() : Handle<GameObject>{}] {
                if (GameObject* o = h.Get()) o->SetActive(false);
            });
    } else {
        // With no popup to animate there is no tween to wait for, so the panel is hidden at once.
        Show(powerupComboPanel, false);
    }
}

bool PowerupsManager::IsComboOpen() const {
    return combo_ == Combo::Open;
}

const char* PowerupsManager::ComboStateName() const {
    switch (combo_) {
        case Combo::Open: return "open";
        case Combo::Claimed: return "claimed";
        case Combo::Closed: return "closed";
        // Covers Unasked, the state before any offer has been shown.
        default: return "unasked";
    }
}

// The panel.

void PowerupsManager::ShowPanel(bool on) {
    Show(powerupPanel, on);
    // Charges may have changed while the panel was hidden, so the buttons are redrawn each time it
    // is shown.
    if (on) RefreshButtons();
}

bool PowerupsManager::PanelShown() const {
    // Tests the whole hierarchy, so a panel that is active itself but sits under an inactive
    // parent counts as not shown.
    return powerupPanel && powerupPanel->activeInHierarchy();
}

// Picks the seconds from whether a timer is on, whether it is super, and whether the button holds
// a super charge. It must therefore be called again whenever the status or the charges change; the
// label's wording also depends on whether the level is fuel based.
void PowerupsManager::UpdateTimerLabel() {
    if (!timerPowerupText) return;
    const bool fuel = GameManager::gm && GameManager::gm->isFuelBased;
    const bool superOwned = timerPowerup && timerPowerup->Charges().super > 0;
    const int seconds = powerups::TimerSeconds(_powerupStatus.isTimerActive(), _powerupStatus.isTimerSuper(), superOwned,
                                               timerPowerupValue, timerSuperPowerupValue);
    timerPowerupText->SetText(powerups::TimerLabel(seconds, fuel));
}

}  // namespace sh::game
