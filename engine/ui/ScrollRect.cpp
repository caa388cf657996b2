/*
 * Scrolls by changing the content's anchoredPosition, with content and viewport both measured in
 * the viewport's local space. Dragging sets the position from the pointer while LateUpdate tracks
 * a velocity; after release LateUpdate applies a focus glide, the spring back or inertia.
 * Overshoot supplies the correction at the ends for all of these, and Notify turns the resulting
 * position into a normalised value for listeners. Starting a drag cancels a glide, and starting a
 * glide clears the velocity.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace sh {

namespace {
struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
};

// `rt`'s rectangle in `space`'s local coordinates.
Bounds BoundsIn(const RectTransform* rt, const RectTransform* space) {
    // Goes from `rt` up to the canvas and back down into `space`, so the two need not be parent
    // and child.
    Affine2 m = space->LocalToCanvas().Inverse() * rt->LocalToCanvas();
    UiRect r = rt->rect();
    // All four corners are needed, because under rotation any of them can be the lowest or the
    // leftmost.
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                 m.Apply({r.x + r.width, r.y + r.height})};
    Bounds b{c[0], c[0]};
    for (Vec2 p : c) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

Bounds ViewBounds(const RectTransform* view) {
    UiRect r = view->rect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

// Content smaller than the view counts as view-sized, placed by its pivot, so a short list
// rests against the end its pivot names instead of being pulled both ways.
Bounds ContentBounds(const RectTransform* content, const RectTransform* view) {
    Bounds c = BoundsIn(content, view), v = ViewBounds(view);
    Vec2 cs = c.size(), vs = v.size();
    for (int axis = 0; axis < 2; ++axis) {
        float csz = axis ? cs.y : cs.x, vsz = axis ? vs.y : vs.x;
        if (csz >= vsz) continue;
        float piv = axis ? content->pivot.y : content->pivot.x;
        // With a view 400 high, content 100 high and pivot y 1, the lower edge drops by 300 and
        // the top edge stays where it was.
        float lo = (axis ? c.min.y : c.min.x) - (vsz - csz) * piv;
        if (axis) { c.min.y = lo; c.max.y = lo + vsz; }
        else { c.min.x = lo; c.max.x = lo + vsz; }
    }
    return c;
}
}  // namespace

RectTransform* ScrollRect::View() const {
    return viewport ? viewport : gameObject()->GetComponent<RectTransform>();
}

void ScrollRect::OnCloned(const CloneMap& map) {
    // The copy constructor takes these pointers over unchanged, so they are passed through the
    // clone map here.
    content = map.Remap(content);
    viewport = map.Remap(viewport);
}

// An axis on which the content is smaller than the view gives 0, because ContentBounds has already
// grown it to the view's size.
Vec2 ScrollRect::Range() const {
    RectTransform* view = View();
    if (!content || !view) return {};
    Vec2 cs = ContentBounds(content, view).size(), vs = ViewBounds(view).size();
    return {std::max(0.0f, cs.x - vs.x), std::max(0.0f, cs.y - vs.y)};
}

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* view = View();
    if (!content || !view) return {};
    Bounds c = ContentBounds(content, view), v = ViewBounds(view);
    Vec2 range = Range();
    Vec2 n;
    // With the view's edge at 0, the content's at -150 and a range of 600, the position is 0.25.
    // An axis with no travel reports 0, which avoids dividing by zero.
    n.x = range.x > 0 ? (v.min.x - c.min.x) / range.x : 0;
    n.y = range.y > 0 ? (v.min.y - c.min.y) / range.y : 0;
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    RectTransform* view = View();
    if (!content || !view) return;
    Bounds c = ContentBounds(content, view), v = ViewBounds(view);
    Vec2 range = Range();
    Vec2 delta;
    // Finds where the content's lower edge belongs and moves by the difference. For p 0.25 and
    // range 600 the edge belongs at -150, so content at -600 shifts by 450. Velocity and a running
    // glide are left alone; StopMovement() ends them.
    if (horizontal) delta.x = (v.min.x - range.x * Clamp01(p.x)) - c.min.x;
    if (vertical) delta.y = (v.min.y - range.y * Clamp01(p.y)) - c.min.y;
    content->anchoredPosition += delta;
    Notify();
}

// Tests a proposed position without moving the content. The result is the correction to add, so
// its sign points back toward the allowed travel.
Vec2 ScrollRect::Overshoot(Vec2 anchored) const {
    RectTransform* view = View();
    if (!content || !view) return {};
    Vec2 delta = anchored - content->anchoredPosition;
    Bounds c = ContentBounds(content, view), v = ViewBounds(view);
    c.min += delta;
    c.max += delta;
    Vec2 off;
    auto axis = [](float cmin, float cmax, float vmin, float vmax) {
        float maxOff = vmax - cmax, minOff = vmin - cmin;
        // For a view of 0..400 and content of -250..350 the upper edge falls short by 50, so the
        // correction is 50. The content is at least view-sized here, so both ends can't have a gap
        // at once. The small tolerance keeps rounding noise from counting as overshoot.
        if (maxOff > 0.001f) return maxOff;
        if (minOff < -0.001f) return minOff;
        return 0.0f;
    };
    if (horizontal) off.x = axis(c.min.x, c.max.x, v.min.x, v.max.x);
    if (vertical) off.y = axis(c.min.y, c.max.y, v.min.y, v.max.y);
    return off;
}

Vec2 ScrollRect::ClampPosition(Vec2 anchored) const { return anchored + Overshoot(anchored); }

void ScrollRect::Notify() {
    Vec2 n = normalizedPosition();
    if ((n - lastNotified_).LengthSq() > 1e-10f) {
        // Stored before the listeners run, so a listener that moves the content again is compared
        // with the value it was just given.
        lastNotified_ = n;
        onValueChanged.Invoke(n);
    }
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    focusing_ = false;
    velocity_ = {};
    dragStartContent_ = content->anchoredPosition;
    // Measured from the press, so the distance before the drag threshold is not lost.
    dragStartPointer_ = e.pressPosition;
    // Gives LateUpdate a fresh starting point; an old one would turn the distance since the last
    // drag into velocity.
    lastPosition_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!content || !dragging_) return;
    Vec2 d = e.position - dragStartPointer_;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    // Worked out from the start of the drag rather than added up per event, so after being held at
    // an end the content lines up with the pointer again.
    Vec2 target = dragStartContent_ + d;
    Vec2 over = Overshoot(target);
    if (movementType == Movement::Clamped) {
        target += over;
    } else if (movementType == Movement::Elastic) {
        // Rubber band: the further past the end, the less the content follows.
        Vec2 viewSize = ViewBounds(View()).size();
        auto rubber = [](float overStretch, float viewSz) {
            return (1 - 1 / (std::fabs(overStretch) * 0.55f / std::max(viewSz, 1.0f) + 1)) * viewSz *
                   (overStretch < 0 ? -1.0f : 1.0f);
        };
        // Adding the correction lands on the end, and subtracting the damped part lets the content
        // pass it a little. In a view of 400, pulling 100 past the end moves it about 48.
        if (over.x != 0) target.x = target.x + over.x - rubber(over.x, viewSize.x);
        if (over.y != 0) target.y = target.y + over.y - rubber(over.y, viewSize.y);
    }
    content->anchoredPosition = target;
    Notify();
}

// The velocity is kept, so LateUpdate can carry on from it as inertia.
void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::FocusOn(RectTransform* child, float duration) {
    RectTransform* view = View();
    if (!content || !view || !child) return;
    Bounds cb = BoundsIn(child, view), vb = ViewBounds(view);
    Vec2 shift = (vb.min + vb.max) * 0.5f - (cb.min + cb.max) * 0.5f;
    if (!horizontal) shift.x = 0;
    if (!vertical) shift.y = 0;
    // A child near either end can't be centred without showing empty space, so the target stops at
    // the end.
    Vec2 target = ClampPosition(content->anchoredPosition + shift);
    velocity_ = {};
    if (duration <= 0) {
        content->anchoredPosition = target;
        focusing_ = false;
        Notify();
        return;
    }
    focusing_ = true;
    focusFrom_ = content->anchoredPosition;
    focusTo_ = target;
    focusTime_ = 0;
    focusDuration_ = duration;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = time().unscaledDeltaTime;
    // The drag velocity below divides by dt.
    if (dt <= 0) return;
    if (dragging_) {
        Vec2 pos = content->anchoredPosition;
        Vec2 v = (pos - lastPosition_) / dt;
        // Smooths the velocity so one uneven frame doesn't decide the throw: a 1/60 s frame moves
        // it a sixth of the way. Holding still before release lets it die away.
        velocity_ = Lerp(velocity_, v, std::min(1.0f, dt * 10));
        lastPosition_ = pos;
        return;
    }
    Vec2 pos = content->anchoredPosition;
    if (focusing_) {
        focusTime_ += dt;
        // The duration is above zero here, because FocusOn handles the others by jumping.
        float t = Clamp01(focusTime_ / focusDuration_);
        // Halfway through the time, 1 - 0.125 = 0.875 of the distance is covered.
        float e = 1 - (1 - t) * (1 - t) * (1 - t);  // ease out
        content->anchoredPosition = Lerp(focusFrom_, focusTo_, e);
        if (t >= 1) focusing_ = false;
        Notify();
        return;
    }
    Vec2 over = Overshoot(pos);
    if (movementType == Movement::Clamped) {
        // Corrects the position even when nothing is moving, for instance after the content has
        // shrunk.
        pos += over;
        if (over.x != 0) velocity_.x = 0;
        if (over.y != 0) velocity_.y = 0;
    }
    if (movementType == Movement::Elastic && (over.x != 0 || over.y != 0)) {
        // Spring back toward the end.
        float k = 1 - std::exp(-dt / std::max(elasticity, 0.01f) * 3);
        // With elasticity 0.1 and a 1/60 s frame, k is 1 - exp(-0.5), about 0.39 of the remaining
        // gap. The exponential keeps the return equally fast at different frame rates.
        if (over.x != 0) { pos.x += over.x * k; velocity_.x = 0; }
        if (over.y != 0) { pos.y += over.y * k; velocity_.y = 0; }
    } else if (inertia && velocity_.LengthSq() > 1) {
        // Raising the rate to dt makes the loss independent of frame length: at 0.135, a speed of
        // 1000 is 135 after a second. Speeds of one unit per second or less are dropped to zero
        // instead.
        velocity_ *= std::pow(decelerationRate, dt);
        pos += velocity_ * dt;
        // This frame's step may itself have crossed an end, so the position is clamped again.
        if (movementType == Movement::Clamped) pos = ClampPosition(pos);
    } else {
        velocity_ = {};
    }
    if (!horizontal) pos.x = content->anchoredPosition.x;
    if (!vertical) pos.y = content->anchoredPosition.y;
    // Leaves resting content untouched and spares listeners a check every frame.
    if ((pos - content->anchoredPosition).LengthSq() > 1e-8f) {
        content->anchoredPosition = pos;
        Notify();
    }
}

}  // namespace sh
