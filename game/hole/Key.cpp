/*
 * Sets the key's place and size once, when it starts.
 */
#include "game/hole/Key.h"

#include "engine/core/GameObject.h"
#include "game/config/ABTest.h"

namespace sh::game {

void Key::Start() {
    Transform* t = transform();
    if (positionWhenIteration.LengthSq() < 1e-10f) {
        Vec3 p = t->position();
        p.y = 0;
        t->SetPosition(p);
    } else {
        // This position is relative to the parent, while the branch above flattens the world
        // position.
        t->SetLocalPosition({positionWhenIteration.x, 0, positionWhenIteration.z});
    }
    if (ABTest::instance && ABTest::instance->newSizesKeys && chestIterationScaleValue != 0)
        t->SetLocalScale(Vec3::One() * chestIterationScaleValue);
}

}  // namespace sh::game
