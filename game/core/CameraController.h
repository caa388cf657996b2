#pragma once
// The level camera under its rig: pulls back along the line from the rig as the hole grows,
// and the player's zoom toggle between a near and a far view, remembered in "ZoomValue".

#include <functional>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {
class CameraComponent;
}

namespace sh::game {

class CameraController : public Behaviour {
public:
    static constexpr const char* KEY_ZOOM = "ZoomValue";

    float zoomOutMag = 2.5f;
    float boostedZoomOutMag = 1.5f;
    float zoomOutButtonMag = 5;
    bool isZoomedOut = false;
    bool isZooming = false;
    bool isInit = false;

    // An animated step out (0.5 s); `flag` makes it 7.5 steps.
    void ZoomOut(bool flag, bool useBoostedZoomFactor);
    void InstantZoomOut(bool useBoostedZoomFactor);
    void ZoomOutButton();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Unit vector from the rig to the camera; zero when they coincide.
    Vec3 DirectionFromParent() const;

private:
    Routine ZoomOutRoutine(Vec3 delta);
};

// The ground rectangle (x, z) a follower keeps its view on.
struct FramingBounds {
    Vec2 min, max;
};

// A camera as seen from its rig: offset and turn relative to the rig, which stands on the
// ground. The camera may pitch but not yaw or roll.
struct RigView {
    Vec3 offset;
    Quat rotation;
    float fieldOfView = 60;  // vertical, degrees
    float aspect = 1;
};

// Where the rig may stand near `target` so the view keeps to `bounds` grown by `margin`: the
// bottom edge of the screen and the row `topRow` (-1 bottom .. 1 top; the rows above it sit
// under the interface) stay on it, and so do the sides of the screen's middle row. On an axis
// where the view is larger than the bounds the rig stands at their centre.
Vec3 ClampToFraming(Vec3 target, const RigView& view, const FramingBounds& bounds, float margin,
                    float topRow = 1);

// Keeps a transform at a fixed offset from a target with critically damped smoothing.
class CameraFollow : public Behaviour {
public:
    static CameraFollow* Instance;
    static bool isCameraZoomingOut;

    Transform* Target = nullptr;
    Transform* camTransform = nullptr;  // this object's transform when null
    Vec3 Offset;
    float SmoothTime = 0.3f;
    Vec3 velocity;
    float zoomLevel = 2;
    // At start the follower moves onto the target (offset zero) instead of keeping its distance.
    bool snapToTarget = false;
    // Optional framing: the rig's child camera and the ground it keeps in view (read every
    // frame, so a level placed later is picked up).
    CameraComponent* framedCamera = nullptr;
    std::function<std::optional<FramingBounds>()> bounds;
    float framingMargin = 1;
    float framingTopRow = 1;

    void UpdateOffset();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Vec3 Goal() const;
};

// The engine-style critically damped spring toward `target`.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

}  // namespace sh::game
