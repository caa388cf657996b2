#pragma once
// A word-hunt letter lying in a level: a tile with its character on the face. It stays hidden
// until the word hunt gives it a letter (Init). The hole claims it when it drops in; the claim
// tells the listener the letter and takes the tile away.

#include <functional>

#include "engine/core/Behaviour.h"

namespace sh {
class TextMesh;
}

namespace sh::game {

class LetterCollectable : public Behaviour {
public:
    enum class OnCollectedStrategies { DestroySelf = 0, DisableSelf = 1 };

    TextMesh* label = nullptr;  // the character on the tile's face
    OnCollectedStrategies _onCollectedStrategy = OnCollectedStrategies::DisableSelf;
    float _collectStrategyDelay = 0;  // seconds from the claim to the tile going
    bool isInitialized = false;

    // Letters the tile has a face for.
    static bool HasMeshFor(char letter) { return letter >= 'A' && letter <= 'Z'; }

    char Letter() const { return letter_; }
    // Shows the tile with `letter`; `onCollected` replaces any earlier listener. A letter the
    // tile has no face for is logged and shown as it is.
    void Init(char letter, std::function<void(char)> onCollected = {});
    // The authoring hint a layout gives the tile, shown only in tools (not initialised).
    void SetHint(char letter);
    // Collected: the listener hears the letter, then the tile goes.
    void Claim();
    bool Claimed() const { return claimed_; }

private:
    char letter_ = '?';
    bool claimed_ = false;
    std::function<void(char)> onCollected_;
};

}  // namespace sh::game
