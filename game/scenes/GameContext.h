#pragma once
// What the app hands the scene builders: the running engine services and the QA options.
// Pointers may be null in tests that leave a service out.

#include <optional>
#include <string>

namespace sh {
class Renderer;
class SceneRenderer;
class TextSystem;
class AudioEngine;
class World;
class SceneRenderer;
}  // namespace sh

namespace sh::service {
class LocalService;
}

namespace sh::game {

struct GameContext {
    World* world = nullptr;
    // Always present: a GL renderer in the window build, a null one headless (meshes and
    // textures are still created, nothing is drawn).
    Renderer* renderer = nullptr;
    SceneRenderer* sceneRenderer = nullptr;  // the hole, fog and sky are set through it
    TextSystem* text = nullptr;              // null headless
    AudioEngine* audio = nullptr;
    service::LocalService* service = nullptr;
    std::string dataDir;
    bool headless = true;
    bool autoplay = false;
    // The flat saga map's QA entry (--flat-saga-map): its button on the start screen and the
    // last play's star reward on the map.
    bool flatSagaMap = false;
    std::optional<int> testLevel;

    static GameContext& Current();
};

}  // namespace sh::game
