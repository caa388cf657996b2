// The word hunt played in the game scene: the letters a level hides, one collected by the hole
// filling its slot, the progress saved when the level is completed, the reward screen and its
// claim; a replayed level whose letter was taken; an attempt given up; corrupt saved progress.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/data/Preferences.h"
#include "game/core/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/hole/LetterCollectable.h"
#include "game/services/SaveManager.h"
#include "game/wordhunt/UI_WordHuntPanel.h"
#include "game/wordhunt/WordHuntManager.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

// Levels of a few weapons a little way off, and on the ordinary ones two letter tiles on
// the line from the hole to them (the bot steers for weapons and passes over the tiles); the words are "HI" and "JET", the rewards 300 coins and 5 gems.
class Hunt {
public:
    explicit Hunt(bool autoplay) {
        dir.CopyContent({"weapons", "tables", "ui", "BossGiant"});
        dir.Write("levelPatterns/Level_0.json", LayoutJson(10, 14, {{0, {1.5f, 0}}, {0, {-1.5f, 0}}}));
        for (int i = 1; i <= 3; ++i)
            dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json",
                      "{\"ground\":{\"shape\":\"rect\",\"size\":[12,20]},\"holeStart\":[0,-6],"
                      "\"weapons\":[{\"kind\":0,\"at\":[0,-3]},{\"kind\":0,\"at\":[0,0]},{\"kind\":0,\"at\":[0,4]}],"
                      "\"pickups\":[{\"type\":\"letter\",\"at\":[0,-4.5]},{\"type\":\"letter\",\"at\":[0,-1.5]}]}");
        dir.Write("wordhunt/wordhunt.json",
                  R"({"words": ["HI", "JET"], "rewards": [{"name": "GoldsReward_300", "kind": "golds", "amount": 300},
                      {"name": "DiamondsReward_5", "kind": "diamonds", "amount": 5}],
                      "bestReward": {"name": "DiamondsReward_25", "kind": "diamonds", "amount": 25}})");
        HarnessOptions o;
        o.contentRoot = dir.Path();
        o.testLevel = 1;
        o.autoplay = autoplay;
        o.boot = true;  // the boot scene loads the served settings
        o.service.remoteVariables["B_LETTERS_COLLECTION"] = true;
        h = std::make_unique<GameHarness>(o);
        EXPECT_TRUE(WaitForLevel());
    }
    bool WaitForLevel() {
        return h->RunUntil([] {
            return GameManager::gm && GameManager::gm->canStartGameplay && WordHuntManager::instance &&
                   WordHuntManager::instance->CurrentLevel() >= 0;
        }, 5);
    }
    // Reloads the scene for a new attempt at the saved level.
    bool Restart() {
        GameManager* old = GameManager::gm;
        old->RestartGame();
        return Reloaded(old) && WaitForLevel();
    }
    // The scene of `old` went and a new one runs (the new controller may reuse its address).
    bool Reloaded(GameManager* old) {
        Handle<GameManager> was = old->handle<GameManager>();
        return h->RunUntil([was] { return !was.Get() && GameManager::gm; }, 15);
    }
    static std::vector<LetterCollectable*> ShownTiles() {
        std::vector<LetterCollectable*> shown;
        for (auto* tile : World::Current().FindObjectsOfType<LetterCollectable>(true))
            if (tile->gameObject()->activeSelf()) shown.push_back(tile);
        return shown;
    }
    static std::string Panel() {
        auto* panel = WordHuntManager::instance->_wordPanel.Get();
        return panel ? panel->Reading() : "(none)";
    }
    static Preferences& Prefs() { return SaveManager::PreferencesStore(); }

    ScratchDir dir;
    std::unique_ptr<GameHarness> h;
};

TEST(WordHuntScene, ALetterTheHoleTakesFillsItsSlotAndIsSavedWhenTheLevelIsCompleted) {
    Hunt hunt(true);
    WordHuntManager* m = WordHuntManager::instance;
    ASSERT_TRUE(m->LevelHasLetters());
    EXPECT_EQ(m->CurrentWord(), "HI");
    EXPECT_TRUE(hunt.h->JournalHas("WordHunt:WordStarted:HI"));
    // The level's two tiles carry the word's letters, in tile order.
    std::vector<LetterCollectable*> tiles = Hunt::ShownTiles();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(std::string() + tiles[0]->Letter() + tiles[1]->Letter(), "HI");
    EXPECT_EQ(Hunt::Panel(), "__");
    UI_WordHuntPanel* panel = m->_wordPanel.Get();
    EXPECT_FALSE(panel->PoppedUp());

    // The bot steers the hole over the tiles first (they lie nearest).
    ASSERT_TRUE(hunt.h->RunUntil([m] { return m->letterCollectedInThisLevel; }, 20));
    EXPECT_TRUE(panel->PoppedUp());
    hunt.h->RunSeconds(0.6);  // the flying letter lands
    const std::string reading = Hunt::Panel();
    EXPECT_TRUE(reading == "H_" || reading == "_I" || reading == "HI") << reading;
    // Nothing is saved before the level is completed.
    EXPECT_EQ(m->MissingLetters(), "HI");
    EXPECT_FALSE(Hunt::Prefs().HasKey("LetterCollectedLevel_1"));
    // It goes back up after its display time.
    EXPECT_TRUE(hunt.h->RunUntil([panel] { return !panel->PoppedUp(); }, 5));

    // Both letters in, the level won: the progress is saved and the reward screen opens once
    // the level's coins have landed.
    ASSERT_TRUE(hunt.h->RunUntil([m] { return std::string(m->RewardScreenState()) == "open"; }, 90));
    EXPECT_EQ(Hunt::Prefs().GetInt("LetterCollectedLevel_1", 0), 1);
    EXPECT_EQ(m->MissingLetters(), "");
    EXPECT_EQ(m->CurrentWord(), "HI");  // kept until the screen is answered
    EXPECT_TRUE(hunt.h->JournalHas("WordHunt:WordCollected:HI"));
    EXPECT_TRUE(hunt.h->JournalHas("\"suggested\""));
    GameManager* gm = GameManager::gm;
    const int64_t coins = gm->coinManager->GetTotalCurrencyOwned();

    // The bot claims it (the free claim: rewarded claims are off by default); the screen
    // closes and the game goes on to the next level with the reward paid, once.
    ASSERT_TRUE(hunt.Reloaded(gm));
    EXPECT_TRUE(hunt.WaitForLevel());
    EXPECT_EQ(GameManager::gm->coinManager->GetTotalCurrencyOwned(), coins + 300);
    EXPECT_EQ(m->CurrentRewardIndex(), 1);
    EXPECT_TRUE(m->HasClaimedAnyReward());
    int claims = 0;
    for (const std::string& line : hunt.h->Journal()) claims += line.find("WordHunt:RewardClaimed:GoldsReward_300") != std::string::npos;
    EXPECT_EQ(claims, 1);
    // Level 2 carries letters too: the next word.
    EXPECT_EQ(m->CurrentWord(), "JET");
    EXPECT_EQ(Hunt::Panel(), "___");
}

TEST(WordHuntScene, ReplaysGivenUpAttemptsAndCorruptProgress) {
    Hunt hunt(false);
    WordHuntManager* m = WordHuntManager::instance;
    ASSERT_EQ(Hunt::ShownTiles().size(), 2u);

    // A letter taken on an attempt that is given up is lost: the next attempt offers it again.
    Hunt::ShownTiles()[0]->Claim();
    EXPECT_EQ(m->MissingLettersOnCurrentLevel, "I");
    ASSERT_TRUE(hunt.Restart());
    EXPECT_EQ(m->MissingLetters(), "HI");
    EXPECT_EQ(Hunt::ShownTiles().size(), 2u);
    EXPECT_EQ(Hunt::Panel(), "__");

    // A level whose letter was taken once shows no tiles on a replay, but the word still shows.
    Hunt::Prefs().SetInt("LetterCollectedLevel_1", 1);
    Hunt::Prefs().SetString(WordHuntManager::KEY_MISSING_LETTERS, "I");
    ASSERT_TRUE(hunt.Restart());
    EXPECT_TRUE(Hunt::ShownTiles().empty());
    EXPECT_TRUE(m->LevelHasLetters());
    EXPECT_EQ(Hunt::Panel(), "H_");

    // The game closed on a whole word's reward screen: its reward is paid at the next start.
    Hunt::Prefs().SetString(WordHuntManager::KEY_CURRENT_WORD, "HI");
    Hunt::Prefs().SetString(WordHuntManager::KEY_MISSING_LETTERS, "");
    const int64_t gems = GameManager::gm->diamondManager->GetTotalCurrencyOwned();
    Hunt::Prefs().SetInt(WordHuntManager::KEY_CURRENT_REWARD_INDEX, 1);
    {
        LogCapture owed;
        ASSERT_TRUE(hunt.Restart());
        EXPECT_TRUE(owed.Contains("\"DiamondsReward_5\" is paid now")) << owed.Text();
        hunt.h->RunSeconds(2);  // the gems fly in
        EXPECT_EQ(GameManager::gm->diamondManager->GetTotalCurrencyOwned(), gems + 5);
        EXPECT_EQ(m->CurrentRewardIndex(), 0);
        EXPECT_EQ(m->CurrentWord(), "JET");  // and the next word starts
        EXPECT_TRUE(Hunt::Prefs().HasKey("LetterCollectedLevel_1"));
    }
    ASSERT_TRUE(hunt.Restart());
    EXPECT_EQ(GameManager::gm->diamondManager->GetTotalCurrencyOwned(), gems + 5) << "paid once";

    // Corrupt progress: reported, mended, and play goes on with a new word.
    Hunt::Prefs().SetString(WordHuntManager::KEY_CURRENT_WORD, "H1!");
    Hunt::Prefs().SetString(WordHuntManager::KEY_MISSING_LETTERS, "Q");
    Hunt::Prefs().SetInt(WordHuntManager::KEY_CURRENT_WORD_INDEX, 9);
    Hunt::Prefs().SetFloat(WordHuntManager::KEY_TIME_SPENT, -3);
    Hunt::Prefs().DeleteKey("LetterCollectedLevel_1");
    LogCapture log;
    ASSERT_TRUE(hunt.Restart());
    EXPECT_TRUE(log.Contains("word hunt: saved progress: the word in progress \"H1!\"")) << log.Text();
    EXPECT_TRUE(log.Contains("index 9 is outside the 2 words")) << log.Text();
    EXPECT_EQ(m->CurrentWord(), "JET");  // index 9 wrapped to 1
    EXPECT_EQ(m->CurrentWordIndex(), 0);
    EXPECT_EQ(m->TimeSpentOnWordHunt(), 0.0f);
    EXPECT_EQ(Hunt::ShownTiles().size(), 2u);
    EXPECT_EQ(Hunt::Panel(), "___");
}

}  // namespace
}  // namespace sh::game
