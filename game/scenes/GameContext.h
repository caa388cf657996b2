#pragma once
// What the app hands the scene builders: the running engine services and the QA options.
// Pointers may be null (headless has no renderer; a test may leave out audio).

#include <optional>
#include <string>

namespace sh {
class Renderer;
class TextSystem;
class AudioEngine;
class World;
}  // namespace sh

namespace sh::service {
class LocalService;
}

namespace sh::game {

struct GameContext {
    World* world = nullptr;
    Renderer* renderer = nullptr;    // null headless
    TextSystem* text = nullptr;      // null headless
    AudioEngine* audio = nullptr;
    service::LocalService* service = nullptr;
    std::string dataDir;
    bool headless = true;
    bool autoplay = false;
    std::optional<int> testLevel;

    static GameContext& Current();
};

}  // namespace sh::game
