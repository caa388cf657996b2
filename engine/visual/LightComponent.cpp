/*
 * Copies the light component's settings into a DirectionalLight, pointing it along the Transform's
 * forward.
 */
#include "engine/visual/LightComponent.h"

#include "engine/core/Transform.h"

namespace sh {

LightComponent::~LightComponent() {
    Registry<LightComponent>::Remove(this);
}

DirectionalLight LightComponent::ToLight() const {
    DirectionalLight light;
    const Vec3 forward = transform()->forward();
    // A near-zero forward has no usable direction, so DirectionalLight keeps its default.
    if (forward.LengthSq() > 1e-8f) light.direction = forward;
    light.color = color;
    light.intensity = intensity;
    light.shadows = shadows;
    light.shadowStrength = shadowStrength;
    light.shadowDistance = shadowDistance;
    return light;
}

}  // namespace sh
