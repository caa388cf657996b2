#pragma once
// The end-of-level runner of ordinary levels. The camera swoops from the hole to a track of
// sections with multiplier gates and enemy groups; how far the stickman gets was settled by
// the power before it moves. A strong runner reaches the finish, jumps into a hole and opens
// the win screen with the last gate's multiplier; a weak one stops, throws a last volley and
// opens the lose screen.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/runner/RunnerRules.h"
#include "game/runner/RunnerTrack.h"

namespace sh {
class TextMesh;
class Text;
class Image;
class ParticleSystem;
class PhysicsWorld;
class SceneRenderer;
}  // namespace sh

namespace sh::game {

class Multiplier;
class PlayerStickman;
class EnemyStickman;

class EOLManager : public Behaviour {
public:
    static EOLManager* instance;
    static constexpr const char* KEY_BESTSCORE = "BestScore";
    static constexpr const char* KEY_BESTSCORE_VALUE = "BestScoreValue";
    static constexpr const char* KEY_LASTRECORDEDRUNNERLEVEL = "RunnerLevelNumber";

    // Scene wiring.
    RunnerTrackData track;
    Transform* _pathParent = nullptr;  // the track's root, placed at the hole
    Transform* _startPoint = nullptr;
    Transform* _endPoint = nullptr;
    Transform* _nextIsland = nullptr;
    Transform* holeTarget = nullptr;
    Transform* jumpTarget = nullptr;
    GameObject* diamond = nullptr;
    GameObject* bestScoreWall = nullptr;
    ParticleSystem* _confetti = nullptr;
    PlayerStickman* _playerStickman = nullptr;
    GameObject* runnerStart = nullptr;  // the press that starts the run
    GameObject* unlockHolder = nullptr;
    Image* unlockFill = nullptr;
    Text* weaponUnlockedText = nullptr;
    GameObject* claimButton = nullptr;
    // With `weapon_unlock_rv`: the unlocked weapon is claimed with a video, or declined.
    GameObject* weaponRvButton = nullptr;
    GameObject* weaponNoThanksButton = nullptr;
    TextMesh* diamondText = nullptr;
    // The transition: the camera dives into the hole, comes out above the track under
    // `_camParent` at `_transitionOrigin` behind the hole cover, and swings to
    // `_transitionTarget` (the seat behind the runner).
    Transform* _camParent = nullptr;
    Transform* _transitionOrigin = nullptr;
    Transform* _transitionTarget = nullptr;
    Image* _holeCover = nullptr;
    float trackDepth = -80;  // the track lies this far beneath the level
    PhysicsWorld* physics = nullptr;
    SceneRenderer* sceneRenderer = nullptr;
    bool withMeshes = false;
    int diamondLevelGap = 3;
    // Unlock progress per level (excluding bonus levels): fill before and after the level,
    // and the weapon it leads to.
    struct UnlockData {
        std::string weaponName;
        float startValue = 0, endValue = 0;
    };
    std::vector<UnlockData> unlockDataPerLevel;

    // State.
    std::vector<Multiplier*> allMultipliers;
    std::vector<Transform*> pathList;
    std::vector<EnemyStickman*> enemies;
    bool canShowDiamond = false;
    bool _canPlayerMove = false;
    bool _showCamTransition = true;
    bool _showUnlockProgress = false;
    int _unlockIndex = 0;
    int collectedWeaponPower = 0;
    int targetMultValue = 0;
    float timeToReachEnd = 0;
    int levelDuration = 0;
    bool outcomeDone = false;
    bool tracksBuilt = false;
    float currentMultValue = 1.1f;
    int currentMultMatIndex = 0;
    std::string state = "idle";

    void StartTransition();
    void StartMovement();
    float FetchMultiplierValue();
    void ShowProgress();
    void ReachedLevelEnd();
    void ClaimButtonClicked();
    void WeaponClaimRVClicked();
    // The unlock panel's decline: the win screen opens all the same.
    void WeaponNoThanksClicked();
    void Stopp();
    // Crossing checks as the runner moves (gates, diamond, finish).
    void OnRunnerMoved(float z);

    void Awake() override;
    void Start() override;
    // The track's sky and fog while the runner shows.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Routine TransitionRoutine();
    Routine LevelEndSequence();
    void BuildTrack();
    void SpawnPath();
    void SetUpGate(Multiplier* gate);
    void PlaceEnemies();
    void SetUpBestScoreWall();
    void CheckDistanceToTravel();
    void SetUpUnlockHolder();
    void PublishState();
    Multiplier* BuildGate(Transform* parent, float z);

    bool finished_ = false;
    bool underTheLevel_ = false;  // the camera came out above the track
    bool diamondTaken_ = false;
};

}  // namespace sh::game
