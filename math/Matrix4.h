#pragma once

#include "math/Vector.h"

#include <type_traits>

#if defined(__SSE__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#include <xmmintrin.h>
#endif

// 4x4 float matrix in OpenGL's element order, so it is handed to glLoadMatrixf and the
// like as it is: m[k] is row k % 4, column k / 4 (column-major); matrices act on column
// vectors (p' = M * p), m[12..14] hold the translation and m[3], m[7], m[11] the
// projective row. Element k is reached as matrix[k] through the conversion to float*
// (or as matrix.m[k]).
//
// The rotation constructors follow this library's own conventions, which are not all the
// usual right-handed ones: rotationX and rotationZ are, rotationY(a) turns by -a about +y,
// and rotationAxis(v, a) turns about (v.x, -v.y, v.z); see each constructor.
struct Matrix4 {
    float m[16];

    // The identity, so that a default matrix is a valid transformation to compose onto.
    constexpr Matrix4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    // Elements in the order m[0] .. m[15].
    constexpr Matrix4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                      float m9, float m10, float m11, float m12, float m13, float m14, float m15)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15}
    {}

    operator float*() { return m; }
    operator const float*() const { return m; }

    // Constructors. Rotation parts are listed by rows; c, s are the cosine and sine of the
    // angle (radians) named with them.
    static Matrix4 identity();
    // rows (1, 0, 0), (0, c, -s), (0, s, c)
    static Matrix4 rotationX(float a);
    // rows (c, 0, -s), (0, 1, 0), (s, 0, c)
    static Matrix4 rotationY(float a);
    // rows (c, -s, 0), (s, c, 0), (0, 0, 1)
    static Matrix4 rotationZ(float a);
    // rotationX(a) * rotationY(b)
    static Matrix4 rotationXY(float a, float b);
    // rotationZ(c) * rotationX(a) * rotationY(b): the camera's pitch a, yaw b, roll c.
    static Matrix4 rotationZXY(float a, float b, float c);
    // About the unit axis v; reduces to rotationX, rotationY, rotationZ for the three axes.
    static Matrix4 rotationAxis(const Vector3& v, float a);
    // Of a unit quaternion: rows (1 - 2y² - 2z², 2xy + 2wz, 2xz - 2wy), (2xy - 2wz,
    // 1 - 2x² - 2z², 2yz + 2wx), (2xz + 2wy, 2yz - 2wx, 1 - 2x² - 2y²).
    static Matrix4 fromQuaternion(const Quaternion& q);
    // Left-handed: the eye looks along +z; z = zNear maps to depth -1, z = zFar to +1 and
    // clip w is eye z. fov is the horizontal field of view in radians, aspect the height
    // to width ratio (0.75 for 4:3). Degenerate arguments give non-finite elements.
    static Matrix4 perspective(float fov, float aspect, float zNear, float zFar);
    // Projects points from the point light onto the plane (points, not directions: the
    // light's w is 1).
    static Matrix4 planarShadow(const Plane& plane, const Vector3& light);
    // The axis permutations that look along the six cube-map faces (face 0 .. 5), in two
    // sets. Another face returns false and leaves `matrix` as it was.
    static bool cubeFaceMatrix(int face, Matrix4& matrix);
    static bool cubeFaceMatrixAlt(int face, Matrix4& matrix);

    // In place, M = M * the named transformation; each returns *this.
    Matrix4& translate(const Vector3& v);
    Matrix4& scale(float sx, float sy, float sz);
    Matrix4& rotateX(float a);
    Matrix4& rotateY(float a);
    Matrix4& rotateZ(float a);
    Matrix4& rotateXY(float a, float b);
    Matrix4& rotateZXY(float a, float b, float c);
    Matrix4& rotateAxis(const Vector3& v, float a);
    Matrix4& operator*=(const Matrix4& b);  // safe when b is *this
    Matrix4& transpose();

    Matrix4& operator+=(const Matrix4& b);
    Matrix4& operator-=(const Matrix4& b);
    Matrix4& operator+=(float s);
    Matrix4& operator-=(float s);
    Matrix4& operator*=(float s);
    Matrix4& operator/=(float s);
};

static_assert(std::is_trivially_copyable<Matrix4>::value && std::is_standard_layout<Matrix4>::value &&
                  sizeof(Matrix4) == 16 * sizeof(float),
              "Matrix4 must stay a plain record");

// Exact element-wise comparison (without these, a == b would compare the pointers the
// matrices convert to).
bool operator==(const Matrix4& a, const Matrix4& b);
bool operator!=(const Matrix4& a, const Matrix4& b);

Matrix4 operator+(const Matrix4& a, const Matrix4& b);
Matrix4 operator-(const Matrix4& a, const Matrix4& b);
Matrix4 operator-(const Matrix4& a);
Matrix4 operator+(const Matrix4& a, float s);
Matrix4 operator-(const Matrix4& a, float s);
Matrix4 operator*(float s, const Matrix4& a);
Matrix4 operator*(const Matrix4& a, float s);
Matrix4 operator/(const Matrix4& a, float s);

// The product, column by column, each as a sum of a's columns weighted by one column of
// b. Its forms keep the same order of operations, so all give the same bits: the scalar
// one; the SSE one, inline, since products sit in inner loops (per object, per bone) where
// a call would cost as much as the arithmetic, and written so that it does not depend on
// the compiler vectorising (-O2); and, where the processor has AVX, one that takes two
// columns an instruction, out of line as it is compiled for AVX, which operator* uses from
// start-up on (until then, and elsewhere, the SSE form).
inline Matrix4 matrixProductScalar(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r;
    for (int c = 0; c < 4; ++c) {
        const float b0 = b.m[4 * c], b1 = b.m[4 * c + 1], b2 = b.m[4 * c + 2], b3 = b.m[4 * c + 3];
        for (int i = 0; i < 4; ++i)
            r.m[4 * c + i] = a.m[i] * b0 + a.m[4 + i] * b1 + a.m[8 + i] * b2 + a.m[12 + i] * b3;
    }
    return r;
}

#if defined(__SSE__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#define LD_MATRIX4_SSE 1
inline Matrix4 matrixProductSse(const Matrix4& a, const Matrix4& b)
{
    const __m128 a0 = _mm_loadu_ps(a.m), a1 = _mm_loadu_ps(a.m + 4), a2 = _mm_loadu_ps(a.m + 8),
                 a3 = _mm_loadu_ps(a.m + 12);
    // Written out rather than looped, so that -O2 (which does not unroll) still keeps
    // everything in registers and drops the identity the result starts as.
    const auto column = [&](const float* bm) {
        const __m128 bc = _mm_loadu_ps(bm);
        __m128 col = _mm_mul_ps(a0, _mm_shuffle_ps(bc, bc, 0x00));
        col = _mm_add_ps(col, _mm_mul_ps(a1, _mm_shuffle_ps(bc, bc, 0x55)));
        col = _mm_add_ps(col, _mm_mul_ps(a2, _mm_shuffle_ps(bc, bc, 0xAA)));
        return _mm_add_ps(col, _mm_mul_ps(a3, _mm_shuffle_ps(bc, bc, 0xFF)));
    };
    const __m128 r0 = column(b.m), r1 = column(b.m + 4), r2 = column(b.m + 8), r3 = column(b.m + 12);
    Matrix4 r;
    _mm_storeu_ps(r.m, r0);
    _mm_storeu_ps(r.m + 4, r1);
    _mm_storeu_ps(r.m + 8, r2);
    _mm_storeu_ps(r.m + 12, r3);
    return r;
}
#endif

#if defined(LD_MATRIX4_SSE) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(__AVX__)
#define LD_MATRIX4_AVX 1
// True from start-up on a processor (and system) with AVX.
extern const bool matrixProductHasAvx;
Matrix4 matrixProductAvx(const Matrix4& a, const Matrix4& b);
#endif

inline Matrix4 operator*(const Matrix4& a, const Matrix4& b)
{
#if defined(LD_MATRIX4_AVX)
    if (matrixProductHasAvx)
        return matrixProductAvx(a, b);
#endif
#if defined(LD_MATRIX4_SSE)
    return matrixProductSse(a, b);
#else
    return matrixProductScalar(a, b);
#endif
}

Matrix4 transposed(const Matrix4& a);
// The upper 3x3 part times v; the translation is ignored (for directions and normals).
// Inline for the same reason as the product.
inline Vector3 transformVector(const Matrix4& a, const Vector3& v)
{
    return Vector3(a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z, a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z,
                   a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z);
}

// The cofactor form (2x2 sub-determinants, then the adjugate over the determinant) for
// well-conditioned input; Gauss-Jordan elimination with partial pivoting for the rest,
// which also decides singularity: a matrix is taken as singular when a pivot column has
// no non-zero candidate, or when the result is not finite (a pivot so small that the
// elimination overflowed, or non-finite input). The first form then returns false and
// leaves `result` as it was, the second returns the identity.
bool inverse(const Matrix4& a, Matrix4& result);
Matrix4 inverse(const Matrix4& a);

// The C library's cos, sin and tan of a in double precision, rounded to float.
float cosine(float a);
float sine(float a);
float tangent(float a);
