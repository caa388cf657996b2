#pragma once
// The hole. The joystick drives a kinematic mover; every 0.05 s a range scan frees the items
// within the swallow radius onto the falling layer and pulls them down; items that drop into
// the counting sphere under the opening are counted, add power, fill the ring and, past a
// threshold, grow the hole.
//
// Lengths: the size tables (0.12 ... 0.35) and every radius of the rules are in hole units;
// the level is in metres and `worldScale` metres make one hole unit.
//
// The hole does not reach into the views: it raises its signals (power changed, size stage,
// weapon swallowed) and the scene's wiring connects the progress bar, the timer face, the
// camera and the sounds.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"

namespace sh {
class Joystick;
}  // namespace sh

namespace sh::game {

class HoleBody;
class SuckableItem;
class Weapon;
class UpgradeSource;

// One step up the hole's size steps.
struct SizeStage {
    int holeLevel = 1;     // the step reached
    bool boosted = false;  // past the size table (the camera's bigger step)
    bool instant = false;  // set at level start: no animation
    bool grown = false;    // grown by swallowing (not set at start or by an upgrade)
};

struct SkinData {
    std::string name;  // names the skin's resource under "HoleSkins/"
    Color ringColor = Color::White();
    GameObject* spawnedSkin = nullptr;
    // The rest of the look the renderer draws (see HoleView) and the skin's perks.
    Color ringColor2 = Color::White();
    int ringPattern = 0;
    float ringPatternCount = 0;
    float rimWidth = 1;
    Color wallColor{0.07f, 0.06f, 0.11f, 1.0f};
    GameObject* trimTemplate = nullptr;  // particles over the rim, copied onto the hole
    float sizePerk = 0, powerPerk = 0, timerPerk = 0, speedPerk = 0;
};

class PlayerController : public Behaviour {
public:
    static PlayerController* Instance;

    Signal<float> onPowerChanged;                 // the attempt's total power
    Signal<const SizeStage&> onSizeStage;         // once per step gained
    Signal<Weapon*, float> onWeaponSwallowed;     // a weapon counted, with the power it gave
    Signal<> onTrialSkinCollected;                // the level's trial skin pickup went in
    Signal<Vec3> onChestKeyCollected;             // the level's chest key went in, from there

    float worldScale = 10;  // metres per hole unit
    float _distanceCheckBuffer = 0.002f;
    bool isMagnetActive = false;
    bool isMagnetSuper = false;
    Transform* magnetAttractionPoint = nullptr;
    GameObject* magnetVFX = nullptr;
    float magnetVfxScale = 1.2f;
    float superMagnetRangeMultiplier = 2;
    float speedMultiplier = 1;
    GameObject* fillRing_default = nullptr;
    GameObject* fillRing_skin = nullptr;
    std::vector<SkinData> skins;
    int activeSkinIndex = 0;
    Transform* powerTextParent = nullptr;
    Transform* visuals = nullptr;
    Joystick* floatingJoystick = nullptr;
    float powerPercentModifier = 0;
    float _hapticDelay = 0.1f;
    bool _canPlayHaptic = true;
    float totalPower = 0;
    float scale = 0.12f;
    float speed = 0.35f;  // hole units per second
    float overlapSphereRadius = 0.12f / 2.3f;
    float powerPerk = 0, timerPerk = 0, speedPerk = 0, sizePerk = 0;
    bool isInteracting = false;
    std::vector<SuckableItem*> victims;
    std::vector<SuckableItem*> magnetizedItems;
    float x = 0, y = 0;
    Vec3 targetPos;
    int scoreMultiplier = 1;
    std::set<Weapon*> collectedWeapons;
    int holeLevel = 1;
    float magnetBasePercent = 0, superMagnetBasePercent = 0;
    float magnetRangeFactor = 0, superMagnetRangeFactor = 0;
    float timeSpentMoving = 0, timeSpentIdle = 0, timeSpentNotStarted = 0;
    // The size upgrade, for the size-step walk at start and upgrade-driven growth.
    UpgradeSource* sizeUpgrade = nullptr;
    // The level's footprint the mover stays inside (x, z half extents around `boundsCentre`).
    Vec2 boundsCentre, boundsHalfExtents{1000, 1000};
    // Below this height a freed item counts as swallowed even if it missed the sphere.
    float lostItemDepth = -6;
    // The object whose colliders form the ground the opening is cut into.
    GameObject* ground = nullptr;

    float RingFill() const { return ringFill_; }
    float PlayerPower() const { return _playerPower; }
    void SetPlayerPower(float value) { _playerPower = value; }
    float HoleSize() const;
    Vec3 MoverPosition() const;
    // The mover, the counting sphere and the opening (made when the hole starts).
    HoleBody* body() const { return body_; }
    float OpeningRadiusWorld() const;

    // Puts the hole, its mover, sensor and opening at `position` at once.
    void PlaceAt(Vec3 position);
    // The size at level start: the steps the size passes are taken at once.
    void SetInitialScale(float scaleValue);
    // The size upgrade gained a level: grow to its value, taking the steps passed.
    void UpgradeScale();
    void InitPlayerSkin();
    void InitSkinPerks();
    void EnableMagnetVfx();
    void DisableMagnetVfx();
    void DisableMagnet();
    void ResetMovingTimers();

    // Registry order; `closer`..`further` in hole units.
    void GetAllItemsBetweenRange(float closer, float further, bool reduceClosePoint,
                                 std::vector<SuckableItem*>& out) const;
    void GetAllItemsInRange(float range, std::vector<SuckableItem*>& out) const;
    void RangeScan();
    // The downward pull on the items over the opening.
    void PullVictims(float dt);
    void MagnetScan();

    void AddScore(float amount, Weapon* weapon);
    void SizeCheck();
    // Applies `scale` (Start), or grows one size step (`sizeUp`, from swallowing).
    void RefreshScale(bool sizeUp);

    // Counting and dropping out (the counting sphere's contacts).
    void OnTriggerEnter(GameObject* other) override;
    void OnTriggerExit(GameObject* other) override;
    // As if `item` passed through the sphere: counted (weapons), then dropped out.
    void Swallow(SuckableItem* item);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CreateBodies();
    void PlaceColliders(float s);
    void PlacePowerText(Weapon* weapon, float power);
    void DropOut(GameObject* object);
    void OnHourglassRewarded();
    // The one way the size changes: the view (at once or over 0.1 s), the swallow radius,
    // the weapons' grey-out and the colliders.
    void ApplyScale(float s, bool instant);
    // One size step gained: faster, and the views hear of it.
    void StepUp(bool boosted, bool instant, bool grown);
    void CheckWeaponSizes(float s);

    float _playerPower = 0;
    float ringFill_ = 0;
    HoleBody* body_ = nullptr;
    std::vector<SuckableItem*> scratch_;
};

}  // namespace sh::game
