/*
 * Does small arithmetic, text, particle, layer, clock and canvas chores for the interface and the
 * game. The functions keep nothing between calls except ChangeTimeScale, which stores its running
 * ramp in one static tween so that the next call can cancel it. Screen points reach the canvas in
 * two steps, first as a fraction of the screen and then as an offset from the canvas centre.
 */
#include "game/ui/Utils.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/motion/AnimatorExtensions.h"
#include "engine/ui/UiSystem.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"

namespace sh::game {

Tween Utils::timeScaleTween;

float Utils::ReMap(float value, float inputFrom, float inputTo, float outputFrom, float outputTo) {
    // Guards the division below. For a normal range, 5 in 0..10 mapped to 100..200 gives 150.
    if (inputTo == inputFrom) return outputFrom;
    return (value - inputFrom) / (inputTo - inputFrom) * (outputTo - outputFrom) + outputFrom;
}

float Utils::ClampAngle(float value, float min, float max) {
    // Near 0 the value and both limits move to the signed scale, so a range across 0 stays in one
    // piece. With limits 330 and 30, a value of 300 becomes -60, is clamped to -30 and returns as
    // 330.
    if (value < 90 || value > 270) {
        if (value > 180) value -= 360;
        if (max > 180) max -= 360;
        if (min > 180) min -= 360;
    }
    // std::clamp is undefined when its lower limit exceeds the upper one, hence the sorting.
    value = std::clamp(value, std::min(min, max), std::max(min, max));
    if (value < 0) value += 360;
    return value;
}

bool Utils::IsInRange(float a, float b, float range) {
    return std::fabs(a - b) <= range;
}

bool Utils::HasPercentChance(float percent, Rng& rng) {
    // The roll starts at 1, so a percent below 1 cannot succeed.
    return percent >= rng.Range(1.0f, 101.0f);
}

Vec3 Utils::AddNoiseOnAngle(float min, float max, Rng& rng) {
    const float a1 = rng.Range(min, max) * kDeg2Rad;
    const float a2 = rng.Range(min, max) * kDeg2Rad;
    return {std::sin(a1), 0, std::sin(a2)};
}

std::string Utils::ReplaceFirstOccurance(std::string text, std::string_view search,
                                         std::string_view replace) {
    // find reports an empty search at position 0, which would insert the replacement at the front.
    if (search.empty()) return text;
    const size_t at = text.find(search);
    if (at != std::string::npos) text.replace(at, search.size(), replace);
    return text;
}

void Utils::ToggleParticleSystem(const std::vector<ParticleSystem*>& systems, bool on) {
    for (ParticleSystem* ps : systems) {
        if (!ps) continue;
        ps->settings().emissionEnabled = on;
        if (on) {
            ps->gameObject()->SetActive(true);
            if (!ps->isPlaying()) ps->Play();
        }
    }
}

void Utils::StartAnimationFromRandomFrame(Animator* animator, std::string_view state, Rng& rng) {
    AnimatorExtensions::StartAnimationFromRandomFrame(animator, state, rng);
}

bool Utils::IsPointerOnUI(World& world) {
    return UiSystem::IsPointerOnUI(world, Layers::UI);
}

void Utils::ChangeLayerRecursively(GameObject* object, int layer) {
    if (!object) return;
    object->SetLayer(layer);
    for (Transform* child : object->transform()->children())
        ChangeLayerRecursively(child->gameObject(), layer);
}

void Utils::ChangeTimeScale(World& world, float target, float duration, float delay) {
    // Two live ramps would both write the clock, so the old one goes first.
    timeScaleTween.Kill();
    // The tween's callbacks keep this raw pointer, so the world must outlive the ramp.
    Clock* clock = &world.clock();
    auto apply = [clock](float scale) {
        scale = std::max(0.0f, scale);
        clock->SetTimeScale(scale);
        clock->SetFixedStep(0.02 * scale);
    };
    timeScaleTween =
        Tweens::Main()
            .To([clock] { return static_cast<float>(clock->TimeScale()); }, apply, target, duration)
            .SetEase(Ease::Linear)
            .SetDelay(delay)
            .SetUpdate(true);
}

Vec3 Extn::ViewportToCanvasPosition(const Canvas& canvas, Vec2 v) {
    const Vec2 size = canvas.canvasSize();
    return {(v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y, 0};
}

Vec3 Extn::ScreenToCanvasPosition(const Canvas& canvas, Vec2 s) {
    const Vec2 screen = Canvas::ScreenSize();
    // Without a screen size there is nothing to divide by, so the result is the canvas centre.
    if (screen.x <= 0 || screen.y <= 0) return {0, 0, 0};
    return ViewportToCanvasPosition(canvas, {s.x / screen.x, s.y / screen.y});
}

}  // namespace sh::game
