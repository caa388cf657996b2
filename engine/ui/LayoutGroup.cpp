/*
 * Lays out the active RectTransform children of a group by writing their anchors and anchored
 * positions. Each Arrange gathers the children, optionally resizes the group along its layout
 * axis, then walks them from the top-left corner with x running right and y running down.
 * PlaceTopLeft turns those offsets into the y-up coordinates of RectTransform. The group's own
 * size is read again after a fit, because the alignment depends on the final size.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sh {

namespace {
// Keeps child order, which becomes the layout order. Inactive children and those without a
// RectTransform take no slot and no spacing.
std::vector<RectTransform*> ActiveChildren(const Transform* t) {
    std::vector<RectTransform*> out;
    for (Transform* c : t->children())
        if (c->gameObject()->activeSelf())
            if (auto* r = c->gameObject()->GetComponent<RectTransform>()) out.push_back(r);
    return out;
}
// 0, 0.5 or 1 along x and y (y measured from the top) for an alignment.
Vec2 AlignFactors(ChildAlignment a) {
    // Relies on the enum being declared row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2
    // and 5 / 3 = 1 give {1, 0.5}.
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}
// Places a child so its rect's top-left corner sits at (x, -y) from the parent's top-left.
void PlaceTopLeft(RectTransform* c, float x, float y) {
    // The anchors must meet before size() is read: with no span between them the size is sizeDelta
    // alone.
    c->anchorMin = c->anchorMax = {0, 1};
    Vec2 s = c->size();
    // Converts the corner to the pivot's position. A 100 by 40 child with a centred pivot at x 10,
    // y 20 gets {60, -40}.
    c->anchoredPosition = {x + s.x * c->pivot.x, -y - s.y * (1 - c->pivot.y)};
}
}  // namespace

void VerticalLayoutGroup::Arrange() {
    auto* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    auto kids = ActiveChildren(transform());
    Vec2 size = self->size();
    float innerW = size.x - padding.left - padding.right;
    float total = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        if (controlChildWidth) kids[i]->sizeDelta.x = innerW;
        // Spacing goes between children only: three of height 50 with spacing 10 total 170.
        total += kids[i]->size().y + (i ? spacing : 0);
    }
    Vec2 f = AlignFactors(childAlignment);
    if (fitContent) {
        // size.y - sizeDelta.y is the part of the height that comes from the anchors' span, so
        // this leaves the span out. With span 300, sizeDelta -100 and a wanted height of 260, the
        // result is -40, and 300 - 40 = 260.
        self->sizeDelta.y = total + padding.top + padding.bottom - size.y + self->sizeDelta.y;
        size = self->size();
    }
    // The alignment shares out the leftover height. With height 400, padding 20 at both ends and a
    // total of 200, 160 is left and a middle alignment starts at 20 + 80 = 100.
    float y = padding.top + (size.y - padding.top - padding.bottom - total) * f.y;
    for (RectTransform* c : kids) {
        Vec2 s = c->size();
        PlaceTopLeft(c, padding.left + (innerW - s.x) * f.x, y);
        y += s.y + spacing;
    }
}

void HorizontalLayoutGroup::Arrange() {
    auto* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    auto kids = ActiveChildren(transform());
    Vec2 size = self->size();
    float innerH = size.y - padding.top - padding.bottom;
    float total = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        if (controlChildHeight) kids[i]->sizeDelta.y = innerH;
        total += kids[i]->size().x + (i ? spacing : 0);
    }
    Vec2 f = AlignFactors(childAlignment);
    if (fitContent) {
        self->sizeDelta.x = total + padding.left + padding.right - size.x + self->sizeDelta.x;
        size = self->size();
    }
    float x = padding.left + (size.x - padding.left - padding.right - total) * f.x;
    for (RectTransform* c : kids) {
        Vec2 s = c->size();
        // Across the row each child is aligned by its own height, so children of different heights
        // can share a centre line or a bottom edge.
        PlaceTopLeft(c, x, padding.top + (innerH - s.y) * f.y);
        x += s.x + spacing;
    }
}

void GridLayoutGroup::Arrange() {
    auto* self = gameObject()->GetComponent<RectTransform>();
    // The column count is a divisor below, so it must be at least 1.
    if (!self || columns < 1) return;
    auto kids = ActiveChildren(transform());
    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows, and no children need none.
    int rows = (static_cast<int>(kids.size()) + columns - 1) / columns;
    if (fitContent) {
        float h = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * cellSpacing.y;
        self->sizeDelta.y += h - self->size().y;
    }
    Vec2 size = self->size();
    float gridW = columns * cellSize.x + (columns - 1) * cellSpacing.x;
    Vec2 f = AlignFactors(childAlignment);
    // Aligns the full width of all columns, so a short last row still starts at the first column.
    float x0 = padding.left + (size.x - padding.left - padding.right - gridW) * f.x;
    for (size_t i = 0; i < kids.size(); ++i) {
        int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        kids[i]->sizeDelta = cellSize;
        // Set before PlaceTopLeft, which uses the pivot to work out the position.
        kids[i]->pivot = {0.5f, 0.5f};
        PlaceTopLeft(kids[i], x0 + col * (cellSize.x + cellSpacing.x), padding.top + row * (cellSize.y + cellSpacing.y));
    }
}

}  // namespace sh
