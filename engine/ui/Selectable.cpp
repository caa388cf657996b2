/*
 * Turns pointer events into state changes and listener calls for buttons, toggles and sliders.
 * Presses, clicks and slider drags take effect only while IsInteractable() holds, whereas SetIsOn
 * and SetValue work regardless, so code can still change a disabled control. A press can scale the
 * element, and release or disabling restores it. A slider stores just its value; LateUpdate places
 * the fill and handle from it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace sh {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>()) {
            // A group's own flag is tested before ignoreParentGroups ends the walk, so such a
            // group shuts out its ancestors but still counts itself. A group on this very object
            // counts too.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    if (pressedScale != 1.0f) {
        // Read before the scale changes, so that release can restore it: at rest 2 with
        // pressedScale 0.9, the element is held at 1.8.
        restScale_ = transform()->localScale().x;
        transform()->SetLocalScale(Vec3::One() * (restScale_ * pressedScale));
    }
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Doesn't ask whether the element is interactable, so one that was switched off during the
    // press still gets its scale back.
    if (pressed_ && pressedScale != 1.0f) transform()->SetLocalScale(Vec3::One() * restScale_);
    pressed_ = false;
}

// Ends the press here as well, so an element disabled while held doesn't come back shrunken and
// pressed.
void Selectable::OnDisable() {
    if (pressed_ && pressedScale != 1.0f) transform()->SetLocalScale(Vec3::One() * restScale_);
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Click() {
    // A call from code can reach an inactive button, hence the extra check.
    if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

void Toggle::SetIsOn(bool value, bool notify) {
    // The graphic follows the state even when it does not change (a template's highlight).
    if (graphic) graphic->gameObject()->SetActive(value);
    if (value == isOn_) return;
    // Set before the listeners run, so isOn() already gives them the new state.
    isOn_ = value;
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnCloned(const CloneMap& map) { graphic = map.Remap(graphic); }

float Slider::normalizedValue() const {
    // An empty or reversed range gives 0 instead of dividing by zero or a negative span.
    return maxValue > minValue ? Clamp01((value_ - minValue) / (maxValue - minValue)) : 0.0f;
}

void Slider::SetValue(float v, bool notify) {
    v = Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    // Dragging within the same step raises no further events.
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetFromPointer(Vec2 canvasPoint) {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt || !IsInteractable()) return;
    Vec2 local = rt->LocalToCanvas().Inverse().Apply(canvasPoint);
    UiRect r = rt->rect();
    // In a 200 wide slider with a centred pivot, a local x of -50 gives (-50 + 100) / 200 = 0.25,
    // or 0.75 when mirrored.
    float t = r.width > 0 ? Clamp01((local.x - r.x) / r.width) : 0;
    if (rt->Mirrored()) t = 1 - t;  // the minimum is on the right
    SetValue(Lerp(minValue, maxValue, t));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The value jumps to the pressed point at once, without waiting for a drag.
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) { SetFromPointer(e.position); }

void Slider::LateUpdate() {
    float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0, 0};
        // The anchors alone set the fill's width, as the fraction t of its parent, so any size or
        // offset given to it elsewhere is overwritten each frame.
        fillRect->anchorMax = {t, 1};
        fillRect->sizeDelta = {0, 0};
        fillRect->anchoredPosition = {0, 0};
    }
    if (handleRect) {
        // Both anchors share the same x, so the handle moves but keeps its own width; its
        // sizeDelta is left alone.
        handleRect->anchorMin = {t, 0};
        handleRect->anchorMax = {t, 1};
        handleRect->anchoredPosition = {0, 0};
    }
}

void Slider::OnCloned(const CloneMap& map) {
    if (fillRect) fillRect = map.Remap(fillRect);
    if (handleRect) handleRect = map.Remap(handleRect);
}

}  // namespace sh
