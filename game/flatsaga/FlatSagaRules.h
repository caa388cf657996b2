#pragma once
// The flat saga map's decisions as plain code: the colours and zone each section takes, what a
// level node shows, the decorations a section draws (from the shared generator, put back after),
// where a section's nodes, decorations and path pieces lie on the scrolling panel, which path
// piece leads to a node, the end fade, the lock's text and the lock the star reward talks to.

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "game/sagamap/SagaMapSections.h"

namespace sh::game::flatsaga {

// What a section takes from the scene's colour list and zone records: colour index c cycles
// through `colorCount` colours and zone index z through `zoneCount` records; once the zone
// records have all been used (z wrapped), the decorations are drawn from every zone at random.
struct SectionLook {
    int colorIndex = 0;
    int zoneIndex = 0;
    bool hasZoneDataEnded = false;
};
SectionLook LookOfSection(int sectionIndex, int colorCount, int zoneCount);

// A node of the flat map is open up to the frontier's own node (`frontierNumber` = frontier + 1).
bool IsFlatNodeUnlocked(int levelNumber, int frontierNumber);

// What a level node shows once it is set up, before the node of the level in play is marked
// active: the mark is the shared node state (never Active here).
struct NodeLook {
    bool clickable = false;   // locked nodes take no clicks
    bool bonusIcon = false;
    bool bossIcon = false;    // the level's boss, on ordinary nodes without stars
    bool starHolder = false;
    int litStars = 0;
    sagamap::NodeState mark = sagamap::NodeState::Inactive;
    bool litPath = false;     // the lit path piece leading to the node
    bool lockCover = false;   // the padlock over a locked node
};
NodeLook LookOfNode(int levelNumber, bool isUnlocked, bool isBonus, int savedStars, int frontierNumber);

// One decoration slot's picture: from zone `zone`, sprite `sprite` of that zone, flipped
// horizontally or not, scaled uniformly.
struct BgItemPick {
    int zone = 0;
    int sprite = 0;
    bool flipX = false;
    float scale = 1;
};
// The seed of the decorations: the visual level number of the level in play + 6438143.
uint32_t DecorationSeed(int visualLevelInPlay);
// The pictures of `slots` decoration slots of a section of zone `zone`: the zone's sprites
// shuffled, then given out in turn (round again when the slots outnumber them); a random
// sprite of a random zone for every slot once the zone records have run out. Each is flipped
// with a 50 % chance and scaled by a random 0.85-1.0. Drawn from the shared generator seeded
// with `seed`, whose state is put back afterwards. `spritesPerZone` holds each zone's count.
std::vector<BgItemPick> PickBgItems(int slots, int zone, bool hasZoneDataEnded, const std::vector<int>& spritesPerZone,
                                    uint32_t seed);

// The end fade's alpha for the list's vertical scroll position (0 bottom, 1 top): 0.7..1
// remapped onto 1..0, held at the ends.
float EndFadeAlpha(float verticalPosition);

// Focus speeds as glide times: a speed of 5 glides in 0.3 s, 2 in 0.75 s.
float FocusDuration(float focusSpeed);

// Where a section's pieces lie, in the section's own space (x from the panel's centre,
// y up from the section's bottom edge). Every section starts its first node on the centre
// line and ends on the centre line at its lock, so sections join whatever their node counts.
struct SectionTemplate {
    int nodes = 0;
    float height = 0;
    std::vector<Vec2> nodePositions;
    std::vector<Vec2> bgSlots;   // the decorations' places, off the path
    Vec2 lockPosition{};
};
// The winding used for a node count: `step` radians of a sine per node, `swing` the path's
// sideways reach.
SectionTemplate WindingTemplate(int nodes, float step, float swing = 250);
// The first template whose node count matches; -1 when none does.
int FindTemplate(const std::vector<SectionTemplate>& templates, int nodes);

// The path's dots from `from` to `to`, `spacing` apart, leaving `gap` clear round each end.
std::vector<Vec2> PathDots(Vec2 from, Vec2 to, float spacing, float gap);

// Which lit path piece leads to node `i` of a section with `nodes` nodes: piece i - 1 of the
// same section; for the first node, the last piece of the section before (the one leaving its
// last node through its lock); none for the first node of the first section.
struct PathRef {
    int section = -1;  // -1: none
    int piece = -1;
};
PathRef ActivePathOfNode(int sectionIndex, int nodeIndex, int nodesInPreviousSection);

}  // namespace sh::game::flatsaga
