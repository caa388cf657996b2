/*
 * Runs the boss fight from the landing to the end screen. InitBattle starts SpawnSequence, which
 * loads the model, settles health and outcome, and opens the buttons. Presses and AutoFire both
 * spend the weapon counts, launch projectiles and book damage in schedule_; Update pays it out
 * through ApplyDamage, which calls EndCheck. EndCheck ends the fight along one of two paths:
 * ragdoll, SwallowBoss and UnlockOrEnd for a win, or a kick and DefeatCamera for a loss. The side
 * is chosen by shouldPlayerWin, set before the first shot, and Skip takes a shorter way to either
 * end.
 */
#include "game/boss/BossBattle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Haptics.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/Animator.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Ragdoll.h"
#include "game/boss/BossModel.h"
#include "game/boss/BossReferences.h"
#include "game/boss/EnvironmentHandler.h"
#include "game/boss/HomingParticle.h"
#include "game/boss/WeaponTrail.h"
#include "game/config/ABTest.h"
#include "game/core/GameManager.h"
#include "game/core/LevelIndicesHelper.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelProgressTimeline.h"
#include "game/finish/FinishSequence.h"
#include "game/finish/WeaponPanel.h"
#include "game/hole/HoleView.h"
#include "game/hole/PlayerController.h"
#include "game/qa/StateDump.h"
#include "game/runner/RunnerRules.h"
#include "game/services/AudioManager.h"
#include "game/services/LocalizationManager.h"
#include "game/shootout/WeaponType.h"
#include "game/ui/UiArt.h"

namespace sh::game {

BossBattle* BossBattle::instance = nullptr;

namespace {
GameManager* Gm() {
    return GameManager::gm;
}
int LevelIndex() {
    return Gm() && Gm()->levelManager ? Gm()->levelManager->level : 0;
}
}  // namespace

void BossBattle::Awake() {
    ClaimSceneInstance(instance, this);
    PublishState();
}

// The published closures hold this object's address, so they are withdrawn before it goes away.
void BossBattle::OnDestroy() {
    StateDump::Withdraw(this);
    ReleaseInstance(instance, this);
}

// Each entry is a closure that reads the member when asked, so publishing once in Awake is enough
// to follow the fight. The damage percentage reads -1 until InitBattle leaves the idle state.
void BossBattle::PublishState() {
    StateDump::Publish(this, "boss.health", [this] { return StateDump::Value(static_cast<double>(_currentHp)); });
    StateDump::Publish(this, "boss.maxHealth", [this] { return StateDump::Value(static_cast<double>(_maxHp)); });
    StateDump::Publish(this, "boss.index", [this] { return StateDump::Value(static_cast<int64_t>(bossIndex)); });
    StateDump::Publish(this, "boss.state", [this] { return StateDump::Value(state); });
    StateDump::Publish(this, "boss.projectiles",
                       [this] { return StateDump::Value(static_cast<int64_t>(projectilesFired)); });
    StateDump::Publish(this, "boss.damagePercent", [this] {
        return StateDump::Value(static_cast<int64_t>(state == "idle" ? -1 : FetchPercentDamage()));
    });
}

WeaponPanel* BossBattle::Panel() const {
    return FinishSequence::instance ? FinishSequence::instance->weaponsPanel : nullptr;
}

// Hands out the game manager's own vector, so whatever the fight spends is spent there too.
// Without a manager the result is an empty vector, which makes the index checks in Burst and
// SpawnWeapons turn back.
std::vector<int>& BossBattle::WeaponCounts() {
    static std::vector<int> none;
    return Gm() ? Gm()->weaponsCount : none;
}

// Start.

void BossBattle::InitBattle() {
    if (AudioManager::instance) AudioManager::instance->ChangeBgMusic(true, 0);
    // Leaving "idle" is what lets LateUpdate draw the hole and Skip take effect.
    state = "landing";
    StartCoroutine(SpawnSequence());
}

// Chooses the boss by the level's weapon unlock index. A negative index, a missing description and
// one without references all lead to the default boss, which is then tinted; a boss of the level's
// own keeps its colours. Without any description, or without _boss to build under, it returns with
// no model, and the later steps check bossModel_ and _bossRefs for that.
void BossBattle::LoadBoss() {
    bossIndex = Gm() && Gm()->levelManager ? Gm()->levelManager->GetWeaponUnlockIndex() : -1;
    std::shared_ptr<const BossDesc> chosen;
    if (bossIndex >= 0) {
        const std::string path = boss::BossResourcePath(bossIndex);
        chosen = LoadBossDesc(path);
        if (chosen && !chosen->references) {
            Log::Warning("boss \"", path, "\" has no BossReferences; the default boss fights instead");
            chosen = nullptr;
        } else if (!chosen) {
            Log::Info("boss: no \"", path, "\"; the default boss fights");
        }
    }
    bool tinted = false;
    if (!chosen) {
        chosen = LoadBossDesc("BossGiant/Default");
        tinted = true;
        if (!chosen) Log::Error("boss: the default boss \"BossGiant/Default\" is missing; the fight has no model");
    }
    desc_ = chosen;
    if (!desc_ || !_boss) return;
    GameObject* built = BuildBoss(world(), *desc_, _boss, withMeshes, physics);
    bossModel_ = built;
    _bossRefs = built->GetComponent<BossReferences>();
    if (tinted && !_rainbowSequence.empty()) {
        const int ordinary = LevelIndicesHelper::GetLevelIndexExcludingBonus(LevelIndex());
        const Color tint = _rainbowSequence[boss::RainbowIndex(ordinary, static_cast<int>(_rainbowSequence.size()))];
        for (MeshRenderer* r : _bossRefs->_renderers) r->tint = tint;
    }
    if (_bossRefs && _bossRefs->_bossAnimator) _bossRefs->_bossAnimator->SetFloat("Blend", static_cast<float>(_bossRefs->_animIndex));
}

// Sets full and current health together and keeps the damage figures the fight draws on. It has to
// run before any shot, because the damage per weapon is worked out from the counts as they stand
// now, and firing lowers them.
void BossBattle::CalculateWeaponDamage() {
    GameManager* gm = Gm();
    if (!gm) return;
    _maxHp = _currentHp = boss::BossHealth(gm->powerRequiredForThisLevel, ABTest::Current().is_star_system_active, 100);
    damage = gm->weaponWiseDamage;
    _damagePerWeapon = boss::DamagePerWeapon(damage, gm->weaponsCount);
}

// The opening as one coroutine, with its waits setting the pace. With no description to say
// otherwise it takes 2 + 1.4 + 0.5 + 0.5 = 4.4 seconds to reach "ready". It needs the game manager
// and the player controller and ends at once without them.
Routine BossBattle::SpawnSequence() {
    GameManager* gm = Gm();
    PlayerController* pc = gm ? gm->pc : nullptr;
    if (!gm || !pc) co_return;
    // The arena comes to the hole.
    if (arena) {
        Vec3 at = pc->transform()->position();
        // The arena takes the hole's x and z but stays at ground height.
        at.y = 0;
        arena->SetPosition(at);
        arena->gameObject()->SetActive(true);
    }
    LoadBoss();

    // Step 2.
    if (environment) environment->InitEnvironment(LevelIndicesHelper::GetLevelIndexExcludingBonus(LevelIndex()), gm->isLevel0);
    gm->AnimateBossLevelBanner();
    _isHoldToFire = true;
    const int kinds = static_cast<int>(gm->weaponsCount.size());
    isWeaponUsed.assign(static_cast<size_t>(kinds), false);
    canUse.assign(static_cast<size_t>(kinds), false);
    // A kind the player has none of starts unusable, so FireWeapon ignores its button and EndCheck
    // does not count on it.
    for (int i = 0; i < kinds; ++i) canUse[i] = gm->weaponsCount[i] > 0;
    CalculateWeaponDamage();
    // The outcome comes from the callbacks when a multiplier callback is set, and without a
    // matching win callback it counts as a loss. Otherwise it is worked out from the power
    // gathered, the power required and the stars.
    if (fetchMultiplierValue) {
        _multiplier = fetchMultiplierValue();
        shouldPlayerWin = shouldPlayerWinQuery ? shouldPlayerWinQuery() : false;
    } else {
        runner::OutcomeInput in;
        in.totalPower = pc->totalPower;
        in.powerRequired = gm->powerRequiredForThisLevel;
        in.starSystem = ABTest::Current().is_star_system_active;
        if (FinishSequence::instance && FinishSequence::instance->collectedStars)
            in.stars = FinishSequence::instance->collectedStars();  // with stars on, one star wins
        in.endZ = 200;
        const runner::Outcome o = runner::CheckDistanceToTravel(in);
        _multiplier = runner::BossMultiplier(o.targetMultValue);
        shouldPlayerWin = o.shouldPlayerWin;
    }
    if (gm->timeline) gm->timeline->Hide();
    // A level root assigned beforehand wins over the level manager's.
    if (!levelRoot && gm->levelManager) levelRoot = gm->levelManager->levelObjects;
    if (levelRoot) levelRoot->SetActive(false);
    if (fightGround) fightGround->SetActive(true);

    // Step 3: what is left of the level sinks away.
    if (gm->levelManager) {
        // The loop runs over a copy, so it would not be upset if a weapon left the manager's list
        // on being switched off.
        const std::vector<Weapon*> left = gm->levelManager->weapons;
        for (Weapon* w : left)
            if (w) w->gameObject()->SetActive(false);
    }

    // Step 4: the camera takes its arena seat; the hole opens up.
    CameraComponent* cam = CameraComponent::Main(world());
    if (cam && _camPosition) {
        Transform* c = cam->transform();
        // Earlier motions on the camera are stopped first, or they would pull against the move
        // into the seat. From here on the camera is a child of _camPosition, which is why
        // DefeatCamera can tip the view by moving the seat.
        motion::DOKill(c);
        c->SetParent(_camPosition, true);
        motion::DOLocalMove(c, Vec3::Zero(), 1).SetEase(Ease::InOutSine);
        motion::DOLocalRotate(c, Vec3::Zero(), 1).SetEase(Ease::InOutSine);
        Tweens::Main().To([cam] { return cam->fieldOfView; }, [cam](float v) { cam->fieldOfView = v; }, _camFOV, 0.5f)
            .SetTarget(c);
    }
    if (pc->visuals) motion::DOScale(pc->visuals, Vec3::One() * _holeScale, 1).SetEase(Ease::Linear);
    co_await WaitForSeconds(2);

    // Step 5: the boss lands in front of the hole.
    if (_boss) {
        // The boss becomes a child of the hole, 10 units ahead and turned to face it. Its walk
        // targets are therefore positions relative to the hole as well.
        _boss->SetParent(pc->transform(), false);
        _boss->SetLocalPosition({0, 0, 10});
        _boss->SetLocalScale(Vec3::One() * _bossScale);
        _boss->SetLocalEulerAngles({0, 180, 0});
        _boss->gameObject()->SetActive(true);
    }
    if (bossModel_) bossModel_->SetActive(true);
    if (_bossRefs && _bossRefs->_bossAnimator) {
        _bossRefs->_bossAnimator->SetFloat("Blend", static_cast<float>(_bossRefs->_animIndex));
        _bossRefs->_bossAnimator->Play("Land");
    }
    // Built while the boss is alive so that the bodies are ready at its death; TurnIntoRagdoll
    // builds them itself if this step did not happen.
    if (_bossRefs && _bossRefs->_bossRbs) _bossRefs->_bossRbs->Build();
    // Counts the seconds spent since the landing began, so that the wait before the buttons appear
    // can be shortened by them.
    float waited = 0;
    if (_bossRefs && _bossRefs->canTriggerMaskedIdle) {
        waited = _bossRefs->maskedIdleDelay;
        co_await WaitForSeconds(waited);
    }
    // The feet hit the ground a third of a second in: dust and a shake.
    co_await WaitForSeconds(0.35f);
    waited += 0.35f;
    if (landingDust) {
        landingDust->transform()->SetPosition(_boss ? _boss->position() : Vec3::Zero());
        landingDust->gameObject()->SetActive(true);
        landingDust->Play();
    }
    if (cam) Shake(cam->transform(), {0, 0, 1}, 4);
    Haptics::Play(HapticKind::HeavyImpact);

    // Step 6.
    if (_bossRefs && _bossRefs->_bossAnimator) _bossRefs->_bossAnimator->SetBool("Idle", true);
    const float landing = _bossRefs ? _bossRefs->landingDelay : 1.4f;
    // A landingDelay of 1.4 with 0.35 already waited leaves 1.05 seconds. If the masked idle took
    // longer than the whole delay, the clamp gives 0 rather than a negative wait.
    co_await WaitForSeconds(std::clamp(landing - waited, 0.0f, 999.0f));

    // Step 7.
    if (FinishSequence::instance) FinishSequence::instance->EnableWeaponsButtons();
    co_await WaitForSeconds(0.5f);

    // Step 8.
    if (_bossFightHeader) _bossFightHeader->SetActive(true);
    if (_bossHp) {
        _bossHp->SetActive(true);
        _bossHp->transform()->SetLocalScale(Vec3::Zero());
        motion::DOScale(_bossHp->transform(), Vec3::One(), 0.1f).SetEase(Ease::OutBack);
    }
    // In a fight meant to be won, the health is recalculated against the total damage. Maximum and
    // current value change together, so the bar still starts full.
    if (shouldPlayerWin) {
        _maxHp = _currentHp = boss::RaisedHealth(_currentHp, true, damage);
    }
    SetBar(_currentHp, 0);
    co_await WaitForSeconds(0.5f);

    // Step 9.
    state = "ready";
    if (_bossRefs)
        for (HomingParticle* homing : _weaponHomingParticles)
            if (homing) homing->InitFiringSystem(_weaponSpawnPoint, _bossRefs->_bossTargets, pc->HoleSize());
    // The fight may be over before it begins, for instance with no usable weapon. EndCheck then
    // runs the whole ending, and the return below keeps the tutorial and the automatic start from
    // appearing on top of it.
    EndCheck(true);
    if (_hasFightEnded) co_return;
    bool any = std::any_of(canUse.begin(), canUse.end(), [](bool b) { return b; });
    if (any && _bossTutorial) {
        _bossTutorial->SetActive(true);
        // The hand points at the first kind that is usable and in stock, then the loop stops. It
        // is moved under the button's parent because the copied anchors mean the same place only
        // within the same parent rectangle.
        if (_bossTutorialHand && Panel())
            for (int i = 0; i < static_cast<int>(canUse.size()) && i < Panel()->Count(); ++i)
                if (canUse[i] && WeaponCounts()[i] > 0) {
                    // Over the button's lower right like a fingertip, in front of the row, pressing.
                    Transform* button = Panel()->weaponButtons[i]->transform();
                    _bossTutorialHand->SetParent(button->parent(), false);
                    _bossTutorialHand->SetAsLastSibling();
                    auto* handRect = _bossTutorialHand->gameObject()->GetComponent<RectTransform>();
                    auto* buttonRect = button->gameObject()->GetComponent<RectTransform>();
                    if (handRect && buttonRect) {
                        handRect->anchorMin = buttonRect->anchorMin;
                        handRect->anchorMax = buttonRect->anchorMax;
                        handRect->anchoredPosition = buttonRect->anchoredPosition + Vec2{30, -30};
                    }
                    _bossTutorialHand->gameObject()->SetActive(true);
                    motion::DOKill(_bossTutorialHand);
                    _bossTutorialHand->SetLocalScale(Vec3::One());
                    // Loops without end; the hand is hidden again by the first accepted press, the
                    // automatic start or Skip.
                    motion::DOScale(_bossTutorialHand, Vec3{0.75f, 0.75f, 1}, 0.4f)
                        .SetEase(Ease::InOutSine)
                        .SetLoops(-1, LoopType::Yoyo);
                    break;
                }
    }
    // From here presses count; FireWeapon drops those that come earlier.
    _canInteract = true;
    // A player who never presses still sees the fight play out: the boss sets off on its own.
    Invoke("AutoStart", autoStartAfter, [this] {
        // A press does not cancel this timer, so the flags decide when it runs out whether there
        // is still a fight to start.
        if (!_hasFightStarted && !_hasFightEnded) {
            if (_bossTutorial) _bossTutorial->SetActive(false);
            if (_bossTutorialHand) _bossTutorialHand->gameObject()->SetActive(false);
            StartFight();
        }
    });
}

// Firing.

void BossBattle::FireWeapon(int weaponIndex) {
    GameManager* gm = Gm();
    // Presses are refused before the sequence has opened the buttons, after the end and outside a
    // boss level.
    if (!_canInteract || !gm || !gm->isBossLevel) return;
    if (weaponIndex < 0 || weaponIndex >= static_cast<int>(canUse.size()) || !canUse[weaponIndex]) return;
    // The first accepted press also sets the boss walking, and with it the countdown to AutoFire.
    if (!_hasFightStarted) StartFight();
    if (_bossTutorial) _bossTutorial->SetActive(false);
    if (_bossTutorialHand) _bossTutorialHand->gameObject()->SetActive(false);
    _isFiring = true;
    _currentWeaponIndex = weaponIndex;
    // A table shorter than the weapon list lends its last rate to the rest: with three entries,
    // weapon 5 fires at the third rate. With no table the rate comes from the boss rules.
    if (!_fireRates.empty())
        _fireRate_ = _fireRates[std::clamp(weaponIndex, 0, static_cast<int>(_fireRates.size()) - 1)];
    else
        _fireRate_ = boss::FireRate(weaponIndex);
    // One firing loop serves every press. If the player lets go and presses again while the loop
    // waits, it carries on with the new weapon and rate; a second loop would double the speed of
    // fire.
    if (!holdRunning_) StartCoroutine(HoldFire());
}

// Clears the flag and nothing more: HoldFire stops when it next looks, and damage already booked
// still arrives.
void BossBattle::OnWeaponUp() {
    _isFiring = false;
}

Routine BossBattle::HoldFire() {
    holdRunning_ = true;
    while (_isFiring && !_hasFightEnded) {
        Burst(_currentWeaponIndex);
        // Burst clears the flag when the weapon runs dry, and leaving here saves one last wait.
        if (!_isFiring) break;
        co_await WaitForSeconds(_fireRate_);
    }
    holdRunning_ = false;
}

// Launches one projectile of kind i and deals no damage itself; the callers book that in
// schedule_. With homing switched on and a system present for this kind, that system fires.
// Otherwise a pooled shot flies to one of the boss's targets.
void BossBattle::ShootOne(int i) {
    if (ABTest::Current().can_use_homing_projectiles && i >= 0 && i < static_cast<int>(_weaponHomingParticles.size()) &&
        _weaponHomingParticles[static_cast<size_t>(i)]) {
        _weaponHomingParticles[static_cast<size_t>(i)]->Fire();
        ++projectilesFired;
        return;
    }
    if (!pool || !_weaponSpawnPoint) return;
    const auto type = static_cast<WeaponType>(i);
    // Out of the whole opening, not one point, so a burst reads as a hail.
    const float spread = Gm() && Gm()->pc ? 0.35f * Gm()->pc->HoleSize() * Gm()->pc->worldScale : 1.0f;
    // For a hole of size 4 at scale 1 the spread is 1.4: x varies by 1.4 either way, z by 0.7, and
    // the height by up to 0.6 upwards.
    const Vec3 from = _weaponSpawnPoint->position() +
                      Vec3{Random::Range(-spread, spread), Random::Range(0.0f, 0.6f), Random::Range(-spread, spread) * 0.5f};
    GameObject* shot = pool->Spawn(BossProjectilePoolName(type), from);
    if (!shot) return;
    ++projectilesFired;
    // Taken out of its parent so that it flies free in the world, whatever moves behind it.
    shot->transform()->SetParent(nullptr, true);
    auto* trail = shot->GetComponent<WeaponTrail>();
    if (!trail) {
        // Without a WeaponTrail there is nothing to carry the shot or hand it the pool, so it is
        // given back from here.
        pool->Despawn(shot, 1);
        return;
    }
    // A point 4 units above the boss's origin serves as the aim when the model offers no targets.
    Vec3 target = _boss ? _boss->position() + Vec3{0, 4, 0} : Vec3{0, 4, 10};
    int id = 0;
    if (_bossRefs && !_bossRefs->_bossTargets.empty()) {
        id = Random::Range(0, static_cast<int>(_bossRefs->_bossTargets.size()));
        target = _bossRefs->_bossTargets[static_cast<size_t>(id)]->position();
    }
    trail->pool = pool;
    trail->Shoot(target, id);
}

// One step of held fire: the boss rules say how many projectiles leave and how much damage they
// are worth.
void BossBattle::Burst(int i) {
    std::vector<int>& counts = WeaponCounts();
    if (i < 0 || i >= static_cast<int>(counts.size())) return;
    const float dpw = i < static_cast<int>(_damagePerWeapon.size()) ? _damagePerWeapon[i] : 0;
    // A reference into the shared counts, so the panel and the test for an empty weapon below read
    // the count as it stands after the burst.
    int& left = counts[i];
    const bool homing = ABTest::Current().can_use_homing_projectiles;
    const boss::Burst b = homing ? boss::FireHomingBurst(i, left, dpw) : boss::FireBurst(i, left, dpw);
    for (int k = 0; k < b.projectiles; ++k) ShootOne(i);
    if (Panel()) Panel()->SetCount(i, left);
    // The damage is booked 0.7 seconds ahead instead of applied now, so the health falls some time
    // after the shot leaves.
    if (b.damage > 0) schedule_.Add(time().time + 0.7, b.damage);
    if (b.emptied || left <= 0) {
        if (_isFiring) Haptics::Play(HapticKind::MediumImpact);
        _isFiring = false;
        UseButtonUp(i);
    }
}

// Retires a weapon kind: the button goes dead, the count becomes 0 and canUse turns false, which
// EndCheck passes to the rule that decides whether the fight goes on. A caller that still needs
// the count must copy it first, as SpawnWeapons does.
void BossBattle::UseButtonUp(int i) {
    if (Panel()) Panel()->DisableButton(i);
    std::vector<int>& counts = WeaponCounts();
    if (i >= 0 && i < static_cast<int>(counts.size())) counts[i] = 0;
    if (i >= 0 && i < static_cast<int>(canUse.size())) {
        isWeaponUsed[i] = true;
        canUse[i] = false;
    }
}

// Touches the panel alone; the counts and canUse keep their values.
void BossBattle::DisableAllButtons() {
    if (WeaponPanel* p = Panel())
        for (int i = 0; i < p->Count(); ++i) p->DisableButton(i);
}

// Starts the walk and the countdown to AutoFire. Both callers check _hasFightStarted first, since
// a second call would start another walk and queue the countdown again.
void BossBattle::StartFight() {
    _hasFightStarted = true;
    state = "fighting";
    if (_bossRefs && _boss) {
        if (Animator* a = _bossRefs->_bossAnimator) {
            a->SetBool("Idle", false);
            a->SetTrigger("Walk");
        }
        // An _animIndex of 4 with three walk targets uses the last of them. With no targets the
        // index is 0 and unused, and the boss walks to (0, 0, 3) instead.
        const int anim =
            std::clamp(_bossRefs->_animIndex, 0, std::max(0, static_cast<int>(_bossWalkTargets.size()) - 1));
        Vec3 to{0, 0, 3};
        if (!_bossWalkTargets.empty()) to = _bossWalkTargets[static_cast<size_t>(anim)]->localPosition();
        // Kept so that EndCheck and Skip can break the walk off halfway.
        walkTween_ = motion::DOLocalMove(_boss, to, _walkDuration).SetEase(Ease::Linear);
    }
    // AutoFire begins 3 seconds before the walk ends: a walk of 8 seconds starts it after 5, and
    // one shorter than 3 starts it without delay.
    Invoke("AutoFire", std::max(0.0f, _walkDuration - 3), [this] {
        if (!_hasBossDied && !_hasFightEnded) StartCoroutine(AutoFire());
    });
}

// Empties the remaining stock, one kind per round with 0.2 seconds between. SpawnWeapons sets the
// chosen kind's count to 0, so later rounds move on to another until none is left. A fight that
// ends in the meantime stops the loop.
Routine BossBattle::AutoFire() {
    autoFireRunning_ = true;
    while (!_hasBossDied && !_hasFightEnded) {
        const int k = runner::NextAutoKind(WeaponCounts());
        if (k < 0) break;
        StartCoroutine(SpawnWeapons(k));
        EndCheck(false);
        co_await WaitForSeconds(0.2f);
    }
    autoFireRunning_ = false;
}

// Fires the whole stock of one kind, with its damage booked as a single sum: 5 pieces at 12 each
// become one hit of 60 after 0.65 seconds, however many frames the shots take.
Routine BossBattle::SpawnWeapons(int i) {
    std::vector<int>& counts = WeaponCounts();
    if (i < 0 || i >= static_cast<int>(counts.size())) co_return;
    // Copied before UseButtonUp sets the shared count to 0; the damage, the label and the loop
    // below all need the old number.
    const int c = counts[i];
    const float dpw = i < static_cast<int>(_damagePerWeapon.size()) ? _damagePerWeapon[i] : 0;
    schedule_.Add(time().time + 0.65, dpw * static_cast<float>(c));
    UseButtonUp(i);
    if (WeaponPanel* p = Panel(); p && i < p->Count()) {
        Text* label = p->weaponCount[static_cast<size_t>(i)];
        // The panel shows the old count once more after the button is switched off, so that the
        // label has a number to run down from to 0 over half a second.
        p->SetCount(i, c);
        Tweens::Main()
            .To([c] { return static_cast<float>(c); }, [label](float v) { label->SetText(std::to_string(static_cast<int>(v))); },
                0.0f, 0.5f)
            .SetTarget(label);
    }
    for (int k = 0; k < c; ++k) {
        ShootOne(i);
        // Spreads a large stock over several frames instead of launching it in one.
        if (boss::WaitsAfterProjectile(k, c)) co_await NextFrame();
    }
}

// Takes health off and lets EndCheck judge the result. After a loss or a skip canUpdateDamage is
// false, so nothing more is counted.
void BossBattle::ApplyDamage(float amount) {
    if (!canUpdateDamage || amount <= 0) return;
    // The hit animation plays at most once per 1.5 seconds; hits in between still cost health and
    // flash the body.
    if (_canBeHit && _bossRefs && _bossRefs->canPlayHitAnim && _bossRefs->_bossAnimator) {
        _bossRefs->_bossAnimator->SetTrigger("Hit");
        _canBeHit = false;
        StartCoroutine(HitReset());
    }
    // This may go below zero; SetBar limits what it shows, and FetchPercentDamage brings the
    // stored value back into range.
    _currentHp -= amount;
    SetBar(_currentHp, 0.3f);
    FlashBody();
    EndCheck(false);
}

Routine BossBattle::HitReset() {
    co_await WaitForSeconds(1.5f);
    _canBeHit = true;
    // Drops a trigger the animator has not used yet, so that an old hit does not play late.
    if (_bossRefs && _bossRefs->_bossAnimator) _bossRefs->_bossAnimator->ResetTrigger("Hit");
}

void BossBattle::Update() {
    const float due = schedule_.TakeDue(time().time);
    if (due > 0) ApplyDamage(due);
    if (flash_ > 0 && _bossRefs && _bossRefs->bodyMaterial) {
        // A flash lasts a quarter of a second: from 1, a frame of 0.05 seconds leaves 0.8. Because
        // the value stops exactly at 0, the last pass writes a black glow and the material is left
        // dark.
        flash_ = std::max(0.0f, flash_ - time().deltaTime * 4);
        _bossRefs->bodyMaterial->emissive = Color{1.0f, 0.35f, 0.25f, 1} * (0.55f * flash_);
    }
}

void BossBattle::LateUpdate() {
    // While the hole is out of play the fight keeps drawing its opening.
    GameManager* gm = Gm();
    if (state == "idle" || !gm || !gm->pc) return;
    PlayerController* pc = gm->pc;
    HoleView& view = HoleView::Current();
    view.enabled = true;
    view.center = pc->transform()->position();
    view.center.y = 0;
    // HoleSize is a diameter, so a size of 4 at scale 1.5 gives a radius of 3.
    view.radius = 0.5f * pc->HoleSize() * pc->worldScale;
    view.fill = 1;
}

void BossBattle::FlashBody() {
    flash_ = 1;
}

// Shows a health value as text and as a share of the maximum: 30 of 120 fills a quarter. The text
// rounds up, so a boss with 0.2 left reads 1 and not 0.
void BossBattle::SetBar(float value, float duration) {
    // Keeps the division defined before a maximum has been set.
    const float max = std::max(_maxHp, 1e-3f);
    const float to = std::clamp(value / max, 0.0f, 1.0f);
    if (_bossHpText) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::ceil(std::max(value, 0.0f))));
        _bossHpText->SetText(buf);
    }
    if (!_bossHpFill) return;
    // Without this, an earlier fill still running would go on overwriting the new one.
    motion::DOKill(_bossHpFill);
    if (duration <= 0)
        _bossHpFill->fillAmount = to;
    else
        motion::DOFillAmount(_bossHpFill, to, duration).SetEase(Ease::Linear);
}

// The end.

void BossBattle::EndCheck(bool firstCheck) {
    // While this rule holds, the call changes nothing, so EndCheck can be called after each hit
    // and each round of fire. Once past it, shouldPlayerWin and not the health picks the ending.
    if (boss::FightGoesOn(canUse, _currentHp)) return;
    CancelInvoke("AutoFire");
    _canBeHit = false;
    _isFiring = false;
    Haptics::Stop();
    if (!shouldPlayerWin) {
        // Makes a repeated check harmless: the kick and the end screen are set off once.
        if (_hasFightEnded) return;
        _hasFightEnded = true;
        state = "kicked";
        Log::Info("Boss kick");
        // Together with stopping the schedule, this keeps shots still in the air from changing the
        // bar after the loss has been shown.
        canUpdateDamage = false;
        schedule_.Stop();
        SetBar(boss::LossBarValue(_currentHp, _maxHp), 0.5f);
        if (WeaponPanel* p = Panel()) {
            p->Show(false);
            if (p->skipButton) p->skipButton->SetActive(false);
        }
        _canInteract = false;
        // The boss's walk has to stop first, since the move below drives the same local position.
        walkTween_.Kill();
        if (_bossRefs && _boss) {
            if (firstCheck && _bossRefs->_bossAnimator) _bossRefs->_bossAnimator->SetTrigger("Walk");
            Vec3 to{0, 0, 3};
            if (!_bossWalkTargets.empty()) to = _bossWalkTargets.front()->localPosition();
            BossReferences* refs = _bossRefs;
            // The boss steps up to the hole and kicks on arrival. A fight lost at the first check
            // had no walk, so that case sets the walk trigger itself and takes half a second
            // instead of one.
            motion::DOLocalMove(_boss, to, firstCheck ? 0.5f : 1.0f)
                .SetEase(Ease::Linear)
                .OnComplete([h = handle<BossBattle>(), refs] {
                    // The move may finish after this component is gone; the handle then yields
                    // null and the kick is dropped.
                    BossBattle* self = h.Get();
                    if (!self) return;
                    if (refs->_bossAnimator) {
                        refs->_bossAnimator->ResetTrigger("Walk");
                        refs->_bossAnimator->SetTrigger("Kick");
                    }
                    self->StartCoroutine(self->DefeatCamera());
                });
        } else {
            StartCoroutine(DefeatCamera());
        }
        return;
    }
    // Damage still due can bring another check after the death; a second pass would add the gems
    // again and start a second SwallowBoss.
    if (_hasBossDied) return;
    _hasFightEnded = _hasBossDied = true;
    state = "died";
    Log::Info("Kill boss");
    if (WeaponPanel* p = Panel()) {
        p->Show(false);
        if (p->skipButton) p->skipButton->SetActive(false);
    }
    _canInteract = false;
    walkTween_.Kill();
    if (_bossRefs)
        for (GameObject* prop : _bossRefs->props) prop->SetActive(false);
    TurnIntoRagdoll();
    if (_bossFightHeader) _bossFightHeader->SetActive(false);
    SetBar(0, 0.5f);
    if (_bossHp) motion::DOScale(_bossHp->transform(), Vec3::Zero(), 0.1f).SetDelay(1).SetEase(Ease::InBack);
    SetCanvasPos();
    int gems = 0;
    // Gems are granted when the diamond rule allows it for this level. The same number goes into
    // the finish sequence's total and the runner's result.
    if (GameManager* gm = Gm(); gm && runner::DiamondShown(LevelIndex(), gm->gemsFrequency)) gems = gm->gemsReward;
    if (FinishSequence::instance) FinishSequence::instance->gemsCollected += gems;
    if (setRunnerResult) setRunnerResult(_multiplier, gems);
    StartCoroutine(SwallowBoss());
}

// Lets the body go limp and throws it back. It also lowers gravity for the whole physics world,
// which makes the fall slow.
void BossBattle::TurnIntoRagdoll() {
    if (physics) physics->SetGravity({0, -4, 0});
    if (!_bossRefs) return;
    // Switched off before the ragdoll takes over, so that the animation does not pose the same
    // bones.
    if (Animator* a = _bossRefs->_bossAnimator) a->SetEnabled(false);
    Ragdoll* rag = _bossRefs->_bossRbs;
    if (!rag) return;
    if (!rag->IsBuilt()) rag->Build();
    rag->SetRagdoll(true);
    const Vec3 back = _boss ? _boss->rotation() * Vec3{0, 0, 1} : Vec3{0, 0, 1};
    // The push goes up and against the facing direction: facing (0, 0, 1) gives (0, 4, -12). It
    // goes to the first three parts at most, and the rest of the body is dragged along.
    for (size_t p = 0; p < std::min<size_t>(3, rag->PartCount()); ++p)
        rag->AddImpulse(p, (Vec3{0, 1, 0} - back * 3.0f) * 4.0f);
}

Routine BossBattle::SwallowBoss() {
    DisableAllButtons();
    co_await WaitForSeconds(1);
    GameManager* gm = Gm();
    PlayerController* pc = gm ? gm->pc : nullptr;
    // With the floor's collider off, the body can drop through into the hole.
    if (_floorCollider) _floorCollider->SetEnabled(false);
    if (environment && environment->propsParent) environment->propsParent->SetParent(nullptr, true);
    // The boss has been a child of the hole since the landing. Left there, it would be carried
    // along by the move below and the hole would not catch up with it.
    if (_boss) _boss->SetParent(nullptr, true);
    state = "swallowed";
    if (pc) {
        Vec3 target = pc->transform()->position();
        // The ragdoll's first part shows where the body really lies, while _boss stays behind at
        // the spot where it died. The hole keeps its own height on the way there.
        if (_bossRefs && _bossRefs->_bossRbs && _bossRefs->_bossRbs->PartTransform(0))
            target = _bossRefs->_bossRbs->PartTransform(0)->position();
        else if (_boss)
            target = _boss->position();
        target.y = pc->transform()->position().y;
        motion::DOMove(pc->transform(), target, 1).SetEase(Ease::Linear);
        if (pc->visuals) motion::DOScale(pc->visuals, Vec3::One() * _holeEatScale, 1).SetEase(Ease::Linear);
    }
    if (CameraComponent* cam = CameraComponent::Main(world()))
        motion::DOLocalRotate(cam->transform(), {10, 0, 0}, 1).SetEase(Ease::InOutSine);
    co_await WaitForSeconds(2);
    StartCoroutine(UnlockOrEnd(0));
}

Routine BossBattle::UnlockOrEnd(float delay) {
    // Set before any wait, so that a later Skip leaves this ending alone.
    isShowingWeaponUnlockPanelOrEndScreen = true;
    if (WeaponPanel* p = Panel(); p && p->skipButton) p->skipButton->SetActive(false);
    if (delay > 0.001f) co_await WaitForSeconds(delay);
    // Boss 1 uses the first unlock entry. Boss 0, the index -1 and an index past the list have
    // nothing to unlock and go straight to the end screen.
    const int entry = bossIndex - 1;
    if (entry < 0 || entry >= static_cast<int>(_unlockDataPerLevel.size()) || !_weaponUnlockedPanel) {
        if (FinishSequence::instance) FinishSequence::instance->ShowEndScreen(true, 0.1f, _multiplier);
        co_return;
    }
    if (_weaponUnlockConfetti) {
        _weaponUnlockConfetti->gameObject()->SetActive(true);
        _weaponUnlockConfetti->Play();
    }
    std::string text;
    if (entry < static_cast<int>(_unlockWeaponTextLocalizationKeys.size()) && LocalizationManager::Instance &&
        !_unlockWeaponTextLocalizationKeys[entry].empty())
        text = LocalizationManager::Instance->GetTextInCurrentLanguage(_unlockWeaponTextLocalizationKeys[entry]);
    // Used when there is no key, no localization manager or no translation.
    if (text.empty()) text = _unlockDataPerLevel[entry] + " UNLOCKED!";
    if (_weaponNameText) _weaponNameText->SetText(text);
    if (_weaponIcon) {
        SpriteRef picture = entry < static_cast<int>(_unlockWeaponIcons.size()) ? _unlockWeaponIcons[entry] : nullptr;
        _weaponIcon->sprite = picture;
        _weaponIcon->gameObject()->SetActive(picture != nullptr);
    }
    // The buttons are hidden before the panel opens, so that the right one can pop in half a
    // second later.
    if (_weaponClaimButton) _weaponClaimButton->SetActive(false);
    if (_weaponRvClaimButton) _weaponRvClaimButton->SetActive(false);
    if (_weaponNoThanksButton) _weaponNoThanksButton->SetActive(false);
    _weaponUnlockedPanel->SetActive(true);
    if (_weaponUnlockedPopup) {
        _weaponUnlockedPopup->SetLocalScale(Vec3::Zero());
        motion::DOScale(_weaponUnlockedPopup, Vec3::One(), 0.2f).SetEase(Ease::OutBack);
    }
    if (AudioManager::instance) AudioManager::instance->PlayAudio(AudioType::Unlock);
    co_await WaitForSeconds(0.5f);
    // The video button is offered when the setting is on, this is not level 0 and the button
    // exists; otherwise the plain claim button appears.
    const bool video = ABTest::Current().weapon_unlock_rv && !(Gm() && Gm()->isLevel0) && _weaponRvClaimButton;
    GameObject* button = video ? _weaponRvClaimButton : _weaponClaimButton;
    if (button) {
        button->SetActive(true);
        button->transform()->SetLocalScale(Vec3::Zero());
        motion::DOScale(button->transform(), Vec3::One(), 0.2f).SetEase(Ease::OutBack);
    }
    if (video && _weaponNoThanksButton) {
        co_await WaitForSeconds(Gm() ? Gm()->noThanksDelay : 1.5f);
        // If the reward was claimed during the wait, the video button is gone and the refusal must
        // not appear on a closing panel.
        if (_weaponRvClaimButton->activeSelf()) _weaponNoThanksButton->SetActive(true);
    }
}

// Closes the unlock panel and moves on to the end screen. The buttons vanish first, so there is
// nothing left to press while the popup shrinks; without a popup the closing step runs directly.
void BossBattle::NewWeaponClaimClicked() {
    if (_weaponClaimButton) _weaponClaimButton->SetActive(false);
    if (_weaponRvClaimButton) _weaponRvClaimButton->SetActive(false);
    if (_weaponNoThanksButton) _weaponNoThanksButton->SetActive(false);
    auto close = [h = handle<BossBattle>()] {
        BossBattle* self = h.Get();
        if (!self) return;
        if (self->_weaponUnlockedPanel) self->_weaponUnlockedPanel->SetActive(false);
        if (FinishSequence::instance) FinishSequence::instance->ShowEndScreen(true, 0.1f, self->_multiplier);
    };
    if (_weaponUnlockedPopup)
        motion::DOScale(_weaponUnlockedPopup, Vec3::Zero(), 0.2f).SetEase(Ease::InBack).OnComplete(close);
    else
        close();
}

void BossBattle::WeaponClaimRVClicked() {
    if (GameManager* gm = Gm())
        gm->ShowRV([h = handle<BossBattle>()] {
            BossBattle* self = h.Get();
            // NewWeaponClaimClicked hides this button, so a reward reported twice stops here the
            // second time.
            if (!self || !self->_weaponRvClaimButton || !self->_weaponRvClaimButton->activeSelf()) return;  // paid once
            self->NewWeaponClaimClicked();
        }, "WeaponClaim");
}

// The loss as the player sees it: the kick lands, the view tips over, and the end screen comes up
// while the boss returns to idle.
Routine BossBattle::DefeatCamera() {
    if (_bossRefs && _boss)
        if (Transform* model = bossModel_ ? bossModel_->transform() : nullptr)
            motion::DOLocalRotate(model, _bossRefs->rotationDuringAttack, 0.2f);
    co_await WaitForSeconds(_bossRefs ? _bossRefs->killDelay : 0.4f);
    CameraComponent* cam = CameraComponent::Main(world());
    // Shake and glow each belong to one moment: with the kill effect if the boss asks for that and
    // has one, otherwise with the start of the camera's fall. The two conditions exclude each
    // other, so neither plays twice.
    const bool shakes = !_bossRefs || _bossRefs->canShakeScreen;
    const bool shakeWithFx = _bossRefs && _bossRefs->killFX && _bossRefs->shakeWithKillVFX;
    const bool glowWithFx = _bossRefs && _bossRefs->killFX && _bossRefs->damageGlowWithKillVFX;
    if (_bossRefs && _bossRefs->killFX) {
        // The kick lands.
        GameObject* fx = _bossRefs->killFX;
        fx->SetActive(true);
        for (ParticleSystem* ps : fx->GetComponentsInChildren<ParticleSystem>()) ps->Play();
        if (shakes && shakeWithFx && cam) Shake(cam->transform(), {0, 0, 1}, 4);
        if (glowWithFx) DamageGlow();
        if (_bossRefs->canDisablePropsAfterKilling)
            for (GameObject* prop : _bossRefs->props) prop->SetActive(false);
    }
    if (_bossFightHeader) _bossFightHeader->SetActive(false);
    if (_camPosition) {
        const Vec3 p = _camPosition->localPosition();
        // The seat moves and the camera goes with it as its child. The depth stays as it was, and
        // the roll of -40 degrees leaves the view lying on its side.
        motion::DOLocalMove(_camPosition, {0.5f, 0.4f, p.z}, 1).SetDelay(0.5f).SetEase(Ease::OutBounce);
        const bool shake = shakes && !shakeWithFx;
        motion::DOLocalRotate(_camPosition, {1, 0, -40}, 1)
            .SetDelay(0.5f)
            .SetEase(Ease::OutBounce)
            .OnStart([h = handle<BossBattle>(), cam, shake, glow = !glowWithFx] {
                BossBattle* self = h.Get();
                if (!self) return;
                if (shake && cam) self->Shake(cam->transform(), {0, 0, 1}, 4);
                if (glow) self->DamageGlow();
                Haptics::Play(HapticKind::HeavyImpact);
            });
    }
    SetCanvasPos();
    if (setRunnerResult) setRunnerResult(_multiplier, 0);
    isShowingWeaponUnlockPanelOrEndScreen = true;
    if (FinishSequence::instance) FinishSequence::instance->ShowEndScreen(false, 1.5f, _multiplier);
    // A delayToIdle of -1 means the boss holds its pose after the kick.
    if (_bossRefs && _bossRefs->delayToIdle != -1) {
        co_await WaitForSeconds(_bossRefs->delayToIdle);
        if (_bossRefs->_bossAnimator) _bossRefs->_bossAnimator->CrossFade("Idle", 0.25f);
    }
    co_await WaitForSeconds(1);
    if (bossModel_) motion::DOLocalRotate(bossModel_->transform(), Vec3::Zero(), 0.2f);
}

void BossBattle::SetCanvasPos() {
    if (FinishSequence::instance) FinishSequence::instance->SetCanvasPos();
    if (_weaponUnlockConfetti) _weaponUnlockConfetti->settings().gravityModifier = 0;
}

// Swings the camera about its present angles. With power 4 on z it jumps to +4 and then takes four
// legs of 0.1 seconds between +4 and -4.
void BossBattle::Shake(Transform* cam, Vec3 direction, float power) {
    if (!cam) return;
    const Vec3 a = cam->localEulerAngles();
    cam->SetLocalEulerAngles(a + direction * power);
    // After an even number of legs the swing is back at its displaced start, so the final step has
    // to put the stored angles back.
    motion::DOLocalRotate(cam, a - direction * power, 0.1f)
        .SetLoops(4, LoopType::Yoyo)
        .SetEase(Ease::Linear)
        .OnComplete([cam, a] { cam->SetLocalEulerAngles(a); });
}

void BossBattle::DamageGlow() {
    if (!_damageGlow) return;
    Image* glow = _damageGlow;
    glow->gameObject()->SetActive(true);
    // Alpha starts from 0 whatever the last glow left behind, rises to 0.8 and returns in 0.7
    // seconds altogether; the image is then switched off.
    Color c = glow->color;
    c.a = 0;
    glow->color = c;
    motion::DOFade(glow, 0.8f, 0.35f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InOutSine).OnComplete([glow] {
        glow->gameObject()->SetActive(false);
    });
}

// The percentage rests on the power gathered and whether the boss has died, not on the health. The
// stored health is brought back into 0 to maximum on the way.
int BossBattle::FetchPercentDamage() {
    _currentHp = std::clamp(_currentHp, 0.0f, std::max(_maxHp, 0.0f));
    GameManager* gm = Gm();
    if (!gm) return 0;
    return boss::FetchPercentDamage(_hasBossDied, gm->pc ? gm->pc->totalPower : 0, gm->powerRequiredForThisLevel);
}

// The maps' look-ups.

int BossBattle::FetchBossID(int levelNumber) {
    GameManager* gm = Gm();
    if (!gm || !gm->levelManager) return -1;
    const int k = gm->levelManager->GetWeaponUnlockIndex(levelNumber);
    if (k < 0) return -1;
    const std::shared_ptr<const BossDesc> d = LoadBossDesc(boss::BossResourcePath(k));
    // A description without references still returns its index here, so the callers check for
    // references themselves.
    return d ? k : -1;
}

SpriteRef BossBattle::FetchBossSprite(int levelNumber) {
    const int k = FetchBossID(levelNumber);
    if (k >= 0) {
        const std::shared_ptr<const BossDesc> d = LoadBossDesc(boss::BossResourcePath(k));
        if (!d->references) return {};  // a map dummy without references has no icon
        return d->icons.empty() ? SpriteRef{} : Icon(d->icons.front());
    }
    const std::shared_ptr<const BossDesc> fallback = LoadBossDesc("BossGiant/Default");
    if (!fallback || fallback->icons.empty()) return {};
    const int tints = static_cast<int>(std::max<size_t>(1, _rainbowSequence.size()));
    // With 7 tints but 5 icons, tint 6 uses icon 4, the last one.
    const int i = std::min(boss::RainbowIndex(LevelIndicesHelper::GetLevelIndexExcludingBonus(levelNumber), tints),
                           static_cast<int>(fallback->icons.size()) - 1);
    return Icon(fallback->icons[static_cast<size_t>(i)]);
}

SpriteRef BossBattle::Icon(const std::string& path) {
    auto it = icons_.find(path);
    // Whatever the loader returns is kept under its path, so each picture is asked for once.
    if (it == icons_.end()) it = icons_.emplace(path, UiArt::LoadImage(path, renderer)).first;
    return it->second;
}

GameObject* BossBattle::FetchBossTemplate(int levelNumber, std::optional<Color>& tint) {
    tint.reset();
    const int k = FetchBossID(levelNumber);
    std::string path = k >= 0 ? boss::BossResourcePath(k) : "BossGiant/Default";
    std::shared_ptr<const BossDesc> d = LoadBossDesc(path);
    // A description that cannot be built from gives way to the default boss. The path changes with
    // it, because the tint and the stored template below both go by the path.
    if (!d || !d->references) {
        path = "BossGiant/Default";
        d = LoadBossDesc(path);
    }
    if (!d) return nullptr;
    // The tint is handed to the caller instead of painted on, since one template serves many
    // levels. It is set before the look-up below, so a stored template gets this level's colour
    // too.
    if (path == "BossGiant/Default" && !_rainbowSequence.empty())
        tint = _rainbowSequence[static_cast<size_t>(boss::RainbowIndex(
            LevelIndicesHelper::GetLevelIndexExcludingBonus(levelNumber), static_cast<int>(_rainbowSequence.size())))];
    if (auto it = mapTemplates_.find(path); it != mapTemplates_.end()) return it->second;
    // Built without bodies: a map figure does not fall.
    GameObject* t = BuildBoss(world(), *d, templates, withMeshes, nullptr);
    if (BossReferences* refs = t->GetComponent<BossReferences>()) refs->isSagaMapDummy = true;
    mapTemplates_[path] = t;
    return t;
}

// Cuts the fight short with the result it was going to have. Since the coroutines are stopped, the
// steps they would still have taken, such as opening the floor and freeing the props, are done
// directly here.
void BossBattle::Skip() {
    GameManager* gm = Gm();
    if (!gm || gm->SkippedBossBattle || state == "idle") return;
    // Recorded even when the ending is already on screen, in which case nothing else is touched.
    gm->SkippedBossBattle = true;
    if (isShowingWeaponUnlockPanelOrEndScreen) return;
    StopAllCoroutines();
    CancelInvoke("AutoFire");
    _canInteract = false;
    // The pending automatic start is not cancelled, but this flag makes it do nothing.
    _hasFightEnded = true;
    canUpdateDamage = false;
    schedule_.Stop();
    walkTween_.Kill();
    // The walk is not the only motion on the boss: the step up to the kick would otherwise go on
    // and start DefeatCamera at its end.
    if (_boss) motion::DOKill(_boss);
    if (_bossTutorial) _bossTutorial->SetActive(false);
    if (_bossTutorialHand) _bossTutorialHand->gameObject()->SetActive(false);
    if (_bossFightHeader) _bossFightHeader->SetActive(false);
    DisableAllButtons();
    if (shouldPlayerWin) {
        // A boss already down has had its diamond counted: a skip then only cuts the way short.
        const bool alreadyDown = _hasBossDied;
        _hasBossDied = true;
        state = "died";
        if (_bossRefs)
            for (GameObject* prop : _bossRefs->props) prop->SetActive(false);
        SetBar(0, 0.5f);
        if (_bossHp) motion::DOScale(_bossHp->transform(), Vec3::Zero(), 0.1f).SetDelay(1).SetEase(Ease::InBack);
        SetCanvasPos();
        int gems = 0;
        if (!alreadyDown && runner::DiamondShown(LevelIndex(), gm->gemsFrequency)) gems = gm->gemsReward;
        if (FinishSequence::instance) FinishSequence::instance->gemsCollected += gems;
        if (setRunnerResult) setRunnerResult(_multiplier, gems);
        TurnIntoRagdoll();
        if (environment && environment->propsParent) environment->propsParent->SetParent(nullptr, true);
        if (_floorCollider) _floorCollider->SetEnabled(false);
        if (_boss) _boss->SetParent(nullptr, true);
        StartCoroutine(UnlockOrEnd(0.2f));
    } else {
        state = "kicked";
        SetBar(boss::LossBarValue(_currentHp, _maxHp), 0.5f);
        // The boss freezes in its present pose, as a skipped loss shows no kick.
        if (_bossRefs && _bossRefs->_bossAnimator) _bossRefs->_bossAnimator->SetEnabled(false);
        SetCanvasPos();
        if (setRunnerResult) setRunnerResult(_multiplier, 0);
        isShowingWeaponUnlockPanelOrEndScreen = true;
        Invoke("SkipEnd", 0.2f, [this] {
            if (FinishSequence::instance) FinishSequence::instance->ShowEndScreen(shouldPlayerWin, 0, _multiplier);
        });
    }
}

}  // namespace sh::game
