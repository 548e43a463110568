#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>
#include <type_traits>

// Single-precision value types. They are plain standard-layout records (trivially
// copyable): arrays of them are copied as raw bytes, and their fields are laid out in
// declaration order with no padding, so they can be handed to OpenGL as float arrays.
// Operators build their result in a temporary; in-place members return *this.

// Reciprocal square root by the integer-bit estimate and one Newton step; relative error
// about 0.2 percent. Meant for x > 0; x = 0 gives a large finite value, so that
// 0 * fastInverseSqrt(0) is 0. Shared by the camera, the normal packing and the image
// library, which must all agree on it bit for bit.
float fastInverseSqrt(float x);

struct Vector3 {
    float x, y, z;

    constexpr Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // Element i: 0 is x, 1 is y, 2 is z. Other indexes are a programming error.
    // (Chosen by comparison rather than (&x)[i], which would index past a single float.)
    float& operator[](int i)
    {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    const float& operator[](int i) const
    {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    Vector3& operator+=(const Vector3& b)
    {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& b)
    {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    Vector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    // Exact: one reciprocal square root, rounded to float, then three products. A zero
    // vector gives non-finite components.
    Vector3& normalize();
    // Through fastInverseSqrt; a zero vector stays zero.
    Vector3& fastNormalize();
};

// Exact float comparison: -0.0 equals 0.0, NaN equals nothing.
inline bool operator==(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

inline Vector3 operator+(const Vector3& a, const Vector3& b) { return Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3 operator-(const Vector3& a) { return Vector3(-a.x, -a.y, -a.z); }
inline Vector3 operator*(float s, const Vector3& a) { return Vector3(s * a.x, s * a.y, s * a.z); }
inline Vector3 operator*(const Vector3& a, float s) { return Vector3(a.x * s, a.y * s, a.z * s); }
inline Vector3 operator/(const Vector3& a, float s) { return Vector3(a.x / s, a.y / s, a.z / s); }

inline float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 cross(const Vector3& a, const Vector3& b)
{
    return Vector3(a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, b.y * a.x - a.y * b.x);
}
inline float squaredLength(const Vector3& a) { return dot(a, a); }
inline float length(const Vector3& a) { return std::sqrt(dot(a, a)); }
inline float fastLength(const Vector3& a)
{
    float d = dot(a, a);
    return d * fastInverseSqrt(d);
}
float distance(const Vector3& a, const Vector3& b);
Vector3 normalized(const Vector3& a);
Vector3 fastNormalized(const Vector3& a);

// A normal as three unsigned bytes, each component c mapped to (c + 1) * 127.5 truncated
// and clamped to 0..255; vectors longer than 1 are first shortened with fastInverseSqrt,
// shorter ones are kept. RGB: x in bits 0-7, y in 8-15, z in 16-23; BGR swaps x and z.
// Bits 24-31 are zero. Non-finite components pack as 0 (or 255 for +infinity).
uint32_t packNormalRGB(const Vector3& a);
uint32_t packNormalBGR(const Vector3& a);

struct Vector4 {
    float x, y, z, w;

    constexpr Vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
};

struct ColorRGBA {
    float r, g, b, a;

    constexpr ColorRGBA() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}  // transparent black
    constexpr ColorRGBA(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
    constexpr ColorRGBA(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    ColorRGBA& operator+=(const ColorRGBA& e)
    {
        r += e.r;
        g += e.g;
        b += e.b;
        a += e.a;
        return *this;
    }
    ColorRGBA& operator-=(const ColorRGBA& e)
    {
        r -= e.r;
        g -= e.g;
        b -= e.b;
        a -= e.a;
        return *this;
    }

    // r in bits 0-7, g in 8-15, b in 16-23, a in 24-31. Each channel is v * 255 truncated
    // toward zero, then clamped to 0..255 (no rounding: 0.999 gives 254); NaN gives 0.
    uint32_t toRGBA8() const;
};

inline ColorRGBA operator+(const ColorRGBA& c, const ColorRGBA& e)
{
    return ColorRGBA(c.r + e.r, c.g + e.g, c.b + e.b, c.a + e.a);
}
inline ColorRGBA operator-(const ColorRGBA& c, const ColorRGBA& e)
{
    return ColorRGBA(c.r - e.r, c.g - e.g, c.b - e.b, c.a - e.a);
}
// Modulation of two colours.
inline ColorRGBA operator*(const ColorRGBA& c, const ColorRGBA& e)
{
    return ColorRGBA(c.r * e.r, c.g * e.g, c.b * e.b, c.a * e.a);
}
inline ColorRGBA operator*(float s, const ColorRGBA& c) { return ColorRGBA(s * c.r, s * c.g, s * c.b, s * c.a); }
inline ColorRGBA operator*(const ColorRGBA& c, float s) { return ColorRGBA(c.r * s, c.g * s, c.b * s, c.a * s); }
inline ColorRGBA operator/(const ColorRGBA& c, float s) { return ColorRGBA(c.r / s, c.g / s, c.b / s, c.a / s); }

// The points p with dot((x, y, z), p) + d = 0.
struct Plane {
    float x, y, z, d;

    constexpr Plane() : x(0.0f), y(0.0f), z(0.0f), d(0.0f) {}
    constexpr Plane(float x_, float y_, float z_, float d_) : x(x_), y(y_), z(z_), d(d_) {}

    // Through three points, normal cross(p1 - p0, p2 - p0) made unit length, so it faces
    // the side from which p0, p1, p2 appear counter-clockwise in a right-handed frame.
    // Collinear points give non-finite fields.
    static Plane fromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2);

    Vector3 normal() const { return Vector3(x, y, z); }
    // Divides normal and d by the normal's length; a zero normal gives non-finite fields.
    Plane& normalize();
    // Signed distance when the normal has unit length.
    float distanceTo(const Vector3& p) const { return x * p.x + y * p.y + z * p.z + d; }
    // The t at which p + t * (q - p) meets the plane; non-finite when pq is parallel to it.
    float intersectionParameter(const Vector3& p, const Vector3& q) const;
    // 0 when |distanceTo(p)| < epsilon, else 1 on the positive side, -1 on the negative.
    int classify(const Vector3& p, float epsilon) const;
};

// w is the scalar part.
struct Quaternion {
    float w, x, y, z;

    constexpr Quaternion() : w(1.0f), x(0.0f), y(0.0f), z(0.0f) {}  // no rotation
    constexpr Quaternion(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}
};

static_assert(std::is_trivially_copyable<Vector3>::value && std::is_standard_layout<Vector3>::value &&
                  sizeof(Vector3) == 3 * sizeof(float),
              "Vector3 must stay a plain record");
static_assert(std::is_trivially_copyable<Vector4>::value && std::is_standard_layout<Vector4>::value &&
                  sizeof(Vector4) == 4 * sizeof(float),
              "Vector4 must stay a plain record");
static_assert(std::is_trivially_copyable<ColorRGBA>::value && std::is_standard_layout<ColorRGBA>::value &&
                  sizeof(ColorRGBA) == 4 * sizeof(float),
              "ColorRGBA must stay a plain record");
static_assert(std::is_trivially_copyable<Plane>::value && std::is_standard_layout<Plane>::value &&
                  sizeof(Plane) == 4 * sizeof(float),
              "Plane must stay a plain record");
static_assert(std::is_trivially_copyable<Quaternion>::value && std::is_standard_layout<Quaternion>::value &&
                  sizeof(Quaternion) == 4 * sizeof(float),
              "Quaternion must stay a plain record");
