/*
 * Runs the boot sequence as one coroutine that checks the service once a frame, and separately
 * drives a looping scale pulse. The scene load starts before the wait with its activation held
 * back, so loading and service start-up overlap.
 */
#include "game/core/BootGame.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/tween/TweenManager.h"
#include "game/config/AdsAnalyticsService.h"

namespace sh::game {

void BootGame::Start() { StartCoroutine(Boot()); }

Routine BootGame::Boot() {
    // 60 fps, no vsync and single touch are the platform defaults here.
    double elapsed = 0;
    AdsAnalyticsService& service = AdsAnalyticsService::Instance();
    service.InitializeStore();
    service.DesignEvent("FTUE:BeforeLoading");
    int next = SceneManager::ActiveSceneBuildIndex() + 1;
    auto load = SceneManager::LoadSceneAsync(SceneManager::NameOfBuildIndex(next));
    if (load) load->allowSceneActivation = false;
    // The main tween manager is made with room for 2000 tweens and 50 sequences.
    Tweens::Main();
    // Readiness is tested before the first yield, so a ready service costs no frame. Unscaled time
    // keeps the timeout running even at a time scale of 0.
    for (;;) {
        AdsAnalyticsService& s = AdsAnalyticsService::Instance();
        bool allReady = s.IsInitialized() && s.IsRemoteConfigReady() && s.IsStoreInitialized();
        if (elapsed >= timeout || allReady) break;
        elapsed += time().unscaledDeltaTime;
        co_await NextFrame();
    }
    // Also set after a timeout, so it means the wait is over, not that the service is ready.
    ready_ = true;
    AdsAnalyticsService::Instance().DesignEvent("FTUE:AfterLoading");
    if (!load) co_return;
    load->allowSceneActivation = true;
    AsyncOperation* op = load.get();  // `load` keeps it alive for the routine's lifetime
    co_await WaitUntil([op] { return op->isDone(); });
}

void Heartbeat::OnEnable() {
    Transform* t = transform();
    // One cycle lasts 1.5 s: 1.0 s of scaling and a 0.5 s rest. The target set at the end is the
    // key by which OnDisable and IsPulsing find the sequence.
    auto seq = Tweens::Main().NewSequence();
    seq.Append(motion::DOScale(t, 1.0f, 0.3f).SetEase(Ease::OutSine))
        .Append(motion::DOScale(t, 1.1f, 0.2f))
        .Append(motion::DOScale(t, 1.05f, 0.1f))
        .Append(motion::DOScale(t, 1.1f, 0.1f))
        .Append(motion::DOScale(t, 1.0f, 0.3f).SetEase(Ease::OutSine))
        .AppendInterval(0.5f)
        .SetLoops(-1)
        .SetTarget(this);
}

void Heartbeat::OnDisable() {
    Tweens::Main().KillAll(this, false);
    motion::DOKill(transform(), false);
    // Comes after both kills, so no running tween can overwrite the reset.
    transform()->SetLocalScale(Vec3::One());
}

bool Heartbeat::IsPulsing() const { return Tweens::Main().IsTweening(this); }

}  // namespace sh::game
