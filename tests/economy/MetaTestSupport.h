#pragma once
// Shared pieces of the economy tests: a world run frame by frame with tweens, a service that
// records what the wallet and upgrades report, and a host whose rewarded ads pay on demand.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/platform/App.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/config/OfflineAdsAnalyticsService.h"
#include "game/economy/EconomyHost.h"
#include "game/services/SaveManager.h"

namespace sh::game::testing {

class RecordingService final : public OfflineAdsAnalyticsService {
public:
    struct Resource {
        ResourceFlow flow;
        std::string currency;
        float amount;
        std::string itemType, itemId;
    };
    std::vector<Resource> resources;
    std::vector<std::string> suggested;

    bool IsInitialized() const override { return true; }
    bool IsRemoteConfigReady() const override { return true; }
    void ResourceEvent(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                       std::string_view itemId) override {
        resources.push_back(
            {flow, std::string(currency), amount, std::string(itemType), std::string(itemId)});
    }
    void RewardedAdSuggested(std::string_view placement, PlacementType) override {
        suggested.emplace_back(placement);
    }
    bool IsRewardedAdAvailable() const override { return true; }
};

// A save file of its own in a scratch directory, removed afterwards.
class ScratchSave {
public:
    ScratchSave() { Fresh(); }
    ~ScratchSave() {
        SaveManager::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Starts again with nothing saved.
    void Fresh() {
        static int counter = 0;
        SaveManager::Close();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
        dir_ = std::filesystem::temp_directory_path() /
               ("sinkhole_meta_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        SaveManager::Open(dir_.string());
    }

private:
    std::filesystem::path dir_;
};

// The controller's side: rewarded ads wait for PayAd(); flags are plain fields.
class FakeHost final : public EconomyHost {
public:
    std::vector<std::string> shownPlacements;
    std::function<void()> pending;
    bool tutorial = false, fuel = false, custom = false;
    int haptics = 0;

    void ShowRV(std::function<void()> callback, std::string placement) override {
        shownPlacements.push_back(placement);
        pending = std::move(callback);
    }
    // The service reports the reward: the stored callback runs once.
    void PayAd() {
        auto cb = std::move(pending);
        pending = nullptr;
        if (cb) cb();
    }
    // The controller's availability: SetAdReady raises its event as the gateway does.
    bool adReady = true;
    Signal<> availabilityChanged;
    void SetAdReady(bool ready) {
        adReady = ready;
        availabilityChanged.Emit();
    }
    bool RewardedAdAvailable() const override { return adReady; }
    void ListenForRvAvailability(std::function<void()> listener) override {
        availabilityChanged.Subscribe(std::move(listener));
    }
    bool IsTutorialLevel() const override { return tutorial; }
    bool IsFuelBased() const override { return fuel; }
    bool IsCustomLevel() const override { return custom; }
    void PlayLightHaptic() override { ++haptics; }
    // The language's words by key; a key not here has no translation.
    std::map<std::string, std::string, std::less<>> words;
    std::string Localize(std::string_view key) const override {
        auto it = words.find(key);
        return it == words.end() ? std::string() : it->second;
    }
};

class MetaTest : public ::testing::Test {
protected:
    MetaTest() {
        Tweens::ResetMain();
        Canvas::SetScreenSize({1080, 1920});
        app.AddHook(App::Phase::AfterRoutines, [this] {
            Tweens::Main().Update(world.frameTime().deltaTime, world.frameTime().unscaledDeltaTime);
        });
        motion::InstallTweenCleanup(world);
        canvasObject = world.Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
    }
    ~MetaTest() override { Tweens::ResetMain(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame(1.0 / 60);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    GameObject* Element(const std::string& name, Transform* parent, Vec2 pos = {0, 0},
                        Vec2 size = {100, 100}) {
        GameObject* go = world.Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }
    Transform* canvas() { return canvasObject->transform(); }

    ScratchSave save;
    World world;
    WorldScope scope{world};
    App app{world};
    RecordingService service;
    ScopedServiceInstance serviceScope{service};
    FakeHost host;
    ScopedEconomyHost hostScope{host};
    GameObject* canvasObject = nullptr;
};

}  // namespace sh::game::testing
