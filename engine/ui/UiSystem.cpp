/*
 * Runs pointer input, hit testing and drawing over the same walk of the canvas trees, so what is
 * drawn last is also what is hit first. RootCanvases orders the canvases and Walk visits each
 * tree, carrying group alpha, raycast blocking and masks down to the visitor. ProcessPointer keeps
 * the press and drag between frames in g_pointer, finds their handlers with a raycast and turns
 * positions into each handler's canvas units through EventAt. Input is in screen pixels with y
 * down, while elements live in canvas units with y up.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace sh {

namespace {
// `press` and `drag` span frames, so they are kept as handles that each use resolves again and
// tests for null.
struct PointerState {
    Handle<PointerHandler> press;
    Handle<PointerHandler> drag;
    Handle<GameObject> pressObject;
    Vec2 pressPosition, lastPosition;
    bool dragging = false;
    bool pressTaken = false;
    std::vector<UiRaycastHit> hits;
};
PointerState g_pointer;
TextSystem* g_text = nullptr;
TextureHandle g_atlas;
constexpr float kDragThreshold = 12.0f;  // canvas units

// Root canvases in drawing order (lowest sorting order first; ties in creation order).
std::vector<Canvas*> RootCanvases(World& world) {
    // The world's active canvases in creation order (its behaviours' order), found among the
    // few canvases rather than the thousands of behaviours of a full level.
    std::vector<Canvas*> active;
    for (Canvas* c : Canvas::Existing())
        if (c->ownerId() != 0 && c->gameObject() && &c->world() == &world && c->isActiveAndEnabled())
            active.push_back(c);
    // Gives ties a fixed order for the stable sort below to keep.
    std::sort(active.begin(), active.end(), [](Canvas* a, Canvas* b) { return a->ownerId() < b->ownerId(); });
    std::vector<Canvas*> out;
    for (Canvas* c : active) {
        // A canvas below another is left out, because the walk from the outer one already reaches
        // its objects; listing both would draw and hit them twice.
        bool nested = false;
        for (Transform* t = c->transform()->parent(); t && !nested; t = t->parent())
            if (t->gameObject()->GetComponent<Canvas>()) nested = true;
        if (!nested) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

float GroupAlpha(GameObject* go, float parentAlpha) {
    // With a parent alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 when it ignores its parents.
    if (auto* g = go->GetComponent<CanvasGroup>()) return g->ignoreParentGroups ? g->alpha : parentAlpha * g->alpha;
    return parentAlpha;
}

// Visits the active tree in drawing order; `clip` holds the mask rectangles (canvas space)
// above the current object.
template <typename Fn>
void Walk(GameObject* go, float alpha, bool blocks, std::vector<std::pair<RectTransform*, bool>>& clip, Fn& fn) {
    // An inactive object gets neither the enter nor the leave call and hides its whole subtree, so
    // the calls stay paired.
    if (!go->activeSelf()) return;
    alpha = GroupAlpha(go, alpha);
    // A blocking group cannot undo a parent's refusal unless it ignores parent groups, which
    // restarts from true.
    if (auto* g = go->GetComponent<CanvasGroup>()) blocks = (g->ignoreParentGroups ? true : blocks) && g->blocksRaycasts;
    fn(go, alpha, blocks, clip, true);
    bool masked = go->GetComponent<RectMask>() != nullptr;
    // Pushed after the enter call and popped before the leave call, so a mask limits its
    // descendants but not its own object.
    if (masked) clip.emplace_back(go->GetComponent<RectTransform>(), true);
    for (Transform* c : go->transform()->children()) Walk(c->gameObject(), alpha, blocks, clip, fn);
    if (masked) clip.pop_back();
    fn(go, alpha, blocks, clip, false);
}

Vec2 ScreenToCanvas(const Canvas* c, Vec2 screenTopLeft) {
    float sf = c->scaleFactor();
    // On a screen 1080 high at scale 2, pixel (300, 100) becomes canvas point (150, 490).
    return {screenTopLeft.x / sf, (Canvas::ScreenSize().y - screenTopLeft.y) / sf};
}

PointerHandler* HandlerFor(GameObject* go, bool wantDrag) {
    // Climbs from the hit object itself, so a press on a label reaches the button around it. The
    // nearest enabled handler wins; with wantDrag, those that take no drags are passed over.
    for (Transform* t = go->transform(); t; t = t->parent())
        for (auto* h : t->gameObject()->GetComponents<PointerHandler>())
            if (h->isActiveAndEnabled() && (!wantDrag || h->HandlesDrag())) return h;
    return nullptr;
}

PointerEventData EventAt(const PointerHandler* h, Vec2 screen) {
    PointerEventData e;
    auto* rt = h->gameObject()->GetComponent<RectTransform>();
    Canvas* c = rt ? rt->canvas() : nullptr;
    e.position = c ? ScreenToCanvas(c, screen) : screen;
    e.pressPosition = c ? ScreenToCanvas(c, g_pointer.pressPosition) : g_pointer.pressPosition;
    // Relies on lastPosition still holding the previous frame's point; ProcessPointer moves it on
    // last.
    e.delta = e.position - (c ? ScreenToCanvas(c, g_pointer.lastPosition) : g_pointer.lastPosition);
    e.dragging = g_pointer.dragging;
    return e;
}
}  // namespace

void UiSystem::SetTextSystem(TextSystem* text) { g_text = text; }
TextSystem* UiSystem::GetTextSystem() { return g_text; }
void UiSystem::SetTextAtlasTexture(TextureHandle texture) { g_atlas = texture; }
TextureHandle UiSystem::TextAtlasTexture() { return g_atlas; }

std::vector<UiRaycastHit> UiSystem::RaycastAll(World& world, Vec2 screen) {
    std::vector<UiRaycastHit> hits;
    for (Canvas* canvas : RootCanvases(world)) {
        Vec2 p = ScreenToCanvas(canvas, screen);
        std::vector<UiRaycastHit> canvasHits;
        std::vector<std::pair<RectTransform*, bool>> clip;
        auto visit = [&](GameObject* go, float, bool blocks, std::vector<std::pair<RectTransform*, bool>>& clips, bool enter) {
            // A refusing group skips only this object: children are still visited, since one that
            // ignores parent groups may take hits again.
            if (!enter || !blocks) return;
            for (auto* g : go->GetComponents<Graphic>()) {
                if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
                auto* rt = go->GetComponent<RectTransform>();
                if (!rt || !rt->ContainsCanvasPoint(p)) continue;
                bool clipped = false;
                for (auto& [mask, on] : clips)
                    if (mask && !mask->ContainsCanvasPoint(p)) clipped = true;
                if (!clipped) canvasHits.push_back({go, g, go->layer()});
                // One hit per object, however many graphics it has.
                break;
            }
        };
        Walk(canvas->gameObject(), 1.0f, true, clip, visit);
        // Later-drawn elements are on top; higher canvases come before lower ones.
        hits.insert(hits.begin(), canvasHits.rbegin(), canvasHits.rend());
    }
    return hits;
}

bool UiSystem::IsPointerOverLayer(World& world, Vec2 screen, int layer) {
    for (auto& h : RaycastAll(world, screen))
        if (h.layer == layer) return true;
    return false;
}

bool UiSystem::IsPointerOnUI(World& world, int layer) {
    const Vec2 n = Input::pointerPosition();
    return IsPointerOverLayer(world, {n.x * Canvas::ScreenSize().x, n.y * Canvas::ScreenSize().y}, layer);
}

void UiSystem::ProcessPointer(World& world) {
    Vec2 n = Input::pointerPosition();
    Vec2 screen{n.x * Canvas::ScreenSize().x, n.y * Canvas::ScreenSize().y};
    g_pointer.pressTaken = false;
    if (Input::GetMouseButtonDown()) {
        g_pointer.hits = RaycastAll(world, screen);
        g_pointer.pressTaken = !g_pointer.hits.empty();
        // Starting both at the same point makes the first delta zero.
        g_pointer.pressPosition = g_pointer.lastPosition = screen;
        g_pointer.dragging = false;
        g_pointer.press = {};
        g_pointer.drag = {};
        g_pointer.pressObject = {};
        if (!g_pointer.hits.empty()) {
            GameObject* top = g_pointer.hits.front().gameObject;
            g_pointer.pressObject = top->handle();
            // The press and drag handlers are searched separately, so a button inside a scrolling
            // list can take the press while the list takes the drag.
            if (PointerHandler* h = HandlerFor(top, false)) g_pointer.press = h->handle<PointerHandler>();
            if (PointerHandler* d = HandlerFor(top, true)) g_pointer.drag = d->handle<PointerHandler>();
            if (auto* h = g_pointer.press.Get()) h->OnPointerDown(EventAt(h, screen));
        }
    } else {
        g_pointer.hits.clear();
    }
    // The frame of the press itself never starts a drag.
    if (Input::GetMouseButton() && !Input::GetMouseButtonDown()) {
        PointerHandler* d = g_pointer.drag.Get();
        if (d && !g_pointer.dragging) {
            // Measured in the handler's canvas units, so at scale 2 the pointer must move more
            // than 24 pixels.
            Vec2 moved = EventAt(d, screen).position - EventAt(d, g_pointer.pressPosition).position;
            if (moved.Length() > kDragThreshold) {
                g_pointer.dragging = true;
                d->OnBeginDrag(EventAt(d, screen));
                // A drag takes over: the pressed button will not click.
                PointerHandler* p = g_pointer.press.Get();
                // When one element handles both, it stays pressed and gets its OnPointerUp on
                // release, though no click.
                if (p && p != d) {
                    p->OnPointerUp(EventAt(p, screen));
                    g_pointer.press = {};
                }
            }
        }
        if (d && g_pointer.dragging) d->OnDrag(EventAt(d, screen));
    }
    if (Input::GetMouseButtonUp()) {
        PointerHandler* p = g_pointer.press.Get();
        if (p) {
            p->OnPointerUp(EventAt(p, screen));
            if (!g_pointer.dragging) {
                // Clicks when released over the pressed element (or inside it).
                bool over = false;
                // Any hit counts, not just the topmost, so an element covering the button at
                // release does not stop the click.
                for (auto& h : RaycastAll(world, screen))
                    if (h.gameObject->transform()->IsChildOf(p->transform())) over = true;
                if (over && p->isActiveAndEnabled()) p->OnPointerClick(EventAt(p, screen));
            }
        }
        if (PointerHandler* d = g_pointer.drag.Get(); d && g_pointer.dragging) d->OnEndDrag(EventAt(d, screen));
        g_pointer.press = {};
        g_pointer.drag = {};
        g_pointer.dragging = false;
    }
    g_pointer.lastPosition = screen;
}

bool UiSystem::PressTakenThisFrame() { return g_pointer.pressTaken; }
const std::vector<UiRaycastHit>& UiSystem::PressHits() { return g_pointer.hits; }
void UiSystem::Reset() { g_pointer = PointerState{}; }

void UiSystem::Draw(World& world, Canvas2D& out, TextSystem* text) {
    Vec2 screenSize = Canvas::ScreenSize();
    for (Canvas* canvas : RootCanvases(world)) {
        float sf = canvas->scaleFactor();
        // Canvas (y up) -> screen pixels (y down).
        Affine2 flip{sf, 0, 0, -sf, 0, screenSize.y};
        std::vector<std::pair<RectTransform*, bool>> clip;
        auto visit = [&](GameObject* go, float alpha, bool, std::vector<std::pair<RectTransform*, bool>>&, bool enter) {
            auto* rt = go->GetComponent<RectTransform>();
            if (!rt) return;
            // Walk reports the leave after the children, which closes the scissor opened on enter;
            // both sides test for the same RectMask so that pushes and pops match.
            if (!enter) {
                if (go->GetComponent<RectMask>()) out.PopScissor();
                return;
            }
            UiDrawContext ctx(out, text);
            ctx.alpha = alpha;
            ctx.pixelScale = sf;
            ctx.screenHeight = screenSize.y;
            ctx.toScreen = flip * rt->LocalToCanvas();
            for (auto* g : go->GetComponents<Graphic>())
                if (g->isActiveAndEnabled()) g->Draw(ctx);
            // Opened after the object's own graphics are drawn, so only its descendants are cut,
            // as in the hit test.
            if (go->GetComponent<RectMask>()) {
                UiRect r = rt->rect();
                // The flip puts the rectangle's upper canvas edge at the smaller screen y, so the
                // two corners swap order; min and fabs give the scissor a top-left corner and a
                // positive size.
                Vec2 a = ctx.toScreen.Apply({r.x, r.y}), b = ctx.toScreen.Apply({r.x + r.width, r.y + r.height});
                out.PushScissor({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
            }
        };
        Walk(canvas->gameObject(), 1.0f, true, clip, visit);
    }
}

bool UiSystem::NormalisedCenterOf(GameObject* element, Vec2& out) {
    if (!element || !element->activeInHierarchy()) return false;
    auto* rt = element->GetComponent<RectTransform>();
    Canvas* c = rt ? rt->canvas() : nullptr;
    if (!c) return false;
    // With scale 2 on a 2000 by 1000 screen, centre (250, 400) becomes pixel (500, 800) and then
    // (0.25, 0.2), with y turned to run down.
    Vec2 p = rt->CanvasCenter() * c->scaleFactor();
    Vec2 s = Canvas::ScreenSize();
    out = {p.x / s.x, 1 - p.y / s.y};
    return true;
}

}  // namespace sh
