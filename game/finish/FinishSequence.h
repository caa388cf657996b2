#pragma once
// The finish of a level: when play ends it reports how the level went, shows the time-up
// banner, waits for the revive offer (when one is wired), credits the swallowed weapons'
// coins to the level's earnings and hands over to the boss battle, the runner or the bonus
// reward. The finale calls ShowEndScreen once; the end state's button ends in GrantCoins,
// which flies the coins in and restarts.
//
// Also holds the finale's weapon tallies: DetermineAvailableWeapons sizes the game
// controller's per-kind tables and EnableWeaponsButtons opens the buttons that have weapons.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "game/finish/EndScreenSeam.h"
#include "game/finish/FinishRules.h"

namespace sh {
class Text;
class RectTransform;
class Canvas;
class ParticleSystem;
}  // namespace sh

namespace sh::game {

class WeaponPanel;

enum class FinaleKind { None, Runner, Boss, Bonus };
const char* FinaleKindName(FinaleKind kind);

class FinishSequence : public Behaviour {
public:
    static FinishSequence* instance;

    // Scene wiring.
    WeaponPanel* weaponsPanel = nullptr;
    Text* timeUpText = nullptr;  // the banner
    EndScreenSeam* endScreen = nullptr;
    // A popup that may take the banner first (the trial skin's claim); true when it did, and
    // it then opens the end screen itself when it closes.
    std::function<bool(const EndBanner&)> beforeEndScreen;
    ReviveSeam* revive = nullptr;  // the revive offer; none: no revive is offered
    GameObject* fightGround = nullptr;
    GameObject* levelGround = nullptr;
    std::vector<int> rewardsList;  // base coins per pattern index - 1
    // The win confetti: a burst in front of the main camera, over the scene.
    ParticleSystem* confettiFx = nullptr;
    Canvas* winCanvas = nullptr;  // the end state's canvas
    // The finales, connected by the wiring; a missing one ends the level at once.
    Signal<> onStartBossBattle;
    Signal<> onStartRunner;
    Signal<> onSkip;
    // The stars this play has earned (the revive check reads them); none when unwired.
    std::function<int()> collectedStars;
    // A completed level, just before its end screen opens (the star rating keeps its best).
    Signal<> onLevelCompleted;
    // A failed level, just before its end screen opens (the level menu counts the attempt).
    Signal<> onLevelFailed;
    // Play is over for good (no revive): true when the goal was missed (the power-ups count
    // the streak of failed attempts).
    Signal<bool> onGoalSettled;
    // The level ended, before its end screen: true for a completed level or a bonus reward,
    // false for a failed level (the power-ups switch off, the onboarding counts plays).
    Signal<bool> onLevelEnded;
    // The boss fight's end-screen figure, when a fight ran.
    std::function<int()> fetchPercentDamage;
    // Once the end screen's coins have landed: a screen that may take over before the restart
    // (the word hunt's reward, with `true` for a completed level); true when it did, and it
    // then restarts the game itself when it closes.
    std::function<bool(bool levelCompleted)> afterCoinsGranted;
    // Interstitial placements ("TimerUp", "BossFightEnd") for the ad pacing to take.
    Signal<const char*> onInterstitialPlacement;

    // Finale state.
    FinaleKind kind = FinaleKind::None;
    bool isReviveActive = false;
    int gemsCollected = 0;  // the runner's diamond, or the boss's
    int64_t levelEarnings = 0;  // what CalculateMoneyEarned added this level
    int64_t coinsPaid = -1;     // what the end state shows, once open
    bool endScreenShown = false;
    int showEndScreenCalls = 0;

    void StartFinishSequence(bool timeup);
    void ShowEndScreen(bool isWin, float delay, float multiplier);
    void LoadBonusRewardScreen();
    void CalculateMoneyEarned();
    // Before every end screen: the served reward list replaces the scene's when usable.
    void LoadRewards();
    void GrantCoins(int64_t value);
    // The player asks to go on: GrantCoins restarts once its coins have landed.
    void HurryRestart();
    void DetermineAvailableWeapons();
    void EnableWeaponsButtons();
    void Skip();
    // After a boss fight: the win canvas comes right up to the camera (plane distance 0.1)
    // and the confetti floats (no gravity).
    void SetCanvasPos();
    // The end screen's confetti: shown in front of the camera; on a bonus level it drifts
    // down slowly (gravity modifier 0.025).
    void ShowConfetti();

    bool GoalMissed() const;
    // The level in play was chosen from the level menu.
    bool IsReplay() const;
    const char* Outcome() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine FinishRoutine(bool timeup);
    Routine LevelComplete(float delay, float multiplier, bool isWin);
    Routine LevelFailed(float delay, float multiplier, bool isWin);
    Routine GrantCoinsRoutine(int64_t value);
    void OpenEndScreen(int levelIndex, int64_t coins, float multiplier, bool isWin, int gems);
    void PublishState();

    bool weaponsDetermined_ = false;
    bool granting_ = false;
    bool hurry_ = false;
    bool levelCompleted_ = false;  // a win or a bonus level: the level advances
    float multiplier_ = 1;
};

}  // namespace sh::game
