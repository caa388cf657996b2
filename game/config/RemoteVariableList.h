/*
 * Keeps the variables as one macro that applies a macro X to each row, so code that needs them
 * passes its own X and gets one expansion per row, in list order. The smaller macros below paste a
 * row's TYPE onto a family name, which gives the prefix, value type or field type. A new TYPE
 * needs a member in all three families and a builder in the table. A new row needs
 * kRemoteVariableCount raised. Rows are joined by backslashes, so a line comment inside the list
 * would swallow the rows after it.
 */
#pragma once
// Every remote variable the game reads, in the order the test settings load them: the one list
// the registry (DVR), the settings (ABTest), the settings dump and the tests are generated from.
//
// X(TYPE, NAME, FIELD, DEFAULT): the key is the type's prefix + NAME ("I_" + FIRST_IS), the DVR
// property is NAME, the ABTest field is FIELD. TYPE is BOOL ("B_"), INT ("I_", 32-bit), FLOAT
// ("F_": a double variable narrowed to a float field) or TEXT ("S_": a JSON document).

namespace sh::game {

// JSON defaults, exactly as the game holds them (runs of blanks included).
inline constexpr const char* kLevelwiseRewardsLevelProgressionSlowDefault =
    R"({"rewardsList": [800, 1770, 1884, 1464, 1638, 1451, 1300, 1350, 1395, 1088, 1674, 1573, 992, 2992, 1295, 1924, 5252, 3475, 4403, 2644, 1814]})";
// Four sections with 3, 5, 8 and 8 nodes, 24 in all. The text sits in a raw literal, so its quotes
// need no escaping and its blanks are part of the value. Such a literal ends at the first closing
// parenthesis followed by a quote, so the JSON must not contain that pair.
inline constexpr const char* kSagaMapSectionDataDefault =
    R"({     "sagaSections": [       {         "starsRequiredToUnlockNextSection": 9,         "nodesInSection": 3       },       {         "starsRequiredToUnlockNextSection": 12,         "nodesInSection": 5       },       {         "starsRequiredToUnlockNextSection": 21,         "nodesInSection": 8       },       {         "starsRequiredToUnlockNextSection": 35,         "nodesInSection": 8       }   ] })";
// A single object with the same two keys as one element of sagaSections above, but with no list
// around it.
inline constexpr const char* kSagaMapDefaultSectionDataDefault =
    R"({     "starsRequiredToUnlockNextSection": 18,     "nodesInSection": 8 })";
// Colours are written as a hash sign and six hex digits. The multicolour list has six entries, and
// its first and sixth, #A61835 and #B7B7B7, appear again as the separate red and grey territory
// colours. Nothing links the copies, so changing one leaves the other as it was.
inline constexpr const char* kSagaMapIslandColorsDefault =
    R"({   "unoccupiedTerritoryMultipleColors": [     "#A61835",     "#993FA6",     "#BE7E65",     "#FFCBFC",     "#F3EB96",     "#B7B7B7"   ],   "unoccupiedTerritoryGreyColor": "#B7B7B7",   "unoccupiedTerritoryRedColor": "#A61835",   "occupiedTerritoryBlueColor": "#0062D4",   "occupiedTerritoryGreenColor": "#1E6C00",   "islandBaseColor": "#9C9C9C",   "nodeBaseColor": "#00207B",   "nodeInactiveColor": "#2B88CC",   "nodeActiveColor": "#C0140C",   "nodeAvailableColor": "#C55D00",   "nodeClearedColor": "#00AB01",   "nodeLinkInactiveColor": "#373737",   "nodeLinkActiveColor": "#CAB800" })";
inline constexpr const char* kSagaMapWaterColorsDefault =
    R"({   "waterMultipleColors": [     "#00B7FF",     "#FFBDFC",     "#42DDA8",     "#FABB70"   ],   "waterDefaultColor": "#00A0FF" })";
// Declared by the registry but not loaded into the settings.
inline constexpr const char* kLevelwiseRewardsDefault =
    R"({  "rewardsList": [     800,     1000,     1200,     1200,     1300,     1400,     1500,     2000,     2250,     2500,     2700,     2900,     3100,     3300,     3500,     3700,     3900,     4100,     4300,     4500,     4700   ] })";

}  // namespace sh::game

// clang-format off
#define SH_REMOTE_VARIABLES(X) \
    X(TEXT, SAGA_MAP_ISLAND_COLORS, saga_map_island_colors, ::sh::game::kSagaMapIslandColorsDefault) \
    X(TEXT, SAGA_MAP_WATER_COLORS, saga_map_water_colors, ::sh::game::kSagaMapWaterColorsDefault) \
    X(BOOL, SAGA_MAP_MULTICOLORED_WATER, saga_map_multicolored_water, false) \
    X(INT, SAGA_MAP_TERRITORY_COLOR, saga_map_territory_color, 1) \
    X(INT, SAGA_MAP_OCCUPIED_COLOR, saga_map_occupied_color, 1) \
    X(BOOL, CAN_USE_HOMING_PROJECTILES, can_use_homing_projectiles, false) \
    X(BOOL, WEAPONS_GREY_FEEDBACK, can_weapons_greyout, false) \
    X(BOOL, STAR_SYSTEM, is_star_system_active, false) \
    X(INT, STAR_SYSTEM_PERCENT_1, star_system_percent_1, 30) \
    X(INT, STAR_SYSTEM_PERCENT_2, star_system_percent_2, 60) \
    X(INT, STAR_SYSTEM_PERCENT_3, star_system_percent_3, 100) \
    X(BOOL, SAGA_MAP, saga_map, false) \
    X(TEXT, SAGA_MAP_SECTION_DATA, saga_map_section_data, ::sh::game::kSagaMapSectionDataDefault) \
    X(TEXT, SAGA_MAP_DEFAULT_SECTION_DATA, saga_map_default_section_data, ::sh::game::kSagaMapDefaultSectionDataDefault) \
    X(INT, IS_INTERVAL, is_interval, 40) \
    X(INT, FIRST_IS, first_is, 3) \
    X(INT, RV_COOLDOWN, rv_cooldown, 80) \
    X(INT, INTERSTITIAL_PLACEMENT, interstitial_placement, 0) \
    X(INT, REVIVE_DURATION_25, revive_duration_25, 15) \
    X(INT, REVIVE_DURATION_50, revive_duration_50, 10) \
    X(INT, REVIVE_DURATION_75, revive_duration_75, 8) \
    X(INT, REVIVE_DURATION_100, revive_duration_100, 5) \
    X(INT, POWERUPS_GEMS_COST, powerups_gems_cost, 1) \
    X(FLOAT, IAP_CLOSE_BUTTON_DELAY, iap_close_button_delay, 2.0) \
    X(INT, FORCED_UPGRADE_FREQUENCY, forced_upgrade_frequency, 1) \
    X(INT, FORCED_UPGRADE_TYPE, forced_upgrade_type, 1) \
    X(INT, FORCED_UPGRADE_MAX_TIMES, forced_upgrade_max_times, 2) \
    X(INT, FORCED_UPGRADE_MAX_LEVELS, forced_upgrade_max_levels, 4) \
    X(INT, RATING_LAUNCH_FIRST_LEVEL_DELAY, rating_launch_first_level_delay, 2) \
    X(INT, RATING_SESSION_FIRST_LEVEL_DELAY, rating_session_first_level_delay, 2) \
    X(INT, RATING_NEXT_LEVEL_DELAY, rating_next_level_delay, 2) \
    X(BOOL, HOLE_SKIN_AUTO_CLAIM, hole_skin_auto_claim, false) \
    X(TEXT, LEVELWISE_REWARDS_LEVEL_PROGRESSION_SLOW, BaseRewardsSlowLevelProgression, ::sh::game::kLevelwiseRewardsLevelProgressionSlowDefault) \
    X(BOOL, WEAPON_UNLOCK_RV, weapon_unlock_rv, false) \
    X(BOOL, EOL_BACKWARD_CAMERA, eol_backward_camera, true) \
    X(BOOL, BOSS_BATTLE_ANIMATE_BANNER, boss_battle_animate_banner, true) \
    X(BOOL, WEAPON_SKIN_REALISTIC_IS_DEFAULT, WeaponSkinRealisticIsDefault, false) \
    X(BOOL, HOLE_HACKER_SKINS_RV_BASED, hole_hacker_skins_rv_based, false) \
    X(INT, HOLE_HACKER_SKINS_RVS_REQUIRED, hole_hacker_skins_rvs_required, 1) \
    X(INT, HOMESCREEN_GEMS_RV_VALUE, homescreen_gems_rv_value, 1) \
    X(INT, TRIAL_SKIN_FREQUENCY, trial_skin_frequency, 1) \
    X(BOOL, TRIAL_SKIN_ONCE_PER_LEVEL, trial_skin_once_per_level, true) \
    X(INT, VIP_LAUNCH_COUNT, vip_launch_count, 2) \
    X(INT, VIP_FIRST_LAUNCH_LEVEL, vip_first_launch_level, 4) \
    X(INT, STARTERPACK_LAUNCH_COUNT, starterpack_launch_count, 1) \
    X(INT, STARTERPACK_FIRST_LAUNCH_LEVEL, starterpack_first_launch_level, 3) \
    X(BOOL, CAN_SHOW_NO_INTERNET_POPUP, can_show_no_internet_popup, true) \
    X(FLOAT, UPGRADE_RV_DELAY, upgrade_rv_delay, 0.0) \
    X(BOOL, UPGRADE_RV_ONCE_PER_ATTEMPT, upgrade_rv_once_per_attempt, false) \
    X(BOOL, SUPER_COIN_MULTIPLIER, super_coin_multiplier, true) \
    X(INT, SUPER_COIN_MULTIPLIER_FREQUENCY, super_coin_multiplier_frequency, 5) \
    X(BOOL, SUPER_REWARD_MULTIPLIER_V2, SuperRewardMultiplierV2, false) \
    X(INT, SUPER_REWARD_MULTIPLIER_V2_STARTING_LEVEL, SuperRewardMultiplierV2StartingLevel, 1) \
    X(INT, SUPER_REWARD_MULTIPLIER_V2_STARTING_ATTEMPT, SuperRewardMultiplierV2StartingAttempt, 1) \
    X(INT, SUPER_REWARD_MULTIPLIER_V2_LEVEL_INTERVAL, SuperRewardMultiplierV2LevelInterval, 1) \
    X(INT, TREASURE_CHEST_KEY_FREQUENCY, treasure_chest_key_frequency, 0) \
    X(BOOL, ENABLE_HVA, highValueAds, false) \
    X(BOOL, LEVEL_PROGRESSION_SLOW, slowerLevelProgression, false) \
    X(BOOL, LEVELS_SLIDE, slideLevels, false) \
    X(BOOL, NEW_ITEMS_SIZES_PROGRESSION, newItemsSizesProgression, false) \
    X(BOOL, ORIGINAL_LEVELS_WITH_SHAPES, OriginalLevelsWithShapes, false) \
    X(INT, IS_BY_ATTEMPT, isByAttempt, -1) \
    X(BOOL, EVOLUTIVEIS_PERDAY_HIGH_TO_LOW, evolutiveIsPerDayHighToLow, false) \
    X(BOOL, EVOLUTIVEIS_PERDAY_LOW_TO_HIGH, evolutiveIsPerDayLowToHigh, false) \
    X(BOOL, EVOLUTIVEIS_PERATTEMPT_HIGH_TO_LOW, evolutiveIsPerAttemptHighToLow, false) \
    X(BOOL, EVOLUTIVEIS_PERATTEMPT_LOW_TO_HIGH, evolutiveIsPerAttemptLowToHigh, false) \
    X(BOOL, SKIP_EOL_BUTTON, skipEndOfLevelButton, false) \
    X(INT, SKIP_EOL_BUTTON_STARTING_LEVEL, skipEndOfLevelButtonStartingLevel, 1) \
    X(INT, SKIP_EOL_BUTTON_STARTING_ATTEMPT, skipEndOfLevelButtonStartingAttempt, 1) \
    X(BOOL, FOOTER_MENU, footerMenu, false) \
    X(BOOL, CHEST_NEW_SIZES_KEYS, newSizesKeys, false) \
    X(BOOL, CHEST_BEST_PRIZE_IS_POWERUP, chestBestPrizeIsPowerUp, false) \
    X(BOOL, LETTERS_COLLECTION, lettersCollection, false) \
    X(INT, LETTERS_COLLECTION_START_AT_LEVEL, lettersCollectionStartAtLevel, 1) \
    X(INT, LETTERS_COLLECTION_LEVELS_INTERVAL, lettersCollectionLevelsInterval, 1) \
    X(BOOL, LETTERS_COLLECTION_RV_ENABLED_TO_CLAIM_ADDITIONAL_REWARD, lettersCollectionRvEnabledToClaimAdditionalReward, false) \
    X(BOOL, LETTERS_COLLECTION_RV_ENABLED_TO_CLAIM_REWARD, lettersCollectionRvEnabledToClaimReward, false) \
    X(BOOL, LETTERS_COLLECTION_GET_BEST_REWARD_ON_FIRST_WORD_COMPLETED, lettersCollectionGetBestRewardOnFirstWordCompleted, false) \
    X(BOOL, NEW_LEVELS, newLevels, false) \
    X(INT, BONUS_LEVELS_CONFIGURATION, BonusLevelsConfiguration, 0) \
    X(INT, FORTUNE_WHEEL_ITERATION, FortuneWheelIteration, 0) \
    X(INT, FORTUNE_WHEEL_GUARANTEE_JACKPOT_ON_ATTEMPT, FortuneWheelGuaranteeJackpotOnAttempt, 0) \
    X(BOOL, FORTUNE_WHEEL_GRANT_SPIN_ON_LEVEL_COMPLETE, FortuneWheelGrantSpinOnLevelComplete, false) \
    X(BOOL, SECOND_OFFER_IAP_PACK, SecondOfferPack, false) \
    X(BOOL, REMOVE_VIDEO_TUTORIAL, RemoveTutorialVideo, false) \
    X(INT, TIMELINE_ITERATION, TimelineIteration, 0) \
    X(BOOL, HOURGLASS, Hourglass, false) \
    X(INT, HOURGLASS_EXTRATIME, HourglassExtratime, 15) \
    X(INT, NUMBER_OF_HOURGLASS_BY_LEVEL, NumberOfHourglassByLevel, 1) \
    X(BOOL, GAME_START_BACKGROUND_CONTRAST_ENABLED, GameStartBackgroundContrastEnabled, false) \
    /* end */
// clang-format on

// How each TYPE of the list is keyed, read and held.
#define SH_RV_PREFIX_BOOL "B_"
// RemoteTypeOfKey compares against the same two characters written out again, so a prefix changed
// here must be changed there too, or generated keys no longer map back to their type.
#define SH_RV_PREFIX_INT "I_"
#define SH_RV_PREFIX_FLOAT "F_"
// Text uses S, not the first letter of its TYPE as the other three do, so SAGA_MAP_SECTION_DATA is
// keyed S_SAGA_MAP_SECTION_DATA.
#define SH_RV_PREFIX_TEXT "S_"
// The ## pastes TYPE onto the prefix name and the # turns NAME into a literal; the compiler then
// joins the two neighbouring literals. SH_RV_KEY(INT, FIRST_IS) becomes "I_" "FIRST_IS", which is
// "I_FIRST_IS". Renaming a row's NAME therefore renames its remote key as well. A TYPE outside the
// four leaves an undefined SH_RV_PREFIX_ name, so a typo stops the build.
#define SH_RV_KEY(TYPE, NAME) SH_RV_PREFIX_##TYPE #NAME

// The type a DVR property returns (the remote variable's own type).
#define SH_RV_VALUE_TYPE_BOOL bool
// Fixed at 32 bits to match RemoteVariableInfo::intDefault, which takes the same DEFAULT. This
// header includes nothing, so a file that expands this macro must bring in the cstdint header
// itself.
#define SH_RV_VALUE_TYPE_INT int32_t
// Wider than the settings field, so a value that float can't hold exactly is rounded on the way
// into ABTest: 0.1 changes slightly, while the listed defaults 2.0 and 0.0 don't.
#define SH_RV_VALUE_TYPE_FLOAT double
#define SH_RV_VALUE_TYPE_TEXT std::string

// The type of the ABTest field.
#define SH_RV_FIELD_TYPE_BOOL bool
#define SH_RV_FIELD_TYPE_INT int
// Must stay float for the settings dump to compile as it stands: its Value overloads take bool,
// int, float and string, and a double argument fits the first three equally well, which makes the
// call ambiguous.
#define SH_RV_FIELD_TYPE_FLOAT float
// Must stay std::string, not const char*: a pointer converts to bool in preference to std::string,
// so the settings dump would choose Value(bool) and write true in place of the text.
#define SH_RV_FIELD_TYPE_TEXT std::string
