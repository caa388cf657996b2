#pragma once
// The game scene's builder: creates and wires every controller of one level attempt.

namespace sh {
class World;
}

namespace sh::game {

void BuildGameScene(World& world);
// Names the layers the game uses (falling items, the hole, the upgrade buttons).
void DefineGameLayers();

}  // namespace sh::game
