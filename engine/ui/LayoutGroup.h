#pragma once
// Arranges the active children of an element in a row, a column or a grid (done every
// LateUpdate, before drawing). Children keep their own sizes unless the group controls them.

#include "engine/core/Behaviour.h"
#include "engine/ui/Affine2.h"

namespace sh {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

enum class ChildAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class LayoutGroup : public Behaviour {
public:
    Padding padding;
    float spacing = 0;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;
    bool controlChildWidth = false, controlChildHeight = false;
    // Resize this element to fit the children along the layout axis (like a content-size fitter).
    bool fitContent = false;
    void LateUpdate() override { Arrange(); }
    virtual void Arrange() = 0;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    void Arrange() override;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    void Arrange() override;
};

class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 cellSpacing{0, 0};
    int columns = 3;  // fixed column count
    void Arrange() override;
};

// Clips its descendants to its rectangle.
class RectMask : public Behaviour {};

}  // namespace sh
