/*
 * Runs a level node and its parts: the link to the next node, the stars, the boss visuals, the
 * state marks and the territory covers. Init sets the resting state from the handler's progress
 * data, and NodeClicked turns a tap into a shake or a level start. After a win, ResetStars takes
 * the display back to before it, then AnimateStars relights the node's stars and SpawnFlyingStars
 * sends copies to the island's lock and awaits its check. Several effects animate the same
 * transform, so running tweens are killed before new ones start.
 */
#include "game/sagamap/SagaMap3DNode.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SpriteRenderer.h"
#include "engine/visual/TextMesh.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/levelmenu/LevelMenuManager.h"
#include "game/sagamap/SagaMap3DHandler.h"
#include "game/sagamap/SagaMap3DInput.h"
#include "game/sagamap/SagaMap3DIsland.h"
#include "game/sagamap/SagaMapTweens.h"

namespace sh::game {

using namespace sh::motion;

// The link.

void SagaMap3DNodeLink::SetLink(Vec3 origin, Vec3 target) {
    Transform* t = transform();
    const Vec3 d = target - origin;
    // Length and heading use x and z and ignore height. An offset of 3 in x and 4 in z gives
    // length 5 and a yaw of about 37 degrees; a target straight along z gives yaw 0.
    _zScale = std::sqrt(d.x * d.x + d.z * d.z);
    t->SetPosition(origin);
    const float yaw = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
    t->SetEulerAngles({0, yaw, 0});
    // The length is used directly as the z scale, so a strip must be one unit long for its end to
    // reach the target.
    if (_inactiveLink) _inactiveLink->SetLocalScale({1, 1, _zScale});
    if (_activeLink) _activeLink->SetLocalScale({1, 1, 0});
}

void SagaMap3DNodeLink::EnableActiveLink() {
    if (!_activeLink) return;
    // A fill still running would go on changing the scale after it is set here; DisableActiveLink
    // kills it for the same reason.
    DOKill(_activeLink);
    _activeLink->SetLocalScale({1, 1, _zScale});
}

void SagaMap3DNodeLink::DisableActiveLink() {
    if (!_activeLink) return;
    DOKill(_activeLink);
    _activeLink->SetLocalScale({1, 1, 0});
}

// Without a lit strip the callback runs at once, so a sequence chained on it still goes on.
// Otherwise it runs when the strip reaches the length stored by SetLink, which must have been
// called before.
void SagaMap3DNodeLink::FillActiveLink(float duration, std::function<void()> done) {
    if (!_activeLink) {
        if (done) done();
        return;
    }
    DOKill(_activeLink);
    _activeLink->SetLocalScale({1, 1, 0});
    DOScale(_activeLink, Vec3{1, 1, _zScale}, duration).SetEase(Ease::Linear).OnComplete(std::move(done));
}

float SagaMap3DNodeLink::ActiveFill() const {
    // The length check also keeps the division below from running on a zero-length link.
    if (!_activeLink || _zScale <= 0) return 0;
    return std::clamp(_activeLink->localScale().z / _zScale, 0.0f, 1.0f);
}

// A star.

void SagaMap3DStar::ToggleStarState(bool state) {
    if (!handler) handler = SagaMap3DHandler::instance;
    // Recorded even when there is no renderer or handler to show it, so LitStars counts the state
    // and not the material.
    lit_ = state;
    if (renderer && handler) renderer->SetSharedMaterial(state ? handler->activeStarMat : handler->inactiveStarMat);
}

void SagaMap3DStar::ActivateStar() {
    ToggleStarState(true);
    Transform* t = transform();
    DOKill(t);
    DOScale(t, 1.2f, 0.1f).SetEase(Ease::Linear).OnComplete([t] { DOScale(t, 1.0f, 0.1f).SetEase(Ease::Linear); });
    if (_activationVFX) {
        // Switching the effect off first makes it start afresh if it was still on from an earlier
        // burst.
        _activationVFX->SetActive(false);
        _activationVFX->SetActive(true);
    }
}

// The references.

void SagaMap3DNodeReferences::EnableBoss(int levelIndex) {
    if (_bossVisuals) _bossVisuals->SetActive(true);
    // The figure is spawned once per node; later calls find bossFigure_ set and just show the
    // visuals again.
    if (bossFigure_ || !handler || !handler->fetchBossTemplate || !_bossSpawnPoint) return;
    std::optional<Color> tint;
    GameObject* t = handler->fetchBossTemplate(levelIndex, tint);
    if (!t) return;
    GameObject* figure = world().Instantiate(*t, _bossSpawnPoint);
    figure->transform()->SetLocalPosition({0, 0, 0});
    figure->transform()->SetLocalEulerAngles({0, 180, 0});
    figure->SetActive(true);
    // The tint is filled in by the template fetch above. Left empty, the figure keeps the colours
    // of its template.
    if (tint) {
        for (MeshRenderer* r : figure->GetComponentsInChildren<MeshRenderer>()) r->tint = *tint;
    }
    bossFigure_ = figure;
}

void SagaMap3DNodeReferences::EnableSilhouette(int levelIndex) {
    if (_bossSprite.empty()) return;
    int kind = handler && handler->fetchBossID ? handler->fetchBossID(levelIndex) : -1;
    // An unknown or out-of-range kind falls back to the first renderer, so a locked node still
    // gets a silhouette. With three entries, both -1 and 5 become 0.
    if (kind < 0 || kind >= static_cast<int>(_bossSprite.size())) kind = 0;
    SpriteRenderer* s = _bossSprite[static_cast<size_t>(kind)];
    if (!s) return;
    SpriteRef sprite = handler && handler->fetchBossSprite ? handler->fetchBossSprite(levelIndex) : nullptr;
    // Without a fetched sprite the renderer is still shown, with the picture it already has.
    if (sprite) s->SetSprite(sprite->Texture(), sprite->uvMin, sprite->uvMax);
    s->gameObject()->SetActive(true);
}

// Shrinks to 0.9 and returns, 0.08 seconds each way, so the callback runs about 0.16 seconds after
// the tap. UnlockFeedback is built the same way but grows to 1.1 and takes 0.2 seconds.
void SagaMap3DNodeReferences::ClickFeedback(std::function<void()> done) {
    Transform* t = transform();
    DOKill(t);
    DOScale(t, 0.9f, 0.08f).SetEase(Ease::Linear).OnComplete([t, done] {
        DOScale(t, 1.0f, 0.08f).SetEase(Ease::Linear).OnComplete(done);
    });
}

void SagaMap3DNodeReferences::UnlockFeedback(std::function<void()> done) {
    Transform* t = transform();
    DOKill(t);
    DOScale(t, 1.1f, 0.1f).SetEase(Ease::Linear).OnComplete([t, done] {
        DOScale(t, 1.0f, 0.1f).SetEase(Ease::Linear).OnComplete(done);
    });
}

void SagaMap3DNodeReferences::ShakeFeedback() {
    Transform* t = transform();
    DOKill(t);
    // Three yoyo passes from -8 go to 8, back to -8 and to 8 again. The shake thus ends turned to
    // one side, and the completion step has to set the angle straight.
    t->SetLocalEulerAngles({0, -8, 0});
    DOLocalRotate(t, {0, 8, 0}, 0.05f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo).OnComplete([t] {
        t->SetLocalEulerAngles({0, 0, 0});
    });
}

// The node.

void SagaMap3DNode::ShowMark(GameObject* mark) {
    if (!_nodeReferences) return;
    // At most one mark stays on, and null switches all three off. StateName reads the node's state
    // back from these marks, so changing them elsewhere would change what it reports.
    for (GameObject* m : {_nodeReferences->_activeNodeIndicator, _nodeReferences->_availableNodeIndicator,
                          _nodeReferences->_clearedNodeIndicator})
        if (m) m->SetActive(m == mark);
}

// Level numbers start at 1 while the handler's star and boss lookups take an index from 0, hence
// the levelNumber - 1 in the calls below. Stars, marks and boss visuals are first cleared, then
// the state is chosen: locked, cleared, bonus or available.
void SagaMap3DNode::Init(int number, bool unlocked, bool isBonus, bool isFirstNode, bool isLastNode,
                         SagaMap3DIslandLock* islandLock, SagaMap3DIsland* island) {
    levelNumber = number;
    gameObject()->SetName("Level_" + std::to_string(number));
    _isBonus = isBonus;
    _isFirstNode = isFirstNode;
    _isLastNode = isLastNode;
    _islandLock = islandLock;
    _island = island;
    if (!handler) handler = SagaMap3DHandler::instance;
    _originalScale = transform()->localScale().x;
    // A node on an island not yet opened counts as locked.
    isUnlocked = unlocked && (!island || island->IsAvailable());

    SagaMap3DNodeReferences* refs = _nodeReferences;
    if (!refs) return;
    if (refs->_levelNumberText) refs->_levelNumberText->SetText(std::to_string(levelNumber));
    if (refs->_bonusItemVisuals) refs->_bonusItemVisuals->SetActive(isBonus);
    // The sideways shift (the island seeds the generator for its nodes).
    Vec3 p = transform()->localPosition();
    // This is the first draw after the island seeds the generator. Another draw placed before it
    // would move existing nodes.
    p.x += Random::Range(_xOffset.x, _xOffset.y);
    transform()->SetLocalPosition(p);
    for (SagaMap3DStar* s : refs->_stars) s->ToggleStarState(false);
    if (refs->_starHolder) refs->_starHolder->SetActive(false);
    if (refs->_bossVisuals) refs->_bossVisuals->SetActive(false);
    ShowMark(nullptr);

    const int maxNode = handler ? handler->Frontier() + 1 : 1;
    const int stars = handler ? handler->StarsInLevel(levelNumber - 1) : 0;
    if (!isUnlocked) {
        // The silhouette stands for a boss, so a locked bonus node goes without one.
        if (!isBonus) refs->EnableSilhouette(levelNumber - 1);
        return;
    }
    if (stars > 0) {
        for (int i = 0; i < stars && i < static_cast<int>(refs->_stars.size()); ++i)
            refs->_stars[static_cast<size_t>(i)]->ToggleStarState(true);
        ShowMark(refs->_clearedNodeIndicator);
        if (refs->_starHolder) refs->_starHolder->SetActive(true);
        // A bonus node goes on to the block below, which picks its mark by progress and not by
        // stars.
        if (!isBonus) return;
    }
    if (isBonus) {
        // With maxNode at 8, bonus level 7 shows as cleared and bonus level 8 as available, even
        // with no stars earned on either.
        ShowMark(levelNumber < maxNode ? refs->_clearedNodeIndicator : refs->_availableNodeIndicator);
        return;
    }
    // What remains is an unlocked regular level without stars, the one case here that gets the
    // standing boss figure.
    ShowMark(refs->_availableNodeIndicator);
    refs->EnableBoss(levelNumber - 1);
}

void SagaMap3DNode::InitCTA() {
    if (!_nodeReferences) return;
    if (_nodeReferences->_activeNodeGlow) _nodeReferences->_activeNodeGlow->SetActive(true);
    Transform* t = _nodeReferences->transform();
    // The pulse loops without end, so a second call must stop the first or two would fight over
    // the scale.
    cta_.Kill();
    cta_ = DOScale(t, 1.2f * _originalScale, 0.75f)
               .SetEase(Ease::InOutSine)
               .SetLoops(-1, LoopType::Yoyo)
               .SetDelay(0.5f);
}

void SagaMap3DNode::KillTween() {
    cta_.Kill();
    if (_nodeReferences) {
        DOKill(_nodeReferences->transform());
        // A killed pulse stops wherever it was, so the scale has to be put back by hand.
        _nodeReferences->transform()->SetLocalScale(Vec3{1, 1, 1} * _originalScale);
    }
}

// A locked node shakes and nothing more. For an open one, input goes off before the feedback
// plays, so a second tap during the animation can't start the level again. The analytics event is
// sent for taps on the node itself and skipped for those that came through a button.
void SagaMap3DNode::NodeClicked(bool clickedThroughButton) {
    if (!isUnlocked) {
        Log::Info("SagaMap: level ", levelNumber, " is locked");
        if (_nodeReferences) _nodeReferences->ShakeFeedback();
        return;
    }
    if (handler) handler->ToggleInput(false);
    if (!clickedThroughButton)
        AdsAnalyticsService::Instance().DesignEvent(
            "SagaMap:LevelPlayedThroughLevelButton:Level_" + std::to_string(levelNumber), 0);
    // The callback runs after the animation, so it carries its own copies of the number and
    // handler and doesn't reach back into the node.
    const int number = levelNumber;
    SagaMap3DHandler* h = handler;
    auto start = [h, number] {
        if (h) h->StartLevel(number);
    };
    if (_nodeReferences) {
        // The pulse and the click feedback both scale the references' transform, so the pulse has
        // to end first.
        KillTween();
        _nodeReferences->ClickFeedback(start);
    } else {
        start();
    }
}

void SagaMap3DNode::SetAsActiveNode() {
    if (!_nodeReferences || !isUnlocked) return;
    ShowMark(_nodeReferences->_activeNodeIndicator);
}

void SagaMap3DNode::ResetStars(int previous, int newly) {
    if (_nodeReferences) {
        // With 1 star owned before, star 0 stays lit and the rest go dark. A negative count is
        // treated as 0.
        for (size_t i = static_cast<size_t>(std::max(previous, 0)); i < _nodeReferences->_stars.size(); ++i)
            _nodeReferences->_stars[i]->ToggleStarState(false);
        if (_nodeReferences->_starHolder) _nodeReferences->_starHolder->SetActive(true);
    }
    // The lock's count drops by the same new stars, which the flying copies then bring back one at
    // a time.
    if (handler)
        if (SagaMap3DIslandLock* lock = handler->GetCurrentActiveLock()) lock->ResetStars(newly);
}

Routine SagaMap3DNode::AnimateStars(int previous) {
    if (!_nodeReferences || !handler) co_return;
    const int now = handler->StarsInLevel(levelNumber - 1);
    // Going from 1 star to 3 lights indices 1 and 2, 0.3 seconds apart. If the result is no better
    // than before, the loop doesn't run.
    for (int i = std::max(previous, 0); i < now && i < static_cast<int>(_nodeReferences->_stars.size()); ++i) {
        _nodeReferences->_stars[static_cast<size_t>(i)]->ActivateStar();
        co_await WaitForSeconds(0.3);
    }
}

Routine SagaMap3DNode::SpawnFlyingStars(int previous) {
    if (!_nodeReferences || !handler) co_return;
    // Taken before the first wait, so the stars and the final check go to the same lock even if
    // the handler's current one changes meanwhile.
    SagaMap3DIslandLock* lock = handler->GetCurrentActiveLock();
    co_await WaitForSeconds(0.8);
    const int now = handler->StarsInLevel(levelNumber - 1);
    for (int i = std::max(previous, 0); i < now && i < static_cast<int>(_nodeReferences->_stars.size()); ++i) {
        Transform* from = _nodeReferences->_stars[static_cast<size_t>(i)]->transform();
        if (_nodeReferences->_flyingStar && lock) {
            // The copy starts at the lit star's world position, and the lock destroys it once it
            // lands; the node keeps no hold on it.
            GameObject* copy = world().Instantiate(*_nodeReferences->_flyingStar->gameObject(), nullptr);
            copy->SetName("FlyingStar");
            copy->transform()->SetPosition(from->position());
            copy->SetActive(true);
            lock->CollectStar(copy->transform());
        }
        co_await WaitForSeconds(0.25);
    }
    co_await WaitForSeconds(1.2);
    // Awaiting the check keeps this routine going until the lock has either stayed shut or
    // finished opening. The check itself waits for late stars, so the pause above needn't match
    // the flight time.
    if (lock) co_await StartCoroutine(lock->CheckForUnlock());
}

void SagaMap3DNode::DisableForUnlock() {
    ShowMark(nullptr);
    if (_nodeReferences && _nodeReferences->_activeNodeGlow) _nodeReferences->_activeNodeGlow->SetActive(false);
    KillTween();
}

void SagaMap3DNode::EnableForUnlock() {
    if (!_nodeReferences || !handler) return;
    const bool inPlay = levelNumber - 1 == handler->_currentActiveNodeIndex;
    // A bonus node gets the available mark even when it is the one in play.
    ShowMark(inPlay && !_isBonus ? _nodeReferences->_activeNodeIndicator : _nodeReferences->_availableNodeIndicator);
    if (_nodeReferences->_activeNodeGlow) _nodeReferences->_activeNodeGlow->SetActive(false);
    // InitCTA switches the glow back on, so the line above leaves it off only until this call.
    InitCTA();
}

// Sets the picture from which DisableZoneForUnlock later fades, so the two must handle the same
// platforms. The next node is simply covered. The node itself gets its border and no cover, unless
// it is first on its island; then it is covered along with the start platform. A last node covers
// the end platform.
void SagaMap3DNode::EnableZoneForUnlock(bool isNextNode) {
    if (isNextNode) {
        ToggleZoneOverlay(true);
        return;
    }
    ToggleZoneBorder(true);
    ToggleZoneOverlay(false);
    if (_island) {
        if (_isFirstNode) {
            ToggleZoneOverlay(true);
            if (_island->_startNode) _island->_startNode->ToggleZoneOverlay(true);
        }
        if (_isLastNode && _island->_endNode) _island->_endNode->ToggleZoneOverlay(true);
    }
}

void SagaMap3DNode::DisableZoneForUnlock(bool isNextNode) {
    auto fadeOut = [](SagaMap3DNode* n, MeshRenderer* r) {
        if (!n || !r) return;
        sagamap::FadeTint(r, 0, 0.2f).SetEase(Ease::Linear).OnComplete([r] {
            r->gameObject()->SetActive(false);
            // Alpha goes back to full once the object is hidden; otherwise the next plain
            // activation would show it transparent.
            r->tint.a = 1;
        });
    };
    if (isNextNode) {
        // A next node that opens a new island keeps its cover here. It fades when the call is made
        // for that node itself, together with the start platform's.
        if (!_isFirstNode) fadeOut(this, _overlaySprite);
        return;
    }
    fadeOut(this, _zoneSprite);
    if (_island) {
        if (_isFirstNode) {
            fadeOut(this, _overlaySprite);
            if (_island->_startNode) fadeOut(_island->_startNode, _island->_startNode->_overlaySprite);
        }
        if (_isLastNode && _island->_endNode) fadeOut(_island->_endNode, _island->_endNode->_overlaySprite);
    }
}

void SagaMap3DNode::SetupBgItems(Transform* item, float probability) {
    if (!item || !_bgItemSpawnPoint) return;
    // The probability is a percentage. At 60, a draw of 0.45 places the item and a draw of 0.75
    // leaves the spot empty.
    if (Random::value() * 100.0f >= probability) return;
    GameObject* copy = world().Instantiate(*item->gameObject(), _bgItemSpawnPoint);
    copy->transform()->SetLocalPosition({0, 0, 0});
    copy->transform()->SetLocalScale(Vec3{1, 1, 1} * Random::Range(0.8f, 1.0f));
    copy->SetActive(true);
}

void SagaMap3DNode::SetTerritoryColor(Color color) {
    for (MeshRenderer* r : {_zoneSprite, _overlaySprite})
        if (r && r->material()) {
            // The alpha already on the material is kept, so border and cover take the same colour
            // but hold their own transparency.
            const float a = r->material()->color.a;
            r->material()->color = color.WithAlpha(a);
        }
}

void SagaMap3DNode::SetPlatformMaterial(std::shared_ptr<Material> material, bool enableDummyPlatform) {
    if (renderer && material) renderer->SetSharedMaterial(std::move(material));
    if (_dummyPlatform) _dummyPlatform->SetActive(enableDummyPlatform);
}

void SagaMap3DNode::ToggleZoneBorder(bool state) {
    if (!_zoneSprite) return;
    // A fade still running would hide the border again when it completes. Killing it can leave the
    // tint half faded, so alpha is reset too. ToggleZoneOverlay does the same for the cover.
    DOKill(_zoneSprite->gameObject());
    _zoneSprite->tint.a = 1;
    _zoneSprite->gameObject()->SetActive(state);
}

void SagaMap3DNode::ToggleZoneOverlay(bool state) {
    if (!_overlaySprite) return;
    DOKill(_overlaySprite->gameObject());
    _overlaySprite->tint.a = 1;
    _overlaySprite->gameObject()->SetActive(state);
}

bool SagaMap3DNode::CoverShown() const { return _overlaySprite && _overlaySprite->gameObject()->activeSelf(); }

int SagaMap3DNode::LitStars() const {
    if (!_nodeReferences) return 0;
    int n = 0;
    for (SagaMap3DStar* s : _nodeReferences->_stars) n += s->IsLit();
    return n;
}

const char* SagaMap3DNode::StateName() const {
    // Locked nodes and edge platforms, which have no references, report inactive before their
    // marks are looked at.
    if (!_nodeReferences || !isUnlocked) return "inactive";
    auto on = [](GameObject* g) { return g && g->activeSelf(); };
    if (on(_nodeReferences->_activeNodeIndicator)) return "active";
    if (on(_nodeReferences->_clearedNodeIndicator)) return "cleared";
    if (on(_nodeReferences->_availableNodeIndicator)) return "available";
    return "inactive";
}

}  // namespace sh::game
