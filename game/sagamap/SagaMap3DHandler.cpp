/*
 * Plans the level map from the player's progress, spawns it as islands along z, opens it and plays
 * the star reward after a cleared level. InitSagaMap takes the star total and frontier once, and
 * the layout, the nodes and the lock index then work from that snapshot. OpenMap, GrantStars and
 * PlayButtonClicked build the map themselves when it isn't there yet. Node indexes count from 0,
 * while the stored unlock value and event names count from 1. While _isGrantingStars is set, the
 * reward coroutine owns the camera and the input, and the click handlers do nothing.
 */
#include "game/sagamap/SagaMap3DHandler.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/TextMesh.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/levelmenu/LevelMenuManager.h"
#include "game/qa/StateDump.h"
#include "game/sagamap/SagaMap3DInput.h"
#include "game/sagamap/SagaMap3DNode.h"
#include "game/services/SaveManager.h"
#include "game/stars/StarRules.h"
#include "game/stars/StarSystemHost.h"

namespace sh::game {

using namespace sh::motion;

SagaMap3DHandler* SagaMap3DHandler::instance = nullptr;

void SagaMap3DHandler::Awake() {
    ClaimSceneInstance(instance, this);
    PublishState();
}

void SagaMap3DHandler::OnDestroy() {
    // The published functions capture this, so they must be gone before the object is.
    StateDump::Withdraw(this);
    ReleaseInstance(instance, this);
}

// What the map reads of the player's progress.

int SagaMap3DHandler::Frontier() const {
    // The menu's value wins when there is one; otherwise a missing save counts as level 1 and a
    // negative one as 0. The result also serves as an index into _allNodes.
    if (levelMenu) return levelMenu->Frontier();
    return std::max(SaveManager::LoadInt(LevelManager::KEY_LEVEL, 1), 0);
}

namespace {
// The star table as the star system will have it: its own once it runs, else the saved one
// reconciled the same way (the level sequence asks for the map's size before stars start).
const stars::LevelStars& StarTable(int frontier, stars::LevelStars& scratch) {
    // The result refers either to the host's table or to the caller's scratch, so scratch must
    // outlive it.
    StarSystemHost* host = StarSystemHost::instance;
    if (host && host->stars.IsInitialised()) return host->stars.levelStars;
    scratch = stars::LevelStars{{stars::StarInfo{}}};
    if (SaveManager::KeyExists(StarSystem::KEY_STAR_DATA))
        stars::ParseStarTable(SaveManager::LoadString(StarSystem::KEY_STAR_DATA, ""), scratch);
    stars::ReconcileStarTable(scratch, frontier, SaveManager::LoadBool(StarSystem::KEY_STAR_ENABLED, false));
    return scratch;
}
}  // namespace

int SagaMap3DHandler::TotalStars() const {
    stars::LevelStars scratch;
    return stars::GetAllCollectedStars(StarTable(Frontier(), scratch));
}

int SagaMap3DHandler::StarsInLevel(int levelIndex) const {
    stars::LevelStars scratch;
    return stars::GetCollectedStarsInLevel(StarTable(Frontier(), scratch), levelIndex);
}

void SagaMap3DHandler::ReadRemoteData() {
    if (remoteRead_) return;
    // Set before parsing, so a text that can't be used is tried, and logged, once.
    remoteRead_ = true;
    // An empty remote text keeps the scene's data; an unusable one does too, with a log line.
    sagamap::ParseSagaMapSections(remoteSectionData, _sectionData);
    sagamap::ParseSagaMapSectionData(remoteDefaultSectionData, _defaultSection);
}

const sagamap::SagaMapLayout& SagaMap3DHandler::Layout() {
    // Once the islands stand, the plan must match them, so it is frozen. Before that each call
    // plans again from current progress and replaces layout_, so don't hold the reference across
    // calls.
    if (_isInitialised && layout_) return *layout_;
    ReadRemoteData();
    layout_ = sagamap::BuildLayout(_sectionData, _defaultSection, TotalStars(), Frontier() + 1);
    return *layout_;
}

int SagaMap3DHandler::GetMaxAvailableLevel() {
    if (_isInitialised) return static_cast<int>(_allNodes.size());
    return Layout().nodeCount;
}

// Colours.

Color SagaMap3DHandler::FetchColor(int index) const {
    return sagamap::WaterColorAt(_waterColors, _defaultWaterColor, multicoloredWater, index);
}

Color SagaMap3DHandler::FetchTerritoryColor(int index) const {
    return sagamap::TerritoryColorAt(territoryColorMode, _unoccupiedTerritoryColors, unoccupiedTerritoryGreyColor,
                                     unoccupiedTerritoryRedColor, index);
}

std::shared_ptr<Material> SagaMap3DHandler::FetchPlatformMaterial(bool isStartPlatform) const {
    // The start platform has a look of its own only in the textured mode; green and blue use one
    // material for both.
    switch (sagamap::PlatformLookFor(occupiedColorMode)) {
        case sagamap::PlatformLook::Green: return _greenPlatform;
        case sagamap::PlatformLook::Blue: return _bluePlatform;
        case sagamap::PlatformLook::Textured: break;
    }
    return isStartPlatform ? _texturedPlatform_StartPlatform : _texturedPlatform;
}

void SagaMap3DHandler::UpdateMapColors() {
    using S = sagamap::SagaMap3DColorSetter;
    _mapColorSetter.InitJsonData(remoteIslandColors, remoteWaterColors);
    _mapColorSetter.SetColor(S::KEY_UNOCCUPIED_TERRITORY_GREY_COLOR, unoccupiedTerritoryGreyColor);
    _mapColorSetter.SetColor(S::KEY_UNOCCUPIED_TERRITORY_RED_COLOR, unoccupiedTerritoryRedColor);
    _mapColorSetter.SetColor(S::KEY_UNOCCUPIED_TERRITORY_MULTI_COLORS, _unoccupiedTerritoryColors);
    const std::pair<const char*, Material*> mats[] = {
        {S::KEY_OCCUPIED_TERRITORY_BLUE_COLOR, _occupiedTerritoryBlueMat.get()},
        {S::KEY_OCCUPIED_TERRITORY_GREEN_COLOR, _occupiedTerritoryGreenMat.get()},
        {S::KEY_ISLAND_BASE_COLOR, _islandBaseMat.get()},
        {S::KEY_NODE_BASE_COLOR, _nodeBaseMat.get()},
        {S::KEY_NODE_INACTIVE_COLOR, _nodeInactiveMat.get()},
        {S::KEY_NODE_ACTIVE_COLOR, _nodeActiveMat.get()},
        {S::KEY_NODE_AVAILABLE_COLOR, _nodeAvailableMat.get()},
        {S::KEY_NODE_CLEARED_COLOR, _nodeClearedMat.get()},
        {S::KEY_NODE_LINK_INACTIVE_COLOR, _nodeLinkInactiveMat.get()},
        {S::KEY_NODE_LINK_ACTIVE_COLOR, _nodeLinkActiveMat.get()},
    };
    // This loop must finish before the platform colours are copied below, or they would take the
    // old values. A material that isn't set is skipped.
    for (const auto& [key, mat] : mats)
        if (mat) _mapColorSetter.SetColor(key, mat->color);
    // The blue and green platform looks follow the occupied territory colours.
    if (_bluePlatform && _occupiedTerritoryBlueMat) _bluePlatform->color = _occupiedTerritoryBlueMat->color;
    if (_greenPlatform && _occupiedTerritoryGreenMat) _greenPlatform->color = _occupiedTerritoryGreenMat->color;
    _mapColorSetter.SetColor(S::KEY_WATER_MULTI_COLORS, _waterColors);
    _mapColorSetter.SetColor(S::KEY_WATER_DEFAULT_COLOR, _defaultWaterColor);
}

// Templates.

SagaMap3DHandler::NodeTemplate SagaMap3DHandler::GetNodeTemplate(bool isStartOrEndNode, bool direction) const {
    const SagaMap3DNodePosition p = isStartOrEndNode ? SagaMap3DNodePosition::MiddleNode
                                    : direction      ? SagaMap3DNodePosition::LeftNode
                                                     : SagaMap3DNodePosition::RightNode;
    // find leaves the map untouched for an absent position; the caller gets an empty template and
    // must allow for it.
    auto it = _nodeDataDictionary.find(p);
    return it == _nodeDataDictionary.end() ? NodeTemplate{} : it->second;
}

SagaMap3DHandler::NodeTemplate SagaMap3DHandler::GetEdgeSection(bool isEnd) const {
    auto it = _nodeDataDictionary.find(isEnd ? SagaMap3DNodePosition::EndSection : SagaMap3DNodePosition::StartSection);
    return it == _nodeDataDictionary.end() ? NodeTemplate{} : it->second;
}

// Building.

void SagaMap3DHandler::SpawnIsland(const sagamap::SectionPlan& plan, int index, bool isPreview) {
    // Without a template or holder nothing is spawned and _placementOffset stays put, so the map
    // ends up with no nodes, a case OpenMap returns early on.
    if (!sagaMap3dIslandTemplate || !_mapHolder) return;
    SagaMap3DIsland* island = sagaMap3dIslandTemplate(_mapHolder);
    if (!island) return;
    island->gameObject()->SetName(isPreview ? "PreviewIsland" : "Island_" + std::to_string(index + 1));
    island->transform()->SetLocalPosition({0, 0, _placementOffset});
    island->_isPreview = isPreview;
    // Indexes wrap round their lists, so there may be more islands than colours or decorations.
    waterIndex_ = sagamap::CycledIndex(index, static_cast<int>(_waterColors.size()));
    territoryIndex_ = sagamap::CycledIndex(index, static_cast<int>(_unoccupiedTerritoryColors.size()));
    decorationIndex_ = sagamap::CycledIndex(index, static_cast<int>(_bgItemsList.size()));
    const BgItems* items = _bgItemsList.empty() ? nullptr : &_bgItemsList[static_cast<size_t>(decorationIndex_)];
    // The water runs towards the colour at the next index, where the next island starts. With 4
    // colours the fourth island asks for index 4, so WaterColorAt has to take an index one past
    // the end.
    const Color start = FetchColor(waterIndex_), end = FetchColor(waterIndex_ + 1);
    // A preview gets 0 as its max node and counts as neither the max section nor available,
    // whatever its plan says.
    island->Init(plan.firstNode, isPreview ? 0 : maxNode_, plan.isMaxSection && !isPreview, items, plan.data, this,
                 start, end, FetchTerritoryColor(territoryIndex_), !isPreview && plan.isAvailable);
    // The preview stays out of _allNodes and _islands, so level counts, lock lookups and the dump
    // leave it out.
    if (isPreview) {
        _dummyIsland = island;
        if (SagaMap3DIslandLock* lock = island->GetIslandLock()) {
            island->SetWaterColor(lock->_dummyWater.renderer, end, end);
            if (lock->_dummyWater.transform) lock->_dummyWater.transform->gameObject()->SetActive(true);
        }
    } else {
        island->AddNodesToList(_allNodes);
        _islands.push_back(island);
    }
    // Both the island's own offset and the gap count: from 0, an offset of 50 and a gap of 10 put
    // the next one at 60. The island's offset is read after its Init has run.
    _placementOffset += island->_placementOffset + _distanceBetweenIslands;
}

void SagaMap3DHandler::InitSagaMap() {
    // Has to come first: once the host is initialised, StarTable reads its live table instead of
    // the saved one.
    if (StarSystemHost::instance) StarSystemHost::instance->EnsureInit();
    UpdateMapColors();
    _nodeDataDictionary.clear();
    for (const SagaMap3DNodeData& d : _sagaMapNodeData) _nodeDataDictionary[d.nodePosition] = d.nodeTemplate;
    totalStars_ = TotalStars();
    // Turns the frontier's index into a count: frontier 7 means 8 nodes up to and including it.
    maxNode_ = Frontier() + 1;
    _lastUnlockedNode = sagamap::SanitizeLatestUnlockedNode(
        SaveManager::LoadInt(sagamap::KEY_LATEST_UNLOCKED_NODE, sagamap::kLatestUnlockedNodeDefault));
    // The old islands are destroyed while the lists still name them, which lets the map be built
    // again.
    for (SagaMap3DIsland* island : _islands) world().Destroy(island->gameObject());
    if (_dummyIsland) world().Destroy(_dummyIsland->gameObject());
    _islands.clear();
    _allNodes.clear();
    _dummyIsland = nullptr;
    _placementOffset = 0;
    // Cleared during the rebuild, so Layout and GetMaxAvailableLevel don't answer from half-filled
    // lists.
    _isInitialised = false;
    ReadRemoteData();
    layout_ = sagamap::BuildLayout(_sectionData, _defaultSection, totalStars_, maxNode_);
    for (size_t i = 0; i < layout_->sections.size(); ++i)
        SpawnIsland(layout_->sections[i], static_cast<int>(i), false);
    // Spawned last, with the next index, so it follows the real islands in place and colour.
    SpawnIsland(layout_->preview, static_cast<int>(layout_->sections.size()), true);

    GameManager* gm = GameManager::gm;
    _currentActiveNodeIndex = gm && gm->levelManager ? gm->levelManager->level : Frontier();
    if (!_islands.empty()) {
        SagaMap3DIsland* first = _islands.front();
        first->SetDummyWater(first->startColor);
        first->EnableDummyWater();
        _firstIsland = first->transform();
    }
    _isInitialised = true;
    // maxNode_ - 1 is the frontier again; the check covers a map with fewer nodes than the
    // player's progress.
    if (static_cast<int>(_allNodes.size()) >= maxNode_) _allNodes[static_cast<size_t>(maxNode_ - 1)]->InitCTA();
    _lastIslandOffset = _placementOffset - _lastIslandNegativeOffset;
    if (_mapInput && _sagaMapCamera && _firstIsland)
        _mapInput->Init(_firstIsland, _sagaMapCamera, 0, _lastIslandOffset, this);
    Log::Info("SagaMap: ", _islands.size(), " islands, ", _allNodes.size(), " levels, ", totalStars_, " stars");
}

// Opening.

void SagaMap3DHandler::ShowMap(bool state) {
    if (_mapRoot) _mapRoot->SetActive(state);
    if (_mapCanvas) _mapCanvas->SetActive(state);
    if (_sagaMapCamera) _sagaMapCamera->SetEnabled(state);
}

bool SagaMap3DHandler::IsMapActive() const { return _mapRoot && _mapRoot->activeInHierarchy(); }

void SagaMap3DHandler::OpenMap(bool openedViaButton) {
    (void)openedViaButton;
    if (_sagaMapTouchBlocker) _sagaMapTouchBlocker->SetActive(true);
    // Later openings reuse the built map, so the star text shows the total from the last
    // InitSagaMap.
    if (!_isInitialised) InitSagaMap();
    ShowMap(true);
    isOpen_ = true;
    if (starsTotalText) starsTotalText->SetText(std::to_string(totalStars_));
    if (setCanStartGameplay) setCanStartGameplay(false);
    if (setCanvasesForSagaMap) setCanvasesForSagaMap(true);
    // During a reward input and Play stay off here; GrantStars turns them on when it ends.
    ToggleInput(!_isGrantingStars);
    if (_playButton) _playButton->SetActive(!_isGrantingStars);
    if (_allNodes.empty()) return;
    // A level beyond the map falls back to the last node: 12 with 10 nodes gives 9.
    const int at = std::clamp(_currentActiveNodeIndex, 0, static_cast<int>(_allNodes.size()) - 1);
    _currentNode = _allNodes[static_cast<size_t>(at)];
    _currentNode->SetAsActiveNode();
    // A running reward pans to its own nodes, so a pan from here would compete with it.
    if (!_isGrantingStars && _mapInput) _mapInput->PanToObject(_currentNode->transform());
}

// Camera.

Routine SagaMap3DHandler::LookAtItem(SagaMap3DNode* node, bool isInit) {
    if (!node && !_islands.empty()) node = _islands.front()->GetNodeAtIndex(0);
    if (!node || !_mapInput) co_return;
    if (isInit) {
        _mapInput->PanToObject(node->transform());
    } else {
        // Pan and wait both last one second, so awaiting the routine means the pan is over; change
        // them together.
        _mapInput->PanToObject(node->transform(), 1.0f, Ease::OutQuad);
        co_await WaitForSeconds(1.0);
    }
}

Routine SagaMap3DHandler::ScrollToNode(SagaMap3DNode* node, bool isInit) {
    co_await StartCoroutine(LookAtItem(node, isInit));
}

void SagaMap3DHandler::ScrolltoLock(SagaMap3DIslandLock* lock) {
    if (lock && lock->_endPlatform && _mapInput) _mapInput->PanToObject(lock->_endPlatform, 1.0f, Ease::Linear);
}

void SagaMap3DHandler::ToggleInput(bool state) {
    if (_mapInput) _mapInput->ToggleInteractability(state);
}

bool SagaMap3DHandler::inputAllowed() const { return _mapInput && _mapInput->_canPan; }

// Locks.

SagaMap3DIslandLock* SagaMap3DHandler::GetCurrentActiveLock() const {
    if (_islands.empty()) return nullptr;
    const size_t c = _islands.size();
    // During a section unlock the newest island is already in the list, so the lock being opened
    // is on the one before it: index 1 of 3 islands instead of 2. The c > 1 test keeps c - 2 from
    // wrapping round.
    SagaMap3DIsland* island = _isNewSectionUnlocking && c > 1 ? _islands[c - 2] : _islands[c - 1];
    return island->GetIslandLock();
}

int SagaMap3DHandler::GetIslandIndex(const SagaMap3DIsland* island) const {
    const auto it = std::find(_islands.begin(), _islands.end(), island);
    return it == _islands.end() ? -1 : static_cast<int>(it - _islands.begin());
}

const sagamap::SagaMapSectionData* SagaMap3DHandler::GetPreviousIslandData(const SagaMap3DIsland* island) const {
    const int i = GetIslandIndex(island);
    // Null for the first island, and for one not in the list, whose index is -1.
    return i > 0 ? &_islands[static_cast<size_t>(i - 1)]->data : nullptr;
}

void SagaMap3DHandler::CalculateSavedLockIndex(int newly) {
    const sagamap::SagaMapLayout& layout = Layout();
    const int index = sagamap::CalculateSavedLockIndex(layout, _isInitialised ? totalStars_ : TotalStars(), newly);
    SaveManager::SaveInt(sagamap::KEY_ACTIVE_LOCK_INDEX, index);
}

void SagaMap3DHandler::SetCheckLockFlag() { CalculateSavedLockIndex(0); }

// The star reward.

void SagaMap3DHandler::StartGrantStars(int starCount, int clearedLevel, int previous, int newly) {
    // Set ahead of the coroutine, so an OpenMap that comes before its first step already leaves
    // input and Play off.
    _isGrantingStars = true;
    StartCoroutine(GrantStars(starCount, clearedLevel, previous, newly));
}

Routine SagaMap3DHandler::GrantStars(int starCount, int clearedLevel, int previous, int newly) {
    (void)starCount;
    if (setCanStartGameplay) setCanStartGameplay(false);
    ToggleInput(false);
    // The nodes must exist before one of them is indexed, and the lock index below is worked out
    // from the built layout.
    if (!_isInitialised) InitSagaMap();
    _isGrantingStars = true;
    previouslyOwnedStars = previous;
    newlyEarnedStars = newly;
    rewardStage_ = 1;
    CalculateSavedLockIndex(newly);
    co_await NextFrame();

    const int c = static_cast<int>(_islands.size());
    const int saved = sagamap::SanitizeActiveLockIndex(
        SaveManager::LoadInt(sagamap::KEY_ACTIVE_LOCK_INDEX, sagamap::kActiveLockIndexDefault));
    if (c > 0) {
        // A new section means the lock to open sits on the second to last island.
        // IsNewSectionUnlocking must not say yes for a single island, since c - 2 would be
        // negative.
        if (sagamap::IsNewSectionUnlocking(saved, c)) {
            _isNewSectionUnlocking = true;
            SaveManager::SaveInt(sagamap::KEY_ACTIVE_LOCK_INDEX, c);
            _islands[static_cast<size_t>(c - 2)]->ResetForUnlock();
        } else {
            _islands[static_cast<size_t>(c - 1)]->ResetForUnlock();
        }
    }
    const int count = static_cast<int>(_allNodes.size());
    if (clearedLevel < 0 || clearedLevel >= count) {
        Log::Warning("SagaMap: cleared level ", clearedLevel, " is not on the map; no star reward shown");
        // The flag is dropped before OpenMap here, so the map opens as usual, with input and Play
        // on.
        _isGrantingStars = false;
        rewardStage_ = 0;
        OpenMap(false);
        co_return;
    }
    SagaMap3DNode* node = _allNodes[static_cast<size_t>(clearedLevel)];
    const int frontier = Frontier();
    // Null when the player has passed the last node on the map, in which case the unlock part is
    // skipped.
    SagaMap3DNode* next = frontier < count ? _allNodes[static_cast<size_t>(frontier)] : nullptr;
    // Comes before the map is shown, so the new stars don't appear ahead of their animation.
    node->ResetStars(previous, newly);
    OpenMap(false);

    const bool firstHomeScreen = levelMenu && levelMenu->isFirstLaunch();
    // The saved value counts from 1. With frontier 5 and 6 saved, that node was already unlocked
    // and a replay shows no unlock; on the first launch it is left out as well.
    const bool showUnlock = _lastUnlockedNode != frontier + 1 && !firstHomeScreen;
    // Saved before anything plays, so a reward cut short does not show the same unlock again.
    SaveManager::SaveInt(sagamap::KEY_LATEST_UNLOCKED_NODE, frontier + 1);
    _lastUnlockedNode = frontier + 1;
    SagaMap3DNode* previousNode = frontier >= 1 && frontier - 1 < count ? _allNodes[static_cast<size_t>(frontier - 1)] : nullptr;
    SagaMap3DNodeLink* previousLink =
        previousNode && previousNode->_nodeReferences ? previousNode->_nodeReferences->_nodeLink : nullptr;
    // The link only joins nodes of one island.
    if (previousLink && next && next->_island != previousNode->_island) previousLink = nullptr;
    // Link and node go back to their locked look before the camera moves; FillActiveLink and
    // EnableForUnlock bring them back later.
    if (next && showUnlock) {
        if (previousLink) previousLink->DisableActiveLink();
        next->DisableForUnlock();
        node->EnableZoneForUnlock(false);
        next->EnableZoneForUnlock(true);
    }
    if (_mapInput) _mapInput->PanToObject(node->transform());
    co_await WaitForSeconds(1.0);

    co_await StartCoroutine(node->AnimateStars(previous));
    rewardStage_ = 2;
    co_await StartCoroutine(node->SpawnFlyingStars(previous));
    rewardStage_ = 3;

    if (next) {
        // After clearing level index 4 with the frontier at 5, the camera moves on to the new
        // node; replaying index 2 keeps it on the replayed one.
        SagaMap3DNode* focus = frontier == clearedLevel + 1 ? next : node;
        if (_mapInput) _mapInput->PanToObject(focus->transform(), 1.0f, Ease::OutQuad);
        co_await WaitForSeconds(1.0);
        if (showUnlock) {
            if (previousLink) {
                previousLink->FillActiveLink(0.5f, nullptr);
                // Matches the 0.5 given to FillActiveLink, so the unlock feedback follows the
                // finished link.
                co_await WaitForSeconds(0.5);
            }
            if (next->_nodeReferences) next->_nodeReferences->UnlockFeedback(nullptr);
            co_await WaitForSeconds(0.2);
            next->EnableForUnlock();
            onNodeUnlocked.Emit();
            node->DisableZoneForUnlock(false);
            next->DisableZoneForUnlock(true);
        }
    }
    _isGrantingStars = false;
    _isNewSectionUnlocking = false;
    rewardStage_ = 4;
    ToggleInput(true);
    if (_playButton) _playButton->SetActive(true);
}

// Starting a level.

void SagaMap3DHandler::PlayButtonClicked() {
    if (_isGrantingStars) return;
    if (!_isInitialised) InitSagaMap();
    // The index counts from 0 and the event name from 1: index 4 is reported as Level_5.
    const int level = sagamap::PlayButtonLevel(Layout(), Frontier());
    if (level < 0 || level >= static_cast<int>(_allNodes.size())) return;
    AdsAnalyticsService::Instance().DesignEvent(
        "SagaMap:LevelPlayedThroughPlayButton:Level_" + std::to_string(level + 1), 0);
    ToggleInput(false);
    _allNodes[static_cast<size_t>(level)]->NodeClicked(true);
}

void SagaMap3DHandler::NodeTapped(SagaMap3DNode* node) {
    if (!node || _isGrantingStars) return;
    node->NodeClicked(false);
}

void SagaMap3DHandler::StartLevel(int levelNumber) {
    if (levelMenu) levelMenu->LevelButtonClicked(levelNumber);
}

// The dump.

void SagaMap3DHandler::PublishState() {
    // Functions are published rather than values, so a dump can report the state of the moment.
    StateDump::Publish(this, "sagaMap.open", [this] { return StateDump::Value(IsMapActive()); });
    StateDump::Publish(this, "sagaMap.islands",
                       [this] { return StateDump::Value(static_cast<int64_t>(_islands.size())); });
    StateDump::Publish(this, "sagaMap.nodes", [this] {
        std::vector<int64_t> nodes;
        for (SagaMap3DIsland* i : _islands) nodes.push_back(i->data.nodesInSection);
        return StateDump::Value(nodes);
    });
    // Reports 0 until the map is built, where GetMaxAvailableLevel would plan a layout.
    StateDump::Publish(this, "sagaMap.maxAvailableLevel",
                       [this] { return StateDump::Value(static_cast<int64_t>(_isInitialised ? _allNodes.size() : 0)); });
    StateDump::Publish(this, "sagaMap.totalStars", [this] { return StateDump::Value(static_cast<int64_t>(totalStars_)); });
    StateDump::Publish(this, "sagaMap.lock", [this] {
        SagaMap3DIslandLock* lock = GetCurrentActiveLock();
        if (!lock || !lock->IsShown()) return StateDump::Value(std::string("none"));
        return StateDump::Value(sagamap::LockText(lock->_starCount, lock->Requirement()));
    });
    StateDump::Publish(this, "sagaMap.bridges", [this] {
        int64_t n = 0;
        for (SagaMap3DIsland* i : _islands) n += i->GetIslandLock() && i->GetIslandLock()->BridgeShown();
        return StateDump::Value(n);
    });
    StateDump::Publish(this, "sagaMap.nodeStates", [this] {
        std::string s;
        for (SagaMap3DNode* n : _allNodes) {
            if (!s.empty()) s += ",";
            s += n->StateName();
        }
        return StateDump::Value(s);
    });
    StateDump::Publish(this, "sagaMap.stars", [this] {
        std::vector<int64_t> lit;
        for (SagaMap3DNode* n : _allNodes) lit.push_back(n->LitStars());
        return StateDump::Value(lit);
    });
    StateDump::Publish(this, "sagaMap.reward", [this] {
        // Indexed by rewardStage_, so the order must follow the values GrantStars sets.
        static const char* kStages[] = {"none", "stars", "flying", "unlocking", "done"};
        return StateDump::Value(std::string(kStages[std::clamp(rewardStage_, 0, 4)]));
    });
    StateDump::Publish(this, "sagaMap.cameraZ", [this] {
        return StateDump::Value(static_cast<double>(_sagaMapCamera ? _sagaMapCamera->transform()->position().z : 0));
    });
}

}  // namespace sh::game
