#pragma once
// The state machine an Animator runs: parameters, states (a clip, or a 1D blend of clips by a
// float parameter) and transitions with conditions and cross-fade times. Built in code,
// then shared (read-only) by every animator using it.
//
//   auto c = std::make_shared<sh::AnimatorController>();
//   c->AddTrigger("Walk");
//   c->AddState("Idle", idle);
//   c->AddState("Walk", walk);
//   c->AddTransition("Idle", "Walk", 0.2f).When("Walk");

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/visual/AnimationClip.h"

namespace sh {

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode {
    If,       // bool true / trigger set
    IfNot,    // bool false
    Greater,  // float or int above the threshold
    Less,
    Equals,  // int
    NotEqual,
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

enum class StateLoop { FromClip, Loop, Once };

struct BlendChild {
    float threshold = 0;
    std::shared_ptr<const AnimationClip> clip;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    std::string speedParameter;  // a float multiplying the speed, when named
    StateLoop loop = StateLoop::FromClip;
    // When not empty the state blends these clips by `blendParameter` (thresholds ascending).
    std::string blendParameter;
    std::vector<BlendChild> blend;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;             // normalised time of the source state
    float duration = 0.25f;            // cross-fade, seconds
    float offset = 0.0f;               // normalised start time in the destination
    bool canTransitionToSelf = false;  // any-state transitions only

    AnimatorTransition& When(std::string parameter, ConditionMode mode = ConditionMode::If,
                             float threshold = 0) {
        conditions.push_back({std::move(parameter), mode, threshold});
        return *this;
    }
    AnimatorTransition& ExitTime(float normalized) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
};

class AnimatorController {
public:
    void AddFloat(std::string name, float value = 0);
    void AddInt(std::string name, int value = 0);
    void AddBool(std::string name, bool value = false);
    void AddTrigger(std::string name);

    // References stay valid while the controller lives. The first state added is the default.
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    AnimatorState& AddBlendState(std::string name, std::string parameter, std::vector<BlendChild> children);
    AnimatorTransition& AddTransition(std::string from, std::string to, float duration = 0.25f);
    AnimatorTransition& AddAnyStateTransition(std::string to, float duration = 0.25f);
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorState>& states() const { return states_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
    const std::string& defaultState() const { return defaultState_; }
    int StateIndex(std::string_view name) const;
    int ParameterIndex(std::string_view name) const;

private:
    void AddParameter(AnimatorParameter p);

    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
    std::string defaultState_;
};

}  // namespace sh
