// The weapon catalogue: all kinds, the index convention, models that build and match the
// sizes the layouts and the hole rely on.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "game/content/GameTables.h"
#include "game/content/WeaponCatalogue.h"
#include "game/content/WeaponModels.h"

namespace sh::game {
namespace {

TEST(WeaponCatalogue, FileHoldsAllKindsInOrderWithLevelKindPlusOne) {
    LogCapture log;
    const auto cat = LoadWeaponCatalogue();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
    EXPECT_EQ(cat->fallbackCount, 0);
    for (int k = 0; k < kWeaponKindCount; ++k) {
        const WeaponInfo& w = cat->Get(static_cast<WeaponType>(k));
        EXPECT_EQ(static_cast<int>(w.type), k);
        EXPECT_EQ(w.level, k + 1);
        EXPECT_EQ(w.name, WeaponTypeName(static_cast<WeaponType>(k)));
        EXPECT_GT(w.CollectibleScore, 0);
        EXPECT_FALSE(w.powerTextName.empty());
        if (k > 0) {
            const WeaponInfo& prev = cat->Get(static_cast<WeaponType>(k - 1));
            // Heavier weapons are worth more and need at least as big a hole.
            EXPECT_GT(w.CollectibleScore, prev.CollectibleScore) << w.name;
            EXPECT_GE(w.minHoleSize, prev.minHoleSize) << w.name;
        }
    }
}

TEST(WeaponCatalogue, EveryModelBuildsAndMatchesItsFootprint) {
    const auto cat = LoadWeaponCatalogue();
    const GameTables tables = LoadTables();
    WeaponModels models(cat);
    for (int k = 0; k < kWeaponKindCount; ++k) {
        const WeaponInfo& info = cat->Get(static_cast<WeaponType>(k));
        for (int s = 0; s < kWeaponSkinCount; ++s) {
            SCOPED_TRACE(info.name + " " + std::string(WeaponSkinName(static_cast<WeaponSkin>(s))));
            const WeaponModel& m = models.Get(info.type, static_cast<WeaponSkin>(s));
            ASSERT_FALSE(m.body.Empty());
            EXPECT_TRUE(m.body.IsValid());
            EXPECT_TRUE(m.glow.Empty() || m.glow.IsValid());
            EXPECT_EQ(&m, &models.Get(info.type, static_cast<WeaponSkin>(s))) << "not cached";
            // Renderers get the cached meshes themselves, not copies.
            EXPECT_EQ(models.Body(info.type, static_cast<WeaponSkin>(s)).get(), &m.body);
            EXPECT_EQ(models.Glow(info.type, static_cast<WeaponSkin>(s)).get(), m.glow.Empty() ? nullptr : &m.glow);
            MeshData all = m.body;
            all.Append(m.glow);
            const Bounds b = all.ComputeBounds();
            const Vec3 e = b.Extents();
            // Rests on the ground, centred on the Y axis.
            EXPECT_NEAR(b.min.y, 0.0f, 0.03f);
            EXPECT_NEAR(b.Center().x, 0.0f, 0.1f * info.footprintRadius);
            EXPECT_NEAR(b.Center().z, 0.0f, 0.1f * info.footprintRadius);
            const float longest = std::max({e.x, e.y, e.z});
            EXPECT_NEAR(longest, info.footprintRadius, 0.08f * info.footprintRadius + 0.02f);
            float ground = 0;
            for (const Vertex& v : all.vertices)
                ground =
                    std::max(ground, std::sqrt(v.position.x * v.position.x + v.position.z * v.position.z));
            EXPECT_LE(ground, info.groundRadius * 1.08f + 0.01f);
            // It drops through the opening of the smallest hole that may swallow it.
            EXPECT_LT(info.footprintRadius, info.minHoleSize * tables.holeRadiusPerSize);
        }
    }
}

TEST(WeaponCatalogue, SkinPowerPerkClampsTheIndex) {
    WeaponInfo w;
    EXPECT_EQ(w.FetchSkinPowerPerk(1), 0.0f);
    w.skinPowerPerk = {0, 5, 10};
    const struct {
        int index;
        float perk;
    } cases[] = {{-3, 0}, {0, 0}, {1, 5}, {2, 10}, {7, 10}};
    for (const auto& c : cases) EXPECT_EQ(w.FetchSkinPowerPerk(c.index), c.perk) << c.index;
}

}  // namespace
}  // namespace sh::game
