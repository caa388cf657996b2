#pragma once
// The saga maps' shared records and rules as plain code: the section list and the default
// section read from their JSON texts, the saved keys, and the layout both maps build from the
// star total and the frontier (which islands exist, where each level sits, which nodes are
// open, which lock is showing and what it reads).

#include <string>
#include <string_view>
#include <vector>

namespace sh::game::sagamap {

// Saved keys (the island map and the flat map share them).
inline constexpr const char* KEY_ACTIVE_NODE = "ActiveNode";  // kept for the record; never read or written
inline constexpr const char* KEY_ACTIVE_LOCK_INDEX = "ActiveLockIndex";
inline constexpr const char* KEY_LATEST_UNLOCKED_NODE = "LatestUnlockedNode";
inline constexpr int kActiveLockIndexDefault = 0;
inline constexpr int kLatestUnlockedNodeDefault = 1;

struct SagaMapSectionData {
    int starsRequiredToUnlockNextSection = 0;  // total stars, over all levels, that open the next section
    int nodesInSection = 0;
};

struct SagaMapSections {
    std::vector<SagaMapSectionData> sagaSections;
};

// The scene's own section data, kept when a remote text is empty or unusable (the same values
// the remote variables default to).
SagaMapSections SceneSections();
SagaMapSectionData SceneDefaultSection();

// Every backslash removed (remote texts may arrive with escaped quotes).
std::string RemoveBackslashes(std::string_view text);

// Parsers of the remote texts, backslashes removed first. An empty text returns false quietly
// (the scene's data stays); a malformed text, a missing or mistyped member, or a section of
// fewer than one node returns false with a log line. `out` is untouched on false. A negative
// requirement reads as 0.
bool ParseSagaMapSections(std::string_view text, SagaMapSections& out);
bool ParseSagaMapSectionData(std::string_view text, SagaMapSectionData& out);

// Level number n (from 1) is a bonus level: 4, and the numbers above 5 with n mod 4 = 1.
bool IsBonusNode(int levelNumber);

// One section (island) of the built map.
struct SectionPlan {
    SagaMapSectionData data;  // node count and the requirement that opens the next section
    int firstNode = 1;        // level number of its first node
    bool isMaxSection = false;  // the last reachable section: its lock shows
    bool isAvailable = true;    // the first section, or the previous one's requirement is met
    bool fromDefault = false;   // made from the default section
};

struct SagaMapLayout {
    std::vector<SectionPlan> sections;
    SectionPlan preview;  // the section shown after the last one, never played
    int nodeCount = 0;    // level nodes over all sections (the preview not counted)
};

// The map for total stars `totalStars`: list sections in order up to and including the first
// whose requirement exceeds the total; once the list is passed, default sections, each
// requiring the previous requirement plus the default one, while the total still meets the
// last requirement. Sections of fewer than one node are skipped. The stars alone open islands:
// the frontier node `maxNode` (M, the 1-based number of the frontier level) does not stretch
// the map to reach it, or the level sequence could never be held at the last reachable node
// (a frontier beyond it is brought back by MaxPlayableLevelIndex).
SagaMapLayout BuildLayout(const SagaMapSections& list, const SagaMapSectionData& defaultSection, int totalStars,
                          int maxNode);

// The section holding level index `levelIndex` (0-based); -1 when the map does not reach it.
int SectionOfLevel(const SagaMapLayout& layout, int levelIndex);
// Node number `levelNumber` (from 1) is open: at most M and on an available section.
bool IsNodeUnlocked(const SagaMapLayout& layout, int levelNumber, int maxNode);
// The highest level index the level sequence may play while the map is on (not a replay):
// the last node of the reachable sections.
int MaxPlayableLevelIndex(const SagaMapLayout& layout);
// Level index `level` capped by the map (returned unchanged when the map holds no nodes).
int CapLevelIndex(const SagaMapLayout& layout, int level);

// "ActiveLockIndex" after a grant of `newlyEarnedStars`: the section count, or two less when
// more than one section exists and the total before the grant was below the requirement of
// the section two from the end (these stars opened the last section).
int CalculateSavedLockIndex(const SagaMapLayout& layout, int totalStars, int newlyEarnedStars);
// A new section is opening when the saved lock index + 1 is below the section count.
bool IsNewSectionUnlocking(int savedLockIndex, int sectionCount);
// The section whose lock is the current one: the second-to-last while a new section opens,
// else the last.
int CurrentLockSection(const SagaMapLayout& layout, bool newSectionUnlocking);

// What a node shows. `stars` is the saved best of its level, `inPlay` whether it is the level
// in play (the map marks that one active when it opens).
enum class NodeState { Inactive, Available, Active, Cleared };
NodeState NodeStateOf(bool unlocked, bool isBonus, int stars, int levelNumber, int maxNode, bool inPlay);
const char* NodeStateName(NodeState state);  // "inactive", "available", "active", "cleared"

// The lock's stars and the text it shows ("8/9").
std::string LockText(int count, int requirement);
bool LockOpens(int count, int requirement);

// The node the map's play button plays: the frontier, or the highest open node when the
// frontier lies beyond the map. Returns a level index; -1 for a map without nodes.
int PlayButtonLevel(const SagaMapLayout& layout, int frontier);

// A saved value the map keeps in range: "LatestUnlockedNode" below 1 reads as 1, a negative
// "ActiveLockIndex" as 0 (each with a log line naming the value).
int SanitizeLatestUnlockedNode(int saved);
int SanitizeActiveLockIndex(int saved);

}  // namespace sh::game::sagamap
