/*
 * Flies a pooled weapon to a point using tweens. Shoot resets what the previous flight left
 * behind, then starts the spin, swell, jump and sideways wobble together. The end of the jump
 * calls Impact, which hides the weapon's first child, plays the burst and asks the pool to take
 * the object back. OnDisable stops tweens still running, so the object can be shot again from a
 * known state.
 */
#include "game/boss/WeaponTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/TweenManager.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/TrailRenderer.h"

namespace sh::game {

// Copies the settings but not targetNo or flying_, so a clone of a weapon in mid-flight starts
// idle.
WeaponTrail::WeaponTrail(const WeaponTrail& o)
    : Behaviour(o),
      impactVFX(o.impactVFX),
      impactScale(o.impactScale),
      trailWidth(o.trailWidth),
      initialRotationAngle(o.initialRotationAngle),
      finalRotationAngle(o.finalRotationAngle),
      initialScale(o.initialScale),
      finalScale(o.finalScale),
      flight(o.flight),
      arcMin(o.arcMin),
      arcMax(o.arcMax),
      pool(o.pool) {}

// The copied pointer still refers to the source's burst; the map turns it into the clone's own
// child.
void WeaponTrail::OnCloned(const CloneMap& map) {
    impactVFX = map.Remap(impactVFX);
}

// The first child carries the visible weapon and its sideways sway, so child order matters.
Transform* WeaponTrail::Wobble() const {
    return transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
}

void WeaponTrail::Shoot(Vec3 target, int targetID) {
    targetNo = targetID;
    flying_ = true;
    // Clearing the old points keeps a reused trail from drawing a streak from where it last
    // landed.
    for (TrailRenderer* t : gameObject()->GetComponentsInChildren<TrailRenderer>(true)) {
        t->startWidth = trailWidth;
        t->Clear();
        t->SetEmitting(true);
    }
    if (Transform* w = Wobble()) w->gameObject()->SetActive(true);
    if (impactVFX) impactVFX->gameObject()->SetActive(false);
    transform()->SetLocalEulerAngles(initialRotationAngle);
    transform()->SetLocalScale(initialScale);
    Transform* t = transform();
    motion::DOLocalRotate(t, finalRotationAngle, 0.7f, RotateMode::Beyond360).SetEase(Ease::Linear);
    // Growth ends 1.0 s after the shot, while a default flight lasts 0.64 to 0.92 s, so the weapon
    // lands still growing.
    motion::DOScale(t, finalScale, 0.7f).SetDelay(0.3f).SetEase(Ease::Linear);
    const Vec3 end = target + Vec3{Random::Range(-0.05f, 0.05f), Random::Range(-0.05f, 0.05f), 0};
    // Tying the jump to the transform lets OnDisable kill it along with the others, and the handle
    // guards against the component being gone at the end.
    Tweens::Main()
        .Jump([t] { return t->position(); }, [t](Vec3 p) { t->SetPosition(p); }, end,
              Random::Range(arcMin, arcMax), 1, flight * Random::Range(0.8f, 1.15f))
        .SetTarget(t)
        .SetEase(Ease::Linear)
        .OnComplete([h = handle<WeaponTrail>()] {
            if (WeaponTrail* self = h.Get()) self->Impact();
        });
    if (Transform* w = Wobble()) {
        // Two yoyo loops bring the child back to its starting x.
        motion::DOLocalMoveX(w, Random::Range(-0.2f, 0.2f), 0.35f).SetDelay(0.1f).SetLoops(2, LoopType::Yoyo);
    }
}

void WeaponTrail::Impact() {
    flying_ = false;
    if (Transform* w = Wobble()) w->gameObject()->SetActive(false);
    for (TrailRenderer* t : gameObject()->GetComponentsInChildren<TrailRenderer>(true)) t->SetEmitting(false);
    if (impactVFX) {
        impactVFX->gameObject()->SetActive(true);
        impactVFX->transform()->SetLocalScale(Vec3::One() * impactScale);
        impactVFX->Play();
    }
    // The one-second delay leaves time for the burst and the rest of the trail to be seen.
    if (pool) pool->Despawn(gameObject(), 1.0f);
}

void WeaponTrail::OnDisable() {
    motion::DOKill(transform());
    if (Transform* w = Wobble()) motion::DOKill(w);
    flying_ = false;
}

}  // namespace sh::game
