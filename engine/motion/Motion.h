#pragma once
// Tween shortcuts for scene objects and interface elements, on the main tween manager.
// Each tween targets the object it moves (kill-by-target works with the Transform,
// RectTransform, Graphic or CanvasGroup pointer) and stops touching it once it is gone.

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace sh {

class Transform;
class RectTransform;
class Graphic;
class Image;
class CanvasGroup;
class World;

namespace motion {

Tween DOMove(Transform* t, Vec3 to, float duration);
Tween DOLocalMove(Transform* t, Vec3 to, float duration);
Tween DOLocalMoveX(Transform* t, float to, float duration);
Tween DOLocalMoveY(Transform* t, float to, float duration);
Tween DOMoveY(Transform* t, float to, float duration);
Tween DORotate(Transform* t, Vec3 eulerTo, float duration, RotateMode mode = RotateMode::Shortest);
Tween DOLocalRotate(Transform* t, Vec3 eulerTo, float duration, RotateMode mode = RotateMode::Shortest);
Tween DOScale(Transform* t, float to, float duration);
Tween DOScale(Transform* t, Vec3 to, float duration);
Tween DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchRotation(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10, uint32_t seed = 1);

Tween DOAnchorPos(RectTransform* r, Vec2 to, float duration);
Tween DOAnchorPosX(RectTransform* r, float to, float duration);
Tween DOAnchorPosY(RectTransform* r, float to, float duration);
Tween DOSizeDelta(RectTransform* r, Vec2 to, float duration);

Tween DOColor(Graphic* g, Color to, float duration);
Tween DOFade(Graphic* g, float alpha, float duration);
Tween DOFade(CanvasGroup* g, float alpha, float duration);
Tween DOFillAmount(Image* image, float to, float duration);

// Kills the tweens of a target (any of the pointers above).
int DOKill(const void* target, bool complete = false);

// Makes a world kill an object's tweens when the object is destroyed.
void InstallTweenCleanup(World& world);

}  // namespace motion
}  // namespace sh
