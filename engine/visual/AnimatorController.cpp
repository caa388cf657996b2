/*
 * Builds the state machine as plain lists whose entries refer to each other by name. The names in
 * transitions and blend states are stored unchecked, so a transition may be added before the
 * states it joins. Only parameters are checked for duplicates. Lookups turn a name into its
 * position in the list, or -1.
 */
#include "engine/visual/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace sh {

void AnimatorController::AddParameter(AnimatorParameter p) {
    if (ParameterIndex(p.name) >= 0) {
        Log::Warning("visual: animator parameter \"", p.name, "\" added twice; the first one stays");
        return;
    }
    parameters_.push_back(std::move(p));
}

void AnimatorController::AddFloat(std::string name, float value) {
    AddParameter({std::move(name), ParameterType::Float, value, 0, false});
}
void AnimatorController::AddInt(std::string name, int value) {
    AddParameter({std::move(name), ParameterType::Int, 0, value, false});
}
void AnimatorController::AddBool(std::string name, bool value) {
    AddParameter({std::move(name), ParameterType::Bool, 0, 0, value});
}
void AnimatorController::AddTrigger(std::string name) {
    AddParameter({std::move(name), ParameterType::Trigger});
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                            float speed) {
    // Has to run before the name is moved into the state below.
    if (defaultState_.empty()) defaultState_ = name;
    AnimatorState& s = states_.emplace_back();
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.speed = speed;
    return s;
}

AnimatorState& AnimatorController::AddBlendState(std::string name, std::string parameter,
                                                 std::vector<BlendChild> children) {
    // Stores the thresholds in ascending order whatever order the caller used: 4, 0, 2 becomes 0,
    // 2, 4. Children with equal thresholds keep the caller's order.
    std::stable_sort(children.begin(), children.end(),
                     [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
    AnimatorState& s = AddState(std::move(name), nullptr);
    s.blendParameter = std::move(parameter);
    s.blend = std::move(children);
    return s;
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to, float duration) {
    AnimatorTransition& t = transitions_.emplace_back();
    t.from = std::move(from);
    t.to = std::move(to);
    t.duration = duration;
    return t;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to, float duration) {
    // The empty source name is what marks a transition as usable from any state.
    return AddTransition({}, std::move(to), duration);
}

int AnimatorController::StateIndex(std::string_view name) const {
    // A linear search, so when two states share a name the first one added is found.
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return int(i);
    return -1;
}

}  // namespace sh
