#pragma once
// The sun: a directional light shining along its Transform's forward, and the scene's
// ambient light. The scene renderer uses the first enabled one.

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/render/Lighting.h"
#include "engine/visual/Registry.h"

namespace sh {

class LightComponent : public Behaviour {
public:
    LightComponent() = default;
    LightComponent(const LightComponent&) = default;
    ~LightComponent() override;

    Color color = Color::White();
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.6f;
    float shadowDistance = 60.0f;
    // When set, shadows stop where the main camera stops seeing a ground at this height (plus
    // shadowReachAbove for what stands on it), never beyond shadowDistance: the shadow map's
    // texels go to what is on screen.
    std::optional<float> shadowGroundHeight;
    float shadowReachAbove = 3.0f;
    // Replaces the environment's ambient colour while this light is in use.
    bool setsAmbient = true;
    Color ambient{0.45f, 0.47f, 0.52f};

    DirectionalLight ToLight() const;

    void OnEnable() override { Registry<LightComponent>::Add(this); }
    void OnDisable() override { Registry<LightComponent>::Remove(this); }
    RegistrySlot& registrySlot() { return slot_; }

private:
    RegistrySlot slot_;
};

}  // namespace sh
