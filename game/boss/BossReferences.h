#pragma once
// What the fight needs to know of one boss model: its animator, bones, ragdoll bodies and the
// points projectiles aim at, its props, and the flags and delays of its landing and attack.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {
class Animator;
class MeshRenderer;
class Ragdoll;
class Material;
}  // namespace sh

namespace sh::game {

class BossReferences : public Behaviour {
public:
    Color iconColor = Color::White();  // the map icon's colour (icon 0)
    bool canPlayHitAnim = true;
    bool canShakeScreen = true;
    bool shakeWithKillVFX = false;
    bool damageGlowWithKillVFX = false;
    std::vector<MeshRenderer*> _renderers;
    Animator* _bossAnimator = nullptr;
    int _animIndex = 0;
    bool canTriggerMaskedIdle = false;
    float maskedIdleDelay = 0;
    std::vector<GameObject*> props;
    bool canDisablePropsAfterKilling = true;
    std::vector<Transform*> _bones;
    Ragdoll* _bossRbs = nullptr;  // one body per ragdoll part
    std::vector<Transform*> _bossTargets;
    float landingDelay = 1.4f;
    float killDelay = 0.4f;
    float delayToIdle = -1;
    GameObject* killFX = nullptr;
    std::vector<GameObject*> bullets;
    Vec3 rotationDuringAttack;
    bool isSagaMapDummy = false;
    // The body's shared material, lit up when the boss is hit.
    Material* bodyMaterial = nullptr;

    void FireBullet(int i);
    void EnableAllBullets();
    void DisableAllBullets();
};

}  // namespace sh::game
