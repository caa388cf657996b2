#include "game/core/CameraController.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/motion/Motion.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/services/SaveManager.h"

namespace sh::game {

void CameraController::Awake() {
    if (GameManager::gm) GameManager::gm->cam = this;
}

void CameraController::OnDestroy() {
    if (GameManager::gm && GameManager::gm->cam == this) GameManager::gm->cam = nullptr;
}

void CameraController::Start() {
    if (SaveManager::LoadInt(KEY_ZOOM, 0) == 1) {
        isInit = true;
        isZoomedOut = false;
        ZoomOutButton();
        isInit = false;
    }
}

Vec3 CameraController::DirectionFromParent() const {
    Transform* parent = transform()->parent();
    if (!parent) return {};
    Vec3 d = transform()->position() - parent->position();
    float len = d.Length();
    return len < 0.00001f ? Vec3{} : d / len;
}

void CameraController::ZoomOut(bool flag, bool useBoostedZoomFactor) {
    const float m = useBoostedZoomFactor ? boostedZoomOutMag : zoomOutMag;
    const float k = flag ? 7.5f : 1.0f;
    StartCoroutine(ZoomOutRoutine(DirectionFromParent() * (m * k)));
}

Routine CameraController::ZoomOutRoutine(Vec3 delta) {
    Transform* t = transform();
    motion::DOLocalMove(t, t->localPosition() + delta, 0.5f).SetEase(Ease::Linear);
    co_await NextFrame();
}

void CameraController::InstantZoomOut(bool useBoostedZoomFactor) {
    const float m = useBoostedZoomFactor ? boostedZoomOutMag : zoomOutMag;
    transform()->SetLocalPosition(transform()->localPosition() + DirectionFromParent() * m);
}

void CameraController::ZoomOutButton() {
    if (isZooming) return;
    isZooming = true;
    GameManager* gm = GameManager::gm;
    const int n = gm ? gm->visualLevelNumber() : 1;
    const int a = gm ? gm->LevelAttempts() : 1;
    std::string event = std::string(gm && gm->started ? "Gameplay" : "Menu") + ":Level_" + std::to_string(n) +
                        ":Attempt_" + std::to_string(a) + (isZoomedOut ? ":ZoomIn" : ":ZoomOut");
    AdsAnalyticsService::Instance().DesignEvent(event);
    isZoomedOut = !isZoomedOut;
    SaveManager::SaveInt(KEY_ZOOM, isZoomedOut ? 1 : 0);
    Vec3 d = DirectionFromParent();
    if (!isZoomedOut) d = d * -1.0f;
    Transform* t = transform();
    Vec3 to = t->localPosition() + d * zoomOutButtonMag;
    if (isInit) {
        t->SetLocalPosition(to);
        isZooming = false;
        return;
    }
    motion::DOLocalMove(t, to, 0.5f).SetEase(Ease::Linear).OnComplete([h = handle<CameraController>()] {
        if (h) h->isZooming = false;
    });
}

CameraFollow* CameraFollow::Instance = nullptr;
bool CameraFollow::isCameraZoomingOut = false;

void CameraFollow::Awake() {
    ClaimSceneInstance(Instance, this);
}

void CameraFollow::OnDestroy() {
    ReleaseInstance(Instance, this);
}

void CameraFollow::Start() {
    if (!camTransform) camTransform = transform();
    if (Target && snapToTarget) camTransform->SetPosition(Target->position());
    if (Target) Offset = camTransform->position() - Target->position();
}

void CameraFollow::LateUpdate() {
    if (isCameraZoomingOut || !Target || !camTransform) return;
    Vec3 goal = Target->position() + Offset;
    camTransform->SetPosition(
        SmoothDamp(camTransform->position(), goal, velocity, SmoothTime, time().deltaTime));
}

void CameraFollow::UpdateOffset() {
    if (!camTransform || !Target) return;
    camTransform->SetPosition(camTransform->position() - camTransform->forward() * zoomLevel);
    Offset = camTransform->position() - Target->position();
    isCameraZoomingOut = false;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * e;
    Vec3 out = target + (change + temp) * e;
    // No overshoot past the target.
    Vec3 toTarget = target - current, toOut = out - target;
    if (toTarget.x * toOut.x + toTarget.y * toOut.y + toTarget.z * toOut.z > 0) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : Vec3{};
    }
    return out;
}

}  // namespace sh::game
