/*
 * Maps weapon kinds and skins to the names used in content files and back. The enumeration value
 * is the index into each name table, so the tables must keep the order of the enums; lookups by
 * name scan the same tables and match exactly, case included.
 */
#include "game/content/WeaponTypes.h"

#include <array>

namespace sh::game {

namespace {
// Too few names would still compile and leave empty ones at the end.
constexpr std::array<std::string_view, kWeaponKindCount> kKindNames = {
    "Bullet", "ShotgunShell", "Shuriken", "Grenade", "CherryBomb", "Pistol", "Landmine",
    "Uzi",    "JerryCan",     "C4",       "Nuke",    "Tank",       "Jet"};
constexpr std::array<std::string_view, kWeaponSkinCount> kSkinNames = {"default", "realistic", "crazy"};
}  // namespace

std::string_view WeaponTypeName(WeaponType type) {
    const int i = static_cast<int>(type);
    return IsValidWeaponKind(i) ? kKindNames[i] : std::string_view{};
}

std::optional<WeaponType> WeaponTypeFromName(std::string_view name) {
    for (int i = 0; i < kWeaponKindCount; ++i)
        if (kKindNames[i] == name) return static_cast<WeaponType>(i);
    return std::nullopt;
}

std::string_view WeaponSkinName(WeaponSkin skin) {
    const int i = static_cast<int>(skin);
    return i >= 0 && i < kWeaponSkinCount ? kSkinNames[i] : std::string_view{};
}

std::optional<WeaponSkin> WeaponSkinFromName(std::string_view name) {
    for (int i = 0; i < kWeaponSkinCount; ++i)
        if (kSkinNames[i] == name) return static_cast<WeaponSkin>(i);
    return std::nullopt;
}

}  // namespace sh::game
