/*
 * Runs the runner stage that follows the hole level: it builds the track, decides the result,
 * moves the camera down and leads on to the end screen. StartTransition starts a coroutine that
 * lays sections and gates, places enemies, works out the outcome and seats the camera behind the
 * runner. StartMovement then releases the runner, whose reported position drives gates, diamond
 * and finish. The outcome is fixed before the run: a losing run is stopped by a timer, a winning
 * one by reaching the end point. The state string follows these phases, and flags keep the track,
 * outcome and finish from happening twice.
 */
#include "game/runner/EOLManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/motion/AnimatorExtensions.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/visual/Animator.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/LightComponent.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Ragdoll.h"
#include "engine/visual/SceneRenderer.h"
#include "engine/visual/TextMesh.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/core/LevelIndicesHelper.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelProgressTimeline.h"
#include "game/economy/CurrencyManager.h"
#include "game/finish/FinishSequence.h"
#include "game/finish/WeaponPanel.h"
#include "game/hole/HoleView.h"
#include "game/hole/PlayerController.h"
#include "game/qa/StateDump.h"
#include "game/runner/PlayerStickman.h"
#include "game/runner/RunnerParts.h"
#include "game/runner/Stickman.h"
#include "game/services/SaveManager.h"

namespace sh::game {

EOLManager* EOLManager::instance = nullptr;

namespace {
AdsAnalyticsService& Service() {
    return AdsAnalyticsService::Instance();
}
int Level() {
    return GameManager::gm && GameManager::gm->levelManager ? GameManager::gm->levelManager->level : 0;
}
// Makes a new material on each call, so tinting one mesh leaves the others alone. Transparent ones
// cast no shadow, otherwise a see-through gate pane would darken the track like a solid wall.
std::shared_ptr<Material> Mat(Color c, bool transparent = false) {
    auto m = std::make_shared<Material>();
    m->color = c;
    if (transparent) {
        m->blend = BlendMode::Transparent;
        m->castShadows = false;
    }
    return m;
}
MeshRenderer* AddMesh(World& w, Transform* parent, MeshData data, std::shared_ptr<Material> m, Vec3 at) {
    GameObject* o = w.Create("Mesh", parent);
    o->transform()->SetLocalPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(std::make_shared<const MeshData>(std::move(data)));
    r->SetSharedMaterial(std::move(m));
    return r;
}
constexpr int kEnemyLayer = 9;

// A tween of one axis of a transform's position (local or world), killed with the transform.
Tween MoveAxis(Transform* t, int axis, float to, float duration, bool local) {
    // Getter and setter read the whole position afresh and change one component, so tweens on x, y
    // and z of the same transform can overlap with their own delays and easings. SetTarget ties
    // them to the transform, which is how the DOKill calls on the camera reach them.
    return Tweens::Main()
        .To([t, axis, local] { return (local ? t->localPosition() : t->position())[axis]; },
            [t, axis, local](float v) {
                Vec3 p = local ? t->localPosition() : t->position();
                p[axis] = v;
                if (local)
                    t->SetLocalPosition(p);
                else
                    t->SetPosition(p);
            },
            to, duration)
        .SetTarget(t);
}
}  // namespace

void EOLManager::Awake() {
    ClaimSceneInstance(instance, this);
    // The name is defined just when it is not there yet, so a stage loaded again leaves the
    // existing layer as it is.
    if (Layers::NameToLayer("Enemy") < 0) Layers::Define(kEnemyLayer, "Enemy");
    PublishState();
}

void EOLManager::OnDestroy() {
    // The published readers capture this, so they have to be withdrawn before the object goes.
    StateDump::Withdraw(this);
    ReleaseInstance(instance, this);
}

// Each entry is a function read on demand, so a dump shows the value of that moment. Without a
// runner the entries fall back to 1 for the multiplier and 0 for the rest.
void EOLManager::PublishState() {
    StateDump::Publish(this, "runner.state", [this] { return StateDump::Value(state); });
    StateDump::Publish(this, "runner.multiplier", [this] {
        return StateDump::Value(static_cast<double>(_playerStickman ? _playerStickman->multiplierValue : 1));
    });
    StateDump::Publish(this, "runner.steps", [this] { return StateDump::Value(static_cast<int64_t>(targetMultValue)); });
    StateDump::Publish(this, "runner.z", [this] {
        return StateDump::Value(static_cast<double>(_playerStickman ? _playerStickman->transform()->localPosition().z : 0));
    });
    StateDump::Publish(this, "runner.finalTarget", [this] {
        return StateDump::Value(static_cast<double>(_playerStickman ? _playerStickman->finalTarget : 0));
    });
    StateDump::Publish(this, "runner.kills", [this] {
        return StateDump::Value(static_cast<int64_t>(_playerStickman ? _playerStickman->kills : 0));
    });
    StateDump::Publish(this, "runner.enemies", [this] { return StateDump::Value(static_cast<int64_t>(enemies.size())); });
}

void EOLManager::LateUpdate() {
    // Leaves the environment alone until the camera has been cut to the track; before that the
    // level above is still in view.
    if (state == "idle" || !underTheLevel_ || !sceneRenderer) return;
    Environment& env = sceneRenderer->environment();
    const Color sky{0.3254902f, 0.9411765f, 1.0f, 1};
    env.sky.top = Color::Hex(0x3AA8FF);
    // The horizon is the sky blue taken 55% of the way to white, and the fog uses the same colour,
    // so the far end of the track melts into the sky between 60 and 100 units.
    env.sky.horizon = env.sky.bottom = Lerp(sky, Color::White(), 0.55f);
    env.fog.enabled = true;
    env.fog.color = env.sky.horizon;
    env.fog.start = 60;
    env.fog.end = 100;
}

// Gives the diamond a first answer from the gap set on the object; TransitionRoutine asks again
// once it has the game manager's gem frequency.
void EOLManager::Start() {
    currentMultValue = track.gateStart;
    canShowDiamond = runner::DiamondShown(Level(), diamondLevelGap);
    if (diamond) diamond->SetActive(canShowDiamond);
}

// The track.

Multiplier* EOLManager::BuildGate(Transform* parent, float z) {
    World& w = world();
    GameObject* g = w.Create("Multiplier", parent);
    g->transform()->SetLocalPosition({0, 0, z});
    auto* gate = g->AddComponent<Multiplier>();
    const float half = track.width * 0.5f;
    if (withMeshes) {
        for (float x : {-half + 0.3f, half - 0.3f}) AddMesh(w, g->transform(), mesh::Box({0.5f, 4.2f, 0.5f}), Mat(Color::Hex(0xFFFFFF)), {x, 2.1f, 0});
        // The pane and the top beam go into the gate's renderer list, while the two white posts
        // above are left out of it.
        gate->_renderers.push_back(AddMesh(w, g->transform(), mesh::Box({track.width - 1.1f, 3.4f, 0.15f}),
                                           Mat(Color{1, 1, 1, 0.42f}, true), {0, 2.3f, 0}));
        gate->_renderers.push_back(AddMesh(w, g->transform(), mesh::Box({track.width, 0.5f, 0.6f}), Mat(Color::White()), {0, 4.25f, 0}));
    }
    GameObject* label = w.Create("Label", g->transform());
    // The label sits 0.2 in front of the pane on the side the runner comes from, clear of the
    // pane's half thickness of 0.075.
    label->transform()->SetLocalPosition({0, 2.4f, -0.2f});
    label->transform()->SetLocalEulerAngles({0, 180, 0});
    auto* text = label->AddComponent<TextMesh>();
    text->fontSize = 96;
    text->characterSize = 0.018f;
    text->color = Color::White();
    gate->multiplierTexts.push_back(text);
    return gate;
}

// Gives the gate the running value and colour, then moves both on for the next one. With a start
// of 1 and a step of 0.5 the gates read 1, 1.5, 2 and so on, and the colours wrap round the list.
// Gates must be set up in track order, because PlaceEnemies matches its sets to allMultipliers by
// index.
void EOLManager::SetUpGate(Multiplier* gate) {
    const Color c = track.gateColors.empty()
                        ? Color::Hex(0x4AB8FF)
                        : track.gateColors[static_cast<size_t>(currentMultMatIndex) % track.gateColors.size()];
    gate->InitMultiplier(currentMultValue, c);
    if (_playerStickman) gate->runner = _playerStickman->gameObject()->handle();
    ++currentMultMatIndex;
    currentMultValue += track.gateStep;
    allMultipliers.push_back(gate);
}

void EOLManager::SpawnPath() {
    World& w = world();
    GameObject* s = w.Create("PathSection", _pathParent);
    // Pushed before its place is worked out, so size() - 1 below is this section's own index. With
    // a path start of 20 and a length of 40, the second section begins at 20 + 40 * 1 = 60.
    pathList.push_back(s->transform());
    const float len = track.sectionLength;
    const float z0 = track.pathStart + len * static_cast<float>(pathList.size() - 1);
    s->transform()->SetLocalPosition({0, 0, z0});
    if (withMeshes) {
        AddMesh(w, s->transform(), mesh::Box({track.width, 1, len}), Mat(pathList.size() % 2 ? track.ground : track.stripe),
                {0, -0.5f, len * 0.5f});
        for (float x : {-track.width * 0.5f - 0.3f, track.width * 0.5f + 0.3f})
            AddMesh(w, s->transform(), mesh::Box({0.6f, 0.8f, len}), Mat(track.edge), {x, 0.1f, len * 0.5f});
    }
    // The collider is added even without meshes, so a track built with nothing to draw has the
    // same floor.
    auto* floor = s->AddComponent<BoxCollider>();
    floor->SetSize({track.width, 1, len});
    floor->SetCenter({0, -0.5f, len * 0.5f});
    for (int i = 0; i < track.gatesPerSection; ++i) {
        // Each gate stands at three quarters of its share of the section: with a length of 40 and
        // two gates they are at 15 and 35.
        const float z = len * (static_cast<float>(i) + 0.75f) / static_cast<float>(std::max(1, track.gatesPerSection));
        SetUpGate(BuildGate(s->transform(), z));
    }
    // Pushed to the far end of the newest section each time, so after the last one it stands right
    // behind the track; its x and y are kept.
    if (_nextIsland) {
        Vec3 p = _nextIsland->localPosition();
        p.z = track.pathStart + len * static_cast<float>(pathList.size());
        _nextIsland->SetLocalPosition(p);
    }
}

// Both FetchMultiplierValue and the transition call this, in whichever order the game needs, so
// the first call builds and later ones return. A second build would lay sections over the old ones
// and carry the gate values on.
void EOLManager::BuildTrack() {
    if (tracksBuilt) return;
    tracksBuilt = true;
    currentMultValue = track.gateStart;
    currentMultMatIndex = 0;
    // The opening stretch with its own gates, then the layout's sections.
    World& w = world();
    GameObject* start = w.Create("StartStretch", _pathParent);
    if (withMeshes)
        AddMesh(w, start->transform(), mesh::Box({track.width, 1, track.pathStart + 6}), Mat(track.stripe),
                {0, -0.5f, (track.pathStart - 6) * 0.5f});
    auto* floor = start->AddComponent<BoxCollider>();
    // Reaches from 6 behind the track's origin up to the first section: with a path start of 20 it
    // is 26 long around 7, so it covers -6 to 20 and leaves no gap.
    floor->SetSize({track.width, 1, track.pathStart + 6});
    floor->SetCenter({0, -0.5f, (track.pathStart - 6) * 0.5f});
    const int sections = track.defaultSections +
                         (GameManager::gm && GameManager::gm->levelManager ? GameManager::gm->levelManager->eolSections : 0);
    // At least one section is laid even if the settings add up to zero or less, so the end point
    // always lies beyond the path start.
    for (int i = 0; i < std::max(1, sections); ++i) SpawnPath();
    // The finish follows from the sections really laid: 5 sections of 40 after a start of 20 end
    // at 220, which puts the hole at 226, the jump at 229 and the diamond at 212, shortly before
    // the finish.
    const float end = track.pathStart + track.sectionLength * static_cast<float>(pathList.size());
    if (_endPoint) _endPoint->SetLocalPosition({0, 0, end});
    if (holeTarget) holeTarget->SetLocalPosition({0, 0, end + 6});
    if (jumpTarget) jumpTarget->SetLocalPosition({0, 0, end + 9});
    if (diamond) diamond->transform()->SetLocalPosition({0, 1.2f, end - 8});
}

// Fills the track with the enemy sets of the current layout. It needs the gates from BuildTrack,
// since each group is placed relative to a gate, and the runner's handle if the enemies are to
// know the runner.
void EOLManager::PlaceEnemies() {
    GameManager* gm = GameManager::gm;
    const int pattern = gm && gm->levelManager ? gm->levelManager->levelIndex : 1;
    // Layout numbers start at 1 and the table at 0, so layout 1 reads entry 0. Numbers outside the
    // table leave the run without enemies but otherwise playable.
    if (pattern - 1 < 0 || pattern - 1 >= static_cast<int>(track.levelWiseEnemySets.size())) {
        Log::Warning("runner: layout ", pattern, " has no enemy set; the track stays empty");
        return;
    }
    const std::vector<EnemySet>& sets = track.levelWiseEnemySets[static_cast<size_t>(pattern - 1)];
    std::vector<float> percents;
    for (const EnemySet& s : sets) percents.push_back(s.maxPercent);
    // Gives an index into sets for a gate; j below stands for the gate and chosen[j] for its set,
    // so the two must not be mixed up.
    const std::vector<int> chosen = runner::EnemySetPerGate(percents, static_cast<int>(allMultipliers.size()));
    World& w = world();
    const StickmanLook red{Color::Hex(0xE8453C), Color::Hex(0xB8302A), 1};
    // Its own generator: the idle phases take nothing from the shared sequence.
    Rng idlePhases(0x1D1Eu + static_cast<uint32_t>(chosen.size()));
    for (size_t j = 0; j < chosen.size(); ++j) {
        const int group = sets[static_cast<size_t>(chosen[j])].group;
        // A set that names no existing group leaves its gate without enemies and the loop carries
        // on with the next.
        if (group < 0 || group >= static_cast<int>(track.groups.size())) continue;
        // A gate is a child of its section, so its local z would count from the section's start.
        // Subtracting the path parent's position gives the place along the whole track, as long as
        // that parent is neither turned nor scaled.
        const Vec3 gateAt = allMultipliers[j]->transform()->position() - _pathParent->position();
        for (const Vec2& m : track.groups[static_cast<size_t>(group)].members) {
            GameObject* e = w.Create("EnemyStickman", _pathParent);
            e->SetLayer(kEnemyLayer);
            // The group's origin lies 5 before its gate, and a member's y counts along the track.
            // For a gate at 35, a member at (1.5, 2) stands at x 1.5 and z 32.
            e->transform()->SetLocalPosition({m.x, 0, gateAt.z - 5 + m.y});
            e->transform()->SetLocalEulerAngles({0, 180, 0});
            auto* enemy = e->AddComponent<EnemyStickman>();
            if (_playerStickman) enemy->runner = _playerStickman->gameObject()->handle();
            auto* box = e->AddComponent<BoxCollider>();
            box->SetSize({0.9f, 2.2f, 0.6f});
            box->SetCenter({0, 1.1f, 0});
            // Each enemy carries two figures: this one stands and idles, and the BreakVfx one
            // below stays hidden for the fall.
            enemy->_impostor = BuildStickman(w, e->transform(), "Impostor", red, withMeshes);
            // Each from its own point of the idle loop, so a group does not sway in step.
            if (auto* idle = enemy->_impostor->transform()->Find("Model"))
                AnimatorExtensions::StartAnimationFromRandomFrame(
                    idle->gameObject()->AddComponent<Animator>(RunnerAnimator()), "Idle", idlePhases);
            GameObject* falls = BuildStickman(w, e->transform(), "BreakVfx", red, withMeshes);
            falls->SetActive(false);
            enemy->breakVfx = falls;
            // The bodies are made only when the enemy is hit, and go with the fallen figure, so
            // a long track holds just the few that are falling.
            enemy->ragdoll = AddStickmanRagdoll(falls, physics);
            enemies.push_back(enemy);
        }
    }
}

void EOLManager::SetUpBestScoreWall() {
    if (!bestScoreWall) return;
    // -1 stands for no record yet, and the rules decide from it whether the wall shows. The wall
    // is positioned even when hidden.
    const int best = SaveManager::LoadInt(KEY_BESTSCORE, -1);
    const GameManager* gm = GameManager::gm;
    const bool replay = gm && gm->levelManager && gm->levelManager->IsCustomLevel();
    bestScoreWall->SetActive(runner::BestScoreWallShown(best, replay));
    bestScoreWall->transform()->SetLocalPosition({0, 0, runner::BestScoreWallZ(best)});
}

// Decides the whole run in advance from the power gathered, the stars and the track's length, and
// hands the runner its goal. It runs once, so the result that a boss fight or the transition asked
// for first stays the same. The track must be built before it, because the end point is moved to
// its final place there.
void EOLManager::CheckDistanceToTravel() {
    if (outcomeDone) return;
    outcomeDone = true;
    GameManager* gm = GameManager::gm;
    runner::OutcomeInput in;
    in.totalPower = gm && gm->pc ? gm->pc->totalPower : 0;
    in.powerRequired = gm ? gm->powerRequiredForThisLevel : 0;
    in.starSystem = ABTest::Current().is_star_system_active;
    // Stars are filled in when the finish sequence offers a counter; otherwise the input keeps its
    // default.
    if (FinishSequence::instance && FinishSequence::instance->collectedStars)
        in.stars = FinishSequence::instance->collectedStars();  // with stars on, one star wins
    in.startZ = _startPoint ? _startPoint->localPosition().z : 0;
    in.endZ = _endPoint ? _endPoint->localPosition().z : 200;
    in.finalTargetOffset = _playerStickman ? _playerStickman->finalTargetOffset : 2;
    in.savedBestScore = SaveManager::LoadInt(KEY_BESTSCORE, -1);
    const runner::Outcome o = runner::CheckDistanceToTravel(in);
    collectedWeaponPower = o.collectedWeaponPower;
    targetMultValue = o.targetMultValue;
    // The record belongs to the level on the frontier: a replay from the level menu leaves it.
    const bool replay = gm && gm->levelManager && gm->levelManager->IsCustomLevel();
    if (o.writeBest && !replay) {
        SaveManager::SaveInt(KEY_BESTSCORE, o.bestScore);
        SaveManager::SaveInt(KEY_BESTSCORE_VALUE, o.bestScoreValue);
    }
    // The outcome and the record are stored by now, so they hold even when there is no runner to
    // send.
    if (!_playerStickman) return;
    _playerStickman->shouldPlayerWin = o.shouldPlayerWin;
    _playerStickman->distanceToMove = o.distanceToMove;
    _playerStickman->finalTarget = o.finalTarget;
    // The first weapon-based speed times 5, or 12 when the list is empty. The times below are
    // right only while the runner really moves at this speed.
    const float speed = _playerStickman->_weaponBasedWalkingSpeed.empty() ? 12 : _playerStickman->_weaponBasedWalkingSpeed[0] * 5;
    // A losing run is called to a halt 20 units short of its target. With a target of 140, a start
    // at 0 and a speed of 12 that is 120 / 12 = 10 seconds.
    timeToReachEnd = (o.finalTarget - 20 - _playerStickman->transform()->localPosition().z) / speed;
    const int shots = _playerStickman->ShotCount();
    // Without weapons no volley is due; with them the last one falls as the run ends.
    const float span = o.shouldPlayerWin ? (o.finalTarget - _playerStickman->transform()->localPosition().z) / speed
                                         : timeToReachEnd;
    // The interval between volleys: 20 shots over 10 seconds give one each 0.5 s. The floor of
    // 0.05 also catches a zero or negative span, when the runner already stands at or past the
    // target.
    _playerStickman->fireRate = shots > 0 ? std::max(0.05f, span / static_cast<float>(shots)) : 0;
}

// Can be asked before any transition: it builds the track and decides the outcome itself, and the
// once-only flags make a later transition keep both.
float EOLManager::FetchMultiplierValue() {
    BuildTrack();
    CheckDistanceToTravel();
    return runner::BossMultiplier(targetMultValue);
}

void EOLManager::SetUpUnlockHolder() {
    GameManager* gm = GameManager::gm;
    // Filled from the level list only while empty, so data set on the object wins and a second
    // call does not append the list again.
    if (unlockDataPerLevel.empty() && gm && gm->levelManager) {
        // Each level fills the bar toward the next weapon the list unlocks.
        const auto& list = gm->levelManager->weaponUnlockDataPerLevel().WeaponToUnlockAtEolPerLevel();
        int previous = -1;
        for (int n = 0; n < static_cast<int>(list.size()); ++n) {
            int next = n;
            while (next < static_cast<int>(list.size()) && list[next] == WeaponsToUnlock::None) ++next;
            // An entry is added even when no further weapon follows, with its default values, so
            // that the index stays equal to the level's place in the list.
            UnlockData u;
            if (next < static_cast<int>(list.size())) {
                const float span = static_cast<float>(next - previous);
                // The cast goes through the plain number, so both enums must keep the same
                // numbering; a weapon added to one of them alone would show the wrong name here.
                u.weaponName = std::string(WeaponTypeName(static_cast<WeaponType>(static_cast<int>(list[next]))));
                // For a list of none, none, A, none, B the first three levels fill 0 to 1/3, 1/3
                // to 2/3 and 2/3 to 1, and the next two 0 to 1/2 and 1/2 to 1.
                u.startValue = static_cast<float>(n - previous - 1) / span;
                u.endValue = static_cast<float>(n - previous) / span;
            }
            // Moved on after the entry is written, so the level that unlocks a weapon still counts
            // as the last step toward it and the next level starts from zero.
            if (list[n] != WeaponsToUnlock::None) previous = n;
            unlockDataPerLevel.push_back(u);
        }
    }
    const int a = LevelIndicesHelper::GetLevelIndexExcludingBonus(Level());
    if (!unlockHolder) return;
    if (a >= static_cast<int>(unlockDataPerLevel.size())) {
        unlockHolder->SetActive(false);
        _showUnlockProgress = false;
        return;
    }
    _showUnlockProgress = true;
    _unlockIndex = std::max(0, a - 1);
    if (unlockFill) unlockFill->fillAmount = unlockDataPerLevel[static_cast<size_t>(a)].startValue;
    // The bar is prepared at its start value but kept hidden; ShowProgress brings it up and fills
    // it from there.
    unlockHolder->SetActive(false);
}

// The transition.

void EOLManager::StartTransition() {
    // Leaving idle alone does not change the sky yet; LateUpdate also waits for the cut beneath
    // the level.
    state = "transition";
    // The track starts beneath the hole: the camera falls through to it.
    if (GameManager* gm = GameManager::gm; gm && gm->pc) {
        Vec3 at = gm->pc->transform()->position();
        at.y = trackDepth;
        transform()->SetPosition(at);
    }
    gameObject()->SetActive(true);
    const int level = Level();
    // The last level reported is saved, so retrying the same level does not send the event again.
    if (level != SaveManager::LoadInt(KEY_LASTRECORDEDRUNNERLEVEL, 0)) {
        SaveManager::SaveInt(KEY_LASTRECORDEDRUNNERLEVEL, level);
        Service().DesignEvent("Runner_Levels:Reached:" + std::to_string(level),
                              GameManager::gm ? GameManager::gm->gameplayDuration : 0);
    }
    levelDuration = 0;
    // Counts whole seconds for the duration event. The count includes the transition, and stops in
    // Stopp or ShowProgress.
    InvokeRepeating("LevelDuration", 1, 1, [this] { ++levelDuration; });
    StartCoroutine(TransitionRoutine());
}

// The scripted way from the level to the waiting runner. The preparation comes first, while the
// level is still in view; then the waits below are matched to the camera and cover tweens, so
// changing one duration means checking the wait that follows it.
Routine EOLManager::TransitionRoutine() {
    GameManager* gm = GameManager::gm;
    PlayerController* pc = gm ? gm->pc : nullptr;
    // Without a manager or a controller there is no hole to dive into, and the stage stays in its
    // transition state.
    if (!gm || !pc) co_return;
    if (gm->timeline) gm->timeline->Hide();
    // Comes before CheckDistanceToTravel, which spreads the volleys over the runner's shot count.
    if (_playerStickman) _playerStickman->FetchAllWeapons();
    diamondLevelGap = gm->gemsFrequency;
    canShowDiamond = runner::DiamondShown(Level(), diamondLevelGap);
    if (diamond) diamond->SetActive(canShowDiamond);
    BuildTrack();
    co_await NextFrame();
    PlaceEnemies();
    // Comes before CheckDistanceToTravel, which may save a new record: the wall is to mark the
    // record the player brings into this run.
    SetUpBestScoreWall();
    CheckDistanceToTravel();
    SetUpUnlockHolder();

    // The camera dives into the hole...
    CameraComponent* cam = CameraComponent::Main(world());
    Transform* c = cam ? cam->transform() : nullptr;
    if (c) {
        // Ends any earlier camera tweens, which would otherwise write to the same position and
        // angles as the dive.
        motion::DOKill(c);
        const Vec3 hole = pc->transform()->position();
        // The camera stops half a hole's width above it but never lower than 1.2: a hole size of 4
        // at scale 1 gives 2, a size of 2 would give 1 and is raised to 1.2.
        const float over = std::max(1.2f, 0.5f * pc->HoleSize() * pc->worldScale);
        MoveAxis(c, 2, hole.z, 0.7f, false).SetEase(Ease::Linear);
        MoveAxis(c, 1, hole.y + over, 0.4f, false).SetDelay(0.3f).SetEase(Ease::InSine);
        motion::DOLocalRotate(c, {90, 0, 0}, 0.9f).SetEase(Ease::InSine);
    }
    if (_holeCover) {
        // ...into its darkness, which covers the cut to the track.
        _holeCover->gameObject()->SetActive(true);
        Color k = _holeCover->color;
        k.a = 0;
        _holeCover->color = k;
        // Fades in from 0.7 to 1.0 s, just after the camera's drop ends at 0.7 s, so the screen is
        // fully covered when the one-second wait is over.
        motion::DOFade(_holeCover, 1, 0.3f).SetDelay(0.7f).SetEase(Ease::InSine);
    }
    co_await WaitForSeconds(1);

    // ...and comes out above the track beneath the level, looking down.
    if (gm->levelManager && gm->levelManager->levelObjects) gm->levelManager->levelObjects->SetActive(false);
    HoleView::Current().enabled = false;
    // From here on LateUpdate paints the track's sky and fog; set while the cover is closed, so
    // the change is not seen.
    underTheLevel_ = true;
    if (c && _camParent) {
        motion::DOKill(c);
        // The new parent's space is taken over as it is, since position and angles are both set
        // outright in the next lines.
        c->SetParent(_camParent, false);
        c->SetLocalPosition(_transitionOrigin ? _transitionOrigin->localPosition() : Vec3{0, 30, 10});
        c->SetLocalEulerAngles({90, 0, 0});
        const Vec2 screen = Canvas::ScreenSize();
        // Tall screens get 10 degrees more to keep the track's width in view: 1080 by 2400 has a
        // ratio of 2.22 and gets 75, 1080 by 1920 has 1.78 and stays at 65. The width check keeps
        // an unsized screen from dividing by zero.
        cam->fieldOfView = 65 + (screen.x > 0 && screen.y / screen.x > 1.9f ? 10.0f : 0.0f);
        cam->farClip = 500;
    }
    if (LightComponent* sun = world().FindObjectOfType<LightComponent>()) {
        sun->shadowStrength = 0.6f;
        sun->shadowDistance = 60;
    }
    if (physics) physics->SetGravity({0, -25, 0});
    co_await WaitForSeconds(0.1f);

    // The cover lifts and the camera swings down behind the runner.
    if (_holeCover) {
        motion::DOKill(_holeCover);
        // The callback takes a copy of the pointer, so it does not depend on this manager when the
        // fade ends.
        Image* cover = _holeCover;
        motion::DOFade(cover, 0, 0.2f).SetEase(Ease::InSine).OnComplete([cover] { cover->gameObject()->SetActive(false); });
    }
    Vec3 seat{0, 8.5f, -10}, seatAngles{28, 0, 0};
    if (_transitionTarget) {
        // The seat may hang under the runner, and its local position then counts from there.
        // Adding the runner's position brings it into the space of the camera's parent, with the
        // runner's turn and scale left out.
        seat = _transitionTarget->localPosition();
        seatAngles = _transitionTarget->localEulerAngles();
        if (_playerStickman && _transitionTarget->parent() == _playerStickman->transform())
            seat = seat + _playerStickman->transform()->localPosition();  // in the track's space
    }
    if (c) {
        motion::DOKill(c);
        MoveAxis(c, 1, seat.y, 0.4f, true).SetEase(Ease::InOutSine);
        MoveAxis(c, 0, seat.x, 0.4f, true).SetEase(Ease::InOutSine);
        // Starts 0.3 s late and ends at 0.7 s, so the camera sinks first and then slides back; it
        // is still moving when the wait below is over.
        MoveAxis(c, 2, seat.z, 0.4f, true).SetDelay(0.3f).SetEase(Ease::InOutSine);
        motion::DOLocalRotate(c, seatAngles, 0.4f).SetEase(Ease::InOutSine);
    }
    co_await WaitForSeconds(0.4f);

    _showCamTransition = ABTest::Current().eol_backward_camera;
    if (_showCamTransition && c && _endPoint) {
        // A look down the whole track to its finish and back.
        motion::DOKill(c);
        // Remembered before the look starts, so the way back returns to this very z. The trip
        // takes 1.5 s out, a pause of 0.3 s and 1.5 s back.
        const float from = c->localPosition().z;
        MoveAxis(c, 2, _endPoint->localPosition().z, 1.5f, true).SetEase(Ease::InOutSine);
        motion::DOLocalRotate(c, seatAngles - Vec3{10, 0, 0}, 1).SetEase(Ease::Linear);
        MoveAxis(c, 2, from, 1.5f, true).SetDelay(1.8f).SetEase(Ease::OutSine);
        motion::DOLocalRotate(c, seatAngles, 1).SetDelay(1.8f).SetEase(Ease::Linear);
        co_await WaitForSeconds(3.2f);
    }
    if (FinishSequence::instance) FinishSequence::instance->EnableWeaponsButtons();
    if (_playerStickman && _playerStickman->swerveTutorial) _playerStickman->swerveTutorial->SetActive(true);
    // This pause also lets the last slide finish before the tweens are killed: the plain seat move
    // needs 0.3 s more at this point, the return from the look down the track 0.1 s more.
    co_await WaitForSeconds(0.5f);
    // The camera rides with the runner.
    if (c && _playerStickman) {
        motion::DOKill(c);
        // Keeps the camera's place in the world while changing its parent, so there is no jump;
        // the tween below then corrects z alone.
        c->SetParent(_playerStickman->transform(), true);
        // The target z in the runner's own space: read directly if the seat hangs under the
        // runner, otherwise the runner's position is taken off again. With the default seat at -10
        // and a runner at 0 it is -10.
        const float seatZ = _transitionTarget && _transitionTarget->parent() == _playerStickman->transform()
                                ? _transitionTarget->localPosition().z
                                : seat.z - _playerStickman->transform()->localPosition().z;
        MoveAxis(c, 2, seatZ, 0.5f, true).SetEase(Ease::Linear);
    }
    // Opens StartMovement; presses that arrive earlier in the transition are ignored.
    _canPlayerMove = true;
    state = "ready";
    if (runnerStart) runnerStart->SetActive(true);
    const int rank = _playerStickman ? runner::RankKind(_playerStickman->weaponValues) : -1;
    Service().DesignEvent("Rank:" + std::to_string(gm->visualLevelNumber()) + ":" +
                          (_playerStickman && _playerStickman->shouldPlayerWin ? "True" : "False") + ":" +
                          std::string(runner::RankWeaponName(rank)));
    // A player who never presses still sees the run.
    Invoke("AutoStart", 6, [this] { StartMovement(); });
}

// Reached by a press or by the automatic start, whichever comes first. Clearing the flag and the
// timer makes the other one do nothing.
void EOLManager::StartMovement() {
    if (!_canPlayerMove || !_playerStickman) return;
    _canPlayerMove = false;
    CancelInvoke("AutoStart");
    if (runnerStart) runnerStart->SetActive(false);
    if (_playerStickman->swerveTutorial) _playerStickman->swerveTutorial->SetActive(false);
    state = "running";
    _playerStickman->StartMovement();
    // A run that is lost ends by this timer, with a negative time cut to zero. A won run has no
    // timer and ends in OnRunnerMoved at the end point.
    if (!_playerStickman->shouldPlayerWin) Invoke("Stopp", std::max(0.0f, timeToReachEnd), [this] { Stopp(); });
}

void EOLManager::Stopp() {
    Log::Info("Time up! Finish all weapons");
    CancelInvoke("LevelDuration");
    state = "stopping";
    if (_playerStickman) _playerStickman->ReachedEnd();
}

// Takes the runner's z in track space and fires whatever it has reached. Everything is tested with
// "at or past" and not "equal", so a long frame cannot skip a gate. The runner has to be set, as
// its multiplier is written here.
void EOLManager::OnRunnerMoved(float z) {
    // Gates are compared in world z less the path parent's, which puts them on the same scale as z
    // although they are children of the sections.
    const float base = _pathParent ? _pathParent->position().z : 0;
    for (Multiplier* g : allMultipliers) {
        if (g->isUsed) continue;
        if (g->transform()->position().z - base <= z) {
            // If one step passes two gates, the list order lets the later one have the last word.
            _playerStickman->multiplierValue = g->multiplierValue;
            g->Interact();
        }
    }
    // The flag pays the gems out once, although the runner stays past the diamond on each later
    // call.
    if (diamond && canShowDiamond && !diamondTaken_ && diamond->transform()->localPosition().z <= z) {
        diamondTaken_ = true;
        GameManager* gm = GameManager::gm;
        const int gems = gm ? gm->gemsReward : 2;
        _playerStickman->gemsCollected += gems;
        if (FinishSequence::instance) FinishSequence::instance->gemsCollected = _playerStickman->gemsCollected;
        motion::DOLocalMoveY(diamond->transform(), -6, 0.5f).SetEase(Ease::Linear);
        if (diamondText) diamondText->SetText("+" + std::to_string(_playerStickman->gemsCollected));
        // The gems are paid with the level's coins, flown into the wallet as the end screen
        // closes (as a boss fight's are); crediting them here as well paid them twice.
    }
    // The margin of 0.01 lets a runner that stops a rounding error short still finish: with the
    // end at 220, 219.99 is enough. Setting finished_ first keeps the next call from starting a
    // second sequence.
    if (!finished_ && _playerStickman->shouldPlayerWin && _endPoint && z >= _endPoint->localPosition().z - 0.01f) {
        finished_ = true;
        StartCoroutine(LevelEndSequence());
    }
}

// Plays the won run's exit in timed steps: centre the figure, walk to the hole, jump in, then show
// the progress. Each wait matches the tween started before it, so the jump does not begin while
// the walk is still moving the same transform.
Routine EOLManager::LevelEndSequence() {
    state = "finish";
    PlayerStickman* p = _playerStickman;
    p->StopMovement();
    if (p->swerveTutorial) p->swerveTutorial->SetActive(false);
    if (p->_model) motion::DOLocalMoveX(p->_model, 0, 0.5f).SetEase(Ease::Linear);
    if (p->_animator) {
        p->_animator->SetBool("Shoot", false);
        p->_animator->SetTrigger("Walk");
    }
    for (GameObject* prop : p->_props)
        if (prop) prop->SetActive(false);
    ReachedLevelEnd();
    Transform* t = p->transform();
    if (holeTarget) motion::DOLocalMove(t, holeTarget->localPosition(), 1).SetEase(Ease::Linear);
    co_await WaitForSeconds(1);
    if (p->_animator) p->_animator->SetTrigger("Jump");
    if (jumpTarget) {
        Tweens::Main()
            .Jump([t] { return t->localPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, jumpTarget->localPosition(), 2.5f,
                  1, 0.6f)
            .SetEase(Ease::OutSine)
            .SetTarget(t);
    }
    // The jump takes 0.6 s; on diamond levels half a second is added before the progress appears.
    co_await WaitForSeconds(canShowDiamond ? 1.1f : 0.6f);
    // The screens that follow run at normal speed, whatever time scale the run left behind.
    world().clock().SetTimeScale(1);
    ShowProgress();
}

// Dresses the scene for the finish while the runner still walks: the camera tilts to 22 degrees,
// the weapon panel goes and the confetti plays.
void EOLManager::ReachedLevelEnd() {
    if (CameraComponent* cam = CameraComponent::Main(world())) motion::DOLocalRotate(cam->transform(), {22, 0, 0}, 0.75f).SetEase(Ease::InOutSine);
    if (FinishSequence::instance && FinishSequence::instance->weaponsPanel) {
        FinishSequence::instance->weaponsPanel->Show(false);
        if (FinishSequence::instance->weaponsPanel->skipButton) FinishSequence::instance->weaponsPanel->skipButton->SetActive(false);
    }
    if (_confetti) {
        _confetti->gameObject()->SetActive(true);
        _confetti->Play();
    }
}

// Reports the run and picks one of three ways on: a weapon just completed waits for a button, a
// bar still filling opens the end screen after 1 s so that its 0.6 s fill can be seen, and without
// a bar it opens after 0.5 s.
void EOLManager::ShowProgress() {
    CancelInvoke("LevelDuration");
    GameManager* gm = GameManager::gm;
    const int n = gm ? gm->visualLevelNumber() : 1;
    Service().DesignEvent("Runner_Levels:Duration:" + std::to_string(n), static_cast<float>(levelDuration));
    Service().DesignEvent("Runner_Levels:Attempts:" + std::to_string(n), static_cast<float>(gm ? gm->LevelAttempts() : 1));
    state = "won";
    const int a = LevelIndicesHelper::GetLevelIndexExcludingBonus(Level());
    const float mult = _playerStickman ? _playerStickman->multiplierValue : 1;
    if (_showUnlockProgress && a < static_cast<int>(unlockDataPerLevel.size()) && unlockHolder) {
        const UnlockData& u = unlockDataPerLevel[static_cast<size_t>(a)];
        unlockHolder->SetActive(true);
        if (unlockFill) motion::DOFillAmount(unlockFill, u.endValue, 0.6f).SetEase(Ease::Linear);
        // On the unlocking level the fraction is a whole number divided by itself, such as 3/3, so
        // it is exactly 1 and the comparison needs no margin.
        if (u.endValue >= 1) {
            if (weaponUnlockedText) weaponUnlockedText->SetText(u.weaponName + "\nUNLOCKED!");
            auto popIn = [](GameObject* button) {
                if (!button) return;
                button->SetActive(true);
                button->transform()->SetLocalScale(Vec3::Zero());
                motion::DOScale(button->transform(), Vec3::One(), 0.2f).SetDelay(1.3f).SetEase(Ease::OutBack);
            };
            // Takes both the setting and the button; if either is missing, the plain claim button
            // appears, so the player always has a way on where that button exists.
            if (ABTest::Current().weapon_unlock_rv && weaponRvButton) {
                // A video claims it; the decline shows after a moment.
                if (weaponNoThanksButton) weaponNoThanksButton->SetActive(false);
                if (claimButton) claimButton->SetActive(false);
                popIn(weaponRvButton);
                // The video button has popped in after 1.3 + 0.2 = 1.5 s, so the no-thanks delay
                // counts from the moment it is fully there.
                const float delay = 1.5f + (gm ? gm->noThanksDelay : 1.5f);
                Invoke("WeaponNoThanks", delay, [this] {
                    // A claim made in the meantime has hidden the video button, and the decline
                    // must not appear after it.
                    if (weaponNoThanksButton && weaponRvButton && weaponRvButton->activeSelf())
                        weaponNoThanksButton->SetActive(true);
                });
            } else {
                popIn(claimButton);
            }
            return;  // a claim button opens the win screen
        }
        if (FinishSequence::instance) FinishSequence::instance->ShowEndScreen(true, 1, mult);
        return;
    }
    if (FinishSequence::instance) FinishSequence::instance->ShowEndScreen(true, 0.5f, mult);
}

// The common way out of the unlock step for the plain claim, the rewarded video and the decline.
// It removes all three buttons and the pending decline, then opens the win screen at once while
// the bar shrinks away.
void EOLManager::ClaimButtonClicked() {
    if (claimButton) claimButton->SetActive(false);
    if (weaponRvButton) weaponRvButton->SetActive(false);
    if (weaponNoThanksButton) weaponNoThanksButton->SetActive(false);
    CancelInvoke("WeaponNoThanks");
    if (unlockHolder) motion::DOScale(unlockHolder->transform(), Vec3::Zero(), 0.3f).SetEase(Ease::InBack);
    if (FinishSequence::instance)
        FinishSequence::instance->ShowEndScreen(true, 0, _playerStickman ? _playerStickman->multiplierValue : 1);
}

void EOLManager::WeaponClaimRVClicked() {
    if (GameManager* gm = GameManager::gm)
        gm->ShowRV([h = handle<EOLManager>()] {
            // The video can outlast the scene, so the manager is looked up again through its
            // handle. The visible video button serves as the mark of an open claim:
            // ClaimButtonClicked hides it, and a reward that arrives twice or after a decline
            // changes nothing.
            EOLManager* self = h.Get();
            if (!self || !self->weaponRvButton || !self->weaponRvButton->activeSelf()) return;  // paid once
            self->ClaimButtonClicked();
        }, "WeaponClaim");
}

// Declining closes the step the same way as claiming, which also hides the video button and so
// shuts out a reward that comes in later.
void EOLManager::WeaponNoThanksClicked() {
    ClaimButtonClicked();
}

}  // namespace sh::game
