/*
 * Converts the centre of an interface element into a position under another parent, or into screen
 * pixels.
 */
#include "game/ui/UiSpace.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace sh::game {

Vec2 AnchoredPositionOver(const RectTransform* target, const Transform* parent) {
    if (!target) return {0, 0};
    Vec2 canvasPoint = target->CanvasCenter();
    const RectTransform* p = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!p) return canvasPoint;
    // Measured from the centre of the parent's rect: a local point (50, 20) with the rect's centre
    // at (10, 0) gives (40, 20).
    Vec2 local = p->LocalToCanvas().Inverse().Apply(canvasPoint) - p->rect().center();
    // A child of a mirrored parent is placed at its position's mirror image.
    if (p->Mirrored()) local.x = -local.x;
    return local;
}

Vec2 ScreenPointOf(const RectTransform* target) {
    if (!target) return {0, 0};
    Vec2 c = target->CanvasCenter();
    const Canvas* canvas = target->canvas();
    Vec2 px = canvas ? canvas->CanvasToScreen(c) : c;
    // Flips y: 100 on a screen 800 high becomes 700.
    return {px.x, Canvas::ScreenSize().y - px.y};
}

}  // namespace sh::game
