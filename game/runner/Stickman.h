#pragma once
// The runner's stickmen, built from capsules and spheres: the player's in blue carrying a
// weapon, the enemies in red. One skeleton (Hips, Spine, Chest, Head, arms, legs) and the
// clips the runner plays: Idle, Walk, Shoot (walking with the arms up), Sad, Jump.

#include <memory>

#include "engine/math/Math.h"

namespace sh {
class World;
class Transform;
class GameObject;
class AnimatorController;
class PhysicsWorld;
class Ragdoll;
}  // namespace sh

namespace sh::game {

struct StickmanLook {
    Color body = Color::Hex(0x3A8CFF);
    Color limbs = Color::Hex(0x2A6AD8);
    float scale = 1;
};

// The figure under `parent` ("Model" holds the skeleton); meshes only `withMeshes`.
GameObject* BuildStickman(World& world, Transform* parent, const char* name, const StickmanLook& look,
                          bool withMeshes);
std::shared_ptr<const AnimatorController> RunnerAnimator();
// A ragdoll over the figure's bones on the World's physics, built when it is needed; none without
// `physics` (a finale without its physics).
Ragdoll* AddStickmanRagdoll(GameObject* figure, PhysicsWorld* physics);

}  // namespace sh::game
