#include "game/hole/LetterCollectable.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/visual/TextMesh.h"

namespace sh::game {

void LetterCollectable::Init(char letter, std::function<void(char)> onCollected) {
    letter_ = letter;
    if (onCollected) onCollected_ = std::move(onCollected);
    if (label) label->SetText(std::string(1, letter));
}

void LetterCollectable::Claim() {
    if (claimed_) return;
    claimed_ = true;
    if (onCollected_) onCollected_(letter_);
    gameObject()->SetActive(false);
}

}  // namespace sh::game
