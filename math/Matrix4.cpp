#include "math/Matrix4.h"

#include <cmath>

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
    return fromRows(cb * cc + sa * sb * sc, -ca * sc, sa * cb * sc - sb * cc,
                    cb * sc - sa * sb * cc, ca * cc, -sb * sc - sa * cb * cc,
                    ca * sb, sa, ca * cb);
}

Matrix4 Matrix4::rotationAxis(const Vector3& v, float a)
{
    float c = cosine(a), s = sine(a), t = 1.0f - c;
    float x = v.x, y = v.y, z = v.z;
    return fromRows(c + x * x * t, -x * y * t - s * z, x * z * t - s * y,
                    -x * y * t + s * z, c + y * y * t, -y * z * t - s * x,
                    x * z * t + s * y, -y * z * t + s * x, c + z * z * t);
}

Matrix4 Matrix4::fromQuaternion(const Quaternion& q)
{
    float w = q.w, x = q.x, y = q.y, z = q.z;
    return fromRows(1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * w * z, 2 * x * z - 2 * w * y,
                    2 * x * y - 2 * w * z, 1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * w * x,
                    2 * x * z + 2 * w * y, 2 * y * z - 2 * w * x, 1 - 2 * x * x - 2 * y * y);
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
    case 0: matrix = fromRows(0, 0, -1, 0, 1, 0, 1, 0, 0); return true;
    case 1: matrix = fromRows(0, 0, 1, 0, 1, 0, -1, 0, 0); return true;
    case 2: matrix = fromRows(1, 0, 0, 0, 0, -1, 0, 1, 0); return true;
    case 3: matrix = fromRows(1, 0, 0, 0, 0, 1, 0, -1, 0); return true;
    case 4: matrix = identity(); return true;
    case 5: matrix = fromRows(-1, 0, 0, 0, 1, 0, 0, 0, -1); return true;
    default: return false;
    }
}

bool Matrix4::cubeFaceMatrixAlt(int face, Matrix4& matrix)
{
    switch (face) {
    case 0: matrix = fromRows(0, 0, 1, 0, 1, 0, -1, 0, 0); return true;
    case 1: matrix = fromRows(0, 0, -1, 0, 1, 0, 1, 0, 0); return true;
    case 2: matrix = fromRows(-1, 0, 0, 0, 0, -1, 0, -1, 0); return true;
    case 3: matrix = fromRows(-1, 0, 0, 0, 0, 1, 0, 1, 0); return true;
    case 4: matrix = fromRows(-1, 0, 0, 0, 1, 0, 0, 0, -1); return true;
    case 5: matrix = identity(); return true;
    default: return false;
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

Vector3 transformVector(const Matrix4& a, const Vector3& v)
{
    return Vector3(a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z,
                   a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z,
                   a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z);
}

bool inverse(const Matrix4& a, Matrix4& result)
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

Matrix4 inverse(const Matrix4& a)
{
    Matrix4 r;
    if (!inverse(a, r))
        return Matrix4::identity();
    return r;
}
