/*
 * Drives a whole run from parsed options to an exit status. StartRun checks the inputs and
 * outputs, takes the data directory lock, opens the window if there is one, builds the RunSetup,
 * adds the render and script hooks and loads the boot scene. RunFrame advances one frame and
 * returns false when the run is over; FinishRun then writes the dumps, ends the scenes and reports
 * what failed. All three work on one Session, whose members are destroyed in reverse order of
 * declaration. Run joins them into a blocking loop, while another host can call RunFrame itself.
 */
#include "app/Runner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/platform/App.h"
#include "engine/time/UtcClock.h"
#include "app/FlagNotes.h"
#include "app/Frontend.h"
#include "app/InputPaths.h"
#include "app/OutputPaths.h"
#include "app/RunSetup.h"
#include "engine/data/DataDirLock.h"
#include "engine/data/SaveFile.h"
#include "engine/data/StoreDump.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/config/ABTest.h"
#include "game/config/SettingsDump.h"
#include "game/qa/ScriptPlayer.h"
#include "game/qa/StateDump.h"
#include "game/scenes/Scenes.h"
#include "game/services/SaveManager.h"
#include "service/LocalService.h"
#include <chrono>
#include <thread>

namespace sh::app {

namespace {
constexpr const char* kDefaultClockStart = "2027-01-01T09:00:00Z";
// Also used with the offscreen driver: each frame passes the same step however long it takes to
// compute, so game time does not depend on the machine's speed.
constexpr double kHeadlessFrame = 1.0 / 60.0;

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        Log::Error("cannot write ", path);
        return false;
    }
    return true;
}

bool IsOffscreenDriver() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "offscreen";
}

}  // namespace

// Everything one run keeps alive between frames. It lives on the heap so that a host
// that drives the frames itself (the browser's animation frames) can hold it.
struct Session {
    Options options;
    // Declared before run, so it is released after it: another copy cannot take the directory
    // until the save store has closed.
    std::unique_ptr<DataDirLock> dataDirLock;
    // The script hook keeps a raw pointer to this, which stays valid because run is destroyed
    // first.
    std::unique_ptr<game::ScriptPlayer> script;
    std::unique_ptr<Frontend> frontend;  // outlives the run: meshes and textures go first
    std::unique_ptr<RunSetup> run;
    bool fixedFrames = false;
    bool screenshotTaken = false, screenshotFailed = false;
    double limit = -1;
    double frameSeconds = 1.0 / 60.0;
    std::chrono::steady_clock::time_point last;

    Vec2 ScreenSize() const {
        if (frontend) return {float(frontend->GameWidth()), float(frontend->GameHeight())};
        return {float(options.windowWidth), float(options.windowHeight)};
    }
};

void SessionDeleter::operator()(Session* s) const { delete s; }

// On a fatal problem this prints the reason and returns null with status 2; the early returns
// destroy the half-built session and so release the lock and window.
SessionPtr StartRun(const Options& runOptions, int& status) {
    status = 2;  // until the set-up is through
    SessionPtr session(new Session());
    Session& s = *session;
    s.options = runOptions;
    const Options& options = s.options;
    // Clock and randomness first: everything after depends on them.
    std::string clockStart = options.clockStart.empty() && options.headless ? kDefaultClockStart : options.clockStart;
    if (!clockStart.empty()) {
        auto ms = UtcClock::ParseIso8601(clockStart);
        if (!ms) {
            std::fprintf(stderr, "sinkhole: --clock-start wants an ISO 8601 UTC time like %s, got \"%s\"\n",
                         kDefaultClockStart, clockStart.c_str());
            return nullptr;
        }
        UtcClock::Inject(*ms);
    }
    // Comes after the clock is injected, so a pinned clock also decides the default seed of a run
    // with a window. Headless runs default to seed 1.
    Random::InitState(options.seed.value_or(options.headless ? 1u : static_cast<uint32_t>(UtcClock::NowMs())));

    // Every file the run reads or writes is checked before anything is touched.
    for (auto problem : {CheckInputPaths(options), CheckOutputPaths(options)}) {
        if (!problem) continue;
        std::fprintf(stderr, "sinkhole: %s\n", problem->c_str());
        return nullptr;
    }
    s.fixedFrames = options.headless || IsOffscreenDriver();
    for (const std::string& note : IgnoredFlagNotes(options, s.fixedFrames)) std::fprintf(stderr, "sinkhole: %s\n", note.c_str());

    if (!options.contentDir.empty()) Resources::SetRoot(options.contentDir);
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) Log::Error("cannot create the data directory ", options.dataDir, ": ", ec.message());
    // One copy of the game per data directory, or the two would overwrite each other's progress.
    std::string lockError;
    s.dataDirLock = DataDirLock::Acquire(options.dataDir, lockError);
    if (!s.dataDirLock && DataDirLock::HeldElsewhere(lockError)) {
        std::fprintf(stderr, "sinkhole: %s; close it first\n", lockError.c_str());
        if (!options.headless) ShowStartupMessage("Sinkhole is already running", lockError + ". Close it first.");
        return nullptr;
    }
    // Any other lock failure is tolerated, so a directory that cannot be locked does not stop the
    // game; what is lost is the protection against a second copy.
    if (!s.dataDirLock) Log::Warning(lockError, "; running without the lock");

    if (!options.script.empty()) {
        std::string text, error;
        if (!ReadInputFile(options.script, text, error)) {
            std::fprintf(stderr, "sinkhole: cannot read the script %s: %s\n", options.script.c_str(), error.c_str());
            return nullptr;
        }
        // Parsed before the window opens, so a malformed script ends the run without showing one.
        auto actions = game::ScriptPlayer::Parse(text, error);
        if (!actions) {
            std::fprintf(stderr, "sinkhole: script %s: %s\n", options.script.c_str(), error.c_str());
            return nullptr;
        }
        s.script = std::make_unique<game::ScriptPlayer>(std::move(*actions));
    }

    // Window or headless. The game area's size is what the interface lays out for.
    if (!options.headless) {
        s.frontend = Frontend::Create(options.windowWidth, options.windowHeight);
        if (!s.frontend) return nullptr;
    }
    Frontend* frontend = s.frontend.get();

    RunSetupOptions setup;
    setup.dataDir = options.dataDir;
    setup.eventsFile = options.eventsFile;
    if (!options.serviceConfig.empty()) setup.serviceConfig = service::LoadLocalServiceConfig(options.serviceConfig);
    setup.headless = options.headless;
    setup.autoplay = options.autoplay;
    setup.flatSagaMap = options.flatSagaMap;
    setup.testLevel = options.testLevel;
    setup.offline = options.offline;
    // Needs the window to exist already, since its game area decides the layout size.
    setup.screenSize = s.ScreenSize();
    if (frontend) {
        setup.renderer = &frontend->renderer();
        setup.sceneRenderer = &frontend->sceneRenderer();
        setup.text = &frontend->text();
    }
    s.run = std::make_unique<RunSetup>(std::move(setup));
    // CheckOutputPaths looked only at permissions; this is the result of really opening the
    // journal.
    if (!s.run->JournalOpen()) {
        std::fprintf(stderr, "sinkhole: --events %s: the file cannot be written\n", options.eventsFile.c_str());
        return nullptr;
    }
    World& world = s.run->world();
    App& app = s.run->app();

    if (frontend) {
        // Does what Frontend::Draw does, split so the picture can be read between Render and Show.
        // The reference to s stays valid because the Session is on the heap and does not move when
        // its SessionPtr does.
        app.AddHook(App::Phase::Render, [&s, frontend, &world] {
            frontend->Render(world);
            // Sums of 1/60 s steps can land just below the target; the 1e-9 allowance stops that
            // from delaying the picture by a frame.
            if (!s.options.screenshot.empty() && !s.screenshotTaken &&
                world.clock().Time() >= s.options.screenshotAt - 1e-9) {
                // Set before the write, so a failed picture is not tried again on each later
                // frame.
                s.screenshotTaken = true;
                if (frontend->Screenshot(s.options.screenshot)) Log::Info("screenshot written to ", s.options.screenshot);
                else s.screenshotFailed = true;
            }
            frontend->Show();
        });
    }

    if (s.script) {
        game::ScriptPlayer::Sink sink;
        // Scripted input enters through the same HandleEvent as window events, so the game handles
        // both alike. Only a release clears pressed; a move counts as a drag.
        auto pointer = [&app](PlatformEventType type, float x, float y) {
            PlatformEvent e;
            e.type = type;
            e.x = x;
            e.y = y;
            e.pressed = type != PlatformEventType::PointerUp;
            app.HandleEvent(e);
        };
        sink.pointerDown = [pointer](float x, float y) { pointer(PlatformEventType::PointerDown, x, y); };
        sink.pointerMove = [pointer](float x, float y) { pointer(PlatformEventType::PointerMove, x, y); };
        sink.pointerUp = [pointer] {
            Vec2 p = Input::pointerPosition();
            pointer(PlatformEventType::PointerUp, p.x, p.y);
        };
        sink.joystick = [&world](float x, float y) {
            if (Joystick* j = world.FindObjectOfType<Joystick>()) j->SetScriptedAxes({x, y});
            else Log::Warning("script: no joystick in the scene");
        };
        sink.tap = [&world, pointer](const std::string& target) {
            // A real press and release at the element's centre, through the raycaster.
            Vec2 p;
            // A false result marks a tap that missed; FinishRun turns counted misses into exit
            // status 2.
            if (!UiSystem::NormalisedCenterOf(world.Find(target), p)) return false;
            pointer(PlatformEventType::PointerDown, p.x, p.y);
            pointer(PlatformEventType::PointerUp, p.x, p.y);
            return true;
        };
        sink.key = [&app](const std::string& key, bool down) {
            PlatformEvent e;
            e.type = down ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
            e.key = key;
            app.HandleEvent(e);
        };
        sink.pause = [&app](bool paused) {
            PlatformEvent e;
            e.type = paused ? PlatformEventType::Minimised : PlatformEventType::Restored;
            app.HandleEvent(e);
        };
        sink.quit = [&app] { app.RequestQuit(); };
        // sink is copied into the hook because the local ends with this block, before the frames
        // run.
        app.AddHook(App::Phase::BeforeFrame,
                    [&world, script = s.script.get(), sink] { script->Update(world.clock().Time(), sink); });
    }

    s.run->Start(game::kBootScene);

    s.limit = options.seconds.value_or(-1);
    s.frameSeconds = 1.0 / options.fps;
    // Taken last, so set-up and loading time is not counted into the first measured frame.
    s.last = std::chrono::steady_clock::now();
    status = 0;
    return session;
}

bool RunFrame(Session& s, FramePacing pacing) {
    App& app = s.run->app();
    World& world = s.run->world();
    if (app.QuitRequested()) return false;
    // Tested before the frame, with the same allowance as the screenshot: --seconds 1 at 1/60 s
    // per frame runs 60 frames, and the 61st call stops.
    if (s.limit >= 0 && world.clock().Time() >= s.limit - 1e-9) return false;
    if (s.frontend) {
        s.frontend->PollEvents([&app](const PlatformEvent& e) { app.HandleEvent(e); });
        // Read after the events, so a resize among them already applies to this frame.
        Vec2 size = s.ScreenSize();
        Canvas::SetScreenSize(size);
        Input::SetScreenSize(size.x, size.y);
    }
    double dt = kHeadlessFrame;
    // At --fps 30 a frame that needed 10 ms waits about 23 ms more, while one that needed 50 ms
    // does not wait and passes a dt of about 0.05.
    if (!s.fixedFrames) {
        // Cap the frame rate (unless the host paces the frames already), then measure what
        // the frame really took.
        if (pacing == FramePacing::Sleep)
            std::this_thread::sleep_until(s.last + std::chrono::duration<double>(s.frameSeconds));
        auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<double>(now - s.last).count();
        s.last = now;
    }
    app.Frame(dt);
    // A screenshot run with no time limit ends once the picture is taken.
    return !(s.screenshotTaken && s.limit < 0);
}

// The order matters: the dumps need the live scenes and the open save store, EndScenes removes the
// scenes, and only then is unsaved progress retried.
int FinishRun(Session& s) {
    App& app = s.run->app();
    const Options& options = s.options;
    app.RequestQuit();
    app.Frame(0);  // delivers the quit callbacks

    int status = 0;
    // The two cases exclude each other. A headless run reaches neither, since it was told at the
    // start that the flag is ignored, and keeps its status.
    if (s.screenshotFailed) {
        std::fprintf(stderr, "sinkhole: --screenshot %s: the picture could not be written\n", options.screenshot.c_str());
        status = 2;
    } else if (s.frontend && !options.screenshot.empty() && !s.screenshotTaken) {
        std::fprintf(stderr, "sinkhole: --screenshot %s: the run ended before --screenshot-at; no picture\n",
                     options.screenshot.c_str());
        status = 2;
    }
    if (s.script && s.script->FailedTaps() > 0) {
        std::fprintf(stderr, "sinkhole: script %s: %d tap(s) found no active element (see the log)\n",
                     options.script.c_str(), s.script->FailedTaps());
        status = 2;
    }
    if (!options.dumpState.empty() && !WriteFile(options.dumpState, game::StateDump::ToJson())) status = 2;
    if (!options.dumpSettings.empty()) {
        bool ok = game::ABTest::instance ? game::WriteSettingsDump(*game::ABTest::instance, options.dumpSettings) : [&] {
            game::ABTestValues values;
            values.Load();
            return game::WriteSettingsDump(values, options.dumpSettings);
        }();
        if (!ok) status = 2;
    }
    if (!options.dumpSave.empty() &&
        !WriteStoreDump(game::SaveManager::File(), game::SaveManager::PreferencesStore(), options.dumpSave))
        status = 2;
    // Everything that holds meshes or sounds goes before the renderer and audio engine.
    s.run->EndScenes();
    // Progress the save file refused is lost with the process: say so and end non-zero.
    if (!game::SaveManager::RetryUnsaved()) {
        std::fprintf(stderr, "sinkhole: progress could not be saved to %s; this run's progress is lost\n",
                     game::SaveManager::File().Path().empty() ? options.dataDir.c_str()
                                                              : game::SaveManager::File().Path().c_str());
        // An earlier status 2 is kept; 3 is reported only when nothing else failed.
        if (status == 0) status = 3;
    }
    // EndScenes has already run, so the destructor skips it. The window and renderer stay until
    // the session itself is destroyed.
    s.run.reset();  // closes the save store
    return status;
}

int Run(const Options& options) {
    int status = 0;
    SessionPtr session = StartRun(options, status);
    if (!session) return status;
    while (RunFrame(*session, FramePacing::Sleep)) {
    }
    return FinishRun(*session);
}

}  // namespace sh::app
