#pragma once
// Small value types shared by the physics API: handles, body kinds, force modes, query results.

#include <cstdint>
#include <limits>

#include "engine/math/Math.h"

namespace sh {

// Handles are never reused within one world, so a stale handle never names a newer body.
using BodyId = std::uint32_t;
using JointId = std::uint32_t;
using HoleId = std::uint32_t;
constexpr BodyId kNoBody = 0;
constexpr JointId kNoJoint = 0;
constexpr HoleId kNoHole = 0;

constexpr int kMaxLayers = 32;
using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask MaskOf(int layer) {
    return layer >= 0 && layer < kMaxLayers ? (1u << layer) : 0u;
}

enum class BodyType { Static, Kinematic, Dynamic };

enum class ForceMode {
    Force,           // continuous, mass-dependent; applied over the next step
    Acceleration,    // continuous, mass-independent
    Impulse,         // instant, mass-dependent
    VelocityChange,  // instant, mass-independent
};

// Whether queries report trigger (sensor) bodies.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    BodyId body = kNoBody;
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

// `trigger` is the sensor body, `other` the body that entered or left it.
struct TriggerEvent {
    BodyId trigger = kNoBody;
    BodyId other = kNoBody;
    bool operator==(const TriggerEvent&) const = default;
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace sh
