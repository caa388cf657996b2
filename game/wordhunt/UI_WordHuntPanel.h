#pragma once
// The word in progress as a row of letter slots under the timeline. It stays out of sight
// during play and pops down when a letter is collected: the letter flies from where the hole
// took it to its slot, the slot fills, and after a moment the panel goes back up.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"

namespace sh {
class RectTransform;
class Text;
}  // namespace sh

namespace sh::game {

class UI_WordHuntLetter;

class UI_WordHuntPanel : public Behaviour {
public:
    Transform* charactersContainer = nullptr;  // parent of the slots, in order
    GameObject* characterTemplate = nullptr;   // a slot, copied as the word needs
    GameObject* fillVFX = nullptr;             // the burst when the whole word is in
    RectTransform* _popUpAnimation = nullptr;  // what pops in and out (scaled from 0)
    // The flying letter: a tile copied under `flightLayer`, from the collected tile's screen
    // point to its slot. None: the slot only fills.
    GameObject* flyingLetterTemplate = nullptr;
    Transform* flightLayer = nullptr;
    bool _showLettersWhenUnclaimed = true;
    float _claimDelay = 0.5f;
    float _popupDisplayDuration = 2;
    std::vector<UI_WordHuntLetter*> characters;
    bool isInitialized = false;

    // After a fill's claim delay: the slot filled and the word is not yet whole ...
    Signal<> FilledCharacterOnly;
    // ... or every slot is claimed.
    Signal<> FilledCharacterAndWord;

    // Lays out `word` with `missing` still to find.
    void Initialize(std::string_view word, std::string missing);
    // Fills the first unclaimed slot holding `letter`; nothing happens without one (false).
    // `fromScreen`: where the letter was collected, in screen pixels (origin top-left).
    bool Fill(char letter);
    bool Fill(char letter, Vec2 fromScreen);

    bool PoppedUp() const { return poppedUp_; }
    // The slots' letters as they read now: collected letters, '_' for the missing ones.
    std::string Reading() const;

    void Awake() override;

private:
    bool FillSlot(char letter, const Vec2* fromScreen);
    void ResetPopUp();
    void PopUp(bool forward);
    void FlyLetter(char letter, Vec2 fromScreen, UI_WordHuntLetter* slot);
    bool poppedUp_ = false;
};

}  // namespace sh::game
