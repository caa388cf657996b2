/*
 * Builds the runner's figures out of nested bones and gives them movement, either from clips or
 * from a ragdoll. BuildStickman lays out the skeleton under a child named Model, and both the clip
 * paths in RunnerAnimator and the part paths in AddStickmanRagdoll start below that child, at
 * Hips. Renaming or reparenting a bone therefore means changing all three. The same size constants
 * feed bones, meshes, colliders and the walk's hip height, so the figure keeps its proportions
 * when one changes.
 */
#include "game/runner/Stickman.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/visual/AnimationClip.h"
#include "engine/visual/AnimatorController.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/Ragdoll.h"

namespace sh::game {

namespace {

constexpr float kLeg = 0.9f, kTorso = 0.8f, kArm = 0.75f, kLimb = 0.11f, kHead = 0.27f;

// The mesh hangs on an object of its own under the bone, so `at` can shift it off the joint while
// the bone's rotation still carries it.
void AddPart(World& world, Transform* bone, MeshData data, const std::shared_ptr<Material>& m, Vec3 at) {
    GameObject* o = world.Create("Mesh", bone);
    o->transform()->SetLocalPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(std::make_shared<const MeshData>(std::move(data)));
    r->SetSharedMaterial(m);
}

Transform* Bone(World& world, Transform* parent, const char* name, Vec3 at) {
    GameObject* b = world.Create(name, parent);
    b->transform()->SetLocalPosition(at);
    return b->transform();
}

}  // namespace

GameObject* BuildStickman(World& world, Transform* parent, const char* name, const StickmanLook& look,
                          bool withMeshes) {
    GameObject* root = world.Create(name, parent);
    // Scale sits on the root alone, so bone offsets and clip keys below stay in unscaled units.
    root->transform()->SetLocalScale(Vec3::One() * look.scale);
    GameObject* model = world.Create("Model", root->transform());
    Transform* m = model->transform();
    // Hips stand one leg length up, which puts the ends of the shins at y 0: 0.9 - 0.45 - 0.45.
    Transform* hips = Bone(world, m, "Hips", {0, kLeg, 0});
    Transform* spine = Bone(world, hips, "Spine", {0, 0.05f, 0});
    Transform* chest = Bone(world, spine, "Chest", {0, kTorso * 0.5f, 0});
    // Stacked offsets put this joint at 0.9 + 0.05 + 0.4 + 0.45 = 1.8, and the head sphere on it
    // tops out at 1.8 + 2 * 0.27 = 2.34 before scaling.
    Transform* head = Bone(world, chest, "Head", {0, kTorso * 0.5f + 0.05f, 0});
    Transform* armL = Bone(world, chest, "ArmL", {0.26f, kTorso * 0.4f, 0});
    Transform* armR = Bone(world, chest, "ArmR", {-0.26f, kTorso * 0.4f, 0});
    Transform* foreL = Bone(world, armL, "ForearmL", {0, -kArm * 0.5f, 0});
    Transform* foreR = Bone(world, armR, "ForearmR", {0, -kArm * 0.5f, 0});
    Transform* legL = Bone(world, hips, "LegL", {0.12f, 0, 0});
    Transform* legR = Bone(world, hips, "LegR", {-0.12f, 0, 0});
    Transform* shinL = Bone(world, legL, "ShinL", {0, -kLeg * 0.5f, 0});
    Transform* shinR = Bone(world, legR, "ShinR", {0, -kLeg * 0.5f, 0});
    // Made with or without meshes, so a figure without them still has the point at the end of the
    // right forearm.
    GameObject* hand = world.Create("Hand", foreR);
    hand->transform()->SetLocalPosition({0, -kArm * 0.5f, 0.05f});
    if (withMeshes) {
        auto body = std::make_shared<Material>();
        body->color = look.body;
        auto limbs = std::make_shared<Material>();
        limbs->color = look.limbs;
        AddPart(world, hips, mesh::Sphere(kLimb * 1.5f, 12, 8), limbs, {});
        AddPart(world, spine, mesh::Capsule(kLimb * 1.3f, kTorso, 12, 6), body, {0, kTorso * 0.42f, 0});
        AddPart(world, head, mesh::Sphere(kHead, 16, 10), body, {0, kHead, 0});
        // Each piece is centred halfway down its half limb and asked for kLimb longer than the
        // joint spacing, 0.485 against 0.375 for arms, so neighbours overlap and cover the joint
        // when it bends.
        for (Transform* t : {armL, armR, foreL, foreR})
            AddPart(world, t, mesh::Capsule(kLimb * 0.85f, kArm * 0.5f + kLimb, 10, 4), body, {0, -kArm * 0.25f, 0});
        for (Transform* t : {legL, legR, shinL, shinR})
            AddPart(world, t, mesh::Capsule(kLimb, kLeg * 0.5f + kLimb, 10, 4), limbs, {0, -kLeg * 0.25f, 0});
    }
    return root;
}

std::shared_ptr<const AnimatorController> RunnerAnimator() {
    // Built once, on the first call, and then shared; it is handed out as const because a change
    // would reach the other figures using it.
    static std::shared_ptr<const AnimatorController> shared = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddTrigger("Walk");
        c->AddTrigger("Sad");
        c->AddTrigger("Jump");
        c->AddBool("Shoot");
        c->AddBool("Switch");
        c->AddFloat("WeaponIndex");
        const char* m = "";
        (void)m;
        // The spine key at 1.6 repeats the one at 0, so the loop closes without a jump.
        auto idle = ClipBuilder("Idle", 1.6f)
                        .Loop()
                        .Interpolate(Interpolation::Smooth)
                        .Rotation("Hips/Spine", 0, {2, 0, 0})
                        .Rotation("Hips/Spine", 0.8f, {5, 0, 0})
                        .Rotation("Hips/Spine", 1.6f, {2, 0, 0})
                        .Rotation("Hips/Spine/Chest/ArmL", 0, {0, 0, 10})
                        .Rotation("Hips/Spine/Chest/ArmR", 0, {0, 0, -10})
                        .Build();
        // Walk and Shoot come from the same leg keys and differ only in the arms, so the gait
        // matches when the controller blends between them. At time 0 side is 1: the left leg turns
        // -35, the right 35, and only the left knee bends, by 40; at 0.3 the two swap.
        auto walkClip = [](const char* name, bool armsUp) {
            ClipBuilder b(name, 0.6f);
            b.Loop().Interpolate(Interpolation::Smooth);
            const float t[] = {0, 0.15f, 0.3f, 0.45f, 0.6f};
            const float side[] = {1, 0, -1, 0, 1};
            for (int i = 0; i < 5; ++i) {
                b.Rotation("Hips/LegL", t[i], {-35 * side[i], 0, 0});
                b.Rotation("Hips/LegR", t[i], {35 * side[i], 0, 0});
                // max stops the knee from bending the wrong way when side changes sign.
                b.Rotation("Hips/LegL/ShinL", t[i], {40 * std::max(0.0f, side[i]), 0, 0});
                b.Rotation("Hips/LegR/ShinR", t[i], {40 * std::max(0.0f, -side[i]), 0, 0});
                // The key replaces the bone's local position, so it must include kLeg; the hips
                // dip from 0.9 to 0.84 at full stride.
                b.Position("Hips", t[i], {0, kLeg - 0.06f * std::abs(side[i]), 0});
                if (armsUp) {
                    b.Rotation("Hips/Spine/Chest/ArmR", t[i], {-80, 0, 0});
                    b.Rotation("Hips/Spine/Chest/ArmR/ForearmR", t[i], {-10, 0, 0});
                    b.Rotation("Hips/Spine/Chest/ArmL", t[i], {-70, 0, -15});
                    b.Rotation("Hips/Spine/Chest/ArmL/ForearmL", t[i], {-30, 0, 0});
                } else {
                    // Each arm swings against the leg on its own side.
                    b.Rotation("Hips/Spine/Chest/ArmL", t[i], {30 * side[i], 0, 8});
                    b.Rotation("Hips/Spine/Chest/ArmR", t[i], {-30 * side[i], 0, -8});
                }
            }
            return b.Build();
        };
        auto sad = ClipBuilder("Sad", 1.0f)
                       .Interpolate(Interpolation::Smooth)
                       .Rotation("Hips/Spine", 0, {0, 0, 0})
                       .Rotation("Hips/Spine", 1.0f, {35, 0, 0})
                       .Rotation("Hips/Spine/Chest/Head", 1.0f, {30, 0, 0})
                       .Rotation("Hips/Spine/Chest/ArmL", 1.0f, {0, 0, 4})
                       .Rotation("Hips/Spine/Chest/ArmR", 1.0f, {0, 0, -4})
                       .Build();
        auto jump = ClipBuilder("Jump", 0.6f)
                        .Interpolate(Interpolation::Smooth)
                        .Rotation("Hips/Spine/Chest/ArmL", 0, {0, 0, 10})
                        .Rotation("Hips/Spine/Chest/ArmL", 0.3f, {0, 0, 160})
                        .Rotation("Hips/Spine/Chest/ArmR", 0, {0, 0, -10})
                        .Rotation("Hips/Spine/Chest/ArmR", 0.3f, {0, 0, -160})
                        .Rotation("Hips/LegL", 0.3f, {-60, 0, 0})
                        .Rotation("Hips/LegL/ShinL", 0.3f, {90, 0, 0})
                        .Rotation("Hips/LegR", 0.3f, {-60, 0, 0})
                        .Rotation("Hips/LegR/ShinR", 0.3f, {90, 0, 0})
                        .Build();
        c->AddState("Idle", idle);
        c->AddState("Walk", walkClip("Walk", false));
        c->AddState("Shoot", walkClip("Shoot", true));
        c->AddState("Sad", sad).loop = StateLoop::Once;
        c->AddState("Jump", jump).loop = StateLoop::Once;
        // Walk, Sad and Jump can interrupt whatever plays, while the Shoot flag acts only between
        // Walk and Shoot: set during Idle, it waits until Walk has been entered.
        c->AddAnyStateTransition("Walk", 0.15f).When("Walk");
        c->AddTransition("Walk", "Shoot", 0.1f).When("Shoot");
        c->AddTransition("Shoot", "Walk", 0.1f).When("Shoot", ConditionMode::IfNot);
        c->AddAnyStateTransition("Sad", 0.2f).When("Sad");
        c->AddAnyStateTransition("Jump", 0.1f).When("Jump");
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return shared;
}

Ragdoll* AddStickmanRagdoll(GameObject* figure, PhysicsWorld* physics) {
    Transform* model = figure->transform()->Find("Model");
    if (!model || !physics) return nullptr;
    auto* rag = model->gameObject()->AddComponent<Ragdoll>();
    // Bodies aren't made at start; code that lets the figure fall has to build the ragdoll first.
    rag->buildOnStart = false;
    // The pelvis carries the legs and the torso, the torso the head and the arms, so every
    // piece of the figure goes down together.
    rag->AddPart(RagdollPart::Root("Hips", Collider::Sphere(kLimb * 1.5f), 2));
    rag->AddPart(RagdollPart::Limb("Hips/Spine", Collider::Capsule(kLimb * 1.3f, kTorso * 0.8f, {0, kTorso * 0.46f, 0}), 3,
                                   "Hips", {}));
    // Chest, forearms and shins get no part of their own; head and arms join to the spine's body,
    // and the skipped bones follow their parents.
    rag->AddPart(RagdollPart::Limb("Hips/Spine/Chest/Head", Collider::Sphere(kHead, {0, kHead, 0}), 1, "Hips/Spine", {}));
    rag->AddPart(RagdollPart::Limb("Hips/LegL", Collider::Capsule(kLimb, kLeg * 0.5f, {0, -kLeg * 0.3f, 0}), 1, "Hips", {}));
    rag->AddPart(RagdollPart::Limb("Hips/LegR", Collider::Capsule(kLimb, kLeg * 0.5f, {0, -kLeg * 0.3f, 0}), 1, "Hips", {}));
    rag->AddPart(RagdollPart::Limb("Hips/Spine/Chest/ArmL", Collider::Capsule(kLimb, kArm * 0.5f, {0, -kArm * 0.25f, 0}),
                                   0.7f, "Hips/Spine", {}));
    rag->AddPart(RagdollPart::Limb("Hips/Spine/Chest/ArmR", Collider::Capsule(kLimb, kArm * 0.5f, {0, -kArm * 0.25f, 0}),
                                   0.7f, "Hips/Spine", {}));
    return rag;
}

}  // namespace sh::game
