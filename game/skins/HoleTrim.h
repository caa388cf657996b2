#pragma once
// A skin's particle trim: sparkles, embers, bubbles, petals or snow rising from the rim. The
// emitter keeps its ring on the rim as the hole grows (`radius` reports the opening's radius
// in metres).

#include <functional>

#include "engine/core/Behaviour.h"
#include "game/skins/HoleSkinCatalogue.h"

namespace sh {
class World;
class Transform;
class GameObject;
}  // namespace sh

namespace sh::game {

class HoleTrim : public Behaviour {
public:
    std::function<float()> radius;
    void LateUpdate() override;
};

// The trim template of a look (inactive, under `holder`); null for a look without a trim.
GameObject* BuildTrimTemplate(World& world, Transform* holder, const HoleSkinLook& look,
                              std::function<float()> radius);

}  // namespace sh::game
