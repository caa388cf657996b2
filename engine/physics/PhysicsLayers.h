#pragma once
// Named physics layers (up to 32) and the symmetric matrix of which layer pairs collide.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/physics/PhysicsTypes.h"

namespace sh {

class PhysicsLayers {
public:
    PhysicsLayers();

    static bool IsValid(int layer) { return layer >= 0 && layer < kMaxLayers; }

    // An empty name clears the layer's name. Out-of-range layers are reported and ignored.
    void SetName(int layer, std::string name);
    const std::string& Name(int layer) const;
    // -1 when no layer has that name.
    int IndexOf(std::string_view name) const;
    // Unknown names are reported and contribute nothing.
    LayerMask MaskOf(std::initializer_list<std::string_view> names) const;

    void SetCollision(int a, int b, bool collide);
    bool Collides(int a, int b) const;
    // Layers that `layer` collides with.
    LayerMask CollisionMask(int layer) const;

private:
    std::array<std::string, kMaxLayers> names_;
    std::array<LayerMask, kMaxLayers> matrix_;
};

}  // namespace sh
