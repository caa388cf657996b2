#pragma once
// Plays an AnimatorController on a rigid-part character: each frame it advances the current
// state (and the one being cross-faded to), takes transitions whose conditions hold, blends
// the clips' keys and writes the local position, rotation and scale of the named child
// transforms. Channels no playing clip animates are left alone, so game code may move them.
//
// Times are normalised: 0 at a state's start, 1 at the end of its first loop, 2.5 half way
// through its third. Triggers stay set until a transition uses them or ResetTrigger.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/visual/AnimatorController.h"

namespace sh {

class Animator : public Behaviour {
public:
    using EventListener = std::function<void(const AnimationEvent&)>;
    using StateListener = std::function<void(const std::string& state)>;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // A copy takes the controller, speed and parameter values; listeners (which point at the
    // original's objects) are not copied, and the copy binds its own children.
    Animator(const Animator& other);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Playback speed of every state; 0 freezes.
    float speed = 1.0f;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value);
    int GetInt(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const { return GetBool(name); }

    // Jumps to a state at once.
    void Play(std::string_view state, float normalizedTime = 0);
    // Fades to a state over `duration` seconds; nothing happens when it is already the state
    // playing or being faded to.
    void CrossFade(std::string_view state, float duration, float normalizedTime = 0);

    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view state) const { return GetCurrentStateName() == state; }
    float GetCurrentNormalizedTime() const { return current_.time; }
    // Seconds a loop of the current state lasts at speed 1.
    float GetCurrentStateLength() const;
    bool IsInTransition() const { return fading_; }
    const std::string& GetNextStateName() const;
    // The weight of the state faded to: 0 at the start of a fade, 1 at its end.
    float GetTransitionWeight() const;

    // `name` empty listens to every event.
    void AddEventListener(std::string name, EventListener listener);
    // `state` empty listens to every state. Enter fires when a fade to the state starts (or
    // on Play); exit when the fade away from it ends.
    void AddStateEnterListener(std::string state, StateListener listener);
    void AddStateExitListener(std::string state, StateListener listener);
    void RemoveAllListeners();

    // Advances by `dt` seconds of game time (Update does this each frame).
    void Advance(float dt);
    // Finds the animated children again (after the hierarchy changed).
    void Rebind() { bound_ = false; }

    void Update() override;
    void OnCloned(const CloneMap&) override { bound_ = false; }

private:
    struct Playing {
        int state = -1;
        float time = 0;  // normalised
        float prev = 0;
        bool fresh = true;  // events at exactly the start time still fire
    };
    struct Condition {
        int parameter;
        ParameterType type;
        ConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from, to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime, duration, offset;
        bool canTransitionToSelf;
    };
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Target {
        Transform* transform = nullptr;
        Vec3 bindPosition, bindScale;
        Quat bindRotation;
        Vec3 position, scale;
        Vec4 rotation;
        float wp = 0, wr = 0, ws = 0;
    };

    void Compile();
    void Bind();
    void EnsureStarted();
    int ParameterOrWarn(std::string_view name, const char* use) const;
    bool Looping(int state) const;
    float StateLength(int state) const;
    float StateSpeed(int state) const;
    void BlendWeights(const AnimatorState& s, int& a, int& b, float& wb) const;
    bool Holds(const Transition& t) const;
    void StartTransition(int to, float duration, float offset);
    void Enter(int state);
    void Exit(int state);
    void CollectEvents(const Playing& p);
    void Accumulate(const AnimationClip* clip, float normalized, bool loop, float weight);
    void AccumulateState(const Playing& p, float weight);
    void ApplyPose();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<Transition> transitions_;
    Playing current_, next_;
    bool fading_ = false;
    float fadeElapsed_ = 0, fadeDuration_ = 0;
    bool started_ = false;
    bool bound_ = false;
    std::vector<Target> targets_;
    std::unordered_map<const AnimationClip*, std::vector<int>> clipTargets_;
    std::vector<const AnimationEvent*> pending_;
    std::vector<std::pair<std::string, EventListener>> eventListeners_;
    std::vector<std::pair<std::string, StateListener>> enterListeners_, exitListeners_;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace sh
