#include "game/hole/PowerTextAnchor.h"

#include "engine/core/Transform.h"
#include "game/hole/PlayerController.h"

namespace sh::game {

void PowerTextAnchor::LateUpdate() {
    if (!hole || !hole->powerTextParent) return;
    const float r = 0.5f * hole->HoleSize() * hole->worldScale;
    hole->powerTextParent->SetLocalPosition({0, 0.9f + 0.6f * r, 1.1f * r});
    // The camera pulls back as the hole grows; the texts grow with it to stay readable.
    hole->powerTextParent->SetLocalScale(Vec3::One() * (0.6f + 0.65f * r));
}

}  // namespace sh::game
