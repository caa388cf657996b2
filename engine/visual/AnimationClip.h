#pragma once
// Keyframed local position, rotation and scale of named child transforms ("Body/ArmL",
// "" for the animated object itself), with events at clip times. Clips are built in code
// with ClipBuilder and shared (immutable) between animators.
//
//   auto walk = sh::ClipBuilder("Walk", 0.8f).Loop()
//                   .Rotation("Body/LegL", 0.0f, {30, 0, 0}).Rotation("Body/LegL", 0.4f, {-30, 0, 0})
//                   .Rotation("Body/LegL", 0.8f, {30, 0, 0})
//                   .Event(0.4f, "Step").Build();

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace sh {

enum class Interpolation {
    Linear,
    Smooth,  // eases in and out of every key
    Step,    // holds each key until the next
};

template <typename T>
struct Keyframe {
    float time = 0;
    T value{};
};

struct TransformTrack {
    std::string path;
    std::vector<Keyframe<Vec3>> position;
    std::vector<Keyframe<Quat>> rotation;
    std::vector<Keyframe<Vec3>> scale;
    Interpolation interpolation = Interpolation::Linear;
};

struct AnimationEvent {
    float time = 0;
    std::string name;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

class AnimationClip {
public:
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<TransformTrack> tracks;  // one per path
    std::vector<AnimationEvent> events;  // in time order

    // Values at `time` seconds (already within 0..length); keys must be in time order.
    static Vec3 Sample(const std::vector<Keyframe<Vec3>>& keys, float time, Interpolation interpolation);
    static Quat Sample(const std::vector<Keyframe<Quat>>& keys, float time, Interpolation interpolation);
    // Clip time for a state time: wrapped when looping, held at the ends otherwise.
    float LocalTime(float stateTime, bool looping) const;
};

class ClipBuilder {
public:
    ClipBuilder(std::string name, float length);

    ClipBuilder& Loop(bool loop = true);
    // For the keys added after it, per track (a track takes the setting of its first key).
    ClipBuilder& Interpolate(Interpolation interpolation);
    ClipBuilder& Position(std::string_view path, float time, Vec3 value);
    ClipBuilder& Rotation(std::string_view path, float time, Vec3 eulerDegrees);
    ClipBuilder& Rotation(std::string_view path, float time, Quat value);
    ClipBuilder& Scale(std::string_view path, float time, Vec3 value);
    ClipBuilder& Event(float time, std::string name, int intParameter = 0, float floatParameter = 0,
                       std::string stringParameter = {});

    // Keys sorted, times kept within the clip; a bad length is reported and replaced.
    std::shared_ptr<const AnimationClip> Build();

private:
    TransformTrack& Track(std::string_view path);

    AnimationClip clip_;
    Interpolation interpolation_ = Interpolation::Linear;
};

}  // namespace sh
