#pragma once
// Runs the game headless for tests: a fresh data directory and the binary's own run set-up
// (app/RunSetup: the frame loop with its hooks, the local service with its journal, sound,
// haptics, the game context and the scenes), so a test plays what the binary plays.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/RunSetup.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "service/LocalService.h"

namespace sh::testing {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }
    // Writes `text` to a file under the directory, creating folders.
    void Write(const std::string& relative, const std::string& text) const;
    // Copies folders of the repository's content tree (weapons, tables, ...) in.
    void CopyContent(std::initializer_list<const char*> folders) const;

private:
    std::string path_;
};

// A layout file's text: a plain ground with weapons of `kind` at the given points.
std::string LayoutJson(float width, float depth,
                       const std::vector<std::pair<int, std::pair<float, float>>>& weapons,
                       std::pair<float, float> holeStart = {0, 0});

// Writes into `dataDir` the progress of a player past the first sessions: the tutorial level
// won and the upgrades taught, two start-ups and three plays behind them, on the third level
// (index 2). Its next start-up (the third) shows the store button and both skin shops, as it
// does for such a player; the power-ups wait for the sixth.
void WriteReturningPlayerSave(const std::string& dataDir);

struct HarnessOptions {
    service::LocalServiceConfig service;
    // Empty: the repository's content tree.
    std::string contentRoot;
    bool autoplay = false;
    bool flatSagaMap = false;  // --flat-saga-map
    std::optional<int> testLevel;
    bool boot = false;  // start from the boot scene instead of the game scene
    // A data directory to run on instead of a fresh one (a later launch of the same install).
    std::string dataDir;
    // A window's renderers (benchmarks of the window build); null runs headless.
    Renderer* renderer = nullptr;
    SceneRenderer* sceneRenderer = nullptr;
    TextSystem* text = nullptr;
    Vec2 screenSize{540, 1170};
};

class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();

    World& world() { return run_->world(); }
    App& app() { return run_->app(); }
    service::LocalService& service() { return run_->service(); }
    const std::string& dataDir() const { return dir_; }

    void Frame(double realDelta = 1.0 / 60.0);
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until `done` or `seconds` of game time passed; true when done.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    void RunSeconds(double seconds);
    double GameTime() { return world().clock().Time(); }

    // Journal lines (JSON text) written so far.
    std::vector<std::string> Journal();
    bool JournalHas(const std::string& fragment);

    // A press and release at a normalised screen point (y down).
    void Tap(float x, float y);
    // A press and release at the centre of the element at `path` ("Canvas/Panel/Button"), as
    // a finger would; false when it is missing or hidden.
    bool TapElement(const std::string& path);
    // The element at `path` is there and active in the hierarchy.
    bool Shown(const std::string& path);
    // Answers the boss-level claim panel with its buttons (claim: the video); false when the
    // panel is not open or does not close.
    bool AnswerBossLevelClaim(bool claim);
    // Confirms the tutorial video of a fresh install with its button, as a player does, and
    // waits for it to fade; false when it is not shown.
    bool ConfirmTutorialVideo();

private:
    HarnessOptions options_;
    ScratchDir data_;
    std::string dir_;
    std::string journalPath_;
    std::unique_ptr<app::RunSetup> run_;
    std::string previousRoot_;
};

}  // namespace sh::testing
