// The remote variable list against the design tables: every key, its test-settings field, its
// type and its default, in load order.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/config/DVR.h"
#include "game/config/RemoteVariableTable.h"
#include "game/config/SettingsDump.h"

namespace sh::game {
namespace {

// One row of the design tables, held entirely as text so that rows of different types fit one
// array. The default is converted only when a test compares it, according to the row's type: "30"
// goes through std::stoi, "2" of a float row through std::stod or std::stof.
struct ExpectedVariable {
    const char* key;
    // Serves two checks: it must equal the table's field name, and it is also the JSON key under
    // which the settings dump shows the value. A spelling such as "WeaponSkinRealisticIsDefault"
    // therefore has to match exactly, including case.
    const char* field;
    const char* fieldType;  // bool, int, float, text
    // For text rows this holds the marker "see below", which is never compared; the real value is
    // found in kExpectedTexts under the row's key.
    const char* defaultValue;
};

// Copied from the design tables; text defaults are listed below.
const ExpectedVariable kExpected[] = {
    {"S_SAGA_MAP_ISLAND_COLORS", "saga_map_island_colors", "text", "see below"},
    {"S_SAGA_MAP_WATER_COLORS", "saga_map_water_colors", "text", "see below"},
    {"B_SAGA_MAP_MULTICOLORED_WATER", "saga_map_multicolored_water", "bool", "false"},
    {"I_SAGA_MAP_TERRITORY_COLOR", "saga_map_territory_color", "int", "1"},
    {"I_SAGA_MAP_OCCUPIED_COLOR", "saga_map_occupied_color", "int", "1"},
    {"B_CAN_USE_HOMING_PROJECTILES", "can_use_homing_projectiles", "bool", "false"},
    {"B_WEAPONS_GREY_FEEDBACK", "can_weapons_greyout", "bool", "false"},
    {"B_STAR_SYSTEM", "is_star_system_active", "bool", "false"},
    {"I_STAR_SYSTEM_PERCENT_1", "star_system_percent_1", "int", "30"},
    {"I_STAR_SYSTEM_PERCENT_2", "star_system_percent_2", "int", "60"},
    {"I_STAR_SYSTEM_PERCENT_3", "star_system_percent_3", "int", "100"},
    {"B_SAGA_MAP", "saga_map", "bool", "false"},
    {"S_SAGA_MAP_SECTION_DATA", "saga_map_section_data", "text", "see below"},
    {"S_SAGA_MAP_DEFAULT_SECTION_DATA", "saga_map_default_section_data", "text", "see below"},
    {"I_IS_INTERVAL", "is_interval", "int", "40"},
    {"I_FIRST_IS", "first_is", "int", "3"},
    {"I_RV_COOLDOWN", "rv_cooldown", "int", "80"},
    {"I_INTERSTITIAL_PLACEMENT", "interstitial_placement", "int", "0"},
    {"I_REVIVE_DURATION_25", "revive_duration_25", "int", "15"},
    {"I_REVIVE_DURATION_50", "revive_duration_50", "int", "10"},
    {"I_REVIVE_DURATION_75", "revive_duration_75", "int", "8"},
    {"I_REVIVE_DURATION_100", "revive_duration_100", "int", "5"},
    {"I_POWERUPS_GEMS_COST", "powerups_gems_cost", "int", "1"},
    {"F_IAP_CLOSE_BUTTON_DELAY", "iap_close_button_delay", "float", "2"},
    {"I_FORCED_UPGRADE_FREQUENCY", "forced_upgrade_frequency", "int", "1"},
    {"I_FORCED_UPGRADE_TYPE", "forced_upgrade_type", "int", "1"},
    {"I_FORCED_UPGRADE_MAX_TIMES", "forced_upgrade_max_times", "int", "2"},
    {"I_FORCED_UPGRADE_MAX_LEVELS", "forced_upgrade_max_levels", "int", "4"},
    {"I_RATING_LAUNCH_FIRST_LEVEL_DELAY", "rating_launch_first_level_delay", "int", "2"},
    {"I_RATING_SESSION_FIRST_LEVEL_DELAY", "rating_session_first_level_delay", "int", "2"},
    {"I_RATING_NEXT_LEVEL_DELAY", "rating_next_level_delay", "int", "2"},
    {"B_HOLE_SKIN_AUTO_CLAIM", "hole_skin_auto_claim", "bool", "false"},
    {"S_LEVELWISE_REWARDS_LEVEL_PROGRESSION_SLOW", "BaseRewardsSlowLevelProgression", "text", "see below"},
    {"B_WEAPON_UNLOCK_RV", "weapon_unlock_rv", "bool", "false"},
    {"B_EOL_BACKWARD_CAMERA", "eol_backward_camera", "bool", "true"},
    {"B_BOSS_BATTLE_ANIMATE_BANNER", "boss_battle_animate_banner", "bool", "true"},
    {"B_WEAPON_SKIN_REALISTIC_IS_DEFAULT", "WeaponSkinRealisticIsDefault", "bool", "false"},
    {"B_HOLE_HACKER_SKINS_RV_BASED", "hole_hacker_skins_rv_based", "bool", "false"},
    {"I_HOLE_HACKER_SKINS_RVS_REQUIRED", "hole_hacker_skins_rvs_required", "int", "1"},
    {"I_HOMESCREEN_GEMS_RV_VALUE", "homescreen_gems_rv_value", "int", "1"},
    {"I_TRIAL_SKIN_FREQUENCY", "trial_skin_frequency", "int", "1"},
    {"B_TRIAL_SKIN_ONCE_PER_LEVEL", "trial_skin_once_per_level", "bool", "true"},
    {"I_VIP_LAUNCH_COUNT", "vip_launch_count", "int", "2"},
    {"I_VIP_FIRST_LAUNCH_LEVEL", "vip_first_launch_level", "int", "4"},
    {"I_STARTERPACK_LAUNCH_COUNT", "starterpack_launch_count", "int", "1"},
    {"I_STARTERPACK_FIRST_LAUNCH_LEVEL", "starterpack_first_launch_level", "int", "3"},
    {"B_CAN_SHOW_NO_INTERNET_POPUP", "can_show_no_internet_popup", "bool", "true"},
    {"F_UPGRADE_RV_DELAY", "upgrade_rv_delay", "float", "0"},
    {"B_UPGRADE_RV_ONCE_PER_ATTEMPT", "upgrade_rv_once_per_attempt", "bool", "false"},
    {"B_SUPER_COIN_MULTIPLIER", "super_coin_multiplier", "bool", "true"},
    {"I_SUPER_COIN_MULTIPLIER_FREQUENCY", "super_coin_multiplier_frequency", "int", "5"},
    {"B_SUPER_REWARD_MULTIPLIER_V2", "SuperRewardMultiplierV2", "bool", "false"},
    {"I_SUPER_REWARD_MULTIPLIER_V2_STARTING_LEVEL", "SuperRewardMultiplierV2StartingLevel", "int", "1"},
    {"I_SUPER_REWARD_MULTIPLIER_V2_STARTING_ATTEMPT", "SuperRewardMultiplierV2StartingAttempt", "int", "1"},
    {"I_SUPER_REWARD_MULTIPLIER_V2_LEVEL_INTERVAL", "SuperRewardMultiplierV2LevelInterval", "int", "1"},
    {"I_TREASURE_CHEST_KEY_FREQUENCY", "treasure_chest_key_frequency", "int", "0"},
    {"B_ENABLE_HVA", "highValueAds", "bool", "false"},
    {"B_LEVEL_PROGRESSION_SLOW", "slowerLevelProgression", "bool", "false"},
    {"B_LEVELS_SLIDE", "slideLevels", "bool", "false"},
    {"B_NEW_ITEMS_SIZES_PROGRESSION", "newItemsSizesProgression", "bool", "false"},
    {"B_ORIGINAL_LEVELS_WITH_SHAPES", "OriginalLevelsWithShapes", "bool", "false"},
    {"I_IS_BY_ATTEMPT", "isByAttempt", "int", "-1"},
    {"B_EVOLUTIVEIS_PERDAY_HIGH_TO_LOW", "evolutiveIsPerDayHighToLow", "bool", "false"},
    {"B_EVOLUTIVEIS_PERDAY_LOW_TO_HIGH", "evolutiveIsPerDayLowToHigh", "bool", "false"},
    {"B_EVOLUTIVEIS_PERATTEMPT_HIGH_TO_LOW", "evolutiveIsPerAttemptHighToLow", "bool", "false"},
    {"B_EVOLUTIVEIS_PERATTEMPT_LOW_TO_HIGH", "evolutiveIsPerAttemptLowToHigh", "bool", "false"},
    {"B_SKIP_EOL_BUTTON", "skipEndOfLevelButton", "bool", "false"},
    {"I_SKIP_EOL_BUTTON_STARTING_LEVEL", "skipEndOfLevelButtonStartingLevel", "int", "1"},
    {"I_SKIP_EOL_BUTTON_STARTING_ATTEMPT", "skipEndOfLevelButtonStartingAttempt", "int", "1"},
    {"B_FOOTER_MENU", "footerMenu", "bool", "false"},
    {"B_CHEST_NEW_SIZES_KEYS", "newSizesKeys", "bool", "false"},
    {"B_CHEST_BEST_PRIZE_IS_POWERUP", "chestBestPrizeIsPowerUp", "bool", "false"},
    {"B_LETTERS_COLLECTION", "lettersCollection", "bool", "false"},
    {"I_LETTERS_COLLECTION_START_AT_LEVEL", "lettersCollectionStartAtLevel", "int", "1"},
    {"I_LETTERS_COLLECTION_LEVELS_INTERVAL", "lettersCollectionLevelsInterval", "int", "1"},
    {"B_LETTERS_COLLECTION_RV_ENABLED_TO_CLAIM_ADDITIONAL_REWARD",
     "lettersCollectionRvEnabledToClaimAdditionalReward", "bool", "false"},
    {"B_LETTERS_COLLECTION_RV_ENABLED_TO_CLAIM_REWARD", "lettersCollectionRvEnabledToClaimReward", "bool",
     "false"},
    {"B_LETTERS_COLLECTION_GET_BEST_REWARD_ON_FIRST_WORD_COMPLETED",
     "lettersCollectionGetBestRewardOnFirstWordCompleted", "bool", "false"},
    {"B_NEW_LEVELS", "newLevels", "bool", "false"},
    {"I_BONUS_LEVELS_CONFIGURATION", "BonusLevelsConfiguration", "int", "0"},
    {"I_FORTUNE_WHEEL_ITERATION", "FortuneWheelIteration", "int", "0"},
    {"I_FORTUNE_WHEEL_GUARANTEE_JACKPOT_ON_ATTEMPT", "FortuneWheelGuaranteeJackpotOnAttempt", "int", "0"},
    {"B_FORTUNE_WHEEL_GRANT_SPIN_ON_LEVEL_COMPLETE", "FortuneWheelGrantSpinOnLevelComplete", "bool", "false"},
    {"B_SECOND_OFFER_IAP_PACK", "SecondOfferPack", "bool", "false"},
    {"B_REMOVE_VIDEO_TUTORIAL", "RemoveTutorialVideo", "bool", "false"},
    {"I_TIMELINE_ITERATION", "TimelineIteration", "int", "0"},
    {"B_HOURGLASS", "Hourglass", "bool", "false"},
    {"I_HOURGLASS_EXTRATIME", "HourglassExtratime", "int", "15"},
    {"I_NUMBER_OF_HOURGLASS_BY_LEVEL", "NumberOfHourglassByLevel", "int", "1"},
    {"B_GAME_START_BACKGROUND_CONTRAST_ENABLED", "GameStartBackgroundContrastEnabled", "bool", "false"},
};

// Defaults of the five text rows, looked up by key and not by field. They are compared character
// for character, so the runs of spaces inside the raw strings count: reformatting the JSON here or
// in the table makes the comparison fail even though the parsed content stays the same. A new text
// row in kExpected needs an entry here as well.
const std::map<std::string, std::string> kExpectedTexts = {
    {"S_LEVELWISE_REWARDS_LEVEL_PROGRESSION_SLOW",
     R"({"rewardsList": [800, 1770, 1884, 1464, 1638, 1451, 1300, 1350, 1395, 1088, 1674, 1573, 992, 2992, 1295, 1924, 5252, 3475, 4403, 2644, 1814]})"},
    {"S_SAGA_MAP_SECTION_DATA",
     R"({     "sagaSections": [       {         "starsRequiredToUnlockNextSection": 9,         "nodesInSection": 3       },       {         "starsRequiredToUnlockNextSection": 12,         "nodesInSection": 5       },       {         "starsRequiredToUnlockNextSection": 21,         "nodesInSection": 8       },       {         "starsRequiredToUnlockNextSection": 35,         "nodesInSection": 8       }   ] })"},
    {"S_SAGA_MAP_DEFAULT_SECTION_DATA",
     R"({     "starsRequiredToUnlockNextSection": 18,     "nodesInSection": 8 })"},
    {"S_SAGA_MAP_ISLAND_COLORS",
     R"({   "unoccupiedTerritoryMultipleColors": [     "#A61835",     "#993FA6",     "#BE7E65",     "#FFCBFC",     "#F3EB96",     "#B7B7B7"   ],   "unoccupiedTerritoryGreyColor": "#B7B7B7",   "unoccupiedTerritoryRedColor": "#A61835",   "occupiedTerritoryBlueColor": "#0062D4",   "occupiedTerritoryGreenColor": "#1E6C00",   "islandBaseColor": "#9C9C9C",   "nodeBaseColor": "#00207B",   "nodeInactiveColor": "#2B88CC",   "nodeActiveColor": "#C0140C",   "nodeAvailableColor": "#C55D00",   "nodeClearedColor": "#00AB01",   "nodeLinkInactiveColor": "#373737",   "nodeLinkActiveColor": "#CAB800" })"},
    {"S_SAGA_MAP_WATER_COLORS",
     R"({   "waterMultipleColors": [     "#00B7FF",     "#FFBDFC",     "#42DDA8",     "#FABB70"   ],   "waterDefaultColor": "#00A0FF" })"},
};

// Translates the wording of the design tables into the enum. Whatever is not "bool", "int" or
// "float" becomes Text, so a misspelt type in a numeric or bool row shows up as a type mismatch in
// the test and not as an error here.
RemoteVariableType VariableTypeOf(std::string_view fieldType) {
    if (fieldType == "bool") return RemoteVariableType::Bool;
    if (fieldType == "int") return RemoteVariableType::Int;
    // The design tables say float, while the variable table stores such defaults as double.
    if (fieldType == "float") return RemoteVariableType::Double;
    return RemoteVariableType::Text;
}

// Walks the table and kExpected side by side by index, so a variable that is present but loaded in
// another place fails just like a missing one. Adding, removing or moving a variable means
// changing kExpected at the same position and, when the number changes, the counts in both tests.
TEST(RemoteVariableTable, MatchesTheDesignTablesInLoadOrder) {
    const auto& table = RemoteVariableTable();
    // The size checks must stop the test, hence ASSERT: the loop runs over the table's size but
    // also indexes kExpected, and a longer table would read past the end of the array.
    ASSERT_EQ(std::size(kExpected), 90u);
    ASSERT_EQ(table.size(), std::size(kExpected));
    // Collect the distinct keys and fields seen in the loop. A set drops repeats, so one
    // duplicated name among 90 rows leaves 89 entries and fails the counts at the end.
    std::set<std::string_view> keys, fields;
    for (size_t i = 0; i < table.size(); ++i) {
        const RemoteVariableInfo& info = table[i];
        const ExpectedVariable& want = kExpected[i];
        // Adds the key to each failure message inside this iteration; otherwise a failure would
        // show only the two values and not which row they came from.
        SCOPED_TRACE(want.key);
        EXPECT_EQ(info.key, want.key);
        EXPECT_EQ(info.field, want.field);
        // The property is the key without its two-character type prefix: "B_SAGA_MAP" gives
        // "SAGA_MAP", and "I_FIRST_IS" gives "FIRST_IS".
        EXPECT_EQ(info.property, std::string_view(want.key).substr(2));
        EXPECT_EQ(info.type, VariableTypeOf(want.fieldType));
        // The type is stated twice, once by the key's prefix and once by the table entry. Both
        // have to agree, so a key such as "I_RV_COOLDOWN" cannot be entered as a bool.
        EXPECT_EQ(RemoteTypeOfKey(info.key), info.type) << "prefix and type disagree";
        keys.insert(info.key);
        fields.insert(info.field);
        // Branches on the type in the table, so that only the default member belonging to that
        // type is read and compared.
        switch (info.type) {
            case RemoteVariableType::Bool:
                // The bool is spelled out as text to match the row. Wrapping one side in
                // std::string makes this a comparison of characters; two plain const char pointers
                // would be compared by address.
                EXPECT_EQ(info.boolDefault ? "true" : "false", std::string(want.defaultValue));
                break;
            case RemoteVariableType::Int:
                EXPECT_EQ(info.intDefault, std::stoi(want.defaultValue));
                break;
            case RemoteVariableType::Double:
                // Exact equality is fine for the doubles used here, since the float defaults are 2
                // and 0 and both have an exact binary form.
                EXPECT_EQ(info.doubleDefault, std::stod(want.defaultValue));
                break;
            case RemoteVariableType::Text:
                // Checked first because at() throws for a key without an entry; the assertion ends
                // the test with the key's name in the trace instead.
                ASSERT_TRUE(kExpectedTexts.count(want.key));
                EXPECT_EQ(info.textDefault, kExpectedTexts.at(want.key));
                // With the callback null and exceptions turned off, parse returns a discarded
                // value for malformed text. This proves that the default is valid JSON, which the
                // text comparison alone would not.
                EXPECT_FALSE(nlohmann::json::parse(info.textDefault, nullptr, false).is_discarded());
                break;
        }
    }
    EXPECT_EQ(keys.size(), 90u);
    EXPECT_EQ(fields.size(), 90u);
}

// With nothing served, every ABTest field holds the compiled default, both as constructed and
// after loading through DVR; the settings dump shows the same values.
TEST(RemoteVariableTable, WithoutServedValuesEverySettingIsItsDefault) {
    // A precondition for everything below: the service is a shared instance, and values served
    // through it could replace the defaults that this test expects.
    ASSERT_FALSE(AdsAnalyticsService::Instance().IsRemoteConfigReady());
    ABTestValues constructed;
    ABTestValues loaded;
    // The expected default of first_is is 3. If Load left the field alone, the dump would show 99
    // and the row I_FIRST_IS would fail for the loaded object.
    loaded.first_is = 99;  // overwritten by the load
    loaded.Load();
    // Both objects go through the same checks, which ties the member initialisers of ABTestValues
    // to the values that Load obtains. Changing a default in only one of these places fails for
    // one of the two objects.
    for (const ABTestValues* settings : {&constructed, &loaded}) {
        const auto dump = nlohmann::json::parse(SettingsToJson(*settings));
        // The dump has two entries more than the 90 rows of kExpected. The loop looks up fields by
        // row, so those two are covered by this count alone.
        ASSERT_EQ(dump.size(), 92u);
        for (const ExpectedVariable& want : kExpected) {
            SCOPED_TRACE(want.key);
            // at() throws when the field is absent, so a setting left out of the dump fails the
            // test even if another entry keeps the count at 92.
            const auto& value = dump.at(want.field);
            const std::string type = want.fieldType;
            if (type == "bool") {
                EXPECT_EQ(value.get<bool>() ? "true" : "false", std::string(want.defaultValue));
            } else if (type == "int") {
                EXPECT_EQ(value.get<int>(), std::stoi(want.defaultValue));
            } else if (type == "float") {
                // Both sides are brought to single precision, so a default without an exact binary
                // form would still compare equal after the same rounding.
                EXPECT_EQ(value.get<float>(), std::stof(want.defaultValue));
            } else {
                EXPECT_EQ(value.get<std::string>(), kExpectedTexts.at(want.key));
            }
        }
    }
    // This value has no row in kExpected, so its fallback is checked separately through its DVR
    // accessor.
    EXPECT_EQ(DVR::LEVELWISE_REWARDS(), kLevelwiseRewardsDefault);
}

}  // namespace
}  // namespace sh::game
