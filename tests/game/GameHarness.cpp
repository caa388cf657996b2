#include "tests/game/GameHarness.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/motion/Motion.h"
#include "engine/time/UtcClock.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/SceneLoadingController.h"
#include "game/qa/StateDump.h"
#include "game/scenes/GameContext.h"
#include "game/scenes/Scenes.h"
#include "game/services/SaveManager.h"

namespace sh::testing {

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sinkhole-game-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void ScratchDir::Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

void ScratchDir::CopyContent(std::initializer_list<const char*> folders) const {
    for (const char* f : folders) {
        std::error_code ec;
        std::filesystem::copy(std::filesystem::path(SINKHOLE_SOURCE_DIR) / "content" / f,
                              std::filesystem::path(path_) / f, std::filesystem::copy_options::recursive, ec);
    }
}

std::string LayoutJson(float width, float depth,
                       const std::vector<std::pair<int, std::pair<float, float>>>& weapons,
                       std::pair<float, float> holeStart) {
    std::ostringstream o;
    o << "{\"ground\":{\"shape\":\"rect\",\"size\":[" << width << "," << depth << "]},";
    o << "\"holeStart\":[" << holeStart.first << "," << holeStart.second << "],\"weapons\":[";
    for (size_t i = 0; i < weapons.size(); ++i) {
        if (i) o << ",";
        o << "{\"kind\":" << weapons[i].first << ",\"at\":[" << weapons[i].second.first << ","
          << weapons[i].second.second << "]}";
    }
    o << "]}";
    return o.str();
}

GameHarness::GameHarness(HarnessOptions options) : options_(std::move(options)) {
    UtcClock::Inject(*UtcClock::ParseIso8601("2027-01-01T09:00:00Z"));
    previousRoot_ = Resources::Root();
    if (!options_.contentRoot.empty()) Resources::SetRoot(options_.contentRoot);
    scope_ = std::make_unique<WorldScope>(world_);
    app_ = std::make_unique<App>(world_);
    motion::InstallTweenCleanup(world_);
    Tweens::ResetMain();
    Input::Reset();
    UiSystem::Reset();
    Canvas::SetScreenSize({540, 1170});
    Input::SetScreenSize(540, 1170);
    dir_ = options_.dataDir.empty() ? data_.Path() : options_.dataDir;
    game::SaveManager::Open(dir_);

    journalPath_ = (std::filesystem::path(dir_) / "events.jsonl").string();
    service::LocalServiceOptions so;
    so.clocks = service::ServiceClocks{[this] { return double(world_.frameTime().time); },
                                       [this] { return double(world_.frameTime().unscaledTime); },
                                       [] { return UtcClock::NowMs(); }};
    so.dataDirectory = dir_;
    so.journalPath = journalPath_;
    service_ = std::make_unique<service::LocalService>(options_.service, std::move(so));
    game::AdsAnalyticsService::SetInstance(service_.get());

    game::GameContext& context = game::GameContext::Current();
    context = game::GameContext{};
    context.world = &world_;
    context.service = service_.get();
    context.dataDir = dir_;
    context.headless = true;
    context.autoplay = options_.autoplay;
    context.testLevel = options_.testLevel;

    app_->AddHook(App::Phase::BeforeFrame, [this] { UiSystem::ProcessPointer(world_); });
    app_->AddHook(App::Phase::AfterRoutines, [this] {
        Tweens::Main().Update(world_.frameTime().deltaTime, world_.frameTime().unscaledDeltaTime);
    });
    app_->AddHook(App::Phase::AfterLateUpdate, [this] { service_->Pump(); });

    SceneManager::Reset();
    game::RegisterScenes();
    SceneManager::LoadScene(options_.boot ? game::kBootScene : game::kGameScene);
}

GameHarness::~GameHarness() {
    // A reload in flight finishes first, so the loader's flag is clear for the next test.
    for (int i = 0; i < 600 && game::SceneLoadingController::IsLoading(); ++i) Frame();
    world_.DestroySceneObjects();
    for (GameObject* root : world_.RootObjects()) world_.Destroy(root);
    world_.FlushDestroyed();
    SceneManager::Reset();
    game::StateDump::Clear();
    Tweens::ResetMain();
    Input::Reset();
    UiSystem::Reset();
    game::AdsAnalyticsService::SetInstance(nullptr);
    service_.reset();
    game::SaveManager::Close();
    game::GameContext::Current() = game::GameContext{};
    Resources::SetRoot(previousRoot_);
    scope_.reset();
}

void GameHarness::Frame(double realDelta) {
    app_->Frame(realDelta);
}

bool GameHarness::RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = GameTime() + seconds;
    int guard = static_cast<int>(seconds * 60) + 600;
    while (!done()) {
        if (GameTime() >= end || guard-- <= 0) return false;
        Frame();
    }
    return true;
}

void GameHarness::RunSeconds(double seconds) {
    const double end = GameTime() + seconds - 1e-9;
    while (GameTime() < end) Frame();
}

std::vector<std::string> GameHarness::Journal() {
    service_->journal().Flush();
    std::vector<std::string> lines;
    std::ifstream in(journalPath_);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

bool GameHarness::JournalHas(const std::string& fragment) {
    for (const std::string& line : Journal())
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

void GameHarness::Tap(float x, float y) {
    Input::FeedPointerDown({x, y});
    Frame();
    Input::FeedPointerUp();
    Frame();
}

bool GameHarness::TapElement(const std::string& path) {
    Vec2 p;
    if (!UiSystem::NormalisedCenterOf(world_.Find(path), p)) return false;
    Tap(p.x, p.y);
    return true;
}

}  // namespace sh::testing
