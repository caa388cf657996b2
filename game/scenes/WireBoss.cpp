// The boss battle: the arena that comes to the hole (fight ground with its floor collider,
// props, camera seat, walk target, the projectiles' origin), the boss carrier, the fight's
// interface (header, health bar, damage glow, tutorial, weapon-unlock panel), one pooled
// projectile with a trail per weapon kind, and the connections to the finish sequence and
// its weapon buttons.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticlePresets.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/TrailRenderer.h"
#include "game/boss/BossBattle.h"
#include "game/boss/BossModel.h"
#include "game/boss/EnvironmentHandler.h"
#include "game/boss/HomingParticle.h"
#include "game/boss/WeaponTrail.h"
#include "game/content/WeaponModels.h"
#include "game/shootout/SkinVariants.h"
#include "game/core/GameManager.h"
#include "game/finish/FinishSequence.h"
#include "game/finish/WeaponPanel.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/shootout/WeaponType.h"
#include "game/ui/UiArt.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

// Each call makes a new material, so changing one afterwards, as the arena's ground does with its
// shadow mask, leaves the others as they were. Only that ground passes true for cutByHole; the
// weapon looks keep the default.
std::shared_ptr<Material> LitMaterial(Color c, bool cutByHole = false) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->cutByHole = cutByHole;
    return m;
}

// Trail colours by kind: brass, red, steel, olive, red, grey, olive, dark, red, orange,
// yellow, green, grey.
constexpr uint32_t kTrailColors[13] = {0xFFC84A, 0xFF5A4A, 0xC8D8FF, 0x9AC850, 0xFF4A6A, 0xE0E0E8, 0xB0C860,
                                       0x8AA0C0, 0xFF6A3A, 0xFF9A2A, 0xFFE84A, 0x7AD05A, 0xD0D8E8};

// Builds the template that WireBoss registers in the pool for one weapon kind: root with trail and
// ribbon, then a wobble node that carries the model, and beside it the impact effect. The kind
// indexes kTrailColors directly, so it must lie in 0 to 12. Without meshes or models the wobble
// node stays empty, but trail, ribbon and impact are still built, so code that uses them works the
// same way.
GameObject* BuildProjectile(GameBuild& b, int kind, ObjectPool* pool) {
    World& world = b.world;
    const auto type = static_cast<WeaponType>(kind);
    GameObject* root = world.Create(std::string("Trail_") + std::string(BossProjectilePoolName(type)), b.res.templates);
    auto* trail = root->AddComponent<WeaponTrail>();
    trail->pool = pool;
    // Kinds 8 to 12 count as heavy. They get a wider ribbon (0.55 against 0.32), may arc higher
    // (up to 4 against 2.5) and grow from 0.7 to 1.1, where the lighter kinds grow from 1 to 1.5.
    const bool heavy = kind >= 8;
    trail->trailWidth = heavy ? 0.55f : 0.32f;
    trail->initialScale = Vec3::One() * (heavy ? 0.7f : 1.0f);
    trail->finalScale = Vec3::One() * (heavy ? 1.1f : 1.5f);
    trail->arcMin = 0.5f;
    trail->arcMax = heavy ? 4.0f : 2.5f;
    GameObject* wobble = world.Create("Wobble", root->transform());
    if (b.res.withMeshes && b.res.models) {
        GameObject* model = world.Create("Model", wobble->transform());
        // Big weapons fly as small copies, so every kind reads as a projectile.
        const float size = kind >= 11 ? 0.25f : kind >= 8 ? 0.5f : 0.9f;
        // The size goes on the model node alone. The root and the wobble node keep their own
        // scale, so the ribbon and the impact are not shrunk along with the weapon.
        model->transform()->SetLocalScale(Vec3::One() * size);
        // All three looks; a projectile shows the one the weapon skin shop chose.
        auto* variants = model->AddComponent<SkinVariants>();
        variants->kind = type;
        // The looks are stored in the order of this list: Default, Realistic, Crazy. Code that
        // picks an entry of _skins by position depends on it, so a new look belongs at the end.
        for (WeaponSkin look : {WeaponSkin::Default, WeaponSkin::Realistic, WeaponSkin::Crazy}) {
            GameObject* o = world.Create("Look", model->transform());
            auto* r = o->AddComponent<MeshRenderer>();
            // The maker captures the models pointer, the kind and the look by value. It can
            // therefore run after this function has returned, when the loop variable no longer
            // exists.
            r->SetMeshMaker([models = b.res.models, type, look] { return models->Body(type, look); });
            r->SetSharedMaterial(LitMaterial(Color::White()));
            r->castShadows = false;
            variants->_skins.push_back(o);
        }
    }
    auto* ribbon = root->AddComponent<TrailRenderer>();
    const Color c = Color::Hex(kTrailColors[kind]);
    // The end of the gradient keeps the same red, green and blue and drops only alpha to 0, so the
    // ribbon fades out in its own colour instead of darkening. Together with the end width of 0 it
    // also tapers to a point.
    ribbon->color = ColorGradient{{0, c}, {1, Color{c.r, c.g, c.b, 0}}};
    ribbon->SetTrailTime(0.25f);
    ribbon->endWidth = 0;
    GameObject* impact = world.Create("Impact", root->transform());
    // Kinds 3, 4, 6 and all the heavy ones burst in an orange puff; 0, 1, 2, 5 and 7 throw sparks
    // in their trail colour. Kind 7, for example, gives sparks at scale 0.8, and kind 8 a puff at
    // scale 1.6.
    const bool explosive = kind == 3 || kind == 4 || kind == 6 || kind >= 8;
    ParticleSettings fx = explosive ? particles::Puff(Color::Hex(0xFFB04A)) : particles::Sparks(c);
    fx.playOnAwake = false;
    fx.looping = false;
    auto* ps = impact->AddComponent<ParticleSystem>(fx);
    // The impact is switched off and does not play on awake, so a projectile fresh from the
    // template shows no burst. The trail keeps the particle system in impactVFX to reach it at the
    // hit.
    impact->SetActive(false);
    trail->impactVFX = ps;
    trail->impactScale = explosive ? 1.6f : 0.8f;
    return root;
}

}  // namespace

// Creates the battle first and fills its fields while the arena, the shots and the interface are
// built, then connects it to the finish sequence. The game manager must already be set in b,
// because its pool is read without a check. The pool itself may be null, in which case no
// projectiles are registered, and a missing finish sequence skips only the connections at the end.
void WireBoss(GameBuild& b) {
    World& world = b.world;
    const bool meshes = b.res.withMeshes;
    auto* battle = world.Create("BossBattle")->AddComponent<BossBattle>();
    battle->withMeshes = meshes;
    battle->pool = b.gm->pool;
    battle->physics = &PhysicsScene::For(world).physics();
    battle->templates = b.res.templates;
    battle->renderer = b.context.renderer;
    // The default boss's rainbow comes with it (its map icons are drawn in the same tints).
    if (auto fallback = LoadBossDesc("BossGiant/Default"); fallback && !fallback->tints.empty())
        battle->_rainbowSequence = fallback->tints;
    else
        battle->_rainbowSequence = {Color::Hex(0xFF5A5A), Color::Hex(0xFFA23A), Color::Hex(0xFFE04A)};
    // Twelve names for kinds 1 to 12; kind 0 has none. This list, the text keys and the icons run
    // in parallel, shifted by one from the kind: index 2 holds GRENADE and the key and icon made
    // for k = 3. Adding or moving a weapon means changing all three together.
    battle->_unlockDataPerLevel = {"SHOTGUN SHELL", "SHURIKEN", "GRENADE", "CHERRY BOMB", "PISTOL", "LANDMINE",
                                   "UZI",          "JERRY CAN", "C4",     "NUKE",        "TANK",   "JET"};
    // One type name yields both the text key ("Unlocked_" plus the name) and the icon's file name,
    // so renaming a type requires renaming its translation entry and its image too.
    for (int k = 1; k < 13; ++k) {
        const std::string name(WeaponTypeName(static_cast<WeaponType>(k)));
        battle->_unlockWeaponTextLocalizationKeys.push_back("Unlocked_" + name);
        battle->_unlockWeaponIcons.push_back(UiArt::LoadImage("ui/weapons/" + name + "_default.png", b.context.renderer));
    }

    // The arena.
    GameObject* arena = world.Create("BossArena");
    // Everything below is placed relative to this transform. Moving the arena carries the ground,
    // floor, camera seat, walk target, spawn point and boss along with it.
    battle->arena = arena->transform();
    GameObject* ground = world.Create("FightGround", arena->transform());
    auto* env = arena->AddComponent<EnvironmentHandler>();
    env->withMeshes = meshes;
    env->sceneRenderer = b.context.sceneRenderer;
    if (meshes) {
        GameObject* plane = world.Create("Mesh", ground->transform());
        auto* r = plane->AddComponent<MeshRenderer>();
        r->SetMesh(std::make_shared<const MeshData>(mesh::Plane({220, 220}, 8)));
        // The ground must be cut by the hole, otherwise it would cover the opening.
        auto groundMaterial = LitMaterial(Color::Hex(0x9BD88A), true);
        groundMaterial->shadowMask = true;  // flat: shadows from a mask drawn once per shadow texel
        r->SetSharedMaterial(groundMaterial);
        env->groundRenderer = r;
    }
    GameObject* floor = world.Create("Floor", arena->transform());
    // The box is 1 high and its centre sits at -0.5, so its top face lies at height 0, level with
    // the arena's origin. With the centre at z = 12 and a depth of 60 it reaches from z = -18 to
    // 42, mostly ahead of the camera seat. It is built without meshes too, since the fight needs
    // the collider either way.
    floor->transform()->SetLocalPosition({0, -0.5f, 12});
    auto* floorBox = floor->AddComponent<BoxCollider>();
    floorBox->SetSize({60, 1, 60});
    battle->_floorCollider = floorBox;
    battle->fightGround = ground;
    GameObject* props = world.Create("Props", arena->transform());
    env->propsParent = props->transform();
    battle->environment = env;
    GameObject* seat = world.Create("CamPosition", arena->transform());
    // The seat is 6.5 up and 10.5 back, tilted 13 degrees down. Its centre line falls about 0.23
    // per unit, so over the walk target at z = 3.4, which is 13.9 away, it is still about 3.3
    // above the ground. Changing height, distance or tilt alone shifts where the boss stands in
    // the picture.
    seat->transform()->SetLocalPosition({0, 6.5f, -10.5f});
    seat->transform()->SetLocalEulerAngles({13, 0, 0});
    battle->_camPosition = seat->transform();
    GameObject* walkTo = world.Create("WalkTarget", arena->transform());
    walkTo->transform()->SetLocalPosition({0, 0, 3.4f});
    battle->_bossWalkTargets.push_back(walkTo->transform());
    GameObject* spawn = world.Create("WeaponSpawnPoint", arena->transform());
    spawn->transform()->SetLocalPosition({0, 0.3f, 0.3f});
    battle->_weaponSpawnPoint = spawn->transform();
    GameObject* carrier = world.Create("Boss", arena->transform());
    // The carrier is off in its own right, so switching the arena on does not yet show the boss;
    // it has to be activated separately.
    carrier->SetActive(false);
    battle->_boss = carrier->transform();
    GameObject* dust = world.Create("LandingDust", arena->transform());
    ParticleSettings puff = particles::Puff(Color{0.92f, 0.88f, 0.8f, 0.9f});
    puff.playOnAwake = false;
    puff.looping = false;
    battle->landingDust = dust->AddComponent<ParticleSystem>(puff);
    // The arena is hidden until the battle needs it. The homing effects and the unlock confetti
    // are added under it further down and stay hidden with it.
    arena->SetActive(false);

    // The projectiles, one pool name per kind.
    if (ObjectPool* pool = b.gm->pool)
        for (int k = 0; k < 13; ++k) {
            const auto type = static_cast<WeaponType>(k);
            // The pool entry is filed under BossProjectilePoolName, so whoever spawns a shot must
            // ask by that same name.
            pool->Register(std::string(BossProjectilePoolName(type)), BuildProjectile(b, k, pool), 0);
        }

    // The homing shots: per kind, a spawner per aim point, each with the three looks of the
    // weapon flying as small copies that burst on the boss.
    for (int k = 0; k < 13; ++k) {
        const auto type = static_cast<WeaponType>(k);
        GameObject* effect = world.Create(std::string("Homing_") + std::string(WeaponTypeName(type)), arena->transform());
        auto* homing = effect->AddComponent<HomingParticle>();
        // Kinds 0, 1 and 2 get 4 iterations, the rest 2.
        homing->_iterations = k <= 2 ? 4 : 2;
        const Color c = Color::Hex(kTrailColors[k]);
        // Three spawners with three looks each, for 13 kinds, make 117 particle systems, so
        // raising either number adds up quickly.
        for (int j = 0; j < 3; ++j) {
            GameObject* sp = world.Create("Spawner", effect->transform());
            auto* spawner = sp->AddComponent<HomingParticleSpawner>();
            spawner->_weaponIndex = k;
            // One impact object serves all three looks of a spawner; each look's collision
            // component below points to it.
            GameObject* impact = world.Create("Impact", sp->transform());
            ParticleSettings burst = particles::Sparks(c);
            burst.playOnAwake = false;
            burst.looping = false;
            burst.bursts = {Burst{0, 10}};
            impact->AddComponent<ParticleSystem>(burst);
            impact->SetActive(false);
            for (WeaponSkin look : {WeaponSkin::Default, WeaponSkin::Realistic, WeaponSkin::Crazy}) {
                GameObject* o = world.Create("Look", sp->transform());
                ParticleSettings s;
                s.looping = false;
                s.playOnAwake = false;
                // With a rate of 0, no looping and no play on awake, the system does not stream
                // particles by itself; shots have to be triggered through the spawner's list.
                s.rateOverTime = 0;
                s.startLifetime = FloatRange{1.6f};
                s.startSpeed = FloatRange{9, 14};
                // The size steps change at the same kinds as the pooled projectile's model, 8 and
                // 11, so keep the two in step. Kind 9, for example, is 0.45 here and 0.5 there.
                s.startSize = FloatRange{k >= 11 ? 0.25f : k >= 8 ? 0.45f : 0.8f};
                s.angularVelocity = FloatRange{360, 900};
                s.startRotation = FloatRange{0, 360};
                // World space keeps shots already in flight on their own path when the spawner or
                // the arena moves.
                s.simulationSpace = SimulationSpace::World;
                s.shape.type = EmitterShape::Cone;
                s.shape.angle = 30;
                s.shape.radius = 0.4f;
                s.shape.rotation = {-90, 0, 0};  // out of the opening, upward
                if (meshes && b.res.models) {
                    s.renderMode = ParticleRenderMode::Mesh;
                    s.meshMaker = [models = b.res.models, type, look] { return models->Body(type, look); };
                } else {
                    // Without weapon meshes the particles take the kind's trail colour, so the
                    // kinds can still be told apart.
                    s.startColor = ColorRange(c);
                }
                auto* ps = o->AddComponent<ParticleSystem>(s);
                auto* hit = o->AddComponent<HomingParticleCollision>();
                hit->_particleSystem = ps;
                hit->_imapctVFX = impact;
                spawner->_particleSystems.push_back(ps);
            }
            homing->_particleSpawners.push_back(spawner);
        }
        // Appended in kind order, so the position in this list equals the weapon kind. Skipping a
        // kind in the loop would shift all the later ones.
        battle->_weaponHomingParticles.push_back(homing);
    }

    // The fight's interface.
    Transform* canvas = b.canvas;
    // The glow starts fully transparent as well as inactive; the fight has to raise its alpha to
    // make it visible. The 1080 by 1920 size is only a starting value, since Stretch then fits it
    // to the canvas.
    Image* glow = UiRoundedImage(world, canvas, "DamageGlow", Color{1, 0.1f, 0.1f, 0}, {0.5f, 0.5f}, {1080, 1920}, {}, 0);
    glow->gameObject()->GetComponent<RectTransform>()->Stretch();
    // The glow spans the whole screen, so it must not take touches, or it would block the weapon
    // buttons during the fight.
    glow->raycastTarget = false;
    glow->gameObject()->SetActive(false);
    battle->_damageGlow = glow;
    Text* header = UiLabel(world, canvas, "BossFightHeader", "BOSS FIGHT!", 96, {0, -230}, {900, 140}, {0.5f, 1});
    header->color = Color::Hex(0xFF5A4A);
    header->gameObject()->AddComponent<LocalizedText_TMP>("BossFight");
    header->gameObject()->SetActive(false);
    battle->_bossFightHeader = header->gameObject();
    GameObject* bar = UiElement(world, canvas, "BossHealth", {0.5f, 1}, {760, 70}, {0, -340});
    UiRoundedImage(world, bar->transform(), "Back", Color{0.1f, 0.08f, 0.16f, 0.85f}, {0.5f, 0.5f}, {760, 70}, {}, 35);
    // The fill is 24 narrower and 20 lower than its backing, leaving a border of 12 at the sides
    // and 10 above and below. As a Filled image it shows health through its fill amount, so its
    // rectangle stays fixed.
    Image* fill = UiRoundedImage(world, bar->transform(), "Fill", Color::Hex(0xFF4A4A), {0.5f, 0.5f}, {736, 50}, {}, 25);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    battle->_bossHpFill = fill;
    battle->_bossHpText = UiLabel(world, bar->transform(), "Value", "", 44, {}, {740, 60});
    bar->SetActive(false);
    battle->_bossHp = bar;
    GameObject* tutorial = UiElement(world, canvas, "BossTutorial", {0.5f, 0}, {900, 120}, {0, 560});
    UiLabel(world, tutorial->transform(), "Label", "HOLD TO FIRE!", 80, {}, {900, 120})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("Tutorial_Boss");
    tutorial->SetActive(false);
    battle->_bossTutorial = tutorial;
    Image* hand = UiRoundedImage(world, canvas, "BossTutorialHand", Color{1, 1, 1, 0.55f}, {0.5f, 0.5f}, {170, 170}, {}, 85);
    // The hand lies over the play area and must let the press it demonstrates pass through.
    hand->raycastTarget = false;
    hand->gameObject()->SetActive(false);
    battle->_bossTutorialHand = hand->transform();

    Image* unlock = UiRoundedImage(world, canvas, "WeaponUnlockPanel", style::kDim, {0.5f, 0.5f}, {1080, 1920}, {}, 0);
    unlock->gameObject()->GetComponent<RectTransform>()->Stretch();
    Image* popup = UiRoundedImage(world, unlock->transform(), "Popup", Color{0.12f, 0.1f, 0.22f, 0.95f}, {0.5f, 0.55f},
                                  {880, 700}, {}, 48);
    battle->_weaponUnlockedPopup = popup->transform();
    battle->_weaponNameText = UiLabel(world, popup->transform(), "WeaponName", "", 76, {0, 230}, {780, 180});
    battle->_weaponNameText->color = style::kCoin;
    // Weapon names differ in length, more so once translated, so the text may shrink from 76 down
    // to 40 to stay inside its box.
    battle->_weaponNameText->autoSize = true;
    battle->_weaponNameText->maxSize = 76;
    battle->_weaponNameText->minSize = 40;
    Image* icon = UiRoundedImage(world, popup->transform(), "WeaponIcon", Color::White(), {0.5f, 0.5f}, {260, 260},
                                 {0, 20}, 0);
    icon->raycastTarget = false;
    battle->_weaponIcon = icon;
    // This button and the video one below share a place: at 150 high they cover -295 to -145 and
    // -275 to -125. They are alternatives, so showing one means hiding the other. The plain claim
    // is the one left on here.
    ButtonParts claim = UiButton(world, popup->transform(), "ClaimButton", ButtonSkin::Green, {0, -220}, {520, 150});
    UiLabel(world, claim.root->transform(), "Label", "CLAIM", 60, {}, {520, 150})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("Claim");
    // The battle is looked up at the moment of the click instead of being captured, so a click
    // after it is gone does nothing.
    claim.button->onClick.AddListener([] {
        if (BossBattle::instance) BossBattle::instance->NewWeaponClaimClicked();
    });
    battle->_weaponClaimButton = claim.root;
    ButtonParts video = UiButton(world, popup->transform(), "RvClaimButton", ButtonSkin::Purple, {0, -200}, {520, 150});
    UiIcon(world, video.root->transform(), "Video", "video", {-165, 6}, 90);
    // The label is moved right to make room for the icon: the icon covers -210 to -120 and the
    // label's box -115 to 205. A wider label box would run into it.
    UiLabel(world, video.root->transform(), "Label", "CLAIM", 60, {45, 6}, {320, 110})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("Claim");
    video.button->onClick.AddListener([] {
        if (BossBattle::instance) BossBattle::instance->WeaponClaimRVClicked();
    });
    video.root->SetActive(false);
    battle->_weaponRvClaimButton = video.root;
    ButtonParts later = UiButton(world, popup->transform(), "NoThanksButton", ButtonSkin::Grey, {0, -310}, {380, 90});
    UiLabel(world, later.root->transform(), "Label", "NO THANKS", 40, {0, 4}, {350, 76})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("NoThanks");
    // Declining calls the same handler as the plain claim button, so the handler cannot tell from
    // the call which of the two was pressed. Only the video button takes a different path.
    later.button->onClick.AddListener([] {
        if (BossBattle::instance) BossBattle::instance->NewWeaponClaimClicked();
    });
    later.root->SetActive(false);
    battle->_weaponNoThanksButton = later.root;
    GameObject* confetti = world.Create("UnlockConfetti", arena->transform());
    confetti->transform()->SetLocalPosition({0, 6, 4});
    ParticleSettings cf = particles::Confetti();
    cf.playOnAwake = false;
    // The confetti hangs under the arena, not the panel, so it plays in the world and needs the
    // arena to be active.
    battle->_weaponUnlockConfetti = confetti->AddComponent<ParticleSystem>(cf);
    unlock->gameObject()->SetActive(false);
    battle->_weaponUnlockedPanel = unlock->gameObject();

    // Connections.
    FinishSequence* finish = b.finish;
    // Without a finish sequence the battle is still fully built, but nothing here starts it or
    // passes weapon presses to it.
    if (!finish) return;
    finish->onStartBossBattle.Subscribe([] {
        if (BossBattle::instance) BossBattle::instance->InitBattle();
    });
    // The level check keeps a skip on an ordinary level from reaching the battle, which exists on
    // every level once this wiring has run.
    finish->onSkip.Subscribe([] {
        if (BossBattle::instance && GameManager::gm && GameManager::gm->isBossLevel) BossBattle::instance->Skip();
    });
    // Returns -1 when there is no battle or it is still idle, which keeps "no fight" distinct from
    // a fight with 0 damage dealt. Callers must test for the negative value before using it as a
    // percentage.
    finish->fetchPercentDamage = [] {
        return BossBattle::instance && BossBattle::instance->state != "idle" ? BossBattle::instance->FetchPercentDamage()
                                                                             : -1;
    };
    if (WeaponPanel* panel = finish->weaponsPanel) {
        panel->onWeaponDown.Subscribe([](int kind) {
            if (BossBattle::instance && GameManager::gm && GameManager::gm->isBossLevel)
                BossBattle::instance->FireWeapon(kind);
        });
        // A release is passed on without the boss-level check that a press needs, and without its
        // kind, so a weapon being held can always be let go while the battle exists.
        panel->onWeaponUp.Subscribe([](int) {
            if (BossBattle::instance) BossBattle::instance->OnWeaponUp();
        });
    }
}

}  // namespace sh::game
