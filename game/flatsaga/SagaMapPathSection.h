#pragma once
// One section of the flat saga map: a band tinted in its zone's colour with a blend into the
// next, decorations beside a winding path, its level nodes joined by path pieces (the lit ones
// lead to open nodes) and the star lock at its end.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "game/flatsaga/SagaMapZoneData.h"
#include "game/sagamap/SagaMapSections.h"

namespace sh {
class CanvasGroup;
}

namespace sh::game {

class SagaMapBgItem;
class SagaMapHandler;
class SagaMapNode;
class SagaMapSectionLock;
class UiGradient;

class SagaMapPathSection : public Behaviour {
public:
    std::vector<SagaMapBgItem*> bgItems;
    UiGradient* _valleyBg = nullptr;
    std::vector<SagaMapNode*> nodes;
    std::vector<GameObject*> _activePathSections;  // piece i - 1 leads to node i; the last leaves through the lock
    sagamap::SagaMapSectionData data;
    SagaMapSectionLock* _sectionLock = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    UiGradient* _blendGradient = nullptr;
    SagaMapHandler* handler = nullptr;
    bool _isMaxSection = false;
    Color sectionColor = Color::White();
    Color previousSectionColor = Color::White();
    int sectionIndex = 0;
    int zoneIndex = 0;  // which of the handler's zone records `zoneData` is (its decorations)

    void Init(int firstNode, int maxLevelsUnlocked, bool isMaxSection, const sagamap::SagaMapSectionData& data,
              Color sectionColor, Color previousSectionColor, const SagaMapZoneData& zoneData, bool hasZoneDataEnded,
              SagaMapHandler* handler);
    // The last section blends into the colour beyond the map.
    void SetLastSectionGradientColor(Color next, Color lastBlend);
    // Shows the section and fades it in over 0.75 s.
    void Enable();
    // Hidden at alpha 0 until its lock opens.
    void DisableForUnlock();
    // Shows its lock again, counting `newlyEarnedStars` as not yet arrived.
    void Reset(int newlyEarnedStars);
    void AddNodesToList(std::vector<SagaMapNode*>& list) const;
    SagaMapNode* GetNodeAtIndex(int index) const;
    int GetNodesInSection() const { return static_cast<int>(nodes.size()); }
    GameObject* FetchActivePath(int nodeIndex) const;
    GameObject* FetchLastActivePath() const;
    const sagamap::SagaMapSectionData& GetSectionData() const { return data; }
    SagaMapSectionLock* GetSectionLock() const { return _sectionLock; }
};

}  // namespace sh::game
