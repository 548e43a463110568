#pragma once

#include "math/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

// EXPECT_PRED_FORMAT3(matricesNear, a, b, tolerance): all sixteen elements within the
// absolute tolerance; the message lists every element that is not.
inline testing::AssertionResult matricesNear(const char* aText, const char* bText, const char*, const Matrix4& a,
                                             const Matrix4& b, float tolerance)
{
    std::ostringstream out;
    bool ok = true;
    for (int k = 0; k < 16; ++k)
        if (!(std::fabs(a.m[k] - b.m[k]) <= tolerance)) {
            ok = false;
            out << "\n  m[" << k << "]: " << a.m[k] << " vs " << b.m[k];
        }
    if (ok)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << aText << " and " << bText << " differ by more than " << tolerance << ":"
                                       << out.str();
}

// A matrix from its rotation part given by rows (as the constructors are described).
inline Matrix4 rowsMatrix(float r00, float r01, float r02, float r10, float r11, float r12, float r20, float r21,
                          float r22)
{
    return Matrix4(r00, r10, r20, 0, r01, r11, r21, 0, r02, r12, r22, 0, 0, 0, 0, 1);
}

// M * (p, 1) divided by w.
inline Vector3 transformPoint(const Matrix4& m, const Vector3& p)
{
    float x = m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12];
    float y = m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13];
    float z = m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14];
    float w = m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15];
    return Vector3(x / w, y / w, z / w);
}
