#pragma once
// The test settings: one copy of every remote variable, read by the rest of the game as plain
// fields. ABTestValues is the data and its loading; ABTest is the scene object that holds them.

#include <string>

#include "engine/core/Behaviour.h"
#include "game/config/RemoteVariableList.h"

namespace sh::game {

struct ABTestValues {
#define SH_ABTEST_FIELD(TYPE, NAME, FIELD, DEFAULT) \
    SH_RV_FIELD_TYPE_##TYPE FIELD = static_cast<SH_RV_FIELD_TYPE_##TYPE>(DEFAULT);
    SH_REMOTE_VARIABLES(SH_ABTEST_FIELD)
#undef SH_ABTEST_FIELD

    // Not remote: set up by the scene.
    bool boss_battle_needs_rv = false;
    std::string levelwise_rewards = kLevelwiseRewardsDefault;

    // Reads every remote variable again into the fields (served value or default).
    void Load();

    // Read-only views of some fields. (The list macro above confuses the formatter.)
    // clang-format off
    bool HighValueAds() const { return highValueAds; }
    bool SlideLevels() const { return slideLevels; }
    bool SlowerLevelProgression() const { return slowerLevelProgression; }
    bool NewItemsSizesProgression() const { return newItemsSizesProgression; }
    bool NewLevels() const { return newLevels; }
    int IsByAttempt() const { return isByAttempt; }
    bool EvolutiveIsPerDayHighToLow() const { return evolutiveIsPerDayHighToLow; }
    bool EvolutiveIsPerDayLowToHigh() const { return evolutiveIsPerDayLowToHigh; }
    bool EvolutiveIsPerAttemptHightToLow() const { return evolutiveIsPerAttemptHighToLow; }
    bool EvolutiveIsPerAttemptLowToHigh() const { return evolutiveIsPerAttemptLowToHigh; }
    bool SkipEndOfLevelButton() const { return skipEndOfLevelButton; }
    int SkipEndOfLevelButtonStartingLevel() const { return skipEndOfLevelButtonStartingLevel; }
    int SkipEndOfLevelButtonStartingAttempt() const { return skipEndOfLevelButtonStartingAttempt; }
    bool FooterMenu() const { return footerMenu; }
    bool NewSizesKeys() const { return newSizesKeys; }
    bool ChestBestPrizeIsPowerUp() const { return chestBestPrizeIsPowerUp; }
    bool LettersCollection() const { return lettersCollection; }
    int LettersCollectionStartAtLevel() const { return lettersCollectionStartAtLevel; }
    int LettersCollectionLevelsInterval() const { return lettersCollectionLevelsInterval; }
    bool LettersCollectionRvEnabledToClaimReward() const { return lettersCollectionRvEnabledToClaimReward; }
    bool LettersCollectionRvEnabledToClaimAdditionalReward() const { return lettersCollectionRvEnabledToClaimAdditionalReward; }
    bool LettersCollectionGetBestRewardOnFirstWordCompleted() const { return lettersCollectionGetBestRewardOnFirstWordCompleted; }
    // clang-format on
};

// Every backslash removed, so JSON served with escaped quotes parses.
std::string StripBackslashes(std::string text);

// The scene object: lives for the whole run (survives scene loads) and is reached through
// `instance`; a second copy destroys itself without loading anything.
class ABTest : public Behaviour, public ABTestValues {
public:
    static ABTest* instance;
    // The loaded values, or the built-in defaults before the scene object exists.
    static const ABTestValues& Current();

    void Awake() override;
    void OnDestroy() override;

    void LoadABTests() { Load(); }
};

}  // namespace sh::game
