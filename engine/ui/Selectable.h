#pragma once
// Interactive elements: they receive pointer events from the interface system.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {

class RectTransform;
class Graphic;

// A list of listeners, like a button's click event.
template <typename... Args>
class UiEvent {
public:
    using Fn = std::function<void(Args...)>;
    int AddListener(Fn fn) {
        listeners_.emplace_back(++next_, std::move(fn));
        return next_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(Args... args) {
        auto copy = listeners_;  // a listener may change the list
        for (auto& l : copy) l.second(args...);
    }
    size_t Count() const { return listeners_.size(); }

private:
    std::vector<std::pair<int, Fn>> listeners_;
    int next_ = 0;
};

struct PointerEventData {
    Vec2 position;       // canvas units of the element's canvas
    Vec2 pressPosition;  // where the press started
    Vec2 delta;          // since the last event
    bool dragging = false;
};

// Anything that takes pointer events. Default handlers do nothing.
class PointerHandler : public Behaviour {
public:
    // Whether this handler takes drags (scroll views, sliders).
    virtual bool HandlesDrag() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

class Selectable : public PointerHandler {
public:
    bool interactable = true;
    // Press feedback: the element scales to this while held (1 = none; the game's own
    // button animations usually do this instead).
    float pressedScale = 1.0f;
    // Tint of the target graphic while not interactable.
    Color disabledTint{0.75f, 0.75f, 0.75f, 1};

    bool IsInteractable() const;  // own flag and every CanvasGroup above
    bool IsPressed() const { return pressed_; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnDisable() override;

protected:
    bool pressed_ = false;
    float restScale_ = 1;
};

class Button : public Selectable {
public:
    UiEvent<> onClick;
    Button() = default;
    Button(const Button& o) : Selectable(o) {}  // listeners stay with the original
    void OnPointerClick(const PointerEventData&) override;
    // Presses the button as a click would (QA taps go through the pointer instead).
    void Click();
};

class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;
    Graphic* graphic = nullptr;  // shown while on
    Toggle() = default;
    Toggle(const Toggle& o) : Selectable(o), graphic(o.graphic), isOn_(o.isOn_) {}
    bool isOn() const { return isOn_; }
    void SetIsOn(bool value, bool notify = true);
    void OnPointerClick(const PointerEventData&) override;
    void OnCloned(const CloneMap& map) override;

private:
    bool isOn_ = false;
};

class Slider : public Selectable {
public:
    UiEvent<float> onValueChanged;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    Slider() = default;
    Slider(const Slider& o)
        : Selectable(o), minValue(o.minValue), maxValue(o.maxValue), wholeNumbers(o.wholeNumbers),
          fillRect(o.fillRect), handleRect(o.handleRect), value_(o.value_) {}
    float value() const { return value_; }
    float normalizedValue() const;
    void SetValue(float v, bool notify = true);
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

private:
    void SetFromPointer(Vec2 canvasPoint);
    float value_ = 0;
};

}  // namespace sh
