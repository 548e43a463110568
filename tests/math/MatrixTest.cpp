/*
 * Checks the 4 x 4 matrix code against results worked by hand, against products of simpler
 * matrices and against properties such as M * inverse(M) = identity. Elements are stored by
 * column, so row r of column c is m[4 * c + r], and vectors are columns, so the right-hand factor
 * of a product acts first. Where the arithmetic is exact the tests compare with ==; where sines,
 * cosines or divisions round, they use matricesNear with an absolute tolerance. Many tests start
 * from sample(), whose bottom row is not (0, 0, 0, 1), so that a shortcut valid only for affine
 * matrices shows up.
 */
#include "math/Matrix4.h"

#include "MatrixMatchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Rounded to float, so the cosine of pi / 2 comes out near -4e-8 instead of zero; the tests of
// quarter turns depend on this.
const float pi = 3.14159265358979f;

// Integer-valued, so that products and sums are exact.
Matrix4 sample() { return Matrix4(2, -1, 0, 3, 1, 4, -2, 0, 0, 5, 1, -3, 7, 0, 2, 1); }

TEST(MathMatrix, DefaultIsIdentityAndConvertsToItsElements)
{
    Matrix4 m;
    // The multiples of 5 below 16 are the diagonal: 0, 5, 10 and 15.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(m[k], k % 5 == 0 ? 1.0f : 0.0f) << k;
    EXPECT_EQ(m, Matrix4::identity());
    const float* p = m;
    EXPECT_EQ(p, &m.m[0]);
    // The non-const conversion has to point into m itself and not at a copy, or the write to q[13]
    // would be lost.
    float* q = m;
    q[13] = 4;
    EXPECT_EQ(m.m[13], 4.0f);
    EXPECT_NE(m, Matrix4::identity());
}

TEST(MathMatrix, ProductFollowsColumnVectorConvention)
{
    Matrix4 a = sample();
    EXPECT_EQ(Matrix4::identity() * a, a);
    EXPECT_EQ(a * Matrix4::identity(), a);

    // (T * R) p = T (R p): the right-hand factor acts first.
    Matrix4 t;
    t.translate(Vector3(1, 2, 3));
    Matrix4 r = rowsMatrix(0, -1, 0, 1, 0, 0, 0, 0, 1);  // a quarter turn about z
    // r takes (1, 0, 0) to (0, 1, 0) and t then adds (1, 2, 3). In the other order t gives (2, 2,
    // 3) first, which r turns into (-2, 2, 3).
    EXPECT_EQ(transformPoint(t * r, Vector3(1, 0, 0)), Vector3(1, 3, 3));
    EXPECT_EQ(transformPoint(r * t, Vector3(1, 0, 0)), Vector3(-2, 2, 3));

    // One element worked by hand: row 1 of a (-1, 4, 5, 0) times column 2 of b, which is
    // row 2 of a (0, -2, 1, 2).
    Matrix4 b = transposed(sample());
    // Element 9 is 4 * 2 + 1, column 2 and row 1; the sum is -8 + 5 = -3.
    EXPECT_EQ((a * b).m[9], -1 * 0 + 4 * -2 + 5 * 1 + 0 * 2);

    Matrix4 c = a;
    // A product that wrote its result while still reading its operands would go wrong here, since
    // both operands and the destination are the same object.
    c *= c;  // the operand is the result
    EXPECT_EQ(c, a * a);
}

// The product's forms give the same bits (NaN for NaN), on ordinary elements and on
// infinities, denormals, signed zeros and values whose products round or overflow.
TEST(MathMatrix, ProductFormsGiveTheSameBits)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float special[] = {0.0f, -0.0f, 1e-40f, -3e-39f, 3.4e38f, -1e38f, inf, -inf, nan, 1.0f / 3, 1e-20f};
    uint32_t seed = 99;
    // A fixed seed and unsigned arithmetic, which wraps modulo 2^32, give the same elements on
    // every run, so the case number in a failure message can be reproduced.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    // An r divisible by 4 picks a special value by its upper bits. Otherwise r >> 8 has at most 24
    // bits, so the cast cannot turn negative and the element lies between 0 and 19999 / 977, about
    // 20.47; the division makes most products round.
    auto element = [&] {
        const uint32_t r = next();
        return r % 4 == 0 ? special[(r >> 8) % (sizeof special / sizeof special[0])]
                          : float(int32_t(r >> 8) % 20000) / 977.0f;
    };
    // == would not do: it treats 0.0 and -0.0 as equal and a NaN as different from itself.
    // Comparing bytes separates the two zeros, and two NaNs match whatever their sign and payload.
    auto same = [](float x, float y) {
        return (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0;
    };
    for (int i = 0; i < 2000; ++i) {
        Matrix4 a, b;
        for (int k = 0; k < 16; ++k) {
            a.m[k] = element();
            b.m[k] = element();
        }
        // The scalar product is the reference. Form 0 in a failure message is operator*, and the
        // vector forms that were built in follow it.
        const Matrix4 scalar = matrixProductScalar(a, b), used = a * b;
        std::vector<Matrix4> forms{used};
#ifdef LD_MATRIX4_SSE
        forms.push_back(matrixProductSse(a, b));
#endif
#ifdef LD_MATRIX4_AVX
        // Being compiled in is not enough: executing AVX instructions on a processor without them
        // is an illegal instruction, so the flag has to be tested before the call.
        if (matrixProductHasAvx)
            forms.push_back(matrixProductAvx(a, b));
#endif
        for (size_t f = 0; f < forms.size(); ++f)
            for (int k = 0; k < 16; ++k)
                ASSERT_TRUE(same(forms[f].m[k], scalar.m[k]))
                    << "form " << f << ", element " << k << ", case " << i;
    }
}

TEST(MathMatrix, ElementWiseArithmetic)
{
    // Each expected element is computed with the same single float operation, and the inputs are
    // small integers, so exact comparison is justified.
    Matrix4 a = sample(), b = transposed(sample());
    Matrix4 sum = a + b, difference = a - b, negated = -a;
    Matrix4 plus = a + 1.5f, minus = a - 1.5f, left = 2.0f * a, right = a * 2.0f, divided = a / 2.0f;
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(sum.m[k], a.m[k] + b.m[k]);
        EXPECT_EQ(difference.m[k], a.m[k] - b.m[k]);
        EXPECT_EQ(negated.m[k], -a.m[k]);
        EXPECT_EQ(plus.m[k], a.m[k] + 1.5f);
        EXPECT_EQ(minus.m[k], a.m[k] - 1.5f);
        EXPECT_EQ(left.m[k], a.m[k] * 2);
        EXPECT_EQ(right.m[k], a.m[k] * 2);
        EXPECT_EQ(divided.m[k], a.m[k] / 2);
    }
    // Each compound operator has to return a reference to c, or the later steps of a chain would
    // change a temporary. The steps undo one another, and with small integers each one is exact,
    // so c ends as a again.
    Matrix4 c = a;
    ((c += b) -= b) *= 3.0f;
    (c /= 3.0f) += 1.0f;
    c -= 1.0f;
    EXPECT_EQ(c, a);
}

TEST(MathMatrix, Transpose)
{
    Matrix4 a = sample(), t = transposed(a);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t.m[4 * c + r], a.m[4 * r + c]) << r << "," << c;
    // The one-argument function returns a new matrix, while the member works in place and returns
    // its own object. Doing it twice restores the start.
    EXPECT_EQ(&a.transpose(), &a);
    EXPECT_EQ(a, t);
    EXPECT_EQ(a.transpose(), sample());
}

TEST(MathMatrix, TransformVectorIgnoresTranslation)
{
    Matrix4 m = Matrix4::rotationZ(pi / 2);
    m.translate(Vector3(10, 20, 30));
    Vector3 v = transformVector(m, Vector3(1, 0, 0));
    EXPECT_NEAR(v.x, 0, 1e-6f);
    EXPECT_NEAR(v.y, 1, 1e-6f);
    EXPECT_EQ(v.z, 0);
    // The fourth column (7, 0, 2) is not added, and there is no division by w although the bottom
    // row is (3, 0, -3, 1). The result is (4, 22, -1).
    EXPECT_EQ(transformVector(sample(), Vector3(1, 2, 3)), Vector3(2 + 2 + 0, -1 + 8 + 15, 0 - 4 + 3));
}

TEST(MathMatrix, TranslateAndScaleComposeOnTheRight)
{
    Matrix4 m;
    EXPECT_EQ(&m.translate(Vector3(1, 2, 3)), &m);
    EXPECT_EQ(m, Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1));

    // M * T(v): the translation is turned by the rotation already in M.
    Matrix4 r = rowsMatrix(0, -1, 0, 1, 0, 0, 0, 0, 1);
    // The new fourth column is the rotation applied to (1, 2, 3), with x = -2 and y = 1. Adding
    // the vector directly would leave (1, 2, 3).
    r.translate(Vector3(1, 2, 3));
    EXPECT_EQ(r.m[12], -2.0f);
    EXPECT_EQ(r.m[13], 1.0f);
    EXPECT_EQ(r.m[14], 3.0f);

    Matrix4 s = sample();
    Matrix4 expected = sample() * Matrix4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
    // Scaling on the right multiplies whole columns, bottom row included: column 0 goes from (2,
    // -1, 0, 3) to (4, -2, 0, 6).
    EXPECT_EQ(s.scale(2, 3, -1), expected);
    Matrix4 t = sample();
    // With this bottom row the translation also changes m[15]: 3 * 1 + 0 * -2 + -3 * 3 + 1 = -5.
    EXPECT_EQ(t.translate(Vector3(1, -2, 3)), sample() * Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, -2, 3, 1));
}

TEST(MathMatrix, RotationsMatchTheirRows)
{
    const float a = 0.7f, c = std::cos(a), s = std::sin(a);
    EXPECT_PRED_FORMAT3(matricesNear, Matrix4::rotationX(a), rowsMatrix(1, 0, 0, 0, c, -s, 0, s, c), 1e-6f);
    // The minus sign stands in the top row, so a positive angle turns about y in the opposite
    // sense to the usual right-handed rotation, unlike about x and z.
    EXPECT_PRED_FORMAT3(matricesNear, Matrix4::rotationY(a), rowsMatrix(c, 0, -s, 0, 1, 0, s, 0, c), 1e-6f);
    EXPECT_PRED_FORMAT3(matricesNear, Matrix4::rotationZ(a), rowsMatrix(c, -s, 0, s, c, 0, 0, 0, 1), 1e-6f);
}

TEST(MathMatrix, CombinedRotationsAreProductsOfSingleOnes)
{
    // Besides general angles there are quarter and half turns, where sines and cosines nearly
    // vanish, and the case without any turn.
    const float angles[][3] = {{0.3f, -1.2f, 2.0f}, {-2.5f, 0.4f, -0.9f}, {pi / 2, pi, -pi / 2}, {0, 0, 0}};
    for (const auto& g : angles) {
        const float a = g[0], b = g[1], c = g[2];
        EXPECT_PRED_FORMAT3(matricesNear, Matrix4::rotationXY(a, b), Matrix4::rotationX(a) * Matrix4::rotationY(b),
                            1e-6f);
        // The arguments come in the order x, y, z, but the factors are Z * X * Y: a vector is
        // turned about y first, then x, then z.
        EXPECT_PRED_FORMAT3(matricesNear, Matrix4::rotationZXY(a, b, c),
                            Matrix4::rotationZ(c) * Matrix4::rotationX(a) * Matrix4::rotationY(b), 1e-6f);

        // Starting from sample() shows on which side the rotation is multiplied; from the identity
        // both sides would give the same matrix. The elements reach 7, hence the wider tolerance.
        Matrix4 m = sample();
        m.rotateZXY(a, b, c);
        EXPECT_PRED_FORMAT3(matricesNear, m, sample() * Matrix4::rotationZXY(a, b, c), 1e-5f);
        m = sample();
        m.rotateXY(a, b);
        EXPECT_PRED_FORMAT3(matricesNear, m, sample() * Matrix4::rotationXY(a, b), 1e-5f);
        m = sample();
        // Chained single rotations multiply on the right one by one and give X * Y * Z, a
        // different order from rotateZXY.
        m.rotateX(a).rotateY(b).rotateZ(c);
        EXPECT_PRED_FORMAT3(matricesNear, m,
                            sample() * Matrix4::rotationX(a) * Matrix4::rotationY(b) * Matrix4::rotationZ(c),
                            1e-5f);
    }
}

TEST(MathMatrix, RotationZXYReducesToSingleAxes)
{
    // With a zero angle the sine is exactly 0 and the cosine exactly 1, so the unused factors add
    // no rounding and the results must be equal, not merely close.
    for (float a : {0.0f, 0.5f, -1.3f, pi / 2, 3.0f, -7.25f}) {
        EXPECT_EQ(Matrix4::rotationZXY(a, 0, 0), Matrix4::rotationX(a)) << a;
        EXPECT_EQ(Matrix4::rotationZXY(0, a, 0), Matrix4::rotationY(a)) << a;
        EXPECT_EQ(Matrix4::rotationZXY(0, 0, a), Matrix4::rotationZ(a)) << a;
        EXPECT_EQ(Matrix4::rotationXY(a, 0), Matrix4::rotationX(a)) << a;
        EXPECT_EQ(Matrix4::rotationXY(0, a), Matrix4::rotationY(a)) << a;
    }
}

TEST(MathMatrix, RotationAxisReducesToSingleAxes)
{
    for (float a : {0.5f, -2.0f, pi}) {
        EXPECT_PRED_FORMAT3(matricesNear, Matrix4::rotationAxis(Vector3(1, 0, 0), a), Matrix4::rotationX(a),
                            1e-6f);
        EXPECT_PRED_FORMAT3(matricesNear, Matrix4::rotationAxis(Vector3(0, 1, 0), a), Matrix4::rotationY(a),
                            1e-6f);
        EXPECT_PRED_FORMAT3(matricesNear, Matrix4::rotationAxis(Vector3(0, 0, 1), a), Matrix4::rotationZ(a),
                            1e-6f);
        Matrix4 m = sample();
        // (1, 2, 3) has length sqrt(14), so it is normalised first; the three coordinate axes
        // above are unit vectors already.
        m.rotateAxis(normalized(Vector3(1, 2, 3)), a);
        EXPECT_PRED_FORMAT3(matricesNear, m, sample() * Matrix4::rotationAxis(normalized(Vector3(1, 2, 3)), a),
                            1e-5f);
    }
    // A general axis: the matrix is a rotation that keeps (x, -y, z) fixed.
    Vector3 v = normalized(Vector3(1, 2, 3));
    Matrix4 r = Matrix4::rotationAxis(v, 1.1f);
    // R * transposed(R) = identity shows only that R is orthonormal; the fixed vector below ties
    // it to the axis. Its y is negated because rotationY turns the opposite way to the other two.
    EXPECT_PRED_FORMAT3(matricesNear, r * transposed(r), Matrix4::identity(), 1e-6f);
    Vector3 fixed = transformVector(r, Vector3(v.x, -v.y, v.z));
    EXPECT_NEAR(fixed.x, v.x, 1e-6f);
    EXPECT_NEAR(fixed.y, -v.y, 1e-6f);
    EXPECT_NEAR(fixed.z, v.z, 1e-6f);
}

TEST(MathMatrix, FromQuaternion)
{
    // The scalar part w comes first in the constructor.
    EXPECT_EQ(Matrix4::fromQuaternion(Quaternion(1, 0, 0, 0)), Matrix4::identity());
    // A half-angle of pi/4 about z: rows (0, 1, 0), (-1, 0, 0), (0, 0, 1).
    const float h = std::sqrt(0.5f);
    EXPECT_PRED_FORMAT3(matricesNear, Matrix4::fromQuaternion(Quaternion(h, 0, 0, h)),
                        rowsMatrix(0, 1, 0, -1, 0, 0, 0, 0, 1), 1e-6f);
    // The rotation of (w, x, y, z) about an axis turns by the opposite angle of
    // rotationX/rotationZ.
    const float a = 0.8f;
    // Only x and z are opposite. About y the sense of rotationY is itself reversed, so there the
    // quaternion agrees with rotationY(a).
    EXPECT_PRED_FORMAT3(matricesNear, Matrix4::fromQuaternion(Quaternion(std::cos(a / 2), std::sin(a / 2), 0, 0)),
                        Matrix4::rotationX(-a), 1e-6f);
    EXPECT_PRED_FORMAT3(matricesNear, Matrix4::fromQuaternion(Quaternion(std::cos(a / 2), 0, 0, std::sin(a / 2))),
                        Matrix4::rotationZ(-a), 1e-6f);
}

TEST(MathMatrix, PerspectiveOfTheDemo)
{
    Matrix4 p = Matrix4::perspective(1.3962635f, 0.75f, 0.1f, 6000.0f);
    // 1 / tan(0.698) is 1.19175, and m[5] is that divided by the aspect 0.75. The depth terms are
    // (far + near) / (far - near) = 6000.1 / 5999.9 and -2 * far * near / (far - near) = -1200 /
    // 5999.9.
    EXPECT_NEAR(p.m[0], 1.19175f, 1e-5f);
    EXPECT_NEAR(p.m[5], 1.58900f, 1e-5f);
    EXPECT_NEAR(p.m[10], 1.0000333f, 1e-6f);
    // This element copies z into w, which makes the later division by w the perspective division.
    EXPECT_EQ(p.m[11], 1.0f);
    EXPECT_NEAR(p.m[14], -0.2000033f, 1e-6f);
    for (int k : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15})
        EXPECT_EQ(p.m[k], 0.0f) << k;

    // Looking along +z: near maps to depth -1, far to +1; the edges of the horizontal
    // field of view to x = +-1, and aspect is height over width.
    const float near = 0.1f, far = 6000.0f, halfWidth = std::tan(1.3962635f / 2);
    // At z = 0.1 the depth is (0.1 * 1.0000333 - 0.2000033) / 0.1 = -1. Dividing by so small a w
    // magnifies rounding, hence the wider tolerance.
    EXPECT_NEAR(transformPoint(p, Vector3(0, 0, near)).z, -1.0f, 1e-4f);
    EXPECT_NEAR(transformPoint(p, Vector3(0, 0, far)).z, 1.0f, 1e-4f);
    // The edges move outwards in proportion to depth, so a corner at depth 50 has to land on (1,
    // 1) just as one at any other depth would.
    Vector3 corner = transformPoint(p, Vector3(halfWidth * 50, halfWidth * 0.75f * 50, 50));
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
}

TEST(MathMatrix, PlanarShadowDropsPointsOntoThePlaneAwayFromTheLight)
{
    struct Case {
        Plane plane;
        Vector3 light;
    } cases[] = {
        {Plane(0, 1, 0, 0), Vector3(0, 10, 0)},
        {Plane(0, 0, 1, 3), Vector3(2, -1, 8)},
        {Plane::fromPoints(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)), Vector3(4, 5, 6)},
    };
    const Vector3 points[] = {Vector3(1, 5, 0.5f), Vector3(-2, 3, 4), Vector3(0.5f, 0.25f, 2)};
    for (const Case& c : cases) {
        Matrix4 m = Matrix4::planarShadow(c.plane, c.light);
        for (const Vector3& p : points) {
            // The projection depends on the point's distance from the light, so the result is only
            // a position after the division by w in transformPoint.
            Vector3 s = transformPoint(m, p);
            EXPECT_NEAR(c.plane.distanceTo(s), 0.0f, 1e-4f);
            // s lies on the line from the light through p.
            Vector3 off = cross(s - c.light, p - c.light);
            // The cross product is zero when s, p and the light are collinear. Its length grows
            // with the distance from s to the light, so the bound is scaled by it.
            EXPECT_NEAR(length(off), 0.0f, 1e-3f * length(s - c.light));
        }
    }
    Matrix4 simple = Matrix4::planarShadow(Plane(0, 1, 0, 0), Vector3(0, 10, 0));
    // The point is halfway between the light at height 10 and the plane at height 0, so its offset
    // of 1 in x doubles to 2.
    EXPECT_EQ(transformPoint(simple, Vector3(1, 5, 0)), Vector3(2, 0, 0));
}

TEST(MathMatrix, CubeFaceMatricesLookAlongTheSixAxes)
{
    // Face order of cube maps: +x, -x, +y, -y, +z, -z; the forward (third) row of each
    // face matrix is its axis, and the second set looks the opposite way.
    const Vector3 axes[6] = {Vector3(1, 0, 0),  Vector3(-1, 0, 0), Vector3(0, 1, 0),
                             Vector3(0, -1, 0), Vector3(0, 0, 1),  Vector3(0, 0, -1)};
    for (int face = 0; face < 6; ++face) {
        for (bool alt : {false, true}) {
            // Beginning with sample() exposes any element that the call fails to set.
            Matrix4 m = sample();
            ASSERT_TRUE(alt ? Matrix4::cubeFaceMatrixAlt(face, m) : Matrix4::cubeFaceMatrix(face, m));
            // A row is read with a stride of 4 because storage is by column.
            Vector3 forward(m.m[2], m.m[6], m.m[10]);
            EXPECT_EQ(forward, alt ? -axes[face] : axes[face]) << face << (alt ? " alt" : "");
            // A proper rotation: orthonormal, right-handed, no translation.
            EXPECT_EQ(m * transposed(m), Matrix4::identity()) << face;
            Vector3 side(m.m[0], m.m[4], m.m[8]), up(m.m[1], m.m[5], m.m[9]);
            // Orthonormal rows alone would admit a mirror image; side x up = forward rules that
            // out.
            EXPECT_EQ(cross(side, up), forward) << face;
        }
    }
    Matrix4 fixed = sample();
    // Face 4 looks along +z, and so does face 5 of the second set, which makes both the identity.
    EXPECT_EQ(Matrix4::cubeFaceMatrix(4, fixed) && fixed == Matrix4::identity(), true);
    EXPECT_EQ(Matrix4::cubeFaceMatrixAlt(5, fixed) && fixed == Matrix4::identity(), true);
}

TEST(MathMatrix, CubeFaceOutsideTheSixLeavesTheMatrix)
{
    // Indices on both sides of the range 0 to 5 are refused, and the caller's matrix has to keep
    // its old value.
    for (int face : {6, 7, 100, -1}) {
        Matrix4 m = sample();
        EXPECT_FALSE(Matrix4::cubeFaceMatrix(face, m)) << face;
        EXPECT_EQ(m, sample()) << face;
        EXPECT_FALSE(Matrix4::cubeFaceMatrixAlt(face, m)) << face;
        EXPECT_EQ(m, sample()) << face;
    }
}

// In laterZero the first two rows are (1, 2, 0, 5) and (2, 4, 1, 6). Subtracting twice the first
// leaves (0, 0, 1, -4), so the second pivot vanishes although no diagonal element was zero at the
// start.
TEST(MathMatrix, InverseWithAndWithoutRowExchange)
{
    Matrix4 quarterTurn = rowsMatrix(0, -1, 0, 1, 0, 0, 0, 0, 1);  // m[0] is exactly zero
    quarterTurn.translate(Vector3(3, -4, 5));
    Matrix4 face;
    Matrix4::cubeFaceMatrix(2, face);
    // A zero pivot that only appears after the first elimination step.
    Matrix4 laterZero(1, 2, 0, 0, 2, 4, 1, 0, 0, 1, 1, 0, 5, 6, 7, 1);
    // Needs the exchange with the last row, two below the pivot.
    Matrix4 farExchange(0, 0, 0, 2, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0);
    // Quarter turns in float leave pivots of about 1e-7 rather than zero, which need an
    // exchange as much as a zero does.
    Matrix4 floatQuarterTurn = Matrix4::rotationZ(pi / 2);
    floatQuarterTurn.translate(Vector3(100, 200, 300));
    Matrix4 camera = Matrix4::rotationZXY(-0.3f, -pi / 2, 0);
    camera.translate(Vector3(600, -50, -20));
    const Matrix4 cases[] = {quarterTurn,
                             face,
                             laterZero,
                             farExchange,
                             sample(),
                             floatQuarterTurn,
                             camera,
                             Matrix4::rotationZXY(0.3f, 1.1f, -0.4f),
                             Matrix4::perspective(1.2f, 0.75f, 1, 100)};
    for (const Matrix4& a : cases) {
        // A stale result would show, because the target starts as an unrelated matrix.
        Matrix4 inv = sample();
        ASSERT_TRUE(inverse(a, inv));
        // Both orders are checked, and the form that returns its result has to equal the one that
        // fills a parameter.
        EXPECT_PRED_FORMAT3(matricesNear, a * inv, Matrix4::identity(), 1e-4f);
        EXPECT_PRED_FORMAT3(matricesNear, inv * a, Matrix4::identity(), 1e-4f);
        EXPECT_EQ(inverse(a), inv);
    }
    Matrix4 exact;
    ASSERT_TRUE(inverse(face, exact));
    // The inverse of a rotation is its transpose; with elements of 0 and +-1 the elimination is
    // exact, so == applies.
    EXPECT_EQ(exact, transposed(face));
}

// Two columns that differ by e: the closer the matrix is to singular, the more digits
// the sub-determinants lose to cancellation, which elimination with pivoting keeps. The
// bound is a few times the residual that pivoting leaves and below what the cofactor
// form alone leaves.
TEST(MathMatrix, InverseStaysAccurateCloseToSingular)
{
    for (float e : {1e-1f, 1e-2f, 1e-3f, 1e-4f, 1e-5f}) {
        // The upper left block of the second factor, (1, 1; 1, 1 + e), has determinant e, so its
        // inverse has elements near 1 / e, about 100000 for the smallest e.
        Matrix4 a =
            Matrix4::rotationZXY(0.3f, 1.1f, -0.4f) * Matrix4(1, 1, 0, 0, 1, 1 + e, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
        a.translate(Vector3(3, 4, 5));
        Matrix4 inv;
        ASSERT_TRUE(inverse(a, inv)) << e;
        float largestA = 0, largestInv = 0;
        for (int k = 0; k < 16; ++k) {
            largestA = std::max(largestA, std::fabs(a.m[k]));
            largestInv = std::max(largestInv, std::fabs(inv.m[k]));
        }
        // The residual grows with the elements multiplied, so the bound does too: where the two
        // largest elements have a product of 1e6 it is about 0.02, and where they are small the
        // fixed 1e-5 remains.
        EXPECT_PRED_FORMAT3(matricesNear, a * inv, Matrix4::identity(), 1e-5f + 2e-8f * largestA * largestInv)
            << e;
    }
}

TEST(MathMatrix, InverseOfSingularMatrixFailsAndReturnsIdentity)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Matrix4 nanMatrix = sample();
    // Every ordered comparison with NaN is false, so a pivot test has to be written so that NaN
    // counts as failure.
    nanMatrix.m[6] = nan;
    const Matrix4 cases[] = {
        Matrix4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
        Matrix4(1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 1, 1, 1, 1),  // a zero column
        Matrix4(1, 2, 0, 1, 2, 4, 0, 2, 0, 1, 1, 0, 3, 5, 7, 1),  // rows 0 and 3 alike
        Matrix4(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 1, 0, 1, 0),  // column 1 = 2 * column 0
        Matrix4::perspective(1.2f, 0.75f, 1, 100) * Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
        nanMatrix,
    };
    for (const Matrix4& a : cases) {
        Matrix4 result = sample();
        EXPECT_FALSE(inverse(a, result));
        // The two forms fail differently: the two-argument one reports false and leaves the target
        // alone, while the one-argument one has no flag and returns the identity.
        EXPECT_EQ(result, sample());
        EXPECT_EQ(inverse(a), Matrix4::identity());
    }
}

TEST(MathMatrix, FloatTrigonometry)
{
    for (float a : {0.0f, 0.25f, -1.0f, 3.0f}) {
        // The functions have to match evaluating in double and rounding once to float, to the last
        // bit, hence == and not a tolerance.
        EXPECT_EQ(cosine(a), static_cast<float>(std::cos(static_cast<double>(a))));
        EXPECT_EQ(sine(a), static_cast<float>(std::sin(static_cast<double>(a))));
        EXPECT_EQ(tangent(a), static_cast<float>(std::tan(static_cast<double>(a))));
    }
}

}  // namespace
