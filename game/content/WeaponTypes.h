#pragma once
// The thirteen weapon kinds and the three skin looks, with their names in content files.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sh::game {

enum class WeaponType : int32_t {
    Bullet = 0,
    ShotgunShell = 1,
    Shuriken = 2,
    Grenade = 3,
    CherryBomb = 4,
    Pistol = 5,
    Landmine = 6,
    Uzi = 7,
    JerryCan = 8,
    C4 = 9,
    Nuke = 10,
    Tank = 11,
    Jet = 12,
};
inline constexpr int kWeaponKindCount = 13;

// A weapon unlocked at a level's end; None for no weapon.
enum class WeaponsToUnlock : int16_t {
    None = -1,
    Bullet = 0,
    ShotgunShell,
    Shuriken,
    Grenade,
    CherryBomb,
    Pistol,
    Landmine,
    Uzi,
    JerryCan,
    C4,
    Nuke,
    Tank,
    Jet,
};

// Skin looks in the order every skin list uses.
enum class WeaponSkin : int32_t { Default = 0, Realistic = 1, Crazy = 2 };
inline constexpr int kWeaponSkinCount = 3;

inline bool IsValidWeaponKind(int kind) {
    return kind >= 0 && kind < kWeaponKindCount;
}
// "Bullet" .. "Jet"; empty for a value outside the enumeration.
std::string_view WeaponTypeName(WeaponType type);
std::optional<WeaponType> WeaponTypeFromName(std::string_view name);
// "default", "realistic", "crazy".
std::string_view WeaponSkinName(WeaponSkin skin);
std::optional<WeaponSkin> WeaponSkinFromName(std::string_view name);

}  // namespace sh::game
