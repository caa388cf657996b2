#pragma once
// The runner: it walks down the track at a steady speed, swerves under the finger, throws
// the swallowed weapons in volleys (automatically in kind order, or the held kind), kills
// the enemies in the box ahead of it, crosses gates and picks up the diamond.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace sh {
class Animator;
class ObjectPool;
}  // namespace sh

namespace sh::game {

class EOLManager;
class Weapon;
class WeaponPanel;

class PlayerStickman : public Behaviour {
public:
    // Scene values.
    float dragMagnitude = 0.02f, dragSpeed = 10, leftLimit = -4.5f, rightLimit = 4.5f;
    float finalTarget = 0, finalTargetOffset = 2;
    float distanceToMove = 0;
    float throwDistance = 30;
    float fireRate = 1;
    std::vector<float> _weaponBasedWalkingSpeed = std::vector<float>(11, 2.4f);
    std::vector<float> _weaponFireRadius = std::vector<float>(11, 8);
    int _enemyLayer = 9;
    Transform* _model = nullptr;
    Animator* _animator = nullptr;
    Transform* _weaponSpawnPoint = nullptr;
    std::vector<GameObject*> _props;  // held weapon per kind
    GameObject* swerveTutorial = nullptr;
    EOLManager* eolManager = nullptr;
    ObjectPool* pool = nullptr;
    WeaponPanel* panel = nullptr;

    // State.
    float multiplierValue = 1;
    bool shouldPlayerWin = true;
    bool hasEolStarted = false;
    bool _canSwerve = false;
    int gemsCollected = 0;
    bool _isFiring = false, _canAutoFire = true;
    int _currentWeaponIndex = 0, _currentlyAutoFiringIndex = -1, _oldWeaponIndex = -1;
    std::vector<int> _weaponsCount = std::vector<int>(11, 0);
    std::vector<int> weaponValues = std::vector<int>(11, 0);
    std::vector<Weapon*> _allWeapons, _currentWeapons;
    int kills = 0, projectiles = 0;

    void FetchAllWeapons();
    int ShotCount() const;
    void StartMovement();
    void StopMovement();
    void ReachedEnd();  // the lose ending
    void OnWeaponButtonDown(int value);
    void OnWeaponButtonUp();
    void ForceFire();

    void Update() override;

private:
    Routine FireRoutine();
    void AutomaticStep();
    void ManualStep();
    void Animate(int index);
    void Volley();
    void Throw(int kind, float delay);
    void DisableCurrentButton();
    void KillZone();
    void Swerve();
    void TakeCurrentKind(int kind);

    bool fireRunning_ = false;
    bool pressed_ = false;
    Vec2 startPos_;
    Tween walk_;
};

}  // namespace sh::game
