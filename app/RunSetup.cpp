/*
 * Wires one run together and takes it apart again. The constructor resets the process-wide
 * systems, opens the save store, creates the service and sound engine, publishes them through the
 * game context and adds the frame hooks; Start then loads a scene into that setting. Several
 * callbacks capture this object and are held by globals, so they must be unhooked while it is
 * still alive. EndScenes does that after destroying the objects, and the destructor calls it
 * before closing the save store.
 */
#include "app/RunSetup.h"

#include "app/TestAdScreen.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/motion/Motion.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/render/NullRenderer.h"
#include "engine/time/UtcClock.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/visual/SceneRenderer.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/qa/StateDump.h"
#include "game/scenes/GameContext.h"
#include "game/scenes/Scenes.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SaveManager.h"
#include "game/services/SaveWarningBanner.h"
#include "service/LocalService.h"

namespace sh::app {

namespace {

// These words go into the journal as the pattern of a haptics record, so changing one changes the
// output. The final return covers a value outside the enumerators.
const char* HapticName(HapticKind kind) {
    switch (kind) {
        case HapticKind::LightImpact: return "light";
        case HapticKind::MediumImpact: return "medium";
        case HapticKind::HeavyImpact: return "heavy";
        case HapticKind::Success: return "success";
        case HapticKind::Failure: return "failure";
    }
    return "unknown";
}

}  // namespace

RunSetup::RunSetup(RunSetupOptions options) : options_(std::move(options)), scope_(world_) {
    app_ = std::make_unique<App>(world_);
    motion::InstallTweenCleanup(world_);
    // These systems are shared by the whole process; resetting them keeps state from an earlier
    // run, such as a previous test, out of this one.
    Tweens::ResetMain();
    Input::Reset();
    UiSystem::Reset();
    // Physics steps once per FixedUpdate pass, before any other fixed-step work.
    physics_ = std::make_unique<PhysicsScene>(world_);
    app_->AddHook(App::Phase::FixedStep, [this] { physics_->Step(); });
    Canvas::SetScreenSize(options_.screenSize);
    Input::SetScreenSize(options_.screenSize.x, options_.screenSize.y);

    // Persistence, then the service (its entitlement file sits beside the save file).
    game::SaveManager::Open(options_.dataDir);
    service::LocalServiceOptions serviceOptions;
    // The clocks are callbacks, so the service reads the world's time at the moment it asks and
    // not a value copied at set-up.
    serviceOptions.clocks = service::ServiceClocks{[this] { return double(world_.frameTime().time); },
                                                   [this] { return double(world_.frameTime().unscaledTime); },
                                                   [] { return UtcClock::NowMs(); }};
    serviceOptions.dataDirectory = options_.dataDir;
    serviceOptions.journalPath = options_.eventsFile;
    service_ = std::make_unique<service::LocalService>(options_.serviceConfig, std::move(serviceOptions));
    // Only a raw pointer is handed out; service_ keeps ownership, and EndScenes clears the pointer
    // before the service is destroyed.
    game::AdsAnalyticsService::SetInstance(service_.get());

    audio_ = AudioEngine::Create(!options_.headless);

    // Platform calls: the network switch, browser launches only with a window, and every
    // haptic pulse in the journal. The switches are only ever turned on here, so a test may
    // set them before the run starts.
    if (options_.offline) Platform::SetForcedOffline(true);
    if (!options_.headless) Platform::SetBrowserLaunchEnabled(true);
    Haptics::SetTimeSource([this] { return double(world_.frameTime().time); });
    Haptics::SetListener([this](const HapticRecord& r) {
        service_->journal().Write(
            service::JournalRecord("call", "haptics", "play").Text("pattern", HapticName(r.kind)));
    });

    game::GameContext& context = game::GameContext::Current();
    context = game::GameContext{};
    context.world = &world_;
    if (!options_.renderer) {
        nullRenderer_ = std::make_unique<NullRenderer>();
        // The scene renderer is built on the null renderer. nullScene_ is declared after
        // nullRenderer_, so it is destroyed first.
        nullScene_ = std::make_unique<SceneRenderer>(*nullRenderer_);
    }
    context.renderer = options_.renderer ? options_.renderer : nullRenderer_.get();
    // The test is on renderer, not on sceneRenderer, so a caller that supplies one has to supply
    // both.
    context.sceneRenderer = options_.renderer ? options_.sceneRenderer : nullScene_.get();
    context.text = options_.text;
    context.audio = audio_.get();
    context.service = service_.get();
    context.dataDir = options_.dataDir;
    context.headless = options_.headless;
    context.autoplay = options_.autoplay;
    context.flatSagaMap = options_.flatSagaMap;
    context.testLevel = options_.testLevel;

    // Frame hooks, in the order the loop runs them.
    app_->AddHook(App::Phase::BeforeFrame, [this] { UiSystem::ProcessPointer(world_); });
    app_->AddHook(App::Phase::AfterRoutines, [this] {
        Tweens::Main().Update(world_.frameTime().deltaTime, world_.frameTime().unscaledDeltaTime);
    });
    app_->AddHook(App::Phase::AfterLateUpdate, [this] { service_->Pump(); });
    if (audio_) {
        app_->AddHook(App::Phase::AfterLateUpdate, [this] {
            // The engine's own clock only times fades; effects follow the game's switches.
            audio_->Update(world_.frameTime().unscaledDeltaTime);
        });
    }

    // The world's address is the key that EndScenes uses to withdraw these entries. The callbacks
    // read live values when they are called, so a state dump has to come before EndScenes.
    game::StateDump::Publish(&world_, "scene",
                             [] { return game::StateDump::Value(SceneManager::ActiveSceneName()); });
    game::StateDump::Publish(&world_, "frame", [this] {
        return game::StateDump::Value(static_cast<int64_t>(world_.clock().FrameCount()));
    });
    game::StateDump::Publish(&world_, "time", [this] { return game::StateDump::Value(world_.clock().Time()); });
    game::StateDump::Publish(&world_, "language", [] {
        auto* l = game::LocalizationManager::Instance;
        return game::StateDump::Value(l ? int64_t(static_cast<int>(l->loadedLanguage())) : int64_t(-1));
    });
}

RunSetup::~RunSetup() {
    EndScenes();
    game::SaveManager::Close();
}

// A run that asked for no journal also counts as open.
bool RunSetup::JournalOpen() const {
    return options_.eventsFile.empty() || service_->journal().IsOpen();
}

void RunSetup::Start(const char* scene) {
    // The whole-run overlays: the stand-in ad card and the save warning strip.
    TestAdScreen::Create(world_, *service_);
    game::SaveWarningBanner::Create(world_);
    SceneManager::Reset();
    game::RegisterScenes();
    SceneManager::LoadScene(scene);
}

void RunSetup::EndScenes() {
    // The destructor calls this again after an explicit call, so the second pass has to do
    // nothing.
    if (ended_) return;
    ended_ = true;
    game::StateDump::Withdraw(&world_);
    // Objects go while the service, haptics and game context are still attached, so code that runs
    // during their destruction can still reach them.
    world_.DestroySceneObjects();
    for (GameObject* root : world_.RootObjects()) world_.Destroy(root);
    world_.FlushDestroyed();
    SceneManager::Reset();
    game::GameContext::Current() = game::GameContext{};
    Haptics::SetListener(nullptr);
    Haptics::SetTimeSource(nullptr);
    game::AdsAnalyticsService::SetInstance(nullptr);
    Tweens::ResetMain();
    Input::Reset();
    UiSystem::Reset();
}

}  // namespace sh::app
