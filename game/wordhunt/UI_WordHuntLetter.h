#pragma once
// One slot of the word panel: a tile with its letter, grey while the letter is still to find
// (or blank when the panel hides missing letters), inked on gold once collected. The claim
// bounces the tile and sparkles.

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {
class Text;
class Image;
}  // namespace sh

namespace sh::game {

class UI_WordHuntLetter : public Behaviour {
public:
    Text* _text = nullptr;
    Image* _face = nullptr;           // the tile behind the letter
    GameObject* _claimVFX = nullptr;  // the sparkle (it pops each time it is shown)
    Color _uncollectedColor{0.55f, 0.50f, 0.62f, 0.55f};
    Color _collectedColor{0.29f, 0.17f, 0.09f, 1};
    Color _hiddenColor{0, 0, 0, 0};
    Color _faceColor{0.99f, 0.95f, 0.84f, 1};
    Color _collectedFaceColor{1.0f, 0.84f, 0.35f, 1};

    char Letter() const { return letter_; }
    bool Claimed() const { return claimed_; }

    // The slot shows `letter` (0: none) as collected, as still to find, or hidden.
    void Init(char letter, bool isClaimed, bool displayWhenUnclaimed);
    // Claimed at once; the tile turns and bounces after `delay` seconds (when the flying
    // letter lands).
    void Claim(float delay);
    void Claim();

    void OnCloned(const CloneMap& map) override;

private:
    void Paint();
    char letter_ = 0;
    bool claimed_ = false;
    bool displayWhenUnclaimed_ = false;
};

}  // namespace sh::game
