/*
 * Decides which pickups of a placed level are active. The rule functions take plain values and
 * touch nothing; ApplyPickupRules feeds them the settings and saved marks, then switches the
 * tagged objects on or off.
 */
#include "game/hole/LevelPickups.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/visual/TextMesh.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/services/SaveManager.h"

namespace sh::game {

namespace {

// A level index matches a frequency: -1 every level, otherwise its multiples.
bool Matches(int levelIndex, int frequency) {
    if (frequency == -1) return true;
    if (frequency <= 0) return false;
    // Index 0 matches every positive frequency; with frequency 3, indices 0, 3 and 6 match.
    return levelIndex % frequency == 0;
}

}  // namespace

bool PickupRules::TreasureKeyShown(int frequency, int levelIndex, int chestKeyLevel, bool allKeysHeld) {
    // Zero is tested here although Matches also refuses it, because zero means the chest is off.
    if (frequency == 0 || !Matches(levelIndex, frequency)) return false;
    // The saved level is -1 while no key has been taken; PlayerController::DropOut stores 1 when
    // one drops in.
    return chestKeyLevel == -1 && !allKeysHeld;
}

bool PickupRules::TrialSkinShown(bool shopOffersTrial, int frequency, bool oncePerLevel, int trialSkinLevel,
                                 int levelIndex) {
    if (!shopOffersTrial) return false;
    // Zero is turned into 1 first, since Matches would refuse it.
    if (!Matches(levelIndex, frequency == 0 ? 1 : frequency)) return false;
    return !(oncePerLevel && trialSkinLevel != -1);
}

int PickupRules::HourglassesShown(bool hourglassOn, int perLevel, int found) {
    // The setting is limited to what the level holds: 5 per level with 3 found shows 3, and a
    // negative setting shows none.
    return hourglassOn ? std::clamp(perLevel, 0, found) : 0;
}

bool PickupRules::LettersShown(bool wordHuntOn, int startAtLevel, int levelsInterval, int levelIndex) {
    if (!wordHuntOn || levelIndex < startAtLevel) return false;
    if (levelsInterval <= 0) return true;
    // Counted from the start level: start 3 with interval 2 gives 3, 5 and 7.
    return (levelIndex - startAtLevel) % levelsInterval == 0;
}

void ApplyPickupRules(World& world, const ABTestValues& s, int levelIndex, bool shopOffersTrial) {
    auto all = [&world](const char* tag) { return world.FindGameObjectsWithTag(tag, true); };

    // The key row counts as full from three saved keys on.
    const bool keyShown =
        PickupRules::TreasureKeyShown(s.treasure_chest_key_frequency, levelIndex,
                                      SaveManager::LoadInt(GameManager::ChestKeyLevel, -1),
                                      SaveManager::LoadInt(KEY_CHEST_KEYS, 0) >= 3);
    for (GameObject* key : all("Key")) key->SetActive(keyShown);

    const bool trialShown = PickupRules::TrialSkinShown(
        shopOffersTrial, s.trial_skin_frequency,
        s.trial_skin_once_per_level, SaveManager::LoadInt(GameManager::TrialSkinLevel, -1), levelIndex);
    for (GameObject* skin : all("SkinTrial")) skin->SetActive(trialShown);

    const std::vector<GameObject*> hourglasses = all("Hourglass");
    const int shown = PickupRules::HourglassesShown(s.Hourglass, s.NumberOfHourglassByLevel,
                                                    static_cast<int>(hourglasses.size()));
    // The first ones in the search order are shown. Labels are written on hidden ones too.
    for (size_t i = 0; i < hourglasses.size(); ++i) {
        hourglasses[i]->SetActive(static_cast<int>(i) < shown);
        if (auto* label = hourglasses[i]->GetComponentInChildren<TextMesh>(true))
            label->SetText("+" + std::to_string(s.HourglassExtratime) + "s");
    }
    if (s.Hourglass && !hourglasses.empty())
        AdsAnalyticsService::Instance().RewardedAdSuggested("Hourglass");

    // Letter tiles wait hidden: the word hunt shows the ones it gives a letter.
    for (GameObject* letter : all("LetterCollectable")) letter->SetActive(false);
}

}  // namespace sh::game
