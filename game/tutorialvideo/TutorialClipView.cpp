/*
 * Draws the looping tutorial clip by copying one computed frame at a time onto the scene's
 * pictures. Update advances `played`, wraps it at the clip's length and passes it to ShowAt, which
 * asks the clip for that moment's ClipFrame. ShowAt keeps nothing between calls: every position,
 * scale, alpha and visibility comes from the frame, so any moment can be shown in any order.
 * Wiring left null is skipped.
 */
#include "game/tutorialvideo/TutorialClipView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace sh::game {

namespace {

void SetAlpha(Image* image, float alpha) {
    if (image) image->color.a = alpha;
}

void Show(GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// Fractions of a second are dropped: 8.2 gives "0:08" and 75 gives "1:15".
std::string Clock(float seconds) {
    const int s = static_cast<int>(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

}  // namespace

// Restarts the clip and draws its first frame at once, so the pose from the last showing doesn't
// linger until Update.
void TutorialClipView::OnEnable() {
    played = 0;
    ShowAt(0);
}

void TutorialClipView::Update() {
    played += time().deltaTime;
    // fmod keeps the overshoot, so the loop doesn't drift: at length 8.2, a time of 8.25 becomes
    // 0.05.
    if (played >= clip.Length()) played = std::fmod(played, clip.Length());
    ShowAt(played);
}

void TutorialClipView::ShowAt(float t) {
    const tutorialvideo::ClipFrame f = clip.FrameAt(t);
    if (hole) {
        hole->anchoredPosition = f.hole;
        // The rim is 14 wider than the opening, 7 on each side: radius 52 gives 118 around 104.
        hole->SetSize({f.holeRadius * 2 + 14, f.holeRadius * 2 + 14});
        // A size-up swells the rim a little past its new size and settles.
        const float swell = f.sizeUpAge >= 0 && f.sizeUpAge < 0.35f ? 1 + 0.12f * std::sin(f.sizeUpAge / 0.35f * kPi) : 1;
        // The swell is half a sine wave, peaking at 1.12 after 0.175 s and back at 1 by 0.35 s, so
        // it starts and ends without a jump.
        hole->transform()->SetLocalScale({swell, swell, 1});
    }
    if (opening) opening->SetSize({f.holeRadius * 2, f.holeRadius * 2});
    if (finger) finger->anchoredPosition = f.finger + Vec2{30, -70};  // the picture's tip at the fingertip
    SetAlpha(fingerImage, f.fingerAlpha);
    if (press) {
        press->anchoredPosition = f.finger;
        const float s = f.fingerDown ? 1 : 0.6f;
        press->transform()->SetLocalScale({s, s, 1});
    }
    SetAlpha(pressImage, f.fingerDown ? 0.55f * f.fingerAlpha : 0);
    // Pictures pair with the script's weapons by index, so the wiring must keep the script's
    // order. Show works both ways here: a swallowed weapon comes back when the loop restarts.
    for (size_t i = 0; i < weapons.size() && i < f.weapons.size(); ++i) {
        const tutorialvideo::WeaponFrame& w = f.weapons[i];
        if (!weapons[i]) continue;
        Show(weapons[i]->gameObject(), !w.gone);
        weapons[i]->anchoredPosition = w.position;
        weapons[i]->transform()->SetLocalScale({w.scale, w.scale, 1});
        weapons[i]->transform()->SetLocalEulerAngles({0, 0, w.angle});
        if (i < weaponImages.size()) SetAlpha(weaponImages[i], w.alpha);
    }
    if (score) {
        const bool on = f.lastScoreAt >= 0;
        Show(score->gameObject(), on);
        if (on) {
            const auto& kind = clip.script().weapons[static_cast<size_t>(f.lastScoreAt)];
            score->SetText("+" + std::to_string(kind.power));
            // Over the hole, rising, but kept under the power bar along the stage's top.
            if (auto* rt = score->gameObject()->GetComponent<RectTransform>()) {
                // The cap is 640 / 2 - 120 = 200. A hole at height 140 with radius 74 would start
                // the text at 228, so it is held at 200.
                const float top = tutorialvideo::kStageSize.y * 0.5f - 120;
                rt->anchoredPosition = {f.hole.x, std::min(f.hole.y + f.holeRadius + 14 + 45 * f.scoreAge, top)};
            }
            // Opaque for the first 0.3 s, then fading to nothing at 0.8 s, the age at which the
            // clip stops reporting the score.
            score->color.a = Clamp01(1.6f - 2 * f.scoreAge);
        }
    }
    if (sizeUp) {
        // Grows in over 0.15 s, holds, then fades during the last 0.3 s of its 1.1 s.
        const bool on = f.sizeUpAge >= 0 && f.sizeUpAge < 1.1f;
        Show(sizeUp->gameObject(), on);
        if (on) {
            const float pop = std::min(1.0f, f.sizeUpAge / 0.15f);
            sizeUp->transform()->SetLocalScale({pop, pop, 1});
            sizeUp->color.a = Clamp01((1.1f - f.sizeUpAge) / 0.3f);
        }
    }
    if (powerFill) powerFill->fillAmount = f.progress;
    for (size_t i = 0; i < captions.size(); ++i) Show(captions[i], static_cast<int>(i) == f.caption);
    if (playerFill) playerFill->fillAmount = clip.Length() > 0 ? f.time / clip.Length() : 0;
    if (playerClock) playerClock->SetText(Clock(f.time) + " / " + Clock(clip.Length()));
    if (loopCover) {
        // The last moments fade to dark and the start comes back up from it.
        const float tail = clip.Length() - f.time;
        // Both ends of the loop reach 1, so the jump back to the start happens at the darkest
        // point. Halfway through the closing fade, 0.175 s before the end, this is 0.5 and the
        // cover's alpha 0.425.
        const float a = tail < 0.35f ? 1 - tail / 0.35f : f.time < 0.25f ? 1 - f.time / 0.25f : 0;
        loopCover->color.a = 0.85f * Clamp01(a);
        Show(loopCover->gameObject(), a > 0);
    }
}

}  // namespace sh::game
