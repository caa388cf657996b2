#include "game/runner/RunnerParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/tween/TweenManager.h"
#include "engine/render/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/Ragdoll.h"
#include "engine/visual/TextMesh.h"
#include "game/runner/RunnerRules.h"

namespace sh::game {

void Multiplier::InitMultiplier(float value, Color color) {
    multiplierValue = value;
    for (TextMesh* t : multiplierTexts) t->SetText(runner::GateLabel(value));
    for (MeshRenderer* r : _renderers) r->tint = color;
}

void Multiplier::Update() {
    GameObject* r = runner.Get();
    if (!r) return;
    const float ahead = transform()->position().z - r->transform()->position().z;
    const float alpha = runner::GateLabelAlpha(ahead, labelReach, labelFade);
    for (TextMesh* t : multiplierTexts)
        if (t) {
            t->color.a = alpha;
            if (t->gameObject()->activeSelf() != (alpha > 0)) t->gameObject()->SetActive(alpha > 0);
        }
}

void Multiplier::Interact() {
    isUsed = true;
    for (MeshRenderer* r : _renderers) r->tint = _activeColor;
    // The crossed gate flashes; its value has been taken, so its label and glass fold away at
    // once: the camera rides behind the runner, and a gate left standing would pass between
    // them and fill the view. Shrinking fastest at first, it is gone before the runner is a
    // couple of steps past it.
    for (TextMesh* t : multiplierTexts)
        if (t) motion::DOScale(t->transform(), Vec3::Zero(), kFoldDuration).SetEase(Ease::OutQuad);
    for (MeshRenderer* r : _renderers)
        if (r)
            motion::DOScale(r->transform(), Vec3::Zero(), kFoldDuration)
                .SetEase(Ease::OutQuad)
                .OnComplete([o = r->gameObject()] { o->SetActive(false); });
}

void EnemyStickman::Kill(Vec3 direction, float force, float delay, bool showRagdoll) {
    (void)delay;
    if (!isAlive) return;
    isAlive = false;
    if (_impostor) _impostor->SetActive(false);
    if (breakVfx) {
        breakVfx->transform()->SetParent(nullptr, true);
        breakVfx->SetActive(true);
        Transform* t = breakVfx->transform();
        if (showRagdoll && ragdoll) {
            ragdoll->SetRagdoll(true);  // built now, its bodies falling from the figure's pose
            const Vec3 push = direction * (force * 0.35f) + Vec3{0, force * 0.3f, 0};
            for (size_t p = 0; p < ragdoll->PartCount(); ++p) ragdoll->AddImpulse(p, push * (p == 0 ? 3.0f : 1.0f));
        } else {
            // Knocked away: a hop back along the hit, toppling flat, then gone.
            const Vec3 to = t->position() + direction * (force * 0.22f);
            Tweens::Main()
                .Jump([t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); }, to, force * 0.1f, 1, 0.6f)
                .SetEase(Ease::OutQuad)
                .SetTarget(t);
            motion::DOLocalRotate(t, t->localEulerAngles() + Vec3{-85, 0, 0}, 0.5f).SetEase(Ease::OutQuad);
        }
        auto* fallen = breakVfx->AddComponent<FallenStickman>();
        fallen->runner = runner;
        fallen->hips = t->Find("Model/Hips");
        world().Destroy(breakVfx, 3.0f);
    }
    world().Destroy(gameObject());
}

namespace {
// True once the runner is level with `z` (a little short of it).
bool RunnerReached(const Handle<GameObject>& runner, float z) {
    GameObject* r = runner.Get();
    return r && z <= r->transform()->position().z + FallenStickman::kFoldAhead;
}
// Shrinks a figure's meshes to nothing, then removes it. The meshes shrink, not the bones:
// a ragdoll keeps writing the bones' poses.
void FoldAway(GameObject* figure) {
    for (MeshRenderer* m : figure->GetComponentsInChildren<MeshRenderer>(false))
        motion::DOScale(m->transform(), Vec3::Zero(), FallenStickman::kFoldDuration).SetEase(Ease::OutQuad);
    figure->world().Destroy(figure, FallenStickman::kFoldDuration);
}
}  // namespace

void EnemyStickman::Update() {
    if (!isAlive || !RunnerReached(runner, transform()->position().z)) return;
    isAlive = false;  // out of the run: no kill box takes it now
    FoldAway(gameObject());
}

void FallenStickman::Update() {
    if (folding || !hips || !RunnerReached(runner, hips->position().z)) return;
    folding = true;
    FoldAway(gameObject());
}

}  // namespace sh::game
