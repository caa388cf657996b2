#pragma once
// A ribbon behind a moving object: points laid on game time in LateUpdate, faded over
// `time` seconds, drawn facing the camera with a width and colour running from the head
// (start) to the tail (end).

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/visual/Drawable.h"
#include "engine/visual/Gradient.h"
#include "engine/visual/TrailRibbon.h"

namespace sh {

class TrailRenderer : public Drawable {
public:
    TrailRenderer() = default;
    // A copy takes the settings and starts empty.
    TrailRenderer(const TrailRenderer& other);

    float startWidth = 0.5f;  // at the head
    float endWidth = 0.0f;    // at the tail
    ColorGradient color;      // 0 head .. 1 tail; empty = white
    // Null draws with an unlit, blended, double-sided default.
    std::shared_ptr<Material> material;

    // Seconds a point lives; a negative or zero time clears the trail while it lasts.
    float trailTime() const { return ribbon_.time; }
    void SetTrailTime(float seconds) { ribbon_.time = seconds; }
    float minVertexDistance() const { return ribbon_.minVertexDistance; }
    void SetMinVertexDistance(float d) { ribbon_.minVertexDistance = d; }
    bool emitting() const { return ribbon_.emitting; }
    void SetEmitting(bool e) { ribbon_.emitting = e; }

    void Clear() { ribbon_.Clear(); }
    const TrailRibbon& ribbon() const { return ribbon_; }
    // The drawn length in world units.
    float Length() const { return ribbon_.Length(); }

    void LateUpdate() override;
    void Draw(DrawContext& ctx) override;

private:
    TrailRibbon ribbon_;
    MeshData mesh_;
};

}  // namespace sh
