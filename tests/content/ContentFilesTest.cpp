// Every shipped layout loads cleanly and is playable; every list points at layouts that exist.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/content/BonusLevelsConfiguration.h"
#include "game/content/GameTables.h"
#include "game/content/LayoutFolders.h"
#include "game/content/LevelLayout.h"
#include "game/content/WeaponCatalogue.h"
#include "game/content/WeaponUnlockList.h"

namespace sh::game {
namespace {

// Patterns in these folders are numbered by level, and the table test sizes the per-level tables
// by the largest folder here. The bonus folder is therefore left out, and the load test adds it
// separately.
constexpr std::string_view kOrdinaryFolders[] = {kLevelPatterns, kLevelPatternsShapes, kLevelPatternsSlower,
                                                 kLevelPatternsSlide, kLevelPatternsNewItemsSizes};

// How far a weapon spreads on the ground in a folder (the new sizes shrink them at spawn).
float GroundRadius(const WeaponCatalogue& cat, std::string_view folder, const WeaponPlacement& w) {
    const WeaponInfo& info = cat.Get(w.type);
    // Leaving out this factor would judge the new-sizes folder by radii the game does not use
    // there; the other folders multiply by 1.
    const float factor = folder == kLevelPatternsNewItemsSizes ? info.newItemsSizeFactor : 1.0f;
    return info.groundRadius * w.scale * factor;
}

// Distance from a point to an obstacle's footprint (0 inside).
float DistanceToObstacle(const LevelObstacle& o, Vec2 p) {
    // Vec2 holds ground coordinates, so its y is the world z. Callers must pass {x, z}.
    const Vec2 d{p.x - o.position.x, p.y - o.position.z};
    // For a cylinder size.x is the radius, while the box branch below treats size.x as a full
    // width and halves it.
    if (o.shape == ObstacleShape::Cylinder) return std::max(0.0f, d.Length() - o.size.x);
    const float a = o.yaw * kDeg2Rad;
    // Into the box's frame (its yaw turns x toward -z).
    const float lx = d.x * std::cos(a) - d.y * std::sin(a), lz = d.x * std::sin(a) + d.y * std::cos(a);
    // The clamp to 0 drops an axis on which the point lies within the box. With a box 2 wide and 4
    // deep, a point at local (4, 6) gives dx = 4 - 1 = 3 and dz = 6 - 2 = 4, so the distance is 5.
    const float dx = std::max(std::fabs(lx) - o.size.x * 0.5f, 0.0f),
                dz = std::max(std::fabs(lz) - o.size.z * 0.5f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

// Holds one loaded layout to the placement rules, with the folder deciding the weapon sizes. The
// trace adds the layout's path to each failure. The ASSERT leaves this function but not the
// calling test, so the remaining layouts are still checked.
void ExpectSane(const LevelLayout& layout, const WeaponCatalogue& cat, std::string_view folder) {
    SCOPED_TRACE(layout.path);
    ASSERT_FALSE(layout.weapons.empty());
    int counted = 0;
    // The per-kind counts are stored beside the weapon list, so their sum must match its length.
    for (int c : layout.weaponCounts) counted += c;
    EXPECT_EQ(counted, static_cast<int>(layout.weapons.size()));
    EXPECT_TRUE(IsInsideGround(layout.ground, {layout.holeStart.x, layout.holeStart.z}, 0.5f));
    for (size_t i = 0; i < layout.weapons.size(); ++i) {
        const WeaponPlacement& a = layout.weapons[i];
        const float ra = GroundRadius(cat, folder, a);
        const Vec2 pa{a.position.x, a.position.z};
        EXPECT_TRUE(IsValidWeaponKind(static_cast<int>(a.type)));
        // Its centre well on the ground: at most a third of it may hang over the edge.
        EXPECT_TRUE(IsInsideGround(layout.ground, pa, ra * 0.66f))
            << "weapon " << i << " at " << pa.x << ", " << pa.y;
        // The distance is 0 inside a footprint, so the strict comparison also rejects a centre
        // inside an obstacle. A weapon of radius 0.4 needs its centre more than 0.2 away.
        for (const LevelObstacle& o : layout.obstacles)
            EXPECT_GT(DistanceToObstacle(o, pa), ra * 0.5f) << "weapon " << i << " inside an obstacle";
        // Starting at i + 1 visits each pair once and never compares a weapon with itself.
        for (size_t j = i + 1; j < layout.weapons.size(); ++j) {
            const WeaponPlacement& b = layout.weapons[j];
            const float d = Vec2{b.position.x - pa.x, b.position.z - pa.y}.Length();
            // Slight overlap of the bounding circles is accepted: two weapons of radius 0.4 must
            // be at least 0.75 * 0.8 = 0.6 apart.
            EXPECT_GE(d, 0.75f * (ra + GroundRadius(cat, folder, b)))
                << "weapons " << i << " and " << j << " overlap";
        }
    }
}

TEST(ContentFiles, EveryLayoutLoadsWithoutWarningsAndIsSane) {
    const auto cat = LoadWeaponCatalogue();
    int total = 0;
    std::vector<std::string_view> folders(std::begin(kOrdinaryFolders), std::end(kOrdinaryFolders));
    folders.push_back(kBonusLevelPatterns);
    for (std::string_view folder : folders) {
        const auto paths = Resources::List(folder);
        // Without this floor an empty or misnamed folder would pass, since the loop below would
        // have nothing to check.
        EXPECT_GE(paths.size(), 8u) << folder;
        for (const std::string& path : paths) {
            // A fresh capture for each path ties a warning to the layout that caused it.
            LogCapture log;
            const auto layout = LoadLevelLayout(path);
            ASSERT_TRUE(layout) << path;
            EXPECT_EQ(log.Count(LogLevel::Warning), 0) << path << ": " << log.Text();
            ExpectSane(*layout, *cat, folder);
            ++total;
        }
    }
    // Six folders of eight layouts would satisfy the floor above with 48, so this guards the
    // overall amount of content.
    EXPECT_GT(total, 200);
}

TEST(ContentFiles, EveryPatternAnUnlockListReachesExistsInItsFolders) {
    for (int v = 0; v < kProgressionVariantCount; ++v) {
        const auto variant = static_cast<ProgressionVariant>(v);
        LogCapture log;
        const WeaponUnlockData list = LoadWeaponUnlockList(variant);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
        // maxLevel() is the last index, not the length, so 40 means at least 41 entries. The
        // pattern loop below includes it for the same reason.
        EXPECT_GE(list.maxLevel(), 40) << UnlockListPath(variant);
        std::vector<std::string_view> folders{LayoutFolderFor(variant)};
        // These two variants are checked against the shapes folder as well, so it must hold a
        // layout for each of their levels.
        if (variant == ProgressionVariant::Default || variant == ProgressionVariant::DefaultNewLevels)
            folders.push_back(kLevelPatternsShapes);
        for (std::string_view folder : folders)
            for (int p = 0; p <= list.maxLevel(); ++p)
                EXPECT_TRUE(Resources::Exists(LevelLayoutPath(folder, p))) << LevelLayoutPath(folder, p);
    }
}

TEST(ContentFiles, LevelsOnlyHoldWeaponsTheirProgressionHasUnlocked) {
    // Level n may show what the first two kinds and the unlocks of levels before n allow.
    const struct {
        ProgressionVariant variant;
        std::string_view folder;
    } cases[] = {{ProgressionVariant::Default, kLevelPatterns},
                 {ProgressionVariant::Slower, kLevelPatternsSlower},
                 {ProgressionVariant::Slide, kLevelPatternsSlide}};
    for (const auto& c : cases) {
        const WeaponUnlockData list = LoadWeaponUnlockList(c.variant);
        // ShotgunShell is kind 1, so kinds 0 and 1 are allowed from level 0. A single number can
        // serve as the limit because kinds are compared by their numeric order.
        int allowed = static_cast<int>(WeaponType::ShotgunShell);
        for (int n = 0; n <= list.maxLevel(); ++n) {
            const auto layout = LoadLevelLayout(LevelLayoutPath(c.folder, n));
            ASSERT_TRUE(layout);
            for (const WeaponPlacement& w : layout->weapons)
                EXPECT_LE(static_cast<int>(w.type), allowed) << layout->path;
            // Raised after the level's own check, because an unlock comes at the end of its level.
            // An entry of 2 at level 3 first permits kind 2 at level 4. The max keeps a lower
            // entry from taking back earlier unlocks.
            allowed = std::max(allowed, static_cast<int>(list.weaponToUnlockAtEolPerLevel[n]));
        }
    }
}

TEST(ContentFiles, BonusConfigurationsNameExistingLayouts) {
    for (BonusConfigurationId id : {BonusConfigurationId::Default, BonusConfigurationId::NewShapes}) {
        LogCapture log;
        const BonusLevelsConfiguration config = LoadBonusConfiguration(id);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
        EXPECT_GE(config.bonusLevelNames.size(), 8u);
        for (const std::string& name : config.bonusLevelNames)
            EXPECT_TRUE(Resources::Exists(BonusLayoutPath(name))) << name;
        // The default name is a separate field and need not appear in the list, so it gets its own
        // check.
        EXPECT_TRUE(Resources::Exists(BonusLayoutPath(config.defaultBonusLevelName)));
        for (const std::string& name : config.bonusLevelNames) {
            const auto layout = LoadLevelLayout(BonusLayoutPath(name));
            ASSERT_TRUE(layout);
            // A bonus layout may not mix in ordinary weapons: each placement must carry the flag.
            for (const WeaponPlacement& w : layout->weapons) EXPECT_TRUE(w.bonus) << name;
        }
    }
}

TEST(ContentFiles, TablesLoadCleanlyAndCoverEveryPattern) {
    LogCapture log;
    const GameTables t = LoadTables();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
    size_t patterns = 0;
    // The folders share one set of tables, so the largest folder decides how many entries are
    // needed.
    for (std::string_view folder : kOrdinaryFolders)
        patterns = std::max(patterns, Resources::List(folder).size());
    // Entry k serves pattern k + 1; pattern 0 is the tutorial.
    EXPECT_EQ(t.powerRequiredList.size(), patterns - 1);
    // These tables use the same offset as the power list: 41 patterns would need 40 entries in
    // each.
    EXPECT_EQ(t.eolSectionData.size(), patterns - 1);
    EXPECT_EQ(t.rewardsList.size(), patterns - 1);
    // At least a tenth: below that a level asks next to nothing (see tools/levelgen).
    for (int p : t.powerRequiredList) EXPECT_TRUE(p >= 10 && p <= 90) << p;
    EXPECT_GE(t.groundMaterials.size(), 5u);
    EXPECT_EQ(t.upgradeRequirement.size(), 10u);
}

}  // namespace
}  // namespace sh::game
