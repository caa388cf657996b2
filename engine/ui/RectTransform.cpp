#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace sh {

namespace {
Vec2 g_screen{1080, 1920};
}

void Canvas::SetScreenSize(Vec2 pixels) { g_screen = pixels; }
Vec2 Canvas::ScreenSize() { return g_screen; }

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || g_screen.x <= 0 || g_screen.y <= 0) return 1;
    float lw = std::log2(g_screen.x / referenceResolution.x);
    float lh = std::log2(g_screen.y / referenceResolution.y);
    return std::pow(2.0f, Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::canvasSize() const { return g_screen / scaleFactor(); }

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    sizeDelta = {-2 * inset, -2 * inset};
}

RectTransform* RectTransform::parentRect() const {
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

UiRect RectTransform::rect() const {
    RectTransform* parent = parentRect();
    Vec2 span;
    if (parent) {
        UiRect pr = parent->rect();
        span = {pr.width * (anchorMax.x - anchorMin.x), pr.height * (anchorMax.y - anchorMin.y)};
    } else if (auto* c = gameObject()->GetComponent<Canvas>()) {
        Vec2 s = c->canvasSize();
        return {-s.x * pivot.x, -s.y * pivot.y, s.x, s.y};
    }
    float w = span.x + sizeDelta.x, h = span.y + sizeDelta.y;
    return {-w * pivot.x, -h * pivot.y, w, h};
}

Vec2 RectTransform::PivotInParent(const UiRect& pr) const {
    float ax = pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x);
    float ay = pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y);
    return Vec2{ax, ay} + anchoredPosition;
}

Affine2 RectTransform::LocalToCanvas() const {
    const Transform* t = transform();
    Vec3 s = t->localScale();
    float rz = t->localEulerAngles().z;
    Affine2 local = Affine2::Rotation(rz) * Affine2::Scaling({s.x, s.y});
    RectTransform* parent = parentRect();
    if (!parent) {
        // A root canvas: its bottom-left corner is the canvas origin.
        if (auto* c = gameObject()->GetComponent<Canvas>()) {
            Vec2 size = c->canvasSize();
            return Affine2::Translation({size.x * pivot.x, size.y * pivot.y});
        }
        return Affine2::Translation(anchoredPosition) * local;
    }
    return parent->LocalToCanvas() * Affine2::Translation(PivotInParent(parent->rect())) * local;
}

bool RectTransform::ContainsCanvasPoint(Vec2 p) const {
    Affine2 inv = LocalToCanvas().Inverse();
    return rect().Contains(inv.Apply(p));
}

}  // namespace sh
