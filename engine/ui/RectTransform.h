#pragma once
// Layout of an interface element inside its parent's rectangle: anchors (fractions of the
// parent), pivot (fraction of itself), anchored position (pivot offset from the anchors)
// and size delta (size beyond the anchors' span). Units are canvas units (reference
// pixels), y up. The object's Transform adds scale and rotation about the pivot, so
// tweening the Transform's scale pops an element and its children together.

#include "engine/core/Behaviour.h"
#include "engine/ui/Affine2.h"

namespace sh {

class Canvas;

class RectTransform : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    // Laid out as authored even when the interface is mirrored (Canvas::SetMirrored), with
    // everything beneath it: for elements that stand for places on the screen or in the world
    // rather than for reading order.
    bool keepLeftToRight = false;

    // Fills the parent (anchors 0..1, no size delta, centred).
    void Stretch(float inset = 0);
    void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
    // Sets the size for non-stretched axes (the common case).
    void SetSize(Vec2 size) { sizeDelta = size; }

    // The rectangle in this element's own space, relative to its pivot.
    UiRect rect() const;
    Vec2 size() const { UiRect r = rect(); return {r.width, r.height}; }
    // This element's space -> canvas space (the root canvas's bottom-left is the origin).
    Affine2 LocalToCanvas() const;
    // The centre of the element in canvas space.
    Vec2 CanvasCenter() const { return LocalToCanvas().Apply(rect().center()); }
    // Whether a canvas-space point lies on the element (after scale and rotation).
    bool ContainsCanvasPoint(Vec2 p) const;

    // Whether this element is placed mirrored now: the interface is, and neither it nor an
    // ancestor keeps left to right. The fields above stay as authored either way.
    bool Mirrored() const;

    RectTransform* parentRect() const;
    // The canvas this element draws on (nearest ancestor canvas, or itself).
    Canvas* canvas() const;

private:
    Vec2 PivotInParent(const UiRect& parentRect, bool mirrored) const;
};

}  // namespace sh
