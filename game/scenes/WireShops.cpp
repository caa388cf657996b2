// The two skin shops: the hole skins (their looks on the hole, their perks through the hole)
// and the weapon skins (their looks on every weapon of a kind). Both open from buttons on the
// start screen, so they leave with it when play starts; the gems offer they share draws over
// them.

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/LevelIndicesHelper.h"
#include "game/core/LevelManager.h"
#include "game/hole/HoleView.h"
#include "game/hole/PlayerController.h"
#include "game/monetization/VipStatus.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"
#include "game/scenes/MetaBuilders.h"
#include "game/skins/HoleShopBuilder.h"
#include "game/skins/HoleTrim.h"
#include "game/skins/ShopManager.h"
#include "game/skins/SkinEntitlements.h"
#include "game/skins/TrialSkin.h"
#include "game/ui/UiElements.h"
#include "game/weaponskins/WeaponShopBuilder.h"
#include "game/weaponskins/WeaponsShop.h"

namespace sh::game {

namespace {

// The hole's per-skin data from the catalogue: the look the renderer draws, the trim and
// the perks the hole applies.
void GiveHoleItsSkins(GameBuild& b, const HoleSkinCatalogue& catalogue) {
    PlayerController* pc = b.hole;
    pc->skins.clear();
    for (const HoleSkinInfo& s : catalogue.skins) {
        SkinData d;
        d.name = s.uid;
        d.ringColor = s.look.ring;
        d.ringColor2 = s.look.ring2;
        d.ringPattern = s.look.pattern;
        d.ringPatternCount = s.look.patternCount;
        d.rimWidth = s.look.rimWidth;
        d.wallColor = s.look.wall;
        d.trimTemplate = BuildTrimTemplate(b.world, b.res.templates, s.look, [] { return HoleView::Current().radius; });
        d.sizePerk = s.perks.sizePerk;
        d.powerPerk = s.perks.powerPerk;
        d.timerPerk = s.perks.timerPerk;
        d.speedPerk = s.perks.speedPerk;
        pc->skins.push_back(d);
    }
}

CanvasGroup* GroupOf(GameObject* go) {
    return go->AddComponent<CanvasGroup>();
}

}  // namespace

void WireShops(GameBuild& b) {
    GameManager* gm = b.gm;
    gm->canShopShop = gm->canShowWeaponShop = true;
    gm->trialSkinAvailable = [] {
        return ShopManager::instance && ShopManager::instance->FetchTrialSkinIndex() >= 0;
    };
    SkinEntitlements::SetVipQuery([] {
        return VipStatus::IsVip() || (GameManager::gm && GameManager::gm->isVip) ||
               SkinEntitlements::StoreSubscriptionActive();
    });
    const int buttonLayer = Layers::NameToLayer(GameManager::kUpgradeButtonLayer);

    // Hole skins.
    std::shared_ptr<const HoleSkinCatalogue> catalogue = LoadHoleSkinCatalogue();
    GiveHoleItsSkins(b, *catalogue);
    ShopManager* holeShop = BuildHoleShop(b.world, b.canvas, catalogue, b.context.renderer);
    holeShop->gems = gm->diamondManager;
    holeShop->_rvCoinsValue = gm->rvGems;
    holeShop->levelIndex = [] {
        GameManager* g = GameManager::gm;
        return g && g->levelManager ? g->levelManager->level : 0;
    };
    holeShop->weaponShopAllowed = [] { return GameManager::gm && GameManager::gm->canShowWeaponShop; };
    holeShop->OnActiveSkinChanged.push_back([](int index) {
        GameManager* g = GameManager::gm;
        PlayerController* pc = PlayerController::Instance;
        if (!pc) return;
        pc->activeSkinIndex = index;
        pc->InitPlayerSkin();
        // At level start the controller applies the perks itself; a choice made on the start
        // screen afterwards re-applies them.
        if (g && g->StartUpDone()) pc->InitSkinPerks();
    });

    // The skin to try: its look on the level's trial pickups, and on the hole for this level
    // once one is swallowed.
    auto* trial = b.world.Create("TrialSkin")->AddComponent<TrialSkin>();
    trial->shop = holeShop;
    for (const SkinData& d : b.hole->skins) trial->trimTemplates.push_back(d.trimTemplate);
    b.hole->onTrialSkinCollected.Subscribe([] {
        ShopManager* shop = ShopManager::instance;
        PlayerController* pc = PlayerController::Instance;
        if (!shop || !pc || shop->FetchTrialSkinIndex() < 0) return;
        pc->activeSkinIndex = shop->FetchTrialSkinIndex();
        pc->InitPlayerSkin();
        pc->InitSkinPerks();
    });

    // Weapon skins.
    WeaponsShop* weaponShop = BuildWeaponShop(b.world, b.canvas, LoadWeaponSkinSets(), b.context.renderer);
    weaponShop->gems = gm->diamondManager;
    weaponShop->maxUnlockedLevel = [] {
        GameManager* g = GameManager::gm;
        return g && g->levelManager ? g->levelManager->GetMaxUnlockedLevel() : 0;
    };
    weaponShop->levelToUnlockWeapon = [](WeaponType kind) {
        GameManager* g = GameManager::gm;
        if (!g || !g->levelManager) return 0;
        const int at = g->levelManager->GetIndexIncludingBonusForWeaponToUnlock(static_cast<int>(kind));
        return at < 0 ? 0 : LevelIndicesHelper::GetNextNonBonusLevelLevelIndexIncludingBonus(at);
    };

    // The start screen's buttons, on the left edge under the level timeline.
    GameObject* holeButton = BuildHoleShopButton(b.world, b.startPanel, holeShop, {105, -470});
    GameObject* weaponButton = BuildWeaponShopButton(b.world, b.startPanel, weaponShop, {105, -690});
    holeShop->weaponShopCanvas = GroupOf(weaponButton);
    weaponShop->holeShopCanvas = GroupOf(holeButton);

    // Presses on the shops never start play.
    if (buttonLayer >= 0)
        for (GameObject* go : {holeButton, weaponButton, holeShop->_shopSetup, weaponShop->_shopPanel})
            SetLayerInTree(go, buttonLayer);

    // The gems offer both shops open when gems are short, over them.
    CurrencyRVPopup* offer = BuildGemsOfferPopup(b.world, b.canvas, gm->diamondManager);
    if (Transform* panel = b.canvas->Find("GemsOfferPanel"); panel && buttonLayer >= 0)
        SetLayerInTree(panel->gameObject(), buttonLayer);
    holeShop->gemsOffer = offer;
    weaponShop->gemsOffer = offer;
}

}  // namespace sh::game
