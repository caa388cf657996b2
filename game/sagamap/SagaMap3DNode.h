#pragma once
// One level node of the island map and its parts: the link laid to the next node, the three
// stars over it, the references to its marks and figures, and the node itself (a platform
// with its territory border and cover, its level number, its state marks and what a tap on
// it does).

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/motion/Motion.h"
#include "engine/time/Routine.h"

namespace sh {
class GameObject;
class Material;
class MeshRenderer;
class SpriteRenderer;
class TextMesh;
class Transform;
}  // namespace sh

namespace sh::game {

class SagaMap3DHandler;
class SagaMap3DIsland;
class SagaMap3DIslandLock;

// The path from a node to the next: an unlit strip and the lit one over it, which grows
// along its length when the next node opens.
class SagaMap3DNodeLink : public Behaviour {
public:
    Transform* _inactiveLink = nullptr;
    Transform* _activeLink = nullptr;
    float _zScale = 1;  // the link's length

    // Lays the link from `origin` to `target` (world positions on the map).
    void SetLink(Vec3 origin, Vec3 target);
    void EnableActiveLink();
    void DisableActiveLink();
    void FillActiveLink(float duration, std::function<void()> done);
    // 0 unlit .. 1 lit along the whole length.
    float ActiveFill() const;
};

// A star over a node: lit or unlit, with a little burst when it lights.
class SagaMap3DStar : public Behaviour {
public:
    MeshRenderer* renderer = nullptr;
    GameObject* _activationVFX = nullptr;
    SagaMap3DHandler* handler = nullptr;

    void ToggleStarState(bool state);
    void ActivateStar();
    bool IsLit() const { return lit_; }

private:
    bool lit_ = false;
};

class SagaMap3DNodeReferences : public Behaviour {
public:
    Transform* transform_ = nullptr;
    SagaMap3DNodeLink* _nodeLink = nullptr;
    GameObject* _activeNodeIndicator = nullptr;
    GameObject* _activeNodeGlow = nullptr;
    GameObject* _clearedNodeIndicator = nullptr;
    GameObject* _availableNodeIndicator = nullptr;
    GameObject* _starHolder = nullptr;
    std::vector<SagaMap3DStar*> _stars;
    TextMesh* _levelNumberText = nullptr;
    Transform* _bossSpawnPoint = nullptr;
    GameObject* _bossVisuals = nullptr;
    GameObject* _bonusItemVisuals = nullptr;
    Transform* _flyingStar = nullptr;  // the star template the reward flies
    std::vector<SpriteRenderer*> _bossSprite;  // one per boss kind
    SagaMap3DHandler* handler = nullptr;

    // The level's boss figure standing on the node (a small copy of its model).
    void EnableBoss(int levelIndex);
    // The boss's icon as a dark silhouette over a locked node.
    void EnableSilhouette(int levelIndex);
    void ClickFeedback(std::function<void()> done);
    void UnlockFeedback(std::function<void()> done);
    void ShakeFeedback();

    GameObject* bossFigure() const { return bossFigure_; }

private:
    GameObject* bossFigure_ = nullptr;
};

class SagaMap3DNode : public Behaviour {
public:
    Transform* _bgItemSpawnPoint = nullptr;
    // The territory: border and cover, in the territory colour.
    MeshRenderer* _zoneSprite = nullptr;
    MeshRenderer* _overlaySprite = nullptr;
    MeshRenderer* renderer = nullptr;  // the platform
    GameObject* _dummyPlatform = nullptr;
    SagaMap3DNodeReferences* _nodeReferences = nullptr;  // none on the edge platforms
    Vec2 _xOffset{-0.5f, 0.5f};
    float _nodeSize = 4;
    SagaMap3DIslandLock* _islandLock = nullptr;
    SagaMap3DIsland* _island = nullptr;
    float _originalScale = 1;
    int levelNumber = 0;
    bool isUnlocked = false;
    bool _isBonus = false;
    bool _isFirstNode = false;
    bool _isLastNode = false;
    SagaMap3DHandler* handler = nullptr;

    void Init(int levelNumber, bool isUnlocked, bool isBonus, bool isFirstNode, bool isLastNode,
              SagaMap3DIslandLock* islandLock, SagaMap3DIsland* island);
    void InitCTA();
    void NodeClicked(bool clickedThroughButton);
    void SetAsActiveNode();
    // Unlights the stars from index `previouslyOwnedStars` on and sets the lock's count back.
    void ResetStars(int previouslyOwnedStars, int newlyEarnedStars);
    Routine AnimateStars(int previouslyOwnedStars);
    Routine SpawnFlyingStars(int previouslyOwnedStars);
    void EnableForUnlock();
    void DisableForUnlock();
    void EnableZoneForUnlock(bool isNextNode);
    void DisableZoneForUnlock(bool isNextNode);
    void SetupBgItems(Transform* item, float probability);
    void SetTerritoryColor(Color color);
    void SetPlatformMaterial(std::shared_ptr<Material> material, bool enableDummyPlatform);
    void ToggleZoneBorder(bool state);
    void ToggleZoneOverlay(bool state);
    void KillTween();
    void Lock() {}

    // What the node shows now ("inactive", "available", "active", "cleared").
    const char* StateName() const;
    int LitStars() const;
    bool CoverShown() const;
    bool ctaRunning() const { return cta_.IsActive(); }

private:
    void ShowMark(GameObject* mark);
    Tween cta_;
};

}  // namespace sh::game
