/*
 * Draws a rectangle as stacked bands whose corner colours come from a sorted list of keys. SetKeys
 * sorts once, which lets Evaluate walk the keys pair by pair and Draw use their times as band
 * edges. Colours blend linearly between vertices, so Draw needs them only at those edges.
 */
#include "game/flatsaga/UiGradient.h"

#include <algorithm>

#include "engine/render/Canvas2D.h"
#include "engine/render/MeshData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace sh::game {

void UiGradient::SetKeys(std::vector<Key> keys) {
    // The sort is stable, so keys with the same time keep the order given, and at exactly that
    // time Evaluate returns the first of them.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

Color UiGradient::Evaluate(float t) const {
    if (keys_.empty()) return Color::White();
    if (t <= keys_.front().time) return keys_.front().color;
    for (size_t i = 1; i < keys_.size(); ++i) {
        const Key& a = keys_[i - 1];
        const Key& b = keys_[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            // With keys at 0.2 and 1.0, t = 0.4 gives f = 0.25. Keys closer than a millionth count
            // as a step to the upper colour, which avoids dividing by almost zero.
            const float f = span > 1e-6f ? (t - a.time) / span : 1.0f;
            return Color(a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
                         a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f);
        }
    }
    return keys_.back().color;
}

void UiGradient::Draw(UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || keys_.empty()) return;
    const UiRect r = rt->rect();
    // One band per pair of neighbouring heights: the ends and every key in between.
    std::vector<float> stops{0.0f};
    // Keys at 0 or 1 would repeat the ends and add bands of no height. Times 0, 0.5 and 1 give two
    // bands, so 12 vertices.
    for (const Key& k : keys_)
        if (k.time > 0 && k.time < 1) stops.push_back(k.time);
    stops.push_back(1.0f);
    auto packed = [&](float t) {
        const Color k = Evaluate(t);
        return PackColor(Color(k.r * color.r, k.g * color.g, k.b * color.b, k.a * color.a * ctx.alpha));
    };
    std::vector<Vertex2D> v;
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        const float y0 = r.y + r.height * stops[i], y1 = r.y + r.height * stops[i + 1];
        const uint32_t c0 = packed(stops[i]), c1 = packed(stops[i + 1]);
        const Vertex2D bl{ctx.toScreen.Apply({r.x, y0}), {0.5f, 0.5f}, c0, 0};
        const Vertex2D br{ctx.toScreen.Apply({r.x + r.width, y0}), {0.5f, 0.5f}, c0, 0};
        const Vertex2D tr{ctx.toScreen.Apply({r.x + r.width, y1}), {0.5f, 0.5f}, c1, 0};
        const Vertex2D tl{ctx.toScreen.Apply({r.x, y1}), {0.5f, 0.5f}, c1, 0};
        v.insert(v.end(), {bl, br, tr, bl, tr, tl});
    }
    ctx.out.DrawTriangles(v);
}

}  // namespace sh::game
