#pragma once
// One island of the map (a section of consecutive levels) and the star lock at its far end:
// the platforms from the start edge through the level nodes to the end edge, the links
// between them, the territory colours, the water around it, and the lock that counts the
// stars against the next island's requirement and gives way to a bridge.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/time/Routine.h"
#include "game/sagamap/SagaMapSections.h"

namespace sh {
class GameObject;
class MeshRenderer;
class TextMesh;
class Transform;
}  // namespace sh

namespace sh::game {

class SagaMap3DHandler;
class SagaMap3DIsland;
class SagaMap3DNode;

struct WaterInfo {
    Transform* transform = nullptr;
    MeshRenderer* renderer = nullptr;
};

// The decoration templates an island draws from (one set per island, in turn).
struct BgItems {
    std::vector<Transform*> bgItems;
};

class SagaMap3DIslandLock : public Behaviour {
public:
    WaterInfo _waterBlend;
    WaterInfo _dummyWater;
    TextMesh* _starsText = nullptr;
    GameObject* _lockContainer = nullptr;
    GameObject* _bridge = nullptr;
    std::vector<MeshRenderer*> _lockDissolvableRenderers;
    Transform* _endPlatform = nullptr;
    Transform* _starTarget = nullptr;
    Transform* _starParent = nullptr;
    Transform* _starSprite = nullptr;
    sagamap::SagaMapSectionData data;
    SagaMap3DIsland* _island = nullptr;
    int _tempStarCount = 0;
    int _starCount = 0;
    bool _isFocusedOnLock = false;
    SagaMap3DHandler* handler = nullptr;

    void Activate(const sagamap::SagaMapSectionData& data, SagaMap3DIsland* island);
    void Deactivate();
    void ResetStars(int newlyEarnedStars);
    void CollectStar(Transform* star);
    void UpdateStars(int value);
    Routine CheckForUnlock();

    bool IsShown() const;
    bool BridgeShown() const;
    int Requirement() const { return data.starsRequiredToUnlockNextSection; }
    // The stars still flying toward the lock.
    int StarsInFlight() const { return inFlight_; }

private:
    Routine CollectRoutine(Transform* star);
    int inFlight_ = 0;
};

class SagaMap3DIsland : public Behaviour {
public:
    WaterInfo _water;
    WaterInfo _dummyWater;
    Color startColor, endColor;
    sagamap::SagaMapSectionData data;
    std::vector<SagaMap3DNode*> nodes;
    SagaMap3DNode* _startNode = nullptr;
    SagaMap3DNode* _endNode = nullptr;
    SagaMap3DIslandLock* _islandLock = nullptr;
    bool _isMaxIsland = false;
    bool _isAvailable = true;
    bool _isPreview = false;
    SagaMap3DHandler* handler = nullptr;
    float _placementOffset = 0;

    void Init(int firstNode, int maxLevelsUnlocked, bool isMaxIsland, const BgItems* items,
              const sagamap::SagaMapSectionData& data, SagaMap3DHandler* handler, Color startColor, Color endColor,
              Color territoryColor, bool isAvailable);
    void AddNodesToList(std::vector<SagaMap3DNode*>& list) const;
    void ResetForUnlock();
    bool IsAvailable() const { return _isAvailable; }
    SagaMap3DIslandLock* GetIslandLock() const { return _islandLock; }
    SagaMap3DNode* GetNodeAtIndex(int index) const;
    void SetDummyWater(Color color);
    void EnableDummyWater();
    void SetWaterColor(MeshRenderer* renderer, Color a, Color b);
    void EnableForUnlock() {}
    void DisableForUnlock() {}
};

}  // namespace sh::game
