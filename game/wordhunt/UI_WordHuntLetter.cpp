/*
 * Draws one letter slot and plays its claim. Init resets the slot for a word; the delayed Claim
 * marks it at once but leaves repaint, bounce and sparkle to the second Claim.
 */
#include "game/wordhunt/UI_WordHuntLetter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Graphic.h"

namespace sh::game {

void UI_WordHuntLetter::OnCloned(const CloneMap& map) {
    _text = map.Remap(_text);
    _face = map.Remap(_face);
    _claimVFX = map.Remap(_claimVFX);
}

void UI_WordHuntLetter::Init(char letter, bool isClaimed, bool displayWhenUnclaimed) {
    // A claim still pending from an earlier word would otherwise mark the new letter as collected.
    CancelInvoke("Claim");
    letter_ = letter;
    claimed_ = isClaimed;
    displayWhenUnclaimed_ = displayWhenUnclaimed;
    if (_text) _text->SetText(letter ? std::string(1, letter) : std::string());
    if (_claimVFX) _claimVFX->SetActive(false);
    transform()->SetLocalScale(Vec3::One());
    Paint();
}

void UI_WordHuntLetter::Paint() {
    if (_text) _text->color = claimed_ ? _collectedColor : displayWhenUnclaimed_ ? _uncollectedColor : _hiddenColor;
    if (_face) _face->color = claimed_ ? _collectedFaceColor : _faceColor;
}

void UI_WordHuntLetter::Claim(float delay) {
    // Set before the delay so that a repeated letter claimed meanwhile goes to another slot.
    claimed_ = true;
    Invoke("Claim", delay, [this] { Claim(); });
}

void UI_WordHuntLetter::Claim() {
    claimed_ = true;
    Paint();
    // An interrupted bounce leaves an odd scale, so the new one starts again from 1.
    motion::DOKill(transform());
    transform()->SetLocalScale(Vec3::One());
    motion::DOPunchScale(transform(), Vec3::One() * 0.35f, 0.4f, 6, 0.6f);
    if (_claimVFX) {
        // Switching off and on restarts a sparkle that is already showing.
        _claimVFX->SetActive(false);
        _claimVFX->SetActive(true);
    }
}

}  // namespace sh::game
