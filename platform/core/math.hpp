/*
 * Supplies the plain value types used to compute positions, rotations, colours and transforms.
 * Rotations are built from degrees as quaternions, combined by multiplication and applied to
 * vectors; Affine::trs then bakes a position, rotation and scale into matrix form, where products
 * chain transforms and the inverse undoes them. In both kinds of product the step that acts first
 * stands on the right. There is no shared mutable state, so values can be copied and combined
 * freely. Rotating, conjugating and blending quaternions count on unit length, which is not
 * checked.
 */
#pragma once
// Small vector, quaternion and colour types the whole game shares.
// Rotations follow the usual game-engine convention: Euler angles in degrees,
// applied Z first, then X, then Y (q = qY * qX * qZ).

#include <algorithm>
#include <cmath>

namespace boo {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is wanted and lands on the z = 0 plane.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    // Compares the floats exactly, with no tolerance, so two computed positions that differ only
    // by rounding are unequal.
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

inline constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// t is not clamped here or in the float version: lerp(0, 10, 1.5) gives 15. Pass t through clamp01
// first where overshoot is unwanted.
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

/// Wraps an angle in degrees into (-180, 180].
inline float wrapAngle(float deg) {
    // fmod keeps the sign of its input, so a lies in (-360, 360) and one correction is enough: 270
    // becomes -90, and -270 becomes 90. The first test uses <= so that -180 turns into 180, the
    // end that belongs to the range.
    float a = std::fmod(deg, 360.0f);
    if (a <= -180.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    return a;
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // The axis may have any length, since it is normalised here; one of nearly zero length has no
    // direction and yields the identity. Quaternions store the half angle, so 90 degrees about z
    // gives roughly (0, 0, 0.707, 0.707).
    static Quat axisAngle(Vec3 axis, float deg) {
        float len = axis.length();
        if (len < 1e-9f) return {};
        axis = axis / len;
        float h = deg * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
    }
    static Quat euler(float ex, float ey, float ez) {
        return axisAngle({0, 1, 0}, ey) * axisAngle({1, 0, 0}, ex) * axisAngle({0, 0, 1}, ez);
    }
    static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }

    // The product a * b rotates by b first and then by a, so swapping the factors generally
    // changes the result.
    constexpr Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Equals the inverse rotation only while the quaternion has unit length.
    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n < 1e-12f) return {};
        return {x / n, y / n, z / n, w / n};
    }
    // Expands q * v * conjugate(q) into two cross products, which holds for unit quaternions only.
    // For 90 degrees about z and v = (1, 0, 0), t is about (0, 1.414, 0); t * w adds (0, 1, 0) and
    // cross(u, t) adds (-1, 0, 0), giving (0, 1, 0).
    Vec3 rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    /// Euler angles (Z-X-Y decomposition), each wrapped into (-180, 180].
    Vec3 eulerAngles() const {
        Quat q = normalized();
        // Rotation matrix terms needed for the Z-X-Y decomposition.
        float m12 = 2 * (q.y * q.z - q.w * q.x);  // -sin(x)
        // Rounding can push the sine slightly past 1, where asin would return NaN.
        float sx = std::clamp(-m12, -1.0f, 1.0f);
        float ax, ay, az;
        // Away from x = +-90 degrees, cos(x) is a common positive factor in both arguments of each
        // atan2, so it cancels and y and z can be read off separately.
        if (std::fabs(sx) < 0.99999f) {
            ax = std::asin(sx);
            float m02 = 2 * (q.x * q.z + q.w * q.y);
            float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
            float m10 = 2 * (q.x * q.y + q.w * q.z);
            float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
            ay = std::atan2(m02, m22);
            az = std::atan2(m10, m11);
        } else {
            // With x at +-90 degrees, y and z turn about the same line and only their combination
            // is known. All of it is given to z and y is set to 0, so euler(90, 30, 50) reads back
            // as about (90, 0, 20): the same rotation in different angles.
            ax = sx > 0 ? kPi / 2 : -kPi / 2;
            float m01 = 2 * (q.x * q.y - q.w * q.z);
            float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
            ay = 0;
            az = std::atan2(-m01, m00);
        }
        return {wrapAngle(ax * kRad2Deg), wrapAngle(ay * kRad2Deg), wrapAngle(az * kRad2Deg)};
    }
    static float dotq(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Spherical interpolation, shortest way; t is clamped to [0, 1].
    static Quat slerp(Quat a, Quat b, float t) {
        t = clamp01(t);
        float d = dotq(a, b);
        // q and -q are the same rotation; a negative dot product means b is the representative on
        // the far side, so negating it selects the shorter arc.
        if (d < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // For nearly equal rotations sin(th) approaches zero and the division below would lose
        // precision or fail. A straight blend is close enough at this distance, but it shortens
        // the quaternion, hence the normalisation.
        if (d > 0.9995f) {
            return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
                .normalized();
        }
        float th = std::acos(d);
        float s = std::sin(th);
        float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }
    // The absolute value treats q and -q as equal, which keeps the result within 0 to 180 degrees.
    // The cap at 1 keeps acos in its domain after rounding.
    static float angle(Quat a, Quat b) {
        float d = std::min(std::fabs(dotq(a.normalized(), b.normalized())), 1.0f);
        return 2.0f * std::acos(d) * kRad2Deg;
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static Color lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
};

/// An affine 3D transform (3x3 linear part plus translation), column vectors.
struct Affine {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t;

    // Each column is the image of one scaled axis, so points are scaled first, then rotated, then
    // moved. A zero in scl leaves a zero column, which inverse() handles separately.
    static Affine trs(Vec3 pos, Quat rot, Vec3 scl) {
        Affine a;
        Vec3 cx = rot.rotate({scl.x, 0, 0});
        Vec3 cy = rot.rotate({0, scl.y, 0});
        Vec3 cz = rot.rotate({0, 0, scl.z});
        a.m[0][0] = cx.x;
        a.m[1][0] = cx.y;
        a.m[2][0] = cx.z;
        a.m[0][1] = cy.x;
        a.m[1][1] = cy.y;
        a.m[2][1] = cy.z;
        a.m[0][2] = cz.x;
        a.m[1][2] = cz.y;
        a.m[2][2] = cz.z;
        a.t = pos;
        return a;
    }
    Vec3 apply(Vec3 p) const { return applyVector(p) + t; }
    // Leaves out the translation, as directions and offsets need; apply() adds it for points.
    Vec3 applyVector(Vec3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Affine operator*(const Affine& o) const {
        Affine r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        // The right operand acts first, so its translation passes through this whole transform,
        // including t.
        r.t = apply(o.t);
        return r;
    }
    /// Inverse; a degenerate (zero-scale) transform inverts to the identity part.
    Affine inverse() const {
        Affine r;
        float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                    m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                    m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        // The determinant scales with volume: a uniform scale of 0.001 gives about 1e-9 and is
        // still inverted, while 0.00001 gives about 1e-15 and ends here. The result then undoes
        // only the translation.
        if (std::fabs(det) < 1e-12f) {
            r.t = -t;
            return r;
        }
        float id = 1.0f / det;
        r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * id;
        r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * id;
        r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * id;
        r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * id;
        r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * id;
        r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * id;
        r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * id;
        r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * id;
        r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * id;
        // From p = M * v + t follows v = M^-1 * p - M^-1 * t, so the new translation needs the
        // finished inverse matrix in r.m and must be computed last.
        r.t = -r.applyVector(t);
        return r;
    }
};

}  // namespace boo
