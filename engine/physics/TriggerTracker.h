#pragma once
// Remembers which bodies overlap which triggers and turns each step's overlaps into sorted
// enter and exit lists.

#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace sh::physics_detail {

class TriggerTracker {
public:
    // `now` may be in any order and hold duplicates. Both outputs are sorted by trigger, then other.
    void Update(std::vector<TriggerEvent> now, std::vector<TriggerEvent>& entered,
                std::vector<TriggerEvent>& exited);
    // Drops every pair with `body` without reporting an exit (destroyed or disabled bodies).
    void Forget(BodyId body);
    bool Contains(const TriggerEvent& pair) const;
    const std::vector<TriggerEvent>& Current() const { return current_; }

private:
    std::vector<TriggerEvent> current_;  // sorted, unique
};

}  // namespace sh::physics_detail
