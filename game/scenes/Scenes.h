#pragma once
// Registers the game's scenes with the SceneManager, in build order: "Empty" (always
// index 0), the boot scene "Boot", then the game scene "Game".

namespace sh::game {

constexpr const char* kBootScene = "Boot";
constexpr const char* kGameScene = "Game";

void RegisterScenes();

}  // namespace sh::game
