#pragma once
// The level sequence: which level the player is on, which layout it loads (ordinary, random
// past the authored ones, or bonus), and what the level is worth: its weapons, their total
// power and the power needed to win. The placed layout becomes scene objects under this
// object: the ground with its opening, the walls and obstacles, and the items.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/content/BonusLevelsConfiguration.h"
#include "game/content/GameTables.h"
#include "game/content/LevelLayout.h"
#include "game/content/WeaponUnlockList.h"

namespace sh {
class Renderer;
}

namespace sh::game {

class Weapon;
class LevelBuilder;

class LevelManager : public Behaviour {
public:
    static constexpr const char* KEY_LEVEL = "level";
    static constexpr const char* KEY_BONUSLEVEL = "BonusCleared";
    // The runner's record of the best losing run on this level (written by the runner, -1
    // after a win): its power is the best-power marker on the power bar.
    static constexpr const char* KEY_RUNNER_BESTSCORE = "BestScore";
    static constexpr const char* KEY_RUNNER_BESTSCORE_VALUE = "BestScoreValue";
    // Seed offset of the random layout and the bonus ground draw.
    static constexpr int kRandomLevelSeed = 1121997;

    std::vector<int> eolSectionData;
    int eolSections = 0;
    Transform* spawnedLevelPattern = nullptr;
    std::vector<Weapon*> weapons;
    std::vector<Weapon*> totalWeapons;
    int level = 0;
    int testLevel = 0;
    bool shouldTestLevels = false;
    std::vector<int> testCount;
    int levelIndex = 0;
    // Weapon-unlock data per progression variant, by ProgressionVariant value.
    std::vector<WeaponUnlockData> unlockData = std::vector<WeaponUnlockData>(kProgressionVariantCount);
    BonusLevelsConfiguration _defaultBonusLevelsConfiguration;
    BonusLevelsConfiguration _newShapesBonusLevelsConfiguration;
    GameObject* levelObjects = nullptr;
    std::vector<GroundLook> groundMaterials;
    std::optional<LevelLayout> levelData;
    std::string loadedPath;
    // Builds the placed layout's scene objects; without one nothing is placed.
    LevelBuilder* builder = nullptr;
    // For the unlock sprite's texture; null headless.
    Renderer* renderer = nullptr;

    // sum x percent / 100, to the nearest int with halves to even.
    static int RequiredPower(int totalPower, int percent);

    int GetMaxUnlockedLevel() const;
    // The level in play was chosen from the level menu: the frontier does not move.
    bool IsCustomLevel() const;
    void IncreaseLevel();
    // Saves the level after this one as the one to play next; the level in play stays.
    void SaveNextLevel();
    const WeaponUnlockData& weaponUnlockDataPerLevel() const;
    int maxLevel() const { return weaponUnlockDataPerLevel().maxLevel(); }
    const BonusLevelsConfiguration& bonusLevelsConfiguration() const;
    bool isBonusLevelCleared() const;
    void SetBonusLevelCleared(bool value);
    void MarkBonusLevelComplete();
    int GetLevelIndexExcludingBonus() const;
    int GetWeaponUnlockIndex() const { return GetWeaponUnlockIndex(level); }
    int GetWeaponUnlockIndex(int levelNumber) const;
    int GetIndexIncludingBonusForWeaponToUnlock(int weaponToUnlock) const;
    // The power bar's best-power marker: the best losing run of this level, none on a replay
    // from the menu or before a run was lost.
    void ShowBestPowerMarker() const;
    void SetUnlockableWeaponSprite();
    void genLevel();
    int GenerateRandomLevel() const;
    // The ground look of a level: ordinary levels in order, bonus levels drawn at random.
    GroundLook GetLevelMaterial(int levelNumber) const;
    void FetchAllActiveWeapons();
    // The layout folder of ordinary levels under the active test settings.
    std::string OrdinaryLayoutFolder() const;
    // The resource path of the layout the current `level` loads.
    std::string LayoutPath() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool Ready() const { return ready_; }

private:
    Routine StartRoutine();
    void CollectLayoutWeapons(int& sum);
    bool ready_ = false;
};

}  // namespace sh::game
