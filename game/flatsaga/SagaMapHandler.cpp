/*
 * Stacks the planned sections from the bottom of the scroll panel upwards, gathers their nodes
 * into one list, and runs opening, scrolling, locks and the star reward on top of them. Whichever
 * entry point comes first builds the map through InitSagaMap; later calls reuse it, so a changed
 * star total or setting reaches the layout when InitSagaMap runs again. The reward is one long
 * routine that steers the other methods through shared flags: _isGrantingStars changes what
 * OpenMap and CloseMap do, and _isNewSectionUnlocking changes which lock GetCurrentActiveLock
 * picks. EndGrant clears both and gives input back.
 */
#include "game/flatsaga/SagaMapHandler.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/config/ABTest.h"
#include "game/core/GameManager.h"
#include "game/core/LevelIndicesHelper.h"
#include "game/core/LevelManager.h"
#include "game/flatsaga/SagaMapNode.h"
#include "game/flatsaga/SagaMapPathSection.h"
#include "game/flatsaga/SagaMapSectionLock.h"
#include "game/qa/StateDump.h"
#include "game/services/SaveManager.h"
#include "game/stars/StarSystemHost.h"

namespace sh::game {

using namespace sh::motion;

SagaMapHandler* SagaMapHandler::instance = nullptr;

namespace {
// Above the last section: the sky the map fades into.
constexpr float kTopMargin = 640;
}  // namespace

void SagaMapHandler::Awake() {
    ClaimSceneInstance(instance, this);
    PublishState();
}

void SagaMapHandler::OnDestroy() {
    // The published readers capture this object, so they are withdrawn before it goes; the fades
    // on both canvas groups are stopped for the same reason.
    StateDump::Withdraw(this);
    if (canvasGroup) DOKill(canvasGroup);
    if (_endFadeCanvasGroup) DOKill(_endFadeCanvasGroup);
    ReleaseInstance(instance, this);
}

void SagaMapHandler::PublishState() {
    StateDump::Publish(this, "flatSagaMap.open", [this] { return StateDump::Value(IsOpen()); });
    StateDump::Publish(this, "flatSagaMap.sections",
                       [this] { return StateDump::Value(static_cast<int64_t>(_pathSections.size())); });
    StateDump::Publish(this, "flatSagaMap.nodes",
                       [this] { return StateDump::Value(static_cast<int64_t>(_allNodes.size())); });
    StateDump::Publish(this, "flatSagaMap.activeNode", [this] {
        return StateDump::Value(static_cast<int64_t>(_currentNode ? _currentNode->levelNumber : 0));
    });
    StateDump::Publish(this, "flatSagaMap.lock", [this] {
        // The text is empty both when no lock is current and when the current one is not shown.
        SagaMapSectionLock* lock = GetCurrentActiveLock();
        return StateDump::Value(lock && lock->Shown() ? lock->Text_() : std::string());
    });
    StateDump::Publish(this, "flatSagaMap.grantingStars", [this] { return StateDump::Value(_isGrantingStars); });
    StateDump::Publish(this, "flatSagaMap.unlocking", [this] { return StateDump::Value(_isNewSectionUnlocking); });
    // One letter per node in level order: c cleared, a available, x active, i inactive.
    StateDump::Publish(this, "flatSagaMap.marks", [this] {
        std::string marks;
        for (SagaMapNode* node : _allNodes) marks += node ? node->MarkLetter() : '?';
        return StateDump::Value(marks);
    });
}

// Look-ups.

int SagaMapHandler::TotalStars() const {
    // Without a star host the total counts as 0, so the map can still be built. EnsureInit comes
    // before the read because the host may not have been set up yet.
    if (!StarSystemHost::instance) return 0;
    StarSystemHost::instance->EnsureInit();
    return StarSystemHost::instance->stars.GetAllCollectedStars();
}

int SagaMapHandler::SavedStars(int levelIndex) const {
    if (!StarSystemHost::instance) return 0;
    StarSystemHost::instance->EnsureInit();
    return StarSystemHost::instance->stars.GetCollectedStarsInLevel(levelIndex);
}

int SagaMapHandler::Frontier() const {
    // A missing save counts as level index 1. The clamp keeps a damaged or outdated value within
    // the known levels, but the map may hold fewer nodes than that, so callers still check against
    // _allNodes.
    return std::clamp(SaveManager::LoadInt(LevelManager::KEY_LEVEL, 1), 0, LevelIndicesHelper::kMaxLevelIndex);
}

int SagaMapHandler::LevelInPlay() const {
    GameManager* gm = GameManager::gm;
    // Before a level manager exists, the frontier stands in for the level in play.
    return gm && gm->levelManager ? gm->levelManager->level : Frontier();
}

SpriteRef SagaMapHandler::BossSprite(int levelIndex) const {
    return fetchBossSprite ? fetchBossSprite(levelIndex) : SpriteRef{};
}

SpriteRef SagaMapHandler::Sprite(const std::string& name) const {
    return fetchSprite ? fetchSprite(name) : SpriteRef{};
}

bool SagaMapHandler::IsOpen() const {
    return _mapPanel && _mapPanel->activeSelf();
}

// Building.

const flatsaga::SectionTemplate& SagaMapHandler::GetPathSectionTemplate(int nodesInSection) {
    // Scene templates win over generated ones, and a new winding path is made when neither has
    // this node count. The result is kept in generated_, so a count that comes up again reuses it.
    // The returned reference points into a vector: a later call that adds a template can
    // invalidate it, so use it before asking for another.
    for (const SagaMapPathSectionTemplates& t : sagaMapSectionTemplates)
        if (t.nodes == nodesInSection) return t.sectionTemplate;
    const int made = flatsaga::FindTemplate(generated_, nodesInSection);
    if (made >= 0) return generated_[static_cast<size_t>(made)];
    Log::Warning("saga map: no section template of ", nodesInSection, " nodes; a plain winding path is used");
    generated_.push_back(flatsaga::WindingTemplate(nodesInSection, 1.15f));
    return generated_.back();
}

SpriteRef SagaMapHandler::GetRandomBgItemSprite() {
    if (_zoneData.empty()) return {};
    // The zone is drawn first and the picture second, so zones rather than pictures share the
    // odds: a picture in a zone of 2 turns up more often than one in a zone of 10.
    const SagaMapZoneData& zone = _zoneData[static_cast<size_t>(Random::Range(0, static_cast<int>(_zoneData.size())))];
    if (zone.bgItems.empty()) return {};
    return Sprite(zone.bgItems[static_cast<size_t>(Random::Range(0, static_cast<int>(zone.bgItems.size())))]);
}

GameObject* SagaMapHandler::GetActivePathFromPreviousSection(const SagaMapPathSection* section) const {
    // The neighbour is found by position in _pathSections, so the section must already be in the
    // list; an unknown section and the first one both give null.
    auto it = std::find(_pathSections.begin(), _pathSections.end(), section);
    if (it == _pathSections.end() || it == _pathSections.begin()) return nullptr;
    return (*(it - 1))->FetchLastActivePath();
}

// Builds everything anew from the saved progress, the test settings and the star total. It may run
// again: the old section objects are destroyed and each pointer to them or their nodes is dropped
// before the new ones are made.
void SagaMapHandler::InitSagaMap() {
    _lastUnlockedNode = sagamap::SanitizeLatestUnlockedNode(
        SaveManager::LoadInt(KEY_LATEST_UNLOCKED_NODE, sagamap::kLatestUnlockedNodeDefault));
    for (SagaMapPathSection* section : _pathSections)
        if (section) world().Destroy(section->gameObject());
    _pathSections.clear();
    _allNodes.clear();
    // Cleared with the lists, since OpenMap would otherwise touch the indicator of a node from the
    // previous build.
    _currentNode = nullptr;

    const ABTestValues& settings = ABTest::Current();
    // An empty setting leaves the section list as it is, so the scene's own values serve as the
    // fallback; the same holds for the default section below.
    if (!settings.saga_map_section_data.empty()) sagamap::ParseSagaMapSections(settings.saga_map_section_data, sagaMapSections);
    if (!settings.saga_map_default_section_data.empty())
        sagamap::ParseSagaMapSectionData(settings.saga_map_default_section_data, _defaultSection);

    const int frontier = Frontier();
    const int total = TotalStars();
    // Frontier is a zero-based index while the layout and the sections take level numbers, hence
    // the + 1: index 11 is level 12.
    layout_ = sagamap::BuildLayout(sagaMapSections, _defaultSection, total, frontier + 1);

    Transform* content = scrollRect && scrollRect->content ? scrollRect->content->transform() : nullptr;
    // Running height of the sections placed so far. With heights of 1000 and 1200 the sections
    // start at 0 and 1000, and the content ends up 2200 + kTopMargin = 2840 high.
    float y = 0;
    const int colors = static_cast<int>(_sectionColors.size());
    const int zones = static_cast<int>(_zoneData.size());
    for (size_t k = 0; k < layout_.sections.size(); ++k) {
        const sagamap::SectionPlan& plan = layout_.sections[k];
        const flatsaga::SectionTemplate& shape = GetPathSectionTemplate(plan.data.nodesInSection);
        SagaMapPathSection* section = _pathSection && content ? _pathSection(content, shape, static_cast<int>(k)) : nullptr;
        if (!section) continue;
        // Lower sections draw over higher ones, so the path leaving a section through its
        // lock runs over the next one's ground.
        section->transform()->SetSiblingIndex(0);
        if (auto* rt = section->gameObject()->GetComponent<RectTransform>()) rt->anchoredPosition = {0, y};
        y += shape.height;
        section->sectionIndex = static_cast<int>(k);
        const flatsaga::SectionLook look = flatsaga::LookOfSection(static_cast<int>(k), colors, zones);
        section->zoneIndex = look.zoneIndex;
        const Color color = colors > 0 ? _sectionColors[static_cast<size_t>(look.colorIndex)] : Color::White();
        // The colour of the section below, wrapping round; adding the count first keeps the index
        // from going negative. With 4 colours, index 0 gives (0 + 4 - 1) % 4 = 3.
        const Color previous =
            colors > 0 ? _sectionColors[static_cast<size_t>((look.colorIndex + colors - 1) % colors)] : Color::White();
        const SagaMapZoneData zone = zones > 0 ? _zoneData[static_cast<size_t>(look.zoneIndex)] : SagaMapZoneData{};
        // Listed before Init, which receives this handler and may ask for the path from the
        // previous section; that look-up needs the section in the list.
        _pathSections.push_back(section);
        section->Init(plan.firstNode, frontier + 1, plan.isMaxSection, plan.data, color, previous, zone,
                      look.hasZoneDataEnded, this);
        section->AddNodesToList(_allNodes);
    }
    if (scrollRect && scrollRect->content) scrollRect->content->sizeDelta.y = y + kTopMargin;

    _currentActiveNodeIndex = LevelInPlay();
    if (!_pathSections.empty()) {
        SagaMapPathSection* last = _pathSections.back();
        last->SetLastSectionGradientColor(last->sectionColor, _lastSectionBlendColor);
    }
    // The frontier can lie beyond the last built node when the sections end earlier; then no node
    // gets the call to action.
    if (frontier >= 0 && frontier < static_cast<int>(_allNodes.size()) && _allNodes[static_cast<size_t>(frontier)])
        _allNodes[static_cast<size_t>(frontier)]->InitCTA();
    _isInitialised = true;
    Log::Info("saga map: ", _pathSections.size(), " sections, ", _allNodes.size(), " levels, ", total, " stars");
}

// Opening and scrolling.

void SagaMapHandler::OpenMap(bool openedViaButton) {
    if (!_isInitialised) InitSagaMap();
    // The panel is switched on fully transparent, so the jump to the current node is not seen;
    // ShowNextFrame makes it visible a frame later.
    if (canvasGroup) canvasGroup->alpha = 0;
    if (_mapPanel) _mapPanel->SetActive(true);
    if (_closeButton) _closeButton->SetActive(openedViaButton);
    // During a reward the new stars are held back from the counter: a total of 57 with 3 new ones
    // shows 54 until GrantStarsRoutine writes 57 at its end.
    if (_starsCount) _starsCount->SetText(std::to_string(TotalStars() - (_isGrantingStars ? newlyEarnedStars : 0)));
    SagaMapNode* current = nullptr;
    // A level past the end of the map highlights the last node instead.
    if (!_allNodes.empty())
        current = _allNodes[static_cast<size_t>(std::clamp(LevelInPlay(), 0, static_cast<int>(_allNodes.size()) - 1))];
    if (_currentNode && _currentNode != current && _currentNode->_activeNodeIndicator)
        _currentNode->_activeNodeIndicator->SetActive(false);
    _currentNode = current;
    if (_currentNode) _currentNode->SetAsActiveNode();
    // During a reward GrantStarsRoutine does the focusing and the showing itself through
    // LookAtItem, so a second focus here would compete with it.
    if (!_isGrantingStars) {
        if (scrollRect && _currentNode && _currentNode->rectTrans) scrollRect->FocusOn(_currentNode->rectTrans, 0);
        StartCoroutine(ShowNextFrame());
    }
    ScrollPositionChanged();
}

Routine SagaMapHandler::ShowNextFrame() {
    co_await NextFrame();
    if (canvasGroup) canvasGroup->alpha = 1;
}

void SagaMapHandler::CloseMap() {
    // Closing is refused while stars are being granted, because the routine is still animating
    // nodes and locks on the panel.
    if (_isGrantingStars) return;
    if (_mapPanel) _mapPanel->SetActive(false);
}

void SagaMapHandler::ScrollToNode(SagaMapNode* node, bool isInit) {
    StartCoroutine(LookAtItem(node, isInit));
}

// Jumps to the node when isInit is set and glides otherwise. It ends one frame after the focus
// starts, not when the glide is over, so a caller that needs the view at rest has to wait on its
// own.
Routine SagaMapHandler::LookAtItem(SagaMapNode* node, bool isInit) {
    co_await NextFrame();
    if (scrollRect && node && node->rectTrans)
        scrollRect->FocusOn(node->rectTrans, isInit ? 0.0f : flatsaga::FocusDuration(5));
    co_await NextFrame();
    if (canvasGroup) canvasGroup->alpha = 1;
}

void SagaMapHandler::ScrolltoLock(SagaMapSectionLock* lock) {
    if (scrollRect && lock && lock->rectTransform) scrollRect->FocusOn(lock->rectTransform, flatsaga::FocusDuration(2));
}

void SagaMapHandler::ScrollPositionChanged() {
    if (!_endFadeCanvasGroup || !scrollRect) return;
    // Stops the fade still under way, so that repeated scroll changes do not leave several fades
    // pulling at the same alpha.
    DOKill(_endFadeCanvasGroup);
    DOFade(_endFadeCanvasGroup, flatsaga::EndFadeAlpha(scrollRect->verticalNormalizedPosition()), 0.1f);
}

// Levels and locks.

int SagaMapHandler::GetMaxAvailableLevel() {
    if (!_isInitialised) InitSagaMap();
    // The node count doubles as the highest level number, as numbers start at 1: with 40 nodes,
    // IsSectionAvailable accepts 40 and refuses 41.
    return static_cast<int>(_allNodes.size());
}

bool SagaMapHandler::IsSectionAvailable(int levelNumber) {
    return GetMaxAvailableLevel() >= levelNumber;
}

SagaMapSectionLock* SagaMapHandler::GetCurrentActiveLock() const {
    // The flag affects which section's lock is current, so during a reward it has to stay set
    // until the lock has been checked. The range check covers a layout without a current lock and
    // sections that were not built.
    const int s = sagamap::CurrentLockSection(layout_, _isNewSectionUnlocking);
    if (s < 0 || s >= static_cast<int>(_pathSections.size())) return nullptr;
    return _pathSections[static_cast<size_t>(s)]->GetSectionLock();
}

void SagaMapHandler::CalculateSavedLockIndex(int newly) {
    if (!_isInitialised) InitSagaMap();
    SaveManager::SaveInt(KEY_ACTIVE_LOCK_INDEX, sagamap::CalculateSavedLockIndex(layout_, TotalStars(), newly));
}

void SagaMapHandler::SetCheckLockFlag() {
    _checkLock = true;
    CalculateSavedLockIndex(0);
}

void SagaMapHandler::UnlockNewSection() {
    if (_pathSections.empty()) return;
    // The section being opened is the last one in the list, the same one GrantStarsRoutine put
    // into its waiting state with DisableForUnlock.
    _pathSections.back()->Enable();
    Log::Info("saga map: section ", _pathSections.size(), " opens (t=", time().time, ")");
}

void SagaMapHandler::PlayButtonClicked() {
    if (!_isInitialised) InitSagaMap();
    const int level = sagamap::PlayButtonLevel(layout_, Frontier());
    // Checked before the touch blocker goes up, so a level without a node does not leave the
    // screen blocked.
    if (level < 0 || level >= static_cast<int>(_allNodes.size()) || !_allNodes[static_cast<size_t>(level)]) return;
    if (touchBlocker) touchBlocker->SetActive(true);
    // Goes through the node's own click handling, so the button and a tap on the node start a
    // level the same way.
    _allNodes[static_cast<size_t>(level)]->NodeClicked();
}

// The star reward.

Routine SagaMapHandler::GrantStars(int starCount, int clearedLevel, int previous, int newly) {
    (void)starCount;
    return GrantStarsRoutine(clearedLevel, previous, newly);
}

Routine SagaMapHandler::GrantStarsRoutine(int clearedLevel, int previous, int newly) {
    // Nothing starts while the stars fly; the map itself takes every press over it (it lies on
    // the buttons' layer), so the start screen is given back once they have landed.
    GameManager* gm = GameManager::gm;
    // The earlier value is remembered so that EndGrant switches gameplay back on only if it was on
    // before the reward.
    restoreGameplay_ = gm && gm->canStartGameplay;
    if (gm) gm->canStartGameplay = false;
    if (touchBlocker) touchBlocker->SetActive(true);
    if (!_isInitialised) InitSagaMap();
    // Set before OpenMap is called below, which reads this flag and newlyEarnedStars for the
    // counter and for leaving the focus alone. Negative star counts are treated as 0.
    _isGrantingStars = true;
    newlyEarnedStars = std::max(newly, 0);
    previouslyOwnedStars = std::max(previous, 0);
    // Stores the lock index worked out with the new stars; it is read back below to decide whether
    // a section opens.
    CalculateSavedLockIndex(newlyEarnedStars);
    co_await NextFrame();

    const int sections = static_cast<int>(_pathSections.size());
    const int saved = sagamap::SanitizeActiveLockIndex(
        SaveManager::LoadInt(KEY_ACTIVE_LOCK_INDEX, sagamap::kActiveLockIndexDefault));
    // Opening needs a section before the new one, as that is where the stars' lock sits. With 3
    // sections, index 2 waits hidden for its unlock and index 1 is reset to take the stars;
    // otherwise the last section takes them.
    if (sections > 1 && sagamap::IsNewSectionUnlocking(saved, sections)) {
        _isNewSectionUnlocking = true;
        SaveManager::SaveInt(KEY_ACTIVE_LOCK_INDEX, sections);
        _pathSections.back()->DisableForUnlock();
        _pathSections[static_cast<size_t>(sections - 2)]->Reset(newlyEarnedStars);
    } else if (sections > 0) {
        _pathSections.back()->Reset(newlyEarnedStars);
    }

    const int count = static_cast<int>(_allNodes.size());
    if (clearedLevel < 0 || clearedLevel >= count || !_allNodes[static_cast<size_t>(clearedLevel)]) {
        Log::Warning("saga map: cleared level ", clearedLevel, " is not on the map; no star reward");
        // The grant is ended before opening, so OpenMap sees a plain opening: it shows the full
        // total, focuses the current node and makes the map visible by itself.
        EndGrant();
        OpenMap(false);
        co_return;
    }
    SagaMapNode* node = _allNodes[static_cast<size_t>(clearedLevel)];
    const int frontier = Frontier();
    // Null when the frontier has no node on the map; the steps for the next level are then left
    // out.
    SagaMapNode* next = frontier >= 0 && frontier < count ? _allNodes[static_cast<size_t>(frontier)] : nullptr;
    node->ResetStars(previouslyOwnedStars, newlyEarnedStars);
    OpenMap(false);

    const bool firstHomeScreen = isFirstHomeScreen ? isFirstHomeScreen() : false;
    // Compares level numbers: with the frontier at index 12, a saved 12 shows the unlock of level
    // 13, while a saved 13 means it was dealt with earlier. The new number is saved at once,
    // before the animation, so an interrupted reward does not repeat the unlock, and one
    // suppressed on the first home screen is not made up for later.
    const bool showUnlock = _lastUnlockedNode != frontier + 1 && !firstHomeScreen;
    SaveManager::SaveInt(KEY_LATEST_UNLOCKED_NODE, frontier + 1);
    _lastUnlockedNode = frontier + 1;
    if (next && showUnlock) next->DisableForUnlock();
    Log::Info("saga map: ", newlyEarnedStars, " new stars of level ", clearedLevel + 1, " fly to the lock",
              _isNewSectionUnlocking ? " (a new section opens)" : "", " (t=", time().time, ")");

    // Each step is awaited in turn: jump to the cleared node, light its stars, fly them off, and
    // only then check the lock.
    co_await StartCoroutine(LookAtItem(node, true));
    co_await WaitForSeconds(0.8);
    co_await StartCoroutine(node->AnimateStars(previouslyOwnedStars, newlyEarnedStars));
    co_await StartCoroutine(node->SpawnFlyingStars(previouslyOwnedStars, newlyEarnedStars));
    co_await WaitForSeconds(1.2);
    // The check runs on the lock but is awaited here, which keeps touches blocked and the
    // unlocking flag set until it has finished.
    if (SagaMapSectionLock* lock = GetCurrentActiveLock()) co_await lock->StartCoroutine(lock->CheckForUnlock());

    if (next) {
        // The view moves on to the next node only when the cleared level was the one just before
        // the frontier: clearing index 11 with the frontier at 12 glides to 12, while replaying
        // index 3 stays on 3.
        const bool follows = frontier == clearedLevel + 1;
        co_await StartCoroutine(LookAtItem(follows ? next : node, false));
        // LookAtItem returns while the glide is still running, so this pause lets it settle before
        // the next node opens.
        co_await WaitForSeconds(1.0);
        if (showUnlock) next->EnableForUnlock();
    }
    if (_starsCount) _starsCount->SetText(std::to_string(TotalStars()));
    EndGrant();
}

// Both ways out of GrantStarsRoutine come through here; an exit that skipped it would leave
// touches blocked, gameplay off and CloseMap refusing.
void SagaMapHandler::EndGrant() {
    _isGrantingStars = false;
    _isNewSectionUnlocking = false;
    if (touchBlocker) touchBlocker->SetActive(false);
    if (restoreGameplay_ && GameManager::gm) GameManager::gm->canStartGameplay = true;
    restoreGameplay_ = false;
}

}  // namespace sh::game
