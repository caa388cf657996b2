#pragma once
// One run of the game, set up the same way for the binary and for behaviour tests: the world
// and its frame hooks (interface pointer pass, physics step, tweens, service pump, sound),
// the save store, the local ads-and-analytics service and its journal, the sound engine, the
// haptics clock and journal, the game context and the scenes. A test built on it plays what
// a player plays; only the window, input scripts and the dumps are the binary's own.
//
// The UTC clock, the random seed and the content root are set before a run is set up.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/platform/App.h"
#include "service/LocalServiceConfig.h"

namespace sh {
class AudioEngine;
class NullRenderer;
class PhysicsScene;
class Renderer;
class SceneRenderer;
class TextSystem;
}  // namespace sh

namespace sh::service {
class LocalService;
}

namespace sh::app {

struct RunSetupOptions {
    std::string dataDir;      // save file, preferences, the service's files
    std::string eventsFile;   // the service journal; empty writes none
    service::LocalServiceConfig serviceConfig;
    bool headless = true;
    bool autoplay = false;
    bool flatSagaMap = false;  // the flat saga map's QA entry
    std::optional<int> testLevel;
    bool offline = false;     // report no network connection
    Vec2 screenSize{540, 1170};
    // The window's renderers; null headless, where a null renderer stands in so the game
    // sets up meshes and textures the same way.
    Renderer* renderer = nullptr;
    SceneRenderer* sceneRenderer = nullptr;
    TextSystem* text = nullptr;
};

class RunSetup {
public:
    explicit RunSetup(RunSetupOptions options);
    RunSetup(const RunSetup&) = delete;
    RunSetup& operator=(const RunSetup&) = delete;
    // Ends the scenes if EndScenes has not, then closes the save store.
    ~RunSetup();

    World& world() { return world_; }
    App& app() { return *app_; }
    service::LocalService& service() { return *service_; }
    AudioEngine* audio() { return audio_.get(); }
    const RunSetupOptions& options() const { return options_; }
    // False when the journal file asked for cannot be written.
    bool JournalOpen() const;

    // Adds the whole-run overlays (the stand-in ad card, the save warning strip), registers
    // the scenes and loads `scene` (the boot scene in the binary).
    void Start(const char* scene);
    // Destroys every object (meshes and sounds go before their engines) and unhooks the
    // service, haptics and the game context. The save store stays open until destruction.
    void EndScenes();

private:
    RunSetupOptions options_;
    World world_;
    WorldScope scope_;
    std::unique_ptr<App> app_;
    std::unique_ptr<PhysicsScene> physics_;
    std::unique_ptr<service::LocalService> service_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<NullRenderer> nullRenderer_;
    std::unique_ptr<SceneRenderer> nullScene_;
    bool ended_ = false;
};

}  // namespace sh::app
