#include "game/scenes/GameScene.h"

#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/input/Joystick.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/LightComponent.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SceneRenderer.h"
#include "engine/visual/TextMesh.h"
#include "game/config/ABTest.h"
#include "game/content/GameTables.h"
#include "game/content/WeaponCatalogue.h"
#include "game/content/WeaponModels.h"
#include "game/core/AutoplayBot.h"
#include "game/core/CameraController.h"
#include "game/core/GameEconomyHost.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelPlacer.h"
#include "game/core/LevelProgressTimeline.h"
#include "game/core/UpgradeTableSource.h"
#include "game/economy/IncrementalUpgrade.h"
#include "game/economy/UpgradePanel.h"
#include "game/hole/LevelPhysics.h"
#include "game/hole/PlayerController.h"
#include "game/hole/PowerText.h"
#include "game/hole/WeaponSizeChecker.h"
#include "game/scenes/GameContext.h"
#include "game/scenes/HoleRendererBridge.h"
#include "game/services/LanguageChangeListener.h"
#include "game/services/LocalizationManager.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/services/SettingsPanelBuilder.h"
#include "game/ui/MetaBuilders.h"
#include "game/ui/UiArt.h"

namespace sh::game {

namespace {

constexpr int kUpgradeButtonLayerIndex = 8;

// What the scene's controllers share and the scene owns: content, templates, upgrade tables.
class GameSceneResources : public Behaviour {
public:
    std::shared_ptr<const WeaponCatalogue> catalogue;
    std::unique_ptr<WeaponModels> models;
    GameTables tables;
    WeaponDataContainer weaponData;
    std::unique_ptr<LevelPlacer> placer;
    std::unique_ptr<UpgradeSource> timer, size, power;
    Transform* templates = nullptr;  // inactive holder of every template
    bool withMeshes = false;
};

// Interface helpers.
GameObject* UiElement(World& world, Transform* parent, const char* name, Vec2 anchor, Vec2 size,
                      Vec2 position) {
    GameObject* o = world.Create(name, parent);
    o->SetLayer(Layers::UI);
    auto* r = o->AddComponent<RectTransform>();
    r->SetAnchor(anchor);
    r->SetSize(size);
    r->anchoredPosition = position;
    return o;
}

Text* UiText(World& world, Transform* parent, const char* name, const std::string& text, float fontSize,
             Vec2 anchor = {0.5f, 0.5f}, Vec2 size = {800, 120}, Vec2 position = {}) {
    GameObject* o = UiElement(world, parent, name, anchor, size, position);
    auto* t = o->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    return t;
}

Image* UiImage(World& world, Transform* parent, const char* name, Color color, Vec2 anchor, Vec2 size,
               Vec2 position = {}, float cornerRadius = 24) {
    GameObject* o = UiElement(world, parent, name, anchor, size, position);
    auto* image = o->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

Button* UiButton(World& world, Transform* parent, const char* name, const std::string& label, Color color,
                 Vec2 anchor, Vec2 size, Vec2 position) {
    Image* face = UiImage(world, parent, name, color, anchor, size, position, 36);
    auto* button = face->gameObject()->AddComponent<Button>();
    Text* text = UiText(world, face->transform(), "Label", label, 48, {0.5f, 0.5f}, size);
    text->raycastTarget = false;
    return button;
}

GameSceneResources* BuildResources(World& world) {
    GameObject* o = world.Create("GameScene");
    auto* res = o->AddComponent<GameSceneResources>();
    res->withMeshes = GameContext::Current().renderer != nullptr;
    res->catalogue = LoadWeaponCatalogue();
    if (res->withMeshes) res->models = std::make_unique<WeaponModels>(res->catalogue);
    res->tables = LoadTables();
    GameObject* holder = world.Create("Templates", o->transform());
    holder->SetActive(false);
    res->templates = holder->transform();
    return res;
}

void BuildPhysics(World& world) {
    world.Create("LevelPhysics")->AddComponent<LevelPhysics>();
}

GameManager* BuildGameController(World& world, GameSceneResources& res) {
    auto* gm = world.Create("GameManager")->AddComponent<GameManager>();
    const GameTables& t = res.tables;
    gm->powerRequiredList = t.powerRequiredList;
    gm->bonusLevelHoleSizeLevels = t.bonusLevelHoleSizeLevels;
    if (gm->bonusLevelHoleSizeLevels.empty()) gm->bonusLevelHoleSizeLevels = {1};
    gm->level0_reward = t.level0_reward;
    gm->level0_multiplier = t.level0_multiplier;
    gm->reviveTimer = t.reviveTimer;
    gm->time = t.time;
    gm->upgradeRequirement = t.upgradeRequirement;
    gm->playerHoleSizeUpThreshold = t.playerHoleSizeUpThreshold;
    return gm;
}

void BuildUpgrades(GameManager& gm, GameSceneResources& res) {
    // The start-screen upgrade buttons replace these tables once they are wired in.
    const bool slide = ABTest::instance && ABTest::instance->slideLevels;
    res.timer = std::make_unique<UpgradeTableSource>(LoadUpgradeTable(UpgradeKind::Timer), 1, slide);
    res.size = std::make_unique<UpgradeTableSource>(LoadUpgradeTable(UpgradeKind::Size), 1, slide);
    res.power = std::make_unique<UpgradeTableSource>(LoadUpgradeTable(UpgradeKind::Power), 1, slide);
    gm.timerUpgrade = res.timer.get();
    gm.sizeUpgrade = res.size.get();
    gm.powerUpgrade = res.power.get();
}

void BuildWeaponTemplates(World& world, GameSceneResources& res) {
    for (int k = 0; k < kWeaponKindCount; ++k) {
        auto type = static_cast<WeaponType>(k);
        GameObject* t =
            LevelPlacer::BuildWeaponTemplate(world, *res.catalogue, type, res.templates, res.models.get());
        res.weaponData._data.push_back({type, t});
    }
    if (GameManager::gm) GameManager::gm->weaponData = &res.weaponData;
    // The grey-out works on the templates' shared materials, so every copy follows.
    auto* checker = res.gameObject()->AddComponent<WeaponSizeChecker>();
    for (const WeaponData& d : res.weaponData._data) {
        WeaponRefs refs;
        refs.weaponName = std::string(WeaponTypeName(d.type));
        refs.minHoleSizeRequired = res.catalogue->Get(d.type).minHoleSize;
        if (d.weaponTemplate)
            for (MeshRenderer* r : d.weaponTemplate->GetComponentsInChildren<MeshRenderer>(true))
                if (r->sharedMaterial() && r->sharedMaterial()->lit)
                    refs.weaponMats.push_back({r->sharedMaterial()});
        checker->_weaponRefs.push_back(std::move(refs));
    }
    if (GameManager::gm) GameManager::gm->weaponSizeChecker = checker;
}

LevelManager* BuildLevel(World& world, GameSceneResources& res) {
    auto* lm = world.Create("LevelManager")->AddComponent<LevelManager>();
    res.placer = std::make_unique<LevelPlacer>(world, res.catalogue, &res.weaponData, res.withMeshes);
    lm->builder = res.placer.get();
    lm->renderer = GameContext::Current().renderer;
    lm->groundMaterials = res.tables.groundMaterials;
    lm->eolSectionData = res.tables.eolSectionData;
    for (int v = 0; v < kProgressionVariantCount; ++v)
        lm->unlockData[v] = LoadWeaponUnlockList(static_cast<ProgressionVariant>(v));
    lm->_defaultBonusLevelsConfiguration = LoadBonusConfiguration(BonusConfigurationId::Default);
    lm->_newShapesBonusLevelsConfiguration = LoadBonusConfiguration(BonusConfigurationId::NewShapes);
    if (auto test = GameContext::Current().testLevel) {
        lm->testLevel = *test;
        lm->shouldTestLevels = true;
    }
    return lm;
}

PlayerController* BuildHole(World& world, GameManager& gm, GameSceneResources& res) {
    GameObject* hole = world.Create("Player");
    auto* pc = hole->AddComponent<PlayerController>();
    pc->worldScale = 2 * res.tables.holeRadiusPerSize;
    GameObject* visuals = world.Create("Visuals", hole->transform());
    visuals->transform()->SetLocalScale(Vec3::One() * pc->scale);
    pc->visuals = visuals->transform();
    GameObject* ring = world.Create("FillRing", visuals->transform());
    pc->fillRing_default = ring;
    GameObject* attract = world.Create("MagnetAttractionPoint", hole->transform());
    attract->transform()->SetLocalPosition({0, -0.3f, 0});
    pc->magnetAttractionPoint = attract->transform();
    GameObject* magnet = world.Create("MagnetVFX", hole->transform());
    magnet->SetActive(false);
    pc->magnetVFX = magnet;
    GameObject* texts = world.Create("PowerTexts", hole->transform());
    texts->transform()->SetLocalPosition({0, 1.2f, 0});
    pc->powerTextParent = texts->transform();
    // Saturated enough that the ring's lit part still reads as colour on a pale ground.
    pc->skins.push_back(SkinData{"Default", Color{0.1f, 0.58f, 1.0f, 1.0f}, nullptr});
    gm.pc = pc;
    return pc;
}

void BuildJoystick(World& world, GameManager& gm, PlayerController& pc) {
    auto* stick = world.Create("Joystick")->AddComponent<Joystick>();
    gm.joystick = stick;
    pc.floatingJoystick = stick;
}

// The placed level's ground, for the camera to keep its view on.
std::optional<FramingBounds> LevelGroundBounds() {
    GameManager* gm = GameManager::gm;
    if (!gm || !gm->levelManager || !gm->levelManager->levelData) return std::nullopt;
    const LevelLayout& layout = *gm->levelManager->levelData;
    const Vec2 half = layout.ground.size * 0.5f;
    const Vec2 origin{layout.origin.x, layout.origin.z};
    return FramingBounds{origin - half, origin + half};
}

void BuildCamera(World& world, PlayerController& pc) {
    GameObject* rig = world.Create("CameraRig");
    auto* follow = rig->AddComponent<CameraFollow>();
    follow->Target = pc.transform();
    follow->snapToTarget = true;  // the rig frames the hole wherever the layout starts it
    GameObject* camera = world.Create("Main Camera", rig->transform());
    camera->SetTag("MainCamera");
    // Three-quarter top-down at 55 degrees, looking down the level away from the player, aimed
    // a little ahead of the hole so it sits below the centre with the way forward in view.
    // Close enough at the start that the opening spans about a sixth of the screen.
    const Quat pitch = Quat::Euler(55, 0, 0);
    camera->transform()->SetLocalRotation(pitch);
    camera->transform()->SetLocalPosition(Vec3{0, 0, 2} + pitch * Vec3{0, 0, -11});
    auto* cam = camera->AddComponent<CameraComponent>();
    cam->fieldOfView = 60;
    cam->nearClip = 0.3f;
    cam->farClip = 200;
    cam->clearFlags = ClearMode::Sky;
    auto* controller = camera->AddComponent<CameraController>();
    // Size-ups pull back far enough to notice; the player's toggle is a bigger step.
    controller->zoomOutMag = 3;
    controller->boostedZoomOutMag = 2;
    controller->zoomOutButtonMag = 6;
    // Near an edge the rig stops, so the view stays on the level instead of the sky; the top
    // quarter of the screen is under the interface.
    follow->framedCamera = cam;
    follow->bounds = LevelGroundBounds;
    follow->framingMargin = 1.2f;
    follow->framingTopRow = 0.55f;
}

// A light fog that fades the far edge of the level into the sky's horizon; it scales with the
// camera's distance so zooming out does not bury the level in it.
class ViewDistanceFog : public Behaviour {
public:
    Transform* camera = nullptr;
    Transform* rig = nullptr;

    void LateUpdate() override {
        SceneRenderer* scene = GameContext::Current().sceneRenderer;
        if (!scene || !camera || !rig) return;
        Environment& env = scene->environment();
        const float d = (camera->position() - rig->position()).Length();
        env.fog.enabled = true;
        env.fog.color = env.sky.horizon;
        env.fog.start = 1.5f * d;
        env.fog.end = 3.6f * d;
    }
};

// The floating "+power" texts rise from just above the rim nearest the top of the screen, so
// they never cover the opening as it grows, and grow with it.
class PowerTextAnchor : public Behaviour {
public:
    PlayerController* hole = nullptr;

    void LateUpdate() override {
        if (!hole || !hole->powerTextParent) return;
        const float r = 0.5f * hole->HoleSize() * hole->worldScale;
        hole->powerTextParent->SetLocalPosition({0, 0.9f + 0.6f * r, 1.1f * r});
        // The camera pulls back as the hole grows; the texts grow with it to stay readable.
        hole->powerTextParent->SetLocalScale(Vec3::One() * (0.6f + 0.65f * r));
    }
};

void BuildLook(World& world, PlayerController& pc) {
    GameObject* look = world.Create("LevelLook");
    auto* fog = look->AddComponent<ViewDistanceFog>();
    if (CameraComponent* main = CameraComponent::Main(world)) {
        fog->camera = main->transform();
        fog->rig = main->transform()->parent();
    }
    look->AddComponent<PowerTextAnchor>()->hole = &pc;
}

void BuildLight(World& world) {
    GameObject* sun = world.Create("Directional Light");
    sun->transform()->SetLocalEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<LightComponent>();
    light->intensity = 1.0f;
    light->shadows = true;
}

void BuildPool(World& world, GameManager& gm, GameSceneResources& res) {
    auto* pool = world.Create("ObjectPool")->AddComponent<ObjectPool>();
    gm.pool = pool;
    GameObject* text = world.Create("PowerText", res.templates);
    text->AddComponent<PowerTextReferences>();
    auto* label = text->AddComponent<TextMesh>();
    label->fontSize = 56;
    label->characterSize = 0.012f;
    label->color = Color::Hex(0xFFE14D);
    pool->Register("PowerText", text, 8);
}

void WireHud(World& world, Transform* canvas, GameManager& gm) {
    HudParts hud = BuildHud(world, canvas,
                            {[] {
                                 if (GameManager::gm) GameManager::gm->RestartGameClicked();
                             },
                             [] {
                                 if (GameManager::gm && GameManager::gm->cam)
                                     GameManager::gm->cam->ZoomOutButton();
                             }});
    gm.timerDisplay.timerText = hud.timerText;
    if (hud.timerText) gm.timerDisplay.textColor = hud.timerText->color;
    gm.timerDisplay.fillImage = hud.timerFill;
    gm.timerDisplay.pulseTarget = hud.timerPulse;
    gm.timerDisplay.root = hud.timerRoot;
    gm.restartButton = hud.restartButton.root;
    gm.zoomButton = hud.zoomButton.root;
    gm.bonusLevelText = hud.bonusLevelText;
}

// The wallets, the three upgrade buttons and the level timeline; the upgrades feed the timer,
// the hole's size and the weapons' power.
void BuildStartScreen(World& world, Transform* canvas, GameManager& gm, GameSceneResources& res) {
    CurrencyCounters money = BuildCurrencyCounters(world, canvas);
    gm.coinManager = money.coins;
    gm.diamondManager = money.gems;
    UpgradePanelParts up = BuildUpgradePanel(world, canvas, money.coins);
    gm.upgradePanel = up.root;
    gm.upgradePanelController = up.panel;
    if (up.timer && up.size && up.power) {
        res.timer = std::make_unique<IncrementalUpgradeSource>(up.timer);
        res.size = std::make_unique<IncrementalUpgradeSource>(up.size);
        res.power = std::make_unique<IncrementalUpgradeSource>(up.power);
        gm.timerUpgrade = res.timer.get();
        gm.sizeUpgrade = res.size.get();
        gm.powerUpgrade = res.power.get();
        up.timer->upgradeCallback.AddListener([] {
            if (GameManager::gm) GameManager::gm->OnTimerUpgraded();
        });
        up.size->upgradeCallback.AddListener([] {
            if (GameManager::gm && GameManager::gm->pc) GameManager::gm->pc->UpgradeScale();
        });
        up.power->upgradeCallback.AddListener([] {
            GameManager* gm = GameManager::gm;
            if (!gm || !gm->pc) return;
            if (gm->powerUpgrade) gm->pc->powerPercentModifier = gm->powerUpgrade->CurrentValue();
            gm->pc->PowerUpgrade();
        });
    }
    // Headers and prices are composed in code: redraw them in the new language.
    for (IncrementalUpgrade* u : {up.timer, up.size, up.power}) {
        if (!u) continue;
        u->gameObject()->AddComponent<LanguageChangeListener>([u] {
            if (LocalizationManager::Instance) {
                std::string free = LocalizationManager::Instance->GetTextInCurrentLanguage("Free");
                if (!free.empty()) u->freeText = free;
            }
            u->UpdateVisuals();
        });
    }
    LevelTimelineParts tl = BuildLevelTimeline(world, canvas);
    gm.timelineRoot = tl.root;
    gm.timeline = tl.timeline;
    gm.progressBar = tl.progressBar;
    gm.unlockWeaponSprites = tl.unlockWeaponSprites;
}

void SetLayerInTree(GameObject* root, int layer) {
    root->SetLayer(layer);
    for (Transform* child : root->transform()->children()) SetLayerInTree(child->gameObject(), layer);
}

// The gear and its sliding panel live on the start screen, so they leave with it when play
// starts; on the upgrade-button layer, a press on them never starts play.
void BuildSettings(World& world, Transform* startScreen) {
    SettingsPanel* settings = BuildSettingsPanel(world, startScreen);
    if (!settings) return;
    const int layer = Layers::NameToLayer(GameManager::kUpgradeButtonLayer);
    if (Transform* gear = startScreen->Find("SettingsButton")) {
        auto* rt = gear->gameObject()->GetComponent<RectTransform>();
        rt->SetAnchor({0, 0});
        rt->anchoredPosition = {110, 560};  // level with the zoom button, on the other side
        gear->SetLocalScale(Vec3::One() * 0.85f);
        if (layer >= 0) SetLayerInTree(gear->gameObject(), layer);
    }
    if (Transform* panel = startScreen->Find("SettingsPanel"); panel && layer >= 0)
        SetLayerInTree(panel->gameObject(), layer);
}

void BuildStartPanel(World& world, Transform* canvas, GameManager& gm) {
    GameObject* panel = UiElement(world, canvas, "StartPanel", {0.5f, 0.5f}, {1080, 1920}, {});
    panel->GetComponent<RectTransform>()->Stretch();
    Text* tap = UiText(world, panel->transform(), "TapToPlay", "TAP TO PLAY", 72, {0.5f, 0.35f}, {900, 140});
    tap->gameObject()->AddComponent<LocalizedText_TMP>("TapToPlay");
    BuildSettings(world, panel->transform());
    gm.startPanel = panel;
}

void BuildEndPanel(World& world, Transform* canvas, GameManager& gm) {
    Image* panel =
        UiImage(world, canvas, "EndPanel", Color{0.05f, 0.05f, 0.1f, 0.75f}, {0.5f, 0.5f}, {900, 600});
    gm.endTitle = UiText(world, panel->transform(), "Title", "", 84, {0.5f, 0.72f}, {860, 140});
    Button* next = UiButton(world, panel->transform(), "ContinueButton", "CONTINUE", Color::Hex(0x3DBE5A),
                            {0.5f, 0.25f}, {520, 150}, {});
    if (Transform* label = next->transform()->Find("Label"))
        label->gameObject()->AddComponent<LocalizedText_TMP>("Continue");
    next->onClick.AddListener([] {
        if (GameManager::gm) GameManager::gm->ContinueAfterEnd();
    });
    panel->gameObject()->SetActive(false);
    gm.endPanel = panel->gameObject();
}

void BuildSizeUpBanner(World& world, Transform* canvas, PlayerController& pc) {
    // High on the screen, just under the timer, clear of the hole below the centre.
    GameObject* banner = UiElement(world, canvas, "SizeUpText", {0.5f, 0.70f}, {800, 160}, {});
    banner->AddComponent<CanvasGroup>()->alpha = 0;
    Text* label = UiText(world, banner->transform(), "Label", "SIZE UP!", 96, {0.5f, 0.5f}, {800, 160});
    label->gameObject()->AddComponent<LocalizedText_TMP>("SizeUp");
    label->color = Color::Hex(0xFFE14D);
    banner->SetActive(false);
    pc.sizeUpText = banner;
}

void BuildCanvases(World& world, GameManager& gm, PlayerController& pc, GameSceneResources& res) {
    if (!UiArt::IsLoaded()) UiArt::Load(GameContext::Current().renderer);
    GameObject* root = world.Create("Canvas");
    root->SetLayer(Layers::UI);
    root->AddComponent<Canvas>();
    root->AddComponent<RectTransform>();
    BuildStartScreen(world, root->transform(), gm, res);
    WireHud(world, root->transform(), gm);
    BuildStartPanel(world, root->transform(), gm);
    BuildSizeUpBanner(world, root->transform(), pc);
    BuildEndPanel(world, root->transform(), gm);
}

}  // namespace

void DefineGameLayers() {
    Layers::Define(LevelPhysics::kFallingLayer, "Falling");
    Layers::Define(LevelPhysics::kHoleLayer, "Hole");
    Layers::Define(kUpgradeButtonLayerIndex, GameManager::kUpgradeButtonLayer);
}

void BuildGameScene(World& world) {
    DefineGameLayers();
    // Creation order is start order: physics steps first, the level is placed before the hole
    // and the camera read where it stands.
    GameSceneResources* res = BuildResources(world);
    BuildPhysics(world);
    world.Create("EconomyHost")->AddComponent<GameEconomyHostInstaller>();
    GameManager* gm = BuildGameController(world, *res);
    BuildUpgrades(*gm, *res);
    BuildWeaponTemplates(world, *res);
    BuildLevel(world, *res);
    PlayerController* pc = BuildHole(world, *gm, *res);
    BuildJoystick(world, *gm, *pc);
    BuildCamera(world, *pc);
    BuildLight(world);
    BuildLook(world, *pc);
    BuildPool(world, *gm, *res);
    BuildCanvases(world, *gm, *pc, *res);
    pc->sizeUpgrade = gm->sizeUpgrade;
    world.Create("HoleRendererBridge")->AddComponent<HoleRendererBridge>();
    if (GameContext::Current().autoplay) {
        auto* bot = world.Create("AutoplayBot")->AddComponent<AutoplayBot>();
        bot->catalogue = res->catalogue;
    }
}

}  // namespace sh::game
