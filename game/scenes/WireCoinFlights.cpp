// Coins that fly out of the level to the coin counter: the world coin the wallet sends and,
// on a bonus level, a burst of them for every swallowed item, from the hole to the counter.
// Those coins are the level's earnings the end screen pays: they are counted as they land,
// not paid.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/visual/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/hole/PlayerController.h"
#include "game/scenes/GameBuild.h"
#include "game/shootout/Weapon.h"
#include "game/ui/FlyToUi.h"

namespace sh::game {

namespace {

void Part(World& w, Transform* parent, MeshData data, Color c, Vec3 at) {
    GameObject* o = w.Create("Mesh", parent);
    o->transform()->SetLocalPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(std::make_shared<const MeshData>(std::move(data)));
    auto m = std::make_shared<Material>();
    m->color = c;
    r->SetSharedMaterial(std::move(m));
    r->castShadows = false;
}

// A gold coin standing on its edge axis (y), with a raised rim and a sunk face.
GameObject* BuildCoinTemplate(GameBuild& b) {
    GameObject* coin = b.world.Create("Coin3D", b.res.templates);
    if (b.res.withMeshes) {
        Transform* t = coin->transform();
        Part(b.world, t, mesh::Cylinder(0.26f, 0.06f, 28), Color::Hex(0xF2B62B), {0, 0, 0});
        Part(b.world, t, mesh::Torus(0.235f, 0.03f, 28, 8), Color::Hex(0xFFD95A), {0, 0.0f, 0});
        Part(b.world, t, mesh::Cylinder(0.15f, 0.072f, 20), Color::Hex(0xFFE27A), {0, 0, 0});
    }
    auto* mover = coin->AddComponent<Move3DObjectToUI>();
    // Our camera stands about 11 units from the ground: the coins pop up out of the hole,
    // fan out, and end a few units in front of the camera, shrunk to the counter's icon.
    mover->_speed = 14;
    mover->_targetDepth = 7;
    mover->_burstRange = 1.1f;
    mover->_burstNearer = 0.8f;
    mover->_arcHeight = 1.4f;
    mover->_spinSpeed = 540;
    mover->_arrivalScale = 0.55f;
    return coin;
}

}  // namespace

void WireCoinFlights(GameBuild& b) {
    GameManager* gm = b.gm;
    CurrencyManager* coins = gm ? gm->coinManager : nullptr;
    if (!coins) return;
    coins->_currency3DTemplate = BuildCoinTemplate(b);
    coins->flight3DStagger = 0.035f;
    PlayerController* hole = b.hole;
    hole->onWeaponSwallowed.Subscribe([hole, coins](Weapon* weapon, float) {
        GameManager* gm = GameManager::gm;
        if (!gm || !gm->isBonusLevel || !weapon) return;
        const int score = weapon->info().bonusScore;
        if (score <= 0) return;
        coins->SpawnCoins3D(hole->transform()->position() + Vec3{0, 0.8f, 0}, score, false);
    });
}

}  // namespace sh::game
