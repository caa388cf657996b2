/*
 * Builds keyframed clips and samples them. ClipBuilder gathers keys into one track per path, and
 * Build then clamps and sorts them, giving Sample the time order its binary search depends on. At
 * play time LocalTime maps a running time into the clip, and Sample finds the surrounding keys
 * through Segment and blends them, by Lerp for vectors and Slerp for rotations.
 */
#include "engine/visual/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace sh {

namespace {
template <typename T>
bool Segment(const std::vector<Keyframe<T>>& keys, float t, size_t& i, float& f, Interpolation mode) {
    // Needs at least one key. False means key i is used as it is; true means blend from key i to i
    // + 1 by f. NaN is caught here because it would pass both range checks and could index past
    // the last key.
    if (std::isnan(t) || t <= keys.front().time) {
        i = 0;
        return false;
    }
    if (t >= keys.back().time) {
        i = keys.size() - 1;
        return false;
    }
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Keyframe<T>& k) { return v < k.time; });
    // upper_bound gives the first key after t, so the one before it opens the segment. With keys
    // at 0, 0.4 and 0.8, t = 0.5 gives i = 1 and f = 0.25, which Smooth eases to about 0.156.
    i = size_t(it - keys.begin()) - 1;
    if (mode == Interpolation::Step) return false;
    const float span = keys[i + 1].time - keys[i].time;
    f = span > 0 ? (t - keys[i].time) / span : 1.0f;
    if (mode == Interpolation::Smooth) f = f * f * (3.0f - 2.0f * f);
    return true;
}

template <typename T>
void SortKeys(std::vector<Keyframe<T>>& keys, float length) {
    for (auto& k : keys) k.time = std::isfinite(k.time) ? Clamp(k.time, 0.0f, length) : 0.0f;
    // Stable, so keys clamped to the same time keep the order they were added in.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}
}  // namespace

Vec3 AnimationClip::Sample(const std::vector<Keyframe<Vec3>>& keys, float time, Interpolation mode) {
    if (keys.empty()) return {};
    size_t i = 0;
    float f = 0;
    if (!Segment(keys, time, i, f, mode)) return keys[i].value;
    return Lerp(keys[i].value, keys[i + 1].value, f);
}

Quat AnimationClip::Sample(const std::vector<Keyframe<Quat>>& keys, float time, Interpolation mode) {
    if (keys.empty()) return {};
    size_t i = 0;
    float f = 0;
    if (!Segment(keys, time, i, f, mode)) return keys[i].value;
    return Slerp(keys[i].value, keys[i + 1].value, f);
}

float AnimationClip::LocalTime(float stateTime, bool looping) const {
    if (!std::isfinite(stateTime)) return 0;
    if (!looping) return Clamp(stateTime, 0.0f, length);
    // fmod keeps the sign of its input: with length 0.8, -0.2 stays -0.2 and is then moved to 0.6.
    // A time of exactly one length wraps to 0.
    float t = std::fmod(stateTime, length);
    if (t < 0) t += length;
    return t;
}

ClipBuilder::ClipBuilder(std::string name, float length) {
    clip_.name = std::move(name);
    clip_.length = length;
}

ClipBuilder& ClipBuilder::Loop(bool loop) {
    clip_.loop = loop;
    return *this;
}

ClipBuilder& ClipBuilder::Interpolate(Interpolation interpolation) {
    interpolation_ = interpolation;
    return *this;
}

TransformTrack& ClipBuilder::Track(std::string_view path) {
    // The returned reference holds only until another track is appended, so callers use it at
    // once.
    for (TransformTrack& t : clip_.tracks)
        if (t.path == path) return t;
    TransformTrack& t = clip_.tracks.emplace_back();
    t.path = std::string(path);
    t.interpolation = interpolation_;
    return t;
}

ClipBuilder& ClipBuilder::Position(std::string_view path, float time, Vec3 value) {
    Track(path).position.push_back({time, value});
    return *this;
}

ClipBuilder& ClipBuilder::Rotation(std::string_view path, float time, Vec3 eulerDegrees) {
    return Rotation(path, time, Quat::Euler(eulerDegrees));
}

ClipBuilder& ClipBuilder::Rotation(std::string_view path, float time, Quat value) {
    Track(path).rotation.push_back({time, value.Normalized()});
    return *this;
}

ClipBuilder& ClipBuilder::Scale(std::string_view path, float time, Vec3 value) {
    Track(path).scale.push_back({time, value});
    return *this;
}

ClipBuilder& ClipBuilder::Event(float time, std::string name, int intParameter, float floatParameter,
                                std::string stringParameter) {
    clip_.events.push_back({time, std::move(name), intParameter, floatParameter, std::move(stringParameter)});
    return *this;
}

std::shared_ptr<const AnimationClip> ClipBuilder::Build() {
    if (!std::isfinite(clip_.length) || clip_.length <= 0) {
        // Falls back to the latest key time, or to 1 second if that is zero or infinite; event
        // times are not counted.
        float last = 0;
        for (const TransformTrack& t : clip_.tracks) {
            for (auto& k : t.position) last = std::max(last, k.time);
            for (auto& k : t.rotation) last = std::max(last, k.time);
            for (auto& k : t.scale) last = std::max(last, k.time);
        }
        const float fallback = std::isfinite(last) && last > 0 ? last : 1.0f;
        Log::Warning("visual: clip \"", clip_.name, "\" has length ", clip_.length, "; using ", fallback,
                     " s");
        clip_.length = fallback;
    }
    for (TransformTrack& t : clip_.tracks) {
        SortKeys(t.position, clip_.length);
        SortKeys(t.rotation, clip_.length);
        SortKeys(t.scale, clip_.length);
    }
    for (auto& e : clip_.events) e.time = std::isfinite(e.time) ? Clamp(e.time, 0.0f, clip_.length) : 0.0f;
    std::stable_sort(clip_.events.begin(), clip_.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // Copies the clip, so later calls on the builder leave the built one unchanged.
    return std::make_shared<const AnimationClip>(clip_);
}

}  // namespace sh
