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

// A ground of 10 by 16 centred on the origin reaches from -5 to 5 in x and from -8 to 8 in z. The
// cases below rely on this when they place things at [30, 0] or [0, 40] to be off the ground.
const std::string kGround = R"("ground": {"shape": "rect", "size": [10, 16]})";

// Wraps a body of extra fields into a complete layout with a valid ground, so a failure can come
// only from the body. An empty body also leaves out the comma, which keeps the text valid JSON and
// tests the missing weapons rather than the syntax.
std::string Layout(const std::string& body) {
    return "{" + kGround + (body.empty() ? "" : ", " + body) + "}";
}

// Covers the faults for which no playable layout remains: unreadable text, a missing or bad
// ground, or no weapon left after bad entries are dropped. Parsing then returns null, and the log
// must give both the cause and the source name passed in.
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
        {Layout(""), "'weapons' holds no usable weapon"},
        {Layout(R"("weapons": {"kind": 0})"), "'weapons' must be a list"},
        {Layout(R"("weapons": [{"kind": 0, "at": "middle"}, {"kind": 0, "at": [0, 0], "scale": 0}])"),
         "'weapons' holds no usable weapon"},
    };
    // The capture is made anew for each case, so a message from an earlier case cannot satisfy a
    // later one.
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(ParseLevelLayout(c.text, "test/Broken")) << c.text;
        EXPECT_TRUE(log.Contains(c.log)) << c.text << " logged: " << log.Text();
        EXPECT_TRUE(log.Contains("test/Broken")) << "the line names the file";
    }
    // The cases above parse text directly. This goes through the loader with a path that has no
    // file, which must also end in null and a log line rather than an exception.
    LogCapture log;
    EXPECT_FALSE(LoadLevelLayout("levelPatterns/Level_99999"));
    EXPECT_TRUE(log.Contains("levelPatterns/Level_99999")) << log.Text();
}

// A bad entry or field costs only itself, and the layout still loads. Messages use the entry's
// index in the file, whereas the surviving entries close up, so the two indices can differ.
TEST(MalformedInput, BadLayoutEntriesAreSkippedByIndex) {
    const struct {
        std::string body;
        std::string log;
        // Looks at the parsed layout after the log has been matched, to show what was kept or
        // which default took over.
        std::function<void(const LevelLayout&)> check;
    } cases[] = {
        {R"("weapons": [{"kind": 0, "at": [0, 0]}, {"kind": 13, "at": [1, 1]}])", "weapons[1]: skipped",
         [](const LevelLayout& l) { EXPECT_EQ(l.weapons.size(), 1u); }},
        {R"("weapons": [{"kind": 2, "at": [30, 0]}, {"kind": 1, "at": [1, 1]}])",
         "weapons[0]: skipped: lies off",
         [](const LevelLayout& l) {
             // An ASSERT inside a lambda returns from the lambda only, which is enough here to
             // protect the index on the next line.
             ASSERT_EQ(l.weapons.size(), 1u);
             EXPECT_EQ(l.weapons[0].type, WeaponType::ShotgunShell);
             // Counts cover kept weapons, not listed ones. The kind 2 entry at x = 30 was dropped,
             // so its count is 0, while the kind 1 entry moved from index 1 to index 0.
             EXPECT_EQ(l.weaponCounts[1], 1);
             EXPECT_EQ(l.weaponCounts[2], 0);
         }},
        {R"("weapons": [{"kind": 0, "at": "middle"}, {"kind": 0, "at": [0, 0], "scale": 0}, {"kind": 1, "at": [1, 1]}])",
         "weapons[0]: skipped", [](const LevelLayout& l) { EXPECT_EQ(l.weapons.size(), 1u); }},
        {R"("weapons": [{"kind": 0, "at": [0, 0]}], "pickups": [{"type": "coin", "at": [0, 1]}, {"type": "letter", "at": [1, 1], "letter": "Q"}])",
         "pickups[0]: skipped",
         [](const LevelLayout& l) {
             // The coin entry is dropped and the letter entry after it moves to index 0.
             ASSERT_EQ(l.pickups.size(), 1u);
             EXPECT_EQ(PickupTag(l.pickups[0].type), "LetterCollectable");
             EXPECT_EQ(l.pickups[0].letter, "Q");
         }},
        {R"("weapons": [{"kind": 0, "at": [0, 0]}], "obstacles": [{"shape": "box", "at": [0, 3], "size": [1, -1, 1]}])",
         "obstacles[0]: skipped",
         [](const LevelLayout& l) {
             // The list is not empty even though the file's one obstacle was refused, because the
             // parser adds its own border walls. The check is therefore that nothing but border
             // remains.
             for (const LevelObstacle& o : l.obstacles) EXPECT_EQ(o.role, ObstacleRole::Border);
         }},
        {R"("weapons": [{"kind": 0, "at": [0, 0]}], "holeStart": [0, 40])", "holeStart",
         [](const LevelLayout& l) { EXPECT_EQ(l.holeStart, Vec3{}); }},
        {R"("weapons": [{"kind": 0, "at": [0, 0]}], "miniSizeUpgrade": 0)", "miniSizeUpgrade",
         [](const LevelLayout& l) { EXPECT_EQ(l.miniSizeUpgrade, 1); }},
        {R"("weapons": [{"kind": 0, "at": [0, 0], "yaw": "left"}])", "'yaw' must be a number",
         [](const LevelLayout& l) { EXPECT_EQ(l.weapons.at(0).rotation, Vec3{}); }},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const auto layout = ParseLevelLayout(Layout(c.body), "test/Level");
        // Must stop the test on null, since the check below dereferences the layout.
        ASSERT_TRUE(layout) << c.body;
        EXPECT_TRUE(log.Contains(c.log)) << c.body << " logged: " << log.Text();
        c.check(*layout);
    }
}

TEST(MalformedInput, LayoutBorderEnclosesTheGround) {
    const auto layout = ParseLevelLayout(Layout(R"("weapons": [{"kind": 0, "at": [0, 0]}])"), "test/Level");
    ASSERT_TRUE(layout);
    // The file lists no obstacles, so these four are the walls generated from the ground
    // rectangle, one for each edge.
    ASSERT_EQ(layout->obstacles.size(), 4u);
    for (const LevelObstacle& o : layout->obstacles) {
        // Each wall stands just outside an edge, long enough to close the corners.
        const bool side = std::fabs(std::fabs(o.position.x) - 5.25f) < 1e-3f;
        // Walls are 0.5 thick and their inner face lies on the edge, so their centres sit 0.25
        // further out: 5 + 0.25 = 5.25 at the sides and 8 + 0.25 = 8.25 at the ends.
        const bool end = std::fabs(std::fabs(o.position.z) - 8.25f) < 1e-3f;
        // Exactly one must hold. Both would mean a wall centred on a corner, and neither a wall
        // away from the edges.
        EXPECT_TRUE(side != end) << o.position.x << ", " << o.position.z;
        // size.x is the length along the wall for both pairs: 16.5 for the sides and 10.5 for the
        // ends. The extra 0.5 is one wall thickness, a quarter at each end.
        EXPECT_NEAR(o.size.x, (side ? 16.0f : 10.0f) + 0.5f, 1e-3f);
    }
}

// Whatever the text holds, the catalogue must end up with a usable entry for each of the 13 kinds.
// fallbackCount tells how many kinds had no accepted entry and use the built-in one.
TEST(MalformedInput, CatalogueFallsBackPerKind) {
    // A complete entry for kind 0. Used once it leaves 13 - 1 = 12 fallbacks, and used twice it
    // still leaves 12, because the duplicate fills no further kind.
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
        // Models are built from the parsed catalogue for kinds that fell back as well, which shows
        // that the built-in entries carry drawable parts too.
        WeaponModels models(cat);
        for (int k = 0; k < kWeaponKindCount; ++k) {
            // A level is tied to its kind as kind + 1. The entry with kind 4 and level 9 is thus
            // corrected to 5 and still counts as supplied, not as a fallback.
            EXPECT_EQ(cat->Get(static_cast<WeaponType>(k)).level, k + 1);
            EXPECT_FALSE(models.Get(static_cast<WeaponType>(k), WeaponSkin::Crazy).body.Empty());
        }
    }
}

// Numbers that parse but leave the game unplayable or overflow its sums keep the built-in
// value, with a line naming the file and the field.
TEST(MalformedInput, ContentNumbersOutOfRangeKeepBuiltInValues) {
    // The reference for the weapon cases: a rejected field must come out equal to this entry.
    const WeaponInfo builtIn = FallbackWeaponInfo(WeaponType::Bullet);
    const GameTables defaults = ParseTables("{}", R"({"rewardsList": [100]})", "test/tables");
    // A null check marks a field of the weapon catalogue, handled in the loop below. A set check
    // marks a field of the tables and does its own parsing. The value is pasted into the JSON as
    // raw text, so numbers beyond 32 bits reach the parser unchanged; 4294967296 is 2^32 and would
    // become 0 if narrowed before the range test.
    const struct {
        std::string field;
        std::string value;
        std::function<void(const std::string& field, const std::string& value)> check;
    } cases[] = {
        {"CollectibleScore", "0", nullptr},
        {"CollectibleScore", "-5", nullptr},
        {"CollectibleScore", "2147483647", nullptr},
        {"CollectibleScore", "4294967296", nullptr},
        {"collectibleCoinsValue", "-1", nullptr},
        {"bonusScore", "-3", nullptr},
        {"holeRadiusPerSize", "1e9",
         [&](const std::string& f, const std::string& v) {
             EXPECT_EQ(ParseTables("{\"" + f + "\": " + v + "}", "{}", "test/tables").holeRadiusPerSize,
                       defaults.holeRadiusPerSize);
         }},
        {"time", "1e7",
         [&](const std::string& f, const std::string& v) {
             EXPECT_EQ(ParseTables("{\"" + f + "\": " + v + "}", "{}", "test/tables").time, defaults.time);
         }},
    };
    for (const auto& c : cases) {
        LogCapture log;
        if (c.check) {
            // The check parses the text itself, so it has to run while this capture is alive and
            // before the log is examined.
            c.check(c.field, c.value);
            EXPECT_TRUE(log.Contains("test/tables: '" + c.field + "'")) << c.field << " = " << c.value << ": " << log.Text();
            continue;
        }
        const auto cat =
            ParseWeaponCatalogue(R"({"weapons": [{"kind": 0, ")" + c.field + "\": " + c.value + "}]}", "test/weapons");
        const WeaponInfo& bullet = cat->Get(WeaponType::Bullet);
        // The three fields are compared whichever one the case sets, because the other two are
        // absent from the entry and must take their built-in values as well.
        EXPECT_EQ(bullet.CollectibleScore, builtIn.CollectibleScore) << c.field << " = " << c.value;
        EXPECT_EQ(bullet.collectibleCoinsValue, builtIn.collectibleCoinsValue) << c.field << " = " << c.value;
        EXPECT_EQ(bullet.bonusScore, builtIn.bonusScore) << c.field << " = " << c.value;
        EXPECT_TRUE(log.Contains("test/weapons")) << log.Text();
        EXPECT_TRUE(log.Contains("'" + c.field + "'")) << c.field << " = " << c.value << ": " << log.Text();
    }
}

// Ten thousand weapons on one spot: the loader keeps a bounded number and spreads them so no
// two share a spot (the physics would otherwise grind on one pile for ever).
TEST(MalformedInput, PiledUpWeaponsAreCappedAndSpread) {
    // Builds the JSON list by hand, with a comma before each entry but the first.
    std::string weapons;
    for (int i = 0; i < 10000; ++i) weapons += std::string(i ? "," : "") + R"({"kind": 0, "at": [1, 2]})";
    LogCapture log;
    const auto layout = ParseLevelLayout(
        R"({"ground": {"shape": "rect", "size": [30, 40]}, "weapons": [)" + weapons + "]}", "test/Pile");
    ASSERT_TRUE(layout);
    // The cap applies to what is kept, while the log line below reports the 10000 that were
    // listed. The lower bound after it stops the loader from passing by throwing nearly everything
    // away.
    EXPECT_LE(layout->weapons.size(), kMaxLayoutWeapons);
    EXPECT_GE(layout->weapons.size(), 500u) << "spread out, most of them still fit";
    EXPECT_TRUE(log.Contains("test/Pile: 'weapons' holds 10000 placements")) << log.Text();
    EXPECT_TRUE(log.Contains("spread out")) << log.Text();
    // Starts far above any distance possible on a 30 by 40 ground, so the first pair replaces it.
    float closest = 1e9f;
    for (size_t i = 0; i < layout->weapons.size(); ++i) {
        const Vec3 a = layout->weapons[i].position;
        // Spreading must not push a weapon over the edge in order to find it a free spot.
        EXPECT_TRUE(IsInsideGround(layout->ground, {a.x, a.z}));
        // Compares each pair once. The work grows with the square of the count, which the cap
        // keeps bounded.
        for (size_t j = i + 1; j < layout->weapons.size(); ++j) {
            const Vec3 b = layout->weapons[j].position;
            closest = std::min(closest, std::hypot(a.x - b.x, a.z - b.z));
        }
    }
    EXPECT_GT(closest, 0.3f);
    // The file gives [x, z], so [1, 2] becomes x = 1 and z = 2 with a height of 0.
    EXPECT_EQ(layout->weapons.front().position, (Vec3{1, 0, 2})) << "the first keeps its spot";
}

TEST(MalformedInput, CatalogueSkipsBrokenPartsAndBorrowsMissingSkins) {
    // Part 0 is good, part 1 has an unknown shape and part 2 is a box with two sizes instead of
    // three. Part 3 has an unreadable colour but a valid emissive one. Parts 1 and 2 are dropped,
    // while part 3 loses just its colour, so two parts remain.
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
    // The file has no model for this skin, so it borrows the default one and shows the same two
    // surviving parts.
    EXPECT_EQ(bullet.Skin(WeaponSkin::Crazy).parts.size(), 2u);
    const WeaponModel model = BuildModel(bullet.Skin(WeaponSkin::Default));
    EXPECT_FALSE(model.glow.Empty()) << "the emissive part goes to the glow mesh";
    // at() is used because the EXPECT above does not stop the test: an empty mesh then throws,
    // which gtest reports, instead of being read out of bounds.
    EXPECT_EQ(UnpackColor(model.glow.vertices.at(0).color), Color::Hex(0xFF0000));
}

// The position in this list is the level number. A bad entry must turn into None and stay where it
// is, since removing it would shift each later unlock to an earlier level.
TEST(MalformedInput, UnlockListsKeepEveryLevelInPlace) {
    LogCapture log;
    // Entries may be numbers or names: 2 gives Shuriken and "Grenade" gives Grenade, while 42 and
    // "x" match nothing.
    const WeaponUnlockData d = ParseWeaponUnlockList(
        R"({"weaponToUnlockAtEolPerLevel": [2, 42, "Grenade", -1, "x"]})", "test/unlock");
    ASSERT_EQ(d.weaponToUnlockAtEolPerLevel.size(), 5u);
    // Five entries cover levels 0 to 4, so the highest level is 4 and not 5.
    EXPECT_EQ(d.maxLevel(), 4);
    EXPECT_EQ(d.weaponToUnlockAtEolPerLevel[0], WeaponsToUnlock::Shuriken);
    EXPECT_EQ(d.weaponToUnlockAtEolPerLevel[1], WeaponsToUnlock::None);
    EXPECT_EQ(d.weaponToUnlockAtEolPerLevel[2], WeaponsToUnlock::Grenade);
    EXPECT_EQ(d.weaponToUnlockAtEolPerLevel[4], WeaponsToUnlock::None);
    EXPECT_TRUE(log.Contains("entry 1 (42)")) << log.Text();
    EXPECT_TRUE(log.Contains("entry 4")) << log.Text();

    // Nothing usable: every shipped layout plays, unlocking nothing.
    const size_t layouts = Resources::List(kLevelPatterns).size();
    // Three ways to have no list: broken JSON, an empty list and a missing key. They share one
    // result, a list as long as the layout folder.
    for (const char* text : {"{", R"({"weaponToUnlockAtEolPerLevel": []})", R"({"other": 1})"}) {
        LogCapture l2;
        const WeaponUnlockData f = ParseWeaponUnlockList(text, "test/unlock");
        EXPECT_TRUE(l2.Contains("test/unlock")) << text;
        EXPECT_EQ(f.weaponToUnlockAtEolPerLevel.size(), layouts) << text;
        for (WeaponsToUnlock w : f.weaponToUnlockAtEolPerLevel) EXPECT_EQ(w, WeaponsToUnlock::None);
    }
}

TEST(MalformedInput, BonusConfigurationsFallBackToTheBonusFolder) {
    // Counted at run time, so adding a bonus layout does not break the expected sizes below.
    const size_t bonusLayouts = Resources::List(kBonusLevelPatterns).size();
    // names is the length of the list after parsing. In the third case both 5 and the empty string
    // are dropped, which leaves 1.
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
        // Index 20 is well past the end of a one-name list, so this also requires a working rule
        // for running over the end when the configured strategy was rejected.
        EXPECT_TRUE(config.GetBonusLevelName(20).has_value());
    }
    // Only a default name: every bonus level uses it.
    LogCapture log;
    const auto onlyDefault = ParseBonusConfiguration(
        R"({"bonusLevelNames": [], "exceedStrategy": 0, "defaultBonusLevelName": "Bonus_3"})", "test/bonus");
    // The list is empty as in the second case above, but a default name is given, so it must be
    // used instead of names taken from the folder.
    EXPECT_EQ(onlyDefault.GetBonusLevelName(2), "Bonus_3");
}

TEST(MalformedInput, TablesKeepBuiltInValuesForBadEntries) {
    // An empty object leaves the table fields at their built-in values, which gives the cases
    // something to compare with.
    const GameTables defaults = ParseTables("{}", R"({"rewardsList": [100]})", "test/tables");
    // tables and rewards are two separate JSON texts. A valid rewards text keeps a case's fault
    // confined to the tables; the last case breaks both.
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
             // Materials are dropped one at a time, so the second entry survives and moves to
             // index 0. The power list behaves differently: one value of 150 rejects the whole
             // list, including the valid 50.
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
    // An index below 0 gives the first value and one past the end gives the last, so levels beyond
    // a table keep using its final entry.
    EXPECT_EQ(GameTables::ClampedAt({5, 6, 7}, -1), 5);
    EXPECT_EQ(GameTables::ClampedAt({5, 6, 7}, 9), 7);
    // An empty list has neither a first nor a last value, so the caller's third argument is
    // returned.
    EXPECT_EQ(GameTables::ClampedAt({}, 2, 42), 42);
}

}  // namespace
}  // namespace sh::game
