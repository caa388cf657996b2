#pragma once
// The base of visual components that build their own geometry each frame (particles,
// trails, sprites, world texts). The scene renderer calls Draw on every enabled one in an
// active object.

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/visual/Registry.h"

namespace sh {

class Renderer;
class RenderResources;
class TextSystem;

struct DrawContext {
    Renderer& renderer;
    RenderResources& resources;
    // The view billboards face (the main camera, or a default looking along +Z).
    const Camera& view;
    TextSystem* text = nullptr;  // null: world texts are not laid out
};

class Drawable : public Behaviour {
public:
    Drawable() = default;
    Drawable(const Drawable& other) : Behaviour(other) {}
    ~Drawable() override;

    virtual void Draw(DrawContext& ctx) = 0;

    // Subclasses that override these call the base.
    void OnEnable() override { Registry<Drawable>::Add(this); }
    void OnDisable() override { Registry<Drawable>::Remove(this); }
    RegistrySlot& registrySlot() { return slot_; }

private:
    RegistrySlot slot_;
};

// Camera-facing axes for billboards: right and up of the view.
inline void BillboardAxes(const Camera& view, Vec3& right, Vec3& up) {
    right = view.Right();
    up = view.Up();
}

}  // namespace sh
