// A save store that refuses writes: the player sees the warning strip once, for a few seconds,
// however many saves fail, and it stays through a scene load.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/SaveFile.h"
#include "game/services/SaveWarningBanner.h"
#include "tests/services/ServicesTestSupport.h"

namespace sh::game {
namespace {

TEST(SaveWarning, TheStripShowsOnceWhenSavesAreRefused) {
    testing::TempDir dir;
    std::filesystem::create_directory(std::filesystem::path(dir.Path()) / SaveFile::kFileName);
    testing::ServicesWorld w;
    SaveManager::Open(dir.Path());
    SaveWarningBanner* banner = SaveWarningBanner::Create(w.world);
    GameObject* strip = banner->strip();
    ASSERT_NE(strip, nullptr);
    w.Run(1);
    EXPECT_FALSE(strip->activeSelf()) << "nothing to warn about before a save fails";

    SaveManager::SaveInt("level", 4);
    EXPECT_TRUE(strip->activeSelf());
    w.UnloadScene();
    w.Run(1);
    EXPECT_TRUE(strip->activeSelf()) << "a scene load does not take the warning away";
    SaveManager::SaveInt("level", 5);
    w.Run(static_cast<float>(SaveWarningBanner::kShownSeconds));
    EXPECT_FALSE(strip->activeSelf());
    SaveManager::SaveInt("level", 6);
    EXPECT_FALSE(strip->activeSelf()) << "told once";
    EXPECT_EQ(banner->timesShown(), 1);
}

}  // namespace
}  // namespace sh::game
