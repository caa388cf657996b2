#pragma once
// The root of an interface tree, scaled from a reference resolution to the screen.
// Canvases draw in sortingOrder (higher on top); inside one canvas, later siblings are
// drawn over earlier ones.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {

class Canvas : public Behaviour {
public:
    Canvas();
    Canvas(const Canvas& other);
    ~Canvas() override;

    // Every canvas that exists, in any world and state, in no order: the interface system
    // picks the active ones of its world from these instead of searching every behaviour.
    static const std::vector<Canvas*>& Existing();

    int sortingOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    // 0 matches the width, 1 the height (blended logarithmically in between).
    float matchWidthOrHeight = 0;
    float planeDistance = 100;

    // Screen-pixels per canvas unit for the current screen.
    float scaleFactor() const;
    // The canvas size in canvas units.
    Vec2 canvasSize() const;

    // The game view in pixels; set by the interface system each frame.
    static void SetScreenSize(Vec2 pixels);
    static Vec2 ScreenSize();
    // The interface mirrored left to right, for a right-to-left language: every element is
    // placed as the mirror image of its authored layout (anchors, pivots, positions and
    // rotations flip about the parent's centre), horizontal fills and sliders run from the
    // right, and left- and right-aligned texts swap sides. Pictures themselves are not
    // flipped. Takes effect on the next layout, so a language change applies it live.
    static void SetMirrored(bool mirrored);
    static bool Mirrored();
    // Canvas units <-> screen pixels (origin bottom-left, y up).
    Vec2 CanvasToScreen(Vec2 p) const { return p * scaleFactor(); }
    Vec2 ScreenToCanvas(Vec2 p) const { return p / scaleFactor(); }
};

// Multiplies the alpha of everything beneath it and can switch off input for a subtree.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace sh
