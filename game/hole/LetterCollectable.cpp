/*
 * Takes a letter tile from receiving its letter to being claimed: the first claim reports the
 * letter and removes the tile, and further claims do nothing until Init arms it again.
 */
#include "game/hole/LetterCollectable.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/visual/TextMesh.h"

namespace sh::game {

void LetterCollectable::Init(char letter, std::function<void(char)> onCollected) {
    isInitialized = true;
    claimed_ = false;
    gameObject()->SetActive(true);
    letter_ = letter;
    onCollected_ = std::move(onCollected);
    if (!HasMeshFor(letter)) Log::Error("WORD HUNT ERROR: missing mesh for letter ", std::string(1, letter));
    if (label) label->SetText(std::string(1, letter));
}

void LetterCollectable::SetHint(char letter) {
    letter_ = letter;
    if (label) label->SetText(std::string(1, letter));
}

void LetterCollectable::Claim() {
    if (claimed_) return;
    claimed_ = true;
    if (onCollected_) onCollected_(letter_);
    // Captures a handle, since the tile may be gone when a delayed call runs; the strategy is
    // fixed at the claim.
    auto go = [h = gameObject()->handle(), destroy = _onCollectedStrategy == OnCollectedStrategies::DestroySelf] {
        GameObject* o = h.Get();
        if (!o) return;
        if (destroy)
            o->world().Destroy(o);
        else
            o->SetActive(false);
    };
    // Without a delay the tile goes before Claim returns.
    if (_collectStrategyDelay <= 0)
        go();
    else
        Invoke("CollectStrategy", _collectStrategyDelay, go);
}

}  // namespace sh::game
