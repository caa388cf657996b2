/*
 * Builds one map island in Init and runs the star lock found on its end platform. Init lays
 * platforms along z by a running offset, then initialises the nodes, links, lock, covers and
 * water, in that order because later steps read what earlier ones set. The lock keeps its own star
 * count, which ResetStars lowers and landing stars raise again through CollectStar and
 * UpdateStars. CheckForUnlock waits for the stars in flight, compares the count with the section's
 * requirement, and either stops or plays the opening up to the bridge.
 */
#include "game/sagamap/SagaMap3DIsland.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/TextMesh.h"
#include "game/sagamap/SagaMap3DHandler.h"
#include "game/sagamap/SagaMap3DInput.h"
#include "game/sagamap/SagaMap3DNode.h"
#include "game/sagamap/SagaMapTweens.h"
#include "game/ui/Utils.h"

namespace sh::game {

using namespace sh::motion;

// The lock.

void SagaMap3DIslandLock::Activate(const sagamap::SagaMapSectionData& d, SagaMap3DIsland* island) {
    data = d;
    _island = island;
    if (!handler) handler = SagaMap3DHandler::instance;
    _starCount = handler ? handler->TotalStars() : 0;
    if (_starsText) _starsText->SetText(sagamap::LockText(_starCount, data.starsRequiredToUnlockNextSection));
    if (_lockContainer) _lockContainer->SetActive(true);
    // An earlier CheckForUnlock leaves these materials fully dissolved at 1, so a lock that is
    // shown again needs them back at 0.
    for (MeshRenderer* r : _lockDissolvableRenderers)
        if (r && r->material()) r->material()->SetFloat(Material::kDissolveValue, 0);
    if (_bridge) _bridge->SetActive(false);
}

void SagaMap3DIslandLock::Deactivate() {
    if (_lockContainer) _lockContainer->SetActive(false);
}

// The handler's total already includes the new stars, so they are taken off here and given back
// one by one as they land. With a total of 12 and 2 new stars the text starts at 10, and two
// landings bring it to 12.
void SagaMap3DIslandLock::ResetStars(int newlyEarnedStars) {
    _starCount = (handler ? handler->TotalStars() : 0) - newlyEarnedStars;
    if (_starsText) _starsText->SetText(sagamap::LockText(_starCount, data.starsRequiredToUnlockNextSection));
}

// Takes over the star: the routine reparents it and destroys it on landing. The in-flight count
// goes up before the routine starts, so a CheckForUnlock begun right afterwards already waits for
// this star.
void SagaMap3DIslandLock::CollectStar(Transform* star) {
    if (!star) return;
    ++inFlight_;
    StartCoroutine(CollectRoutine(star));
}

Routine SagaMap3DIslandLock::CollectRoutine(Transform* star) {
    if (_starParent) star->SetParent(_starParent, true);
    co_await NextFrame();
    // The first star to get here starts the pan, and the flag keeps the stars behind it from
    // starting it again.
    if (!_isFocusedOnLock) {
        _isFocusedOnLock = true;
        if (handler && handler->_mapInput && _endPlatform) handler->_mapInput->PanToObject(_endPlatform, 1.0f, Ease::Linear);
    }
    // Without the icon there is no target to fly to. The in-flight count must still drop, or
    // CheckForUnlock would wait forever.
    if (!_starSprite) {
        --inFlight_;
        co_return;
    }
    // The flight is worked out in local positions, so the star and the icon must share a parent
    // space for the star to end on the icon.
    const Vec3 to = _starSprite->localPosition();
    DOLocalMoveY(star, to.y, 0.6f).SetEase(Ease::OutQuad);
    // The star swings up to 0.8 to either side and then comes back to the icon's x. The two legs
    // take 0.3 + 0.25 = 0.55 seconds, just inside the 0.6 seconds of the y and z moves.
    const float side = to.x + Random::Range(-0.8f, 0.8f);
    DOLocalMoveX(star, side, 0.3f).SetEase(Ease::OutQuad).OnComplete([star, to] {
        DOLocalMoveX(star, to.x, 0.25f).SetEase(Ease::InQuad);
    });
    bool arrived = false;
    bool* flag = &arrived;
    // Writes z alone and reads x and y afresh at each step, so it can run beside the two moves
    // above without overwriting them.
    sagamap::TweenFloatOf(
        star->gameObject(), [star] { return star->localPosition().z; },
        [star](float z) {
            Vec3 p = star->localPosition();
            star->SetLocalPosition({p.x, p.y, z});
        },
        to.z, 0.6f)
        .SetEase(Ease::Linear)
        .OnKill([flag] { *flag = true; });
    // The wait ends through the z tween's kill callback. The flag is a local of this coroutine, so
    // its address holds while the routine is suspended here.
    co_await WaitUntil([flag] { return *flag; });
    DOScale(star, 0.0f, 0.1f).SetEase(Ease::Linear);
    co_await WaitForSeconds(0.1);
    star->gameObject()->SetActive(false);
    world().Destroy(star->gameObject());
    // Nothing suspends between this line and UpdateStars, so a waiting CheckForUnlock can't see
    // zero stars in flight while the last one is still uncounted.
    --inFlight_;
    UpdateStars(1);
    if (handler) handler->onStarLanded.Emit();
}

void SagaMap3DIslandLock::UpdateStars(int value) {
    _starCount += value;
    if (_starsText) _starsText->SetText(sagamap::LockText(_starCount, data.starsRequiredToUnlockNextSection));
    if (_starSprite) {
        Transform* icon = _starSprite;
        // Stars can land faster than the 0.2 second pulse lasts, so a running pulse is dropped
        // before a new one starts on the same icon.
        DOKill(icon);
        DOScale(icon, 1.1f, 0.1f).SetEase(Ease::Linear).OnComplete([icon] { DOScale(icon, 1.0f, 0.1f); });
    }
}

Routine SagaMap3DIslandLock::CheckForUnlock() {
    // Wait for the last stars to land before counting.
    SagaMap3DIslandLock* self = this;
    co_await WaitUntil([self] { return self->inFlight_ <= 0; });
    if (!sagamap::LockOpens(_starCount, data.starsRequiredToUnlockNextSection)) co_return;
    // The lock shakes open, dissolves, and the bridge unfurls to the next island.
    if (_lockContainer) {
        Transform* t = _lockContainer->transform();
        DOPunchScale(t, {0.25f, 0.25f, 0.25f}, 0.6f, 8);
        DOPunchRotation(t, {0, 0, 12}, 1.2f, 10);
    }
    co_await WaitForSeconds(1.4);
    for (MeshRenderer* r : _lockDissolvableRenderers) {
        if (!r) continue;
        Material* m = r->material();
        m->SetFloat(Material::kDissolveValue, 0);
        sagamap::TweenFloatOf(
            r->gameObject(), [m] { return m->GetFloat(Material::kDissolveValue); },
            [m](float v) { m->SetFloat(Material::kDissolveValue, v); }, 1.0f, 1.2f)
            .SetEase(Ease::Linear);
    }
    co_await WaitForSeconds(1.3);
    if (_lockContainer) _lockContainer->SetActive(false);
    // Listeners run after the lock is hidden but before the bridge is switched on.
    if (handler) handler->onLockOpened.Emit();
    if (_bridge) {
        _bridge->SetActive(true);
        // "Unfurl": the planks roll out from the island's end toward the next one.
        Transform* b = _bridge->transform();
        // Only z differs from the final scale, so the bridge grows in length while its width and
        // height stay put.
        b->SetLocalScale({1, 1, 0.01f});
        DOScale(b, Vec3{1, 1, 1}, 0.5f).SetEase(Ease::OutBack);
    }
    // Holds the routine until the bridge has finished, so whoever awaits it goes on with the way
    // open.
    co_await WaitForSeconds(0.5);
}

bool SagaMap3DIslandLock::IsShown() const { return _lockContainer && _lockContainer->activeSelf(); }

bool SagaMap3DIslandLock::BridgeShown() const { return _bridge && _bridge->activeSelf(); }

// The island.

void SagaMap3DIsland::Init(int firstNode, int maxLevelsUnlocked, bool isMaxIsland, const BgItems* items,
                           const sagamap::SagaMapSectionData& d, SagaMap3DHandler* h, Color start, Color end,
                           Color territoryColor, bool isAvailable) {
    data = d;
    handler = h;
    startColor = start;
    endColor = end;
    _isMaxIsland = isMaxIsland;
    _isAvailable = isAvailable;
    _placementOffset = 0;
    nodes.clear();
    // The node loop below reseeds the shared generator, so its state is kept here and put back
    // afterwards. Other users of Random then go on as if no island had been built.
    const Rng::State saved = Random::state();

    // Advances the offset by half a platform before placing and half after, so platforms of
    // different sizes meet edge to edge. With size 4 the centres fall at z 2, 6, 10 and so on. A
    // missing template takes no room and yields null.
    auto place = [this](const SagaMap3DHandler::NodeTemplate& make) -> SagaMap3DNode* {
        if (!make) return nullptr;
        SagaMap3DNode* n = make(transform());
        if (!n) return nullptr;
        n->handler = handler;
        _placementOffset += n->_nodeSize * 0.5f;
        Vec3 p = n->transform()->localPosition();
        n->transform()->SetLocalPosition({p.x, p.y, _placementOffset});
        _placementOffset += n->_nodeSize * 0.5f;
        return n;
    };
    _startNode = place(handler->GetEdgeSection(false));
    const int count = data.nodesInSection;
    for (int i = 0; i < count; ++i) {
        const bool edge = i == 0 || i == count - 1;
        // With five nodes, indices 0 and 4 ask for the edge template, and 0, 2 and 4 pass true for
        // the alternating flag.
        SagaMap3DNode* n = place(handler->GetNodeTemplate(edge, i % 2 == 0));
        if (n) nodes.push_back(n);
    }
    _endNode = place(handler->GetEdgeSection(true));
    // The lock comes with the end platform, so an island without that platform has no lock, and
    // the lock steps below are skipped.
    _islandLock = _endNode ? _endNode->gameObject()->GetComponentInChildren<SagaMap3DIslandLock>(true) : nullptr;
    if (_islandLock) {
        _islandLock->handler = handler;
        _islandLock->_island = this;
        _islandLock->data = data;
    }

    // Nodes, with the island's own seeded generator for their shifts and decorations.
    std::vector<Transform*> templates = items ? items->bgItems : std::vector<Transform*>{};
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        const int number = firstNode + i;
        // Seeding from the level number gives a level the same shift and decoration on each build;
        // level 7 uses 621478. The order of random draws matters: the node's Init takes its shift
        // first, then come the shuffle and the item. An extra draw in between would change the
        // layout of existing levels.
        Random::InitState(static_cast<uint32_t>(number + 621471));
        nodes[static_cast<size_t>(i)]->Init(number, number <= maxLevelsUnlocked, sagamap::IsBonusNode(number), i == 0,
                                            i == count - 1, _islandLock, this);
        // A preview skips the decorations, but its nodes have already drawn their shifts from the
        // same seeds, so they stand where the real island's do.
        if (_isPreview) continue;
        std::vector<Transform*> shuffled = templates;
        CollectionsExtensions::Shuffle(shuffled);
        Transform* item = nullptr;
        // While the index fits the list it picks from this node's own shuffle; past the end it
        // draws any entry. Two nodes can therefore get the same item.
        if (i < static_cast<int>(shuffled.size()))
            item = shuffled[static_cast<size_t>(i)];
        else if (!shuffled.empty())
            item = shuffled[static_cast<size_t>(Random::Range(0, static_cast<int>(shuffled.size())))];
        // The second value is a percentage: 100 for a section of three nodes, 60 for the others.
        nodes[static_cast<size_t>(i)]->SetupBgItems(item, count == 3 ? 100.0f : 60.0f);
    }
    Random::SetState(saved);

    // Links: the lit part shows where the next node is open.
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        SagaMap3DNodeReferences* refs = nodes[i]->_nodeReferences;
        if (!refs || !refs->_nodeLink) continue;
        // This has to follow the node loop, because Init moves the nodes sideways, and precede the
        // lit state below, because SetLink stores the length and blanks the lit strip.
        refs->_nodeLink->SetLink(nodes[i]->transform()->position() + Vec3{0, 0.55f, 0},
                                 nodes[i + 1]->transform()->position() + Vec3{0, 0.55f, 0});
        if (nodes[i + 1]->isUnlocked)
            refs->_nodeLink->EnableActiveLink();
        else
            refs->_nodeLink->DisableActiveLink();
    }
    if (_islandLock) {
        if (isMaxIsland && !_isPreview)
            _islandLock->Activate(data, this);
        else
            _islandLock->Deactivate();
        // The bridge stands wherever the way on is open.
        if (_islandLock->_bridge) _islandLock->_bridge->SetActive(!isMaxIsland && !_isPreview);
    }

    // Territories and platforms.
    std::vector<SagaMap3DNode*> all;
    if (_startNode) all.push_back(_startNode);
    all.insert(all.end(), nodes.begin(), nodes.end());
    if (_endNode) all.push_back(_endNode);
    for (SagaMap3DNode* n : all) n->SetTerritoryColor(territoryColor);
    if (_startNode) _startNode->SetPlatformMaterial(handler->FetchPlatformMaterial(true), true);
    if (_endNode) _endNode->SetPlatformMaterial(handler->FetchPlatformMaterial(true), false);
    for (SagaMap3DNode* n : nodes) n->SetPlatformMaterial(handler->FetchPlatformMaterial(false), false);
    const int maxNode = maxLevelsUnlocked;
    // With 8 levels unlocked, node 7 counts as played and node 8 does not, since it is the one
    // still to be beaten.
    auto played = [maxNode](const SagaMap3DNode* n) { return n->levelNumber < maxNode && n->isUnlocked; };
    for (SagaMap3DNode* n : nodes) {
        n->ToggleZoneBorder(!played(n));
        n->ToggleZoneOverlay(!played(n));
    }
    // Uncovers the node after a played one. In the example above node 8 keeps its border but loses
    // its cover, while node 9 keeps both.
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        if (played(nodes[i])) nodes[i + 1]->ToggleZoneOverlay(false);
    // The edge platforms have no level of their own and copy the cover of the neighbouring node,
    // so this must come after the covers above are final.
    if (_startNode && !nodes.empty()) {
        _startNode->ToggleZoneBorder(false);
        _startNode->ToggleZoneOverlay(nodes.front()->CoverShown());
    }
    if (_endNode && !nodes.empty()) {
        _endNode->ToggleZoneBorder(false);
        _endNode->ToggleZoneOverlay(nodes.back()->CoverShown());
    }

    // Water: under the whole island, the start colour; the lock's blend water runs on to the
    // next island's colour.
    if (_water.transform) {
        // The offset now equals the island's full length. Seven platforms of size 4 give 28, so
        // the water is centred at z 14 and scaled to 2.8.
        _water.transform->SetLocalPosition({0, -3, _placementOffset * 0.5f});
        _water.transform->SetLocalScale({1, 1, _placementOffset / 10.0f});
    }
    SetWaterColor(_water.renderer, startColor, startColor);
    if (_islandLock) SetWaterColor(_islandLock->_waterBlend.renderer, startColor, endColor);
}

void SagaMap3DIsland::AddNodesToList(std::vector<SagaMap3DNode*>& list) const {
    list.insert(list.end(), nodes.begin(), nodes.end());
}

// Brings the lock back even where Init had put it away. Activate reloads the full star total, so a
// ResetStars for newly earned stars has to come after this call.
void SagaMap3DIsland::ResetForUnlock() {
    if (_islandLock) _islandLock->Activate(data, this);
}

// Out-of-range indices are pulled to the nearest end: with five nodes, -1 gives the first and 9
// the last. An empty island gives null.
SagaMap3DNode* SagaMap3DIsland::GetNodeAtIndex(int index) const {
    if (nodes.empty()) return nullptr;
    return nodes[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(nodes.size()) - 1))];
}

void SagaMap3DIsland::SetDummyWater(Color color) { SetWaterColor(_dummyWater.renderer, color, color); }

void SagaMap3DIsland::EnableDummyWater() {
    if (_dummyWater.transform) _dummyWater.transform->gameObject()->SetActive(true);
}

void SagaMap3DIsland::SetWaterColor(MeshRenderer* r, Color a, Color b) {
    if (!r) return;
    Material* m = r->material();
    m->SetColor(Material::kColorA, a);
    m->SetColor(Material::kColorB, b);
    // The plain colour gets the midpoint of the two, which equals the colour itself when both ends
    // match.
    m->color = Lerp(a, b, 0.5f);
}

}  // namespace sh::game
