/*
 * Sets up a complete game run on a scratch or given data directory and drives it frame by frame
 * for tests. The constructor fixes the clock and the random seed, points the resources at the
 * wanted content and starts the boot or game scene; the destructor undoes this in reverse, because
 * the resource root and the scene loader are shared by the whole process. Waiting, tapping and the
 * panel helpers all come down to Frame, so game time moves only when a test asks for it. Journal
 * reads back the event file the run writes.
 */
#include "tests/game/GameHarness.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/time/UtcClock.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SceneLoadingController.h"
#include "game/qa/StateDump.h"
#include "game/scenes/Scenes.h"
#include "game/services/SaveManager.h"

namespace sh::testing {

ScratchDir::ScratchDir() {
    // The call below replaces the six X characters in place with a unique suffix, hence the
    // writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "sinkhole-game-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // With an error code the removal reports failures without throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void ScratchDir::Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = std::filesystem::path(path_) / relative;
    // Opening a stream does not create missing folders, so they are made first.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

void ScratchDir::CopyContent(std::initializer_list<const char*> folders) const {
    for (const char* f : folders) {
        // Errors go into a local code that is dropped: a folder that cannot be copied is passed
        // over without a failure.
        std::error_code ec;
        std::filesystem::copy(std::filesystem::path(SINKHOLE_SOURCE_DIR) / "content" / f,
                              std::filesystem::path(path_) / f, std::filesystem::copy_options::recursive, ec);
    }
}

std::string LayoutJson(float width, float depth,
                       const std::vector<std::pair<int, std::pair<float, float>>>& weapons,
                       std::pair<float, float> holeStart) {
    // A 10 by 14 ground with kind 0 at (2, 2) gives size [10,14], holeStart [0,0] and a weapons
    // list with the single entry kind 0, at [2,2].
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
    // The headless binary's clock and seed.
    UtcClock::Inject(*UtcClock::ParseIso8601("2027-01-01T09:00:00Z"));
    // A fixed seed gives each harness the same random sequence, whatever ran before it.
    Random::InitState(1);
    // The root is global, so the old value is kept for the destructor to put back.
    previousRoot_ = Resources::Root();
    if (!options_.contentRoot.empty()) Resources::SetRoot(options_.contentRoot);
    // A given directory is used in place of the scratch one and is not deleted with the harness,
    // so a later harness can launch on the same save.
    dir_ = options_.dataDir.empty() ? data_.Path() : options_.dataDir;
    journalPath_ = (std::filesystem::path(dir_) / "events.jsonl").string();
    app::RunSetupOptions so;
    so.dataDir = dir_;
    so.eventsFile = journalPath_;
    so.serviceConfig = options_.service;
    so.headless = options_.renderer == nullptr;
    so.renderer = options_.renderer;
    so.sceneRenderer = options_.sceneRenderer;
    so.text = options_.text;
    so.screenSize = options_.screenSize;
    so.autoplay = options_.autoplay;
    so.flatSagaMap = options_.flatSagaMap;
    so.testLevel = options_.testLevel;
    run_ = std::make_unique<app::RunSetup>(std::move(so));
    run_->Start(options_.boot ? game::kBootScene : game::kGameScene);
}

GameHarness::~GameHarness() {
    // A reload in flight finishes first, so the loader's flag is clear for the next test.
    for (int i = 0; i < 600 && game::SceneLoadingController::IsLoading(); ++i) Frame();
    // The scenes end while the run still exists, and the run goes before the root is restored. The
    // scratch directory, a member, is removed after this body, when the run no longer uses it.
    run_->EndScenes();
    game::StateDump::Clear();
    run_.reset();
    Resources::SetRoot(previousRoot_);
}

void GameHarness::Frame(double realDelta) {
    app().Frame(realDelta);
}

bool GameHarness::RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = GameTime() + seconds;
    // Game time stands still at time scale 0, so the frames are capped too: 5 s allow 900 frames.
    int guard = static_cast<int>(seconds * 60) + 600;
    // The condition is tested before the limits, so one that already holds costs no frame and one
    // met in the last frame still counts.
    while (!done()) {
        if (GameTime() >= end || guard-- <= 0) return false;
        Frame();
    }
    return true;
}

void GameHarness::RunSeconds(double seconds) {
    // The small allowance keeps rounding in the summed frame times from adding an extra frame.
    // Game time must be running, since this loop has no frame cap.
    const double end = GameTime() + seconds - 1e-9;
    while (GameTime() < end) Frame();
}

std::vector<std::string> GameHarness::Journal() {
    // Flushed first, so that lines still buffered by the service are in the file when it is read.
    service().journal().Flush();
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
    // Press and release fall in separate frames, so the game sees the pointer down for one frame.
    Input::FeedPointerDown({x, y});
    Frame();
    Input::FeedPointerUp();
    Frame();
}

bool GameHarness::TapElement(const std::string& path) {
    Vec2 p;
    if (!UiSystem::NormalisedCenterOf(world().Find(path), p)) return false;
    Tap(p.x, p.y);
    return true;
}

bool GameHarness::Shown(const std::string& path) {
    GameObject* go = world().Find(path);
    return go && go->activeInHierarchy();
}

bool GameHarness::AnswerBossLevelClaim(bool claim) {
    const std::string panel = "Canvas/BossLevelClaimPanel";
    auto open = [this, &panel] { return Shown(panel); };
    if (!open()) return false;
    const std::string button = panel + (claim ? "/Popup/ClaimButton" : "/Popup/NoThanksButton");
    // The decline shows after a moment, as it does for a player.
    if (!RunUntil([this, &button] { return Shown(button); }, 5))
        return false;
    RunSeconds(0.3);
    if (!TapElement(button)) return false;
    return RunUntil([&open] { return !open(); }, 3);
}

bool GameHarness::ConfirmTutorialVideo() {
    const std::string panel = "Canvas/TutorialVideo";
    auto open = [this, &panel] { return Shown(panel); };
    if (!open()) return false;
    if (!TapElement(panel + "/Popup/OkayButton")) return false;
    return RunUntil([&open] { return !open(); }, 2);
}

void WriteReturningPlayerSave(const std::string& dataDir) {
    // Opens and closes the store itself, so call it before the harness that is to run on this
    // directory.
    if (!game::SaveManager::Open(dataDir)) return;
    game::SaveManager::SaveInt("level", 2);
    game::SaveManager::SaveInt("Level0", 1);
    game::SaveManager::SaveBool("TutorialLevelComplete", true);
    game::SaveManager::SaveInt("IsFirstLaunch", 0);
    game::SaveManager::SaveInt("GameSessions", 2);
    game::SaveManager::SaveInt("Onboarding", 3);
    game::SaveManager::SaveInt("UnlockPlays", 3);
    game::SaveManager::Close();
}

}  // namespace sh::testing
