#pragma once
// Boss models as data ("BossGiant/Boss_{k}", "BossGiant/Default"): a stickman skeleton, the
// capsules and spheres on each bone, props, ragdoll parts, aim points, the six clips and the
// fight's flags. BuildBoss makes the scene object (hidden meshes headless) with its
// BossReferences, Animator and Ragdoll on the World's physics.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "game/content/ModelDesc.h"

namespace sh {
class World;
class Transform;
class GameObject;
class AnimationClip;
class AnimatorController;
class PhysicsWorld;
}  // namespace sh

namespace sh::game {

class BossReferences;

struct BossBone {
    std::string name, parent;
    Vec3 at;
};
struct BossBoneModel {
    std::string bone;
    ModelDesc model;
};
struct BossRagdollPart {
    std::string bone, parent;
    Collider collider;
    float mass = 1;
    Vec3 anchor;
};
struct BossFlags {
    bool canPlayHitAnim = true, canShakeScreen = true, shakeWithKillVFX = false, damageGlowWithKillVFX = false;
    int animIndex = 0;
    bool canTriggerMaskedIdle = false;
    float maskedIdleDelay = 0;
    bool canDisablePropsAfterKilling = true;
    float landingDelay = 1.4f, killDelay = 0.4f, delayToIdle = -1;
    Vec3 rotationDuringAttack;
    Color icon = Color::White();
    bool killFX = true;  // the burst of its kick
};

struct BossDesc {
    std::string name;
    std::vector<BossBone> bones;
    std::vector<BossBoneModel> parts, props;
    std::vector<BossRagdollPart> ragdoll;
    std::vector<std::string> targets;
    std::vector<Vec3> targetOffsets;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    // Map icons (image resources, content/ui/bosses): the boss's own first; the default boss
    // has one per tint of its rainbow, in `tints`.
    std::vector<std::string> icons;
    std::vector<Color> tints;
    // Without references the template is no fighter (it is hidden and the default boss fights).
    std::optional<BossFlags> references;

    // "Hips/Spine/Chest" for "Chest"; empty for an unknown bone.
    std::string PathOf(std::string_view bone) const;
};

// Null for a missing resource (quietly: most levels have none) or a broken one (logged).
std::shared_ptr<const BossDesc> LoadBossDesc(std::string_view resourcePath);
std::shared_ptr<const BossDesc> ParseBossDesc(const std::string& text, std::string_view what);

// The six states (Land first), the fight's parameters and transitions.
std::shared_ptr<const AnimatorController> BossController(const BossDesc& desc);

// The boss under `parent`, inactive. `physics` null leaves out the ragdoll.
GameObject* BuildBoss(World& world, const BossDesc& desc, Transform* parent, bool withMeshes,
                      PhysicsWorld* physics);

}  // namespace sh::game
