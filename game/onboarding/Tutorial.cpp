/*
 * Runs the demonstration as a coroutine with a per-frame check beside it. Loop remembers the
 * weapons' places, slides the hole and calls Reset; meanwhile Update compares positions and hands
 * each caught weapon to Fall, which schedules ShowScore. fallen_ links the two sides, marking the
 * weapons already caught in this run.
 */
#include "game/onboarding/Tutorial.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/onboarding/OnboardingRules.h"

namespace sh::game {

void Tutorial::OnEnable() {
    ShowTutorial();
}

void Tutorial::ShowTutorial() {
    if (hole) holeStart_ = hole->anchoredPosition.x;
    StartCoroutine(Loop());
}

Routine Tutorial::Loop() {
    while (true) {
        co_await WaitForSeconds(1);
        weaponTransforms.clear();
        // Remembered before the hole moves, since Reset puts the weapons back from this list.
        for (RectTransform* w : weapons)
            weaponTransforms.push_back({w ? w->anchoredPosition : Vec2{}, w ? w->transform()->localEulerAngles().z : 0});
        fallen_.assign(weapons.size(), false);
        if (hole) motion::DOAnchorPosX(hole, slideTo, 1.5f).SetEase(Ease::InOutSine);
        // The slide takes 1.5 s, which leaves 1 s for the last falls and the score to play before
        // the reset.
        co_await WaitForSeconds(2.5f);
        Reset();
        co_await NextFrame();
    }
}

void Tutorial::Reset() {
    if (hole) {
        // A tween still running would pull the hole away from its start again, so it is stopped
        // first.
        motion::DOKill(hole);
        hole->anchoredPosition = {holeStart_, hole->anchoredPosition.y};
    }
    for (size_t i = 0; i < weapons.size() && i < weaponTransforms.size(); ++i) {
        RectTransform* w = weapons[i];
        if (!w) continue;
        motion::DOKill(w);
        w->anchoredPosition = weaponTransforms[i].position;
        w->transform()->SetLocalEulerAngles({0, 0, weaponTransforms[i].angle});
        w->transform()->SetLocalScale(Vec3::One());
    }
    fallen_.assign(weapons.size(), false);
    fallenThisRun = 0;
    if (progressBarText) progressBarText->SetText("0");
    if (progressBar) {
        motion::DOKill(progressBar);
        progressBar->fillAmount = 0;
    }
    barValue = 0;
}

void Tutorial::Update() {
    // Until the first run has sized fallen_, nothing can fall.
    if (!hole || fallen_.size() != weapons.size()) return;
    // The hole's "trigger": a weapon falls when the hole passes under it.
    for (size_t i = 0; i < weapons.size(); ++i)
        if (!fallen_[i] && weapons[i] &&
            std::abs(weapons[i]->anchoredPosition.x - hole->anchoredPosition.x) < catchDistance)
            Fall(static_cast<int>(i));
}

void Tutorial::Fall(int i) {
    fallen_[i] = true;
    ++fallenThisRun;
    RectTransform* w = weapons[i];
    // The point where the hole stood at the catch; the weapon does not follow the hole as it
    // slides on.
    const Vec2 into{hole->anchoredPosition.x, hole->anchoredPosition.y};
    motion::DOAnchorPos(w, into, 0.3f).SetEase(Ease::InQuad);
    motion::DOScale(w->transform(), 0.0f, 0.3f).SetEase(Ease::InQuad);
    // A weapon caught within 0.25 s of a scored one still falls, but adds no score.
    if (!canSpawn) return;
    canSpawn = false;
    Invoke("ShowScore", 0.15f, [this] { ShowScore(); });
    Invoke("CanSpawn", 0.25f, [this] { canSpawn = true; });
}

void Tutorial::ShowScore() {
    const onboarding::DemoScore score = onboarding::ScoreFalling(index, static_cast<int>(weapons.size()));
    index = score.nextIndex;
    if (textVFX) {
        GameObject* copy = world().Instantiate(*textVFX->gameObject(), textVFX->transform()->parent());
        // The template is inactive, so its copy has to be switched on.
        copy->SetActive(true);
        if (auto* t = copy->GetComponent<Text>(); t && score.lastOfRow) t->SetText("+3");
        if (auto* rt = copy->GetComponent<RectTransform>()) {
            rt->anchoredPosition = {hole->anchoredPosition.x, rt->anchoredPosition.y};
            motion::DOAnchorPos(rt, {rt->anchoredPosition.x, rt->anchoredPosition.y + 45}, 0.8f).SetEase(Ease::OutQuad);
        }
        world().Destroy(copy, 2.0f);
    }
    // With three weapons and a barMax of 5 the bar goes 1, 2, 5, filling to 0.2, 0.4 and 1. The
    // cap keeps the fill from passing 1.
    barValue = std::min(barValue + static_cast<float>(score.barGain), barMax);
    if (progressBar) motion::DOFillAmount(progressBar, barMax > 0 ? barValue / barMax : 1, 0.1f);
    if (progressBarText) progressBarText->SetText(std::to_string(static_cast<int>(std::ceil(barValue))));
}

}  // namespace sh::game
