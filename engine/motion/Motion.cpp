/*
 * Turns properties of transforms, interface elements and graphics into tweens on the main tween
 * manager. Each starter supplies a way to read and write the property, through Make, Punch or a
 * direct manager call, and names the animated object as the tween's target. That target is the key
 * by which DOKill and the destroy hook find the tween later. The closures hold raw pointers, so
 * they check an alive token before touching the object.
 */
#include "engine/motion/Motion.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace sh::motion {

namespace {
TweenManager& M() { return Tweens::Main(); }

// Getter/setter pair over a member of an object that may die mid-tween.
template <typename Obj, typename V, typename Get, typename Set>
Tween Make(Obj* obj, const AliveToken& alive, Get get, Set set, V to, float duration) {
    // Held weakly, so a running tween does not prolong the token's life. The object counts as dead
    // once the token is gone or reads false.
    std::weak_ptr<bool> w = alive;
    auto ok = [w] {
        auto a = w.lock();
        return a && *a;
    };
    // For a dead object the getter returns a default V, which is zero for numbers and vectors, and
    // the setter does nothing. Without these checks a tween that outlives its object would use a
    // dangling pointer.
    return M().To([obj, ok, get]() -> V { return ok() ? get(obj) : V{}; },
                  [obj, ok, set](V v) {
                      if (ok()) set(obj, v);
                  },
                  to, duration)
        .SetTarget(obj);
}

// A transform is guarded by its game object's token. The pointer is followed at once, so the
// starters below need a non-null transform.
const AliveToken& AliveOf(Transform* t) { return t->gameObject()->aliveToken(); }
}  // namespace

Tween DOMove(Transform* t, Vec3 to, float d) {
    return Make<Transform, Vec3>(t, AliveOf(t), [](Transform* x) { return x->position(); },
                                 [](Transform* x, Vec3 v) { x->SetPosition(v); }, to, d);
}
Tween DOLocalMove(Transform* t, Vec3 to, float d) {
    return Make<Transform, Vec3>(t, AliveOf(t), [](Transform* x) { return x->localPosition(); },
                                 [](Transform* x, Vec3 v) { x->SetLocalPosition(v); }, to, d);
}
Tween DOLocalMoveX(Transform* t, float to, float d) {
    return Make<Transform, float>(t, AliveOf(t), [](Transform* x) { return x->localPosition().x; },
                                  [](Transform* x, float v) {
                                      // Reads the position again on every write and replaces one
                                      // axis, so tweens on X and Y can run together and other
                                      // changes to the remaining axes survive.
                                      Vec3 p = x->localPosition();
                                      x->SetLocalPosition({v, p.y, p.z});
                                  },
                                  to, d);
}
Tween DOLocalMoveY(Transform* t, float to, float d) {
    return Make<Transform, float>(t, AliveOf(t), [](Transform* x) { return x->localPosition().y; },
                                  [](Transform* x, float v) {
                                      Vec3 p = x->localPosition();
                                      x->SetLocalPosition({p.x, v, p.z});
                                  },
                                  to, d);
}
Tween DOMoveY(Transform* t, float to, float d) {
    return Make<Transform, float>(t, AliveOf(t), [](Transform* x) { return x->position().y; },
                                  [](Transform* x, float v) {
                                      // Same one-axis write as DOLocalMoveY, but through
                                      // position() and SetPosition().
                                      Vec3 p = x->position();
                                      x->SetPosition({p.x, v, p.z});
                                  },
                                  to, d);
}

Tween DORotate(Transform* t, Vec3 e, float d, RotateMode mode) {
    std::weak_ptr<bool> w = AliveOf(t);
    auto ok = [w] { auto a = w.lock(); return a && *a; };
    // Rotations go through ToEuler rather than Make, because the manager needs `mode` to decide
    // how the angles travel to the end value.
    return M().ToEuler([t, ok] { return ok() ? t->eulerAngles() : Vec3{}; },
                       [t, ok](Vec3 v) { if (ok()) t->SetEulerAngles(v); }, e, d, mode)
        .SetTarget(t);
}
Tween DOLocalRotate(Transform* t, Vec3 e, float d, RotateMode mode) {
    std::weak_ptr<bool> w = AliveOf(t);
    auto ok = [w] { auto a = w.lock(); return a && *a; };
    // Differs from DORotate only in reading and writing the local angles; keep the pair in step.
    return M().ToEuler([t, ok] { return ok() ? t->localEulerAngles() : Vec3{}; },
                       [t, ok](Vec3 v) { if (ok()) t->SetLocalEulerAngles(v); }, e, d, mode)
        .SetTarget(t);
}
// Same factor on all three axes: 0.5 becomes (0.5, 0.5, 0.5).
Tween DOScale(Transform* t, float to, float d) { return DOScale(t, Vec3::One() * to, d); }
Tween DOScale(Transform* t, Vec3 to, float d) {
    return Make<Transform, Vec3>(t, AliveOf(t), [](Transform* x) { return x->localScale(); },
                                 [](Transform* x, Vec3 v) { x->SetLocalScale(v); }, to, d);
}

namespace {
// Shared by the three punch starters below, which differ only in the property they read and write.
// It repeats Make's alive check because the manager's Punch takes an offset, a vibrato and an
// elasticity instead of an end value.
template <typename Get, typename Set>
Tween Punch(Transform* t, Get get, Set set, Vec3 punch, float d, int vibrato, float elasticity) {
    std::weak_ptr<bool> w = AliveOf(t);
    auto ok = [w] { auto a = w.lock(); return a && *a; };
    return M().Punch([t, ok, get] { return ok() ? get(t) : Vec3{}; }, [t, ok, set](Vec3 v) { if (ok()) set(t, v); },
                     punch, d, vibrato, elasticity)
        .SetTarget(t);
}
}  // namespace

// The punch vector is in the units of the property: scale here, degrees for DOPunchRotation and
// distance for DOPunchPosition.
Tween DOPunchScale(Transform* t, Vec3 p, float d, int v, float e) {
    return Punch(t, [](Transform* x) { return x->localScale(); }, [](Transform* x, Vec3 s) { x->SetLocalScale(s); },
                 p, d, v, e);
}
Tween DOPunchRotation(Transform* t, Vec3 p, float d, int v, float e) {
    return Punch(t, [](Transform* x) { return x->localEulerAngles(); },
                 [](Transform* x, Vec3 s) { x->SetLocalEulerAngles(s); }, p, d, v, e);
}
Tween DOPunchPosition(Transform* t, Vec3 p, float d, int v, float e) {
    return Punch(t, [](Transform* x) { return x->localPosition(); },
                 [](Transform* x, Vec3 s) { x->SetLocalPosition(s); }, p, d, v, e);
}
Tween DOShakePosition(Transform* t, float d, Vec3 strength, int vibrato, uint32_t seed) {
    std::weak_ptr<bool> w = AliveOf(t);
    auto ok = [w] { auto a = w.lock(); return a && *a; };
    // Duration comes before strength here, unlike in the punch calls. The seed is handed to the
    // manager along with the vibrato.
    return M().Shake([t, ok] { return ok() ? t->localPosition() : Vec3{}; },
                     [t, ok](Vec3 v) { if (ok()) t->SetLocalPosition(v); }, d, strength, vibrato, seed)
        .SetTarget(t);
}

// From here on the animated object supplies its own alive token, and it must not be null because
// the token is read straight away.
Tween DOAnchorPos(RectTransform* r, Vec2 to, float d) {
    return Make<RectTransform, Vec2>(r, r->aliveToken(), [](RectTransform* x) { return x->anchoredPosition; },
                                     [](RectTransform* x, Vec2 v) { x->anchoredPosition = v; }, to, d);
}
Tween DOAnchorPosX(RectTransform* r, float to, float d) {
    // Writes x alone, so it can run beside DOAnchorPosY on the same element; DOAnchorPos writes
    // both axes and would compete with either.
    return Make<RectTransform, float>(r, r->aliveToken(), [](RectTransform* x) { return x->anchoredPosition.x; },
                                      [](RectTransform* x, float v) { x->anchoredPosition.x = v; }, to, d);
}
Tween DOAnchorPosY(RectTransform* r, float to, float d) {
    return Make<RectTransform, float>(r, r->aliveToken(), [](RectTransform* x) { return x->anchoredPosition.y; },
                                      [](RectTransform* x, float v) { x->anchoredPosition.y = v; }, to, d);
}
Tween DOSizeDelta(RectTransform* r, Vec2 to, float d) {
    return Make<RectTransform, Vec2>(r, r->aliveToken(), [](RectTransform* x) { return x->sizeDelta; },
                                     [](RectTransform* x, Vec2 v) { x->sizeDelta = v; }, to, d);
}

// Writes all four channels, alpha included, so a DOFade running on the same graphic would be
// overwritten or overwrite it.
Tween DOColor(Graphic* g, Color to, float d) {
    return Make<Graphic, Color>(g, g->aliveToken(), [](Graphic* x) { return x->color; },
                                [](Graphic* x, Color c) { x->color = c; }, to, d);
}
Tween DOFade(Graphic* g, float a, float d) {
    // Touches alpha alone and leaves red, green and blue to other code.
    return Make<Graphic, float>(g, g->aliveToken(), [](Graphic* x) { return x->color.a; },
                                [](Graphic* x, float v) { x->color.a = v; }, a, d);
}
// Fades the group's own alpha value; the colours of individual graphics are not written.
Tween DOFade(CanvasGroup* g, float a, float d) {
    return Make<CanvasGroup, float>(g, g->aliveToken(), [](CanvasGroup* x) { return x->alpha; },
                                    [](CanvasGroup* x, float v) { x->alpha = v; }, a, d);
}
Tween DOFillAmount(Image* image, float to, float d) {
    // The clamp matters for easings that overshoot: a step to 1.1 is stored as 1.
    return Make<Image, float>(image, image->aliveToken(), [](Image* x) { return x->fillAmount; },
                              [](Image* x, float v) { x->fillAmount = Clamp01(v); }, to, d);
}

// Matches by address, so pass the same object that was animated: the Transform for DOMove, not its
// GameObject.
int DOKill(const void* target, bool complete) { return static_cast<int>(M().KillAll(target, complete)); }

void InstallTweenCleanup(World& world) {
    // Tweens may be registered under the object, its transform or one of its behaviours, so all
    // three kinds of target are cleared. A tween with some other target is not found here and
    // relies on its alive check. The false is the `complete` flag that DOKill also forwards.
    world.SetObjectDestroyedHook([](GameObject* go) {
        M().KillAll(go, false);
        M().KillAll(go->transform(), false);
        for (auto& b : go->behaviours()) M().KillAll(b.get(), false);
    });
}

}  // namespace sh::motion
