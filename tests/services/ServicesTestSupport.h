#pragma once
// Shared set-up of the settings and localization tests: a temporary data directory, a world
// with an interface canvas, and a frame step that runs the parts of the loop these features
// use (pointer, updates, named calls, tweens).

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/services/AudioManager.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SaveManager.h"

namespace sh::game::testing {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sinkhole-settings-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

inline std::string ContentRoot() {
    return (std::filesystem::path(SINKHOLE_SOURCE_DIR) / "content").string();
}

// A language file made in the test.
inline LanguageFiles LanguageFile(LanguageCode code, std::string xml) {
    auto asset = std::make_shared<TextAsset>();
    asset->path = "test/" + std::string(LanguageTag(code)) + ".xml";
    asset->text = std::move(xml);
    return {code, asset};
}

class ServicesWorld {
public:
    static constexpr float kScreenW = 540, kScreenH = 960;

    ServicesWorld() {
        Resources::SetRoot(ContentRoot());
        Canvas::SetScreenSize({kScreenW, kScreenH});
        Input::SetScreenSize(kScreenW, kScreenH);
        Input::Reset();
        UiSystem::Reset();
        Tweens::ResetMain();
        Haptics::Reset();
        Platform::Reset();
        NewCanvas();
    }
    ~ServicesWorld() {
        for (GameObject* root : world.RootObjects()) world.DestroyImmediate(root);
        LocalizationManager::Instance = nullptr;
        AudioManager::instance = nullptr;
        Tweens::ResetMain();
        Haptics::Reset();
        Platform::Reset();
        SaveManager::Close();
    }

    // A fresh canvas, as a scene load makes.
    void NewCanvas() {
        canvas = world.Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    // Like a scene reload: every non-persistent object goes.
    void UnloadScene() {
        world.DestroySceneObjects();
        Tweens::ResetMain();
        UiSystem::Reset();
    }

    void Frame(float dt = 1.0f / 60) {
        Input::BeginFrame();
        world.clock().Advance(dt);
        world.SyncFrameTime();
        UiSystem::ProcessPointer(world);
        world.RunUpdate();
        world.scheduler().Update();
        Tweens::Main().Update(dt, dt);
        world.RunLateUpdate();
        world.FlushDestroyed();
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) Frame();
    }
    // Presses and releases the centre of an element by its path, as a QA script does.
    bool Tap(std::string_view path) {
        GameObject* go = world.Find(path);
        Vec2 n;
        if (!go || !UiSystem::NormalisedCenterOf(go, n)) return false;
        Input::FeedPointerDown(n);
        Frame();
        Input::FeedPointerUp();
        Frame();
        return true;
    }

    World world;
    WorldScope scope{world};
    GameObject* canvas = nullptr;
};

}  // namespace sh::game::testing
