/*
 * Moves the runner's root along z with a tween while the model child swerves sideways, so forward
 * travel and steering never write the same transform. FetchAllWeapons has to run before
 * StartMovement, because firing starts only when there are shots to throw. A coroutine then picks
 * a manual or an automatic step for each volley; both work on _currentWeapons, the unfired weapons
 * of the kind in _currentWeaponIndex. Each frame applies the swerve, kills enemies in a box ahead
 * and reports the root's z to the EOLManager. ReachedEnd stops it all and leads to the lose
 * screen.
 */
#include "game/runner/PlayerStickman.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/motion/Motion.h"
#include "engine/physics/Physics.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "engine/visual/Animator.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/TrailRenderer.h"
#include "game/core/GameManager.h"
#include "game/finish/FinishSequence.h"
#include "game/finish/WeaponPanel.h"
#include "game/hole/PlayerController.h"
#include "game/runner/EOLManager.h"
#include "game/runner/RunnerParts.h"
#include "game/runner/RunnerRules.h"
#include "game/shootout/Weapon.h"

namespace sh::game {

// Rebuilds the lists and counts from zero, so a repeated call doesn't count a weapon twice.
// Without a game manager or player controller they stay empty.
void PlayerStickman::FetchAllWeapons() {
    _allWeapons.clear();
    std::fill(_weaponsCount.begin(), _weaponsCount.end(), 0);
    std::fill(weaponValues.begin(), weaponValues.end(), 0);
    GameManager* gm = GameManager::gm;
    if (!gm || !gm->pc) return;
    // The hole's set is ordered by address; take the weapons in a stable order instead.
    std::vector<Weapon*> collected(gm->pc->collectedWeapons.begin(), gm->pc->collectedWeapons.end());
    std::sort(collected.begin(), collected.end(), [](const Weapon* a, const Weapon* b) {
        return a->gameObject()->id() < b->gameObject()->id();
    });
    for (Weapon* w : collected) {
        // Kinds are zero-based while levels start at 1: a level 3 weapon is counted under kind 2.
        const int k = w->info().level - 1;
        // The runner throws Bullet to Nuke; tanks and jets stay with the boss.
        if (k < 0 || k >= runner::kRunnerKinds) continue;
        _allWeapons.push_back(w);
        ++_weaponsCount[k];
        weaponValues[k] += w->info().CollectibleScore;
    }
}

int PlayerStickman::ShotCount() const {
    return runner::ShotCount(_weaponsCount);
}

// Walks at constant speed, so the duration follows from the distance: with the default 2.4 the
// speed is 12, and 60 units take 5 seconds. The floor of 0.01 keeps the duration positive when the
// runner already stands at finalTarget.
void PlayerStickman::StartMovement() {
    const float speed = _weaponBasedWalkingSpeed.empty() ? 12 : _weaponBasedWalkingSpeed[0] * 5;
    const float z = transform()->localPosition().z;
    const float duration = std::max(0.01f, std::abs(finalTarget - z) / speed);
    Transform* t = transform();
    walk_ = Tweens::Main()
                .To([t] { return t->localPosition().z; },
                    [t](float v) {
                        // Re-reads the position on each tick and replaces z alone, leaving x and y
                        // as they are.
                        Vec3 p = t->localPosition();
                        p.z = v;
                        t->SetLocalPosition(p);
                    },
                    finalTarget, duration)
                .SetEase(Ease::Linear)
                .SetTarget(t);
    // fireRunning_ keeps a second call from starting a parallel routine, and a fireRate of zero
    // would leave the loop without a pause between volleys.
    if (!fireRunning_ && fireRate > 0 && ShotCount() > 0) StartCoroutine(FireRoutine());
    if (_animator) _animator->SetTrigger("Walk");
    hasEolStarted = true;
    _canSwerve = true;
}

// Clears fireRunning_ along with the coroutines, so a later StartMovement can fire again.
// hasEolStarted stays set, so the kill box and the crossing checks go on after the stop.
void PlayerStickman::StopMovement() {
    walk_.Kill();
    fireRunning_ = false;
    StopAllCoroutines();
    _canSwerve = false;
}

Routine PlayerStickman::FireRoutine() {
    fireRunning_ = true;
    // Volleys sit in the middle of their slots, so the last one leaves before the run ends.
    float wait = fireRate * 0.5f;
    while (fireRunning_) {
        co_await WaitForSeconds(wait);
        wait = fireRate;
        if (!fireRunning_) break;
        if (_isFiring)
            ManualStep();
        else
            AutomaticStep();
    }
}

// Also hands control back to automatic fire, so a held kind that runs out doesn't leave the runner
// idle while the finger stays down.
void PlayerStickman::DisableCurrentButton() {
    if (panel && _currentWeaponIndex >= 0) panel->DisableButton(_currentWeaponIndex);
    _isFiring = false;
    _canAutoFire = true;
}

void PlayerStickman::TakeCurrentKind(int kind) {
    _currentWeapons.clear();
    for (Weapon* w : _allWeapons)
        if (w->info().level - 1 == kind && !w->isFired) _currentWeapons.push_back(w);
}

void PlayerStickman::Animate(int index) {
    if (!_animator) return;
    _animator->SetBool("Switch", false);
    _animator->SetFloat("WeaponIndex", static_cast<float>(index));
    _animator->SetBool("Shoot", true);
    // Props are swapped only when the kind changes; _oldWeaponIndex starts at -1, so the first
    // volley shows its prop too.
    if (index != _oldWeaponIndex) {
        for (GameObject* p : _props)
            if (p) p->SetActive(false);
        if (index >= 0 && index < static_cast<int>(_props.size()) && _props[index]) _props[index]->SetActive(true);
    }
    _oldWeaponIndex = index;
}

// Retires the button of a used-up kind, asks the rules for the next kind and reloads
// _currentWeapons only if that differs from the kind last loaded here. A negative answer keeps the
// present index, and the empty list then ends in DisableCurrentButton.
void PlayerStickman::AutomaticStep() {
    if (!_canAutoFire) return;
    if (_currentWeapons.empty() && _currentlyAutoFiringIndex >= 0) DisableCurrentButton();
    const int next = runner::NextAutoKind(_weaponsCount);
    if (next >= 0) _currentWeaponIndex = next;
    if (_currentWeaponIndex != _currentlyAutoFiringIndex) {
        _currentlyAutoFiringIndex = _currentWeaponIndex;
        TakeCurrentKind(_currentWeaponIndex);
    }
    Animate(_currentWeaponIndex);
    if (!_currentWeapons.empty())
        Volley();
    else
        DisableCurrentButton();
}

void PlayerStickman::ManualStep() {
    if (!_currentWeapons.empty()) {
        Animate(_currentWeaponIndex);
        Volley();
    } else {
        DisableCurrentButton();
    }
}

// Takes the button's 1-based value. The throw itself waits for the next tick of FireRoutine, so
// tapping can't beat the fire rate.
void PlayerStickman::OnWeaponButtonDown(int value) {
    const int kind = value - 1;
    if (kind < 0 || kind >= runner::kRunnerKinds) return;
    TakeCurrentKind(kind);
    _currentWeaponIndex = kind;
    // Forces the next automatic step to reload its list. Otherwise, after kind 0 on automatic and
    // a hold on kind 3, the step would return to kind 0 but still draw from the weapons of kind 3.
    _currentlyAutoFiringIndex = -1;
    if (_currentWeapons.empty()) {
        if (panel) panel->DisableButton(kind);
        return;
    }
    _canAutoFire = false;
    _isFiring = true;
}

void PlayerStickman::OnWeaponButtonUp() {
    _isFiring = false;
    _canAutoFire = true;
}

// Sends one pooled projectile on an arc to a point fixed at the moment of the call; the runner's
// later movement doesn't shift it. It changes no weapon counts, which is left to Volley.
void PlayerStickman::Throw(int kind, float delay) {
    const runner::Volley* v = runner::VolleyFor(kind);
    if (!v || !pool) return;
    const Vec3 from = _weaponSpawnPoint ? _weaponSpawnPoint->position() : transform()->position() + Vec3{0, 1.5f, 0};
    GameObject* shot = pool->Spawn(v->poolName, from);
    if (!shot) return;
    ++projectiles;
    shot->transform()->SetParent(nullptr, true);
    // Sideways aim starts from the model, since the root doesn't follow the swerve.
    const float x = (_model ? _model->position().x : transform()->position().x) +
                    static_cast<float>(Random::Range(v->xMin, v->xMax + 1));
    // Onto the track ahead, wherever the track lies.
    const Vec3 to{x, transform()->position().y + 0.1f, transform()->position().z + throwDistance};
    const float flight = v->flightMax > v->flight ? Random::Range(v->flight, v->flightMax) : v->flight;
    // A pooled shot may come back with its item hidden and its burst showing from an earlier
    // landing, so both are reset, and the trail is cleared before it emits again.
    Transform* t = shot->transform();
    // The item shows in flight and its burst on landing (the impact child).
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(true);
    Transform* impact = t->Find("Impact");
    if (impact) impact->gameObject()->SetActive(false);
    t->SetLocalScale(Vec3::One() * 1.3f);
    for (TrailRenderer* r : shot->GetComponentsInChildren<TrailRenderer>(true)) {
        r->startWidth = 0.45f;
        r->Clear();
        r->SetEmitting(true);
    }
    Tweens::Main()
        .Jump([t] { return t->position(); }, [t](Vec3 p) { t->SetPosition(p); }, to, 5, 1, flight)
        .SetDelay(delay)
        .SetEase(Ease::Linear)
        .SetTarget(t)
        .OnComplete([t, impact, explosive = v->explosive] {
            if (explosive && t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(false);
            if (impact) {
                impact->gameObject()->SetActive(true);
                if (auto* fx = impact->gameObject()->GetComponent<ParticleSystem>()) fx->Play();
            }
        });
    motion::DOLocalRotate(t, {720, 0, 0}, flight, RotateMode::Beyond360).SetDelay(delay);
    // Counts the start delay and the flight before returnAfter, so the shot isn't returned to the
    // pool before it lands.
    pool->Despawn(shot, delay + flight + v->returnAfter);
}

// Takes up to weaponsPerVolley weapons from the front of the list: with 3 per volley, 5 weapons go
// as 3 and then 2. Each is dropped from both lists and marked fired, so TakeCurrentKind can't pick
// it again. A onePerWeapon kind throws once for each weapon taken; others make a single throw for
// the lot, and maxDelay staggers the starts.
void PlayerStickman::Volley() {
    const int kind = _currentWeaponIndex;
    const runner::Volley* v = runner::VolleyFor(kind);
    if (!v) return;
    int taken = 0;
    while (taken < v->weaponsPerVolley && !_currentWeapons.empty()) {
        Weapon* w = _currentWeapons.front();
        _currentWeapons.erase(_currentWeapons.begin());
        std::erase(_allWeapons, w);
        w->isFired = true;
        ++taken;
    }
    if (taken == 0) return;
    _weaponsCount[kind] = std::max(0, _weaponsCount[kind] - taken);
    if (panel) panel->SetCount(kind, _weaponsCount[kind]);
    const int throws = v->onePerWeapon ? taken : 1;
    for (int i = 0; i < throws; ++i) Throw(kind, v->maxDelay > 0 ? Random::Range(0.0f, v->maxDelay) : 0);
}

// Throws one projectile for each kind with weapons left, however many remain, without lowering the
// counts.
void PlayerStickman::ForceFire() {
    const int from = _currentWeaponIndex;
    for (int k = 0; k < runner::kRunnerKinds; ++k) {
        if (_weaponsCount[k] < 1) continue;
        const int keep = _currentWeaponIndex;
        _currentWeaponIndex = k;
        Throw(k, 0);
        _currentWeaponIndex = keep;
    }
    _currentWeaponIndex = from;
}

void PlayerStickman::ReachedEnd() {
    fireRunning_ = false;
    StopAllCoroutines();
    walk_.Kill();
    if (swerveTutorial) swerveTutorial->SetActive(false);
    for (GameObject* p : _props)
        if (p) p->SetActive(false);
    if (_animator) _animator->SetBool("Shoot", false);
    if (panel)
        for (int k = 0; k < panel->Count(); ++k) panel->DisableButton(k);
    // Comes after the walk is killed, so the last throws are aimed from where the runner stopped.
    // The labels are set to 0 afterwards because ForceFire leaves the counts alone.
    ForceFire();
    if (panel)
        for (int k = 0; k < panel->Count(); ++k) panel->SetCountText(k, "0");
    if (!_model) return;
    Vec3 back = _model->localPosition();
    back.z = -1;
    // The lose screen waits for the 0.75 second step back. The handle covers the runner being
    // destroyed in the meantime.
    motion::DOLocalMove(_model, back, 0.75f).SetEase(Ease::Linear).OnComplete([h = handle<PlayerStickman>()] {
        PlayerStickman* self = h.Get();
        if (!self) return;
        if (self->_animator) self->_animator->SetTrigger("Sad");
        self->_canSwerve = false;
        if (self->eolManager) self->eolManager->state = "lost";
        if (auto* finish = FinishSequence::instance) finish->ShowEndScreen(false, 1, self->multiplierValue);
    });
}

void PlayerStickman::Swerve() {
    if (!_canSwerve || !_model) return;
    // A press taken by the UI, such as one on a weapon button, doesn't start a swerve.
    if (Input::GetMouseButtonDown() && !UiSystem::PressTakenThisFrame()) {
        pressed_ = true;
        startPos_ = Input::pointerPosition();
        if (swerveTutorial) swerveTutorial->SetActive(false);
    }
    if (!Input::GetMouseButton()) pressed_ = false;
    if (!pressed_) return;
    const Vec2 cur = Input::pointerPosition();
    const Vec2 screen = Input::screenSize();
    const float dx = (cur.x - startPos_.x) * screen.x;
    Vec3 p = _model->localPosition();
    // startPos_ moves up to the pointer each frame, so dx is one frame's travel. A drag of 100
    // aims 2 units aside at the default magnitude; at 60 frames per second about a sixth of that
    // is applied, then clamped to the track limits.
    const float target = p.x + dx * dragMagnitude;
    p.x += (target - p.x) * std::clamp(dragSpeed * time().smoothDeltaTime, 0.0f, 1.0f);
    p.x = std::clamp(p.x, leftLimit, rightLimit);
    _model->SetLocalPosition(p);
    startPos_ = cur;
}

void PlayerStickman::KillZone() {
    if (!hasEolStarted || !_model) return;
    const float r = _weaponFireRadius.empty() ? 8 : _weaponFireRadius[0];
    const Vec3 at = _model->position();
    // With a radius of 8 the centre lies 5 ahead and the half depth is 3.5, so the box reaches
    // from 1.5 to 8.5 in front of the model and 2 to either side.
    const Vec3 centre = at + Vec3{0, 1, r / 2 + 1};
    const Vec3 half{2, 2, r / 2 - 0.5f};
    // finalTarget is local to the track, so the root's z turns it into a world limit. Enemies
    // beyond the stopping point plus the offset are spared even when the box touches them.
    const float limit = (eolManager && eolManager->_pathParent ? eolManager->_pathParent->position().z : 0) +
                        finalTarget + finalTargetOffset;
    for (GameObject* o : Physics::OverlapBox(centre, half, {}, MaskOf(_enemyLayer))) {
        auto* enemy = o->GetComponent<EnemyStickman>();
        // An enemy the runner has passed is marked not alive while it still shrinks, so it isn't
        // counted as a kill.
        if (!enemy || !enemy->isAlive) continue;
        if (o->transform()->position().z > limit) continue;
        Vec3 d = o->transform()->position() - at;
        d.y = 0;
        const float len = d.Length();
        // An enemy at almost the same spot gives no usable direction, so it is pushed straight
        // ahead instead of dividing by a length near zero.
        enemy->Kill(len > 1e-4f ? d / len : Vec3{0, 0, 1}, 20, 0, enemy->ragdoll != nullptr);
        ++kills;
    }
}

// Swerving first lets the kill box use this frame's model position. The crossing checks get the
// root's local z, the same measure as finalTarget.
void PlayerStickman::Update() {
    Swerve();
    KillZone();
    if (hasEolStarted && eolManager) eolManager->OnRunnerMoved(transform()->localPosition().z);
}

}  // namespace sh::game
