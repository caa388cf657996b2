#pragma once
// Openings in ground bodies, applied while contacts are generated (internal header).
// Collision objects carry their body handle in the user index and their layer in user index 2.

#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/HoleDesc.h"
#include "engine/physics/PhysicsTypes.h"

namespace sh::physics_detail {

struct HoleState {
    HoleOpeningDesc desc;
    float surfaceY = 0.0f;  // refreshed before each step
};

class HoleFilter {
public:
    HoleId Add(const HoleOpeningDesc& desc);
    void Remove(HoleId id);
    HoleState* Find(HoleId id);
    const HoleState* Find(HoleId id) const;
    bool Empty() const { return live_ == 0; }
    std::vector<std::optional<HoleState>>& All() { return holes_; }

    // Narrow-phase for one pair: ground contacts of a falling body are dropped inside the
    // circle, or all of them once the body's centre is below the surface.
    void Process(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                 const btDispatcherInfo& info) const;

private:
    std::vector<std::optional<HoleState>> holes_;  // index = id - 1
    int live_ = 0;
};

// A dispatcher whose near callback runs the hole filter.
class HoleDispatcher : public btCollisionDispatcher {
public:
    HoleDispatcher(btCollisionConfiguration* config, const HoleFilter* holes);
    const HoleFilter* Holes() const { return holes_; }

private:
    const HoleFilter* holes_;
};

}  // namespace sh::physics_detail
