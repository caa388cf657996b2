#pragma once
// The frame loop. One call to Frame() runs one frame in the fixed order every system
// relies on:
//
//   input from the platform -> scene loads due -> clock advance
//   -> FixedUpdate + physics (as many 0.02 s steps as are due)
//   -> Update -> named calls -> routines -> tweens -> LateUpdate
//   -> service pump -> render -> end-of-frame routines -> destruction of dead objects
//
// Subsystems outside the core (physics, tweens, the service, the renderer) plug in through
// hooks, so the loop itself knows nothing of them.

#include <functional>
#include <vector>

#include "engine/platform/sdl/PlatformEvent.h"

namespace sh {

class World;

class App {
public:
    enum class Phase {
        BeforeFrame,     // after input is latched, before scene loads (script players, UI raycasts)
        FixedStep,       // after each FixedUpdate pass: step physics, deliver triggers
        AfterRoutines,   // after Update, named calls and routines: advance tweens
        AfterLateUpdate, // after LateUpdate: the service pump
        Render,          // draw (not registered headless)
        EndOfFrame,      // after end-of-frame routines, before dead objects are removed
    };
    using Hook = std::function<void()>;

    explicit App(World& world);
    World& world() { return world_; }

    void AddHook(Phase phase, Hook hook);
    // Window or script events; they take effect at the start of the next frame.
    void HandleEvent(const PlatformEvent& event);
    // Runs one frame `realDelta` seconds after the previous one.
    void Frame(double realDelta);

    void RequestQuit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }
    bool Paused() const { return paused_; }

private:
    void Run(Phase phase);

    World& world_;
    std::vector<std::pair<Phase, Hook>> hooks_;
    bool quit_ = false;
    bool quitSent_ = false;
    bool paused_ = false;
};

}  // namespace sh
