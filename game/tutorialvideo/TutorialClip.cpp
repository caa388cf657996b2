#include "game/tutorialvideo/TutorialClip.h"

#include <algorithm>
#include <cmath>

namespace sh::game::tutorialvideo {

namespace {

constexpr float kStep = 1.0f / 120.0f;
constexpr Vec2 kFingerOffset{58, -84};  // the fingertip sits below and right of the hole's centre
constexpr float kScoreSeconds = 0.8f;

float EaseInOutSine(float u) { return -(std::cos(kPi * u) - 1) * 0.5f; }
float EaseOutCubic(float u) { return 1 - (1 - u) * (1 - u) * (1 - u); }

}  // namespace

ClipScript DefaultScript() {
    ClipScript s;
    s.length = 8.2f;
    s.pressAt = 0.6f;
    s.releaseAt = 7.1f;
    // Up the column of bullets, over to the tank (too big yet), round the two grenades and
    // back to the tank.
    s.path = {{0.6f, {0, -230}}, {2.3f, {0, 70}},     {3.2f, {176, 125}}, {3.6f, {176, 125}},
              {4.7f, {-150, 140}}, {5.5f, {-236, -5}}, {6.8f, {205, 135}}};
    s.weapons = {{"Bullet", {0, -140}, 58, 1},  {"Bullet", {0, -50}, 58, 1},     {"Bullet", {0, 40}, 58, 1},
                 {"Tank", {205, 135}, 170, 4},  {"Grenade", {-150, 140}, 96, 2}, {"Grenade", {-236, -5}, 96, 2}};
    s.radii = {52, 74, 104};
    s.growAt = {3, 7};
    return s;
}

TutorialClip::TutorialClip(ClipScript script) : script_(std::move(script)) {
    const size_t n = script_.weapons.size();
    fallAt_.assign(n, -1);
    if (script_.radii.empty()) script_.radii = {50};
    // Play the path once, finely, to learn when each weapon falls and the hole grows.
    int power = 0;
    size_t step = 0;
    for (float t = 0; t <= script_.length; t += kStep) {
        const Vec2 hole = HoleAt(t);
        const float radius = script_.radii[step];
        for (size_t i = 0; i < n; ++i) {
            if (fallAt_[i] >= 0) continue;
            const ClipWeapon& w = script_.weapons[i];
            if (!Fits(w.size, radius) || (w.position - hole).Length() > radius * 0.75f) continue;
            fallAt_[i] = t;
            power += w.power;
            while (step < script_.growAt.size() && step + 1 < script_.radii.size() && power >= script_.growAt[step]) {
                growTimes_.push_back(t);
                ++step;
            }
        }
    }
}

Vec2 TutorialClip::HoleAt(float t) const {
    const auto& path = script_.path;
    if (path.empty()) return {};
    if (t <= path.front().time) return path.front().position;
    for (size_t i = 1; i < path.size(); ++i) {
        if (t > path[i].time) continue;
        const float span = path[i].time - path[i - 1].time;
        const float u = span > 0 ? (t - path[i - 1].time) / span : 1;
        return Lerp(path[i - 1].position, path[i].position, EaseInOutSine(u));
    }
    return path.back().position;
}

ClipFrame TutorialClip::FrameAt(float t) const {
    ClipFrame f;
    const float length = std::max(script_.length, 0.1f);
    t = std::fmod(t, length);
    if (t < 0) t += length;
    f.time = t;
    f.hole = HoleAt(t);

    // The size step and the radius, easing from one step to the next.
    f.holeRadius = script_.radii[0];
    for (size_t k = 0; k < growTimes_.size(); ++k) {
        if (t < growTimes_[k]) break;
        f.sizeStep = static_cast<int>(k) + 1;
        f.sizeUpAge = t - growTimes_[k];
        const float u = EaseOutCubic(Clamp01(f.sizeUpAge / std::max(script_.growSeconds, 0.01f)));
        f.holeRadius = Lerp(script_.radii[k], script_.radii[k + 1], u);
    }

    // The finger: in shortly before the press, pressed beside the hole, lifted after the release.
    const float in = Clamp01((t - (script_.pressAt - 0.4f)) / 0.4f);
    const float out = Clamp01((t - script_.releaseAt) / 0.4f);
    f.fingerDown = t >= script_.pressAt && t < script_.releaseAt;
    f.fingerAlpha = std::min(in, 1 - out);
    const Vec2 lift = Vec2{36, -44} * ((1 - EaseOutCubic(in)) + EaseOutCubic(out));
    f.finger = f.hole + kFingerOffset + lift;

    int total = 0;
    for (const ClipWeapon& w : script_.weapons) total += w.power;
    f.weapons.resize(script_.weapons.size());
    float lastFall = -1;
    for (size_t i = 0; i < script_.weapons.size(); ++i) {
        const ClipWeapon& w = script_.weapons[i];
        WeaponFrame& wf = f.weapons[i];
        wf.position = w.position;
        const float fallAt = fallAt_[i];
        if (fallAt >= 0 && t >= fallAt) {
            ++f.swallowed;
            f.power += w.power;
            const float u = Clamp01((t - fallAt) / std::max(script_.fallSeconds, 0.01f));
            // Tips over the rim, slides to the middle and drops out of sight.
            wf.position = Lerp(w.position, f.hole, EaseInOutSine(u));
            wf.scale = 1 - 0.8f * u;
            wf.alpha = u < 0.55f ? 1 : Clamp01(1 - (u - 0.55f) / 0.45f);
            wf.angle = (w.position.x <= f.hole.x ? -1.0f : 1.0f) * 100 * u;
            wf.gone = u >= 1;
            if (fallAt > lastFall) {
                lastFall = fallAt;
                f.lastScoreAt = static_cast<int>(i);
                f.scoreAge = t - fallAt;
            }
        } else if (!Fits(w.size, f.holeRadius) && (w.position - f.hole).Length() < f.holeRadius + w.size * 0.45f) {
            // Too big for the hole yet: it rocks on the rim.
            wf.angle = 9 * std::sin(t * 26);
        }
    }
    if (f.lastScoreAt >= 0 && f.scoreAge > kScoreSeconds) f.lastScoreAt = -1;
    f.progress = total > 0 ? static_cast<float>(f.power) / static_cast<float>(total) : 0;
    f.caption = f.sizeStep > 0 ? 2 : f.swallowed > 0 ? 1 : 0;
    return f;
}

}  // namespace sh::game::tutorialvideo
