#include "game/runner/RunnerParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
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

void Multiplier::Interact() {
    isUsed = true;
    for (MeshRenderer* r : _renderers) r->tint = _activeColor;
}

void EnemyStickman::Kill(Vec3 direction, float force, float delay, bool showRagdoll) {
    (void)delay;
    if (!isAlive) return;
    isAlive = false;
    if (_impostor) _impostor->SetActive(false);
    if (breakVfx) {
        breakVfx->transform()->SetParent(nullptr, true);
        breakVfx->SetActive(true);
        if (showRagdoll && ragdoll) {
            if (!ragdoll->IsBuilt()) ragdoll->Build();
            ragdoll->SetRagdoll(true);
            const Vec3 push = direction * (force * 0.35f) + Vec3{0, force * 0.3f, 0};
            for (size_t p = 0; p < ragdoll->PartCount(); ++p) ragdoll->AddImpulse(p, push * (p == 0 ? 3.0f : 1.0f));
        }
        world().Destroy(breakVfx, 3.0f);
    }
    world().Destroy(gameObject());
}

}  // namespace sh::game
