#pragma once
// Conversions between the engine's maths types and the simulation library's (internal header).

#include <btBulletDynamicsCommon.h>

#include "engine/math/Math.h"

namespace sh::physics_detail {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToSh(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToSh(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(Vec3 position, Quat rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// The shortest rotation taking unit vector `from` onto unit vector `to`.
inline Quat FromToRotation(Vec3 from, Vec3 to) {
    from = from.Normalized();
    to = to.Normalized();
    float d = Dot(from, to);
    if (d > 0.999999f) return Quat{};
    if (d < -0.999999f) {
        Vec3 axis = Cross(Vec3{1, 0, 0}, from);
        if (axis.LengthSq() < 1e-6f) axis = Cross(Vec3{0, 1, 0}, from);
        return Quat::AngleAxis(180.0f, axis);
    }
    Vec3 c = Cross(from, to);
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

inline bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace sh::physics_detail
