// Broken content files: each is reported with a clear line and falls back to something
// the game can run with.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/content/BonusLevelsConfiguration.h"
#include "game/content/GameTables.h"
#include "game/content/LayoutFolders.h"
#include "game/content/LevelLayout.h"
#include "game/content/WeaponCatalogue.h"
#include "game/content/WeaponModels.h"
#include "game/content/WeaponUnlockList.h"

namespace sh::game {
namespace {

const std::string kGround = R"("ground": {"shape": "rect", "size": [10, 16]})";

std::string Layout(const std::string& body) {
    return "{" + kGround + (body.empty() ? "" : ", " + body) + "}";
}

TEST(MalformedInput, LayoutsThatCannotBeUsedAreNull) {
    const struct {
        std::string text;
        std::string log;
    } cases[] = {
        {"{\"ground\": ", "not valid JSON"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"weapons": []})", "ground"},
        {R"({"ground": {"shape": "hexagon", "size": [4, 4]}})", "hexagon"},
        {R"({"ground": {"shape": "rect", "size": [0, 16]}})", "ground size"},
        {R"({"ground": {"shape": "circle"}})", "'radius' is missing"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(ParseLevelLayout(c.text, "test/Broken")) << c.text;
        EXPECT_TRUE(log.Contains(c.log)) << c.text << " logged: " << log.Text();
        EXPECT_TRUE(log.Contains("test/Broken")) << "the line names the file";
    }
    LogCapture log;
    EXPECT_FALSE(LoadLevelLayout("levelPatterns/Level_99999"));
    EXPECT_TRUE(log.Contains("levelPatterns/Level_99999")) << log.Text();
}

TEST(MalformedInput, BadLayoutEntriesAreSkippedByIndex) {
    const struct {
        std::string body;
        std::string log;
        std::function<void(const LevelLayout&)> check;
    } cases[] = {
        {R"("weapons": [{"kind": 0, "at": [0, 0]}, {"kind": 13, "at": [1, 1]}])", "weapons[1]: skipped",
         [](const LevelLayout& l) { EXPECT_EQ(l.weapons.size(), 1u); }},
        {R"("weapons": [{"kind": 2, "at": [30, 0]}, {"kind": 1, "at": [1, 1]}])",
         "weapons[0]: skipped: lies off",
         [](const LevelLayout& l) {
             ASSERT_EQ(l.weapons.size(), 1u);
             EXPECT_EQ(l.weapons[0].type, WeaponType::ShotgunShell);
             EXPECT_EQ(l.weaponCounts[1], 1);
             EXPECT_EQ(l.weaponCounts[2], 0);
         }},
        {R"("weapons": [{"kind": 0, "at": "middle"}, {"kind": 0, "at": [0, 0], "scale": 0}])",
         "weapons[0]: skipped", [](const LevelLayout& l) { EXPECT_TRUE(l.weapons.empty()); }},
        {R"("weapons": [{"kind": 0, "at": [0, 0]}], "pickups": [{"type": "coin", "at": [0, 1]}, {"type": "letter", "at": [1, 1], "letter": "Q"}])",
         "pickups[0]: skipped",
         [](const LevelLayout& l) {
             ASSERT_EQ(l.pickups.size(), 1u);
             EXPECT_EQ(PickupTag(l.pickups[0].type), "LetterCollectable");
             EXPECT_EQ(l.pickups[0].letter, "Q");
         }},
        {R"("weapons": [{"kind": 0, "at": [0, 0]}], "obstacles": [{"shape": "box", "at": [0, 3], "size": [1, -1, 1]}])",
         "obstacles[0]: skipped",
         [](const LevelLayout& l) {
             for (const LevelObstacle& o : l.obstacles) EXPECT_EQ(o.role, ObstacleRole::Border);
         }},
        {R"("weapons": [{"kind": 0, "at": [0, 0]}], "holeStart": [0, 40])", "holeStart",
         [](const LevelLayout& l) { EXPECT_EQ(l.holeStart, Vec3{}); }},
        {R"("weapons": [{"kind": 0, "at": [0, 0]}], "miniSizeUpgrade": 0)", "miniSizeUpgrade",
         [](const LevelLayout& l) { EXPECT_EQ(l.miniSizeUpgrade, 1); }},
        {R"("weapons": {"kind": 0})", "'weapons' must be a list",
         [](const LevelLayout& l) { EXPECT_TRUE(l.weapons.empty()); }},
        {R"("weapons": [{"kind": 0, "at": [0, 0], "yaw": "left"}])", "'yaw' must be a number",
         [](const LevelLayout& l) { EXPECT_EQ(l.weapons.at(0).rotation, Vec3{}); }},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const auto layout = ParseLevelLayout(Layout(c.body), "test/Level");
        ASSERT_TRUE(layout) << c.body;
        EXPECT_TRUE(log.Contains(c.log)) << c.body << " logged: " << log.Text();
        c.check(*layout);
    }
}

TEST(MalformedInput, LayoutBorderEnclosesTheGround) {
    const auto layout = ParseLevelLayout(Layout(R"("weapons": [{"kind": 0, "at": [0, 0]}])"), "test/Level");
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->obstacles.size(), 4u);
    for (const LevelObstacle& o : layout->obstacles) {
        // Each wall stands just outside an edge, long enough to close the corners.
        const bool side = std::fabs(std::fabs(o.position.x) - 5.25f) < 1e-3f;
        const bool end = std::fabs(std::fabs(o.position.z) - 8.25f) < 1e-3f;
        EXPECT_TRUE(side != end) << o.position.x << ", " << o.position.z;
        EXPECT_NEAR(o.size.x, (side ? 16.0f : 10.0f) + 0.5f, 1e-3f);
    }
}

TEST(MalformedInput, CatalogueFallsBackPerKind) {
    const std::string oneBullet =
        R"({"kind": 0, "level": 1, "CollectibleScore": 2, "killPower": 2, "collectibleCoinsValue": 1, "bonusScore": 10,
            "minHoleSizeForMagnet": 0.12, "mass": 0.1,
            "footprint": {"radius": 0.37, "groundRadius": 0.15, "height": 0.74, "minHoleSize": 0.12},
            "skins": {"default": {"parts": [{"shape": "cylinder", "radius": 0.1, "height": 0.5, "at": [0, 0.25, 0]}]}}})";
    const struct {
        std::string text;
        std::string log;
        int fallbacks;
    } cases[] = {
        {"not json", "not valid JSON", 13},
        {R"({"weapons": 3})", "'weapons' must be a list", 13},
        {"{\"weapons\": [" + oneBullet + "]}", "no entry for ShotgunShell", 12},
        {"{\"weapons\": [" + oneBullet + ", " + oneBullet + "]}", "listed twice", 12},
        {R"({"weapons": [{"kind": 99}]})", "'kind' must be 0..12", 13},
        {R"({"weapons": [{"kind": 4, "level": 9}]})", "corrected", 12},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const auto cat = ParseWeaponCatalogue(c.text, "test/weapons");
        EXPECT_TRUE(log.Contains(c.log)) << c.text << " logged: " << log.Text();
        EXPECT_EQ(cat->fallbackCount, c.fallbacks) << c.text;
        WeaponModels models(cat);
        for (int k = 0; k < kWeaponKindCount; ++k) {
            EXPECT_EQ(cat->Get(static_cast<WeaponType>(k)).level, k + 1);
            EXPECT_FALSE(models.Get(static_cast<WeaponType>(k), WeaponSkin::Crazy).body.Empty());
        }
    }
}

TEST(MalformedInput, CatalogueSkipsBrokenPartsAndBorrowsMissingSkins) {
    const std::string text = R"({"weapons": [{"kind": 0, "skins": {"default": {"parts": [
        {"shape": "cylinder", "radius": 0.1, "height": 0.5, "at": [0, 0.25, 0], "color": "#E0B24A"},
        {"shape": "blob", "radius": 1},
        {"shape": "box", "size": [1, 1]},
        {"shape": "sphere", "radius": 0.05, "at": [0, 0.55, 0], "color": "pink", "emissive": "#FF0000"}]}}}]})";
    LogCapture log;
    const auto cat = ParseWeaponCatalogue(text, "test/weapons");
    const WeaponInfo& bullet = cat->Get(WeaponType::Bullet);
    EXPECT_TRUE(log.Contains("skins.default.parts[1]: skipped: unknown shape \"blob\"")) << log.Text();
    EXPECT_TRUE(log.Contains("skins.default.parts[2]: skipped")) << log.Text();
    EXPECT_TRUE(log.Contains("'color' must be")) << log.Text();
    EXPECT_TRUE(log.Contains("skins.realistic: no model; using the default look")) << log.Text();
    ASSERT_EQ(bullet.Skin(WeaponSkin::Default).parts.size(), 2u);
    EXPECT_EQ(bullet.Skin(WeaponSkin::Crazy).parts.size(), 2u);
    const WeaponModel model = BuildModel(bullet.Skin(WeaponSkin::Default));
    EXPECT_FALSE(model.glow.Empty()) << "the emissive part goes to the glow mesh";
    EXPECT_EQ(UnpackColor(model.glow.vertices.at(0).color), Color::Hex(0xFF0000));
}

TEST(MalformedInput, UnlockListsKeepEveryLevelInPlace) {
    LogCapture log;
    const WeaponUnlockData d = ParseWeaponUnlockList(
        R"({"weaponToUnlockAtEolPerLevel": [2, 42, "Grenade", -1, "x"]})", "test/unlock");
    ASSERT_EQ(d.weaponToUnlockAtEolPerLevel.size(), 5u);
    EXPECT_EQ(d.maxLevel(), 4);
    EXPECT_EQ(d.weaponToUnlockAtEolPerLevel[0], WeaponsToUnlock::Shuriken);
    EXPECT_EQ(d.weaponToUnlockAtEolPerLevel[1], WeaponsToUnlock::None);
    EXPECT_EQ(d.weaponToUnlockAtEolPerLevel[2], WeaponsToUnlock::Grenade);
    EXPECT_EQ(d.weaponToUnlockAtEolPerLevel[4], WeaponsToUnlock::None);
    EXPECT_TRUE(log.Contains("entry 1 (42)")) << log.Text();
    EXPECT_TRUE(log.Contains("entry 4")) << log.Text();

    // Nothing usable: every shipped layout plays, unlocking nothing.
    const size_t layouts = Resources::List(kLevelPatterns).size();
    for (const char* text : {"{", R"({"weaponToUnlockAtEolPerLevel": []})", R"({"other": 1})"}) {
        LogCapture l2;
        const WeaponUnlockData f = ParseWeaponUnlockList(text, "test/unlock");
        EXPECT_TRUE(l2.Contains("test/unlock")) << text;
        EXPECT_EQ(f.weaponToUnlockAtEolPerLevel.size(), layouts) << text;
        for (WeaponsToUnlock w : f.weaponToUnlockAtEolPerLevel) EXPECT_EQ(w, WeaponsToUnlock::None);
    }
}

TEST(MalformedInput, BonusConfigurationsFallBackToTheBonusFolder) {
    const size_t bonusLayouts = Resources::List(kBonusLevelPatterns).size();
    const struct {
        std::string text;
        std::string log;
        size_t names;
    } cases[] = {
        {"[", "not valid JSON", bonusLayouts},
        {R"({"bonusLevelNames": [], "exceedStrategy": "Loop"})", "no bonus layout names", bonusLayouts},
        {R"({"bonusLevelNames": ["Bonus_0", 5, ""], "exceedStrategy": "Sometimes"})", "bonusLevelNames[1]",
         1},
        {R"({"bonusLevelNames": ["Bonus_0"], "exceedStrategy": "Sometimes"})", "'exceedStrategy' must be", 1},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const BonusLevelsConfiguration config = ParseBonusConfiguration(c.text, "test/bonus");
        EXPECT_TRUE(log.Contains(c.log)) << c.text << " logged: " << log.Text();
        EXPECT_EQ(config.bonusLevelNames.size(), c.names) << c.text;
        EXPECT_TRUE(config.GetBonusLevelName(20).has_value());
    }
    // Only a default name: every bonus level uses it.
    LogCapture log;
    const auto onlyDefault = ParseBonusConfiguration(
        R"({"bonusLevelNames": [], "exceedStrategy": 0, "defaultBonusLevelName": "Bonus_3"})", "test/bonus");
    EXPECT_EQ(onlyDefault.GetBonusLevelName(2), "Bonus_3");
}

TEST(MalformedInput, TablesKeepBuiltInValuesForBadEntries) {
    const GameTables defaults = ParseTables("{}", R"({"rewardsList": [100]})", "test/tables");
    const struct {
        std::string tables;
        std::string rewards;
        std::string log;
        std::function<void(const GameTables&)> check;
    } cases[] = {
        {R"({"powerRequiredList": [50, 150]})", R"({"rewardsList": [1]})", "powerRequiredList[1] = 150",
         [&](const GameTables& t) { EXPECT_EQ(t.powerRequiredList, defaults.powerRequiredList); }},
        {R"({"reviveTimer": -2})", R"({"rewardsList": [1]})", "'reviveTimer' must be above 0",
         [&](const GameTables& t) { EXPECT_EQ(t.reviveTimer, defaults.reviveTimer); }},
        {R"({"eolSectionData": "three"})", R"({"rewardsList": [1]})", "eolSectionData",
         [&](const GameTables& t) { EXPECT_EQ(t.eolSectionData, defaults.eolSectionData); }},
        {R"({"groundMaterials": [{"ground": "#112233"}, {"ground": "#AABBCC", "obstacle": "#778899"}]})",
         R"({"rewardsList": [1]})", "groundMaterials[0]",
         [](const GameTables& t) {
             ASSERT_EQ(t.groundMaterials.size(), 1u);
             EXPECT_EQ(t.groundMaterials[0].ground, Color::Hex(0xAABBCC));
         }},
        {"nonsense", "", "test/tables",
         [&](const GameTables& t) {
             EXPECT_EQ(t.rewardsList, defaults.rewardsList);
             EXPECT_EQ(t.upgradeRequirement, defaults.upgradeRequirement);
         }},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const GameTables t = ParseTables(c.tables, c.rewards, "test/tables");
        EXPECT_TRUE(log.Contains(c.log)) << c.tables << " logged: " << log.Text();
        c.check(t);
    }
    EXPECT_EQ(GameTables::ClampedAt({5, 6, 7}, -1), 5);
    EXPECT_EQ(GameTables::ClampedAt({5, 6, 7}, 9), 7);
    EXPECT_EQ(GameTables::ClampedAt({}, 2, 42), 42);
}

}  // namespace
}  // namespace sh::game
