#pragma once
// A level layout: the ground, its walls and obstacles, the weapons and pickups lying on it
// and where the hole starts. Positions are local to `origin`; y = 0 is the ground's top.
// Plain data: the level sequence turns it into scene objects.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "game/content/WeaponTypes.h"

namespace sh::game {

class WeaponCatalogue;

enum class GroundShape { Rect, RoundedRect, Circle };

struct LevelGround {
    GroundShape shape = GroundShape::Rect;
    Vec2 size{12, 20};           // full width (x) and depth (z); a circle's is its diameter twice
    float cornerRadius = 0;      // rounded rect
    std::optional<Color> color;  // none: the level's ground colour from the tables
    bool border = true;          // walls round the edge keep the hole on the ground
    float borderHeight = 0.8f;
    float borderThickness = 0.5f;
};

enum class ObstacleShape { Box, Cylinder };
enum class ObstacleRole { Obstacle, Wall, Border };

struct LevelObstacle {
    ObstacleShape shape = ObstacleShape::Box;
    ObstacleRole role = ObstacleRole::Obstacle;
    Vec3 position;               // centre of the base, on the ground
    Vec3 size{1, 1, 1};          // box: full x, y, z; cylinder: x = radius, y = height
    float yaw = 0;               // degrees about Y
    std::optional<Color> color;  // none: the level's obstacle colour from the tables
};

struct WeaponPlacement {
    WeaponType type = WeaponType::Bullet;
    Vec3 position;
    Vec3 rotation;  // Euler degrees; usually only a yaw
    float scale = 1;
    bool bonus = false;  // counts as a bonus item (coins instead of power)
};

enum class PickupType { TrialSkin, Key, Hourglass, Letter };

struct PickupPlacement {
    PickupType type = PickupType::Key;
    Vec3 position;
    float yaw = 0;
    std::string letter;  // letters: an authoring hint (the word hunt assigns the real one)
    // Keys: scale and local placement used by the chest key's alternative sizes (0 = keep).
    float iterationScale = 0;
    Vec3 iterationPosition;
};

struct LevelLayout {
    std::string path;  // resource path it was loaded from
    std::string name;  // "Level_7"
    Vec3 origin;       // where the layout is placed
    int miniSizeUpgrade = 1;
    LevelGround ground;
    std::vector<LevelObstacle> obstacles;  // border walls included (role Border)
    std::vector<WeaponPlacement> weapons;
    std::vector<PickupPlacement> pickups;
    Vec3 holeStart;
    // Derived at load.
    std::array<int, kWeaponKindCount> weaponCounts{};  // per kind (index = level - 1)
};

// A layout holds at most this many weapons and pickups; more are left out with a log line.
// Full levels of 2,000 weapons are in the frame budget (bench/game), so the cap sits above that.
constexpr size_t kMaxLayoutWeapons = 4000;
constexpr size_t kMaxLayoutPickups = 200;

// Null (with a log line) when the layout is missing, not a layout at all or has no usable
// weapon; a broken entry is skipped and named by its index. Weapons on the spot of an earlier
// one are spread around it.
std::optional<LevelLayout> LoadLevelLayout(std::string_view resourcePath);
std::optional<LevelLayout> ParseLevelLayout(const std::string& text, std::string_view what);

// The layout played when no file gives a usable one: rows of small weapons on a plain ground.
LevelLayout BuiltInLevelLayout();
// Whether a point of the ground plane lies on the ground, at least `margin` from its edge.
bool IsInsideGround(const LevelGround& ground, Vec2 xz, float margin = 0);
// Sum of the weapons' CollectibleScore (what FetchAllActiveWeapons adds up).
int TotalPower(const LevelLayout& layout, const WeaponCatalogue& catalogue);
// The scene tag of a pickup: "SkinTrial", "Key", "Hourglass", "LetterCollectable".
std::string_view PickupTag(PickupType type);

}  // namespace sh::game
