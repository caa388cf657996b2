// The saga maps' records and rules: the section texts as served (escaped, empty, malformed),
// the layout the star total and the frontier give, where levels sit and which are open, the
// lock that shows and what it reads, and the saved values kept in range.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/config/RemoteVariableList.h"
#include "game/sagamap/SagaMapSections.h"

namespace sh::game::sagamap {
namespace {

// Checks the rules behind the island map on plain values, with no scene or save file. Section
// records go into BuildLayout with a star total and a frontier node, and the layout it returns is
// what the level, node, lock and play-button queries read. The helpers build from the scene's
// sections (3, 5, 8 and 8 nodes, then 8 for each further island), so a change to that data changes
// the expected tables. Levels count from 0 and nodes from 1: node 4 is level index 3.
SagaMapLayout DefaultLayout(int stars, int maxNode) {
    return BuildLayout(SceneSections(), SceneDefaultSection(), stars, maxNode);
}

std::vector<int> Nodes(const SagaMapLayout& l) {
    std::vector<int> out;
    for (const SectionPlan& s : l.sections) out.push_back(s.data.nodesInSection);
    return out;
}

std::vector<int> Requirements(const SagaMapLayout& l) {
    std::vector<int> out;
    for (const SectionPlan& s : l.sections) out.push_back(s.data.starsRequiredToUnlockNextSection);
    return out;
}

TEST(SagaMapSections, TheDefaultTextsReadAsTheSceneData) {
    SagaMapSections s;
    ASSERT_TRUE(ParseSagaMapSections(kSagaMapSectionDataDefault, s));
    ASSERT_EQ(s.sagaSections.size(), 4u);
    // The arrays run in parallel: the first island has 3 nodes and asks 9 stars. Requirements are
    // running totals, not a price per island.
    const int req[] = {9, 12, 21, 35}, nodes[] = {3, 5, 8, 8};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.sagaSections[i].starsRequiredToUnlockNextSection, req[i]);
        EXPECT_EQ(s.sagaSections[i].nodesInSection, nodes[i]);
    }
    SagaMapSectionData d;
    ASSERT_TRUE(ParseSagaMapSectionData(kSagaMapDefaultSectionDataDefault, d));
    EXPECT_EQ(d.starsRequiredToUnlockNextSection, 18);
    EXPECT_EQ(d.nodesInSection, 8);
    EXPECT_EQ(SceneSections().sagaSections.size(), 4u);
    EXPECT_EQ(SceneDefaultSection().nodesInSection, 8);
}

// Plain and backslash-escaped JSON both parse, and one bad entry refuses the whole list. Result
// and log are checked apart because they differ: an empty or blank text is refused silently, while
// a negative requirement is logged yet accepted, and reads as at least 0.
TEST(SagaMapSections, EscapedTextsParseAndBadTextsKeepWhatWasThere) {
    struct Row {
        const char* text;
        bool ok;
        bool logs;
        int firstNodes;  // nodes of the first section when ok
    } rows[] = {
        {R"({\"sagaSections\": [{\"starsRequiredToUnlockNextSection\": 4, \"nodesInSection\": 2}]})", true, false, 2},
        {R"({"sagaSections": [{"starsRequiredToUnlockNextSection": -3, "nodesInSection": 6}]})", true, true, 6},
        {"", false, false, 0},
        {"   ", false, false, 0},
        {"{\"sagaSections\": [", false, true, 0},
        {"[1, 2]", false, true, 0},
        {R"({"sagaSections": []})", false, true, 0},
        {R"({"sagaSections": {"nodesInSection": 3}})", false, true, 0},
        {R"({"sagaSections": [{"starsRequiredToUnlockNextSection": 9}]})", false, true, 0},
        {R"({"sagaSections": [{"starsRequiredToUnlockNextSection": "9", "nodesInSection": 3}]})", false, true, 0},
        {R"({"sagaSections": [{"starsRequiredToUnlockNextSection": 9, "nodesInSection": 0}]})", false, true, 0},
        {R"({"sagaSections": [{"starsRequiredToUnlockNextSection": 9, "nodesInSection": 2.5}]})", false, true, 0},
        {R"({"sagaSections": [{"starsRequiredToUnlockNextSection": 9, "nodesInSection": 3}, 7]})", false, true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        LogCapture log;
        // A starting record that matches none of the texts, so a refused parse that still wrote
        // something would show.
        SagaMapSections s{{{1, 1}}};
        EXPECT_EQ(ParseSagaMapSections(r.text, s), r.ok);
        EXPECT_EQ(log.Contains("SagaMap:"), r.logs);
        if (r.ok) {
            EXPECT_EQ(s.sagaSections[0].nodesInSection, r.firstNodes);
            EXPECT_GE(s.sagaSections[0].starsRequiredToUnlockNextSection, 0);
        } else {
            ASSERT_EQ(s.sagaSections.size(), 1u) << "a refused text leaves the data as it was";
            EXPECT_EQ(s.sagaSections[0].nodesInSection, 1);
        }
    }

    struct DefaultRow {
        const char* text;
        bool ok;
    } defaults[] = {
        {R"({\"starsRequiredToUnlockNextSection\": 20, \"nodesInSection\": 4})", true},
        {"", false},
        {"not json", false},
        {R"({"nodesInSection": 4})", false},
        {R"({"starsRequiredToUnlockNextSection": 20, "nodesInSection": -1})", false},
        {R"([{"starsRequiredToUnlockNextSection": 20, "nodesInSection": 4}])", false},
    };
    for (const DefaultRow& r : defaults) {
        SCOPED_TRACE(r.text);
        // Both fields differ from the accepted row's 20 and 4, so a half-applied text is caught:
        // the row with only nodesInSection 4 must still leave 8.
        SagaMapSectionData d{18, 8};
        EXPECT_EQ(ParseSagaMapSectionData(r.text, d), r.ok);
        EXPECT_EQ(d.nodesInSection, r.ok ? 4 : 8);
        EXPECT_EQ(d.starsRequiredToUnlockNextSection, r.ok ? 20 : 18);
    }
    // Backslashes are dropped, not unescaped: the pair before c vanishes instead of becoming one.
    EXPECT_EQ(RemoveBackslashes(R"(a\"b\\c)"), "a\"bc");
}

// An island is added while the star total reaches the requirement of the one before it, equality
// included. With 20 stars, 9 and 12 are reached and 21 is not, so three islands stand. Past the
// four listed, each island adds 18 to the last requirement: 35 + 18 = 53, then 71.
TEST(SagaMapSections, TheStarTotalDecidesTheIslands) {
    struct Row {
        int stars, maxNode;
        std::vector<int> nodes, requirements;
        int previewNodes;
    } rows[] = {
        {0, 1, {3}, {9}, 5},
        {8, 3, {3}, {9}, 5},       // one island, the next only a preview
        {9, 4, {3, 5}, {9, 12}, 8},
        {20, 8, {3, 5, 8}, {9, 12, 21}, 8},
        {35, 16, {3, 5, 8, 8, 8}, {9, 12, 21, 35, 53}, 8},
        {36, 16, {3, 5, 8, 8, 8}, {9, 12, 21, 35, 53}, 8},  // all listed passed: a default island
        {53, 24, {3, 5, 8, 8, 8, 8}, {9, 12, 21, 35, 53, 71}, 8},
        // A frontier beyond the reachable nodes does not stretch the map: stars alone open it.
        {8, 5, {3}, {9}, 5},
        {8, 40, {3}, {9}, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.stars << " stars, node " << r.maxNode);
        const SagaMapLayout l = DefaultLayout(r.stars, r.maxNode);
        EXPECT_EQ(Nodes(l), r.nodes);
        EXPECT_EQ(Requirements(l), r.requirements);
        EXPECT_EQ(l.preview.data.nodesInSection, r.previewNodes);
        // Node numbers run on across islands without gaps: with 3, 5 and 8 nodes the islands start
        // at 1, 4 and 9 and the preview at 17, though nodeCount stays 16.
        int total = 0, first = 1, maxSections = 0;
        for (const SectionPlan& s : l.sections) {
            EXPECT_EQ(s.firstNode, first);
            first += s.data.nodesInSection;
            total += s.data.nodesInSection;
            maxSections += s.isMaxSection;
        }
        EXPECT_EQ(l.nodeCount, total);
        EXPECT_EQ(l.preview.firstNode, total + 1);
        EXPECT_GE(maxSections, 1);
        EXPECT_TRUE(l.sections.back().isMaxSection);
    }
    // 21 stars exactly meet the third requirement, so a fourth island stands and carries the max
    // mark, even though the frontier, node 9, is still on the third.
    const SagaMapLayout passed = DefaultLayout(21, 9);
    for (const SectionPlan& s : passed.sections) EXPECT_TRUE(s.isAvailable);
    EXPECT_FALSE(passed.sections[2].isMaxSection);
    EXPECT_TRUE(passed.sections[3].isMaxSection);
}

TEST(SagaMapSections, EmptyOrDegenerateListsStillGiveAFiniteMap) {
    const SagaMapLayout none = BuildLayout(SagaMapSections{}, SagaMapSectionData{18, 8}, 0, 1);
    EXPECT_EQ(Nodes(none), std::vector<int>{8});
    EXPECT_EQ(Requirements(none), std::vector<int>{18});
    // A default section that asks no more stars would repeat for ever; each asks one more.
    const SagaMapLayout flat = BuildLayout(SagaMapSections{{{0, 2}}}, SagaMapSectionData{0, 2}, 3, 1);
    // With 3 stars the requirements 0, 1, 2 and 3 are met and each opens another island; 4 is not,
    // so building stops at five.
    EXPECT_EQ(Requirements(flat), (std::vector<int>{0, 1, 2, 3, 4}));
    // A corrupt star total does not build without end.
    const SagaMapLayout huge = DefaultLayout(2000000000, 1);
    // Without a limit, two billion stars at 18 per island would ask for over a hundred million
    // sections.
    EXPECT_LE(huge.sections.size(), 2002u);
}

TEST(SagaMapSections, LevelsFindTheirIslandAndTheSequenceStopsAtTheLastNode) {
    const SagaMapLayout l = DefaultLayout(9, 4);  // islands of 3 and 5 nodes
    // Eight nodes cover level indices 0 to 7; anything outside gives -1, not the nearest island.
    struct Row {
        int level, section;
    } rows[] = {{0, 0}, {2, 0}, {3, 1}, {7, 1}, {8, -1}, {-1, -1}};
    for (const Row& r : rows) EXPECT_EQ(SectionOfLevel(l, r.level), r.section) << r.level;

    // Only a level past the last node is lowered. 9 stars give 8 nodes, so index 9 becomes 7; 36
    // stars give 32 nodes, so 40 becomes 31.
    struct Cap {
        int stars, maxNode, level, capped;
    } caps[] = {
        {8, 3, 0, 0}, {8, 3, 2, 2}, {8, 3, 3, 2}, {8, 3, 40, 2}, {9, 4, 5, 5}, {9, 4, 9, 7}, {36, 17, 30, 30}, {36, 17, 40, 31},
    };
    for (const Cap& c : caps) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars, level " << c.level);
        EXPECT_EQ(CapLevelIndex(DefaultLayout(c.stars, c.maxNode), c.level), c.capped);
    }
    EXPECT_EQ(MaxPlayableLevelIndex(DefaultLayout(8, 3)), 2);
    EXPECT_EQ(CapLevelIndex(SagaMapLayout{}, 12), 12) << "no map, no cap";
}

TEST(SagaMapSections, NodesOpenUpToTheFrontierOnAvailableIslands) {
    const SagaMapLayout l = DefaultLayout(9, 4);
    // A node must lie both within the frontier and on the map: 5 fails the first at frontier 4,
    // and 9 fails the second at frontier 20 because only 8 nodes exist.
    struct Row {
        int levelNumber, maxNode;
        bool open;
    } rows[] = {{1, 4, true}, {4, 4, true}, {5, 4, false}, {0, 4, false}, {9, 20, false}, {8, 20, true}};
    for (const Row& r : rows) EXPECT_EQ(IsNodeUnlocked(l, r.levelNumber, r.maxNode), r.open) << r.levelNumber;
    const SagaMapLayout late = DefaultLayout(8, 5);  // nodes 4 and 5 lie beyond the map
    EXPECT_TRUE(IsNodeUnlocked(late, 3, 5));
    EXPECT_FALSE(IsNodeUnlocked(late, 4, 5));
}

// The saved index itself records whether the latest stars opened an island. In these rows it
// equals the island count when they did not, and the count minus two when they did. For 9 stars
// with 2 new, the earlier total of 7 was under 9, so two islands give 0; for 11 with 2 new, 9 was
// already reached, so the index is 2.
TEST(SagaMapSections, TheSavedLockIndexNoticesANewlyOpenedIsland) {
    struct Row {
        int stars, maxNode, newStars;
        int saved;
        bool opening;
        int lockSection;
    } rows[] = {
        {8, 3, 2, 1, false, 0},    // one island: its own lock
        {9, 4, 2, 0, true, 0},     // 7 -> 9 opened the second island: the first lock shows the flight
        {9, 4, 0, 2, false, 1},    // the same map checked with no new stars (SetCheckLockFlag)
        {11, 4, 2, 2, false, 1},   // 9 -> 11: the second island's lock counts
        {21, 9, 3, 2, true, 2},    // 18 -> 21 opened the fourth: the third's lock
        {35, 17, 1, 3, true, 3},   // 34 -> 35 opened the default island
        {36, 17, 1, 5, false, 4},  // 35 -> 36: the default island's lock
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.stars << " stars, " << r.newStars << " new");
        const SagaMapLayout l = DefaultLayout(r.stars, r.maxNode);
        const int saved = CalculateSavedLockIndex(l, r.stars, r.newStars);
        EXPECT_EQ(saved, r.saved);
        // An index below the island count means an island is opening. The lock shown is then the
        // one before the last island, since that is the lock the new stars filled; otherwise it is
        // the last island's own.
        const bool opening = IsNewSectionUnlocking(saved, static_cast<int>(l.sections.size()));
        EXPECT_EQ(opening, r.opening);
        EXPECT_EQ(CurrentLockSection(l, opening), r.lockSection);
    }
    EXPECT_EQ(CurrentLockSection(SagaMapLayout{}, true), -1);
}

// Equality opens the lock, in step with BuildLayout, which adds the next island at 9 of 9. If the
// two disagreed, an island could stand behind a closed lock.
TEST(SagaMapSections, LockReadsTotalOverRequirement) {
    EXPECT_EQ(LockText(8, 9), "8/9");
    EXPECT_EQ(LockText(36, 53), "36/53");
    EXPECT_FALSE(LockOpens(8, 9));
    EXPECT_TRUE(LockOpens(9, 9));
    EXPECT_TRUE(LockOpens(10, 9));
}

// Being in play wins over saved stars, so a level with 3 stars reads Active. A bonus node needs no
// stars to be cleared, only a frontier past it: node 4 is Cleared at frontier 5 but Available at
// frontier 4.
TEST(SagaMapSections, NodeStatesAndBonusNodes) {
    using S = NodeState;
    struct Row {
        bool unlocked, bonus;
        int stars, levelNumber, maxNode;
        bool inPlay;
        S state;
    } rows[] = {
        {false, false, 0, 6, 5, false, S::Inactive}, {false, true, 0, 9, 5, false, S::Inactive},
        {true, false, 0, 5, 5, false, S::Available}, {true, false, 0, 5, 5, true, S::Active},
        {true, false, 2, 2, 5, false, S::Cleared},   {true, false, 3, 2, 5, true, S::Active},
        {true, true, 0, 4, 5, false, S::Cleared},    {true, true, 0, 4, 4, false, S::Available},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.levelNumber);
        EXPECT_EQ(NodeStateOf(r.unlocked, r.bonus, r.stars, r.levelNumber, r.maxNode, r.inPlay), r.state);
    }
    EXPECT_STREQ(NodeStateName(S::Cleared), "cleared");
    std::vector<int> bonus;
    // The spacing is uneven, five from 4 to 9 and four after that, so a plain every-fourth-node
    // rule would fail here.
    for (int n = 1; n <= 21; ++n)
        if (IsBonusNode(n)) bonus.push_back(n);
    EXPECT_EQ(bonus, (std::vector<int>{4, 9, 13, 17, 21}));
}

// Takes and returns level indices, not node numbers: three nodes mean indices 0 to 2, so 3 comes
// back as 2. An empty layout gives -1, which must not be used as an index.
TEST(SagaMapSections, PlayButtonTakesTheFrontierOrTheLastOpenNode) {
    const SagaMapLayout l = DefaultLayout(8, 3);
    EXPECT_EQ(PlayButtonLevel(l, 1), 1);
    EXPECT_EQ(PlayButtonLevel(l, 2), 2);
    EXPECT_EQ(PlayButtonLevel(l, 3), 2) << "beyond the map: the highest open node";
    EXPECT_EQ(PlayButtonLevel(DefaultLayout(8, 5), 4), 2) << "a frontier beyond the map: its last open node";
    EXPECT_EQ(PlayButtonLevel(SagaMapLayout{}, 0), -1);
}

TEST(SagaMapSections, SavedValuesOutOfRangeReadAsTheirDefaults) {
    LogCapture log;
    EXPECT_EQ(SanitizeLatestUnlockedNode(7), 7);
    EXPECT_EQ(SanitizeActiveLockIndex(0), 0);
    // Checked before the bad values go in, since those log under the same prefix.
    EXPECT_FALSE(log.Contains("SagaMap:"));
    // Nodes count from 1, so 0 is already out of range here, while 0 is a valid lock index and
    // only negatives are reset.
    EXPECT_EQ(SanitizeLatestUnlockedNode(0), 1);
    EXPECT_EQ(SanitizeLatestUnlockedNode(-5), 1);
    EXPECT_EQ(SanitizeActiveLockIndex(-2), 0);
    EXPECT_TRUE(log.Contains("LatestUnlockedNode -5"));
    EXPECT_TRUE(log.Contains("ActiveLockIndex -2"));
}

}  // namespace
}  // namespace sh::game::sagamap
