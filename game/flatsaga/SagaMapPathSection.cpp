/*
 * Fills one stretch of the map from its section and zone data and hands its nodes and lock what
 * they need. Init stores the handler, colours the gradients, places the decorations, clears the
 * lit path pieces, then sets up the nodes in order and finally the lock. Nodes and lock find the
 * handler back through this section. Later calls adjust the result: the last section gets another
 * blend, and DisableForUnlock followed by Enable plays a section's reveal.
 */
#include "game/flatsaga/SagaMapPathSection.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Canvas.h"
#include "game/flatsaga/FlatSagaRules.h"
#include "game/flatsaga/SagaMapBgItem.h"
#include "game/flatsaga/SagaMapHandler.h"
#include "game/flatsaga/SagaMapNode.h"
#include "game/flatsaga/SagaMapSectionLock.h"
#include "game/flatsaga/UiGradient.h"
#include "game/levelmenu/LevelMenuRules.h"

namespace sh::game {

using namespace sh::motion;

void SagaMapPathSection::Init(int firstNode, int maxLevelsUnlocked, bool isMaxSection,
                              const sagamap::SagaMapSectionData& d, Color color, Color previousColor,
                              const SagaMapZoneData& zoneData, bool hasZoneDataEnded, SagaMapHandler* h) {
    data = d;
    // Must be set before the nodes and the lock are set up, because both read the handler through
    // this section.
    handler = h;
    _isMaxSection = isMaxSection;
    // The section's own colours are its zone's; the colour list tints its unlit path.
    (void)color;
    (void)previousColor;
    sectionColor = zoneData.sectionColor;
    previousSectionColor = zoneData.previousSectionColor;
    if (_valleyBg) {
        // Keeps the colour and drops the alpha alone, so the gradient fades in without passing
        // through another tint.
        Color clear = zoneData.nextSectionColor;
        clear.a = 0;
        _valleyBg->SetKeys({{0.0f, clear}, {1.0f, zoneData.nextSectionColor}});
    }
    // Three equal keys give a flat tint. SetLastSectionGradientColor replaces them, so it has to
    // come after Init.
    if (_blendGradient)
        _blendGradient->SetKeys({{0.0f, sectionColor}, {0.2f, sectionColor}, {1.0f, sectionColor}});

    // Decorations: the zone's pictures shuffled by the level in play, flipped and scaled.
    if (handler && !bgItems.empty()) {
        // PickBgItems is told how many pictures each zone has and answers with indexes: zone 1,
        // sprite 2 means the third name in the second zone's list. Init reads zoneIndex without
        // setting it, so it must be right beforehand.
        std::vector<int> perZone;
        for (const SagaMapZoneData& z : handler->_zoneData) perZone.push_back(static_cast<int>(z.bgItems.size()));
        const auto picks = flatsaga::PickBgItems(static_cast<int>(bgItems.size()), zoneIndex, hasZoneDataEnded, perZone,
                                                 flatsaga::DecorationSeed(handler->LevelInPlay() + 1));
        for (size_t i = 0; i < bgItems.size(); ++i) {
            SagaMapBgItem* item = bgItems[i];
            if (!item) continue;
            if (i >= picks.size() || picks[i].sprite < 0) {
                item->Show(nullptr, false, 1);
                continue;
            }
            const auto& names = handler->_zoneData[static_cast<size_t>(picks[i].zone)].bgItems;
            item->Show(handler->Sprite(names[static_cast<size_t>(picks[i].sprite)]), picks[i].flipX, picks[i].scale);
        }
    }

    // Must come before the node loop, where nodes switch their piece on but not off. The first
    // node's piece comes from the previous section, so initialising that section after this one
    // would darken it again.
    for (GameObject* piece : _activePathSections)
        if (piece) piece->SetActive(false);
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        SagaMapNode* node = nodes[static_cast<size_t>(i)];
        if (!node) continue;
        // With firstNode 13, the node at index 2 is level 15.
        const int number = firstNode + i;
        GameObject* activePath = i > 0 ? FetchActivePath(i) : (handler ? handler->GetActivePathFromPreviousSection(this) : nullptr);
        node->Init(number, flatsaga::IsFlatNodeUnlocked(number, maxLevelsUnlocked), levelmenu::IsBonusButton(number),
                   _sectionLock, this, activePath);
    }
    if (_sectionLock) {
        if (isMaxSection)
            _sectionLock->Activate(data, this);
        else
            _sectionLock->Deactivate();
    }
}

void SagaMapPathSection::SetLastSectionGradientColor(Color next, Color lastBlend) {
    if (_blendGradient) _blendGradient->SetKeys({{0.0f, next}, {0.2f, next}, {1.0f, lastBlend}});
    if (_valleyBg) {
        Color clear = lastBlend;
        clear.a = 0;
        _valleyBg->SetKeys({{0.0f, clear}, {1.0f, lastBlend}});
    }
    if (_sectionLock) _sectionLock->SetGradient(lastBlend, lastBlend);
}

void SagaMapPathSection::Enable() {
    gameObject()->SetActive(true);
    if (!canvasGroup) return;
    // A fade still running would compete with the new one for the alpha.
    DOKill(canvasGroup);
    canvasGroup->alpha = 0;
    DOFade(canvasGroup, 1.0f, 0.75f).SetEase(Ease::Linear);
}

void SagaMapPathSection::DisableForUnlock() {
    if (canvasGroup) {
        DOKill(canvasGroup);
        canvasGroup->alpha = 0;
    }
}

void SagaMapPathSection::Reset(int newlyEarnedStars) {
    if (!_sectionLock) return;
    // Activate sets the count to the full total and ResetStars then subtracts, so the order
    // matters: with a total of 9 and 2 new stars the count goes to 9, then 7.
    _sectionLock->Activate(data, this);
    _sectionLock->ResetStars(newlyEarnedStars);
}

void SagaMapPathSection::AddNodesToList(std::vector<SagaMapNode*>& list) const {
    list.insert(list.end(), nodes.begin(), nodes.end());
}

SagaMapNode* SagaMapPathSection::GetNodeAtIndex(int index) const {
    // std::clamp needs a lower bound no greater than the upper one, so an empty list leaves first.
    // With five nodes, index 9 gives the last and -1 the first.
    if (nodes.empty()) return nullptr;
    return nodes[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(nodes.size()) - 1))];
}

// Node 0 has no piece of its own here and gets null, as does an index past the last piece; Init
// asks the handler for node 0 instead.
GameObject* SagaMapPathSection::FetchActivePath(int nodeIndex) const {
    const int piece = nodeIndex - 1;
    if (piece < 0 || piece >= static_cast<int>(_activePathSections.size())) return nullptr;
    return _activePathSections[static_cast<size_t>(piece)];
}

GameObject* SagaMapPathSection::FetchLastActivePath() const {
    return _activePathSections.empty() ? nullptr : _activePathSections.back();
}

}  // namespace sh::game
