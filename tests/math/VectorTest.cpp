/*
 * Pins down the arithmetic of the vector, colour, plane and quaternion types by feeding in small
 * inputs and comparing with results worked out by hand. Results that floats hold exactly are
 * mostly compared for equality, while rounded and estimated ones get a tolerance. The packing
 * tests compare whole 32-bit words, so byte order, truncation and clamping are checked together.
 * The tests share two constants and no other state.
 */
#include "math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

TEST(MathVector, DefaultIsZeroAndIndexReachesTheFields)
{
    Vector3 v;
    EXPECT_EQ(v, Vector3(0, 0, 0));
    v[0] = 1;
    v[1] = 2;
    v[2] = 3;
    EXPECT_EQ(v, Vector3(1, 2, 3));
    const Vector3& c = v;
    EXPECT_EQ(c[0] + c[1] + c[2], 6.0f);
    EXPECT_EQ(Vector4(v, 4).w, 4.0f);
    EXPECT_EQ(Vector4(v, 4).z, 3.0f);
}

TEST(MathVector, RawCopiedArraysKeepTheirValues)
{
    // A vector is three floats without padding, so float 4 of the array is the second vector's y,
    // which is 5.
    Vector3 from[2] = {Vector3(1, 2, 3), Vector3(-4, 5, -6)};
    Vector3 to[2];
    std::memcpy(to, from, sizeof from);
    EXPECT_EQ(to[1], Vector3(-4, 5, -6));
    // Laid out as plain floats, as the vertex arrays expect.
    EXPECT_EQ(reinterpret_cast<const float*>(from)[4], 5.0f);
}

TEST(MathVector, ComparisonIsExactPerComponent)
{
    // 1.0000001f rounds to the next float above 1, so a comparison with a tolerance would fail
    // that row. The signed zeros must be equal, which rules out comparing raw bytes, and NaN
    // equals nothing, itself included.
    struct Case {
        Vector3 a, b;
        bool equal;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true},           {{0.0f, 0.0f, 0.0f}, {-0.0f, -0.0f, -0.0f}, true},
        {{1, 2, 3}, {1.0000001f, 2, 3}, false}, {{1, 2, 3}, {1, 2.5f, 3}, false},
        {{1, 2, 3}, {1, 2, -3}, false},         {{nan, 0, 0}, {nan, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.x << " " << c.a.y << " " << c.a.z;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.a.x << " " << c.a.y << " " << c.a.z;
    }
}

TEST(MathVector, ArithmeticAndInPlaceChaining)
{
    Vector3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, Vector3(5, -3, 9));
    EXPECT_EQ(a - b, Vector3(-3, 7, -3));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    EXPECT_EQ(2.0f * a, Vector3(2, 4, 6));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(b / 2.0f, Vector3(2, -2.5f, 3));
    // The chain works on the returned reference: c becomes (5, -3, 9), then (10, -6, 18). An
    // operator returning a copy would not scale c. The second chain gives (6, -1, 12), then half
    // of that.
    Vector3 c = a;
    (c += b) *= 2.0f;
    EXPECT_EQ(c, Vector3(10, -6, 18));
    (c -= b) /= 2.0f;
    EXPECT_EQ(c, Vector3(3, -0.5f, 6));
}

TEST(MathVector, DotCrossAndLengths)
{
    EXPECT_EQ(cross(Vector3(1, 0, 0), Vector3(0, 1, 0)), Vector3(0, 0, 1));
    EXPECT_EQ(cross(Vector3(0, 1, 0), Vector3(0, 0, 1)), Vector3(1, 0, 0));
    EXPECT_EQ(cross(Vector3(0, 0, 1), Vector3(1, 0, 0)), Vector3(0, 1, 0));
    EXPECT_EQ(cross(Vector3(0, 1, 0), Vector3(1, 0, 0)), Vector3(0, 0, -1));
    Vector3 a(1, 2, 3), b(-2, 0.5f, 4);
    // c is (6.5, -10, 4.5). Every product is exact in a float, so the dot products cancel to
    // exactly zero: with a it is 6.5 - 20 + 13.5.
    Vector3 c = cross(a, b);
    EXPECT_EQ(dot(c, a), 0.0f);
    EXPECT_EQ(dot(c, b), 0.0f);
    EXPECT_EQ(dot(a, b), 11.0f);
    EXPECT_EQ(squaredLength(Vector3(3, 4, 12)), 169.0f);
    EXPECT_EQ(length(Vector3(3, 4, 12)), 13.0f);
    EXPECT_EQ(distance(Vector3(1, 1, 1), Vector3(4, 5, 13)), 13.0f);
    EXPECT_NEAR(fastLength(Vector3(3, 4, 12)), 13.0f, 13.0f * 0.002f);
    EXPECT_EQ(fastLength(Vector3()), 0.0f);
}

TEST(MathVector, NormalizeExactAndFast)
{
    Vector3 v(3, 0, 4);
    EXPECT_EQ(&v.normalize(), &v);
    EXPECT_NEAR(v.x, 0.6f, 1e-7f);
    EXPECT_NEAR(v.z, 0.8f, 1e-7f);
    EXPECT_NEAR(length(normalized(Vector3(-1, 7, 2))), 1.0f, 1e-6f);

    Vector3 f = Vector3(0, -10, 0);
    f.fastNormalize();
    EXPECT_NEAR(f.y, -1.0f, 0.002f);
    EXPECT_NEAR(length(fastNormalized(Vector3(5, 1, -2))), 1.0f, 0.002f);
    // The fast forms keep a zero vector finite (the exact ones do not).
    Vector3 zero;
    EXPECT_EQ(zero.fastNormalize(), Vector3());
    EXPECT_EQ(fastNormalized(Vector3()), Vector3());
}

TEST(MathVector, FastInverseSqrtStaysWithinItsErrorBound)
{
    float worst = 0;
    // Steps by a factor of 1.37 through 60 decades, about 440 samples, so both the exponent and
    // the position between powers of two vary.
    for (float x = 1e-30f; x < 1e30f; x *= 1.37f) {
        double exact = 1.0 / std::sqrt(static_cast<double>(x));
        double error = std::fabs(fastInverseSqrt(x) - exact) / exact;
        EXPECT_LT(error, 0.002) << x;
        worst = std::max(worst, static_cast<float>(error));
    }
    // It is an estimate, not a rounded exact value.
    EXPECT_GT(worst, 1e-4f);
    EXPECT_TRUE(std::isfinite(fastInverseSqrt(0.0f)));
}

TEST(MathVector, FastInverseSqrtOfNegativeInputIsDefined)
{
    // Outside its domain, but reachable through a NaN or a -0.0 from upstream: the bit
    // arithmetic must not overflow (the sanitizers check), and no negative input gives a
    // plausible reciprocal.
    for (float x : {-0.0f, -1e-30f, -1.0f, -3e38f, -inf, -nan}) {
        const float r = fastInverseSqrt(x);
        EXPECT_FALSE(r > 0.0f && std::isfinite(r)) << x << " gives " << r;
    }
}

TEST(MathColor, ConstructionAndArithmetic)
{
    EXPECT_EQ(ColorRGBA(0.1f, 0.2f, 0.3f).a, 1.0f);
    ColorRGBA c(0.5f, 0.25f, 1, 0.5f), e(0.5f, 1, 0.5f, 1);
    ColorRGBA m = c * e;
    EXPECT_EQ(m.r, 0.25f);
    EXPECT_EQ(m.b, 0.5f);
    EXPECT_EQ(m.a, 0.5f);
    // Alpha is scaled, added and subtracted like the other components, and nothing is clamped: 0.5
    // doubles to 1, green sums to 1.25, and alpha 0.5 - 1 gives -0.5.
    ColorRGBA s = 2.0f * c;
    EXPECT_EQ(s.a, 1.0f);
    EXPECT_EQ((c / 2.0f).g, 0.125f);
    EXPECT_EQ((c + e).g, 1.25f);
    EXPECT_EQ((c - e).a, -0.5f);
    c += e;
    c -= e;
    EXPECT_EQ(c.toRGBA8(), ColorRGBA(0.5f, 0.25f, 1, 0.5f).toRGBA8());
}

TEST(MathColor, ToRGBA8TruncatesAndClamps)
{
    // Red is the lowest byte and alpha the highest. Each component is clamped, multiplied by 255
    // and truncated: 0.999 gives 254.745, stored as 0xFE, and 0.0039 gives 0.9945, stored as 0.
    // NaN becomes 0.
    struct Case {
        ColorRGBA c;
        uint32_t packed;
    } cases[] = {
        {{1, 0.5f, 0, 1}, 0xFF007FFFu},
        {{-0.2f, 1.7f, 0.999f, 0}, 0x00FEFF00u},
        {{0.2f, 0.0039f, 0.5f, 0.7f}, 0xB27F0033u},
        // Values far outside the int range and NaN clamp instead of overflowing.
        {{nan, 1e30f, -1e30f, inf}, 0xFF00FF00u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.c.toRGBA8(), c.packed) << std::hex << c.packed;
}

TEST(MathVector, PackNormal)
{
    // Each component maps from -1..1 to 0..255 by (n + 1) * 127.5 with truncation, so 0 is stored
    // as 0x7F. The RGB form has x in the low byte, the BGR form z; the top byte is 0. A NaN
    // component packs as 0.
    struct Case {
        Vector3 n;
        uint32_t rgb, bgr;
    } cases[] = {
        {{0, 0, 1}, 0x00FF7F7Fu, 0x007F7FFFu},
        {{0, 0, -1}, 0x00007F7Fu, 0x007F7F00u},
        {{1, 0, 0}, 0x007F7FFFu, 0x00FF7F7Fu},
        {{0, -1, 0}, 0x007F007Fu, 0x007F007Fu},
        // Shorter than 1: kept as it is, (0.5 + 1) * 127.5 = 191.25.
        {{0, 0, 0.5f}, 0x00BF7F7Fu, 0x007F7FBFu},
        {{nan, 0, 0}, 0x007F7F00u, 0x00007F7Fu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(packNormalRGB(c.n), c.rgb) << std::hex << c.rgb;
        EXPECT_EQ(packNormalBGR(c.n), c.bgr) << std::hex << c.bgr;
    }
}

TEST(MathVector, PackNormalShortensLongVectors)
{
    // Equal to the unit vector's packing up to the error of the fast square root.
    for (const Vector3& v : {Vector3(0, 0, 2), Vector3(0, -300, 0), Vector3(5, 5, 5)}) {
        uint32_t packed = packNormalRGB(v), unit = packNormalRGB(normalized(v));
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(static_cast<int>(packed >> shift & 0xFF), static_cast<int>(unit >> shift & 0xFF), 1)
                << v.x << " " << v.y << " " << v.z << " byte " << shift / 8;
    }
}

TEST(MathPlane, FromPointsNormalizeAndDistance)
{
    // The normal follows (2,0,0) x (0,3,0) at unit length. d makes normal . point + d zero on the
    // plane, hence -5 for z = 5.
    Plane p = Plane::fromPoints(Vector3(0, 0, 5), Vector3(2, 0, 5), Vector3(0, 3, 5));
    EXPECT_EQ(p.normal(), Vector3(0, 0, 1));
    EXPECT_EQ(p.d, -5.0f);
    EXPECT_EQ(p.distanceTo(Vector3(7, -3, 8)), 3.0f);
    // Clockwise order flips the normal.
    Plane q = Plane::fromPoints(Vector3(0, 0, 5), Vector3(0, 3, 5), Vector3(2, 0, 5));
    EXPECT_EQ(q.normal(), Vector3(0, 0, -1));
    EXPECT_EQ(q.d, 5.0f);

    Plane tilted = Plane::fromPoints(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1));
    EXPECT_NEAR(length(tilted.normal()), 1.0f, 1e-6f);
    EXPECT_NEAR(tilted.distanceTo(Vector3(0, 0, 0)), -1.0f / std::sqrt(3.0f), 1e-6f);

    // Normalizing divides d along with the normal, so the plane stays where it is: 2z - 10 = 0
    // becomes z - 5 = 0.
    Plane n(0, 0, 2, -10);
    EXPECT_EQ(&n.normalize(), &n);
    EXPECT_EQ(n.z, 1.0f);
    EXPECT_EQ(n.d, -5.0f);
}

TEST(MathPlane, IntersectionParameter)
{
    // The parameter is the fraction of the way from the first point to the second and is not
    // clamped: going from z = 6 to z = 7, the plane at 5 lies at -1. A segment parallel to the
    // plane gives a result that is not finite.
    Plane p(0, 0, 1, -5);  // z = 5
    EXPECT_EQ(p.intersectionParameter(Vector3(0, 0, 0), Vector3(0, 0, 10)), 0.5f);
    EXPECT_EQ(p.intersectionParameter(Vector3(1, 1, 10), Vector3(1, 1, 0)), 0.5f);
    EXPECT_EQ(p.intersectionParameter(Vector3(0, 0, 6), Vector3(3, 2, 7)), -1.0f);
    EXPECT_FALSE(std::isfinite(p.intersectionParameter(Vector3(0, 0, 0), Vector3(1, 0, 0))));
}

TEST(MathPlane, Classify)
{
    Plane p(0, 1, 0, -2);  // y = 2
    // A distance strictly below epsilon gives 0, otherwise the sign decides. A point exactly on
    // the plane with epsilon 0 ends up at -1, because its distance is not above 0.
    struct Case {
        Vector3 point;
        float epsilon;
        int side;
    } cases[] = {
        {{5, 2, -1}, 0.01f, 0},   {{5, 2.005f, -1}, 0.01f, 0}, {{5, 1.995f, -1}, 0.01f, 0},
        {{0, 2.5f, 0}, 0.01f, 1}, {{0, -7, 0}, 0.01f, -1},     {{0, 2.5f, 0}, 1.0f, 0},
        {{0, 2, 0}, 0.0f, -1},  // nothing is below a zero epsilon
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.classify(c.point, c.epsilon), c.side) << c.point.y << " eps " << c.epsilon;
}

TEST(MathQuaternion, FieldOrderAndDefault)
{
    Quaternion q(1, 2, 3, 4);
    float f[4];
    std::memcpy(f, &q, sizeof f);
    EXPECT_EQ(f[0], 1.0f);  // w first
    EXPECT_EQ(f[3], 4.0f);
    Quaternion d;
    EXPECT_EQ(d.w, 1.0f);
    EXPECT_EQ(d.x + d.y + d.z, 0.0f);
}

}  // namespace
