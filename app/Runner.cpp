#include "app/Runner.h"

#include <cstdio>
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
#include "game/qa/ScriptPlayer.h"
#include "game/qa/StateDump.h"

namespace sh::app {

namespace {
constexpr const char* kDefaultClockStart = "2027-01-01T09:00:00Z";
constexpr double kHeadlessFrame = 1.0 / 60.0;

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        Log::Error("cannot write ", path);
        return false;
    }
    return true;
}

void NotBackedYet(const char* flag) {
    std::fprintf(stderr, "sinkhole: %s: nothing backs this flag in this build yet; ignored\n", flag);
}

std::string EscapeJson(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '"' || c == '\\') o += '\\';
        o += c;
    }
    return o;
}
}  // namespace

int Run(const Options& options) {
    // Clock and randomness first: everything after depends on them.
    std::string clockStart = options.clockStart.empty() && options.headless ? kDefaultClockStart : options.clockStart;
    if (!clockStart.empty()) {
        auto ms = UtcClock::ParseIso8601(clockStart);
        if (!ms) {
            std::fprintf(stderr, "sinkhole: --clock-start wants an ISO 8601 UTC time like %s, got \"%s\"\n",
                         kDefaultClockStart, clockStart.c_str());
            return 2;
        }
        UtcClock::Inject(*ms);
    }
    Random::InitState(options.seed.value_or(options.headless ? 1u : static_cast<uint32_t>(UtcClock::NowMs())));

    if (!options.contentDir.empty()) Resources::SetRoot(options.contentDir);
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) Log::Error("cannot create the data directory ", options.dataDir, ": ", ec.message());

    std::unique_ptr<game::ScriptPlayer> script;
    if (!options.script.empty()) {
        std::string text, error;
        if (!ReadFile(options.script, text)) {
            std::fprintf(stderr, "sinkhole: cannot read the script %s\n", options.script.c_str());
            return 2;
        }
        auto actions = game::ScriptPlayer::Parse(text, error);
        if (!actions) {
            std::fprintf(stderr, "sinkhole: script %s: %s\n", options.script.c_str(), error.c_str());
            return 2;
        }
        script = std::make_unique<game::ScriptPlayer>(std::move(*actions));
    }
    if (!options.serviceConfig.empty()) NotBackedYet("--service-config");
    if (!options.eventsFile.empty()) NotBackedYet("--events");
    if (!options.dumpSave.empty()) NotBackedYet("--dump-save");
    if (!options.dumpSettings.empty()) NotBackedYet("--dump-settings");
    if (options.autoplay) NotBackedYet("--autoplay");
    if (options.testLevel) NotBackedYet("--test-level");
    if (!options.screenshot.empty()) NotBackedYet("--screenshot");
    if (!options.headless) {
        std::fprintf(stderr, "sinkhole: this build has no window yet; run with --headless\n");
        return 2;
    }

    World world;
    WorldScope scope(world);
    App app(world);

    if (script) {
        game::ScriptPlayer::Sink sink;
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
        sink.tap = [&world](const std::string& target) {
            GameObject* go = world.Find(target);
            if (!go) return false;
            Log::Error("script: cannot tap \"", target, "\": this build has no interface toolkit");
            return false;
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
        app.AddHook(App::Phase::BeforeFrame, [&world, &script, sink] { script->Update(world.clock().Time(), sink); });
    }

    game::StateDump::Publish(&world, "scene", [] { return game::StateDump::Value(SceneManager::ActiveSceneName()); });
    game::StateDump::Publish(&world, "frame",
                             [&world] { return game::StateDump::Value(static_cast<int64_t>(world.clock().FrameCount())); });
    game::StateDump::Publish(&world, "time", [&world] { return game::StateDump::Value(world.clock().Time()); });

    if (SceneManager::Has("Boot")) SceneManager::LoadScene("Boot");

    const double limit = options.seconds.value_or(-1);
    while (!app.QuitRequested()) {
        if (limit >= 0 && world.clock().Time() >= limit - 1e-9) break;
        app.Frame(kHeadlessFrame);
    }
    app.RequestQuit();
    app.Frame(0);  // delivers the quit callbacks

    int status = 0;
    if (!options.dumpState.empty() && !WriteFile(options.dumpState, game::StateDump::ToJson())) status = 2;
    game::StateDump::Withdraw(&world);
    (void)EscapeJson;
    return status;
}

}  // namespace sh::app
