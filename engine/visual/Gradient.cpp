/*
 * Keeps colour and number keys sorted by time and evaluates them by interpolating between the two
 * keys around t. Before the first key and after the last, the end value holds. The ranges pick
 * random values with the caller's generator.
 */
#include "engine/visual/Gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace sh {

namespace {
template <typename K, typename V>
void InsertSorted(std::vector<K>& keys, float time, V value) {
    // A new key goes after those with the same time, so two keys at one time make a hard step.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    keys.insert(it, K{time, value});
}

// Index of the key at or before t, and the fraction to the next; false at the ends.
template <typename K>
bool Segment(const std::vector<K>& keys, float t, size_t& i, float& f) {
    // The list must not be empty, which both callers check first. NaN gives the first key.
    if (std::isnan(t) || t <= keys.front().time) {
        i = 0;
        return false;
    }
    if (t >= keys.back().time) {
        i = keys.size() - 1;
        return false;
    }
    // With keys at 0, 1 and 4, t = 2 finds the key at 4, so i is 1 and f is (2 - 1) / 3, about
    // 0.33.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    i = size_t(it - keys.begin()) - 1;
    const float span = keys[i + 1].time - keys[i].time;
    f = span > 0 ? (t - keys[i].time) / span : 0.0f;
    return true;
}
}  // namespace

ColorGradient::ColorGradient(std::initializer_list<Key> keys) {
    for (const Key& k : keys) Add(k.time, k.color);
}

void ColorGradient::Add(float time, Color color) {
    InsertSorted(keys_, time, color);
}

Color ColorGradient::Evaluate(float t) const {
    if (keys_.empty()) return Color::White();
    size_t i = 0;
    float f = 0;
    if (!Segment(keys_, t, i, f)) return keys_[i].color;
    return Lerp(keys_[i].color, keys_[i + 1].color, f);
}

Curve::Curve(std::initializer_list<Key> keys, bool smoothKeys) : smooth(smoothKeys) {
    for (const Key& k : keys) Add(k.time, k.value);
}

void Curve::Add(float time, float value) {
    InsertSorted(keys_, time, value);
}

float Curve::Evaluate(float t, float fallback) const {
    if (keys_.empty()) return fallback;
    size_t i = 0;
    float f = 0;
    if (!Segment(keys_, t, i, f)) return keys_[i].value;
    // Eases in and out of each key: 0.25 becomes about 0.156, while 0, 0.5 and 1 stay.
    if (smooth) f = f * f * (3.0f - 2.0f * f);
    return Lerp(keys_[i].value, keys_[i + 1].value, f);
}

float FloatRange::Pick(Rng& rng) const {
    return min == max ? min : rng.Range(min, max);
}

Color ColorRange::Pick(Rng& rng) const {
    // A palette with entries wins over min and max.
    if (!palette.empty()) return palette[size_t(rng.Range(0, int(palette.size())))];
    if (min == max) return min;
    return Lerp(min, max, rng.Value());
}

}  // namespace sh
