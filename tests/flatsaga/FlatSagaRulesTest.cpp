// The flat saga map's decisions: the look each section takes, what a node shows, the
// decorations and the shared generator they borrow, the end fade, the section layouts and
// their path, the lit piece before each node, the gradient's blend and the look's content.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/flatsaga/FlatSagaRules.h"
#include "game/flatsaga/SagaMapZoneData.h"
#include "game/flatsaga/UiGradient.h"

namespace sh::game::flatsaga {
namespace {

using sagamap::NodeState;

// Checks the flat saga map's choices as values, without drawing a map. Looks, layouts, path pieces
// and gradient colours are computed from small literal inputs, while decorations come from a seed
// and so repeat exactly. The picking borrows the shared random generator and must hand it back
// unchanged, so its state is compared before and after. The last two tests parse the look's JSON,
// first with broken text and then from the shipped content, and use a log capture to see which
// entries were refused.
TEST(FlatSagaRules, SectionsCycleTheColoursAndZonesAndDecorateAtRandomOnceTheZonesRunOut) {
    // Colours and zones wrap by their own list lengths: section 6 with 5 colours and 3 zones gets
    // colour 1 and zone 0. The ended flag turns on at the first section past the zones, here 5 of
    // 5, and stays independent of the colours. Empty lists must not reach a remainder by zero.
    struct Case {
        int section, colors, zones;
        int color, zone;
        bool ended;
    } cases[] = {
        {0, 5, 5, 0, 0, false}, {4, 5, 5, 4, 4, false}, {5, 5, 5, 0, 0, true},
        {6, 5, 3, 1, 0, true},  {2, 2, 3, 0, 2, false}, {3, 0, 0, 0, 0, true},  // an empty list: index 0, no zones
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        const SectionLook look = LookOfSection(c.section, c.colors, c.zones);
        EXPECT_EQ(look.colorIndex, c.color);
        EXPECT_EQ(look.zoneIndex, c.zone);
        EXPECT_EQ(look.hasZoneDataEnded, c.ended);
    }
}

TEST(FlatSagaRules, ANodeShowsItsBossOrBonusItsStarsAndItsMark) {
    // Stars replace the boss icon with the star holder, and a saved count of 7 lights only 3. An
    // unlocked ordinary level without stars stays Available even behind the frontier. A bonus
    // level earns no stars in these cases, so its mark depends on position: Cleared behind the
    // frontier, Available on it.
    struct Case {
        const char* what;
        int number;
        bool unlocked, bonus;
        int stars, frontierNumber;
        bool clickable, boss, bonusIcon, holder;
        int lit;
        NodeState mark;
        bool litPath, lockCover;
    } cases[] = {
        {"locked", 12, false, false, 0, 11, false, true, false, false, 0, NodeState::Inactive, false, true},
        {"locked bonus", 13, false, true, 0, 11, false, false, true, false, 0, NodeState::Inactive, false, true},
        {"the frontier", 11, true, false, 0, 11, true, true, false, false, 0, NodeState::Available, true, false},
        {"cleared with two", 2, true, false, 2, 11, true, false, false, true, 2, NodeState::Cleared, true, false},
        {"a played level without stars", 3, true, false, 0, 11, true, true, false, false, 0, NodeState::Available, true, false},
        {"a bonus behind the frontier", 4, true, true, 0, 11, true, false, true, false, 0, NodeState::Cleared, true, false},
        {"the bonus at the frontier", 9, true, true, 0, 9, true, false, true, false, 0, NodeState::Available, true, false},
        {"a bad saved count", 5, true, false, 7, 11, true, false, false, true, 3, NodeState::Cleared, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NodeLook look = LookOfNode(c.number, c.unlocked, c.bonus, c.stars, c.frontierNumber);
        EXPECT_EQ(look.clickable, c.clickable);
        EXPECT_EQ(look.bossIcon, c.boss);
        EXPECT_EQ(look.bonusIcon, c.bonusIcon);
        EXPECT_EQ(look.starHolder, c.holder);
        EXPECT_EQ(look.litStars, c.lit);
        EXPECT_EQ(look.mark, c.mark);
        EXPECT_EQ(look.litPath, c.litPath);
        EXPECT_EQ(look.lockCover, c.lockCover);
    }
    // The frontier node itself is unlocked. Node numbers start at 1, so 0 is refused although it
    // is below the frontier.
    EXPECT_TRUE(IsFlatNodeUnlocked(11, 11));
    EXPECT_FALSE(IsFlatNodeUnlocked(12, 11));
    EXPECT_FALSE(IsFlatNodeUnlocked(0, 11));
}

TEST(FlatSagaRules, DecorationsAreTheZonesShuffledInTurnAndLeaveTheSharedGeneratorAsItWas) {
    // A known seed and a saved copy of the state make any draw that leaks out of the picking
    // visible.
    Random::InitState(99);
    const Rng::State before = Random::state();
    // The numbers are picture counts per zone. Zone 2 has none on purpose, to exercise the pick
    // without a sprite further down.
    const std::vector<int> perZone{4, 3, 0};
    // Six picks from zone 1, which has three pictures, make exactly two rounds of the shuffled
    // order.
    const auto picks = PickBgItems(6, 1, false, perZone, DecorationSeed(11));
    EXPECT_EQ(Random::state(), before) << "the game's own random sequence goes on untouched";
    ASSERT_EQ(picks.size(), 6u);
    std::set<int> firstRound;
    for (size_t i = 0; i < picks.size(); ++i) {
        EXPECT_EQ(picks[i].zone, 1);
        EXPECT_GE(picks[i].sprite, 0);
        EXPECT_LT(picks[i].sprite, 3);
        EXPECT_GE(picks[i].scale, 0.85f);
        EXPECT_LE(picks[i].scale, 1.0f);
        if (i < 3) {
            firstRound.insert(picks[i].sprite);
        } else {
            // The order is shuffled once and then repeated, so pick 3 must equal pick 0, pick 4
            // pick 1 and pick 5 pick 2.
            EXPECT_EQ(picks[i].sprite, picks[i - 3].sprite) << "the shuffled order comes round again";
        }
    }
    EXPECT_EQ(firstRound.size(), 3u) << "each of the zone's pictures once before any repeats";
    // The same level in play gives the same decorations; another level, another draw.
    const auto again = PickBgItems(6, 1, false, perZone, DecorationSeed(11));
    const auto other = PickBgItems(6, 1, false, perZone, DecorationSeed(12));
    bool same = true, differs = false;
    for (size_t i = 0; i < picks.size(); ++i) {
        // Exact comparison of the float scales is fine here, because the same seed must give the
        // same draws bit for bit.
        same = same && again[i].sprite == picks[i].sprite && again[i].flipX == picks[i].flipX &&
               again[i].scale == picks[i].scale;
        // One difference in any pick is enough, since two levels may well share some sprites by
        // chance.
        differs = differs || other[i].sprite != picks[i].sprite || other[i].scale != picks[i].scale;
    }
    EXPECT_TRUE(same);
    EXPECT_TRUE(differs);
    // The seed is pinned as a number, so a change to how it is derived fails here instead of
    // silently redrawing the decorations of existing levels.
    EXPECT_EQ(DecorationSeed(11), 6438154u);

    // Once the zone records have run out, any zone's picture; a zone without any gives none.
    int fromOthers = 0, flipped = 0;
    // With the flag set, the zone passed in no longer limits the picks: 0 is given, yet other
    // zones must turn up among the 60.
    const auto mixed = PickBgItems(60, 0, true, perZone, DecorationSeed(3));
    for (const BgItemPick& p : mixed) {
        if (p.zone != 0) ++fromOthers;
        if (p.flipX) ++flipped;
        // A negative sprite stands for no picture, and it must occur for the empty zone and for no
        // other.
        EXPECT_EQ(p.sprite < 0, p.zone == 2);
        if (p.sprite >= 0) {
            EXPECT_LT(p.sprite, perZone[static_cast<size_t>(p.zone)]);
        }
    }
    EXPECT_GT(fromOthers, 0);
    // The flip should fall both ways. The bounds are wide, 11 to 49 of 60, because the draw is
    // random, but the fixed seed keeps the count the same on every run.
    EXPECT_GT(flipped, 10);
    EXPECT_LT(flipped, 50);
    EXPECT_TRUE(PickBgItems(0, 0, false, perZone, 1).empty());
    EXPECT_TRUE(PickBgItems(3, 0, false, {}, 1).empty());
}

TEST(FlatSagaRules, TheEndFadeGoesOutOverTheTopOfTheList) {
    // The alpha falls in a straight line from 1 at position 0.7 to 0 at position 1, so 0.85 gives
    // 0.15 / 0.3 = 0.5. Positions outside the list, such as 1.3 and -0.2, are held at the ends.
    const std::pair<float, float> cases[] = {{0, 1}, {0.5f, 1}, {0.7f, 1}, {0.85f, 0.5f}, {1, 0}, {1.3f, 0}, {-0.2f, 1}};
    for (auto [position, alpha] : cases) EXPECT_NEAR(EndFadeAlpha(position), alpha, 1e-5f) << position;
    // The duration is 1.5 divided by the argument: 0.3 for 5 and 0.75 for 2. Zero gives 0 instead
    // of an infinite duration.
    EXPECT_NEAR(FocusDuration(5), 0.3f, 1e-6f);
    EXPECT_NEAR(FocusDuration(2), 0.75f, 1e-6f);
    EXPECT_EQ(FocusDuration(0), 0.0f);
}

TEST(FlatSagaRules, SectionsStartAndEndOnTheCentreLineWithTheirDecorationsOffThePath) {
    // A single node is the smallest section: it is first and last at once, so it has to sit in the
    // middle and still leave room for the lock.
    for (int nodes : {1, 3, 5, 8, 12}) {
        SCOPED_TRACE(nodes);
        const SectionTemplate t = WindingTemplate(nodes, 1.2f, 250);
        ASSERT_EQ(static_cast<int>(t.nodePositions.size()), nodes);
        EXPECT_EQ(t.nodePositions.front().x, 0.0f) << "the path enters every section in the middle";
        EXPECT_EQ(t.lockPosition.x, 0.0f) << "and leaves it through the lock in the middle";
        EXPECT_GT(t.lockPosition.y, t.nodePositions.back().y + 150);
        EXPECT_LT(t.lockPosition.y, t.height);
        for (size_t i = 1; i < t.nodePositions.size(); ++i) {
            EXPECT_GT(t.nodePositions[i].y, t.nodePositions[i - 1].y) << "the levels climb";
            EXPECT_LE(std::abs(t.nodePositions[i].x), 250.0f);
        }
        // There is one decoration slot more than there are nodes, and the distances below are
        // measured from every slot to every node.
        EXPECT_EQ(static_cast<int>(t.bgSlots.size()), nodes + 1);
        for (Vec2 slot : t.bgSlots) {
            for (Vec2 node : t.nodePositions) EXPECT_GT((slot - node).Length(), 150.0f) << "a decoration on a node";
            // The 100 is a margin around the slot's centre, so a centre may lie at most 440 from
            // the middle line.
            EXPECT_LE(std::abs(slot.x) + 100, 540.0f) << "a decoration off the screen";
        }
    }
    const std::vector<SectionTemplate> templates{WindingTemplate(3, 1), WindingTemplate(5, 1), WindingTemplate(5, 2)};
    // Two templates have 5 nodes and the first one wins. The result is an index into the list,
    // with -1 when no template has that many nodes.
    EXPECT_EQ(FindTemplate(templates, 5), 1);
    EXPECT_EQ(FindTemplate(templates, 3), 0);
    EXPECT_EQ(FindTemplate(templates, 8), -1);
}

TEST(FlatSagaRules, ThePathsDotsKeepClearOfTheNodes) {
    // The clearance of 100 is taken off both ends, so the dots run from 100 to 300 on this 400
    // long path. The spacing of 40 is an upper limit on the gaps.
    const auto dots = PathDots({0, 0}, {0, 400}, 40, 100);
    ASSERT_GE(dots.size(), 5u);
    EXPECT_NEAR(dots.front().y, 100, 1e-3f);
    EXPECT_NEAR(dots.back().y, 300, 1e-3f);
    for (size_t i = 1; i < dots.size(); ++i) EXPECT_LE(dots[i].y - dots[i - 1].y, 40.001f);
    // Clearing 80 at both ends needs 160, more than the 150 between the nodes. In the next call
    // only 10 of 210 remain, less than one spacing, and that still gives one dot.
    EXPECT_TRUE(PathDots({0, 0}, {0, 150}, 40, 80).empty()) << "nodes too close for a path between them";
    EXPECT_EQ(PathDots({0, 0}, {0, 210}, 40, 100).size(), 1u);
}

TEST(FlatSagaRules, TheLitPieceBeforeANodeIsTheOneBeforeItOrThePreviousSectionsWayOut) {
    // Piece i leaves node i, so node 2 is reached by piece 1. The first node of a section is
    // reached by the last piece of the section before, numbered previousNodes - 1: 3 nodes give
    // piece 2. The very first node has no piece, shown as -1 for both values.
    struct Case {
        int section, node, previousNodes;
        int pieceSection, piece;
    } cases[] = {{0, 0, 0, -1, -1}, {0, 2, 0, 0, 1}, {1, 0, 3, 0, 2}, {2, 0, 8, 1, 7}, {1, 4, 3, 1, 3}};
    for (const Case& c : cases) {
        const PathRef ref = ActivePathOfNode(c.section, c.node, c.previousNodes);
        EXPECT_EQ(ref.section, c.pieceSection) << c.section << "/" << c.node;
        EXPECT_EQ(ref.piece, c.piece) << c.section << "/" << c.node;
    }
}

TEST(FlatSagaRules, TheGradientBlendsBetweenItsKeys) {
    UiGradient g;
    EXPECT_EQ(g.Evaluate(0.5f), Color::White()) << "no keys: plain";
    // The keys are handed over out of order, so the blend has to depend on their positions and not
    // on the order given.
    g.SetKeys({{1.0f, Color(0, 0, 1, 1)}, {0.0f, Color(1, 0, 0, 1)}, {0.5f, Color(0, 1, 0, 1)}});
    // At 0.25 the blend is halfway between the red key at 0 and the green one at 0.5, hence 0.5 of
    // both. Before the first key and after the last, the end colours hold.
    const struct {
        float t;
        Color c;
    } cases[] = {{-1, Color(1, 0, 0, 1)},      {0, Color(1, 0, 0, 1)},  {0.25f, Color(0.5f, 0.5f, 0, 1)},
                 {0.5f, Color(0, 1, 0, 1)},    {0.75f, Color(0, 0.5f, 0.5f, 1)}, {2, Color(0, 0, 1, 1)}};
    for (const auto& c : cases) {
        const Color got = g.Evaluate(c.t);
        EXPECT_NEAR(got.r, c.c.r, 1e-5f) << c.t;
        EXPECT_NEAR(got.g, c.c.g, 1e-5f) << c.t;
        EXPECT_NEAR(got.b, c.c.b, 1e-5f) << c.t;
    }
}

TEST(FlatSagaLook, ZonesAreReadWithEveryBadEntryLoggedAndReplaced) {
    // The capture must exist before the parsing starts, and it collects the messages of both
    // parses in this test.
    LogCapture log;
    // Text that is not JSON at all yields the complete built-in look, so callers still get zones
    // to draw with.
    const FlatSagaLook broken = ParseFlatSagaLook("not json", "test");
    EXPECT_EQ(broken.zoneData.size(), BuiltInFlatSagaLook().zoneData.size());
    EXPECT_TRUE(log.Contains("not a JSON object"));

    // Damage is handled at the smallest level that works: the 5 drops out of bgItems, the
    // five-digit colour costs its whole zone, and the bad blend colour alone takes the built-in
    // value.
    const FlatSagaLook partly = ParseFlatSagaLook(
        R"({"zones": [{"sectionColor": "#112233", "previousSectionColor": "#000000", "nextSectionColor": "#FFFFFF",
                       "bgItems": ["saga_tree", 5]},
                      {"sectionColor": "#12345", "previousSectionColor": "#000000", "nextSectionColor": "#FFFFFF"}],
            "sectionColors": ["#101010", "nope"], "lastSectionBlendColor": 7})",
        "test");
    ASSERT_EQ(partly.zoneData.size(), 1u) << "the zone with a bad colour is skipped";
    EXPECT_EQ(partly.zoneData[0].bgItems, std::vector<std::string>{"saga_tree"});
    // Green is the middle pair of digits, 22 hex or 34 of 255. Three different pairs in the colour
    // make swapped channels show up.
    EXPECT_NEAR(partly.zoneData[0].sectionColor.g, 0x22 / 255.0f, 1e-5f);
    EXPECT_EQ(partly.sectionColors.size(), 1u);
    EXPECT_EQ(partly.lastSectionBlendColor, BuiltInFlatSagaLook().lastSectionBlendColor);
    // Zones are numbered from 0 in the messages, so this is the second one.
    EXPECT_TRUE(log.Contains("zone 1 is skipped"));
    EXPECT_TRUE(log.Contains("lastSectionBlendColor"));
}

TEST(FlatSagaLook, TheShippedZonesLoadAndNameOnlyPicturesOfTheSagaSheet) {
    Resources::SetRoot(SINKHOLE_SOURCE_DIR "/content");
    LogCapture log;
    const FlatSagaLook look = LoadFlatSagaLook();
    // A bad entry is replaced or skipped with a message and does not fail the load, so an empty
    // warning count is what shows that the shipped file itself was read without complaint.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
    ASSERT_GE(look.zoneData.size(), 3u);
    EXPECT_EQ(look.sectionColors.size(), look.zoneData.size());
    const auto sheet = Resources::Load("ui/sprites");
    // The sheet is dereferenced next, so a failed load has to end the test here.
    ASSERT_TRUE(sheet);
    const auto doc = nlohmann::json::parse(sheet->text);
    std::set<std::string> names;
    for (const auto& s : doc["sheets"])
        if (s["file"] == "saga.png")
            for (const auto& sprite : s["sprites"]) names.insert(sprite["name"].get<std::string>());
    // The zones form a ring: the remainder makes the first zone the neighbour of the last,
    // matching how sections start over once the zones run out. Both sides of every join are
    // compared, because the colour is stored in both records and changing one alone would leave a
    // visible seam.
    for (size_t z = 0; z < look.zoneData.size(); ++z) {
        EXPECT_GE(look.zoneData[z].bgItems.size(), 3u) << "zone " << z;
        for (const std::string& item : look.zoneData[z].bgItems) EXPECT_TRUE(names.count(item)) << item;
        // Each zone blends from the one before it and into the one after it.
        const SagaMapZoneData& next = look.zoneData[(z + 1) % look.zoneData.size()];
        EXPECT_EQ(look.zoneData[z].nextSectionColor, next.sectionColor) << "zone " << z;
        EXPECT_EQ(next.previousSectionColor, look.zoneData[z].sectionColor) << "zone " << z;
    }
}

}  // namespace
}  // namespace sh::game::flatsaga
