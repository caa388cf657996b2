#pragma once
// Values over a 0..1 span (a particle's life, a trail's length) and random ranges.

#include <initializer_list>
#include <vector>

#include "engine/math/Math.h"

namespace sh {

class Rng;

// Colour keys, linear between them; before the first and after the last the end keys hold.
// Empty evaluates to white.
class ColorGradient {
public:
    struct Key {
        float time;
        Color color;
    };
    ColorGradient() = default;
    ColorGradient(std::initializer_list<Key> keys);
    static ColorGradient Between(Color from, Color to) { return {{0, from}, {1, to}}; }

    void Add(float time, Color color);  // kept in time order
    Color Evaluate(float t) const;
    bool Empty() const { return keys_.empty(); }
    const std::vector<Key>& Keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

// A curve of float keys, linear between them (or smoothstepped when `smooth`); empty
// evaluates to `fallback`.
class Curve {
public:
    struct Key {
        float time;
        float value;
    };
    Curve() = default;
    Curve(std::initializer_list<Key> keys, bool smooth = false);
    static Curve Between(float from, float to, bool smooth = false) {
        return Curve({{0, from}, {1, to}}, smooth);
    }

    void Add(float time, float value);
    float Evaluate(float t, float fallback = 1.0f) const;
    bool Empty() const { return keys_.empty(); }
    bool smooth = false;

private:
    std::vector<Key> keys_;
};

struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Pick(Rng& rng) const;
};

// Random between two colours, or one of `palette` when it is not empty.
struct ColorRange {
    Color min = Color::White(), max = Color::White();
    std::vector<Color> palette;
    ColorRange() = default;
    ColorRange(Color c) : min(c), max(c) {}
    ColorRange(Color a, Color b) : min(a), max(b) {}
    static ColorRange Palette(std::vector<Color> colors) {
        ColorRange r;
        r.palette = std::move(colors);
        return r;
    }
    Color Pick(Rng& rng) const;
};

}  // namespace sh
