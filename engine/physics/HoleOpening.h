#pragma once
// An opening in a ground object's body. Bodies on the falling layer drop through the ground
// inside the circle (see HoleOpeningDesc); everything else rests on it. The centre follows this object's
// Transform (x and z) at every step unless `followTransform` is off; the radius is set by the owner.

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace sh {

class PhysicsScene;

class HoleOpening : public Behaviour {
public:
    HoleOpening() = default;
    // Settings only; the ground reference is remapped when it lies in the copied tree.
    HoleOpening(const HoleOpening& other);
    ~HoleOpening() override;

    // The object whose static colliders form the ground.
    GameObject* ground() const { return ground_.Get(); }
    void SetGround(GameObject* ground);
    int fallingLayer() const { return fallingLayer_; }
    void SetFallingLayer(int layer);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    Vec2 centre() const { return centre_; }
    // Also turns following the Transform off.
    void SetCentre(Vec2 centre);
    bool followTransform = true;
    // Height of the ground's top face; the top of the ground's bounds when not given.
    std::optional<float> surfaceHeight;

    // The opening in the scene's PhysicsWorld, once there is a ground body; kNoHole before.
    HoleId holeId() const { return hole_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    friend class PhysicsScene;
    // Before each step: creates, moves or resizes the opening.
    void Apply();
    void Release();

    Handle<GameObject> ground_;
    int fallingLayer_ = 0;
    float radius_ = 0.5f;
    Vec2 centre_;
    PhysicsScene* scene_ = nullptr;
    HoleId hole_ = kNoHole;
    BodyId groundBody_ = kNoBody;
    bool warned_ = false;
};

}  // namespace sh
