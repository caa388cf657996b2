/*
 * Supplies the arithmetic for positions, rotations, transforms and colours as plain copyable
 * values without shared state. Short operations are inline here and the longer ones live in
 * Math.cpp. A rotation is normally built as a Quat, turned into a Mat4 by Rotation or TRS, and
 * applied with TransformPoint or TransformVector. Default values matter: vectors start at zero,
 * Quat and Mat4 at the identity, and Color at opaque white.
 */
#pragma once
// Small value types for 2D/3D maths: vectors, quaternions, 4x4 matrices and colours.
// World convention: right-handed, Y up, the ground is the XZ plane. Angles in the
// public API are degrees; matrices are column-major (OpenGL layout).

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sh {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// If lo is greater than hi the result is hi; a NaN value passes through unchanged.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// t is not limited to 0..1: Lerp(0, 10, 1.5) gives 15. The vector and colour versions behave the
// same way.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// An empty range gives 0 instead of dividing by zero. The result is not clamped: 25 in the range
// 10 to 20 gives 1.5.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : (v - a) / (b - a); }
// The tolerance is absolute. From 128 upward neighbouring floats lie more than 1e-5 apart, so the
// default then accepts equal values only.
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }
// Wraps an angle in degrees to (-180, 180].
inline float WrapAngle(float deg) {
    // fmod leaves a value strictly between -360 and 360, so one shift is enough: 270 becomes -90,
    // and both 540 and -180 become 180.
    deg = std::fmod(deg, 360.0f);
    if (deg > 180.0f) deg -= 360.0f;
    if (deg <= -180.0f) deg += 360.0f;
    return deg;
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison, as in the other types here; use Approximately on the components for
    // computed values.
    bool operator==(const Vec2&) const = default;
    float LengthSq() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSq()); }
    // A length of 1e-8 or less gives the zero vector instead of a division by almost nothing, so
    // callers can test the result for zero.
    Vec2 Normalized() const { float l = Length(); return l > 1e-8f ? *this / l : Vec2{}; }
};
inline Vec2 operator*(float s, Vec2 v) { return v * s; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const Vec3&) const = default;
    // Counts floats from x, so the members must stay declared in x, y, z order. The index is not
    // checked and must be 0 to 2.
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }
    float LengthSq() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSq()); }
    Vec3 Normalized() const { float l = Length(); return l > 1e-8f ? *this / l : Vec3{}; }
};
inline Vec3 operator*(float s, Vec3 v) { return v * s; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters, as swapping the arguments flips the sign: X cross Y is +Z.
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
// Squared distance in the ground plane (XZ), the hole's range measure.
inline float HorizontalDistanceSq(Vec3 a, Vec3 b) {
    // Height is ignored and no root is taken, so compare with a squared radius: (0, 5, 0) and (3,
    // 0, 4) give 25, a distance of 5.
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Use w = 1 for a point, which a matrix's translation moves, and w = 0 for a direction, which
    // it does not.
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // Drops w without dividing by it, so a perspective result needs its own divide first.
    Vec3 xyz() const { return {x, y, z}; }
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }
    bool operator==(const Vec4&) const = default;
};

// A rotation held as a unit quaternion. Rotating a vector, Inverse and the matrix conversion all
// depend on length 1, so call Normalized after arithmetic that may drift.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }
    static Quat AngleAxis(float deg, Vec3 axis) {
        Vec3 a = axis.Normalized();
        // Quaternions store half the angle: 90 degrees about Y is about (0, 0.707, 0, 0.707). The
        // axis may have any length except zero.
        float h = deg * kDeg2Rad * 0.5f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Euler angles in degrees, applied Z first, then X, then Y (yaw outermost).
    static Quat Euler(Vec3 deg) {
        // The rightmost factor acts first, which gives the Z, X, Y order. EulerAngles undoes
        // exactly this product, so the two must change together.
        return AngleAxis(deg.y, {0, 1, 0}) * AngleAxis(deg.x, {1, 0, 0}) * AngleAxis(deg.z, {0, 0, 1});
    }
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    // a * b applies b first and then a; the order cannot be swapped.
    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const {
        Vec3 q{x, y, z};
        // Same result as q * v * conjugate(q) with fewer multiplications. A 90 degree yaw of (0,
        // 0, 1) gives t = (1.414, 0, 0) and ends at (1, 0, 0), so positive yaw turns +Z toward +X.
        Vec3 t = Cross(q, v) * 2.0f;
        return v + t * w + Cross(q, t);
    }
    Quat Conjugate() const { return {-x, -y, -z, w}; }
    // The conjugate is the inverse for unit length only.
    Quat Inverse() const { return Conjugate(); }
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        // A vanishing quaternion becomes the identity, so the result is always a usable rotation.
        return l > 1e-8f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    // Euler angles in degrees matching Euler(): each in [0, 360).
    Vec3 EulerAngles() const;
    bool operator==(const Quat&) const = default;
};
inline float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Spherical interpolation along the shortest arc.
Quat Slerp(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
inline float Angle(Quat a, Quat b) {
    // The absolute value treats q and -q as the same rotation, and the cap keeps rounding from
    // pushing acos out of its domain.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}
// The rotation that turns +Z to `forward` and keeps +Y as near to `up` as it can. Neither argument
// needs unit length.
Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

struct Mat4 {
    // The identity default is relied on by the builders, which set only the cells they change.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
    bool operator==(const Mat4&) const = default;
    static Mat4 Identity() { return {}; }
    // Row 0, column 3 is m[12], so the translation sits in m[12] to m[14].
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    // a * b applies b first, so a full chain reads projection * view * model.
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += (*this)(rr, k) * o(k, c);
                r(rr, c) = s;
            }
        return r;
    }
    Vec4 operator*(Vec4 v) const {
        Vec4 r;
        for (int rr = 0; rr < 4; ++rr)
            r[rr] = (*this)(rr, 0) * v.x + (*this)(rr, 1) * v.y + (*this)(rr, 2) * v.z + (*this)(rr, 3) * v.w;
        return r;
    }
    // Takes in the translation but discards the resulting w, so it suits transforms whose last row
    // is 0, 0, 0, 1, not projections.
    Vec3 TransformPoint(Vec3 p) const { Vec4 r = *this * Vec4(p, 1); return r.xyz(); }
    // Ignores translation but still applies scale, so a unit direction may come back with another
    // length.
    Vec3 TransformVector(Vec3 v) const { Vec4 r = *this * Vec4(v, 0); return r.xyz(); }
    static Mat4 Translation(Vec3 t) { Mat4 r; r(0, 3) = t.x; r(1, 3) = t.y; r(2, 3) = t.z; return r; }
    static Mat4 Scaling(Vec3 s) { Mat4 r; r(0, 0) = s.x; r(1, 1) = s.y; r(2, 2) = s.z; return r; }
    static Mat4 Rotation(Quat q);
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    // OpenGL clip space (z in -1..1), vertical field of view in degrees.
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of an eye at `eye` looking toward `target` (right-handed, -Z forward in view space).
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up = {0, 1, 0});
    Mat4 Inverse() const;
    Mat4 Transposed() const;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    // 0xRRGGBB or 0xRRGGBBAA when `withAlpha`.
    static constexpr Color Hex(uint32_t v, bool withAlpha = false) {
        // 0xFF8000 gives (1, 0.502, 0, 1). Without `withAlpha` the top byte is ignored and alpha
        // is 1; with it, red moves up to the top byte.
        return withAlpha ? Color(((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
                                 (v & 255) / 255.0f)
                         : Color(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f);
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Scales alpha too and clamps nothing; use WithAlpha to change opacity alone.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const Color&) const = default;
};
inline Color Lerp(Color a, Color b, float t) {
    // Alpha is blended like the other channels, without premultiplying the colour.
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace sh
