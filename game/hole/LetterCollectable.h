#pragma once
// A word-hunt letter lying in a level: a tile with its character on the face. The hole claims
// it when it drops in; the claim tells the listener the letter and takes the tile away.

#include <functional>

#include "engine/core/Behaviour.h"

namespace sh {
class TextMesh;
}

namespace sh::game {

class LetterCollectable : public Behaviour {
public:
    TextMesh* label = nullptr;  // the character on the tile's face

    char Letter() const { return letter_; }
    // Shows the tile with `letter`; `onCollected` replaces any earlier listener.
    void Init(char letter, std::function<void(char)> onCollected = {});
    // Collected: the listener hears the letter, then the tile goes.
    void Claim();
    bool Claimed() const { return claimed_; }

private:
    char letter_ = '?';
    bool claimed_ = false;
    std::function<void(char)> onCollected_;
};

}  // namespace sh::game
