#pragma once
// A scroll view: the content moves inside the viewport by dragging, keeps moving with
// inertia after release, springs back at the ends, and can glide to show a given child.

#include "engine/ui/Selectable.h"

namespace sh {

class ScrollRect : public PointerHandler {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // defaults to this element
    bool horizontal = false, vertical = true;
    Movement movementType = Movement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    UiEvent<Vec2> onValueChanged;     // the normalised position

    ScrollRect() = default;
    ScrollRect(const ScrollRect& o)
        : PointerHandler(o), content(o.content), viewport(o.viewport), horizontal(o.horizontal),
          vertical(o.vertical), movementType(o.movementType), elasticity(o.elasticity), inertia(o.inertia),
          decelerationRate(o.decelerationRate) {}

    // 0..1 on each axis: x 0 = left, y 0 = bottom (so 1 is the top of a list).
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    // Glides so `child` (a descendant of content) is centred in the viewport, clamped to the
    // ends; `duration` 0 jumps.
    void FocusOn(RectTransform* child, float duration);
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; focusing_ = false; }

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

private:
    RectTransform* View() const;
    // How far the content can travel (content size minus viewport size, per axis, >= 0).
    Vec2 Range() const;
    // Content offset beyond the allowed travel (0 when inside).
    Vec2 Overshoot(Vec2 anchored) const;
    Vec2 ClampPosition(Vec2 anchored) const;
    void Notify();

    Vec2 velocity_{};
    Vec2 dragStartContent_{}, dragStartPointer_{}, lastPosition_{};
    bool dragging_ = false;
    bool focusing_ = false;
    Vec2 focusFrom_{}, focusTo_{};
    float focusTime_ = 0, focusDuration_ = 0;
    Vec2 lastNotified_{-1, -1};
};

}  // namespace sh
