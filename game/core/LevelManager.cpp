/*
 * Turns the saved level number into a level standing in the scene. Start runs StartRoutine, where
 * genLevel settles `level` and `levelIndex`, loads a layout and has the builder place it; the
 * placed weapons are then added up into the power the player needs, and the hole is put at its
 * start. Results go to the GameManager, with which this object registers in Awake. The later steps
 * read what genLevel leaves in `level`, `levelData` and `spawnedLevelPattern`, so it has to run
 * first.
 */
#include "game/core/LevelManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/config/ABTest.h"
#include "game/content/LayoutFolders.h"
#include "game/core/GameManager.h"
#include "game/core/LevelIndicesHelper.h"
#include "game/core/LevelMenuSeam.h"
#include "game/core/LevelPlacer.h"
#include "game/core/LevelProgressBar.h"
#include "game/core/LevelProgressTimeline.h"
#include "game/hole/PlayerController.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"
#include "game/shootout/Weapon.h"
#include "game/ui/UiArt.h"

namespace sh::game {

namespace {
// Nearest int, halves to even.
int RoundHalfEven(double v) {
    // Only an exact half looks at parity: 62.5 gives 62 and 63.5 gives 64.
    double f = std::floor(v);
    double diff = v - f;
    if (diff > 0.5) return static_cast<int>(f) + 1;
    if (diff < 0.5) return static_cast<int>(f);
    return static_cast<int>(f) % 2 == 0 ? static_cast<int>(f) : static_cast<int>(f) + 1;
}

// Draws with the shared generator seeded for `level`, leaving its state as it was.
template <typename Fn>
auto WithSeededRandom(int level, Fn fn) {
    const Rng::State saved = Random::state();
    // Seeding by level makes the draw repeatable, so another attempt at the same level gets the
    // same result.
    Random::InitState(static_cast<uint32_t>(level + LevelManager::kRandomLevelSeed));
    auto result = fn();
    Random::SetState(saved);
    return result;
}
}  // namespace

int LevelManager::RequiredPower(int totalPower, int percent) {
    // A total of 205 at 50 percent is 102.5 and gives 102. The product is formed in int before the
    // division, so it has to fit there.
    return RoundHalfEven(static_cast<float>(totalPower * percent) / 100.0f);
}

void LevelManager::Awake() {
    if (GameManager::gm) GameManager::gm->levelManager = this;
}

void LevelManager::OnDestroy() {
    // Cleared only while it still points here, so a manager that registered later keeps its place.
    if (GameManager::gm && GameManager::gm->levelManager == this) GameManager::gm->levelManager = nullptr;
}

void LevelManager::Start() {
    StartCoroutine(StartRoutine());
}

int LevelManager::GetMaxUnlockedLevel() const {
    return LoadIntInRange(KEY_LEVEL, 1, 0, kMaxSavedLevel);
}

bool LevelManager::IsCustomLevel() const {
    const GameManager* gm = GameManager::gm;
    // The menu's flag, which genLevel raises when it takes the menu's choice. Without a menu the
    // level counts as the frontier.
    return gm && gm->levelMenuManager && gm->levelMenuManager->isCustomLevel;
}

void LevelManager::IncreaseLevel() {
    if (IsCustomLevel()) return;
    // Moves the level in memory as well as in the save, so each call advances by one.
    level = std::min(level + 1, kMaxSavedLevel);
    SaveManager::SaveInt(KEY_LEVEL, level);
}

void LevelManager::SaveNextLevel() {
    // A level replayed from the menu leaves the frontier where it is.
    if (IsCustomLevel()) return;
    // `level` itself stays on the level just played, so later readers still see that one, and a
    // second call writes the same number.
    SaveManager::SaveInt(KEY_LEVEL, level + 1);
}

const WeaponUnlockData& LevelManager::weaponUnlockDataPerLevel() const {
    const ABTestValues& s = ABTest::Current();
    ProgressionVariant v = ProgressionVariant::Default;
    // The first setting that is on wins. `newLevels` counts only beside `slowerLevelProgression`
    // or alone; together with `slideLevels` or `newItemsSizesProgression` it changes nothing here.
    if (s.slideLevels)
        v = ProgressionVariant::Slide;
    else if (s.slowerLevelProgression)
        v = s.newLevels ? ProgressionVariant::SlowerNewLevels : ProgressionVariant::Slower;
    else if (s.newItemsSizesProgression)
        v = ProgressionVariant::NewItemSizes;
    else if (s.newLevels)
        v = ProgressionVariant::DefaultNewLevels;
    // The enum value is the index, so the entries of `unlockData` must keep the order of
    // ProgressionVariant.
    return unlockData[static_cast<size_t>(v)];
}

const BonusLevelsConfiguration& LevelManager::bonusLevelsConfiguration() const {
    const int value = ABTest::Current().BonusLevelsConfiguration;
    if (value == 1) return _newShapesBonusLevelsConfiguration;
    if (value != 0)
        Log::Error("Unsupported bonus levels configuration of value ", value, ". Will use the default one.");
    return _defaultBonusLevelsConfiguration;
}

bool LevelManager::isBonusLevelCleared() const {
    return SaveManager::LoadInt(KEY_BONUSLEVEL, 0) == 1;
}
void LevelManager::SetBonusLevelCleared(bool value) {
    SaveManager::SaveInt(KEY_BONUSLEVEL, value ? 1 : 0);
}
void LevelManager::MarkBonusLevelComplete() {
    SetBonusLevelCleared(true);
}

int LevelManager::GetLevelIndexExcludingBonus() const {
    return LevelIndicesHelper::GetLevelIndexExcludingBonus(level);
}

int LevelManager::GetWeaponUnlockIndex(int levelNumber) const {
    if (LevelIndicesHelper::IsBonusLevel(levelNumber)) return -1;
    const auto& list = weaponUnlockDataPerLevel().WeaponToUnlockAtEolPerLevel();
    // The list has one entry per ordinary level: level 9 reads entry 7, because 3 and 8 are bonus
    // levels. A level past the end of the list unlocks nothing and gives -1.
    const int n = LevelIndicesHelper::GetLevelIndexExcludingBonus(levelNumber);
    if (n < 0 || n >= static_cast<int>(list.size())) return -1;
    return static_cast<int>(list[n]);
}

int LevelManager::GetIndexIncludingBonusForWeaponToUnlock(int weaponToUnlock) const {
    // -1 is GetWeaponUnlockIndex's answer for no weapon, so it passes straight through. Otherwise
    // the first matching entry counts, turned back into a full level index: entry 3 gives level 4.
    if (weaponToUnlock == -1) return -1;
    const auto& list = weaponUnlockDataPerLevel().WeaponToUnlockAtEolPerLevel();
    for (size_t n = 0; n < list.size(); ++n)
        if (static_cast<int>(list[n]) == weaponToUnlock)
            return LevelIndicesHelper::GetLevelIndexIncludingBonus(static_cast<int>(n));
    return -1;
}

void LevelManager::SetUnlockableWeaponSprite() {
    // A replay shows no weapon to unlock (with stars on the menu holds it).
    if (IsCustomLevel() && ABTest::Current().is_star_system_active) return;
    const int k = GetWeaponUnlockIndex(level);
    if (k < 0) return;
    GameManager* gm = GameManager::gm;
    if (!gm || !gm->unlockWeaponSprites) return;
    // The sprite set is the weapon icons of the default look (or the realistic one).
    const bool realistic = ABTest::Current().WeaponSkinRealisticIsDefault;
    // Used only in the error message; the icon itself is loaded from the image path below.
    const std::string set =
        std::string("SpriteSets/SpriteSet_Weapons_") + (realistic ? "Realistic" : "Default");
    const auto type = static_cast<WeaponType>(k);
    const std::string image =
        "ui/weapons/" + std::string(WeaponTypeName(type)) + (realistic ? "_realistic.png" : "_default.png");
    SpriteRef sprite = UiArt::LoadImage(image, renderer);
    if (!sprite) {
        Log::Error("Could not load SpriteSet at path \"", set, "\".");
        return;
    }
    gm->unlockWeaponSprites->Show(k + 1, sprite);
}

int LevelManager::GenerateRandomLevel() const {
    // The lower limit of 1 keeps the range valid when there are no authored levels to choose from.
    const int last = std::max(1, maxLevel());
    return WithSeededRandom(level, [last] { return Random::Range(1, last + 1); });
}

GroundLook LevelManager::GetLevelMaterial(int levelNumber) const {
    const bool bonus = LevelIndicesHelper::IsBonusLevel(levelNumber);
    const int k = WithSeededRandom(
        levelNumber, [bonus, levelNumber] { return bonus ? Random::Range(1, 100) : levelNumber - 1; });
    const int count = static_cast<int>(groundMaterials.size());
    // With no looks configured a fixed pair of colours stands in, which also keeps the modulo
    // below from dividing by zero.
    if (count == 0) return GroundLook{Color::Hex(0xBDEBD0), Color::Hex(0x7FB89A)};
    return groundMaterials[std::min(std::max(k, 0), count) % count];
}

std::string LevelManager::OrdinaryLayoutFolder() const {
    const ABTestValues& s = ABTest::Current();
    // The first three tests follow the order in weaponUnlockDataPerLevel. If only one of the two
    // orders changed, a player with two of these settings on could get the layouts of one
    // progression and the unlocks of another.
    if (s.slideLevels) return std::string(kLevelPatternsSlide);
    if (s.slowerLevelProgression) return std::string(kLevelPatternsSlower);
    if (s.newItemsSizesProgression) return std::string(kLevelPatternsNewItemsSizes);
    if (s.OriginalLevelsWithShapes) return std::string(kLevelPatternsShapes);
    return std::string(kLevelPatterns);
}

std::string LevelManager::LayoutPath() const {
    if (LevelIndicesHelper::IsBonusLevel(level)) {
        auto name =
            bonusLevelsConfiguration().GetBonusLevelName(LevelIndicesHelper::GetBonusLevelIndex(level));
        return BonusLayoutPath(name.value_or(std::string{}));
    }
    // genLevel must have set `levelIndex` before this is called; the bonus branch above needs only
    // `level`.
    return LevelLayoutPath(OrdinaryLayoutFolder(), levelIndex);
}

void LevelManager::genLevel() {
    GameManager* gm = GameManager::gm;
    // Going through the save also makes the key exist, so the level 0 branch below cannot replace
    // the test level.
    if (shouldTestLevels) SaveManager::SaveInt(KEY_LEVEL, testLevel);
    level = SaveManager::LoadInt(KEY_LEVEL, 1);
    // Only a corrected value is written back. The default 1 of a fresh install must stay unsaved,
    // because the level 0 branch below recognises such an install by the missing key.
    if (const int safe = LevelIndicesHelper::Sanitize(level); safe != level) {
        level = safe;
        SaveManager::SaveInt(KEY_LEVEL, level);
    }
    LevelMenuSeam* menu = gm ? gm->levelMenuManager : nullptr;
    if (menu && menu->IsCustomLevel()) {
        // A level chosen from the menu is played in place of the frontier.
        menu->isCustomLevel = true;
        // Changes the level in memory only; the saved frontier stays as it was.
        level = menu->FetchCustomLevel();
        Log::Info("Custom level = ", level);
        if (level == 0 && gm) gm->isLevel0 = true;
    } else if (SaveManager::LoadInt(GameManager::KEY_LEVEL0, 0) == 0 && !SaveManager::KeyExists(KEY_LEVEL)) {
        level = 0;
        if (gm) gm->isLevel0 = true;
    } else if (menu) {
        // The island map's islands end somewhere: the sequence waits at their last level.
        const int available = menu->MaxAvailableLevel();
        // Indices start at 0, so with 40 levels the last is 39, and a saved 40 or 57 plays 39. The
        // save is not touched here, and a count of 0 or less sets no limit.
        if (available > 0 && level >= available) {
            Log::Info("level ", level, " lies beyond the map's ", available, " levels; playing level ", available - 1);
            level = available - 1;
        }
    }
    // `level` is final from here on; everything below derives from it.
    if (gm && gm->timeline) gm->timeline->SetLevel(level);
    // A replay is no attempt at the frontier: its bar shows no attempt number.
    if (gm && gm->progressBar) gm->progressBar->SetAttempt(gm->LevelAttempts(), IsCustomLevel());
    const bool bonus = LevelIndicesHelper::IsBonusLevel(level);
    if (gm) gm->isBonusLevel = bonus;
    // The cleared mark belongs to one run of a level, so building a level drops it until
    // MarkBonusLevelComplete sets it again.
    SaveManager::SaveInt(KEY_BONUSLEVEL, 0);

    // A bonus level keeps its full index, as its layout is found by name. Level 69 has ordinary
    // index 52, so with a maxLevel of 50 it gets a drawn layout instead.
    if (bonus)
        levelIndex = level;
    else if (LevelIndicesHelper::ExceedsMaxLevel(level, maxLevel()))
        levelIndex = GenerateRandomLevel();
    else
        levelIndex = LevelIndicesHelper::GetLevelIndexExcludingBonus(level);

    loadedPath = LayoutPath();
    levelData = LoadLevelLayout(loadedPath);
    if (!levelData && !bonus) {
        // Every pattern should have its layout; a gap falls back to the base set, then to the
        // first authored level, so the player still gets a level.
        std::string fallback = LevelLayoutPath(kLevelPatterns, levelIndex);
        Log::Error("level layout \"", loadedPath, "\" is missing; trying \"", fallback, "\"");
        levelData = LoadLevelLayout(fallback);
        if (!levelData) levelData = LoadLevelLayout(LevelLayoutPath(kLevelPatterns, 1));
        // Keeps `loadedPath` naming the layout in play, not the one that was missing.
        if (levelData) loadedPath = levelData->path;
    } else if (!levelData) {
        Log::Error("bonus layout \"", loadedPath, "\" is missing; using the first bonus layout");
        auto name = _defaultBonusLevelsConfiguration.GetBonusLevelName(0);
        levelData = LoadLevelLayout(BonusLayoutPath(name.value_or(std::string{})));
        if (levelData) loadedPath = levelData->path;
    }

    if (!levelData) {
        Log::Error("no layout file gives a usable level ", level, "; playing the built-in layout");
        levelData = BuiltInLevelLayout();
        loadedPath = levelData->path;
    }

    const GroundLook look = GetLevelMaterial(level);
    if (levelData && builder) {
        levelObjects = builder->Place(*levelData, transform(), look);
        // If nothing was placed this is null, and CollectLayoutWeapons then finds no weapons and a
        // sum of 0.
        spawnedLevelPattern = levelObjects ? levelObjects->transform() : nullptr;
    } else if (!levelData) {
        Log::Error("no level layout could be loaded for level ", level);
    }

    // Entries start at index 1, and the clamp reuses the ends: with 10 entries, index 0 takes the
    // first and index 14 the last. The empty check matters because clamp needs a valid range.
    if (!bonus && !eolSectionData.empty())
        eolSections =
            eolSectionData[std::clamp(levelIndex - 1, 0, static_cast<int>(eolSectionData.size()) - 1)];
    if (menu) menu->OnLevelBuilt();
}

void LevelManager::CollectLayoutWeapons(int& sum) {
    weapons.clear();
    sum = 0;
    if (!spawnedLevelPattern) return;
    for (Weapon* w : spawnedLevelPattern->gameObject()->GetComponentsInChildren<Weapon>()) {
        weapons.push_back(w);
        // Level n is counted in slot n - 1, which the resize makes room for. A weapon below level
        // 1 has no slot, yet its score still joins the sum.
        if (w->info().level >= 1) {
            if (static_cast<int>(testCount.size()) < w->info().level) testCount.resize(w->info().level, 0);
            ++testCount[w->info().level - 1];
        }
        sum += w->info().CollectibleScore;
    }
}

void LevelManager::FetchAllActiveWeapons() {
    GameManager* gm = GameManager::gm;
    int sum = 0;
    CollectLayoutWeapons(sum);
    totalWeapons = weapons;
    if (!gm) return;
    gm->maxLevelPower = sum;
    // Level 0 asks for all the power in the layout. Other levels ask for a share, with the last
    // entry serving every later level: a sum of 500 at 60 percent needs 300. An empty list means
    // 100 percent.
    if (gm->isLevel0) {
        gm->powerRequiredForThisLevel = sum;
    } else {
        const auto& list = gm->powerRequiredList;
        const int pct =
            list.empty() ? 100 : list[std::clamp(levelIndex - 1, 0, static_cast<int>(list.size()) - 1)];
        gm->powerRequiredForThisLevel = RequiredPower(sum, pct);
    }
    if (gm->progressBar) {
        gm->progressBar->SetAttackPowerSliderValues(0, static_cast<float>(gm->powerRequiredForThisLevel), 0);
        ShowBestPowerMarker();
    }
}

void LevelManager::ShowBestPowerMarker() const {
    GameManager* gm = GameManager::gm;
    if (!gm || !gm->progressBar) return;
    // This key only decides whether a marker shows, with -1 meaning no best yet; its position
    // comes from the separate value key. The required power must already be set, as it is the end
    // of the marker's scale.
    const int best = LoadIntInRange(KEY_RUNNER_BESTSCORE, -1, -1, kMaxSavedCount);
    if (best == -1 || IsCustomLevel()) {
        gm->progressBar->DisableBestAttackPowerSlider();
        return;
    }
    gm->progressBar->EnableBestAttackPowerSlider(
        0, static_cast<float>(gm->powerRequiredForThisLevel),
        static_cast<float>(LoadIntInRange(KEY_RUNNER_BESTSCORE_VALUE, 0, 0, kMaxSavedCount)));
}

Routine LevelManager::StartRoutine() {
    genLevel();
    SetUnlockableWeaponSprite();
    GameManager* gm = GameManager::gm;
    if (gm && gm->isBonusLevel) {
        int sum = 0;
        CollectLayoutWeapons(sum);
        // A bonus level gets a power target only with the star system on, and then it is the whole
        // layout's power. Otherwise its weapons are collected but the GameManager's power values
        // are left alone.
        if (ABTest::Current().is_star_system_active) {
            totalWeapons = weapons;
            gm->maxLevelPower = sum;
            gm->powerRequiredForThisLevel = sum;
            if (gm->progressBar) {
                gm->progressBar->SetAttackPowerSliderValues(0, static_cast<float>(sum), 0);
                gm->progressBar->DisableBestAttackPowerSlider();
            }
        }
    } else {
        FetchAllActiveWeapons();
    }
    // The hole and the opening stand where the layout says.
    if (gm && gm->pc && levelData) {
        PlayerController* pc = gm->pc;
        Vec3 start = levelData->origin + levelData->holeStart;
        // Only x and z of the hole's start count; the height is the layout origin's. Origin (0, 0,
        // 10) with start (2, 1, -3) gives (2, 0, 7).
        start.y = levelData->origin.y;
        pc->ground = builder ? builder->Ground() : nullptr;
        pc->PlaceAt(start);
        pc->boundsCentre = {levelData->origin.x, levelData->origin.z};
        // The border walls stand outside the ground's outline, so the whole ground is in reach.
        pc->boundsHalfExtents = levelData->ground.size * 0.5f;
    }
    // Set last, so code that waits for it finds the layout, the power target and the hole's
    // position already settled.
    ready_ = true;
    co_await NextFrame();
}

}  // namespace sh::game
