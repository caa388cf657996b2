#pragma once
// Drag and tap on the island map: the camera slides along the map's depth axis under the
// finger (within the map's range), and a short press that starts and ends on a node without
// sliding taps that node. Pointer positions are measured in tenths of the screen height, y up.

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/motion/Motion.h"

namespace sh {
class CameraComponent;
class Transform;
}  // namespace sh

namespace sh::game {

class SagaMap3DHandler;
class SagaMap3DNode;

class SagaMap3DInput : public Behaviour {
public:
    float _panSpeed = 8.5f;
    float dragSpeed = 14;
    float _decaySpeed = 0;  // kept for the record; not used
    Transform* _objectToPan = nullptr;  // the camera's transform
    float _targetFocusOffset = 3.0f;
    bool _canPan = false;
    float _maxClickThreshold = 0.35f;  // seconds
    float dragThreshold = 0.2f;        // tenths of the screen height

    // Runtime.
    Vec3 _dragStartPosition, _dragCurrentPosition;
    float _zOffset = 0;
    CameraComponent* camera = nullptr;
    Transform* camTransform = nullptr;
    SagaMap3DHandler* handler = nullptr;
    float _minZ = 0, _maxZ = 0;
    Vec2 _firstClickPosition;
    float _timeSinceClick = 0;
    bool _startedClickOnNode = false;
    float _dragDistance = 0;
    bool _startedDrag = false;

    void Init(Transform* firstObject, CameraComponent* cam, float minZ, float maxZ, SagaMap3DHandler* handler);
    void PanToObject(Transform* target, float duration, Ease ease);
    void PanToObject(Transform* target);
    void ToggleInteractability(bool state);
    // The camera depth that focuses on `target`, clamped as a glide is.
    float FocusDepth(Transform* target) const;

    // The node under a screen point (normalised, y down), or null.
    SagaMap3DNode* NodeAt(Vec2 normalised) const;

    void Update() override;

private:
    static Vec3 TouchPosition(Vec2 normalised);
    void KillPan();
    bool pressed_ = false;
    Tween pan_;
};

}  // namespace sh::game
