/*
 * Plays the states of a shared controller on a tree of transforms, blending two states during a
 * fade. Compile resolves transitions to indices and Bind finds the transforms and their rest pose.
 * Advance then does one frame: it moves the clocks, collects crossed events, ends a fade or starts
 * a transition, writes the pose and last calls the event listeners. State time is normalised, 1
 * being one pass of the clip, and keeps growing over loops. current_ is the playing state and
 * next_ the one being faded to.
 */
#include "engine/visual/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sh {

namespace {
const std::string kNone;
constexpr int kMaxEventRepeats = 8;  // per event and frame, when a frame spans many loops

// q and -q are the same rotation, so q is flipped to the side of the sum; otherwise two nearly
// equal poses could cancel out. The sum is not kept at unit length.
void AddRotation(Vec4& acc, Quat q, float w) {
    if (acc.x * q.x + acc.y * q.y + acc.z * q.z + acc.w * q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    acc = {acc.x + q.x * w, acc.y + q.y * w, acc.z + q.z * w, acc.w + q.w * w};
}
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

// Beyond the base, the speed, controller and parameter values carry over; playback, bound
// transforms and listeners do not. Compile comes first, since it refills values_ with the
// defaults.
Animator::Animator(const Animator& other)
    : Behaviour(other), speed(other.speed), controller_(other.controller_) {
    Compile();
    if (values_.size() == other.values_.size()) values_ = other.values_;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    current_ = next_ = {};
    fading_ = false;
    started_ = false;
    bound_ = false;
    Compile();
}

// values_ runs parallel to the controller's parameters, so one index fits both. Transitions that
// name an unknown state or parameter are dropped here, which lets Holds index without checks.
void Animator::Compile() {
    values_.clear();
    transitions_.clear();
    if (!controller_) return;
    const AnimatorController& c = *controller_;
    for (const AnimatorParameter& p : c.parameters())
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const AnimatorTransition& t : c.transitions()) {
        Transition out{t.from.empty() ? -1 : c.StateIndex(t.from),
                       c.StateIndex(t.to),
                       {},
                       t.hasExitTime,
                       t.exitTime,
                       std::max(t.duration, 0.0f),
                       t.offset,
                       t.canTransitionToSelf};
        // A source of -1 means any state when no name was given, and an unknown state otherwise.
        if ((!t.from.empty() && out.from < 0) || out.to < 0) {
            Log::Warning("visual: animator transition \"", t.from, "\" -> \"", t.to,
                         "\" names no state; dropped");
            continue;
        }
        bool ok = true;
        for (const AnimatorCondition& cond : t.conditions) {
            const int p = c.ParameterIndex(cond.parameter);
            if (p < 0) {
                Log::Warning("visual: animator transition \"", t.from, "\" -> \"", t.to,
                             "\" tests unknown parameter \"", cond.parameter, "\"; dropped");
                ok = false;
                break;
            }
            out.conditions.push_back({p, c.parameters()[size_t(p)].type, cond.mode, cond.threshold});
        }
        if (!ok) continue;
        if (out.conditions.empty() && !out.hasExitTime) {
            // It would fire every frame; an unconditioned transition leaves at the state's end.
            Log::Warning("visual: animator transition \"", t.from, "\" -> \"", t.to,
                         "\" has neither conditions nor an exit time; it leaves at the end of the state");
            out.hasExitTime = true;
            out.exitTime = 1.0f;
        }
        transitions_.push_back(std::move(out));
    }
}

// Each clip gets a list as long as its tracks, holding indices into targets_ or -1 for a missing
// transform; Accumulate reads it by track number. Paths are shared between clips through byPath,
// so two clips moving one arm add into the same target, and a missing path is reported once per
// binding.
void Animator::Bind() {
    bound_ = true;
    targets_.clear();
    clipTargets_.clear();
    if (!controller_ || !gameObject()) return;
    std::unordered_map<std::string, int> byPath;
    auto bindClip = [&](const AnimationClip* clip) {
        if (!clip || clipTargets_.count(clip)) return;
        std::vector<int>& map = clipTargets_[clip];
        for (const TransformTrack& track : clip->tracks) {
            auto found = byPath.find(track.path);
            if (found != byPath.end()) {
                map.push_back(found->second);
                continue;
            }
            Transform* t = track.path.empty() ? transform() : transform()->Find(track.path);
            if (!t) {
                Log::Warning("visual: animator on \"", gameObject()->name(), "\": clip \"", clip->name,
                             "\" animates \"", track.path, "\", which is not there");
                byPath[track.path] = -1;
                map.push_back(-1);
                continue;
            }
            Target target;
            target.transform = t;
            // The rest pose is whatever the transform holds at this moment, so Advance binds
            // before its first ApplyPose.
            target.bindPosition = t->localPosition();
            target.bindRotation = t->localRotation();
            target.bindScale = t->localScale();
            byPath[track.path] = int(targets_.size());
            map.push_back(int(targets_.size()));
            targets_.push_back(target);
        }
    };
    for (const AnimatorState& s : controller_->states()) {
        bindClip(s.clip.get());
        for (const BlendChild& c : s.blend) bindClip(c.clip.get());
    }
}

void Animator::EnsureStarted() {
    if (started_ || !controller_) return;
    // Set before Enter, whose listeners may call CrossFade and come back here.
    started_ = true;
    const int s = controller_->StateIndex(controller_->defaultState());
    if (s < 0) return;
    current_ = {s, 0, 0, true};
    Enter(s);
}

int Animator::ParameterOrWarn(std::string_view name, const char* use) const {
    const int p = controller_ ? controller_->ParameterIndex(name) : -1;
    // insert succeeds only the first time, so an unknown name is reported once per animator,
    // whichever accessor used it.
    if (p < 0 && warned_.insert(std::string(name)).second)
        Log::Warning("visual: animator on \"", gameObject() ? gameObject()->name() : std::string(),
                     "\": ", use, " of unknown parameter \"", name, "\"");
    return p;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int p = ParameterOrWarn(name, "SetFloat"); p >= 0) values_[size_t(p)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int p = ParameterOrWarn(name, "GetFloat");
    return p >= 0 ? values_[size_t(p)].f : 0.0f;
}
void Animator::SetInt(std::string_view name, int value) {
    if (int p = ParameterOrWarn(name, "SetInt"); p >= 0) values_[size_t(p)].i = value;
}
int Animator::GetInt(std::string_view name) const {
    const int p = ParameterOrWarn(name, "GetInt");
    return p >= 0 ? values_[size_t(p)].i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int p = ParameterOrWarn(name, "SetBool"); p >= 0) values_[size_t(p)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const int p = ParameterOrWarn(name, "GetBool");
    return p >= 0 && values_[size_t(p)].b;
}
void Animator::SetTrigger(std::string_view name) {
    // A trigger is a bool that Advance clears again when a transition testing it is taken.
    SetBool(name, true);
}
void Animator::ResetTrigger(std::string_view name) {
    SetBool(name, false);
}

bool Animator::Looping(int state) const {
    const AnimatorState& s = controller_->states()[size_t(state)];
    if (s.loop != StateLoop::FromClip) return s.loop == StateLoop::Loop;
    if (s.clip) return s.clip->loop;
    return !s.blend.empty() && s.blend.front().clip && s.blend.front().clip->loop;
}

// Picks the children a and b around the parameter, and the weight wb of b. With thresholds 0, 2
// and 6, a value of 3 gives a = 1, b = 2 and wb = 0.25. Values beyond the ends use the end child
// alone. The search relies on thresholds in rising order.
void Animator::BlendWeights(const AnimatorState& s, int& a, int& b, float& wb) const {
    const int p = controller_->ParameterIndex(s.blendParameter);
    const float v = p >= 0 ? values_[size_t(p)].f : 0.0f;
    const int n = int(s.blend.size());
    a = b = 0;
    wb = 0;
    if (n == 0 || !(v > s.blend.front().threshold)) return;
    if (v >= s.blend.back().threshold) {
        a = b = n - 1;
        return;
    }
    while (a + 1 < n && s.blend[size_t(a + 1)].threshold <= v) ++a;
    b = std::min(a + 1, n - 1);
    const float span = s.blend[size_t(b)].threshold - s.blend[size_t(a)].threshold;
    wb = span > 0 ? (v - s.blend[size_t(a)].threshold) / span : 0.0f;
}

// Blended clips share one normalised clock, so their length is blended too: 1.0 s and 0.6 s at wb
// 0.25 make 0.9 s, which keeps the two in step.
float Animator::StateLength(int state) const {
    if (state < 0 || !controller_) return 0;
    const AnimatorState& s = controller_->states()[size_t(state)];
    if (s.clip) return s.clip->length;
    if (s.blend.empty()) return 0;
    int a, b;
    float wb;
    BlendWeights(s, a, b, wb);
    const auto len = [&](int i) { return s.blend[size_t(i)].clip ? s.blend[size_t(i)].clip->length : 0.0f; };
    return Lerp(len(a), len(b), wb);
}

float Animator::StateSpeed(int state) const {
    const AnimatorState& s = controller_->states()[size_t(state)];
    float v = s.speed;
    if (!s.speedParameter.empty()) {
        const int p = controller_->ParameterIndex(s.speedParameter);
        if (p >= 0) v *= values_[size_t(p)].f;
    }
    return v;
}

float Animator::GetCurrentStateLength() const {
    return StateLength(current_.state);
}

const std::string& Animator::GetCurrentStateName() const {
    return current_.state >= 0 ? controller_->states()[size_t(current_.state)].name : kNone;
}

const std::string& Animator::GetNextStateName() const {
    return fading_ ? controller_->states()[size_t(next_.state)].name : kNone;
}

float Animator::GetTransitionWeight() const {
    if (!fading_) return 0;
    return fadeDuration_ > 0 ? Clamp01(fadeElapsed_ / fadeDuration_) : 1.0f;
}

void Animator::AddEventListener(std::string name, EventListener listener) {
    eventListeners_.emplace_back(std::move(name), std::move(listener));
}
void Animator::AddStateEnterListener(std::string state, StateListener listener) {
    enterListeners_.emplace_back(std::move(state), std::move(listener));
}
void Animator::AddStateExitListener(std::string state, StateListener listener) {
    exitListeners_.emplace_back(std::move(state), std::move(listener));
}
void Animator::RemoveAllListeners() {
    eventListeners_.clear();
    enterListeners_.clear();
    exitListeners_.clear();
}

void Animator::Enter(int state) {
    const std::string& name = controller_->states()[size_t(state)].name;
    // A listener registered with an empty name hears every state.
    for (size_t i = 0; i < enterListeners_.size(); ++i)
        if (enterListeners_[i].first.empty() || enterListeners_[i].first == name)
            enterListeners_[i].second(name);
}

void Animator::Exit(int state) {
    const std::string& name = controller_->states()[size_t(state)].name;
    for (size_t i = 0; i < exitListeners_.size(); ++i)
        if (exitListeners_[i].first.empty() || exitListeners_[i].first == name)
            exitListeners_[i].second(name);
}

// Cuts to the state at once, restarting it even when it is already playing. A running fade has
// entered both states, so both are exited. Setting started_ keeps the default state from being
// entered later.
void Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller_) return;
    const int s = controller_->StateIndex(state);
    if (s < 0) {
        Log::Warning("visual: animator Play of unknown state \"", state, "\"");
        return;
    }
    started_ = true;
    // Holds the controller while listeners run, as one may replace it and its state names are
    // passed by reference.
    const auto keep = controller_;
    if (fading_) {
        fading_ = false;
        Exit(next_.state);
    }
    if (current_.state >= 0) Exit(current_.state);
    const float t = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    current_ = {s, t, t, true};
    Enter(s);
}

void Animator::CrossFade(std::string_view state, float duration, float normalizedTime) {
    if (!controller_) return;
    const int s = controller_->StateIndex(state);
    if (s < 0) {
        Log::Warning("visual: animator CrossFade to unknown state \"", state, "\"");
        return;
    }
    EnsureStarted();
    // Already there or on the way: unlike Play, this does not restart the state.
    if ((fading_ && next_.state == s) || (!fading_ && current_.state == s)) return;
    const auto keep = controller_;
    if (fading_) {
        // Settle the running fade first: its target becomes the state faded from.
        Exit(current_.state);
        current_ = next_;
        fading_ = false;
    }
    StartTransition(s, std::isfinite(duration) ? duration : 0.0f,
                    std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
}

void Animator::StartTransition(int to, float duration, float offset) {
    // With no duration, or nothing to fade from, this is a cut: Exit, then Enter. Otherwise the
    // new state is entered now and the old one is exited when the fade ends, so both count as
    // entered in between.
    if (duration <= 0 || current_.state < 0) {
        if (current_.state >= 0) Exit(current_.state);
        current_ = {to, offset, offset, true};
        Enter(to);
        return;
    }
    next_ = {to, offset, offset, true};
    fading_ = true;
    fadeElapsed_ = 0;
    fadeDuration_ = duration;
    Enter(to);
}

bool Animator::Holds(const Transition& t) const {
    if (t.from >= 0 && t.from != current_.state) return false;
    // An any-state transition would otherwise restart its own target whenever its conditions hold.
    if (t.from < 0 && t.to == current_.state && !t.canTransitionToSelf) return false;
    if (t.hasExitTime) {
        const float e = t.exitTime, now = current_.time, before = current_.prev;
        if (Looping(current_.state)) {
            // A loop passes the exit point once per round and counts only on the frame that
            // crosses it. For e = 0.75, moving from 1.7 to 1.8 takes floor(0.95) = 0 to
            // floor(1.05) = 1. The conditions must hold on that same frame. A state that does not
            // loop stays past the point, so there they may be met later.
            const bool crossed =
                now >= e && (std::floor(now - e) > std::floor(before - e) || (current_.fresh && now == e));
            if (!crossed) return false;
        } else if (now < e) {
            return false;
        }
    }
    for (const Condition& c : t.conditions) {
        const Value& v = values_[size_t(c.parameter)];
        const float x = c.type == ParameterType::Int ? float(v.i) : v.f;
        switch (c.mode) {
            case ConditionMode::If:
                if (!v.b) return false;
                break;
            case ConditionMode::IfNot:
                if (v.b) return false;
                break;
            case ConditionMode::Greater:
                if (!(x > c.threshold)) return false;
                break;
            case ConditionMode::Less:
                if (!(x < c.threshold)) return false;
                break;
            case ConditionMode::Equals:
                if (x != c.threshold) return false;
                break;
            case ConditionMode::NotEqual:
                if (x == c.threshold) return false;
                break;
        }
    }
    return true;
}

void Animator::CollectEvents(const Playing& p) {
    if (p.state < 0 || !(p.time >= p.prev)) return;
    const AnimatorState& s = controller_->states()[size_t(p.state)];
    const AnimationClip* clip = s.clip.get();
    if (!clip && !s.blend.empty()) {
        // A blend fires the events of its heavier clip only, so they do not double.
        int a, b;
        float wb;
        BlendWeights(s, a, b, wb);
        clip = s.blend[size_t(wb > 0.5f ? b : a)].clip.get();
    }
    if (!clip || clip->events.empty() || clip->length <= 0) return;
    const bool loop = Looping(p.state);
    for (const AnimationEvent& e : clip->events) {
        const float at = e.time / clip->length;
        int times = 0;
        if (loop) {
            // Crossings of at + k, k >= 0, within (prev, time] ([prev, time] when fresh).
            const double first = std::ceil(double(p.prev) - at);
            // Starts at the first round whose crossing is not before prev: an event at 0.1, with
            // time going from 0.9 to 1.2, has k = 1 and fires once, at 1.1.
            for (double k = std::max(first, 0.0); at + k <= p.time && times < kMaxEventRepeats; k += 1.0) {
                const double when = at + k;
                // A crossing exactly at prev belongs to the frame that ended there, so only a
                // fresh state may take it.
                if (when > p.prev || (p.fresh && when >= p.prev)) ++times;
            }
        } else if (at <= p.time && (at > p.prev || (p.fresh && at >= p.prev))) {
            times = 1;
        }
        for (int i = 0; i < times; ++i) pending_.push_back(&e);
    }
}

void Animator::Advance(float dt) {
    // A dt of 0 still passes: it moves no clock but writes the pose. The negated test also turns
    // away NaN.
    if (!controller_ || controller_->states().empty() || !(dt >= 0) || !std::isfinite(dt)) return;
    // Listeners may replace the controller; keep this one alive until the frame is done.
    const auto keep = controller_;
    if (!bound_) Bind();
    EnsureStarted();
    if (current_.state < 0) return;
    const float step = dt * (std::isfinite(speed) ? speed : 0.0f);

    auto advance = [&](Playing& p) {
        const float length = StateLength(p.state);
        p.prev = p.time;
        // Seconds become passes of the clip: 0.1 s at state speed 2 over a 0.8 s clip adds 0.25. A
        // length of 0 leaves the clock still.
        if (length > 0) p.time += step * StateSpeed(p.state) / length;
    };
    advance(current_);
    if (fading_) advance(next_);
    pending_.clear();
    // Collected before a fade ends or a transition starts, so the state being left still fires
    // what it crossed this frame. `fresh` is cleared only afterwards, since CollectEvents uses it
    // to include the starting point.
    CollectEvents(current_);
    current_.fresh = false;
    if (fading_) {
        CollectEvents(next_);
        next_.fresh = false;
    }

    if (fading_) {
        fadeElapsed_ += step;
        if (fadeElapsed_ >= fadeDuration_) {
            fading_ = false;
            const int old = current_.state;
            // The target moves over with its clock, so it plays on without a jump. Exit comes
            // after, so its listeners already see the new current state.
            current_ = next_;
            Exit(old);
        }
    }
    // Also reached on the frame a fade ends. Transitions are tried in the controller's order and
    // the first that holds wins; during a fade none is tried.
    if (!fading_) {
        for (const Transition& t : transitions_) {
            if (!Holds(t)) continue;
            // Triggers are spent only by the transition taken, so one set during a fade waits for
            // it to end.
            for (const Condition& c : t.conditions)
                if (c.type == ParameterType::Trigger) values_[size_t(c.parameter)].b = false;
            // Time spent past the exit point carries into the next state's fade.
            StartTransition(t.to, t.duration, t.offset);
            break;
        }
    }
    // A state entered just now keeps `fresh`: its first advance still fires events at its start.
    ApplyPose();

    // Events go out after the pose is written, so a state change made by a listener shows from the
    // next Advance on.
    for (size_t i = 0; i < pending_.size(); ++i) {
        const AnimationEvent& e = *pending_[i];
        for (size_t k = 0; k < eventListeners_.size(); ++k)
            if (eventListeners_[k].first.empty() || eventListeners_[k].first == e.name)
                eventListeners_[k].second(e);
    }
    pending_.clear();
}

void Animator::Update() {
    Advance(time().deltaTime);
}

// Adds the clip's weighted values into targets_ without touching the transforms. A channel with no
// keys adds no weight, which is how ApplyPose knows what share to fill from the rest pose.
void Animator::Accumulate(const AnimationClip* clip, float normalized, bool loop, float weight) {
    if (!clip || weight <= 0) return;
    auto it = clipTargets_.find(clip);
    if (it == clipTargets_.end()) return;
    const float t = clip->LocalTime(normalized * clip->length, loop);
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        const int ti = it->second[i];
        if (ti < 0) continue;
        Target& target = targets_[size_t(ti)];
        const TransformTrack& track = clip->tracks[i];
        if (!track.position.empty()) {
            target.position += AnimationClip::Sample(track.position, t, track.interpolation) * weight;
            target.wp += weight;
        }
        if (!track.rotation.empty()) {
            AddRotation(target.rotation, AnimationClip::Sample(track.rotation, t, track.interpolation),
                        weight);
            target.wr += weight;
        }
        if (!track.scale.empty()) {
            target.scale += AnimationClip::Sample(track.scale, t, track.interpolation) * weight;
            target.ws += weight;
        }
    }
}

void Animator::AccumulateState(const Playing& p, float weight) {
    const AnimatorState& s = controller_->states()[size_t(p.state)];
    const bool loop = Looping(p.state);
    if (s.clip) {
        Accumulate(s.clip.get(), p.time, loop, weight);
        return;
    }
    if (s.blend.empty()) return;
    int a, b;
    float wb;
    BlendWeights(s, a, b, wb);
    // Both clips are read at the same normalised time, and their weights add up to the state's
    // share. At the ends b equals a and wb is 0, so a takes it all.
    Accumulate(s.blend[size_t(a)].clip.get(), p.time, loop, weight * (1 - wb));
    if (b != a) Accumulate(s.blend[size_t(b)].clip.get(), p.time, loop, weight * wb);
}

// Turns the sums into local transforms, then clears them because Accumulate only adds. If just the
// old state moves an object and w = 0.25, wp is 0.75 and the last quarter comes from the rest
// position. A channel with no weight is not written, so the transform keeps what it had.
void Animator::ApplyPose() {
    const float w = GetTransitionWeight();
    AccumulateState(current_, fading_ ? 1 - w : 1.0f);
    if (fading_) AccumulateState(next_, w);
    for (Target& t : targets_) {
        // What the playing clips leave unweighted comes from the rest pose.
        if (t.wp > 0) {
            if (t.wp < 1) t.position += t.bindPosition * (1 - t.wp);
            t.transform->SetLocalPosition(t.position);
        }
        if (t.wr > 0) {
            if (t.wr < 1) AddRotation(t.rotation, t.bindRotation, 1 - t.wr);
            t.transform->SetLocalRotation(Quat(t.rotation.x, t.rotation.y, t.rotation.z, t.rotation.w));
        }
        if (t.ws > 0) {
            if (t.ws < 1) t.scale += t.bindScale * (1 - t.ws);
            t.transform->SetLocalScale(t.scale);
        }
        t.position = t.scale = {};
        t.rotation = {};
        t.wp = t.wr = t.ws = 0;
    }
}

}  // namespace sh
