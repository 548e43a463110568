#include "math/Matrix4.h"

#include <cmath>

#ifdef LD_MATRIX4_AVX
#include <immintrin.h>
#endif

float cosine(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
float sine(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float tangent(float a) { return static_cast<float>(std::tan(static_cast<double>(a))); }

// A matrix whose rotation part is given by rows, with no translation and no projection.
static Matrix4 fromRows(float r00, float r01, float r02, float r10, float r11, float r12, float r20, float r21,
                        float r22)
{
    return Matrix4(r00, r10, r20, 0.0f, r01, r11, r21, 0.0f, r02, r12, r22, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

Matrix4 Matrix4::identity() { return Matrix4(); }

Matrix4 Matrix4::rotationX(float a)
{
    float c = cosine(a), s = sine(a);
    return fromRows(1, 0, 0, 0, c, -s, 0, s, c);
}

Matrix4 Matrix4::rotationY(float a)
{
    float c = cosine(a), s = sine(a);
    return fromRows(c, 0, -s, 0, 1, 0, s, 0, c);
}

Matrix4 Matrix4::rotationZ(float a)
{
    float c = cosine(a), s = sine(a);
    return fromRows(c, -s, 0, s, c, 0, 0, 0, 1);
}

Matrix4 Matrix4::rotationXY(float a, float b)
{
    float ca = cosine(a), sa = sine(a), cb = cosine(b), sb = sine(b);
    return fromRows(cb, 0, -sb, -sa * sb, ca, -sa * cb, ca * sb, sa, ca * cb);
}

Matrix4 Matrix4::rotationZXY(float a, float b, float c)
{
    float ca = cosine(a), sa = sine(a), cb = cosine(b), sb = sine(b), cc = cosine(c), sc = sine(c);
    return fromRows(cb * cc + sa * sb * sc, -ca * sc, sa * cb * sc - sb * cc, cb * sc - sa * sb * cc, ca * cc,
                    -sb * sc - sa * cb * cc, ca * sb, sa, ca * cb);
}

Matrix4 Matrix4::rotationAxis(const Vector3& v, float a)
{
    float c = cosine(a), s = sine(a), t = 1.0f - c;
    float x = v.x, y = v.y, z = v.z;
    return fromRows(c + x * x * t, -x * y * t - s * z, x * z * t - s * y, -x * y * t + s * z, c + y * y * t,
                    -y * z * t - s * x, x * z * t + s * y, -y * z * t + s * x, c + z * z * t);
}

Matrix4 Matrix4::fromQuaternion(const Quaternion& q)
{
    float w = q.w, x = q.x, y = q.y, z = q.z;
    return fromRows(1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * w * z, 2 * x * z - 2 * w * y, 2 * x * y - 2 * w * z,
                    1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * w * x, 2 * x * z + 2 * w * y, 2 * y * z - 2 * w * x,
                    1 - 2 * x * x - 2 * y * y);
}

Matrix4 Matrix4::perspective(float fov, float aspect, float zNear, float zFar)
{
    float t = tangent(fov / 2);
    Matrix4 r(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    r.m[0] = 1 / t;
    r.m[5] = 1 / (t * aspect);
    r.m[10] = (zFar + zNear) / (zFar - zNear);
    r.m[11] = 1;
    r.m[14] = -(2 * zFar * zNear) / (zFar - zNear);
    return r;
}

Matrix4 Matrix4::planarShadow(const Plane& plane, const Vector3& light)
{
    const float p[4] = {plane.x, plane.y, plane.z, plane.d};
    const float l[3] = {light.x, light.y, light.z};
    float x = p[0] * l[0] + p[1] * l[1] + p[2] * l[2] + p[3];
    Matrix4 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[4 * j + i] = (i == j ? x : 0.0f) - l[i] * p[j];
    r.m[3] = -p[0];
    r.m[7] = -p[1];
    r.m[11] = -p[2];
    r.m[15] = x - p[3];
    return r;
}

bool Matrix4::cubeFaceMatrix(int face, Matrix4& matrix)
{
    switch (face) {
    case 0:
        matrix = fromRows(0, 0, -1, 0, 1, 0, 1, 0, 0);
        return true;
    case 1:
        matrix = fromRows(0, 0, 1, 0, 1, 0, -1, 0, 0);
        return true;
    case 2:
        matrix = fromRows(1, 0, 0, 0, 0, -1, 0, 1, 0);
        return true;
    case 3:
        matrix = fromRows(1, 0, 0, 0, 0, 1, 0, -1, 0);
        return true;
    case 4:
        matrix = identity();
        return true;
    case 5:
        matrix = fromRows(-1, 0, 0, 0, 1, 0, 0, 0, -1);
        return true;
    default:
        return false;
    }
}

bool Matrix4::cubeFaceMatrixAlt(int face, Matrix4& matrix)
{
    switch (face) {
    case 0:
        matrix = fromRows(0, 0, 1, 0, 1, 0, -1, 0, 0);
        return true;
    case 1:
        matrix = fromRows(0, 0, -1, 0, 1, 0, 1, 0, 0);
        return true;
    case 2:
        matrix = fromRows(-1, 0, 0, 0, 0, -1, 0, -1, 0);
        return true;
    case 3:
        matrix = fromRows(-1, 0, 0, 0, 0, 1, 0, 1, 0);
        return true;
    case 4:
        matrix = fromRows(-1, 0, 0, 0, 1, 0, 0, 0, -1);
        return true;
    case 5:
        matrix = identity();
        return true;
    default:
        return false;
    }
}

Matrix4& Matrix4::translate(const Vector3& v)
{
    for (int i = 0; i < 4; ++i)
        m[12 + i] += v.x * m[i] + v.y * m[4 + i] + v.z * m[8 + i];
    return *this;
}

Matrix4& Matrix4::scale(float sx, float sy, float sz)
{
    for (int i = 0; i < 4; ++i) {
        m[i] *= sx;
        m[4 + i] *= sy;
        m[8 + i] *= sz;
    }
    return *this;
}

Matrix4& Matrix4::rotateX(float a) { return *this *= rotationX(a); }
Matrix4& Matrix4::rotateY(float a) { return *this *= rotationY(a); }
Matrix4& Matrix4::rotateZ(float a) { return *this *= rotationZ(a); }
Matrix4& Matrix4::rotateXY(float a, float b) { return *this *= rotationXY(a, b); }
Matrix4& Matrix4::rotateZXY(float a, float b, float c) { return *this *= rotationZXY(a, b, c); }
Matrix4& Matrix4::rotateAxis(const Vector3& v, float a) { return *this *= rotationAxis(v, a); }

#ifdef LD_MATRIX4_AVX
static bool processorHasAvx()
{
    __builtin_cpu_init();  // this may run before the library's own start-up code
    return __builtin_cpu_supports("avx") != 0;
}

extern const bool matrixProductHasAvx = processorHasAvx();

// Each 256-bit register holds two columns: a's columns twice over, and b's elements
// broadcast within each half, so one multiply or add does the work of two SSE ones.
__attribute__((target("avx"))) Matrix4 matrixProductAvx(const Matrix4& a, const Matrix4& b)
{
    const __m256 a0 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(a.m)),
                 a1 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(a.m + 4)),
                 a2 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(a.m + 8)),
                 a3 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(a.m + 12));
    // Both halves written out, as in the SSE form.
    const __m256 b01 = _mm256_loadu_ps(b.m), b23 = _mm256_loadu_ps(b.m + 8);
    __m256 c01 = _mm256_mul_ps(a0, _mm256_shuffle_ps(b01, b01, 0x00));
    __m256 c23 = _mm256_mul_ps(a0, _mm256_shuffle_ps(b23, b23, 0x00));
    c01 = _mm256_add_ps(c01, _mm256_mul_ps(a1, _mm256_shuffle_ps(b01, b01, 0x55)));
    c23 = _mm256_add_ps(c23, _mm256_mul_ps(a1, _mm256_shuffle_ps(b23, b23, 0x55)));
    c01 = _mm256_add_ps(c01, _mm256_mul_ps(a2, _mm256_shuffle_ps(b01, b01, 0xAA)));
    c23 = _mm256_add_ps(c23, _mm256_mul_ps(a2, _mm256_shuffle_ps(b23, b23, 0xAA)));
    c01 = _mm256_add_ps(c01, _mm256_mul_ps(a3, _mm256_shuffle_ps(b01, b01, 0xFF)));
    c23 = _mm256_add_ps(c23, _mm256_mul_ps(a3, _mm256_shuffle_ps(b23, b23, 0xFF)));
    Matrix4 r;
    _mm256_storeu_ps(r.m, c01);
    _mm256_storeu_ps(r.m + 8, c23);
    return r;
}
#endif

Matrix4& Matrix4::operator*=(const Matrix4& b)
{
    *this = *this * b;
    return *this;
}

Matrix4& Matrix4::transpose()
{
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) {
            float t = m[r + 4 * c];
            m[r + 4 * c] = m[c + 4 * r];
            m[c + 4 * r] = t;
        }
    return *this;
}

Matrix4& Matrix4::operator+=(const Matrix4& b)
{
    for (int k = 0; k < 16; ++k)
        m[k] += b.m[k];
    return *this;
}

Matrix4& Matrix4::operator-=(const Matrix4& b)
{
    for (int k = 0; k < 16; ++k)
        m[k] -= b.m[k];
    return *this;
}

Matrix4& Matrix4::operator+=(float s)
{
    for (float& e : m)
        e += s;
    return *this;
}

Matrix4& Matrix4::operator-=(float s)
{
    for (float& e : m)
        e -= s;
    return *this;
}

Matrix4& Matrix4::operator*=(float s)
{
    for (float& e : m)
        e *= s;
    return *this;
}

Matrix4& Matrix4::operator/=(float s)
{
    for (float& e : m)
        e /= s;
    return *this;
}

bool operator==(const Matrix4& a, const Matrix4& b)
{
    for (int k = 0; k < 16; ++k)
        if (a.m[k] != b.m[k])
            return false;
    return true;
}

bool operator!=(const Matrix4& a, const Matrix4& b) { return !(a == b); }

Matrix4 operator+(const Matrix4& a, const Matrix4& b) { return Matrix4(a) += b; }
Matrix4 operator-(const Matrix4& a, const Matrix4& b) { return Matrix4(a) -= b; }
Matrix4 operator-(const Matrix4& a) { return Matrix4(a) *= -1.0f; }
Matrix4 operator+(const Matrix4& a, float s) { return Matrix4(a) += s; }
Matrix4 operator-(const Matrix4& a, float s) { return Matrix4(a) -= s; }
Matrix4 operator*(float s, const Matrix4& a) { return Matrix4(a) *= s; }
Matrix4 operator*(const Matrix4& a, float s) { return Matrix4(a) *= s; }
Matrix4 operator/(const Matrix4& a, float s) { return Matrix4(a) /= s; }

Matrix4 transposed(const Matrix4& a) { return Matrix4(a).transpose(); }

// Gauss-Jordan elimination on [A | I]; the path for input the cofactor form would lose
// accuracy on, and the one that decides singularity.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
static bool
inversePivoting(const Matrix4& a, Matrix4& result)
{
    // [A | I], row r, column c of A being a.m[4c + r].
    float e[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            e[r][c] = a.m[4 * c + r];
            e[r][4 + c] = r == c ? 1.0f : 0.0f;
        }

    for (int p = 0; p < 4; ++p) {
        // The row with the largest pivot candidate, not merely a non-zero one: a pivot
        // that is tiny rather than zero (cos(pi / 2) in float is 7.5e-8) would otherwise
        // wreck the result through cancellation.
        int row = p;
        for (int r = p + 1; r < 4; ++r)
            if (std::fabs(e[r][p]) > std::fabs(e[row][p]))
                row = r;
        if (e[row][p] == 0.0f)
            return false;
        if (row != p)
            for (int q = 0; q < 8; ++q) {
                float t = e[p][q];
                e[p][q] = e[row][q];
                e[row][q] = t;
            }
        // Whole rows are processed so that the loops have fixed bounds and vectorise.
        // Only the columns right of the pivot matter: those left of it and the pivot
        // column itself are never read again.
        const float pivot = e[p][p];
        for (int q = 0; q < 8; ++q)
            e[p][q] /= pivot;
        for (int r = 0; r < 4; ++r) {
            if (r == p)
                continue;
            const float f = e[r][p];
            for (int q = 0; q < 8; ++q)
                e[r][q] -= f * e[p][q];
        }
    }

    Matrix4 inv;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            if (!std::isfinite(e[r][4 + c]))
                return false;
            inv.m[4 * c + r] = e[r][4 + c];
        }
    result = inv;
    return true;
}

// The cofactor form: 2x2 sub-determinants of the first two and of the last two columns,
// then the adjugate over the determinant. With x[i][j] = m[4i + j] the formulas invert
// the transpose of A, whose inverse is the transpose of A's, so y[i][j] goes back to
// r[4i + j] as it is. Returns false, leaving r unspecified, when the matrix is too close
// to singular for this form (see `wellConditioned`) or the result is not finite.
//
// Hadamard's bound: |det| is at most the product of the column lengths, and far below it
// only when the matrix is close to singular, where cancellation in the sub-determinants
// costs digits that pivoting keeps. NaN fails the comparison too.
static bool wellConditioned(float det, float squaredLengthProduct)
{
    return det * det >= 1e-8f * squaredLengthProduct && det != 0.0f;
}

#if defined(__SSE__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
// Lane for lane the same operations as the scalar form below, four results at a time.
static bool cofactorInverse(const float* x, Matrix4& r)
{
    const __m128 c0 = _mm_loadu_ps(x), c1 = _mm_loadu_ps(x + 4), c2 = _mm_loadu_ps(x + 8),
                 c3 = _mm_loadu_ps(x + 12);
    // (s0, s1, s2, s3), (c0, c1, c2, c3): u_i v_j - v_i u_j for (i, j) = (0, 1), (0, 2),
    // (0, 3), (1, 2); then (s4, s5, c4, c5) for (1, 3), (2, 3).
    const auto low = [](__m128 u, __m128 v) {
        return _mm_sub_ps(_mm_mul_ps(_mm_shuffle_ps(u, u, _MM_SHUFFLE(1, 0, 0, 0)),
                                     _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 2, 1))),
                          _mm_mul_ps(_mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 0, 0)),
                                     _mm_shuffle_ps(u, u, _MM_SHUFFLE(2, 3, 2, 1))));
    };
    const __m128 sLow = low(c0, c1), cLow = low(c2, c3);
    const __m128 high = _mm_sub_ps(_mm_mul_ps(_mm_shuffle_ps(c0, c2, _MM_SHUFFLE(2, 1, 2, 1)),
                                              _mm_shuffle_ps(c1, c3, _MM_SHUFFLE(3, 3, 3, 3))),
                                   _mm_mul_ps(_mm_shuffle_ps(c1, c3, _MM_SHUFFLE(2, 1, 2, 1)),
                                              _mm_shuffle_ps(c0, c2, _MM_SHUFFLE(3, 3, 3, 3))));
    alignas(16) float s[8], c[8];
    _mm_store_ps(s, sLow);
    _mm_store_ps(c, cLow);
    _mm_store_ps(s + 4, _mm_unpacklo_ps(high, high));  // s4, s4, s5, s5
    _mm_store_ps(c + 4, _mm_unpackhi_ps(high, high));  // c4, c4, c5, c5
    const float s4 = s[4], s5 = s[6], k4 = c[4], k5 = c[6];
    const float det = s[0] * k5 - s[1] * k4 + s[2] * c[3] + s[3] * c[2] - s4 * c[1] + s5 * c[0];

    __m128 t0 = c0, t1 = c1, t2 = c2, t3 = c3;
    _MM_TRANSPOSE4_PS(t0, t1, t2, t3);  // t_i lane k = x[4k + i]
    const __m128 lengths = _mm_add_ps(_mm_add_ps(_mm_mul_ps(t0, t0), _mm_mul_ps(t1, t1)),
                                      _mm_add_ps(_mm_mul_ps(t2, t2), _mm_mul_ps(t3, t3)));
    const __m128 pairs = _mm_mul_ps(lengths, _mm_movehl_ps(lengths, lengths));
    if (!wellConditioned(det, _mm_cvtss_f32(_mm_mul_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)))))
        return false;

    // p_j = (c_j, -c_j, s_j, -s_j); v_k = (x[4 + k], x[k], x[12 + k], x[8 + k]).
    const __m128 sign = _mm_setr_ps(0.0f, -0.0f, 0.0f, -0.0f);
    const auto p = [&](const __m128 cs) { return _mm_xor_ps(cs, sign); };
    const __m128 p0 = p(_mm_shuffle_ps(cLow, sLow, _MM_SHUFFLE(0, 0, 0, 0))),
                 p1 = p(_mm_shuffle_ps(cLow, sLow, _MM_SHUFFLE(1, 1, 1, 1))),
                 p2 = p(_mm_shuffle_ps(cLow, sLow, _MM_SHUFFLE(2, 2, 2, 2))),
                 p3 = p(_mm_shuffle_ps(cLow, sLow, _MM_SHUFFLE(3, 3, 3, 3))),
                 p4 = p(_mm_shuffle_ps(high, high, _MM_SHUFFLE(0, 0, 2, 2))),
                 p5 = p(_mm_shuffle_ps(high, high, _MM_SHUFFLE(1, 1, 3, 3)));
    const __m128 v0 = _mm_shuffle_ps(t0, t0, _MM_SHUFFLE(2, 3, 0, 1)),
                 v1 = _mm_shuffle_ps(t1, t1, _MM_SHUFFLE(2, 3, 0, 1)),
                 v2 = _mm_shuffle_ps(t2, t2, _MM_SHUFFLE(2, 3, 0, 1)),
                 v3 = _mm_shuffle_ps(t3, t3, _MM_SHUFFLE(2, 3, 0, 1));
    const __m128 d = _mm_set1_ps(1.0f / det);
    const __m128 r0 = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(v1, p5), _mm_mul_ps(v2, p4)), _mm_mul_ps(v3, p3));
    const __m128 r1 = _mm_sub_ps(_mm_sub_ps(_mm_mul_ps(v2, p2), _mm_mul_ps(v0, p5)), _mm_mul_ps(v3, p1));
    const __m128 r2 = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(v0, p4), _mm_mul_ps(v1, p2)), _mm_mul_ps(v3, p0));
    const __m128 r3 = _mm_sub_ps(_mm_sub_ps(_mm_mul_ps(v1, p1), _mm_mul_ps(v0, p3)), _mm_mul_ps(v2, p0));
    const __m128 y0 = _mm_mul_ps(r0, d), y1 = _mm_mul_ps(r1, d), y2 = _mm_mul_ps(r2, d), y3 = _mm_mul_ps(r3, d);
    // y - y is 0 for finite y and NaN for infinities and NaN.
    const __m128 z = _mm_add_ps(_mm_add_ps(_mm_sub_ps(y0, y0), _mm_sub_ps(y1, y1)),
                                _mm_add_ps(_mm_sub_ps(y2, y2), _mm_sub_ps(y3, y3)));
    if (_mm_movemask_ps(_mm_cmpunord_ps(z, z)) != 0)
        return false;
    _mm_storeu_ps(r.m, y0);
    _mm_storeu_ps(r.m + 4, y1);
    _mm_storeu_ps(r.m + 8, y2);
    _mm_storeu_ps(r.m + 12, y3);
    return true;
}
#else
static bool cofactorInverse(const float* x, Matrix4& r)
{
    const float s0 = x[0] * x[5] - x[4] * x[1], s1 = x[0] * x[6] - x[4] * x[2], s2 = x[0] * x[7] - x[4] * x[3],
                s3 = x[1] * x[6] - x[5] * x[2], s4 = x[1] * x[7] - x[5] * x[3], s5 = x[2] * x[7] - x[6] * x[3];
    const float c0 = x[8] * x[13] - x[12] * x[9], c1 = x[8] * x[14] - x[12] * x[10],
                c2 = x[8] * x[15] - x[12] * x[11], c3 = x[9] * x[14] - x[13] * x[10],
                c4 = x[9] * x[15] - x[13] * x[11], c5 = x[10] * x[15] - x[14] * x[11];
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    float lengths = 1.0f;
    for (int i = 0; i < 4; ++i)
        lengths *= x[4 * i] * x[4 * i] + x[4 * i + 1] * x[4 * i + 1] + x[4 * i + 2] * x[4 * i + 2] +
                   x[4 * i + 3] * x[4 * i + 3];
    if (!wellConditioned(det, lengths))
        return false;
    const float d = 1.0f / det;
    r = Matrix4((x[5] * c5 - x[6] * c4 + x[7] * c3) * d, (-x[1] * c5 + x[2] * c4 - x[3] * c3) * d,
                (x[13] * s5 - x[14] * s4 + x[15] * s3) * d, (-x[9] * s5 + x[10] * s4 - x[11] * s3) * d,
                (-x[4] * c5 + x[6] * c2 - x[7] * c1) * d, (x[0] * c5 - x[2] * c2 + x[3] * c1) * d,
                (-x[12] * s5 + x[14] * s2 - x[15] * s1) * d, (x[8] * s5 - x[10] * s2 + x[11] * s1) * d,
                (x[4] * c4 - x[5] * c2 + x[7] * c0) * d, (-x[0] * c4 + x[1] * c2 - x[3] * c0) * d,
                (x[12] * s4 - x[13] * s2 + x[15] * s0) * d, (-x[8] * s4 + x[9] * s2 - x[11] * s0) * d,
                (-x[4] * c3 + x[5] * c1 - x[6] * c0) * d, (x[0] * c3 - x[1] * c1 + x[2] * c0) * d,
                (-x[12] * s3 + x[13] * s1 - x[14] * s0) * d, (x[8] * s3 - x[9] * s1 + x[10] * s0) * d);
    for (float e : r.m)
        if (!std::isfinite(e))
            return false;
    return true;
}
#endif

bool inverse(const Matrix4& a, Matrix4& result)
{
    Matrix4 r;
    if (!cofactorInverse(a.m, r))
        return inversePivoting(a, result);
    result = r;
    return true;
}

Matrix4 inverse(const Matrix4& a)
{
    Matrix4 r;
    if (!inverse(a, r))
        return Matrix4::identity();
    return r;
}
