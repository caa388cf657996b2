// The hole: its object tree and look, the floating joystick that steers it and its look, the pooled
// "+power" texts, the "SIZE UP!" banner and the bridge that hands its opening to the renderer.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Joystick.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/JoystickView.h"
#include "engine/visual/TextMesh.h"
#include "game/core/GameManager.h"
#include "game/hole/PlayerController.h"
#include "game/hole/PowerText.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/HoleRendererBridge.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/shootout/Weapon.h"
#include "game/ui/Feedback.h"
#include "game/ui/UiElements.h"

namespace sh::game {

void WireHole(GameBuild& b) {
    World& world = b.world;
    GameObject* hole = world.Create("Player");
    auto* pc = hole->AddComponent<PlayerController>();
    pc->worldScale = 2 * b.res.tables.holeRadiusPerSize;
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
    b.gm->pc = pc;
    b.hole = pc;
    pc->onWeaponSwallowed.Subscribe([gm = b.gm](Weapon* weapon, float power) {
        gm->AddWeaponDamage(weapon->info().level, power);
    });
}

void WireJoystick(GameBuild& b) {
    auto* stick = b.world.Create("Joystick")->AddComponent<Joystick>();
    b.gm->joystick = stick;
    b.hole->floatingJoystick = stick;
}

void WireJoystickView(GameBuild& b) {
    // The joystick's look, on the interface canvas over the level's counters and under every
    // panel: drawn in screen pixels where the finger is, so its own rectangle is empty; it
    // takes no presses.
    GameObject* view = UiElement(b.world, b.canvas, "JoystickView", {0.5f, 0.5f}, {0, 0}, {});
    view->AddComponent<JoystickView>()->joystick = b.gm->joystick;
}

void WirePowerTexts(GameBuild& b) {
    auto* pool = b.world.Create("ObjectPool")->AddComponent<ObjectPool>();
    b.gm->pool = pool;
    // Every pool name a weapon kind asks for: the small kinds' text, and a bigger, bolder one
    // for the nuke, the tank and the jet.
    struct Look {
        const char* name;
        float fontSize, characterSize;
        int preload;
    };
    for (const Look& look : {Look{"PowerText", 56, 0.012f, 8}, Look{"PowerTextBig", 64, 0.0125f, 3}}) {
        GameObject* text = b.world.Create(look.name, b.res.templates);
        text->AddComponent<PowerTextReferences>();
        auto* label = text->AddComponent<TextMesh>();
        label->fontSize = look.fontSize;
        label->characterSize = look.characterSize;
        label->color = Color::Hex(0xFFE14D);
        pool->Register(look.name, text, look.preload);
    }
}

void WireSizeUpBanner(GameBuild& b) {
    // High on the screen, just under the timer, clear of the hole below the centre.
    GameObject* banner = UiElement(b.world, b.canvas, "SizeUpText", {0.5f, 0.70f}, {800, 160}, {});
    banner->AddComponent<CanvasGroup>()->alpha = 0;
    Text* label = UiText(b.world, banner->transform(), "Label", "SIZE UP!", 96, {0.5f, 0.5f}, {800, 160});
    label->gameObject()->AddComponent<LocalizedText_TMP>("SizeUp");
    label->color = Color::Hex(0xFFE14D);
    banner->SetActive(false);
    b.hole->onSizeStage.Subscribe([banner](const SizeStage& stage) {
        if (stage.grown) feedback::RiseAndFade(banner);
    });
}

void WireHoleRenderer(GameBuild& b) {
    b.world.Create("HoleRendererBridge")->AddComponent<HoleRendererBridge>();
}

}  // namespace sh::game
