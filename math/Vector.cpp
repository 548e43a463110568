#include "math/Vector.h"

#include <cstring>

float fastInverseSqrt(float x)
{
    int32_t i;
    std::memcpy(&i, &x, sizeof i);
    // The subtraction wraps in unsigned arithmetic: for a negative x (sign bit set) it
    // would overflow as a signed one. Positive inputs give the same bits either way.
    const uint32_t bits = 0x5F3759DFu - static_cast<uint32_t>(i >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - y * y * (0.5f * x));
}

// 1 / sqrt(d) in double, rounded to float once.
static float reciprocalSqrt(float d) { return static_cast<float>(1.0 / std::sqrt(static_cast<double>(d))); }

// Truncates toward zero and clamps to 0..255. The clamp comes before the conversion
// because converting a float outside the int range (or NaN) is undefined behaviour;
// for every other value the result is that of truncating first.
static uint32_t truncateToByte(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return static_cast<uint32_t>(v);
}

Vector3& Vector3::normalize()
{
    float f = reciprocalSqrt(dot(*this, *this));
    x *= f;
    y *= f;
    z *= f;
    return *this;
}

Vector3& Vector3::fastNormalize() { return *this *= fastInverseSqrt(dot(*this, *this)); }

float distance(const Vector3& a, const Vector3& b)
{
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vector3 normalized(const Vector3& a) { return a * reciprocalSqrt(dot(a, a)); }

Vector3 fastNormalized(const Vector3& a) { return a * fastInverseSqrt(dot(a, a)); }

static Vector3 packableNormal(const Vector3& a)
{
    float d = dot(a, a);
    return d > 1.0f ? a * fastInverseSqrt(d) : a;
}

static uint32_t packComponent(float c) { return truncateToByte((c + 1.0f) * 127.5f); }

uint32_t packNormalRGB(const Vector3& a)
{
    Vector3 n = packableNormal(a);
    return packComponent(n.x) | packComponent(n.y) << 8 | packComponent(n.z) << 16;
}

uint32_t packNormalBGR(const Vector3& a)
{
    Vector3 n = packableNormal(a);
    return packComponent(n.z) | packComponent(n.y) << 8 | packComponent(n.x) << 16;
}

uint32_t ColorRGBA::toRGBA8() const
{
    return truncateToByte(r * 255.0f) | truncateToByte(g * 255.0f) << 8 | truncateToByte(b * 255.0f) << 16 |
           truncateToByte(a * 255.0f) << 24;
}

Plane Plane::fromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2)
{
    Vector3 n = cross(p1 - p0, p2 - p0);
    Plane plane(n.x, n.y, n.z, 0.0f);
    plane.normalize();
    plane.d = -dot(plane.normal(), p0);
    return plane;
}

Plane& Plane::normalize()
{
    float f = reciprocalSqrt(x * x + y * y + z * z);
    x *= f;
    y *= f;
    z *= f;
    d *= f;
    return *this;
}

float Plane::intersectionParameter(const Vector3& p, const Vector3& q) const
{
    return distanceTo(p) / dot(normal(), p - q);
}

int Plane::classify(const Vector3& p, float epsilon) const
{
    float distance = distanceTo(p);
    if (std::fabs(distance) < epsilon)
        return 0;
    return distance > 0.0f ? 1 : -1;
}
