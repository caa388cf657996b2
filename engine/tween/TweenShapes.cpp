/*
 * Computes the offsets of punch, shake and jump tweens as pure functions of progress. No state is
 * kept between calls, so seeking or replaying a tween gives the same values. Each curve returns
 * zero at or outside the ends of 0..1, and the negated test `!(t > 0)` sends NaN the same way.
 */
#include "engine/tween/TweenShapes.h"

#include <cmath>

namespace sh::tween_detail {

float PunchWave(float t, int swings, float elasticity) {
    if (!(t > 0) || t >= 1) return 0;
    float w = std::sin(kPi * static_cast<float>(swings) * t);
    if (w < 0) w *= elasticity;
    return w * (1 - t);
}

namespace {
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Signed(uint32_t h) {
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0x800000) - 1.0f;
}

Vec3 ShakePoint(int i, int segments, Vec3 strength, uint32_t seed) {
    if (i <= 0 || i >= segments) return {};
    // Seed and index alone decide a point, so adjoining segments agree on their shared end and the
    // path never jumps.
    const uint32_t base = Mix(seed * 0x9e3779b9U + static_cast<uint32_t>(i));
    Vec3 dir{Signed(Mix(base + 1)), Signed(Mix(base + 2)), Signed(Mix(base + 3))};
    dir = dir.LengthSq() > 1e-6f ? dir.Normalized() : Vec3{1, 0, 0};
    const float decay = 1.0f - static_cast<float>(i) / static_cast<float>(segments);
    return Scale(dir, strength) * decay;
}
}  // namespace

Vec3 ShakeOffset(float t, int segments, Vec3 strength, uint32_t seed) {
    if (!(t > 0) || t >= 1) return {};
    const float x = t * static_cast<float>(segments);
    const int i = static_cast<int>(std::floor(x));
    return Lerp(ShakePoint(i, segments, strength, seed), ShakePoint(i + 1, segments, strength, seed),
                x - static_cast<float>(i));
}

float HopHeight(float t, int jumps) {
    if (!(t > 0) || t >= 1 || jumps < 1) return 0;
    const float x = t * static_cast<float>(jumps);
    const float f = x - std::floor(x);
    return 4 * f * (1 - f);
}

int SwingCount(int vibrato, double duration) {
    // Clamped while still a double, so the cast cannot overflow: 10 per second over 0.1 s rounds
    // to 1 and is raised to 2.
    const double n = std::round(static_cast<double>(vibrato) * duration);
    return n < 2 ? 2 : n > 10000 ? 10000 : static_cast<int>(n);
}

}  // namespace sh::tween_detail
