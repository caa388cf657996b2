/*
 * Stores layer names and, for each layer, a bit mask of the layers it collides with. Both are
 * indexed by layer number, so the methods check the range before indexing, and SetCollision keeps
 * the matrix symmetric.
 */
#include "engine/physics/PhysicsLayers.h"

#include <utility>

#include "engine/core/Log.h"

namespace sh {

PhysicsLayers::PhysicsLayers() {
    matrix_.fill(kAllLayers);
    names_[0] = "Default";
}

void PhysicsLayers::SetName(int layer, std::string name) {
    if (!IsValid(layer)) {
        Log::Warning("Physics: layer ", layer, " is out of range 0..", kMaxLayers - 1, "; name ignored");
        return;
    }
    names_[layer] = std::move(name);
}

const std::string& PhysicsLayers::Name(int layer) const {
    // Static, so the reference returned for an invalid layer stays valid after the call.
    static const std::string kEmpty;
    return IsValid(layer) ? names_[layer] : kEmpty;
}

int PhysicsLayers::IndexOf(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kMaxLayers; ++i)
        if (names_[i] == name) return i;
    return -1;
}

LayerMask PhysicsLayers::MaskOf(std::initializer_list<std::string_view> names) const {
    // Layers 0 and 3 give 1 | 8 = 9.
    LayerMask mask = 0;
    for (std::string_view name : names) {
        int layer = IndexOf(name);
        if (layer < 0)
            Log::Warning("Physics: unknown layer name \"", name, "\" in a layer mask");
        else
            mask |= 1u << layer;
    }
    return mask;
}

void PhysicsLayers::SetCollision(int a, int b, bool collide) {
    if (!IsValid(a) || !IsValid(b)) {
        Log::Warning("Physics: layer pair (", a, ", ", b, ") is out of range; collision matrix unchanged");
        return;
    }
    // Both rows change together, as Collides() reads only row a: for layers 1 and 3, bit 3 of row
    // 1 and bit 1 of row 3.
    if (collide) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

bool PhysicsLayers::Collides(int a, int b) const {
    return IsValid(a) && IsValid(b) && (matrix_[a] & (1u << b)) != 0;
}

LayerMask PhysicsLayers::CollisionMask(int layer) const {
    return IsValid(layer) ? matrix_[layer] : 0u;
}

}  // namespace sh
