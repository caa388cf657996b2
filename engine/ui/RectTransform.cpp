/*
 * Resolves an element's size and placement by walking up its ancestors on each query, so a changed
 * field shows in the next call. rect() adds sizeDelta to the span the anchors cut from the parent,
 * LocalToCanvas() chains the parent's mapping with this element's pivot position, rotation and
 * scale, and ContainsCanvasPoint() inverts that chain. The recursion ends at an element with no
 * RectTransform above it, where a Canvas takes its size from the screen. Screen size, mirroring
 * and the list of canvases are shared by the whole program.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace sh {

namespace {
Vec2 g_screen{1080, 1920};
bool g_mirrored = false;
}

namespace {
// A function-local static is built on first use, so the list exists even if a canvas is
// constructed during static initialisation.
std::vector<Canvas*>& ExistingCanvases() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

Canvas::Canvas() { ExistingCanvases().push_back(this); }
// Copies every field declared in Canvas.h.
Canvas::Canvas(const Canvas& other) : Behaviour(other), sortingOrder(other.sortingOrder),
    referenceResolution(other.referenceResolution), matchWidthOrHeight(other.matchWidthOrHeight),
    planeDistance(other.planeDistance) {
    // A copy is a canvas in its own right and must register too. The list doesn't own its entries;
    // the destructor removes them so that no pointer outlives its canvas.
    ExistingCanvases().push_back(this);
}
Canvas::~Canvas() { std::erase(ExistingCanvases(), this); }
const std::vector<Canvas*>& Canvas::Existing() { return ExistingCanvases(); }

void Canvas::SetScreenSize(Vec2 pixels) { g_screen = pixels; }
Vec2 Canvas::ScreenSize() { return g_screen; }
void Canvas::SetMirrored(bool mirrored) { g_mirrored = mirrored; }
bool Canvas::Mirrored() { return g_mirrored; }

float Canvas::scaleFactor() const {
    // The logarithms below need positive ratios, and canvasSize() divides by the result, so a
    // missing size falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || g_screen.x <= 0 || g_screen.y <= 0) return 1;
    float lw = std::log2(g_screen.x / referenceResolution.x);
    float lh = std::log2(g_screen.y / referenceResolution.y);
    // Blending the logarithms treats doubling and halving as equal and opposite. Ratios of 2 and
    // 0.5 with a match of 0.5 give 2^0 = 1, where a plain average would give 1.25.
    return std::pow(2.0f, Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::canvasSize() const { return g_screen / scaleFactor(); }

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    // The anchors already span the parent, so an inset of 10 on both sides means a size delta of
    // -20.
    sizeDelta = {-2 * inset, -2 * inset};
}

RectTransform* RectTransform::parentRect() const {
    // Ancestors without a RectTransform are passed over, so plain grouping objects don't break the
    // layout chain.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<RectTransform>()) return r;
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;  // the root-most one
    return found;
}

bool RectTransform::Mirrored() const {
    if (!g_mirrored) return false;
    for (const Transform* t = transform(); t; t = t->parent()) {
        const auto* r = t->gameObject()->GetComponent<RectTransform>();
        if (r && r->keepLeftToRight) return false;
    }
    return true;
}

UiRect RectTransform::rect() const {
    RectTransform* parent = parentRect();
    Vec2 span;
    if (parent) {
        UiRect pr = parent->rect();
        // Anchors at 0.25 and 0.75 in a parent 400 wide span 200; a sizeDelta of -20 then makes
        // the element 180 wide.
        span = {pr.width * (anchorMax.x - anchorMin.x), pr.height * (anchorMax.y - anchorMin.y)};
    } else if (auto* c = gameObject()->GetComponent<Canvas>()) {
        Vec2 s = c->canvasSize();
        // Only an element with no parent rectangle takes this path, and its own sizeDelta is
        // ignored. A canvas nested under another RectTransform is sized like any other element.
        return {-s.x * pivot.x, -s.y * pivot.y, s.x, s.y};
    }
    float w = span.x + sizeDelta.x, h = span.y + sizeDelta.y;
    // Mirrored, the pivot is measured from the right. With width 100 and pivot 0.2 the rectangle
    // runs from -80 to 20 instead of from -20 to 80.
    const float px = Mirrored() ? 1 - pivot.x : pivot.x;
    return {-w * px, -h * pivot.y, w, h};
}

Vec2 RectTransform::PivotInParent(const UiRect& pr, bool mirrored) const {
    // Mirrored, the anchors, the pivot and the offset flip about the parent's centre; the
    // anchors' span (and so the size) stays.
    const float fx = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    // For a parent running from -200 to 200, a fraction of 0.25 and an offset of 30 give -200 +
    // 100 + 30 = -70. Mirrored they give -200 + 300 - 30 = 70.
    float ax = pr.x + pr.width * (mirrored ? 1 - fx : fx) + (mirrored ? -anchoredPosition.x : anchoredPosition.x);
    float ay = pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y) + anchoredPosition.y;
    return Vec2{ax, ay};
}

Affine2 RectTransform::LocalToCanvas() const {
    const Transform* t = transform();
    Vec3 s = t->localScale();
    float rz = t->localEulerAngles().z;
    // Scale applies first, then rotation. Both turn about the pivot because rect() is expressed
    // relative to it.
    Affine2 local = Affine2::Rotation(rz) * Affine2::Scaling({s.x, s.y});
    RectTransform* parent = parentRect();
    if (!parent) {
        // A root canvas: its bottom-left corner is the canvas origin.
        if (auto* c = gameObject()->GetComponent<Canvas>()) {
            Vec2 size = c->canvasSize();
            // Cancels the -size * pivot offset that rect() gives a root canvas. The root's own
            // scale and rotation play no part.
            return Affine2::Translation({size.x * pivot.x, size.y * pivot.y});
        }
        return Affine2::Translation(anchoredPosition) * local;
    }
    const bool mirrored = Mirrored();
    // The tilt leans the other way in a mirrored layout, but the scale keeps its sign, so the
    // element's own drawing is not reversed.
    if (mirrored) local = Affine2::Rotation(-rz) * Affine2::Scaling({s.x, s.y});
    return parent->LocalToCanvas() * Affine2::Translation(PivotInParent(parent->rect(), mirrored)) * local;
}

bool RectTransform::ContainsCanvasPoint(Vec2 p) const {
    const Affine2 m = LocalToCanvas();
    // An element scaled to nothing (popping in from 0) covers no point; its inverse would
    // map every point onto its centre.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
    Affine2 inv = m.Inverse();
    return rect().Contains(inv.Apply(p));
}

}  // namespace sh
