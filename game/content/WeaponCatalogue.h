#pragma once
// The weapon catalogue: per kind, the values every weapon of that kind carries, its size
// on the ground (what decides which hole swallows it) and its three skin models.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "game/content/ModelDesc.h"
#include "game/content/WeaponTypes.h"

namespace sh::game {

// How a stickman holds the weapon in the finales: the model's local pose.
struct BattlePose {
    Vec3 position;
    Vec3 rotation;    // Euler degrees
    float scale = 1;  // held weapons are shown smaller than they lie in the level
};

// Bounds the catalogue's numbers are read within (a value outside keeps the built-in one).
constexpr int kMaxWeaponScore = 100000;
constexpr float kMaxWeaponSize = 50.0f;

struct WeaponInfo {
    WeaponType type = WeaponType::Bullet;
    std::string name;  // "Bullet" .. "Jet"
    int level = 1;     // kind + 1; per-kind tables are indexed by level - 1
    int CollectibleScore = 1;
    float killPower = 1;
    int collectibleCoinsValue = 1;
    int bonusScore = 1;
    bool isBonusItem = false;
    float minHoleSizeForMagnet = 0;
    std::string powerTextName;
    std::vector<float> skinPowerPerk;  // percent per skin index
    // Size on the ground: half the model's longest side, the radius of the circle round the
    // Y axis that holds its resting outline (what layouts space by), its height, and the
    // smallest hole size whose opening it drops through.
    float footprintRadius = 0.3f;
    float groundRadius = 0.3f;
    float height = 0.5f;
    float minHoleSize = 0.12f;
    float mass = 1;
    // Scale applied at spawn when the new item sizes progression is on.
    float newItemsSizeFactor = 1;
    BattlePose battlePose;
    std::array<ModelDesc, kWeaponSkinCount> skins;

    const ModelDesc& Skin(WeaponSkin skin) const;
    // Percent bonus of a skin index, clamped into the list; 0 when the list is empty.
    float FetchSkinPowerPerk(int skinIndex) const;
};

class WeaponCatalogue {
public:
    // Always holds all thirteen kinds, in kind order.
    explicit WeaponCatalogue(std::array<WeaponInfo, kWeaponKindCount> weapons)
        : weapons_(std::move(weapons)) {}
    const WeaponInfo& Get(WeaponType type) const;
    const std::array<WeaponInfo, kWeaponKindCount>& All() const { return weapons_; }
    // Number of kinds that came from the built-in fallback instead of the file.
    int fallbackCount = 0;

private:
    std::array<WeaponInfo, kWeaponKindCount> weapons_;
};

// Reads "weapons/weapons" (content/weapons/weapons.json). A kind missing or broken in the
// file is logged and gets a built-in entry (plain stats, a box model) so play goes on.
std::shared_ptr<const WeaponCatalogue> LoadWeaponCatalogue(std::string_view resourcePath = "weapons/weapons");
// The same from JSON text; `what` names the source in log lines.
std::shared_ptr<const WeaponCatalogue> ParseWeaponCatalogue(const std::string& text, std::string_view what);
// The built-in entry of a kind.
WeaponInfo FallbackWeaponInfo(WeaponType type);

}  // namespace sh::game
