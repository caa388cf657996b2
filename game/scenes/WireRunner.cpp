// The end-of-level runner: the track's root with its start, end and finish island, the
// diamond and the best-score wall, the blue stickman with its camera seat and held weapons,
// the start press and the unlock progress, and the connections to the finish sequence, its
// weapon buttons and the boss battle (which takes its multiplier from the runner's outcome).

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/visual/Animator.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticlePresets.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/TextMesh.h"
#include "game/boss/BossBattle.h"
#include "game/content/WeaponModels.h"
#include "game/shootout/SkinVariants.h"
#include "game/core/GameManager.h"
#include "game/finish/FinishSequence.h"
#include "game/finish/WeaponPanel.h"
#include "game/runner/EOLManager.h"
#include "game/runner/PlayerStickman.h"
#include "game/runner/Stickman.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {
// Each call returns a new material, so a caller can change its result without recolouring anything
// else. The sea below relies on this when it turns shadow casting off on the material it gets.
std::shared_ptr<Material> Lit(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}
// Position and rotation are local to the parent, so a piece moves with whatever it hangs from. The
// mesh data is taken by value and moved into shared storage, which saves a copy when a temporary
// is passed. Callers check for meshes first, since this function does not.
void Mesh(World& w, Transform* parent, MeshData data, Color c, Vec3 at, Vec3 rot = {}) {
    GameObject* o = w.Create("Mesh", parent);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalEulerAngles(rot);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(std::make_shared<const MeshData>(std::move(data)));
    r->SetSharedMaterial(Lit(c));
}
}  // namespace

// Needs b.gm and b.canvas to be set. The world objects come first, then the canvas pieces, and the
// connections last because their handlers capture the runner and its manager.
void WireRunner(GameBuild& b) {
    World& world = b.world;
    const bool meshes = b.res.withMeshes;
    GameObject* root = world.Create("Runner");
    auto* eol = root->AddComponent<EOLManager>();
    // Loaded before anything is placed: the start point reads the track's startZ, and the pillars
    // and the best-score wall read its width.
    eol->track = LoadRunnerTrack();
    eol->withMeshes = meshes;
    eol->sceneRenderer = b.context.sceneRenderer;
    eol->physics = &PhysicsScene::For(world).physics();
    eol->_pathParent = root->transform();
    // Makes an empty marker under the runner's root and returns its transform. The markers exist
    // with or without meshes, so the manager has its anchors even in a build that draws nothing.
    auto point = [&](const char* name, Vec3 at) {
        GameObject* o = world.Create(name, root->transform());
        o->transform()->SetLocalPosition(at);
        return o->transform();
    };
    eol->_startPoint = point("StartPoint", {0, 0, eol->track.startZ});
    // The finish distances belong together. The island starts at the end point, z 200, and its
    // discs are centred 9 further on, at 200 + 9 = 209, which is the jump target. The hole target
    // lies 3 short of that. Moving one of these numbers means moving the others.
    eol->_endPoint = point("EndPoint", {0, 0, 200});
    eol->holeTarget = point("HoleTarget", {0, 0, 206});
    eol->jumpTarget = point("JumpTarget", {0, 0, 209});
    eol->_nextIsland = point("NextIsland", {0, 0, 200});
    // The camera comes out of the hole high over the track's start, looking down.
    eol->_camParent = root->transform();
    eol->_transitionOrigin = point("TransitionOrigin", {0, 30, -6});
    eol->_transitionOrigin->SetLocalEulerAngles({90, 0, 0});
    if (meshes) {
        // The ground, the dark disc and the ring share the centre z 9, local to the island. The
        // dark disc and the ring get small positive heights so that they show above the green
        // instead of being lost in it.
        Mesh(world, eol->_nextIsland, mesh::Cylinder(9, 1, 40), Color::Hex(0xA4DC8C), {0, -0.5f, 9});
        Mesh(world, eol->_nextIsland, mesh::Cylinder(2.6f, 0.06f, 40), Color::Hex(0x10101A), {0, 0.02f, 9});
        Mesh(world, eol->_nextIsland, mesh::Torus(2.75f, 0.22f, 40, 10), Color::Hex(0x3AC8FF), {0, 0.05f, 9});
    }
    // The sea the track stands in, fading into the fog.
    if (meshes) {
        GameObject* sea = world.Create("Sea", root->transform());
        sea->transform()->SetLocalPosition({0, -7, 150});
        auto* r = sea->AddComponent<MeshRenderer>();
        r->SetMesh(std::make_shared<const MeshData>(mesh::Plane({500, 600}, 1)));
        auto m = Lit(Color::Hex(0x4FD3EE));
        // Shadow casting is turned off on the material here and on the renderer below.
        m->castShadows = false;
        r->SetSharedMaterial(m);
        r->castShadows = false;
        // Pillars under the track, so it stands on something.
        for (float z = 10; z < 400; z += 30)
            for (float x : {-eol->track.width * 0.5f + 1.2f, eol->track.width * 0.5f - 1.2f})
                Mesh(world, root->transform(), mesh::Cylinder(0.9f, 7, 16), Color::Hex(0xE6EEF5), {x, -4.0f, z});
    }
    // The diamond and the best-score wall.
    GameObject* diamond = world.Create("Diamond", root->transform());
    if (meshes) {
        // Two eight-sided cones make the gem: the upper one points up, and the lower, flatter one
        // is turned 180 degrees about x to point down. The parent object exists without them, so
        // the manager's diamond reference is set either way.
        Mesh(world, diamond->transform(), mesh::Cone(0.9f, 1.1f, 8), Color::Hex(0x7AE0FF), {0, 0.55f, 0});
        Mesh(world, diamond->transform(), mesh::Cone(0.9f, 0.6f, 8), Color::Hex(0xA98BFF), {0, -0.3f, 0}, {180, 0, 0});
    }
    auto* gemText = world.Create("DiamondText", diamond->transform())->AddComponent<TextMesh>();
    gemText->gameObject()->transform()->SetLocalPosition({0, 2.2f, 0});
    // The same half turn is given to the BEST label below, so both texts are read from the same
    // side. Being a child of the diamond, this one moves with it.
    gemText->gameObject()->transform()->SetLocalEulerAngles({0, 180, 0});
    gemText->fontSize = 80;
    gemText->characterSize = 0.016f;
    gemText->color = style::kGem;
    eol->diamondText = gemText;
    eol->diamond = diamond;
    GameObject* wall = world.Create("BestScoreWall", root->transform());
    if (meshes) Mesh(world, wall->transform(), mesh::Box({eol->track.width, 0.3f, 0.4f}), Color::Hex(0xFFD23A), {0, 0.15f, 0});
    auto* bestText = world.Create("Label", wall->transform())->AddComponent<TextMesh>();
    bestText->gameObject()->transform()->SetLocalPosition({0, 1.2f, 0});
    bestText->gameObject()->transform()->SetLocalEulerAngles({0, 180, 0});
    bestText->SetText("BEST");
    bestText->fontSize = 72;
    bestText->characterSize = 0.014f;
    bestText->color = Color::Hex(0xFFD23A);
    // Hidden together with its label, which is its child, until something turns the wall on.
    wall->SetActive(false);
    eol->bestScoreWall = wall;
    GameObject* confetti = world.Create("Confetti", eol->_nextIsland);
    // Local to the island, above the centre of its discs at z 9, so the burst stays over the
    // landing place if the island is moved.
    confetti->transform()->SetLocalPosition({0, 4, 9});
    ParticleSettings cf = particles::Confetti();
    // Without this the confetti could go off as soon as the runner's root is switched on, long
    // before the finish.
    cf.playOnAwake = false;
    eol->_confetti = confetti->AddComponent<ParticleSystem>(cf);

    // The runner.
    GameObject* runnerObject = BuildStickman(world, root->transform(), "PlayerStickman", StickmanLook{}, meshes);
    auto* runner = runnerObject->AddComponent<PlayerStickman>();
    runner->eolManager = eol;
    runner->pool = b.gm->pool;
    runner->_model = runnerObject->transform()->Find("Model");
    // The animator sits on the model child, not on the object that carries the runner. If the
    // model is not found, both fields are left unset.
    if (runner->_model) runner->_animator = runner->_model->gameObject()->AddComponent<Animator>(RunnerAnimator());
    GameObject* seat = world.Create("CameraSeat", runnerObject->transform());
    // The seat is a child of the stickman, so it follows the run. From 8.5 up, a 28 degree pitch
    // meets the ground about 8.5 / tan 28 = 16 ahead of the seat. The seat is 10 behind the
    // runner, so the view centres some 6 units in front of him.
    seat->transform()->SetLocalPosition({0, 8.5f, -10});
    seat->transform()->SetLocalEulerAngles({28, 0, 0});
    eol->_transitionTarget = seat->transform();
    // This path must match the bone names BuildStickman gives its hierarchy. If one is renamed,
    // the hand is not found, and the runner gets neither a weapon spawn point nor any props.
    if (Transform* hand = runnerObject->transform()->Find("Model/Hips/Spine/Chest/ArmR/ForearmR/Hand")) {
        runner->_weaponSpawnPoint = hand;
        for (int k = 0; k < 11; ++k) {
            GameObject* prop = world.Create("Prop", hand);
            if (meshes && b.res.models) {
                // All three looks; the prop shows the one the weapon skin shop chose.
                auto* variants = prop->AddComponent<SkinVariants>();
                // The loop index is the weapon type, so a prop's place in _props equals its enum
                // value. Reordering the enum or skipping a prop would put the wrong weapon in the
                // hand. Props without meshes are still added, which keeps the places right.
                variants->kind = static_cast<WeaponType>(k);
                for (WeaponSkin look : {WeaponSkin::Default, WeaponSkin::Realistic, WeaponSkin::Crazy}) {
                    GameObject* o = world.Create("Look", prop->transform());
                    auto* r = o->AddComponent<MeshRenderer>();
                    // The captures are copies, because the loop variables and this function's
                    // locals are gone once the wiring is done.
                    r->SetMeshMaker([models = b.res.models, kind = variants->kind, look] {
                        return models->Body(kind, look);
                    });
                    r->SetSharedMaterial(Lit(Color::White()));
                    // The looks are added in the order default, realistic, crazy, so the default
                    // is at index 0.
                    variants->_skins.push_back(o);
                }
                prop->transform()->SetLocalScale(Vec3::One() * 0.6f);
            }
            prop->SetActive(false);
            runner->_props.push_back(prop);
        }
    }
    eol->_playerStickman = runner;
    // Switched off once its children are in place, which hides the track, the sea and the stickman
    // together. The canvas pieces below are not under this root, so each is hidden on its own.
    root->SetActive(false);

    // The start press, the swerve hint and the unlock progress.
    Transform* canvas = b.canvas;
    // The hole's darkness over the cut from the hole to the track.
    Image* cover = UiRoundedImage(world, canvas, "HoleCover", Color::Hex(0x10101A), {0.5f, 0.5f}, {1080, 1920}, {}, 0);
    // Stretching makes the cover follow its parent's size, whatever size it was created with.
    cover->gameObject()->GetComponent<RectTransform>()->Stretch();
    // The cover is only a picture: it must not swallow touches meant for what lies beneath it.
    cover->raycastTarget = false;
    cover->gameObject()->SetActive(false);
    eol->_holeCover = cover;
    // Fully transparent, yet it is the press area of the start button, so unlike the cover it
    // keeps its raycast target.
    Image* start = UiRoundedImage(world, canvas, "RunnerStart", Color{1, 1, 1, 0}, {0.5f, 0.62f}, {1080, 1000}, {}, 0);
    auto* startButton = start->gameObject()->AddComponent<Button>();
    startButton->onClick.AddListener([] {
        if (EOLManager::instance) EOLManager::instance->StartMovement();
    });
    Text* hint = UiLabel(world, start->transform(), "Label", "TAP AND DRAG TO RUN", 64, {0, -120}, {900, 120});
    hint->color = Color::White();
    start->gameObject()->SetActive(false);
    eol->runnerStart = start->gameObject();
    // The hint is a child of the start area, so hiding that area hides the hint too, whatever the
    // hint's own state.
    runner->swerveTutorial = hint->gameObject();
    GameObject* unlock = UiElement(world, canvas, "RunnerUnlock", {0.5f, 0.5f}, {860, 560}, {0, 200});
    UiRoundedImage(world, unlock->transform(), "Back", Color{0.12f, 0.1f, 0.22f, 0.92f}, {0.5f, 0.5f}, {860, 560}, {}, 48);
    UiRoundedImage(world, unlock->transform(), "Track", Color{1, 1, 1, 0.25f}, {0.5f, 0.5f}, {700, 60}, {0, 40}, 30);
    Image* fill = UiRoundedImage(world, unlock->transform(), "Fill", style::kPositive, {0.5f, 0.5f}, {700, 60}, {0, 40}, 30);
    // The fill has the same size and place as the track behind it and is revealed by amount: 0.5
    // shows 350 of its 700 units.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    eol->unlockFill = fill;
    eol->weaponUnlockedText = UiLabel(world, unlock->transform(), "WeaponName", "", 64, {0, 180}, {780, 160});
    // Long weapon names shrink from 64 down to 36 to fit the box.
    eol->weaponUnlockedText->autoSize = true;
    eol->weaponUnlockedText->maxSize = 64;
    eol->weaponUnlockedText->minSize = 36;
    ButtonParts claim = UiButton(world, unlock->transform(), "ClaimButton", ButtonSkin::Green, {0, -160}, {480, 140});
    UiLabel(world, claim.root->transform(), "Label", "CLAIM", 56, {}, {480, 140})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("Claim");
    claim.button->onClick.AddListener([] {
        if (EOLManager::instance) EOLManager::instance->ClaimButtonClicked();
    });
    claim.root->SetActive(false);
    eol->claimButton = claim.root;
    // This button overlaps the plain claim button (same size, centred 30 higher), so the two are
    // alternatives and showing both would cover one with the other.
    ButtonParts video = UiButton(world, unlock->transform(), "WeaponRvButton", ButtonSkin::Purple, {0, -130}, {480, 140});
    UiIcon(world, video.root->transform(), "Video", "video", {-150, 6}, 84);
    UiLabel(world, video.root->transform(), "Label", "CLAIM", 56, {40, 6}, {300, 110})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("Claim");
    video.button->onClick.AddListener([] {
        if (EOLManager::instance) EOLManager::instance->WeaponClaimRVClicked();
    });
    video.root->SetActive(false);
    eol->weaponRvButton = video.root;
    ButtonParts later = UiButton(world, unlock->transform(), "NoThanksButton", ButtonSkin::Grey, {0, -240}, {360, 84});
    UiLabel(world, later.root->transform(), "Label", "NO THANKS", 38, {0, 4}, {330, 70})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("NoThanks");
    later.button->onClick.AddListener([] {
        if (EOLManager::instance) EOLManager::instance->WeaponNoThanksClicked();
    });
    later.root->SetActive(false);
    eol->weaponNoThanksButton = later.root;
    // The three buttons were also switched off one by one, so opening this holder shows just the
    // bar and the name until a button is enabled.
    unlock->SetActive(false);
    eol->unlockHolder = unlock;

    // Connections.
    FinishSequence* finish = b.finish;
    // Everything below depends on the finish sequence, the boss battle's hooks included. Without
    // one, the runner is built but left unconnected.
    if (!finish) return;
    runner->panel = finish->weaponsPanel;
    finish->onStartRunner.Subscribe([] {
        if (EOLManager::instance) EOLManager::instance->StartTransition();
    });
    if (WeaponPanel* panel = finish->weaponsPanel) {
        panel->onWeaponDown.Subscribe([runner](int kind) {
            // The panel counts weapons from 0 while the runner's button call counts from 1, so
            // kind 3 is passed as 4. Boss levels share the panel, and there the runner must not
            // react.
            if (GameManager::gm && !GameManager::gm->isBossLevel && EOLManager::instance) runner->OnWeaponButtonDown(kind + 1);
        });
        panel->onWeaponUp.Subscribe([runner](int) {
            if (GameManager::gm && !GameManager::gm->isBossLevel) runner->OnWeaponButtonUp();
        });
    }
    finish->onSkip.Subscribe([runner] {
        // Skipping the run ends it where its outcome already put it.
        if (!GameManager::gm || GameManager::gm->isBossLevel || !FinishSequence::instance) return;
        // Raised before the end screen is asked for, so it is already set when that call runs.
        // Despite its name, this handler sets it on levels that are not boss levels.
        GameManager::gm->SkippedBossBattle = true;
        FinishSequence::instance->ShowEndScreen(runner->shouldPlayerWin, 0.2f, runner->multiplierValue);
    });
    // The battle must exist by the time this runs, since its hooks are set here once and not
    // looked up again later.
    if (BossBattle* battle = BossBattle::instance) {
        battle->fetchMultiplierValue = [eol] { return eol->FetchMultiplierValue(); };
        battle->shouldPlayerWinQuery = [runner] { return runner->shouldPlayerWin; };
        // The multiplier replaces the runner's, while gems add to what he holds: with 5 collected,
        // a result of 3 leaves 8.
        battle->setRunnerResult = [runner](float multiplier, int gems) {
            runner->multiplierValue = multiplier;
            runner->gemsCollected += gems;
        };
    }
}

}  // namespace sh::game
