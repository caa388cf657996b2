// The level maps' boss look-ups: a level's boss index when its boss resource exists, the
// map icon of the loaded boss or the default boss's icon in the level's tint, and a map
// figure template (built once) with the default boss's tint when there is no own boss. A
// resource without references is no fighter: no icon, the default boss stands in.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "game/boss/BossBattle.h"
#include "game/boss/BossReferences.h"
#include "game/core/GameManager.h"
#include "game/core/LevelIndicesHelper.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

TEST(BossLookup, IndexIconAndFigureOfEachLevel) {
    ScratchDir dir;
    dir.CopyContent({"weapons", "tables", "ui", "BossGiant"});
    for (int i = 0; i <= 3; ++i)
        dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json", LayoutJson(12, 20, {{0, {3, 6}}}));
    std::filesystem::remove(dir.File("BossGiant/Boss_3.json"));  // the grenade boss is missing
    dir.Write("BossGiant/Boss_4.json",                             // the cherry bomb's has no references
              R"({"template":{"name":"Dummy","skeleton":[{"name":"Hips","parent":"","at":[0,1,0]}]}})");
    HarnessOptions o;
    o.contentRoot = dir.Path();
    o.testLevel = 2;
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 5));
    BossBattle* b = BossBattle::instance;
    ASSERT_TRUE(b);
    const auto& tints = b->_rainbowSequence;
    ASSERT_EQ(tints.size(), 7u);

    // Level index -> unlock entry (default list): 0 Shuriken, 1 Grenade, 2 none, 3 bonus,
    // 4 Cherry bomb, 6 Pistol.
    struct Case {
        int level;
        int id;                // FetchBossID
        const char* icon;      // the sprite's image, "" for none
        bool tinted;           // the template is the default boss in the level's tint
    };
    const Case cases[] = {
        {0, 2, "ui/bosses/Boss_2.png", false},
        {1, -1, "ui/bosses/Default_", true},  // its resource is missing
        {2, -1, "ui/bosses/Default_", true},  // no weapon to unlock
        {3, -1, "ui/bosses/Default_", true},  // a bonus level
        {4, 4, "", true},                      // a resource without references
        {6, 5, "ui/bosses/Boss_5.png", false},
        {900, -1, "ui/bosses/Default_", true},  // far past the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(b->FetchBossID(c.level), c.id);
        const int tintIndex = LevelIndicesHelper::GetLevelIndexExcludingBonus(c.level) % 7;
        SpriteRef icon = b->FetchBossSprite(c.level);
        std::string expected = c.icon;
        if (expected == "ui/bosses/Default_") expected += std::to_string(tintIndex) + ".png";
        if (expected.empty()) {
            EXPECT_FALSE(icon);
        } else {
            ASSERT_TRUE(icon);
            EXPECT_EQ(icon->name, expected);
            EXPECT_EQ(icon->size, (Vec2{256, 256}));
        }
        std::optional<Color> tint;
        GameObject* figure = b->FetchBossTemplate(c.level, tint);
        ASSERT_TRUE(figure);
        EXPECT_FALSE(figure->activeInHierarchy()) << "a template does not wake";
        ASSERT_TRUE(figure->GetComponent<BossReferences>());
        EXPECT_TRUE(figure->GetComponent<BossReferences>()->isSagaMapDummy);
        EXPECT_EQ(tint.has_value(), c.tinted);
        if (c.tinted) {
            EXPECT_EQ(*tint, tints[static_cast<size_t>(tintIndex)]);
        }
    }
    // One template per boss, however many levels ask.
    std::optional<Color> t1, t2;
    EXPECT_EQ(b->FetchBossTemplate(1, t1), b->FetchBossTemplate(2, t2));
    EXPECT_NE(b->FetchBossTemplate(0, t1), b->FetchBossTemplate(6, t2));
}

}  // namespace
}  // namespace sh::game
