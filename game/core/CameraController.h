#pragma once
// The level camera under its rig: pulls back along the line from the rig as the hole grows,
// and the player's zoom toggle between a near and a far view, remembered in "ZoomValue".

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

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

    void UpdateOffset();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

// The engine-style critically damped spring toward `target`.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

}  // namespace sh::game
