/*
 * Drives the power bar: a slider for the current power, a second one marking the best power, their
 * labels and the attempt text, plus the images of weapons to unlock. The range is set first with
 * SetAttackPowerSliderValues, after which SetAttackPowerSliderValue glides within it. The attempt
 * text depends on two flags, custom level and target reached, which SetAttempt resets for a new
 * run and RefreshLanguage reads to rebuild the text.
 */
#include "game/core/LevelProgressBar.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/Motion.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/economy/EconomyHost.h"
#include "game/ui/NumberText.h"

namespace sh::game {

namespace {

// The range first, then the value: a value set while the old range is narrower would
// be clamped to it.
void SetRange(Slider* s, float min, float max, float value) {
    if (!s) return;
    s->minValue = min;
    s->maxValue = max;
    s->SetValue(value, false);
}

// The fallback is used when the lookup returns an empty text, so a label is not left blank.
std::string Localized(std::string_view key, std::string_view fallback) {
    std::string text = EconomyHost::Current().Localize(key);
    return text.empty() ? std::string(fallback) : text;
}

}  // namespace

void WeaponCollectionProgressBar::SetAttackPowerSliderValues(float min, float max, float value) {
    if (attackPowerSlider) attackPowerSlider->gameObject()->SetActive(true);
    // A glide still running from SetAttackPowerSliderValue would otherwise write its next step
    // over the value set here.
    motion::DOKill(attackPowerSlider);
    SetRange(attackPowerSlider, min, max, value);
}

void WeaponCollectionProgressBar::SetAttackPowerSliderValue(float value) {
    Slider* s = attackPowerSlider;
    if (!s) return;
    // The previous glide is stopped first, or two tweens would pull the slider toward different
    // values. The new one starts from the value shown at that moment.
    Tweens::Main().KillAll(s);
    // The tween can outlive the slider, so both callbacks check this handle before they use the
    // raw pointer.
    Handle<GameObject> alive = s->gameObject()->handle();
    Tweens::Main()
        .To([s, alive] { return alive ? s->value() : 0.0f; },
            [s, alive](float v) {
                if (alive) s->SetValue(v, false);
            },
            value, 0.1f)
        .SetEase(Ease::Linear)
        .SetTarget(s);
}

void WeaponCollectionProgressBar::SetAttackPowerLabelValue(float value) {
    if (attackPowerCurrentValue) attackPowerCurrentValue->SetText(NumberText::Fixed1(value) + powerIconTag);
}

// Without the slider the method returns at once, and the value text is not written either.
void WeaponCollectionProgressBar::EnableBestAttackPowerSlider(float min, float max, float value) {
    if (!bestAttackPowerSlider) return;
    bestAttackPowerSlider->gameObject()->SetActive(true);
    SetRange(bestAttackPowerSlider, min, max, value);
    if (bestAttackPowerValue)
        bestAttackPowerValue->SetText(bestIconTag + " " + NumberText::Plain(value) + powerIconTag);
}

void WeaponCollectionProgressBar::DisableBestAttackPowerSlider() {
    if (bestAttackPowerSlider) bestAttackPowerSlider->gameObject()->SetActive(false);
}

void WeaponCollectionProgressBar::HideAttackPowerSlider() {
    if (attackPowerSlider) attackPowerSlider->gameObject()->SetActive(false);
}

void WeaponCollectionProgressBar::HideSliders() {
    HideAttackPowerSlider();
    DisableBestAttackPowerSlider();
}

void WeaponCollectionProgressBar::PlayTargetPowerReachedAnimation() {
    Transform* t = holder ? holder : transform();
    Sequence s = Tweens::Main().NewSequence();
    // The bar grows to 1.2, holds for 0.15 s and shrinks back. It ends at a scale of exactly 1,
    // whatever it had before.
    s.Append(motion::DOScale(t, 1.2f, 0.15f).SetEase(Ease::Linear))
        .Append(motion::DOScale(t, 1.0f, 0.15f).SetEase(Ease::Linear).SetDelay(0.15f));
    s.SetTarget(t);
}

void WeaponCollectionProgressBar::SetAttempt(int attempt, bool isCustomLevel) {
    // Both flags are set before RefreshLanguage runs, since it picks the text from them. A custom
    // level blanks the label and leaves the stored attempt number as it was.
    customLevel_ = isCustomLevel;
    targetReached_ = false;
    if (isCustomLevel) {
        if (levelAttemptLabel) levelAttemptLabel->SetText("");
        return;
    }
    _attempt = attempt;
    RefreshLanguage();
}

void WeaponCollectionProgressBar::SetTargetPowerReachedText() {
    // The flag makes a later language change write this text again instead of the attempt count.
    // The text is also written on a custom level, where RefreshLanguage does nothing.
    targetReached_ = true;
    if (levelAttemptLabel) levelAttemptLabel->SetText(Localized("Complete", "COMPLETE"));
}

void WeaponCollectionProgressBar::RefreshLanguage() {
    if (!levelAttemptLabel || customLevel_) return;
    if (targetReached_) {
        levelAttemptLabel->SetText(Localized("Complete", "COMPLETE"));
        return;
    }
    levelAttemptLabel->SetText(Localized(attemptLabelKey, "ATTEMPT") + ": " + std::to_string(_attempt));
}

void UnlockWeaponSprites::Show(int weaponIndex, SpriteRef sprite) {
    if (useBackground && background) background->SetActive(true);
    // Weapon indices start at 1, so weapon 3 uses sprites[2], and index 0 is rejected like one
    // past the end. The background is already on by then, even if no image follows. Images shown
    // earlier stay visible until HideAll.
    const int i = weaponIndex - 1;
    if (i < 0 || i >= static_cast<int>(sprites.size()) || !sprites[static_cast<size_t>(i)]) {
        Log::Warning("UnlockWeaponSprites: no image for weapon index ", weaponIndex);
        return;
    }
    Image* image = sprites[static_cast<size_t>(i)];
    image->sprite = std::move(sprite);
    image->gameObject()->SetActive(true);
}

void UnlockWeaponSprites::HideAll() {
    if (background) background->SetActive(false);
    for (Image* image : sprites)
        if (image) image->gameObject()->SetActive(false);
}

}  // namespace sh::game
