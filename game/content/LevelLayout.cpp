/*
 * Turns a level's JSON text into plain layout data; it also holds a layout built in code and the
 * test for points on the ground. ParseLevelLayout reads the ground first, because the border, the
 * hole's start and the position checks of weapons and pickups depend on it. Entry parsers report a
 * broken entry by throwing BadEntry, which ParseList catches entry by entry so the rest of the
 * list survives; the same exception from the ground ends the whole parse. Once the lists are in,
 * weapons are capped and spread, and only then counted per kind.
 */
#include "game/content/LevelLayout.h"

#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/content/ContentJson.h"
#include "game/content/WeaponCatalogue.h"

namespace sh::game {

using namespace content_json;

namespace {

// Outline of the ground, counter-clockwise seen from above.
std::vector<Vec2> GroundOutline(const LevelGround& g) {
    std::vector<Vec2> pts;
    const float hx = g.size.x * 0.5f, hz = g.size.y * 0.5f;
    if (g.shape == GroundShape::Circle) {
        for (int i = 0; i < 32; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / 32.0f;
            pts.push_back({hx * std::cos(a), hx * std::sin(a)});
        }
        return pts;
    }
    // The radius is cut to half the shorter side so opposite arcs cannot cross; IsInsideGround
    // applies the same cut, and the two must agree.
    const float r = g.shape == GroundShape::RoundedRect ? std::min(g.cornerRadius, std::min(hx, hz)) : 0.0f;
    if (r <= 0) return {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
    // Arc centres in the order the outline visits the corners. Each arc covers 90 degrees in five
    // points, 22.5 degrees apart, the first running from -90 to 0 degrees, which makes 20 points
    // in all.
    const Vec2 centres[4] = {{hx - r, -hz + r}, {hx - r, hz - r}, {-hx + r, hz - r}, {-hx + r, -hz + r}};
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= 4; ++s) {
            const float a = (-90.0f + 90.0f * c + 22.5f * s) * kDeg2Rad;
            pts.push_back(centres[c] + Vec2{r * std::cos(a), r * std::sin(a)});
        }
    return pts;
}

// One wall box per edge of the outline, standing just outside it.
void AddBorder(LevelLayout& layout) {
    const LevelGround& g = layout.ground;
    const std::vector<Vec2> pts = GroundOutline(g);
    const float t = g.borderThickness;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        const Vec2 d = b - a;
        const float len = d.Length();
        // Neighbouring arcs meet in one point when the radius takes up a whole side; such an edge
        // has no direction to divide by.
        if (len < 1e-4f) continue;
        // Points away from the ground only because the outline runs in a fixed direction: the edge
        // (-hx, -hz) to (hx, -hz) gives (0, -1). Reversing the outline would put the walls on the
        // ground.
        const Vec2 outward = Vec2{d.y, -d.x} / len;
        const Vec2 mid = (a + b) * 0.5f + outward * (t * 0.5f);
        LevelObstacle wall;
        wall.role = ObstacleRole::Border;
        wall.position = {mid.x, 0, mid.y};
        // The extra `t` makes neighbouring walls overlap and closes the corners. On a 12 by 20
        // ground with thickness 0.5, the wall at z = -10 is 12.5 long and centred at z = -10.25.
        wall.size = {len + t, g.borderHeight, t};
        // Turns the box's long x side along the edge; an edge running towards +z gets a yaw of
        // -90.
        wall.yaw = -std::atan2(d.y, d.x) * kRad2Deg;
        layout.obstacles.push_back(wall);
    }
}

// Throws BadEntry for a shape or size that cannot be used, while bad optional values only fall
// back. Missing border settings keep the defaults of LevelGround.
LevelGround ParseGround(const Json& j, std::string_view ctx) {
    LevelGround g;
    if (!j.is_object()) throw BadEntry("'ground' must be an object");
    const std::string shape = OptString(j, "shape", "rect", ctx);
    if (shape == "rect" || shape == "roundedRect") {
        g.shape = shape == "rect" ? GroundShape::Rect : GroundShape::RoundedRect;
        g.size = RequireVec2(j, "size");
        g.cornerRadius = shape == "roundedRect" ? RequireFloat(j, "cornerRadius") : 0.0f;
    } else if (shape == "circle") {
        g.shape = GroundShape::Circle;
        const float r = RequireFloat(j, "radius");
        // A circle stores its diameter in both components, so the size check below and the
        // half-extent arithmetic elsewhere work for it unchanged.
        g.size = {2 * r, 2 * r};
    } else {
        throw BadEntry("ground shape \"" + shape + "\" is not rect, roundedRect or circle");
    }
    // Both limits are exclusive: a side of exactly 1 or 1000 is refused.
    if (!(g.size.x > 1 && g.size.y > 1 && g.size.x < 1000 && g.size.y < 1000))
        throw BadEntry("ground size must be 1..1000");
    g.color = OptColorOrNone(j, "color", ctx);
    g.border = OptBool(j, "border", true, ctx);
    g.borderHeight = std::max(0.05f, OptFloat(j, "borderHeight", g.borderHeight, ctx));
    g.borderThickness = std::max(0.05f, OptFloat(j, "borderThickness", g.borderThickness, ctx));
    return g;
}

// The box ends exactly at 'from' and 'to', without the extra length border walls get. From [0, 0]
// to [3, 4] it is 5 long, centred at (1.5, 2), with a yaw of about -53 degrees.
LevelObstacle ParseWall(const Json& j, std::string_view ctx) {
    const Vec2 a = RequireVec2(j, "from"), b = RequireVec2(j, "to");
    const Vec2 d = b - a;
    const float len = d.Length();
    // Points this close give no dependable direction for the yaw.
    if (len < 0.05f) throw BadEntry("a wall needs 'from' and 'to' apart");
    LevelObstacle w;
    w.role = ObstacleRole::Wall;
    const float t = OptFloat(j, "thickness", 0.5f, ctx), h = OptFloat(j, "height", 1.0f, ctx);
    if (!(t > 0 && h > 0)) throw BadEntry("'thickness' and 'height' must be above 0");
    const Vec2 mid = (a + b) * 0.5f;
    w.position = {mid.x, 0, mid.y};
    w.size = {len, h, t};
    w.yaw = -std::atan2(d.y, d.x) * kRad2Deg;
    w.color = OptColorOrNone(j, "color", ctx);
    return w;
}

LevelObstacle ParseObstacle(const Json& j, std::string_view ctx) {
    LevelObstacle o;
    const std::string shape = OptString(j, "shape", "", ctx);
    o.position = RequireGroundPoint(j, "at");
    if (shape == "box") {
        o.shape = ObstacleShape::Box;
        // The negative fallback fails the check below, so a missing or wrongly typed size rejects
        // the entry instead of giving it a default box.
        o.size = OptVec3(j, "size", {-1, -1, -1}, ctx);
        if (!(o.size.x > 0 && o.size.y > 0 && o.size.z > 0))
            throw BadEntry("'size' must be [x, y, z] above 0");
    } else if (shape == "cylinder") {
        o.shape = ObstacleShape::Cylinder;
        o.size = {RequireFloat(j, "radius"), RequireFloat(j, "height"), 0};
        if (!(o.size.x > 0 && o.size.y > 0)) throw BadEntry("'radius' and 'height' must be above 0");
        // Copied only after the check, so all three components end up above 0; z repeats the
        // radius.
        o.size.z = o.size.x;
    } else {
        throw BadEntry("obstacle shape \"" + shape + "\" is not box or cylinder");
    }
    o.yaw = OptFloat(j, "yaw", 0, ctx);
    o.color = OptColorOrNone(j, "color", ctx);
    return o;
}

// 'rot' wins when both keys are present, and 'yaw' is then not read. A bad 'rot' gives the empty
// fallback, not the yaw.
Vec3 ParseRotation(const Json& j, std::string_view ctx) {
    if (j.contains("rot")) return OptVec3(j, "rot", {}, ctx);
    return {0, OptFloat(j, "yaw", 0, ctx), 0};
}

WeaponPlacement ParseWeapon(const Json& j, std::string_view ctx) {
    WeaponPlacement w;
    const int kind = RequireInt(j, "kind");
    // Must precede the cast: the enum value later indexes weaponCounts.
    if (!IsValidWeaponKind(kind)) throw BadEntry("'kind' must be 0..12, not " + std::to_string(kind));
    w.type = static_cast<WeaponType>(kind);
    w.position = RequireGroundPoint(j, "at");
    w.rotation = ParseRotation(j, ctx);
    w.scale = OptFloat(j, "scale", 1, ctx);
    if (!(w.scale > 0.05f && w.scale < 20)) throw BadEntry("'scale' must be 0.05..20");
    w.bonus = OptBool(j, "bonus", false, ctx);
    return w;
}

PickupPlacement ParsePickup(const Json& j, std::string_view ctx) {
    PickupPlacement p;
    const std::string type = OptString(j, "type", "", ctx);
    if (type == "trialSkin")
        p.type = PickupType::TrialSkin;
    else if (type == "key")
        p.type = PickupType::Key;
    else if (type == "hourglass")
        p.type = PickupType::Hourglass;
    else if (type == "letter")
        p.type = PickupType::Letter;
    else
        throw BadEntry("pickup type \"" + type + "\" is not trialSkin, key, hourglass or letter");
    p.position = RequireGroundPoint(j, "at");
    p.yaw = OptFloat(j, "yaw", 0, ctx);
    // The extra fields are read only for the type they belong to; on other pickups they are
    // ignored without a warning.
    if (p.type == PickupType::Letter) p.letter = OptString(j, "letter", "", ctx);
    if (p.type == PickupType::Key) {
        p.iterationScale = OptFloat(j, "iterationScale", 0, ctx);
        if (j.contains("iterationPosition")) p.iterationPosition = RequireGroundPoint(j, "iterationPosition");
    }
    return p;
}

// Parses each entry of the list `key`; broken ones are logged with their index.
template <typename T, typename F>
void ParseList(const Json& doc, const char* key, std::string_view what, std::vector<T>& out, F parse) {
    const auto it = doc.find(key);
    // A missing or null list counts as empty and is not worth a log line.
    if (it == doc.end() || it->is_null()) return;
    if (!it->is_array()) {
        Log::Warning(what, ": '", key, "' must be a list; ignored");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        // Gives messages such as "levelPatterns/Level_7: weapons[3]"; the index is the one in the
        // file, even after earlier entries were skipped.
        const std::string ctx = std::string(what) + ": " + key + "[" + std::to_string(i) + "]";
        try {
            if (!(*it)[i].is_object()) throw BadEntry("must be an object");
            // Appends, so several lists can share one `out`. A throwing `parse` leaves `out` as it
            // was, and exceptions other than BadEntry pass through to the caller.
            out.push_back(parse((*it)[i], ctx));
        } catch (const BadEntry& e) {
            Log::Warning(ctx, ": skipped: ", e.what());
        }
    }
}

// Caps the lists and moves weapons that lie on the very spot of an earlier one to the nearest
// free spot around it: a pile of bodies in one place costs the physics more and more per step
// and never settles.
void SpreadAndCap(LevelLayout& layout, std::string_view what) {
    // Capping comes before the spreading, which bounds the number of spot searches.
    if (layout.weapons.size() > kMaxLayoutWeapons) {
        Log::Warning(what, ": 'weapons' holds ", layout.weapons.size(), " placements; only the first ",
                     kMaxLayoutWeapons, " are used");
        layout.weapons.resize(kMaxLayoutWeapons);
    }
    if (layout.pickups.size() > kMaxLayoutPickups) {
        Log::Warning(what, ": 'pickups' holds ", layout.pickups.size(), " placements; only the first ",
                     kMaxLayoutPickups, " are used");
        layout.pickups.resize(kMaxLayoutPickups);
    }
    constexpr float kSameSpot = 0.05f;  // closer than this is one spot
    constexpr float kStep = 0.35f;      // ring spacing of the spots tried around it
    constexpr int kRings = 60;
    // Grid of the spots taken so far, with cells kStep wide. Looking at a cell and its eight
    // neighbours finds everything within `gap` only while `gap` is at most kStep; both gaps used
    // here, 0.05 and 0.315, are.
    std::unordered_map<int64_t, std::vector<Vec2>> cells;
    auto cellOf = [](float v) { return static_cast<int64_t>(std::floor(v / kStep)); };
    // Packs the two cell numbers into one key. The mask keeps the sign bits of a negative z from
    // spilling into the half that holds x.
    auto keyOf = [](int64_t x, int64_t z) { return (x << 32) ^ (z & 0xffffffff); };
    auto crowded = [&](Vec2 p, float gap) {
        const int64_t cx = cellOf(p.x), cz = cellOf(p.y);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dz = -1; dz <= 1; ++dz) {
                auto it = cells.find(keyOf(cx + dx, cz + dz));
                if (it == cells.end()) continue;
                for (Vec2 q : it->second)
                    if ((q - p).LengthSq() < gap * gap) return true;
            }
        return false;
    };
    std::vector<WeaponPlacement> kept;
    kept.reserve(layout.weapons.size());
    size_t moved = 0, dropped = 0;
    // Earlier weapons keep their place and later ones give way, so the order in the file decides
    // which one moves.
    for (WeaponPlacement w : layout.weapons) {
        Vec2 p{w.position.x, w.position.z};
        if (crowded(p, kSameSpot)) {
            bool found = false;
            for (int ring = 1; ring <= kRings && !found; ++ring) {
                // Six spots more per ring keep neighbours on a ring at least about 0.35 apart. The
                // 60 rings reach 21 units out and offer 10,980 spots.
                const int steps = 6 * ring;
                for (int s = 0; s < steps && !found; ++s) {
                    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(steps);
                    const Vec2 q = p + Vec2{std::cos(a), std::sin(a)} * (kStep * static_cast<float>(ring));
                    // The gap of 0.315 is a little under the ring spacing, so rounding does not
                    // rule out a neighbouring spot. A second weapon on a spot goes to 0.35 along
                    // x, a third to the same distance at 60 degrees.
                    if (!IsInsideGround(layout.ground, q, 0.2f) || crowded(q, kStep * 0.9f)) continue;
                    p = q;
                    found = true;
                }
            }
            if (!found) {
                ++dropped;
                continue;
            }
            w.position.x = p.x;
            w.position.z = p.y;
            ++moved;
        }
        // Records the final spot, moved or not, so later weapons avoid it; dropped weapons never
        // get here.
        cells[keyOf(cellOf(p.x), cellOf(p.y))].push_back(p);
        kept.push_back(w);
    }
    if (moved > 0) Log::Warning(what, ": ", moved, " weapons lay on the spot of another; spread out around it");
    if (dropped > 0) Log::Warning(what, ": ", dropped, " weapons on a crowded spot found no free ground; left out");
    layout.weapons = std::move(kept);
}

}  // namespace

// Points exactly on the edge count as inside. A margin that uses up half the width or depth leaves
// no inside at all.
bool IsInsideGround(const LevelGround& g, Vec2 p, float margin) {
    const float hx = g.size.x * 0.5f - margin, hz = g.size.y * 0.5f - margin;
    if (hx <= 0 || hz <= 0) return false;
    if (g.shape == GroundShape::Circle) return p.LengthSq() <= hx * hx;
    if (std::fabs(p.x) > hx || std::fabs(p.y) > hz) return false;
    if (g.shape == GroundShape::Rect) return true;
    // In a rounded corner the point must lie within the corner's arc.
    const float r = std::min(g.cornerRadius, std::min(g.size.x, g.size.y) * 0.5f);
    // Using absolute values folds the four corners into one. On a 12 by 20 ground with radius 2
    // the arc centre is (4, 8); the point (5.8, 9.8) lies 1.8 beyond it both ways, and 6.48
    // exceeds 4, so it is outside.
    const float cx = g.size.x * 0.5f - r, cz = g.size.y * 0.5f - r;
    const float dx = std::fabs(p.x) - cx, dz = std::fabs(p.y) - cz;
    // Beyond the arc centre in at most one direction, the point is beside a straight edge, which
    // the box test above has already settled.
    if (dx <= 0 || dz <= 0) return true;
    const float rr = r - margin;
    return rr > 0 && dx * dx + dz * dz <= rr * rr;
}

// A placement's kind alone decides its share; its scale and bonus flag are not read.
int TotalPower(const LevelLayout& layout, const WeaponCatalogue& catalogue) {
    int sum = 0;
    for (const WeaponPlacement& w : layout.weapons) sum += catalogue.Get(w.type).CollectibleScore;
    return sum;
}

std::string_view PickupTag(PickupType type) {
    switch (type) {
        case PickupType::TrialSkin:
            return "SkinTrial";
        case PickupType::Key:
            return "Key";
        case PickupType::Hourglass:
            return "Hourglass";
        case PickupType::Letter:
            return "LetterCollectable";
    }
    // Reached only by a value outside the enumerators, which gives an empty tag.
    return {};
}

std::optional<LevelLayout> ParseLevelLayout(const std::string& text, std::string_view what) {
    const std::optional<Json> doc = Parse(text, what);
    if (!doc) return std::nullopt;
    if (!doc->is_object()) {
        Log::Error(what, ": a layout must be a JSON object");
        return std::nullopt;
    }
    LevelLayout layout;
    layout.path = std::string(what);
    const std::string ctx(what);
    try {
        // A missing ground is passed as JSON null, so ParseGround rejects it like any other
        // non-object.
        layout.ground = ParseGround(doc->contains("ground") ? (*doc)["ground"] : Json(), ctx + ": ground");
    } catch (const BadEntry& e) {
        Log::Error(what, ": ground: ", e.what(), "; not a usable layout");
        return std::nullopt;
    }
    // The name falls back to the last part of the path: "levelPatterns/Level_7" gives "Level_7".
    const size_t slash = layout.path.rfind('/');
    layout.name = OptString(*doc, "name",
                            slash == std::string::npos ? layout.path : layout.path.substr(slash + 1), ctx);
    layout.origin = OptVec3(*doc, "origin", {}, ctx);
    layout.miniSizeUpgrade = OptInt(*doc, "miniSizeUpgrade", 1, ctx);
    if (layout.miniSizeUpgrade < 1) {
        Log::Warning(what, ": 'miniSizeUpgrade' must be at least 1; using 1");
        layout.miniSizeUpgrade = 1;
    }
    try {
        // A bad point throws before the assignment, so holeStart keeps its initial value.
        if (doc->contains("holeStart")) layout.holeStart = RequireGroundPoint(*doc, "holeStart");
    } catch (const BadEntry& e) {
        Log::Warning(what, ": ", e.what(), "; the hole starts at the centre");
    }
    if (!IsInsideGround(layout.ground, {layout.holeStart.x, layout.holeStart.z})) {
        Log::Warning(what, ": 'holeStart' lies off the ground; the hole starts at the centre");
        layout.holeStart = {};
    }

    // Border walls come first in `obstacles`, followed by walls and then obstacles; all three
    // share the list and are told apart by role.
    if (layout.ground.border) AddBorder(layout);
    ParseList(*doc, "walls", what, layout.obstacles, ParseWall);
    ParseList(*doc, "obstacles", what, layout.obstacles, ParseObstacle);
    // Anything lying off the ground would fall forever.
    const LevelGround& ground = layout.ground;
    // Throwing BadEntry from inside the parse callback lets ParseList log and skip the entry by
    // its index. Only x and z are tested, so the height is free.
    auto onGround = [&ground](const Vec3& p) {
        if (!IsInsideGround(ground, {p.x, p.z})) throw BadEntry("lies off the ground");
    };
    ParseList(*doc, "weapons", what, layout.weapons, [&](const Json& j, std::string_view c) {
        WeaponPlacement w = ParseWeapon(j, c);
        onGround(w.position);
        return w;
    });
    ParseList(*doc, "pickups", what, layout.pickups, [&](const Json& j, std::string_view c) {
        PickupPlacement p = ParsePickup(j, c);
        onGround(p.position);
        return p;
    });

    // Must run before the emptiness test and the count below, since it can drop weapons.
    SpreadAndCap(layout, what);
    // Without a weapon the level could never be won and the first level never left.
    if (layout.weapons.empty()) {
        Log::Error(what, ": 'weapons' holds no usable weapon; not a usable layout");
        return std::nullopt;
    }
    for (const WeaponPlacement& w : layout.weapons) ++layout.weaponCounts[static_cast<int>(w.type)];
    return layout;
}

// Needs no file and skips the parser's checks, so positions edited here must stay on the ground
// and apart by hand.
LevelLayout BuiltInLevelLayout() {
    LevelLayout layout;
    layout.path = "(built-in layout)";
    layout.name = "BuiltIn";
    layout.ground.size = {12, 20};
    // Reads the ground, so the size has to be set first.
    AddBorder(layout);
    // Rows of the smallest kinds, then a few bigger ones the grown hole can reach.
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 5; ++col) {
            WeaponPlacement w;
            // Gives 20 weapons of the first kind, 15 of the second and 5 of the third.
            w.type = row < 4 ? WeaponType::Bullet : row < 7 ? WeaponType::ShotgunShell : WeaponType::Shuriken;
            // Columns run from x = -4 to 4 and rows from z = -4 to 6.5, within the ground's 6 and
            // 10; the hole starts at z = -6, two units before the first row.
            w.position = {-4.0f + 2.0f * static_cast<float>(col), 0, 2.0f + 1.5f * static_cast<float>(row - 4)};
            w.rotation = {0, 30.0f * static_cast<float>(row * 5 + col), 0};
            layout.weapons.push_back(w);
        }
    }
    for (const WeaponPlacement& w : layout.weapons) ++layout.weaponCounts[static_cast<int>(w.type)];
    layout.holeStart = {0, 0, -6};
    return layout;
}

// The resource path doubles as the label in log lines and as the layout's `path`. On failure the
// caller gets null and has to choose a replacement itself.
std::optional<LevelLayout> LoadLevelLayout(std::string_view resourcePath) {
    const auto asset = Resources::Load(resourcePath);
    if (!asset) {
        Log::Error("Level layout \"", resourcePath, "\" not found");
        return std::nullopt;
    }
    return ParseLevelLayout(asset->text, resourcePath);
}

}  // namespace sh::game
