#pragma once
// The island saga map (the level menu's `sagaMap3DHandler`): with the saga map on it takes the
// place of the level list. It builds the islands from the section data and the star total,
// opens over the start screen, moves its camera to a node or a lock, plays the star reward
// (new stars light on the cleared node, fly into the lock, the lock dissolves and a bridge
// unfurls to the next island), and starts the level of a tapped node through the level menu.
//
// Saved keys: "LatestUnlockedNode", "ActiveLockIndex".

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "engine/time/Routine.h"
#include "engine/ui/Sprite.h"
#include "game/levelmenu/SagaMapSeam.h"
#include "game/sagamap/SagaMap3DIsland.h"
#include "game/sagamap/SagaMapColors.h"
#include "game/sagamap/SagaMapSections.h"

namespace sh {
class CameraComponent;
class GameObject;
class Material;
class Text;
class Transform;
}  // namespace sh

namespace sh::game {

class LevelMenuManager;
class SagaMap3DInput;
class SagaMap3DNode;
class SagaMap3DIslandLock;

class SagaMap3DHandler : public Behaviour, public SagaMapSeam {
public:
    static SagaMap3DHandler* instance;

    enum class SagaMap3DNodePosition { StartSection = 0, MiddleNode = 1, LeftNode = 2, RightNode = 3, EndSection = 4 };
    // Makes one platform of the given kind under `parent` (the scene's node templates).
    using NodeTemplate = std::function<SagaMap3DNode*(Transform* parent)>;
    struct SagaMap3DNodeData {
        SagaMap3DNodePosition nodePosition = SagaMap3DNodePosition::MiddleNode;
        NodeTemplate nodeTemplate;
    };

    sagamap::SagaMap3DColorSetter _mapColorSetter;
    std::shared_ptr<Material> _islandBaseMat, _occupiedTerritoryBlueMat, _occupiedTerritoryGreenMat, _nodeBaseMat,
        _nodeInactiveMat, _nodeActiveMat, _nodeAvailableMat, _nodeClearedMat, _nodeLinkInactiveMat,
        _nodeLinkActiveMat;
    std::vector<Color> _waterColors;
    Color _defaultWaterColor;
    std::vector<Color> _unoccupiedTerritoryColors;
    Color unoccupiedTerritoryRedColor, unoccupiedTerritoryGreyColor;
    std::shared_ptr<Material> _texturedPlatform, _texturedPlatform_StartPlatform, _bluePlatform, _greenPlatform;
    std::vector<BgItems> _bgItemsList;
    sagamap::SagaMapSections _sectionData = sagamap::SceneSections();
    sagamap::SagaMapSectionData _defaultSection = sagamap::SceneDefaultSection();
    float _distanceBetweenIslands = 7;
    float _lastIslandNegativeOffset = 8;
    // Makes one island object under `parent` (the island template).
    std::function<SagaMap3DIsland*(Transform* parent)> sagaMap3dIslandTemplate;
    std::vector<SagaMap3DNodeData> _sagaMapNodeData;
    std::function<Transform*(Transform* parent)> nodeLinkTemplate;
    GameObject* _sagaMapTouchBlocker = nullptr;
    std::shared_ptr<Material> activeStarMat, inactiveStarMat;
    CameraComponent* _sagaMapCamera = nullptr;
    SagaMap3DInput* _mapInput = nullptr;
    Transform* _firstIsland = nullptr;
    Transform* _mapHolder = nullptr;
    GameObject* _mapRoot = nullptr;       // the map and its camera, shown while it is open
    GameObject* _mapCanvas = nullptr;     // its interface: the play button and the star total
    Text* starsTotalText = nullptr;
    GameObject* _playButton = nullptr;   // hidden while the star reward runs
    // The level menu that starts the chosen level, and the controller's switches.
    LevelMenuManager* levelMenu = nullptr;
    std::function<void(bool)> setCanvasesForSagaMap;  // GameManager::SetCanvasesForSagaMap
    std::function<void(bool)> setCanStartGameplay;
    // The boss catalogue's figures and icons (none in a scene without bosses).
    std::function<GameObject*(int levelIndex, std::optional<Color>& tint)> fetchBossTemplate;
    std::function<int(int levelIndex)> fetchBossID;
    std::function<SpriteRef(int levelIndex)> fetchBossSprite;
    // Remote settings (the test settings at the scene's start).
    std::string remoteSectionData, remoteDefaultSectionData, remoteIslandColors, remoteWaterColors;
    bool multicoloredWater = false;
    int territoryColorMode = 1;
    int occupiedColorMode = 1;
    bool withMeshes = true;

    // Raised as a flying star lands in the lock, as a lock gives way to its bridge, and as the
    // reward opens the next node (the wiring plays their sounds and haptics).
    Signal<> onStarLanded;
    Signal<> onLockOpened;
    Signal<> onNodeUnlocked;

    // Runtime.
    std::map<SagaMap3DNodePosition, NodeTemplate> _nodeDataDictionary;
    float _placementOffset = 0;
    float _lastIslandOffset = 0;
    int _currentActiveNodeIndex = 0;
    SagaMap3DNode* _currentNode = nullptr;
    std::vector<SagaMap3DIsland*> _islands;
    SagaMap3DIsland* _dummyIsland = nullptr;
    std::vector<SagaMap3DNode*> _allNodes;
    bool _isInitialised = false, _isGrantingStars = false, _isNewSectionUnlocking = false;
    int newlyEarnedStars = 0, previouslyOwnedStars = 0, _lastUnlockedNode = 1;

    // The level menu's door.
    void InitSagaMap() override;
    void OpenMap(bool openedViaButton) override;
    void StartGrantStars(int starCount, int clearedLevel, int previouslyOwnedStars, int newlyEarnedStars) override;
    bool IsGrantingStars() const override { return _isGrantingStars; }
    bool IsMapActive() const override;
    int GetMaxAvailableLevel() override;
    void SetCheckLockFlag() override;

    Routine GrantStars(int starCount, int clearedLevel, int previouslyOwnedStars, int newlyEarnedStars);
    void CalculateSavedLockIndex(int newlyEarnedStars);
    void PlayButtonClicked();
    Routine ScrollToNode(SagaMap3DNode* node, bool isInit);
    Routine LookAtItem(SagaMap3DNode* node, bool isInit);
    void ScrolltoLock(SagaMap3DIslandLock* lock);
    void ToggleInput(bool state);
    SagaMap3DIslandLock* GetCurrentActiveLock() const;
    int GetIslandIndex(const SagaMap3DIsland* island) const;
    const sagamap::SagaMapSectionData* GetPreviousIslandData(const SagaMap3DIsland* island) const;
    NodeTemplate GetNodeTemplate(bool isStartOrEndNode, bool direction) const;
    NodeTemplate GetEdgeSection(bool isEnd) const;
    Color FetchColor(int index) const;
    Color FetchTerritoryColor(int index) const;
    std::shared_ptr<Material> FetchPlatformMaterial(bool isStartPlatform) const;
    void UpdateMapColors();
    const std::function<Transform*(Transform*)>& NodeLinkTemplate() const { return nodeLinkTemplate; }
    const std::vector<SagaMap3DIsland*>& Islands() const { return _islands; }
    void UnlockNewSection() {}

    // The star total and the frontier as the map reads them.
    int TotalStars() const;
    int Frontier() const;
    // The saved best stars of a level index.
    int StarsInLevel(int levelIndex) const;
    // The layout the map stands on (built on first use).
    const sagamap::SagaMapLayout& Layout();
    // The map's frontier node starts a level (the level menu's entry).
    void StartLevel(int levelNumber);
    // A tap on a node reached through the finger's path.
    void NodeTapped(SagaMap3DNode* node);
    // Whether the map is running its opening or reward moves (taps wait).
    bool inputAllowed() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void SpawnIsland(const sagamap::SectionPlan& plan, int index, bool isPreview);
    void ReadRemoteData();
    void PublishState();
    void ShowMap(bool state);
    std::optional<sagamap::SagaMapLayout> layout_;
    int totalStars_ = 0;
    int maxNode_ = 1;
    int waterIndex_ = 0, territoryIndex_ = 0, decorationIndex_ = 0;
    bool remoteRead_ = false;
    bool isOpen_ = false;
    int rewardStage_ = 0;  // for the dump: 0 none, 1 stars lighting, 2 flying, 3 unlocking, 4 done
};

}  // namespace sh::game
