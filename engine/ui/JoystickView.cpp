#include "engine/ui/JoystickView.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Joystick.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/MeshData.h"
#include "engine/ui/UiSystem.h"

namespace sh {

namespace {

constexpr int kSegments = 48;

Vec2 OnCircle(Vec2 c, float r, int i) {
    const float a = static_cast<float>(i) / kSegments * 6.2831853f;
    return {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
}

uint32_t Faded(Color c, float alpha) { return PackColor(Color(c.r, c.g, c.b, c.a * alpha)); }

// A band between two radii whose colour runs from `inner` to `outer`: soft edges are bands
// that fade to nothing.
void Band(std::vector<Vertex2D>& v, Vec2 c, float r0, float r1, uint32_t inner, uint32_t outer) {
    for (int i = 0; i < kSegments; ++i) {
        const Vec2 a0 = OnCircle(c, r0, i), a1 = OnCircle(c, r0, i + 1);
        const Vec2 b0 = OnCircle(c, r1, i), b1 = OnCircle(c, r1, i + 1);
        v.push_back({a0, {}, inner});
        v.push_back({b0, {}, outer});
        v.push_back({b1, {}, outer});
        v.push_back({a0, {}, inner});
        v.push_back({b1, {}, outer});
        v.push_back({a1, {}, inner});
    }
}

// A disc fanned from its centre (the first vertex of every triangle is the centre).
void Disc(std::vector<Vertex2D>& v, Vec2 c, float r, uint32_t color) {
    for (int i = 0; i < kSegments; ++i) {
        v.push_back({c, {}, color});
        v.push_back({OnCircle(c, r, i), {}, color});
        v.push_back({OnCircle(c, r, i + 1), {}, color});
    }
}

}  // namespace

bool JoystickView::Shown() const {
    return joystick && joystick->gameObject()->activeInHierarchy() && joystick->isActiveAndEnabled() &&
           joystick->IsHeld();
}

Vec2 JoystickView::RingCenter() const { return joystick ? joystick->BasePosition() : Vec2{}; }

Vec2 JoystickView::KnobCenter() const { return joystick ? joystick->KnobPosition() : Vec2{}; }

void JoystickView::Draw(UiDrawContext& ctx) {
    if (!Shown()) return;
    const float range = joystick->handleRange;
    const float alpha = ctx.alpha * color.a;
    const Vec2 base = RingCenter(), knob = KnobCenter();
    const float half = ringWidth * 0.5f, soft = ringWidth * 0.6f;
    const uint32_t none = Faded(ringColor, 0);
    std::vector<Vertex2D> v;
    v.reserve(kSegments * 6 * 7);
    // The ring's inside: a faint wash, so the ring reads as a pad on any ground.
    Disc(v, base, range - half, Faded(fillColor, alpha));
    // The ring: a solid band with soft edges on both sides.
    const uint32_t ring = Faded(ringColor, alpha);
    Band(v, base, range - half - soft, range - half, none, ring);
    Band(v, base, range - half, range + half, ring, ring);
    Band(v, base, range + half, range + half + soft, ring, none);
    // The knob: a soft shadow a little below it, then the knob with a soft rim.
    const float kr = range * knobScale;
    Band(v, knob + Vec2{0, kr * 0.12f}, kr * 0.9f, kr * 1.18f, PackColor(Color(0, 0, 0, 0.16f * alpha)),
         PackColor(Color(0, 0, 0, 0)));
    Disc(v, knob, kr * 0.88f, Faded(knobColor, alpha));
    Band(v, knob, kr * 0.88f, kr, Faded(knobColor, alpha), Faded(knobColor, 0));
    ctx.out.DrawTriangles(v);
}

}  // namespace sh
