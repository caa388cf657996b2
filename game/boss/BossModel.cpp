/*
 * Turns a boss's JSON text into a BossDesc and that description into a scene object. Loading goes
 * through ParseBossDesc, which returns null without a template or bones and fills most other gaps
 * with defaults. BuildBoss then creates the bones, hangs meshes, props and aim points on them by
 * name, and adds the Animator, the Ragdoll and the flags. Bone names tie the sections together, so
 * a name missing from the skeleton drops its mesh, prop, aim point or ragdoll part. BossReferences
 * collects what was built for the fight to use.
 */
#include "game/boss/BossModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/visual/AnimationClip.h"
#include "engine/visual/Animator.h"
#include "engine/visual/AnimatorController.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticlePresets.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Ragdoll.h"
#include "game/boss/BossReferences.h"
#include "game/content/ContentJson.h"
#include "game/content/ModelParse.h"
#include "game/content/WeaponModels.h"

namespace sh::game {

using content_json::Json;
using namespace content_json;

// Climbs from the bone to its root by parent name and puts each name in front, so the order of the
// list doesn't matter here. For Chest under Spine under Hips the path grows from Chest to
// Spine/Chest to Hips/Spine/Chest. An unknown name on the way gives an empty path, not a partial
// one.
std::string BossDesc::PathOf(std::string_view bone) const {
    std::string path;
    std::string name(bone);
    // The count ends the climb when parents form a loop, which would otherwise never reach an
    // empty name.
    for (int guard = 0; !name.empty() && guard < 64; ++guard) {
        const BossBone* b = nullptr;
        for (const BossBone& x : bones)
            if (x.name == name) b = &x;
        if (!b) return {};
        path = path.empty() ? b->name : b->name + "/" + path;
        name = b->parent;
    }
    return path;
}

namespace {

// The bone name sits beside the model's own fields, so the same object is read twice. Entries that
// aren't objects are skipped, and a list of another type gives no models.
std::vector<BossBoneModel> ParseBoneModels(const Json& list, std::string_view what) {
    std::vector<BossBoneModel> out;
    if (!list.is_array()) return out;
    for (const Json& entry : list) {
        if (!entry.is_object()) continue;
        BossBoneModel m;
        m.bone = OptString(entry, "bone", "", what);
        m.model = ParseModel(entry, what);
        out.push_back(std::move(m));
    }
    return out;
}

Collider ParseCollider(const Json& j, std::string_view what) {
    const std::string shape = OptString(j, "shape", "sphere", what);
    const Vec3 center = OptVec3(j, "center", {}, what);
    // The data gives a box's full size while Collider::Box takes half of it per axis: 0.5 becomes
    // 0.25.
    if (shape == "box") return Collider::Box(OptVec3(j, "size", {0.5f, 0.5f, 0.5f}, what) * 0.5f, center);
    if (shape == "capsule")
        return Collider::Capsule(OptFloat(j, "radius", 0.2f, what), OptFloat(j, "height", 1, what), center);
    // A missing or unknown shape ends up here, as a sphere.
    return Collider::Sphere(OptFloat(j, "radius", 0.3f, what), center);
}

// A key may carry a position, a rotation or both for one bone at time t; a part left out adds
// nothing to that channel. The bone text goes to the builder as written, without PathOf. Without
// keys the clip is still built, with its length and no motion.
std::shared_ptr<const AnimationClip> ParseClip(const std::string& name, const Json& j, std::string_view what) {
    ClipBuilder b(name, OptFloat(j, "length", 1, what));
    b.Loop(OptBool(j, "loop", false, what));
    b.Interpolate(Interpolation::Smooth);
    if (auto keys = j.find("keys"); keys != j.end() && keys->is_array())
        for (const Json& k : *keys) {
            const std::string bone = OptString(k, "bone", "", what);
            const float t = OptFloat(k, "t", 0, what);
            if (k.contains("pos")) b.Position(bone, t, OptVec3(k, "pos", {}, what));
            if (k.contains("rot")) b.Rotation(bone, t, OptVec3(k, "rot", {}, what));
        }
    return b.Build();
}

}  // namespace

// Requires the template object and at least one bone; another section that is absent leaves its
// list empty. The label `what` is used for messages.
std::shared_ptr<const BossDesc> ParseBossDesc(const std::string& text, std::string_view what) {
    const auto doc = Parse(text, what);
    if (!doc) return nullptr;
    const auto tpl = doc->find("template");
    if (tpl == doc->end() || !tpl->is_object()) {
        Log::Error(what, ": no boss template");
        return nullptr;
    }
    auto d = std::make_shared<BossDesc>();
    d->name = OptString(*tpl, "name", "Boss", what);
    if (auto sk = tpl->find("skeleton"); sk != tpl->end() && sk->is_array())
        for (const Json& b : *sk)
            d->bones.push_back({OptString(b, "name", "", what), OptString(b, "parent", "", what),
                                OptVec3(b, "at", {}, what)});
    if (d->bones.empty()) {
        Log::Error(what, ": the boss has no skeleton");
        return nullptr;
    }
    if (auto p = tpl->find("parts"); p != tpl->end()) d->parts = ParseBoneModels(*p, what);
    if (auto p = tpl->find("props"); p != tpl->end()) d->props = ParseBoneModels(*p, what);
    // The collider's fields sit in the same object as bone, parent, mass and anchor. An empty
    // parent marks a root part, for which BuildBoss doesn't use the anchor.
    if (auto rd = tpl->find("ragdoll"); rd != tpl->end() && rd->is_array())
        for (const Json& r : *rd)
            d->ragdoll.push_back({OptString(r, "bone", "", what), OptString(r, "parent", "", what),
                                  ParseCollider(r, what), OptFloat(r, "mass", 1, what),
                                  OptVec3(r, "anchor", {}, what)});
    if (auto t = tpl->find("targets"); t != tpl->end() && t->is_array())
        for (const Json& s : *t)
            if (s.is_string()) d->targets.push_back(s.get<std::string>());
    if (auto t = tpl->find("targetOffsets"); t != tpl->end() && t->is_array())
        for (const Json& v : *t)
            if (v.is_array() && v.size() == 3)
                d->targetOffsets.push_back({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
    if (auto t = tpl->find("icons"); t != tpl->end() && t->is_array())
        for (const Json& s : *t)
            if (s.is_string()) d->icons.push_back(s.get<std::string>());
    if (auto t = tpl->find("tints"); t != tpl->end() && t->is_array())
        for (const Json& s : *t)
            if (s.is_string() && s.get<std::string>().size() == 7 && s.get<std::string>()[0] == '#')
                d->tints.push_back(Color::Hex(static_cast<uint32_t>(std::stoul(s.get<std::string>().substr(1), nullptr, 16))));
    if (auto c = tpl->find("clips"); c != tpl->end() && c->is_object())
        for (const auto& [name, clip] : c->items()) d->clips[name] = ParseClip(name, clip, what);
    // An empty references object still counts and gives a fighter with the default flags. A
    // missing one, or a value of another type, leaves the optional empty.
    if (auto r = tpl->find("references"); r != tpl->end() && r->is_object()) {
        BossFlags f;
        f.canPlayHitAnim = OptBool(*r, "canPlayHitAnim", true, what);
        f.canShakeScreen = OptBool(*r, "canShakeScreen", true, what);
        f.shakeWithKillVFX = OptBool(*r, "shakeWithKillVFX", false, what);
        f.damageGlowWithKillVFX = OptBool(*r, "damageGlowWithKillVFX", false, what);
        f.animIndex = OptInt(*r, "animIndex", 0, what);
        f.canTriggerMaskedIdle = OptBool(*r, "canTriggerMaskedIdle", false, what);
        f.maskedIdleDelay = OptFloat(*r, "maskedIdleDelay", 0, what);
        f.canDisablePropsAfterKilling = OptBool(*r, "canDisablePropsAfterKilling", true, what);
        f.landingDelay = OptFloat(*r, "landingDelay", 1.4f, what);
        f.killDelay = OptFloat(*r, "killDelay", 0.4f, what);
        f.delayToIdle = OptFloat(*r, "delayToIdle", -1, what);
        f.rotationDuringAttack = OptVec3(*r, "rotationDuringAttack", {}, what);
        f.icon = OptColor(*r, "icon", Color::White(), what);
        f.killFX = OptBool(*r, "killFX", true, what);
        d->references = f;
    }
    return d;
}

// The path doubles as the label in log messages. No result is kept here, so each call parses the
// text again.
std::shared_ptr<const BossDesc> LoadBossDesc(std::string_view resourcePath) {
    if (!Resources::Exists(resourcePath)) return nullptr;
    const auto asset = Resources::Load(resourcePath);
    if (!asset) return nullptr;
    return ParseBossDesc(asset->text, resourcePath);
}

std::shared_ptr<const AnimatorController> BossController(const BossDesc& desc) {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Blend");
    c->AddBool("Idle");
    c->AddTrigger("Walk");
    c->AddTrigger("Hit");
    c->AddTrigger("Kick");
    c->AddTrigger("Die");
    // A clip missing from the data becomes an empty one of length 1, so all the states below exist
    // whatever the boss provides.
    auto clip = [&](const char* name) {
        auto it = desc.clips.find(name);
        return it != desc.clips.end() ? it->second : ClipBuilder(name, 1).Build();
    };
    c->AddState("Land", clip("Land"));
    c->AddState("Idle", clip("Idle"));
    c->AddState("Walk", clip("Walk"));
    c->AddState("Hit", clip("Hit")).loop = StateLoop::Once;
    c->AddState("Kick", clip("Kick")).loop = StateLoop::Once;
    c->AddState("Die", clip("Die")).loop = StateLoop::Once;
    c->AddTransition("Land", "Idle", 0.25f).ExitTime(1);
    c->AddTransition("Idle", "Walk", 0.2f).When("Walk");
    // While Idle is true a walking boss goes back to standing, so it has to be false for the walk
    // to last.
    c->AddTransition("Walk", "Idle", 0.25f).When("Idle");
    c->AddAnyStateTransition("Hit", 0.08f).When("Hit");
    // These two split on Idle once the hit clip has ended: false resumes the walk and true returns
    // to standing, so a boss hit on the move keeps walking.
    c->AddTransition("Hit", "Walk", 0.15f).ExitTime(1).When("Idle", ConditionMode::IfNot);
    c->AddTransition("Hit", "Idle", 0.15f).ExitTime(1).When("Idle");
    c->AddAnyStateTransition("Kick", 0.1f).When("Kick");
    c->AddTransition("Kick", "Idle", 0.3f).ExitTime(1);
    // No transition starts from Die itself, so the boss stays down unless Hit, Kick or Die is
    // triggered, as these can start from any state.
    c->AddAnyStateTransition("Die", 0.1f).When("Die");
    return c;
}

// Bones are made first because meshes, props and aim points look them up by name. The root is
// switched off at once and returned that way, so activating it is up to the caller.
GameObject* BuildBoss(World& world, const BossDesc& desc, Transform* parent, bool withMeshes,
                      PhysicsWorld* physics) {
    GameObject* root = world.Create(desc.name, parent);
    root->SetActive(false);
    GameObject* model = world.Create("Model", root->transform());
    auto* refs = root->AddComponent<BossReferences>();
    std::map<std::string, Transform*> bones;
    // A parent has to stand before its children in the list, because the lookup sees just the
    // bones made so far. A bone with an unknown parent is dropped with a warning, and its children
    // follow, as their lookup fails too. With a repeated name the later bone takes over the entry.
    for (const BossBone& b : desc.bones) {
        // A bone without a parent hangs from Model. PathOf leaves Model out of its paths, which
        // fits the Ragdoll, as that component sits on Model itself.
        Transform* up = b.parent.empty() ? model->transform() : nullptr;
        if (!up) {
            auto it = bones.find(b.parent);
            if (it == bones.end()) {
                Log::Warning("boss \"", desc.name, "\": bone \"", b.name, "\" hangs from unknown \"", b.parent, "\"");
                continue;
            }
            up = it->second;
        }
        GameObject* bone = world.Create(b.name, up);
        bone->transform()->SetLocalPosition(b.at);
        bones[b.name] = bone->transform();
        refs->_bones.push_back(bone->transform());
    }
    auto material = std::make_shared<Material>();
    material->name = desc.name;
    refs->bodyMaterial = material.get();
    // The object is created even without meshes, so a headless boss has the same props. Null means
    // the bone is unknown.
    auto addModel = [&](const BossBoneModel& m, const char* name) -> GameObject* {
        auto it = bones.find(m.bone);
        if (it == bones.end()) return nullptr;
        GameObject* o = world.Create(name, it->second);
        if (withMeshes) {
            WeaponModel built = BuildModel(m.model);
            auto* r = o->AddComponent<MeshRenderer>();
            r->SetMesh(std::make_shared<const MeshData>(std::move(built.body)));
            r->SetSharedMaterial(material);
            refs->_renderers.push_back(r);
        }
        return o;
    };
    for (const BossBoneModel& m : desc.parts) addModel(m, "Mesh");
    for (const BossBoneModel& m : desc.props)
        if (GameObject* p = addModel(m, "Prop")) refs->props.push_back(p);
    // Offsets pair with targets by index. A target on an unknown bone is skipped without shifting
    // the pairs after it, and one beyond the end of the offsets stays at its bone's origin.
    for (size_t i = 0; i < desc.targets.size(); ++i) {
        auto it = bones.find(desc.targets[i]);
        if (it == bones.end()) continue;
        GameObject* t = world.Create("Target", it->second);
        if (i < desc.targetOffsets.size()) t->transform()->SetLocalPosition(desc.targetOffsets[i]);
        refs->_bossTargets.push_back(t->transform());
    }
    // Projectiles need something to aim at, so the list falls back to the model and is never left
    // empty.
    if (refs->_bossTargets.empty()) refs->_bossTargets.push_back(model->transform());
    auto* animator = model->AddComponent<Animator>(BossController(desc));
    refs->_bossAnimator = animator;
    if (physics && !desc.ragdoll.empty()) {
        auto* rag = model->AddComponent<Ragdoll>();
        // The parts added below describe the bodies; with this off they aren't made at start,
        // while the Animator still moves the bones.
        rag->buildOnStart = false;
        for (const BossRagdollPart& p : desc.ragdoll) {
            const std::string path = desc.PathOf(p.bone);
            if (path.empty()) continue;
            if (p.parent.empty())
                rag->AddPart(RagdollPart::Root(path, p.collider, p.mass));
            else
                rag->AddPart(RagdollPart::Limb(path, p.collider, p.mass, desc.PathOf(p.parent), p.anchor));
        }
        refs->_bossRbs = rag;
    }
    // Without flags the component keeps its own defaults and killFX stays null.
    if (desc.references) {
        const BossFlags& f = *desc.references;
        refs->canPlayHitAnim = f.canPlayHitAnim;
        refs->canShakeScreen = f.canShakeScreen;
        refs->shakeWithKillVFX = f.shakeWithKillVFX;
        refs->damageGlowWithKillVFX = f.damageGlowWithKillVFX;
        refs->_animIndex = f.animIndex;
        refs->canTriggerMaskedIdle = f.canTriggerMaskedIdle;
        refs->maskedIdleDelay = f.maskedIdleDelay;
        refs->canDisablePropsAfterKilling = f.canDisablePropsAfterKilling;
        refs->landingDelay = f.landingDelay;
        refs->killDelay = f.killDelay;
        refs->delayToIdle = f.delayToIdle;
        refs->rotationDuringAttack = f.rotationDuringAttack;
        refs->iconColor = f.icon;
        if (f.killFX) {
            // The kick's burst where the foot lands, in front of the boss: dust and sparks.
            GameObject* fx = world.Create("KillFX", root->transform());
            fx->transform()->SetLocalPosition({0, 0.3f, 1.8f});
            ParticleSettings dust = particles::Puff(Color{0.95f, 0.9f, 0.82f, 0.95f});
            dust.playOnAwake = false;
            dust.looping = false;
            dust.startSize = FloatRange{1.2f, 2.4f};
            dust.startSpeed = FloatRange{4, 9};
            dust.bursts = {Burst{0, 28}};
            fx->AddComponent<ParticleSystem>(dust);
            GameObject* sparks = world.Create("Sparks", fx->transform());
            ParticleSettings hot = particles::Sparks(Color::Hex(0xFFD24A));
            hot.playOnAwake = false;
            hot.looping = false;
            hot.bursts = {Burst{0, 40}};
            sparks->AddComponent<ParticleSystem>(hot);
            // Neither system loops or plays on awake, and their object is off, so building the
            // boss sets off no burst. Sparks is a child of KillFX, so one switch covers both.
            fx->SetActive(false);
            refs->killFX = fx;
        }
    }
    return root;
}

}  // namespace sh::game
