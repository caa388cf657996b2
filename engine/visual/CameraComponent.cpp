/*
 * Turns the component and its Transform into a render camera, and picks a world's main camera from
 * the registry. The screen conversions build a new render camera on each call, so they follow the
 * Transform and fields as they are then.
 */
#include "engine/visual/CameraComponent.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace sh {

CameraComponent::~CameraComponent() {
    Registry<CameraComponent>::Remove(this);
}

Camera CameraComponent::ToCamera() const {
    Camera c;
    c.position = transform()->position();
    c.rotation = transform()->rotation();
    c.fieldOfView = fieldOfView;
    c.nearClip = nearClip;
    c.farClip = farClip;
    c.orthographic = orthographic;
    c.orthographicSize = orthographicSize;
    c.clear = clearFlags;
    c.background = backgroundColor;
    c.enabled = true;
    c.depth = depth;
    c.viewport = rect;
    c.cullingMask = cullingMask;
    c.shadows = shadows;
    return c;
}

void CameraComponent::SetPixelSize(int width, int height) {
    // At least 1, so aspect() can't divide by zero: 0 by 0 is stored as 1 by 1.
    pixelWidth_ = std::max(width, 1);
    pixelHeight_ = std::max(height, 1);
}

Ray CameraComponent::ScreenPointToRay(Vec2 screen, int width, int height) const {
    return ToCamera().ScreenPointToRay(screen, width, height);
}

Vec3 CameraComponent::WorldToScreenPoint(Vec3 world, int width, int height) const {
    return ToCamera().WorldToScreenPoint(world, width, height);
}

Vec3 CameraComponent::ScreenToWorldPoint(Vec3 screen, int width, int height) const {
    return ToCamera().ScreenToWorldPoint(screen, width, height);
}

CameraComponent* CameraComponent::Main(const World& world) {
    CameraComponent* best = nullptr;
    bool bestTagged = false;
    for (CameraComponent* c : Registry<CameraComponent>::Items()) {
        // The registry isn't split by world, so cameras of other worlds are skipped here.
        if (&c->world() != &world || !c->isActiveAndEnabled()) continue;
        const bool tagged = c->gameObject()->CompareTag("MainCamera");
        // The tag outranks depth: a tagged camera at depth 5 beats an untagged one at -1. With
        // equal tag and depth the one met first stays.
        if (!best || (tagged && !bestTagged) || (tagged == bestTagged && c->depth < best->depth)) {
            best = c;
            bestTagged = tagged;
        }
    }
    return best;
}

}  // namespace sh
