#pragma once
// The boss fight of boss levels. A giant boss lands in front of the hole; holding a weapon
// button fires that kind at it in bursts, each taking its share of the kind's power off the
// boss's health a moment later; the boss walks closer, and in its last three seconds every
// kind left goes out at once. The outcome was settled by the power gathered: a winner sees
// the boss topple as a ragdoll and the hole swallow it, a loser is kicked.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/boss/BossRules.h"

namespace sh {
class Image;
class Text;
class ObjectPool;
class PhysicsWorld;
class ColliderComponent;
class CameraComponent;
class ParticleSystem;
class Renderer;
}  // namespace sh

namespace sh::game {

class BossReferences;
class HomingParticle;
struct BossDesc;
class EnvironmentHandler;
class FinishSequence;
class WeaponPanel;

class BossBattle : public Behaviour {
public:
    static BossBattle* instance;

    // Scene wiring.
    Transform* arena = nullptr;  // placed at the hole when the fight starts
    Transform* _bossSpawnPoint = nullptr;
    std::vector<Color> _rainbowSequence;
    float _holeEatScale = 1.0f;
    ColliderComponent* _floorCollider = nullptr;
    GameObject* fightGround = nullptr;
    GameObject* levelRoot = nullptr;  // hidden while the arena shows
    Image* _damageGlow = nullptr;
    GameObject* _bossFightHeader = nullptr;
    GameObject* _bossHp = nullptr;
    Image* _bossHpFill = nullptr;
    Text* _bossHpText = nullptr;
    float _holeScale = 0.32f;
    float _camFOV = 58;
    Transform* _camPosition = nullptr;
    Transform* _weaponSpawnPoint = nullptr;
    Transform* _boss = nullptr;  // carries the boss model
    float _bossScale = 1.6f;
    std::vector<Transform*> _bossWalkTargets;
    float _walkDuration = 9;
    float autoStartAfter = 5;  // seconds without a press before the boss walks anyway
    GameObject* _bossTutorial = nullptr;
    Transform* _bossTutorialHand = nullptr;
    GameObject* _weaponUnlockedPanel = nullptr;
    Transform* _weaponUnlockedPopup = nullptr;
    Text* _weaponNameText = nullptr;
    Image* _weaponIcon = nullptr;  // the unlocked weapon's picture, in the middle of the card
    GameObject* _weaponClaimButton = nullptr;
    GameObject* _weaponRvClaimButton = nullptr;   // with `weapon_unlock_rv`
    GameObject* _weaponNoThanksButton = nullptr;  // declines it: the win screen all the same
    ParticleSystem* _weaponUnlockConfetti = nullptr;
    ParticleSystem* landingDust = nullptr;
    // Weapons a boss level can unlock: entry k - 1 for unlock entry k.
    std::vector<std::string> _unlockDataPerLevel;
    std::vector<std::string> _unlockWeaponTextLocalizationKeys;
    std::vector<SpriteRef> _unlockWeaponIcons;  // same order; null where a picture is missing
    EnvironmentHandler* environment = nullptr;
    ObjectPool* pool = nullptr;
    PhysicsWorld* physics = nullptr;
    bool withMeshes = false;
    // The runner's outcome step, when the runner is in the scene.
    std::function<float()> fetchMultiplierValue;
    std::function<bool()> shouldPlayerWinQuery;
    std::function<void(float multiplier, int gems)> setRunnerResult;
    std::vector<float> _fireRates;
    // The homing shots per kind (`can_use_homing_projectiles`); null for a kind without one.
    std::vector<HomingParticle*> _weaponHomingParticles;

    // State.
    BossReferences* _bossRefs = nullptr;
    std::vector<bool> isWeaponUsed, canUse;
    std::vector<float> damage, _damagePerWeapon;
    float _multiplier = 1;
    bool shouldPlayerWin = false;
    bool _hasFightStarted = false, _hasFightEnded = false, _hasBossDied = false;
    bool _canInteract = false;
    bool _isHoldToFire = false;
    bool _isFiring = false;
    int _currentWeaponIndex = -1;
    float _currentHp = 0, _maxHp = 0;
    bool canUpdateDamage = true;
    bool _canBeHit = true;
    bool isShowingWeaponUnlockPanelOrEndScreen = false;
    int bossIndex = -1;
    int projectilesFired = 0;
    float _fireRate_ = 0.15f;
    std::string state = "idle";

    void InitBattle();
    void FireWeapon(int weaponIndex);
    void OnWeaponUp();
    void Skip();
    void NewWeaponClaimClicked();
    void WeaponClaimRVClicked();
    int FetchPercentDamage();
    // The level maps' look-ups, by level index. The boss index k of the level when
    // "BossGiant/Boss_{k}" exists, else -1 (bonus levels and levels without an entry too).
    int FetchBossID(int levelNumber);
    // The boss's map icon: a loaded boss's icon 0; without a resource the default boss's icon
    // of the level's rainbow tint (kept within its icons). Null when there is none.
    SpriteRef FetchBossSprite(int levelNumber);
    // A template the map instantiates as a figure (inactive, under the scene's template
    // holder, built once per boss): the loaded boss with no tint, or the default boss with
    // the level's rainbow tint in `tint`. Null without any boss data.
    GameObject* FetchBossTemplate(int levelNumber, std::optional<Color>& tint);
    Transform* templates = nullptr;  // where the map templates are kept (inactive)
    Renderer* renderer = nullptr;    // uploads the map icons; none headless
    void Shake(Transform* cam, Vec3 direction, float power);
    std::vector<int>& WeaponCounts();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Routine SpawnSequence();
    Routine HoldFire();
    Routine AutoFire();
    Routine SpawnWeapons(int i);
    Routine DefeatCamera();
    Routine SwallowBoss();
    Routine UnlockOrEnd(float delay);
    Routine HitReset();
    void LoadBoss();
    void CalculateWeaponDamage();
    void StartFight();
    void Burst(int i);
    void ShootOne(int i);
    void ApplyDamage(float amount);
    void EndCheck(bool firstCheck);
    void UseButtonUp(int i);
    void DisableAllButtons();
    void TurnIntoRagdoll();
    // The game controller's canvas and confetti for the fight's end, and this fight's own
    // weapon-unlock confetti, weightless.
    void SetCanvasPos();
    void DamageGlow();
    void FlashBody();
    void SetBar(float value, float duration);
    void PublishState();
    WeaponPanel* Panel() const;

    std::shared_ptr<const BossDesc> desc_;
    std::map<std::string, GameObject*> mapTemplates_;
    std::map<std::string, SpriteRef> icons_;
    SpriteRef Icon(const std::string& path);
    boss::DamageSchedule schedule_;
    Tween walkTween_;
    bool autoFireRunning_ = false;
    bool holdRunning_ = false;
    float barShown_ = 0;
    float flash_ = 0;
    GameObject* bossModel_ = nullptr;
};

}  // namespace sh::game
