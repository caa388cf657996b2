#pragma once
// The flat saga map: the levels as nodes on a vertically scrolling panel, in sections of the
// shared section list (game/sagamap), each tinted in its zone's colour and decorated, with the
// star lock at the end of the last reachable section. After a play that earned new stars it
// lights them on the cleared node, flies them into the lock and, when the total reaches the
// requirement, opens the lock and fades the next section in. A tap on an open node (or the
// play button) starts that level through the level menu.
//
// The level menu keeps a reference to it (`LevelMenuManager::sagaMapHandler`) and opens only
// the island map; the flat map is reached through its own operations below. Saved keys (shared
// with the island map): "LatestUnlockedNode", "ActiveLockIndex".

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/time/Routine.h"
#include "engine/ui/Sprite.h"
#include "game/flatsaga/FlatSagaRules.h"
#include "game/flatsaga/SagaMapZoneData.h"
#include "game/sagamap/SagaMapSections.h"

namespace sh {
class CanvasGroup;
class ScrollRect;
class Text;
}  // namespace sh

namespace sh::game {

class SagaMapNode;
class SagaMapPathSection;
class SagaMapSectionLock;

struct SagaMapPathSectionTemplates {
    int nodes = 0;
    flatsaga::SectionTemplate sectionTemplate;
};

class SagaMapHandler : public Behaviour {
public:
    static constexpr const char* KEY_ACTIVE_NODE = sagamap::KEY_ACTIVE_NODE;
    static constexpr const char* KEY_ACTIVE_LOCK_INDEX = sagamap::KEY_ACTIVE_LOCK_INDEX;
    static constexpr const char* KEY_LATEST_UNLOCKED_NODE = sagamap::KEY_LATEST_UNLOCKED_NODE;

    static SagaMapHandler* instance;

    sagamap::SagaMapSections sagaMapSections = sagamap::SceneSections();
    sagamap::SagaMapSectionData _defaultSection = sagamap::SceneDefaultSection();
    std::vector<SagaMapPathSectionTemplates> sagaMapSectionTemplates;
    std::vector<Color> _sectionColors;
    std::vector<SagaMapZoneData> _zoneData;
    Color _lastSectionBlendColor = Color::White();
    GameObject* _mapPanel = nullptr;
    // Makes one section's object tree under the map's content from its template.
    std::function<SagaMapPathSection*(Transform* content, const flatsaga::SectionTemplate& layout, int sectionIndex)>
        _pathSection;
    ScrollRect* scrollRect = nullptr;
    GameObject* touchBlocker = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    CanvasGroup* _endFadeCanvasGroup = nullptr;
    GameObject* _closeButton = nullptr;
    Text* _starsCount = nullptr;
    // The boss icon of a level index (the boss fight's look-up, set by the wiring).
    std::function<SpriteRef(int levelIndex)> fetchBossSprite;
    // A decoration picture by its name on the saga sheet (tools/uiart).
    std::function<SpriteRef(const std::string& name)> fetchSprite;
    // Whether this is the first home screen since the program started (the level menu's
    // flag, taken when the scene was built): no unlock is shown then.
    std::function<bool()> isFirstHomeScreen;

    // Runtime.
    int _currentActiveNodeIndex = 0;
    SagaMapNode* _currentNode = nullptr;
    std::vector<SagaMapPathSection*> _pathSections;
    std::vector<SagaMapNode*> _allNodes;  // index = level index
    bool _isInitialised = false;
    bool _isGrantingStars = false;
    bool _isNewSectionUnlocking = false;
    int newlyEarnedStars = 0;
    int previouslyOwnedStars = 0;
    int _lastUnlockedNode = sagamap::kLatestUnlockedNodeDefault;
    bool _checkLock = false;

    void InitSagaMap();
    void OpenMap(bool openedViaButton);
    // The close button (shown when opened by a button): hides the map.
    void CloseMap();
    Routine GrantStars(int starCount, int clearedLevel, int previouslyOwnedStars, int newlyEarnedStars);
    void CalculateSavedLockIndex(int newlyEarnedStars);
    void SetCheckLockFlag();
    int GetMaxAvailableLevel();
    bool IsSectionAvailable(int levelNumber);
    void PlayButtonClicked();
    void ScrollPositionChanged();
    void ScrollToNode(SagaMapNode* node, bool isInit);
    Routine LookAtItem(SagaMapNode* node, bool isInit);
    void ScrolltoLock(SagaMapSectionLock* lock);
    SagaMapSectionLock* GetCurrentActiveLock() const;
    void UnlockNewSection();
    void IncrementStarCount() { ++newlyEarnedStars; }
    const flatsaga::SectionTemplate& GetPathSectionTemplate(int nodesInSection);
    SpriteRef GetRandomBgItemSprite();
    GameObject* GetActivePathFromPreviousSection(const SagaMapPathSection* section) const;

    // Look-ups the sections and nodes make.
    int TotalStars() const;
    int SavedStars(int levelIndex) const;
    int Frontier() const;     // the saved index of the next level to play
    int LevelInPlay() const;  // LevelManager.level
    SpriteRef BossSprite(int levelIndex) const;
    SpriteRef Sprite(const std::string& name) const;

    bool IsOpen() const;
    const sagamap::SagaMapLayout& Layout() const { return layout_; }
    bool GrantingStars() const { return _isGrantingStars; }

    void Awake() override;
    void OnDestroy() override;

private:
    Routine ShowNextFrame();
    Routine GrantStarsRoutine(int clearedLevel, int previous, int newly);
    void PublishState();
    void EndGrant();
    sagamap::SagaMapLayout layout_;
    bool restoreGameplay_ = false;
    std::vector<flatsaga::SectionTemplate> generated_;  // made for node counts without a template
};

}  // namespace sh::game
