/*
 * Moves the camera in two ways. One component steps it toward or away from its parent, by tween or
 * at once, and remembers the button's zoom state between sessions. The other moves a rig after a
 * target: each LateUpdate builds a goal from target and offset, clamps it to the ground area to be
 * framed, and damps toward it. The static isCameraZoomingOut flag suspends that following until
 * UpdateOffset clears it.
 */
#include "game/core/CameraController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/motion/Motion.h"
#include "engine/visual/CameraComponent.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/services/SaveManager.h"

namespace sh::game {

void CameraController::Awake() {
    if (GameManager::gm) GameManager::gm->cam = this;
}

void CameraController::OnDestroy() {
    // A camera that has registered itself since then keeps its place.
    if (GameManager::gm && GameManager::gm->cam == this) GameManager::gm->cam = nullptr;
}

void CameraController::Start() {
    if (SaveManager::LoadInt(KEY_ZOOM, 0) == 1) {
        // The button toggles, so the state is set to zoomed in first to make the call land on
        // zoomed out. isInit makes that call jump instead of tween.
        isInit = true;
        isZoomedOut = false;
        ZoomOutButton();
        isInit = false;
    }
}

// Unit vector from the parent to the camera. Without a parent, or sitting on it, the result is
// zero, which turns the zooms into moves of no length instead of dividing by zero.
Vec3 CameraController::DirectionFromParent() const {
    Transform* parent = transform()->parent();
    if (!parent) return {};
    Vec3 d = transform()->position() - parent->position();
    float len = d.Length();
    return len < 0.00001f ? Vec3{} : d / len;
}

void CameraController::ZoomOut(bool flag, bool useBoostedZoomFactor) {
    const float m = useBoostedZoomFactor ? boostedZoomOutMag : zoomOutMag;
    // A magnitude of 2 moves the camera 15 units with the flag and 2 without.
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
    // A press during the tween would start from a halfway position, and zooming in would then no
    // longer undo zooming out.
    if (isZooming) return;
    isZooming = true;
    GameManager* gm = GameManager::gm;
    const int n = gm ? gm->visualLevelNumber() : 1;
    const int a = gm ? gm->LevelAttempts() : 1;
    // Built before the toggle below, because it names the action about to happen, as in
    // "Menu:Level_3:Attempt_2:ZoomOut".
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
    // The handle guards against the controller being destroyed before the tween completes.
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
    // Snapping puts the rig straight on its clamped goal, so play does not open with a drift.
    // Without it, the gap laid out in the scene becomes the offset to keep.
    if (Target && snapToTarget) {
        camTransform->SetPosition(Target->position());
        camTransform->SetPosition(Goal());
        Offset = {};
        return;
    }
    if (Target) Offset = camTransform->position() - Target->position();
}

// Needs a non-null Target, which both callers check. Without a framed camera or bounds it is a
// plain follow.
Vec3 CameraFollow::Goal() const {
    Vec3 goal = Target->position() + Offset;
    if (!framedCamera || !bounds) return goal;
    const std::optional<FramingBounds> b = bounds();
    if (!b) return goal;
    const Transform* cam = framedCamera->transform();
    RigView view;
    view.offset = cam->position() - camTransform->position();
    view.rotation = cam->rotation();
    view.fieldOfView = framedCamera->fieldOfView;
    view.aspect = framedCamera->aspect();
    return ClampToFraming(goal, view, *b, framingMargin, framingTopRow);
}

void CameraFollow::LateUpdate() {
    if (isCameraZoomingOut || !Target || !camTransform) return;
    camTransform->SetPosition(
        SmoothDamp(camTransform->position(), Goal(), velocity, SmoothTime, time().deltaTime));
}

namespace {

// Where the screen row `ndcY` meets the ground, as a z offset from the rig; none when the row
// looks at or above the horizon.
std::optional<float> GroundRowZ(const RigView& v, float groundDepth, float ndcY) {
    // Casts a ray through the row, with -1 the bottom edge and 0 the middle, and stretches it
    // until it has dropped groundDepth. With depth 10, a direction of (0, -1, 0.5) and offset.z
    // -8, t is 10 and the row lands at z -3.
    const float tanY = std::tan(v.fieldOfView * 0.5f * kDeg2Rad);
    const Vec3 dir = v.rotation * Vec3{0, ndcY * tanY, 1};
    if (dir.y > -1e-4f) return std::nullopt;
    const float t = groundDepth / -dir.y;
    return v.offset.z + dir.z * t;
}

// The target on one axis kept within [lo, hi], or the middle when the window is inverted.
float Keep(float value, float lo, float hi) {
    // The window inverts when the view is larger than the bounds. Keep(9, 4, 2) gives 3;
    // std::clamp is undefined for lo > hi.
    if (lo > hi) return 0.5f * (lo + hi);
    return std::clamp(value, lo, hi);
}

}  // namespace

// Finds the rig position nearest the target that keeps the view within the bounds plus margin; the
// bounds' y is world z. With the bottom row at -3, bounds.min.y -20 and margin 1, lo is -18, where
// the bottom row shows z -21.
Vec3 ClampToFraming(Vec3 target, const RigView& view, const FramingBounds& bounds, float margin,
                    float topRow) {
    const float height = view.offset.y;  // the camera above the ground the rig stands on
    if (height <= 0) return target;
    Vec3 out = target;
    const std::optional<float> bottom = GroundRowZ(view, height, -1);
    const std::optional<float> top = GroundRowZ(view, height, topRow);
    const std::optional<float> middle = GroundRowZ(view, height, 0);
    if (!bottom || !middle) return target;  // looking at the sky: nothing to keep to
    const float lo = bounds.min.y - margin - *bottom;
    // A top row above the horizon meets no ground, so only the near edge limits z.
    const float hi = top ? bounds.max.y + margin - *top : std::numeric_limits<float>::infinity();
    out.z = Keep(target.z, lo, hi);
    // Half the width of the ground seen along the screen's middle row.
    const float tanY = std::tan(view.fieldOfView * 0.5f * kDeg2Rad);
    const Vec3 mid = view.rotation * Vec3{0, 0, 1};
    // height / -mid.y is the distance along the centre ray, and `middle` having a value ensures
    // mid.y is below zero. Height 10, mid.y -0.5, aspect 0.5 and tanY 0.5 give 20 * 0.5 * 0.5 = 5.
    const float halfWidth = height / -mid.y * view.aspect * tanY;
    out.x = Keep(target.x, bounds.min.x - margin + halfWidth, bounds.max.x + margin - halfWidth);
    return out;
}

// Backs the rig away along its view direction, then measures the offset again; with the old one,
// following would pull the rig back in.
void CameraFollow::UpdateOffset() {
    if (!camTransform || !Target) return;
    camTransform->SetPosition(camTransform->position() - camTransform->forward() * zoomLevel);
    Offset = camTransform->position() - Target->position();
    isCameraZoomingOut = false;
}

// A critically damped spring whose velocity the caller must keep between calls. `e` approximates
// exp(-x): smoothTime 0.5 and dt 0.25 give x = 1 and e = 0.368, so from rest about 26% of the gap
// closes in that step.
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
    // A positive dot product means the step went beyond the target as seen from the start. Landing
    // on it also zeroes the velocity, so the next step does not carry on past.
    if (toTarget.x * toOut.x + toTarget.y * toOut.y + toTarget.z * toOut.z > 0) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : Vec3{};
    }
    return out;
}

}  // namespace sh::game
