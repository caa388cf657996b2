/*
 * Turns pointer presses into camera slides and node taps for the island map. Init must run first:
 * it supplies the camera and the depth range, and until a camera is set Update and both
 * PanToObject forms do nothing. Update follows one press from button down to release, moving the
 * camera while held, and passes a qualifying tap to the handler, whose node list NodeAt searches.
 * Glides and drags both write the camera's z, so a new press or a new focus first kills the
 * running glide.
 */
#include "game/sagamap/SagaMap3DInput.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/visual/CameraComponent.h"
#include "game/sagamap/SagaMap3DHandler.h"
#include "game/sagamap/SagaMap3DNode.h"
#include "game/sagamap/SagaMapTweens.h"
#include "game/ui/Utils.h"

namespace sh::game {

namespace {
// A node takes taps within this distance of its centre, from the ground up to its stars.
constexpr float kNodeRadius = 1.7f;
constexpr float kNodeHeight = 3.2f;

// Distance along the ray to the upright cylinder of radius r from y0 to y1 around c; < 0 if none.
float RayCylinder(const Ray& ray, Vec3 c, float r, float y0, float y1) {
    const float ox = ray.origin.x - c.x, oz = ray.origin.z - c.z;
    const float dx = ray.direction.x, dz = ray.direction.z;
    const float a = dx * dx + dz * dz;
    float best = -1;
    // A nearly vertical ray has a close to 0, which would break the division by 2a, so only the
    // cap test below can hit then.
    if (a > 1e-8f) {
        const float b = 2 * (ox * dx + oz * dz), cc = ox * ox + oz * oz - r * r;
        const float disc = b * b - 4 * a * cc;
        if (disc >= 0) {
            const float s = std::sqrt(disc);
            for (float t : {(-b - s) / (2 * a), (-b + s) / (2 * a)}) {
                const float y = ray.origin.y + ray.direction.y * t;
                if (t > 0 && y >= y0 && y <= y1 && (best < 0 || t < best)) best = t;
            }
        }
    }
    // The top cap (seen from above).
    if (std::abs(ray.direction.y) > 1e-6f) {
        const float t = (y1 - ray.origin.y) / ray.direction.y;
        const Vec3 p = ray.At(t);
        const float px = p.x - c.x, pz = p.z - c.z;
        if (t > 0 && px * px + pz * pz <= r * r && (best < 0 || t < best)) best = t;
    }
    return best;
}
}  // namespace

void SagaMap3DInput::Init(Transform* firstObject, CameraComponent* cam, float minZ, float maxZ, SagaMap3DHandler* h) {
    camera = cam;
    camTransform = cam ? cam->transform() : nullptr;
    _objectToPan = camTransform;
    handler = h;
    // Keeps the starting gap between camera and first object. With the object at z 10 and the
    // camera at -2 the gap is 12, so FocusDepth for a target at z 40 gives 40 - 12 - 3 = 25 before
    // clamping.
    if (camTransform && firstObject) _zOffset = firstObject->position().z - camTransform->position().z;
    // std::clamp needs ordered bounds, so minZ must not exceed maxZ.
    _minZ = minZ - 9;
    _maxZ = maxZ - 9;
}

float SagaMap3DInput::FocusDepth(Transform* target) const {
    if (!target) return camTransform ? camTransform->position().z : 0;
    const float z = target->position().z - _zOffset - _targetFocusOffset;
    // The upper bound is 99 looser than the one for dragging, so a focus may rest beyond _maxZ;
    // the next held frame of a drag clamps it back.
    return std::clamp(z, _minZ, _maxZ + 99);
}

void SagaMap3DInput::KillPan() {
    pan_.Kill();
}

void SagaMap3DInput::PanToObject(Transform* target, float duration, Ease ease) {
    if (!camTransform || !target) return;
    KillPan();
    Transform* cam = camTransform;
    // The end depth is computed once, so a target that moves later is not followed. Each step
    // rereads x and y, leaving changes made to them elsewhere intact.
    pan_ = sagamap::TweenFloatOf(
               cam->gameObject(), [cam] { return cam->position().z; },
               [cam](float z) {
                   Vec3 p = cam->position();
                   cam->SetPosition({p.x, p.y, z});
               },
               FocusDepth(target), duration)
               .SetEase(ease);
}

void SagaMap3DInput::PanToObject(Transform* target) {
    if (!camTransform || !target) return;
    KillPan();
    Vec3 p = camTransform->position();
    camTransform->SetPosition({p.x, p.y, FocusDepth(target)});
}

void SagaMap3DInput::ToggleInteractability(bool state) {
    _canPan = state;
    // Forgetting the press means a finger still down when input returns must press again. A
    // running glide continues.
    if (!state) {
        pressed_ = false;
        _startedDrag = false;
    }
}

Vec3 SagaMap3DInput::TouchPosition(Vec2 n) {
    const Vec2 screen = Input::screenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    // Scaling x by the aspect gives both axes the same unit, so dragThreshold 0.2 is 2% of the
    // screen height in any direction.
    return {n.x * aspect * 10.0f, (1.0f - n.y) * 10.0f, 0};
}

SagaMap3DNode* SagaMap3DInput::NodeAt(Vec2 n) const {
    if (!camera || !handler) return nullptr;
    const Ray ray = camera->ScreenPointToRay({n.x * static_cast<float>(camera->pixelWidth()),
                                              n.y * static_cast<float>(camera->pixelHeight())});
    SagaMap3DNode* best = nullptr;
    float bestT = std::numeric_limits<float>::max();
    for (SagaMap3DNode* node : handler->_allNodes) {
        if (!node || !node->gameObject()->activeInHierarchy()) continue;
        const Vec3 c = node->transform()->position();
        const float t = RayCylinder(ray, c, kNodeRadius, c.y - 0.5f, c.y + kNodeHeight);
        // Where cylinders overlap on screen, the one nearest along the ray wins.
        if (t > 0 && t < 999 && t < bestT) {
            bestT = t;
            best = node;
        }
    }
    return best;
}

void SagaMap3DInput::Update() {
    if (!camTransform || (!_canPan && !pressed_ && !_startedDrag)) return;
    const bool overUi = Utils::IsPointerOnUI(world());
    // The interface blocks only new presses; one begun on the map continues over it.
    if (!((_canPan && !overUi) || _startedDrag || pressed_)) return;
    if (!_canPan) {
        pressed_ = false;
        _startedDrag = false;
        return;
    }
    const Vec2 pointer = Input::pointerPosition();
    if (Input::GetMouseButtonDown()) {
        pressed_ = true;
        _dragStartPosition = TouchPosition(pointer);
        _firstClickPosition = {_dragStartPosition.x, _dragStartPosition.y};
        _timeSinceClick = 0;
        _startedDrag = false;
        _dragDistance = 0;
        _startedClickOnNode = NodeAt(pointer) != nullptr;
        KillPan();
    } else if (pressed_ && Input::GetMouseButton()) {
        _dragCurrentPosition = TouchPosition(pointer);
        const Vec2 cur{_dragCurrentPosition.x, _dragCurrentPosition.y};
        _dragDistance = (cur - _firstClickPosition).Length();
        // Once set, this stays set until release, so sliding back to the start does not restore
        // the tap.
        if (_dragDistance > dragThreshold) _startedDrag = true;
        const Vec3 movement = _dragCurrentPosition - _dragStartPosition;
        Vec3 p = camTransform->position();
        const float target = p.z - _panSpeed * movement.y;
        // Eases by frame time: a 0.1 upward move asks for -0.85 in z, and at 1/60 s k is about
        // 0.23, so the camera moves about -0.2.
        const float k = std::clamp(dragSpeed * time().smoothDeltaTime, 0.0f, 1.0f);
        p.z = std::clamp(p.z + (target - p.z) * k, _minZ, _maxZ);
        camTransform->SetPosition(p);
        _dragStartPosition = _dragCurrentPosition;
    }
    // Not an else branch, so a press and release within one frame still counts as a tap.
    if (pressed_ && Input::GetMouseButtonUp()) {
        pressed_ = false;
        SagaMap3DNode* node = NodeAt(pointer);
        const bool tap = _startedClickOnNode && _timeSinceClick <= _maxClickThreshold && node && !_startedDrag;
        _startedDrag = false;
        if (tap && handler) handler->NodeTapped(node);
    }
    _timeSinceClick += time().unscaledDeltaTime;
}

}  // namespace sh::game
