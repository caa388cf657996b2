#pragma once
// A camera on a GameObject: it looks along its Transform's forward. The scene renderer
// submits every enabled one and tells it the frame's pixel size, which the screen
// conversions use unless given another.

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/visual/Registry.h"

namespace sh {

class CameraComponent : public Behaviour {
public:
    CameraComponent() = default;
    CameraComponent(const CameraComponent&) = default;
    ~CameraComponent() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    ClearMode clearFlags = ClearMode::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f};
    float depth = 0;  // low depth draws first; the main camera is the lowest
    ViewportRect rect;
    uint32_t cullingMask = 0xFFFFFFFFu;
    bool shadows = true;

    // The render camera at the Transform's world position and rotation.
    Camera ToCamera() const;

    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    void SetPixelSize(int width, int height);
    float aspect() const { return float(pixelWidth_) / float(pixelHeight_); }

    Ray ScreenPointToRay(Vec2 screen) const { return ScreenPointToRay(screen, pixelWidth_, pixelHeight_); }
    Ray ScreenPointToRay(Vec2 screen, int width, int height) const;
    // x, y in pixels (origin top-left); z the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const { return WorldToScreenPoint(world, pixelWidth_, pixelHeight_); }
    Vec3 WorldToScreenPoint(Vec3 world, int width, int height) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const {
        return ScreenToWorldPoint(screen, pixelWidth_, pixelHeight_);
    }
    Vec3 ScreenToWorldPoint(Vec3 screen, int width, int height) const;

    // The enabled camera tagged "MainCamera" with the lowest depth, else the enabled camera
    // with the lowest depth; null when there is none.
    static CameraComponent* Main(const World& world);

    void OnEnable() override { Registry<CameraComponent>::Add(this); }
    void OnDisable() override { Registry<CameraComponent>::Remove(this); }
    RegistrySlot& registrySlot() { return slot_; }

private:
    int pixelWidth_ = 1080;
    int pixelHeight_ = 1920;
    RegistrySlot slot_;
};

}  // namespace sh
