// Cross-checks against GLM, whose mat4 has the same column-major element order, so a
// matrix compares element by element through glm::value_ptr.
//
// Mapping of the rotation conventions: rotationX and rotationZ are GLM's right-handed
// rotations by the same angle; rotationY(a) is GLM's rotation by -a about +y, and
// rotationAxis(v, a) GLM's rotation by a about (v.x, -v.y, v.z); so rotationXY(a, b) is
// Rx(a) * Ry(-b) and rotationZXY(a, b, c) is Rz(c) * Rx(a) * Ry(-b) in GLM terms.
// fromQuaternion(q) is GLM's mat4_cast of the conjugate of q (the transposed rotation).
// perspective(fov, aspect, near, far) with horizontal fov and height/width aspect is
// perspectiveLH_NO with vertical fov 2 atan(tan(fov / 2) aspect) and aspect 1 / aspect.
#include "math/Matrix4.h"

#include "MatrixMatchers.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

Matrix4 fromGlm(const glm::mat4& g)
{
    Matrix4 m;
    std::memcpy(m.m, glm::value_ptr(g), sizeof m.m);
    return m;
}

glm::mat4 toGlm(const Matrix4& m) { return glm::make_mat4(m.m); }

glm::mat4 glmRotation(float a, float x, float y, float z)
{
    return glm::rotate(glm::mat4(1.0f), a, glm::vec3(x, y, z));
}

// Random matrices whose condition stays small: a rotation, a scale between 0.5 and 2 per
// axis, a translation, and a small disturbance of every element (the projective row
// included).
class RandomMatrices {
public:
    explicit RandomMatrices(unsigned seed) : random_(seed) {}

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

    Matrix4 next()
    {
        Matrix4 m = Matrix4::rotationZXY(uniform(-3, 3), uniform(-3, 3), uniform(-3, 3));
        m.scale(uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2));
        m.m[12] = uniform(-10, 10);
        m.m[13] = uniform(-10, 10);
        m.m[14] = uniform(-10, 10);
        for (float& e : m.m)
            e += uniform(-0.1f, 0.1f);
        return m;
    }

private:
    std::mt19937 random_;
};

// Relative to the size of the elements involved.
float largestElement(const Matrix4& m)
{
    float r = 0;
    for (float e : m.m)
        r = std::max(r, std::fabs(e));
    return r;
}

TEST(MathGlm, ProductsTransposesAndInverses)
{
    RandomMatrices random(20240601);
    for (int i = 0; i < 200; ++i) {
        Matrix4 a = random.next(), b = random.next();
        Matrix4 product = a * b;
        EXPECT_PRED_FORMAT3(matricesNear, product, fromGlm(toGlm(a) * toGlm(b)), 1e-6f * largestElement(product));
        EXPECT_EQ(transposed(a), fromGlm(glm::transpose(toGlm(a))));

        Matrix4 inv;
        ASSERT_TRUE(inverse(a, inv));
        Matrix4 expected = fromGlm(glm::inverse(toGlm(a)));
        EXPECT_PRED_FORMAT3(matricesNear, inv, expected, 1e-5f * largestElement(expected));
        EXPECT_PRED_FORMAT3(matricesNear, a * inv, Matrix4::identity(),
                            1e-6f * largestElement(a) * largestElement(inv));

        Vector3 v(random.uniform(-5, 5), random.uniform(-5, 5), random.uniform(-5, 5));
        glm::vec3 g = glm::mat3(toGlm(a)) * glm::vec3(v.x, v.y, v.z);
        Vector3 t = transformVector(a, v);
        EXPECT_NEAR(t.x, g.x, 1e-4f);
        EXPECT_NEAR(t.y, g.y, 1e-4f);
        EXPECT_NEAR(t.z, g.z, 1e-4f);

        Matrix4 translated = a, scaled = a;
        translated.translate(v);
        scaled.scale(v.x, v.y, v.z);
        EXPECT_PRED_FORMAT3(matricesNear, translated, fromGlm(glm::translate(toGlm(a), glm::vec3(v.x, v.y, v.z))),
                            1e-4f);
        EXPECT_PRED_FORMAT3(matricesNear, scaled, fromGlm(glm::scale(toGlm(a), glm::vec3(v.x, v.y, v.z))), 1e-5f);
    }
}

TEST(MathGlm, RotationsAfterMappingTheConventions)
{
    RandomMatrices random(7);
    for (int i = 0; i < 100; ++i) {
        const float a = random.uniform(-7, 7), b = random.uniform(-7, 7), c = random.uniform(-7, 7);
        const float tolerance = 2e-6f;
        EXPECT_PRED_FORMAT3(matricesNear, Matrix4::rotationX(a), fromGlm(glmRotation(a, 1, 0, 0)), tolerance);
        EXPECT_PRED_FORMAT3(matricesNear, Matrix4::rotationY(a), fromGlm(glmRotation(-a, 0, 1, 0)), tolerance);
        EXPECT_PRED_FORMAT3(matricesNear, Matrix4::rotationZ(a), fromGlm(glmRotation(a, 0, 0, 1)), tolerance);
        EXPECT_PRED_FORMAT3(matricesNear, Matrix4::rotationXY(a, b),
                            fromGlm(glmRotation(a, 1, 0, 0) * glmRotation(-b, 0, 1, 0)), tolerance);
        EXPECT_PRED_FORMAT3(matricesNear, Matrix4::rotationZXY(a, b, c),
                            fromGlm(glmRotation(c, 0, 0, 1) * glmRotation(a, 1, 0, 0) * glmRotation(-b, 0, 1, 0)),
                            tolerance);

        Vector3 axis = normalized(Vector3(random.uniform(-1, 1), random.uniform(-1, 1), random.uniform(-1, 1)));
        EXPECT_PRED_FORMAT3(matricesNear, Matrix4::rotationAxis(axis, a),
                            fromGlm(glmRotation(a, axis.x, -axis.y, axis.z)), tolerance);

        glm::quat q = glm::angleAxis(b, glm::vec3(axis.x, axis.y, axis.z));
        EXPECT_PRED_FORMAT3(matricesNear, Matrix4::fromQuaternion(Quaternion(q.w, q.x, q.y, q.z)),
                            fromGlm(glm::mat4_cast(glm::conjugate(q))), tolerance);
    }
}

TEST(MathGlm, Perspective)
{
    const float cases[][4] = {{1.3962635f, 0.75f, 0.1f, 6000}, {1.0f, 0.5625f, 1, 100}, {2.0f, 1.0f, 0.5f, 50}};
    for (const auto& c : cases) {
        const float fov = c[0], aspect = c[1], zNear = c[2], zFar = c[3];
        float fovY = 2 * std::atan(std::tan(fov / 2) * aspect);
        glm::mat4 g = glm::perspectiveLH_NO(fovY, 1 / aspect, zNear, zFar);
        EXPECT_PRED_FORMAT3(matricesNear, Matrix4::perspective(fov, aspect, zNear, zFar), fromGlm(g), 1e-5f);
    }
}

}  // namespace
