/*
 * Holds the map's rules as functions of their arguments, apart from the scene: how sections and
 * nodes look, which decorations they get, and where nodes, locks and path dots lie.
 * WindingTemplate produces the geometry that the builder lays out, PathDots spaces the dots along
 * it, and ActivePathOfNode says which path leads to a node. PickBgItems is the one function that
 * touches shared state, and it restores that state before returning.
 */
#include "game/flatsaga/FlatSagaRules.h"

#include <algorithm>
#include <cmath>

#include "game/ui/Utils.h"

namespace sh::game::flatsaga {

SectionLook LookOfSection(int sectionIndex, int colorCount, int zoneCount) {
    SectionLook look;
    const int i = std::max(sectionIndex, 0);
    // Colours and zones wrap separately. With 4 colours and 3 zones, section 5 gets colour 1 and
    // zone 2, and hasZoneDataEnded is true because 5 is past the last zone.
    look.colorIndex = colorCount > 0 ? i % colorCount : 0;
    look.zoneIndex = zoneCount > 0 ? i % zoneCount : 0;
    look.hasZoneDataEnded = zoneCount <= 0 || i >= zoneCount;
    return look;
}

bool IsFlatNodeUnlocked(int levelNumber, int frontierNumber) {
    return levelNumber >= 1 && levelNumber <= frontierNumber;
}

NodeLook LookOfNode(int levelNumber, bool isUnlocked, bool isBonus, int savedStars, int frontierNumber) {
    NodeLook look;
    look.bonusIcon = isBonus;
    look.bossIcon = !isBonus;
    // A locked node keeps its boss or bonus icon but ignores saved stars, and it is neither
    // clickable nor lit.
    if (!isUnlocked) {
        look.lockCover = true;
        return look;
    }
    look.clickable = true;
    look.litPath = true;
    const int stars = std::clamp(savedStars, 0, 3);
    if (stars > 0) {
        look.litStars = stars;
        // Once stars are earned, the star row takes the place of the boss badge.
        look.bossIcon = false;
        look.starHolder = true;
    }
    look.mark = sagamap::NodeStateOf(true, isBonus, stars, levelNumber, frontierNumber, false);
    return look;
}

uint32_t DecorationSeed(int visualLevelInPlay) {
    // The same level yields the same seed, so its decorations do not change between openings.
    return static_cast<uint32_t>(visualLevelInPlay + 6438143);
}

std::vector<BgItemPick> PickBgItems(int slots, int zone, bool hasZoneDataEnded, const std::vector<int>& spritesPerZone,
                                    uint32_t seed) {
    std::vector<BgItemPick> picks;
    if (slots <= 0 || spritesPerZone.empty()) return picks;
    // The shared generator is reseeded for repeatable picks and put back at the end, so other
    // users of it see their sequence undisturbed. The order of the draws below is part of the
    // result: adding or moving one changes the decorations.
    const Rng::State saved = Random::state();
    Random::InitState(seed);
    Rng& rng = Random::Shared();
    const int zones = static_cast<int>(spritesPerZone.size());
    const int z = std::clamp(zone, 0, zones - 1);
    std::vector<int> order;
    for (int i = 0; i < spritesPerZone[static_cast<size_t>(z)]; ++i) order.push_back(i);
    CollectionsExtensions::Shuffle(order, rng);
    for (int s = 0; s < slots; ++s) {
        BgItemPick pick;
        if (!hasZoneDataEnded && !order.empty()) {
            pick.zone = z;
            // Walks the shuffled list and wraps, so a sprite repeats only after the whole list is
            // used: order 2, 0, 1 over five slots gives 2, 0, 1, 2, 0.
            pick.sprite = order[static_cast<size_t>(s) % order.size()];
        } else {
            // A random sprite of a random zone (a zone without sprites gives sprite -1: none).
            pick.zone = rng.Range(0, zones);
            const int count = spritesPerZone[static_cast<size_t>(pick.zone)];
            pick.sprite = count > 0 ? rng.Range(0, count) : -1;
        }
        pick.flipX = Utils::HasPercentChance(50, rng);
        pick.scale = rng.Range(0.85f, 1.0f);
        picks.push_back(pick);
    }
    Random::SetState(saved);
    return picks;
}

float EndFadeAlpha(float verticalPosition) {
    // Full up to position 0.7, then falling to 0 at 1.0; position 0.85 gives 0.5.
    return std::clamp(Utils::ReMap(verticalPosition, 0.7f, 1.0f, 1.0f, 0.0f), 0.0f, 1.0f);
}

float FocusDuration(float focusSpeed) {
    return focusSpeed > 0 ? 1.5f / focusSpeed : 0.0f;
}

namespace {
constexpr float kFirstNodeY = 190;
constexpr float kNodePitch = 270;
constexpr float kLockSpace = 380;  // from the last node to the section's top edge
constexpr float kLockBelowTop = 120;
constexpr float kBgSlotX = 395;
}  // namespace

SectionTemplate WindingTemplate(int nodes, float step, float swing) {
    SectionTemplate t;
    t.nodes = std::max(nodes, 0);
    for (int i = 0; i < t.nodes; ++i)
        t.nodePositions.push_back({swing * std::sin(step * static_cast<float>(i)),
                                   kFirstNodeY + kNodePitch * static_cast<float>(i)});
    // Without nodes this stands one pitch below the first node's place, at -80, which still gives
    // a section of height 300.
    const float lastY = t.nodes > 0 ? t.nodePositions.back().y : kFirstNodeY - kNodePitch;
    t.height = lastY + kLockSpace;
    // The lock ends up 260 above the last node. WindingTemplate(3, 1.35, 230) puts nodes at about
    // x = 0, 224, 98 and y = 190, 460, 730, which gives height 1110 and the lock at y = 990.
    t.lockPosition = {0, t.height - kLockBelowTop};
    // A decoration beside each stretch of path, on the side the path leaves free, and one
    // more at the far side of the first node.
    for (int i = 0; i < t.nodes; ++i) {
        const Vec2 a = t.nodePositions[static_cast<size_t>(i)];
        const Vec2 b = i + 1 < t.nodes ? t.nodePositions[static_cast<size_t>(i) + 1] : t.lockPosition;
        const float mid = (a.x + b.x) * 0.5f;
        // A stretch whose middle is within 20 of the centre leaves no clear side, so those
        // alternate by index.
        const float side = mid > 20 ? -1.0f : mid < -20 ? 1.0f : (i % 2 == 0 ? 1.0f : -1.0f);
        t.bgSlots.push_back({side * kBgSlotX, (a.y + b.y) * 0.5f});
    }
    if (t.nodes > 0) t.bgSlots.push_back({-kBgSlotX * 0.9f, kFirstNodeY * 0.45f});
    return t;
}

int FindTemplate(const std::vector<SectionTemplate>& templates, int nodes) {
    for (size_t i = 0; i < templates.size(); ++i)
        if (templates[i].nodes == nodes) return static_cast<int>(i);
    return -1;
}

std::vector<Vec2> PathDots(Vec2 from, Vec2 to, float spacing, float gap) {
    std::vector<Vec2> dots;
    const Vec2 d = to - from;
    const float length = d.Length();
    // Also catches two equal points, whose zero length would break the division below.
    if (spacing <= 0 || length <= 2 * gap) return dots;
    const Vec2 dir = d * (1.0f / length);
    const float run = length - 2 * gap;
    const int count = std::max(1, static_cast<int>(std::floor(run / spacing)) + 1);
    // Stretches the spacing so the first and last dots sit exactly at the gap. Length 300, gap 96
    // and spacing 46 leave a run of 108: three dots at pitch 54, at 96, 150 and 204. A run shorter
    // than the spacing gets one dot in the middle.
    const float pitch = count > 1 ? run / static_cast<float>(count - 1) : 0;
    for (int i = 0; i < count; ++i) {
        const float at = count > 1 ? gap + pitch * static_cast<float>(i) : length * 0.5f;
        dots.push_back(from + dir * at);
    }
    return dots;
}

PathRef ActivePathOfNode(int sectionIndex, int nodeIndex, int nodesInPreviousSection) {
    // A path belongs to the node it leaves, so node i is reached by path i - 1. Node 0 is reached
    // by the last path of the section before: section 2 after one of five nodes gives {1, 4}. The
    // map's very first node has no path and gets a default PathRef.
    if (nodeIndex > 0) return {sectionIndex, nodeIndex - 1};
    if (sectionIndex <= 0 || nodesInPreviousSection <= 0) return {};
    return {sectionIndex - 1, nodesInPreviousSection - 1};
}

}  // namespace sh::game::flatsaga
