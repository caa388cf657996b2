/*
 * Steers the hole, frees the items in its range and turns what drops through into power, size
 * steps and pickups. Each fixed step moves the body by the joystick and pulls the victims that the
 * repeating range scan gathered. A contact with the counting sphere, or the lost-depth check,
 * leads to OnTriggerEnter for the score and DropOut for the removal. Score feeds SizeCheck, which
 * may grow the hole through RefreshScale, ApplyScale and StepUp. The visible Transform trails the
 * body, and the scans measure from that Transform.
 */
#include "game/hole/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/input/Joystick.h"
#include "engine/motion/Motion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/pool/ObjectPool.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/UpgradeSource.h"
#include "game/hole/HoleGrowth.h"
#include "game/hole/HoleRange.h"
#include "game/hole/HoleView.h"
#include "game/hole/LetterCollectable.h"
#include "game/hole/HoleBody.h"
#include "game/hole/PowerText.h"
#include "game/hole/ScreenSteering.h"
#include "game/hole/SuckableItem.h"
#include "game/hole/WeaponSizeChecker.h"
#include "game/qa/StateDump.h"
#include "game/services/SaveManager.h"
#include "game/shootout/Weapon.h"

namespace sh::game {

PlayerController* PlayerController::Instance = nullptr;

namespace {
// Magnet candidates more than this many hole units below the attraction point are skipped.
constexpr float kMagnetHeightTolerance = 0.01f;
}  // namespace

void PlayerController::Awake() {
    ClaimSceneInstance(Instance, this);
    // Where the hole stands on the ground, for scripted runs that steer it.
    StateDump::Publish(this, "holeX", [this] { return StateDump::Value(double(transform()->position().x)); });
    StateDump::Publish(this, "holeZ", [this] { return StateDump::Value(double(transform()->position().z)); });
}

void PlayerController::OnDestroy() {
    StateDump::Withdraw(this);
    // The body is a root object of its own, so it does not go with this one. Its back pointer is
    // cleared first because it would dangle.
    if (body_) {
        body_->hole = nullptr;
        world().Destroy(body_->gameObject());
        body_ = nullptr;
    }
    // Only the current instance turns the view off, so a hole that has been replaced can't hide
    // its successor's opening. The test has to run before the instance is released.
    if (Instance == this) HoleView::Current().enabled = false;
    ReleaseInstance(Instance, this);
}

// The order matters: the body is created at targetPos, and RefreshScale then sizes the opening
// through that body.
void PlayerController::Start() {
    targetPos = transform()->position();
    CreateBodies();
    RefreshScale(false);
    InitPlayerSkin();
    InvokeRepeating("RangeScan", 0.05f, 0.05f, [this] { RangeScan(); });
    InvokeRepeating("MagnetScan", 0.1f, 0.05f, [this] { MagnetScan(); });
    // These are shares of the hole's size, which MagnetScan multiplies by the current size: at
    // size 1.4 the plain magnet reaches 1.0 hole unit further.
    magnetBasePercent = 5.0f / 7.0f;
    superMagnetBasePercent = 5.0f / 7.0f * superMagnetRangeMultiplier;
}

// While a size change is animated this returns the size shown at the moment, whereas `scale`
// already holds the target.
float PlayerController::HoleSize() const {
    return visuals ? visuals->localScale().x : scale;
}

// `scale` is a diameter in hole units, so half of it times worldScale gives metres. It uses the
// target size, not the animated one.
float PlayerController::OpeningRadiusWorld() const {
    return 0.5f * scale * worldScale;
}

Vec3 PlayerController::MoverPosition() const {
    return body_ ? body_->position() : targetPos;
}

void PlayerController::CreateBodies() {
    // A second call keeps the existing body, so there is never more than one per hole.
    if (body_) return;
    body_ = HoleBody::Create(world(), this, targetPos);
    body_->SetGround(ground);
}

void PlayerController::PlaceColliders(float s) {
    // The opening, the rim and the counting sphere: half the hole size across.
    if (body_) body_->SetOpeningRadius(0.5f * s * worldScale);
}

// Before Start there is no body yet; Start then creates it at the Transform position set here.
void PlayerController::PlaceAt(Vec3 position) {
    transform()->SetPosition(position);
    targetPos = position;
    if (!body_) return;
    body_->PlaceAt(position);
    body_->SetGround(ground);
}

// Movement.

void PlayerController::FixedUpdate() {
    GameManager* gm = GameManager::gm;
    const float dt = time().deltaTime;
    const bool started = gm && gm->started;
    if (!started) timeSpentNotStarted += dt;
    if (!started) return;
    if (gm->gameOver) {
        // The hole stands still, but what is already falling in keeps being pulled down while
        // the end's grace lets it count.
        if (gm->canCollectWeapons) PullVictims(dt);
        return;
    }

    x = floatingJoystick ? floatingJoystick->Horizontal() : 0.0f;
    y = floatingJoystick ? floatingJoystick->Vertical() : 0.0f;
    // The stick is read in screen terms: up moves the hole up the screen of the camera
    // showing it, right moves it right.
    Vec3 pos = MoverPosition();
    // The stick's direction is turned into a direction on the ground, so y here is the screen's up
    // and not the world's.
    const Vec3 step = GroundDirection({x, y}, MainCameraGroundBasis(world()));
    // The step starts from where the mover really is, not from the last target. Speed is in hole
    // units per second, and worldScale turns it into metres.
    targetPos = pos + step * (speed * speedMultiplier * dt * worldScale);
    // The hole stays over the level, but no further in from its edges than the range it scans:
    // a grown hole's opening is wider than its range, and a margin of the whole opening would
    // leave items near the edges and corners out of reach for good.
    const float margin = std::min(OpeningRadiusWorld(), overlapSphereRadius * worldScale);
    // At scale 1 the margin is the range of 1/2.3, about 0.435 hole units, instead of the
    // opening's 0.5. The max keeps the upper bound from falling below the lower one, which
    // std::clamp does not allow: centre 0, half extent 1 and margin 1.5 give 0.5 for both, so the
    // hole is pinned there on a level too small for it.
    targetPos.x = std::clamp(targetPos.x, boundsCentre.x - boundsHalfExtents.x + margin,
                             std::max(boundsCentre.x - boundsHalfExtents.x + margin,
                                      boundsCentre.x + boundsHalfExtents.x - margin));
    // The bounds are Vec2, so their y is the world's z.
    targetPos.z = std::clamp(targetPos.z, boundsCentre.y - boundsHalfExtents.y + margin,
                             std::max(boundsCentre.y - boundsHalfExtents.y + margin,
                                      boundsCentre.y + boundsHalfExtents.y - margin));
    if (body_) body_->MoveTo(targetPos);

    if (x != 0 || y != 0)
        timeSpentMoving += dt;
    else
        timeSpentIdle += dt;
    // The limit is the smallest normal float, so only zero and denormal stick values count as no
    // interaction.
    isInteracting = std::fabs(x) > 1.17549435e-38f || std::fabs(y) > 1.17549435e-38f;

    PullVictims(dt);

    if (isMagnetActive && magnetAttractionPoint) {
        const Vec3 attract = magnetAttractionPoint->position();
        for (SuckableItem* item : magnetizedItems) {
            sh::Rigidbody* body = item->Rigidbody();
            if (!body) continue;
            // The speed is cleared on every step, so the pull does not build up and an item can't
            // orbit or overshoot the point with speed from earlier steps.
            body->SetVelocity({});
            body->SetAngularVelocity({});
            Vec3 p = body->position();
            Vec2 d{attract.x - p.x, attract.z - p.z};
            float len = d.Length();
            // Almost exactly under or over the point there is no usable direction, so the sideways
            // pull drops to zero instead of dividing by a tiny length.
            d = len < 0.00001f ? Vec2{} : d / len;
            // The sideways strength is the same at any distance, because d has length one or zero.
            body->AddForce(Vec3{20 * d.x, -20, 20 * d.y} * worldScale, ForceMode::Force);
        }
    }
}

void PlayerController::PullVictims(float dt) {
    GameManager* gm = GameManager::gm;
    if (!gm) return;
    // The pull grows with the hole's size, and dt makes it a speed change for this step.
    // ForceMode::VelocityChange ignores mass, so heavy and light items gain the same speed.
    const float pull = scale * gm->gravity * GameManager::holeForceMultiplier * dt * 2 * worldScale;
    for (SuckableItem* item : victims)
        if (sh::Rigidbody* body = item->Rigidbody()) body->AddForce({0, -pull, 0}, ForceMode::VelocityChange);
}

void PlayerController::Update() {
    GameManager* gm = GameManager::gm;
    if (gm && gm->gameOver) return;
    Vec3 mover = MoverPosition();
    Vec3 pos = transform()->position();
    // The share of the gap covered this frame: speed 1 at 100 frames a second gives 0.5. The clamp
    // makes a long frame land on the mover instead of passing it.
    float t = std::clamp(speed * 50.0f * time().deltaTime, 0.0f, 1.0f);
    transform()->SetPosition(pos + (mover - pos) * t);
    HoleView& view = HoleView::Current();
    view.enabled = true;
    view.center = transform()->position();
    view.center.y = 0;
    // Uses the animated size, so the drawn opening grows smoothly while the colliders already have
    // the new radius.
    view.radius = 0.5f * HoleSize() * worldScale;
    view.fill = ringFill_;
    // With an index outside the list, the view keeps the look it had before.
    if (activeSkinIndex >= 0 && activeSkinIndex < static_cast<int>(skins.size())) {
        const SkinData& skin = skins[activeSkinIndex];
        view.ringColor = skin.ringColor;
        view.ringColor2 = skin.ringColor2;
        view.ringPattern = skin.ringPattern;
        view.ringPatternCount = skin.ringPatternCount;
        view.rimWidth = skin.rimWidth;
        view.wallColor = skin.wallColor;
    }
}

// Range rule and scans.

void PlayerController::GetAllItemsBetweenRange(float closer, float further, bool reduceClosePoint,
                                               std::vector<SuckableItem*>& out) const {
    // The slack is added to the squared outer bound, so it is in squared hole units, and it is
    // dropped while the magnet is on.
    const float slack = isMagnetActive ? 0.0f : _distanceCheckBuffer;
    const HoleRangeRule rule =
        HoleRangeRule::Make(transform()->position(), closer, further, reduceClosePoint, slack, worldScale);
    for (SuckableItem* item : SuckableItem::Instances()) {
        Weapon* weapon = item->weapon();
        // Matches are appended without clearing `out`; the callers empty it first.
        if (rule.Accepts(item->BodyPosition(), weapon ? weapon->info().level : 0)) out.push_back(item);
    }
}

void PlayerController::GetAllItemsInRange(float range, std::vector<SuckableItem*>& out) const {
    GetAllItemsBetweenRange(0, range, false, out);
}

void PlayerController::RangeScan() {
    GameManager* gm = GameManager::gm;
    if (gm && gm->gameOver && !gm->canCollectWeapons) return;
    // Nothing is freed before play starts or once it has ended; in the end's grace what is
    // already falling still counts.
    if (gm && gm->started && !gm->gameOver) {
        // Rebuilt on each scan during play, so an item that leaves the range is no longer pulled,
        // though nothing here takes its physics away. After the end the list keeps its last
        // content, which PullVictims still uses in the grace time.
        victims.clear();
        GetAllItemsInRange(overlapSphereRadius, victims);
        for (SuckableItem* item : victims) item->SetPhysicsEnabled();
    }

    // A freed item that fell through but missed the sphere still counts.
    scratch_.clear();
    // Gathered before being swallowed, because Swallow disables or destroys items and that could
    // change the instance list during the walk.
    for (SuckableItem* item : SuckableItem::Instances())
        if (item->PhysicsEnabled() && item->BodyPosition().y < lostItemDepth) scratch_.push_back(item);
    for (SuckableItem* item : scratch_) Swallow(item);
}

void PlayerController::MagnetScan() {
    GameManager* gm = GameManager::gm;
    // While the magnet is off the old list stays as it is; FixedUpdate checks the same flag before
    // using it.
    if ((gm && gm->gameOver) || !isMagnetActive) return;
    magnetizedItems.clear();
    const float height =
        magnetAttractionPoint ? magnetAttractionPoint->position().y : transform()->position().y;
    const float size = HoleSize();
    magnetRangeFactor = magnetBasePercent * size;
    superMagnetRangeFactor = superMagnetBasePercent * size;
    scratch_.clear();
    // The magnet covers the ring outside the normal range: at size 1.4 without the super magnet it
    // runs from about 0.61 to 1.61 hole units. The reduced inner bound lets heavy weapons overlap
    // the normal range slightly.
    GetAllItemsBetweenRange(
        overlapSphereRadius,
        overlapSphereRadius + (isMagnetSuper ? superMagnetRangeFactor : magnetRangeFactor), true, scratch_);
    for (SuckableItem* item : scratch_) {
        // Weapons that need a bigger hole are skipped before their physics is enabled, so they
        // stay where they are.
        if (Weapon* weapon = item->weapon(); weapon && weapon->info().minHoleSizeForMagnet > size) continue;
        item->SetPhysicsEnabled();
        // An item already below the attraction point has been freed but gets no magnet force, so
        // it is left to fall.
        if (item->BodyPosition().y < height - kMagnetHeightTolerance * worldScale) continue;
        magnetizedItems.push_back(item);
    }
}

// Counting.

void PlayerController::OnTriggerEnter(GameObject* other) {
    // The contact may be with a child object, so the weapon is searched for up the parents. The
    // set lets each weapon score once, even when Swallow reports it after the sphere already has.
    Weapon* weapon = other ? other->GetComponentInParent<Weapon>() : nullptr;
    if (!weapon || collectedWeapons.count(weapon)) return;
    collectedWeapons.insert(weapon);
    GameManager* gm = GameManager::gm;
    if (gm) {
        gm->WeaponsOfEachType(weapon->info().level);
        // Grouped by object name, so weapons that share a name share a list.
        auto& list = gm->weaponsEaten[weapon->gameObject()->name()];
        if (std::find(list.begin(), list.end(), weapon) == list.end()) list.push_back(weapon);
    }
    // This may grow the hole at once, through SizeCheck.
    AddScore(static_cast<float>(weapon->info().CollectibleScore * scoreMultiplier), weapon);
}

void PlayerController::OnTriggerExit(GameObject* other) {
    if (!other) return;
    auto* item = other->GetComponent<SuckableItem>();
    if (!item || !item->Rigidbody()) return;
    // Only an item below its parent's zero height has fallen through. One that leaves the sphere
    // higher up stays in play.
    if (other->transform()->localPosition().y >= 0) return;
    DropOut(other);
}

void PlayerController::Swallow(SuckableItem* item) {
    GameObject* object = item->gameObject();
    // The score comes first, while the weapon is still in the level's list and active. For pickups
    // without a weapon this call returns at once.
    OnTriggerEnter(object);
    DropOut(object);
}

void PlayerController::DropOut(GameObject* object) {
    auto* item = object->GetComponent<SuckableItem>();
    if (item) {
        // Both lists hold raw pointers that the fixed step follows, so the item must leave them
        // before it is disabled or destroyed below.
        std::erase(victims, item);
        std::erase(magnetizedItems, item);
    }
    // Items dropping close together share one pulse; the gate opens again after _hapticDelay.
    if (_canPlayHaptic) {
        Haptics::Play(HapticKind::MediumImpact);
        _canPlayHaptic = false;
        Invoke("HapticGate", _hapticDelay, [this] { _canPlayHaptic = true; });
    }
    GameManager* gm = GameManager::gm;
    Weapon* weapon = object->GetComponentInParent<Weapon>();
    if (!weapon) {
        if (object->CompareTag("SkinTrial")) {
            if (item) item->DisableItem();
            object->SetActive(false);
            if (gm) gm->isHoleSkinTrialActive = true;
            // The pickup rules compare this mark with -1 only, so the value 1 just means taken.
            SaveManager::SaveInt(GameManager::TrialSkinLevel, 1);
            onTrialSkinCollected.Emit();
        } else if (object->CompareTag("Key")) {
            // Emitted before the key is destroyed, since listeners get its position.
            onChestKeyCollected.Emit(object->transform()->position());
            SaveManager::SaveInt(GameManager::ChestKeyLevel, 1);
            world().Destroy(object);
        } else if (object->CompareTag("Hourglass")) {
            // Its seconds only help while the timer runs: once play is over no video is asked.
            if (gm && !gm->gameOver)
                gm->ShowRV(
                    [h = handle<PlayerController>()] {
                        // The reward can arrive after the hole has gone; the handle then tests
                        // false and nothing happens.
                        if (h) h->OnHourglassRewarded();
                    },
                    "Hourglass");
            // The hourglass goes whether or not a video was offered or watched.
            world().Destroy(object);
        } else if (object->CompareTag("LetterCollectable")) {
            if (item) item->DisableItem();
            // Claim removes the tile itself, after its own delay; only an object without the
            // component is hidden here.
            if (auto* letter = object->GetComponent<LetterCollectable>())
                letter->Claim();
            else
                object->SetActive(false);
        }
        return;
    }
    weapon->AlignForBattle();
    // The weapon leaves the level's list before CheckForLevelComplete runs at the end, so that
    // check no longer finds it there.
    if (gm && gm->levelManager) std::erase(gm->levelManager->weapons, weapon);
    if (item) item->DisableItem();
    // Switched off and not destroyed, because collectedWeapons and weaponsEaten still point at the
    // weapon.
    object->SetActive(false);
    if (gm) gm->CheckForLevelComplete();
}

void PlayerController::OnHourglassRewarded() {
    GameManager* gm = GameManager::gm;
    if (!gm) return;
    AdsAnalyticsService::Instance().DesignEvent("HourglassEaten:Level_" +
                                                std::to_string(gm->visualLevelNumber()) + ":Attempt_" +
                                                std::to_string(gm->LevelAttempts()));
    // Without loaded settings the reward is 15 seconds.
    gm->AddTime(static_cast<float>(ABTest::instance ? ABTest::instance->HourglassExtratime : 15));
}

// Power.

void PlayerController::AddScore(float amount, Weapon* weapon) {
    GameManager* gm = GameManager::gm;
    // Once collecting is closed, nothing is added and no listener is told.
    if (!gm || !gm->canCollectWeapons || !weapon) return;
    const float p =
        HoleGrowth::PowerWithBonuses(amount, powerPercentModifier, powerPerk, weapon->FetchSkinPowerPerk());
    onWeaponSwallowed.Emit(weapon, p);
    PlacePowerText(weapon, p);
    // _playerPower counts toward the next size and is reset by SizeCheck, while totalPower keeps
    // the whole sum. Listeners hear the new total before the hole grows.
    _playerPower += p;
    totalPower += p;
    onPowerChanged.Emit(totalPower);
    SizeCheck();
}

void PlayerController::PlacePowerText(Weapon* weapon, float power) {
    GameManager* gm = GameManager::gm;
    ObjectPool* pool = gm ? gm->pool : nullptr;
    // The text is optional: without a pool or an entry of that name the score still counts.
    if (!pool || !pool->Has(weapon->PowerTextName())) return;
    GameObject* text =
        pool->Spawn(weapon->PowerTextName(), transform()->position(), Quat::Identity(), powerTextParent);
    if (!text) return;
    auto* refs = text->GetComponent<PowerTextReferences>();
    if (refs) {
        char buf[48];
        if (weapon->isBonusItem)
            std::snprintf(buf, sizeof buf, "+%d<sprite=0>", weapon->info().bonusScore);
        else
            std::snprintf(buf, sizeof buf, "+%.1f<sprite=0>", static_cast<double>(power));
        refs->text = buf;
        refs->coinLook = weapon->isBonusItem;
        // Starts invisible, so the pooled object's earlier look does not flash up.
        refs->canvasGroupAlpha = 0;
        refs->Apply();
        // Shown a frame later, once its look is switched.
        Invoke("ShowPowerText", 0.0f, [h = refs->handle<PowerTextReferences>()] {
            if (!h) return;
            h->canvasGroupAlpha = 1;
            h->Apply();
        });
    }
    // Replaces the spawn position with one relative to the parent; the small random x offset keeps
    // texts shown together from lying exactly on each other.
    text->transform()->SetLocalPosition({Random::Range(-0.1f, 0.1f), 0, 0});
    text->transform()->SetLocalRotation(Quat::Identity());
    text->transform()->SetLocalScale(Vec3::One());
    pool->Despawn(text, 1.0f);
}

void PlayerController::SizeCheck() {
    GameManager* gm = GameManager::gm;
    if (!gm) return;
    // Without a level manager the pattern counts as 0, which gives the larger threshold step past
    // the table.
    const int pattern = gm->levelManager ? gm->levelManager->levelIndex : 0;
    const HoleGrowth::SizeCheck c = HoleGrowth::Check(_playerPower, holeLevel, gm->upgradeRequirement,
                                                      gm->playerHoleSizeUpThreshold, pattern);
    ringFill_ = c.fill;
    if (!c.sizeUp) return;
    gm->playerHoleSizeUpThreshold = c.nextThreshold;
    // Power above the threshold is not carried over: 130 against 100 restarts at 1, not 30. One
    // call therefore gives at most one size step.
    _playerPower = 1;
    ringFill_ = 0;
    RefreshScale(true);
}

// Size.

void PlayerController::ApplyScale(float s, bool instant) {
    // The logical size changes at once, while the visuals may take 0.1 seconds to follow.
    scale = s;
    if (visuals) {
        // Stops a size animation still running, which would otherwise compete with the new one.
        motion::DOKill(visuals);
        if (instant)
            visuals->SetLocalScale(Vec3::One() * s);
        else
            motion::DOScale(visuals, s, 0.1f).SetEase(Ease::Linear);
    }
    CheckWeaponSizes(s);
    // The scan range is a little smaller than the opening's radius: size 2.3 scans 1 hole unit,
    // against a radius of 1.15.
    overlapSphereRadius = s / 2.3f;
    PlaceColliders(s);
}

void PlayerController::StepUp(bool boosted, bool instant, bool grown) {
    // Raised before the event, so listeners get the new level.
    ++holeLevel;
    speed += 0.1f;
    onSizeStage.Emit(SizeStage{holeLevel, boosted, instant, grown});
}

void PlayerController::RefreshScale(bool sizeUp) {
    if (!sizeUp) {
        // Applies the current size again, which brings the range, weapon checks and colliders in
        // line with it without a level step.
        ApplyScale(scale, false);
        return;
    }
    const auto& table = GameManager::upgradeScales;
    const int count = static_cast<int>(table.size());
    // holeLevel starts at 1 and indexes the table as holeLevel - 1, so a level above the count has
    // no entry and grows by a fixed amount instead.
    const bool boosted = holeLevel > count;
    float next = 0;
    if (boosted) {
        next = std::max(scale, HoleSize()) + GameManager::sizeUpScale;
    } else {
        next = table[holeLevel - 1];
        // The walk stops at the table's end; past it the size stays the last entry.
        while (next < HoleSize() && holeLevel < count) {
            // Skips entries smaller than the hole already is. With entries 1, 1.5 and 2, a hole of
            // size 1.6 at level 1 walks to level 3 and takes 2. Skipped levels bring no speed and
            // no event; the single StepUp below then makes it level 4.
            ++holeLevel;
            next = table[holeLevel - 1];
        }
    }
    ApplyScale(next, false);
    StepUp(boosted, false, true);
}

void PlayerController::SetInitialScale(float s) {
    GameManager* gm = GameManager::gm;
    // Multiplies the current speed, so a second call would compound it.
    speed *= gm ? gm->holeSpeed : 1.3f;
    ApplyScale(s, true);
    const auto& table = GameManager::upgradeScales;
    // Counts one step for each entry the starting size has reached: size 1.5 with entries 1, 1.5
    // and 2 gives two steps.
    for (float entry : table)
        if (s >= entry) StepUp(false, true, false);
    if (s > table.back() && sizeUpgrade) {
        int counter = 0;
        // Stops at CurrentLevel() - 2, so an upgrade at level 7 looks at 0 to 5, and one at level
        // 1 looks at none.
        for (int level = 0; level <= sizeUpgrade->CurrentLevel() - 2; ++level) {
            if (sizeUpgrade->ValueAtLevel(level) <= table.back()) continue;
            // Past the table, every fifth upgrade level gives one step: 12 levels above the last
            // entry give two.
            if (++counter == 5) {
                counter = 0;
                StepUp(true, true, false);
            }
        }
    }
}

void PlayerController::UpgradeScale() {
    if (!sizeUpgrade) return;
    const float s = sizeUpgrade->CurrentValue();
    // Read before ApplyScale, because without visuals HoleSize returns `scale`, which that call
    // overwrites.
    const float s0 = HoleSize();
    ApplyScale(s, false);
    const auto& table = GameManager::upgradeScales;
    // Steps only for entries newly crossed, leaving out the old size and including the new one:
    // going from 1.2 to 1.6 with entries 1.2, 1.5 and 1.6 gives two steps.
    for (float entry : table)
        if (s0 < entry && entry <= s) StepUp(false, false, false);
    if (s > table.back() && sizeUpgrade->CurrentLevel() % 5 == 0) StepUp(true, false, false);
}

void PlayerController::CheckWeaponSizes(float s) {
    if (GameManager* gm = GameManager::gm; gm && gm->weaponSizeChecker)
        gm->weaponSizeChecker->CheckWeaponStatus(s);
}

// Skins and magnet.

void PlayerController::InitPlayerSkin() {
    // Removes earlier trims first, so repeated calls don't pile them up on the hole.
    for (SkinData& skin : skins) {
        if (skin.spawnedSkin) world().Destroy(skin.spawnedSkin);
        skin.spawnedSkin = nullptr;
    }
    // The rim itself is drawn from the skin's look (Update hands it to the renderer); a skin
    // with a trim puts its particles on the hole.
    if (activeSkinIndex >= 0 && activeSkinIndex < static_cast<int>(skins.size())) {
        SkinData& skin = skins[activeSkinIndex];
        if (skin.trimTemplate) {
            skin.spawnedSkin = world().Instantiate(*skin.trimTemplate, transform());
            skin.spawnedSkin->transform()->SetLocalPosition({0, 0.05f, 0});
            skin.spawnedSkin->SetActive(true);
        }
    }
    // Index 0 is the default ring; any other index, including one outside the list, shows the skin
    // ring.
    if (fillRing_default) fillRing_default->SetActive(activeSkinIndex == 0);
    if (fillRing_skin) fillRing_skin->SetActive(activeSkinIndex != 0);
}

void PlayerController::InitSkinPerks() {
    // Stands in when no valid skin is active, so the perks go back to their defaults.
    SkinData none;
    const SkinData& skin =
        activeSkinIndex >= 0 && activeSkinIndex < static_cast<int>(skins.size()) ? skins[activeSkinIndex] : none;
    powerPerk = skin.powerPerk;
    if (GameManager* gm = GameManager::gm) {
        gm->UpdateTimerPerk(skin.timerPerk);
        gm->UpdateSpeedPerk(skin.speedPerk);
    }
    // The size perk widens the starting hole; taking the old one off first keeps a second
    // application from stacking.
    if (skin.sizePerk != sizePerk && !(GameManager::gm && GameManager::gm->started)) {
        // From scale 1 with no perk, a perk of 0.2 gives 1.2, and switching to one of 0.1 then
        // gives 1.1. The lower limit keeps the size above zero.
        scale = std::max(0.01f, scale - sizePerk + skin.sizePerk);
        sizePerk = skin.sizePerk;
        if (visuals) {
            motion::DOKill(visuals);
            // Set without animation, then followed by the same updates that ApplyScale makes.
            visuals->SetLocalScale(Vec3::One() * scale);
        }
        CheckWeaponSizes(scale);
        overlapSphereRadius = scale / 2.3f;
        PlaceColliders(scale);
    }
}

void PlayerController::EnableMagnetVfx() {
    if (!magnetVFX) return;
    magnetVFX->SetActive(true);
    // The super magnet's effect is enlarged by the same factor as its range.
    float s = magnetVfxScale * (isMagnetSuper ? superMagnetRangeMultiplier : 1.0f);
    magnetVFX->transform()->SetLocalScale(Vec3::One() * s);
}

void PlayerController::DisableMagnetVfx() {
    if (magnetVFX) magnetVFX->SetActive(false);
}

void PlayerController::DisableMagnet() {
    DisableMagnetVfx();
    // magnetizedItems is left filled; FixedUpdate ignores it while this flag is off, and the next
    // active MagnetScan rebuilds it.
    isMagnetActive = false;
    isMagnetSuper = false;
}

void PlayerController::ResetMovingTimers() {
    timeSpentMoving = timeSpentIdle = timeSpentNotStarted = 0;
}

}  // namespace sh::game
