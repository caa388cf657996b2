/*
 * Turns a level's progress into what its node shows on the map, and plays the star and unlock
 * effects on it. Init reads saved stars and the frontier from the handler, reached through the
 * path section, lets LookOfNode decide the look and applies it to the child objects. For newly
 * earned stars, ResetStars first rolls the display back, then AnimateStars lights them here while
 * SpawnFlyingStars sends copies to the current lock. DisableForUnlock and EnableForUnlock are the
 * before and after of an unlock.
 */
#include "game/flatsaga/SagaMapNode.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/flatsaga/FlatSagaRules.h"
#include "game/flatsaga/SagaMapHandler.h"
#include "game/flatsaga/SagaMapPathSection.h"
#include "game/flatsaga/SagaMapSectionLock.h"
#include "game/levelmenu/LevelMenuManager.h"
#include "game/sagamap/SagaMapSections.h"
#include "game/stars/StarData.h"
#include "game/ui/ButtonAnimator.h"

namespace sh::game {

using namespace sh::motion;

namespace {
SagaMapHandler* HandlerOf(const SagaMapPathSection* path) {
    return path ? path->handler : nullptr;
}

void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void SagaMapNode::Init(int number, bool unlocked, bool isBonus, SagaMapSectionLock* lock, SagaMapPathSection* path,
                       GameObject* activePath) {
    levelNumber = number;
    isUnlocked = unlocked;
    _isBonus = isBonus;
    _sectionLock = lock;
    _path = path;
    _activePath = activePath;
    // InitCTA and KillTween return to this scale, so Init must run while the node is at rest, not
    // in mid-pulse. The x scale serves for y as well.
    _originalScale = transform()->localScale().x;
    SagaMapHandler* handler = HandlerOf(path);
    if (_levelNumberText) _levelNumberText->SetText(std::to_string(number));
    gameObject()->SetName("Node_" + std::to_string(number));  // QA taps find a level by its number

    // Numbers are 1-based here and 0-based in the handler: node 5 asks for the stars at index 4,
    // and a frontier index of 4 becomes number 5. Without a handler, level 1 is the frontier and
    // no stars are saved.
    const int saved = handler ? handler->SavedStars(number - 1) : 0;
    const int frontierNumber = handler ? handler->Frontier() + 1 : 1;
    const flatsaga::NodeLook look = flatsaga::LookOfNode(number, unlocked, isBonus, saved, frontierNumber);
    SetActive(bonusIcon, look.bonusIcon);
    if (_bossImage && look.bossIcon && handler) _bossImage->sprite = handler->BossSprite(number - 1);
    // No icon to show for a level without a boss picture.
    SetActive(_bossIcon, look.bossIcon && _bossImage && _bossImage->sprite);
    // Stars are set both ways, so a repeated Init leaves none lit by mistake: with litStars 2,
    // indexes 0 and 1 go on and index 2 goes off.
    for (size_t i = 0; i < _stars.size(); ++i)
        if (_stars[i]) _stars[i]->ToggleStarState(static_cast<int>(i) < look.litStars);
    SetActive(_starHolder, look.starHolder);
    SetActive(_overlay, look.lockCover);
    if (buttonAnimator) buttonAnimator->canBeClicked = look.clickable;
    SetActive(_clearedNodeIndicator, look.mark == sagamap::NodeState::Cleared);
    SetActive(_availableNodeIndicator, look.mark == sagamap::NodeState::Available);
    SetActive(_activeNodeIndicator, false);
    // Init can light the path piece but does not put it out; SagaMapPathSection::Init darkens its
    // pieces before it sets up its nodes.
    if (look.litPath) SetActive(_activePath, true);
}

void SagaMapNode::InitCTA() {
    Transform* t = transform();
    // A pulse already running would compete with the new one, and starting from the resting scale
    // keeps the peak at 1.15 times it.
    DOKill(t);
    t->SetLocalScale(Vec3(_originalScale, _originalScale, 1));
    DOScale(t, Vec3(_originalScale * 1.15f, _originalScale * 1.15f, 1), 0.75f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    pulsing_ = true;
}

void SagaMapNode::KillTween() {
    Transform* t = transform();
    // Killing the pulse can leave the scale anywhere between 1 and 1.15 times the original, hence
    // the reset that follows.
    DOKill(t);
    t->SetLocalScale(Vec3(_originalScale, _originalScale, 1));
    pulsing_ = false;
}

void SagaMapNode::OnDestroy() {
    // The pulse loops without end, so it has to be stopped before the transform it drives goes
    // away.
    DOKill(transform());
}

void SagaMapNode::NodeClicked() {
    if (!isUnlocked) return;
    Log::Info("saga map: level ", levelNumber, " chosen");
    if (LevelMenuManager::instance) LevelMenuManager::instance->LevelButtonClicked(levelNumber);
}

// Switches the given mark on and the other two off; null switches all three off.
void SagaMapNode::ShowMark(GameObject* mark) {
    for (GameObject* m : {_clearedNodeIndicator, _availableNodeIndicator, _activeNodeIndicator})
        SetActive(m, m == mark);
}

// Leaves the other marks as they were. MarkName tests the active mark first, so active wins over a
// cleared or available mark still showing.
void SagaMapNode::SetAsActiveNode() {
    SetActive(_activeNodeIndicator, true);
}

void SagaMapNode::ResetStars(int previouslyOwned, int newlyEarned) {
    // A negative count would turn into a huge index in the cast to size_t, so it is taken as 0.
    // With one star owned before, indexes 1 and 2 go dark and index 0 is left alone.
    const int from = std::max(previouslyOwned, 0);
    for (size_t i = static_cast<size_t>(from); i < _stars.size(); ++i)
        if (_stars[i]) _stars[i]->ToggleStarState(false);
    SagaMapHandler* handler = HandlerOf(_path);
    if (SagaMapSectionLock* lock = handler ? handler->GetCurrentActiveLock() : nullptr) lock->ResetStars(newlyEarned);
}

Routine SagaMapNode::AnimateStars(int previouslyOwned, int newlyEarned) {
    SetActive(_starHolder, true);
    SetActive(_bossIcon, false);
    const int from = std::max(previouslyOwned, 0);
    // One star owned and two earned give from = 1 and to = 3, so indexes 1 and 2 light up. Earning
    // more than the row can hold stops at its end.
    const int to = std::min(from + std::max(newlyEarned, 0), static_cast<int>(_stars.size()));
    for (int i = from; i < to; ++i) {
        if (StarData* star = _stars[static_cast<size_t>(i)]) star->ActivateStar();
        co_await WaitForSeconds(0.3);
    }
}

Routine SagaMapNode::SpawnFlyingStars(int previouslyOwned, int newlyEarned) {
    // Gives AnimateStars a head start. If both begin together with no stars owned, star index 2
    // lights at about 0.6 s and its copy leaves at about 1.3 s.
    co_await WaitForSeconds(0.8);
    SagaMapHandler* handler = HandlerOf(_path);
    const int from = std::max(previouslyOwned, 0);
    const int to = std::min(from + std::max(newlyEarned, 0), static_cast<int>(_stars.size()));
    for (int i = from; i < to; ++i) {
        // Looked up again for each star, because the current lock may change during the waits.
        SagaMapSectionLock* lock = handler ? handler->GetCurrentActiveLock() : nullptr;
        StarData* star = _stars[static_cast<size_t>(i)];
        Transform* lit = star ? star->GetActiveStar() : nullptr;
        auto* litRect = lit ? lit->gameObject()->GetComponent<RectTransform>() : nullptr;
        if (lock && litRect && _flyingStar && lock->_starParent) {
            RectTransform* flying = _flyingStar(lock->_starParent);
            auto* space = lock->_starParent->gameObject()->GetComponent<RectTransform>();
            if (flying && space) {
                // Starts where the lit star is, in the lock's space.
                flying->anchoredPosition = space->LocalToCanvas().Inverse().Apply(litRect->CanvasCenter());
                lock->CollectStar(flying);
            }
        }
        co_await WaitForSeconds(0.25);
    }
}

void SagaMapNode::EnableForUnlock() {
    SagaMapHandler* handler = HandlerOf(_path);
    SetActive(_activePath, true);
    const bool inPlay = handler && handler->LevelInPlay() == levelNumber - 1;
    ShowMark(inPlay ? _activeNodeIndicator : _availableNodeIndicator);
    // A bonus node in play therefore shows two marks, and MarkName still reports it as active.
    if (_isBonus) SetActive(_availableNodeIndicator, true);
    InitCTA();
}

void SagaMapNode::DisableForUnlock() {
    ShowMark(nullptr);
    SetActive(_activePath, false);
    KillTween();
}

const char* SagaMapNode::MarkName() const {
    auto on = [](GameObject* g) { return g && g->activeSelf(); };
    if (on(_activeNodeIndicator)) return sagamap::NodeStateName(sagamap::NodeState::Active);
    if (on(_clearedNodeIndicator)) return sagamap::NodeStateName(sagamap::NodeState::Cleared);
    if (on(_availableNodeIndicator)) return sagamap::NodeStateName(sagamap::NodeState::Available);
    return sagamap::NodeStateName(sagamap::NodeState::Inactive);
}

char SagaMapNode::MarkLetter() const {
    const std::string name = MarkName();
    // "active" and "available" begin with the same letter, so active gets one of its own.
    return name == "active" ? 'x' : name[0];
}

}  // namespace sh::game
