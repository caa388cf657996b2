// The skin shops in the game scene, tapped as a finger taps: a hole skin's look reaches the
// renderer's view and its perks the hole; banners keep their text over refreshes; a locked
// weapon card never becomes the set's choice, while an unlocked one dresses every weapon of
// its kind on the level.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/hole/HoleView.h"
#include "game/hole/PlayerController.h"
#include "game/monetization/VipStatus.h"
#include "game/services/SaveManager.h"
#include "game/shootout/SkinVariants.h"
#include "game/shootout/Weapon.h"
#include "game/skins/ShopItem.h"
#include "game/skins/ShopManager.h"
#include "game/weaponskins/WeaponShopItem.h"
#include "game/weaponskins/WeaponSkinSet.h"
#include "game/weaponskins/WeaponsShop.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;

class SkinShopScene : public ::testing::Test {
protected:
    SkinShopScene() : h(Options(dir)) {
        EXPECT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 5));
        h.AnswerBossLevelClaim(false);  // the start screen is under it
    }
    // A player the start screen shows both shops to: three plays won, on the third level.
    static HarnessOptions Options(const testing::ScratchDir& dir) {
        testing::WriteReturningPlayerSave(dir.Path());
        HarnessOptions o;
        o.dataDir = dir.Path();
        o.testLevel = 2;
        return o;
    }
    // A press and release on the element's centre; false when it is not on screen.
    bool TapPath(const std::string& path) {
        Vec2 p;
        if (!UiSystem::NormalisedCenterOf(h.world().Find(path), p)) return false;
        h.Tap(p.x, p.y);
        h.Frames(2);
        return true;
    }
    ShopItem* Card(const std::string& uid) {
        for (ShopItem* c : ShopManager::instance->shopItems)
            if (c->data().UID == uid) return c;
        return nullptr;
    }
    testing::ScratchDir dir;
    GameHarness h;
};

TEST_F(SkinShopScene, ChosenSkinDressesTheHoleAndAppliesItsPerksOnce) {
    ShopManager* shop = ShopManager::instance;
    ASSERT_TRUE(shop);
    GameManager* gm = GameManager::gm;
    PlayerController* pc = gm->pc;
    const float time = gm->time;
    const float speed = pc->speed;
    // Candy: +5 s; owned through a reward, then chosen twice over.
    ShopItem* candy = Card("HoleSkin_Candy");
    ASSERT_TRUE(candy);
    shop->UnlockSkinAsReward(candy->index);
    shop->SetActiveItem(candy);
    h.Frames(2);
    EXPECT_EQ(pc->activeSkinIndex, candy->index);
    EXPECT_FLOAT_EQ(gm->time, time + 5);
    EXPECT_EQ(HoleView::Current().ringPattern, 7);  // the candy spiral
    // Galaxy: speed, no timer; the candy's 5 s come off again.
    ShopItem* galaxy = Card("HoleSkin_Galaxy");
    shop->UnlockSkinAsReward(galaxy->index);
    h.Frames(2);
    EXPECT_FLOAT_EQ(gm->time, time);
    EXPECT_NEAR(pc->speed, speed + 0.04f, 1e-5);
    EXPECT_TRUE(pc->skins[galaxy->index].spawnedSkin);  // its sparkle trim is on the hole
    EXPECT_EQ(SaveManager::LoadInt(ShopManager::KEY_ACTIVE_ITEM, -1), galaxy->index);
    EXPECT_FALSE(gm->started);
}

TEST_F(SkinShopScene, TrialPickupPutsTheTrialSkinOnTheHoleForThisLevelOnly) {
    ShopManager* shop = ShopManager::instance;
    const int trial = shop->FetchTrialSkinIndex();
    ASSERT_GE(trial, 0);  // a fresh player has gem and ad skins to try
    const ShopItemData& d = shop->shopItems[trial]->data();
    EXPECT_TRUE(d.itemType == ShopItemType::CurrencyUnlockable || d.itemType == ShopItemType::RvUnlockable);
    EXPECT_FALSE(d.isUnlocked);
    PlayerController* pc = GameManager::gm->pc;
    pc->onTrialSkinCollected.Emit();
    EXPECT_EQ(pc->activeSkinIndex, trial);
    EXPECT_EQ(shop->FetchCurrentSkinIndex(), 0);  // nothing chosen or saved for good
    EXPECT_EQ(SaveManager::LoadInt(ShopManager::KEY_ACTIVE_ITEM, 0), 0);
}

TEST_F(SkinShopScene, BannersDoNotPileUpOnRefresh) {
    ASSERT_TRUE(TapPath("Canvas/StartPanel/SkinShopButton"));
    h.RunSeconds(0.5);
    // Three plays won: the six-play skin has three to go.
    ShopItem* bubblegum = Card("HoleSkin_Bubblegum");
    ShopItem* rainbow = Card("HoleSkin_Rainbow");
    ASSERT_TRUE(bubblegum && rainbow);
    for (int i = 0; i < 3; ++i) {
        bubblegum->InitItem();
        rainbow->InitItem();
        ShopManager::instance->RefreshCards();
    }
    EXPECT_EQ(bubblegum->_banner_levelUnlockable.text->text(), "3 PLAYS");
    EXPECT_EQ(rainbow->_banner_rvUnlockable.text->text(), "0/3");
    EXPECT_FALSE(GameManager::gm->started);
}

TEST_F(SkinShopScene, DamagedSaveKeepsEveryOwnedSkinItCanRead) {
    ShopManager* shop = ShopManager::instance;
    ShopItem* tiger = Card("HoleSkin_Tiger");
    ShopItem* gold = Card("HoleSkin_Gold");
    ShopSavedData saved;
    saved.shopItems = {tiger->data(), gold->data()};
    saved.shopItems[0].isUnlocked = true;
    saved.shopItems[1].isUnlocked = true;
    saved.shopItems[0].version = 0.5f;  // an older build's record
    ShopItemData stranger = saved.shopItems[1];
    stranger.UID = "HoleSkin_FromAnotherBuild";
    saved.shopItems.push_back(stranger);
    std::string text = ToJson(saved);
    text.resize(text.size() - 40);  // the write was cut off inside the last record
    SaveManager::SaveString(ShopManager::KEY_SHOP_DATA, text);
    LogCapture log;
    shop->LoadShopData();
    EXPECT_TRUE(log.Contains("\"ShopData\" is damaged"));
    EXPECT_TRUE(tiger->data().isUnlocked);
    EXPECT_EQ(tiger->data().version, 1.0f);
    EXPECT_TRUE(gold->data().isUnlocked);
    EXPECT_TRUE(Card("HoleSkin_Candy") && !Card("HoleSkin_Candy")->data().isUnlocked);
    // What was read is written back whole.
    const ShopSavedData again = ReadShopSavedData(SaveManager::LoadString(ShopManager::KEY_SHOP_DATA, ""), "again");
    EXPECT_EQ(again.shopItems.size(), shop->catalogue->skins.size());
}

TEST_F(SkinShopScene, VipCardsAreOwnedOnlyWhileVip) {
    ShopManager* shop = ShopManager::instance;
    ShopItem* royal = Card("HoleSkin_Royal");
    ASSERT_TRUE(royal && royal->isUnlockedForVIP);
    EXPECT_FALSE(shop->IsSkinUnlocked(royal->index));
    VipStatus::Set(true);
    EXPECT_TRUE(shop->IsSkinUnlocked(royal->index));
    royal->ItemClicked();
    EXPECT_EQ(shop->FetchCurrentSkinIndex(), royal->index);
    EXPECT_FALSE(royal->_banner_currencyUnlockable.root->activeSelf());
    VipStatus::Set(false);  // the subscription ran out: back to the default skin
    EXPECT_EQ(shop->FetchCurrentSkinIndex(), 0);
    EXPECT_EQ(GameManager::gm->pc->activeSkinIndex, 0);
    EXPECT_TRUE(royal->_banner_currencyUnlockable.root->activeSelf());
    VipStatus::ResetForTests();
}

TEST_F(SkinShopScene, OnlyAnOwnedWeaponCardBecomesTheChoice) {
    WeaponsShop* shop = WeaponsShop::instance;
    ASSERT_TRUE(shop);
    ASSERT_TRUE(TapPath("Canvas/StartPanel/WeaponShopButton"));
    h.RunSeconds(0.5);
    WeaponSkinSet* bullets = shop->skinSets[0];
    ASSERT_EQ(bullets->weapon, WeaponType::Bullet);
    ASSERT_TRUE(bullets->_isUnlocked);
    const std::string row = "Canvas/WeaponShop/Panel/Scroll/Content/Set_Bullet/";
    // Too few gems for the realistic look: the offer opens, the choice stays on card 0.
    ASSERT_TRUE(TapPath(row + "WeaponSkin_Bullet_Realistic/Button"));
    EXPECT_EQ(bullets->activeItemIndex, 0);
    EXPECT_TRUE(h.world().Find("Canvas/GemsOfferPanel")->activeSelf());
    h.world().Find("Canvas/GemsOfferPanel")->SetActive(false);
    // Ads for the crazy look: the first ad alone does not make it the choice.
    ASSERT_TRUE(TapPath(row + "WeaponSkin_Bullet_Crazy/Button"));
    h.RunSeconds(1.5);
    EXPECT_EQ(bullets->activeItemIndex, 0);
    ASSERT_TRUE(TapPath(row + "WeaponSkin_Bullet_Crazy/Button"));
    h.RunSeconds(0.5);
    EXPECT_EQ(bullets->activeItemIndex, 2);
    int bulletsSeen = 0;
    for (const auto& [name, list] : GameManager::gm->weaponsOnLevel)
        for (const Weapon* w : list)
            if (w->type() == WeaponType::Bullet) {
                ++bulletsSeen;
                EXPECT_EQ(w->_currentSkinIndex, 2);
                if (w->_skins.size() == 3) {
                    EXPECT_TRUE(w->_skins[2]->activeSelf());
                }
            }
    EXPECT_GT(bulletsSeen, 0);
    EXPECT_EQ(SaveManager::LoadInt(bullets->KEY_ACTIVE_ITEM, -1), 2);
    // A finale's bullet (a runner prop, a boss projectile) shows the crazy look when it shows.
    GameObject* prop = h.world().Create("Prop");
    prop->SetActive(false);
    auto* variants = prop->AddComponent<SkinVariants>();
    variants->kind = WeaponType::Bullet;
    for (int i = 0; i < 3; ++i) variants->_skins.push_back(h.world().Create("Look", prop->transform()));
    prop->SetActive(true);
    EXPECT_FALSE(variants->_skins[0]->activeSelf());
    EXPECT_TRUE(variants->_skins[2]->activeSelf());
}

}  // namespace
}  // namespace sh::game
