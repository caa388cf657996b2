#pragma once
// Plays the level for QA runs and the balance tool: taps through the start screen with the
// default choice, steers the hole toward the nearest swallowable item it fits, and after the
// end screen claims its rewards and goes on to the next attempt.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace sh::game {

class WeaponCatalogue;
class SuckableItem;

class AutoplayBot : public Behaviour {
public:
    std::shared_ptr<const WeaponCatalogue> catalogue;
    // Seconds after the end screen opens before the bot presses on; negative stays on it.
    float continueDelay = 2;
    // Seconds spent on one target before it is set aside for a while.
    float giveUpAfter = 4;
    // How often the bot watches the reward multiplier's video instead of declining it.
    float multiplierClaimChance = 0.3f;
    // Popups that may cover the start screen, each with the element that closes it (paths); the
    // bot waits for the button to show and presses it, as a player declining the offer would.
    std::vector<std::pair<std::string, std::string>> popupsToClose;
    // Screens that hold play back while they show (the island map): the same, pressed even
    // though play cannot start yet.
    std::vector<std::pair<std::string, std::string>> blockingScreensToClose;
    // Offers the bot answers either way, as players do: when one shows it draws from the seeded
    // generator (a copy of its state) whether to take it (about `takeChance` of the time) and presses the take
    // button, or waits for the decline button and presses that. A take that opens nothing
    // (no ad to show) is declined after a while.
    struct Offer {
        std::string panel, take, decline;
        float takeChance = 0.5f;
    };
    std::vector<Offer> offersToAnswer;
    // Screens that may open after the end screen (the word hunt's reward), each with its
    // buttons in the order the bot tries them: it presses the first that shows and can be
    // pressed, and the next one if the screen is still open a few seconds later (a video
    // that did not play).
    struct AfterPlayScreen {
        std::string panel;
        std::vector<std::string> buttons;
    };
    std::vector<AfterPlayScreen> afterPlayScreens;
    // Buttons the bot may press while it plays (the power-ups): each at most once a level, and
    // only when the element `ready` shows (its charge count: one is owned) `after` seconds into
    // play. Whether it presses is drawn from a copy of the seeded generator when it is first
    // seen ready, like the offers.
    struct PlayButton {
        std::string button, ready;
        float chance = 0.5f;
        float after = 2;
    };
    std::vector<PlayButton> playButtons;
    // The button a guide's hand points at on the start screen (the onboarding), null when none:
    // the bot presses it, as a player following the hand would.
    std::function<GameObject*()> pointedAt;

    // The joystick axes the bot would give now (for tests).
    Vec2 Steer();

    void Update() override;

private:
    void PlayFinale();
    bool EndScreenStep();
    bool AfterPlayStep();
    static bool Pressable(GameObject* element);
    static void PressAt(GameObject* element);
    bool ClosePopups(const std::vector<std::pair<std::string, std::string>>& popups);
    bool AnswerOffers();
    void PressPlayButtons();
    bool Fits(const SuckableItem* item, float holeSize) const;
    SuckableItem* PickTarget(Vec3 hole, float holeSize);

    int tapFrames_ = 0;
    Handle<GameObject> holding_;  // the weapon button held down
    float popupWait_ = 0;
    std::vector<int> answers_;  // per offer: -1 not drawn yet, 0 decline, 1 take
    float offerWait_ = 0;
    std::vector<int> playAnswers_;  // per play button: -1 not drawn yet, 0 leave it, 1 pressed
    float playedFor_ = 0;
    float guideWait_ = 0;
    float declineWait_ = 0;  // after declining an offer after play, until its button's action ran
    float heldFor_ = 0;
    float endTimer_ = 0;
    bool continued_ = false;
    float skinClaimedAt_ = -1, multiplierClaimedAt_ = -1;  // game time of the bot's video claims
    float offerSeenAt_ = -1;
    size_t afterPlayTry_ = 0;  // the button of the open after-play screen to try next
    float afterPlayWait_ = 0;
    bool afterPlaySeen_ = false;
    bool wantsVideo_ = false;
    const SuckableItem* target_ = nullptr;
    float onTarget_ = 0;
    std::unordered_map<const SuckableItem*, float> setAside_;  // until game time
};

}  // namespace sh::game
