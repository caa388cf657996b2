/*
 * Drives the world one frame at a time and turns platform events into input and notices.
 * HandleEvent feeds Input and sets flags; Frame then latches the input and calls the world, its
 * clock and the hooks in a fixed order. A quit request only sets a flag, so a frame already under
 * way runs to its end.
 */
#include "engine/platform/App.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/time/UtcClock.h"

namespace sh {

App::App(World& world) : world_(world) {}

void App::AddHook(Phase phase, Hook hook) { hooks_.emplace_back(phase, std::move(hook)); }

void App::Run(Phase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].first == phase) hooks_[i].second();
}

void App::HandleEvent(const PlatformEvent& e) {
    switch (e.type) {
        case PlatformEventType::PointerDown: Input::FeedPointerDown({e.x, e.y}); break;
        case PlatformEventType::PointerMove: Input::FeedPointerMove({e.x, e.y}); break;
        case PlatformEventType::PointerUp:
            // The move comes first so that the release happens at the pointer's final position,
            // even if no move event reported it.
            Input::FeedPointerMove({e.x, e.y});
            Input::FeedPointerUp();
            break;
        case PlatformEventType::KeyDown:
            if (!e.repeat) Input::FeedKeyDown(e.key);
            break;
        case PlatformEventType::KeyUp: Input::FeedKeyUp(e.key); break;
        case PlatformEventType::FocusGained: world_.SendApplicationFocus(true); break;
        case PlatformEventType::FocusLost:
            // Input still held down is cleared before the world hears of the loss, as the releases
            // may go to another window.
            Input::Reset();
            world_.SendApplicationFocus(false);
            break;
        case PlatformEventType::Minimised:
            paused_ = true;
            world_.SendApplicationPause(true);
            break;
        case PlatformEventType::Restored:
            paused_ = false;
            world_.SendApplicationPause(false);
            break;
        case PlatformEventType::Resized: break;
        case PlatformEventType::Quit: quit_ = true; break;
    }
}

void App::Frame(double realDelta) {
    if (quit_) {
        // The quit notice goes out once, in the first Frame after the flag is set; from then on
        // Frame does nothing.
        if (!quitSent_) {
            quitSent_ = true;
            world_.SendApplicationQuit();
        }
        return;
    }
    Input::BeginFrame();
    Run(Phase::BeforeFrame);
    const int loadsBefore = SceneManager::LoadCount();
    SceneManager::ProcessPending(world_);

    Clock& clock = world_.clock();
    if (SceneManager::LoadCount() != loadsBefore) clock.RestartFixedSteps();
    clock.Advance(realDelta);
    UtcClock::Advance(realDelta);
    world_.SyncFrameTime();

    FrameTime& ft = world_.frameTime();
    for (int i = 0; i < clock.FixedStepsThisFrame(); ++i) {
        // Code in a fixed step sees the step length as deltaTime, so SyncFrameTime runs again
        // after the loop to put the frame's own values back for Update.
        ft.deltaTime = static_cast<float>(clock.FixedStep());
        world_.RunFixedUpdate();
        Run(Phase::FixedStep);
        clock.NotifyFixedStepDone();
    }
    world_.SyncFrameTime();

    world_.RunUpdate();
    world_.scheduler().Update();
    world_.routines().Tick();
    Run(Phase::AfterRoutines);
    world_.RunLateUpdate();
    Run(Phase::AfterLateUpdate);
    Run(Phase::Render);
    world_.routines().EndOfFrame();
    Run(Phase::EndOfFrame);
    world_.FlushDestroyed();
}

}  // namespace sh
