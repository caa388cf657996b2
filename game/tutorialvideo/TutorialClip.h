#pragma once
// The tutorial video's clip as plain code: a finger presses beside a small hole and drags it
// across a little ground; small weapons fall in, the hole grows, a weapon too big for it only
// rocks, and once the hole is big enough it swallows that one too. Everything on screen at a
// moment of the loop comes from `FrameAt`, so the clip plays the same at every frame rate.
//
// Positions are in the clip's own units: the stage is `kStageSize` wide and tall, origin at its
// centre, y up (as the interface's anchored positions are).

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace sh::game::tutorialvideo {

inline constexpr Vec2 kStageSize{760, 640};

struct ClipWeapon {
    std::string kind;  // the weapon picture's kind ("Bullet", ...)
    Vec2 position;
    float size = 60;   // across; it fits a hole whose opening is wider
    int power = 1;
};

// Where the hole is at a moment: the path's points are reached at their times, eased in and
// out between them; the finger holds from `pressAt` to `releaseAt`.
struct PathPoint {
    float time = 0;
    Vec2 position;
};

struct ClipScript {
    float length = 8;
    float pressAt = 0.5f, releaseAt = 7;
    std::vector<PathPoint> path;
    std::vector<ClipWeapon> weapons;
    // The hole's radius at each size step, and the power that reaches each step after the first.
    std::vector<float> radii;
    std::vector<int> growAt;
    float fallSeconds = 0.45f;  // from the rim to gone
    float growSeconds = 0.3f;
};

// The clip the screen plays.
ClipScript DefaultScript();

struct WeaponFrame {
    Vec2 position;
    float scale = 1;
    float alpha = 1;
    float angle = 0;      // degrees
    bool gone = false;    // fallen in
};

struct ClipFrame {
    float time = 0;          // within the loop
    Vec2 hole;
    float holeRadius = 0;
    int sizeStep = 0;
    float sizeUpAge = -1;    // seconds since the last size-up, -1 before the first
    bool fingerDown = false;
    float fingerAlpha = 0;   // the hand comes in before the press and goes after the release
    Vec2 finger;             // the fingertip, just below and beside the hole
    int swallowed = 0;       // weapons fallen in so far
    int power = 0;
    float progress = 0;      // the power bar, 0..1
    int lastScoreAt = -1;    // index of the weapon whose "+n" shows now, -1 none
    float scoreAge = 0;
    int caption = 0;         // 0: drag, 1: swallow, 2: grow
    std::vector<WeaponFrame> weapons;
};

class TutorialClip {
public:
    explicit TutorialClip(ClipScript script = DefaultScript());

    const ClipScript& script() const { return script_; }
    float Length() const { return script_.length; }
    // The moment `t` seconds into the loop (taken modulo its length).
    ClipFrame FrameAt(float t) const;
    // When each weapon starts to fall (by the hole's path), negative when it never does.
    const std::vector<float>& FallTimes() const { return fallAt_; }
    // The hole's centre at `t` along its path.
    Vec2 HoleAt(float t) const;
    // Whether a weapon of `size` fits a hole of `radius`.
    static bool Fits(float size, float radius) { return size * 0.5f <= radius * 0.9f; }

private:
    ClipScript script_;
    std::vector<float> fallAt_;
    std::vector<float> growTimes_;  // when each size step after the first is reached
};

}  // namespace sh::game::tutorialvideo
