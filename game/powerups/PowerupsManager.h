#pragma once
// The level's power-ups: the panel with the magnet, timer and speed buttons, their effects
// (through the game controller's ActivateMagnet / ActivateTimer / ActivateSpeed), the record
// of what is on (restored at the next level start without spending a charge, cleared when the
// level ends), and the combo offer: after a streak of failed attempts ("PowerupComboAttempts")
// all three for one rewarded video ("LevelSkipCombo").

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "game/powerups/PowerupStatus.h"

namespace sh {
class Text;
class Transform;
}  // namespace sh

namespace sh::game {

class Powerup;

class PowerupsManager : public Behaviour {
public:
    static PowerupsManager* instance;
    static constexpr const char* KEY_COMBO_ATTEMPTS = "PowerupComboAttempts";
    static constexpr const char* kComboPlacement = "LevelSkipCombo";

    // Scene wiring.
    GameObject* powerupPanel = nullptr;
    Powerup* magnetPowerup = nullptr;
    Powerup* speedPowerup = nullptr;
    Powerup* timerPowerup = nullptr;
    Text* timerPowerupText = nullptr;
    GameObject* speedPowerupText = nullptr;  // the "SPEED UP!" banner
    GameObject* speedPowerupVFX = nullptr;   // the trail on the hole
    GameObject* powerupComboPanel = nullptr;
    Transform* powerupComboPopup = nullptr;
    GameObject* powerupComboCloseButton = nullptr;
    GameObject* powerupPopup = nullptr;

    // Tuning.
    int timerPowerupValue = 5;
    int timerSuperPowerupValue = 10;
    float speedPowerupValue = 1.3f;
    float speedSuperPowerupValue = 2;
    int combo_minAttemptsRequired = 5;

    bool timerPowerupTaken = false, speedPowerupTaken = false, magnetPowerupTaken = false;

    // Effects (each button's onActivatedByButtonClick).
    void Powerup_Magnet(bool isSuper);
    void Powerup_Timer(bool isSuper);
    void Powerup_Speed(bool isSuper);

    // Level start: the power-ups on when the level was left come back on, free.
    void CheckPowerupStatus();
    // The level ended (complete, failed, bonus reward): nothing stays on.
    void ResetPowerupStatus();
    // Level start: the combo offer shows when the streak of failed attempts reaches its count.
    void CheckForPowerupCombo(int currentSession);
    void Powerup_Combo();
    void ClosePowerupCombo();
    bool IsComboOpen() const;

    bool IsMagnetActive() const { return _powerupStatus.isMagnetActive(); }
    bool IsTimerActive() const { return _powerupStatus.isTimerActive(); }
    bool IsSpeedActive() const { return _powerupStatus.isSpeedActive(); }
    const PowerupStatus& Status() const { return _powerupStatus; }
    int Attempts() const;
    void SetAttempts(int value);

    // The panel (shown on the start screen from the session `powerupOnboarding`, and in play).
    void ShowPanel(bool on);
    bool PanelShown() const;
    void UpdateTimerLabel();
    // The three buttons redraw their charges (after a grant from elsewhere).
    void RefreshButtons();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowComboCloseButton();
    const char* ComboStateName() const;

    PowerupStatus _powerupStatus;
    enum class Combo { Unasked, Open, Claimed, Closed } combo_ = Combo::Unasked;
    int inventoryChanges_ = -1;
};

}  // namespace sh::game
