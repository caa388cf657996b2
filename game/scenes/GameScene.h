#pragma once
// The game scene's builder: runs the wiring steps of one level attempt in start order.

namespace sh {
class World;
}

namespace sh::game {

void BuildGameScene(World& world);

}  // namespace sh::game
