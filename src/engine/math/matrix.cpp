/*
 * Builds and takes apart transforms with glm, whose matrices are stored by columns: 0 to 2 hold
 * the axes and 3 the position. Angles go in and out in degrees. EulerRotation and EulerAngles rely
 * on the same order of turns, so a change to one needs the matching change in the other.
 */
#include "engine/math/matrix.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

constexpr float kFullTurn = 360.0f;
constexpr float kNearlyZero = 1e-6f;

float ToPositiveDegrees(float radians) {
    // -90 becomes 270. One added turn is enough because asin and atan2 stay within half a turn.
    return std::fmod(radians * kRadiansToDegrees + kFullTurn, kFullTurn);
}

}  // namespace

Mat4 TranslationMatrix(Vec3 position) {
    Mat4 matrix = kIdentityMatrix;
    matrix[3] = Vec4(position, 1.0f);
    return matrix;
}

Mat4 ScaleMatrix(Vec3 scale) {
    return glm::scale(kIdentityMatrix, scale);
}

Mat4 TrsMatrix(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 matrix = rotation == kNoRotation ? kIdentityMatrix : glm::mat4_cast(rotation);
    // Scaling the columns applies the scale before the rotation, along the object's own axes.
    matrix[0] *= scale.x;
    matrix[1] *= scale.y;
    matrix[2] *= scale.z;
    matrix[3] = Vec4(position, 1.0f);
    return matrix;
}

Mat4 InverseMatrix(const Mat4& matrix) {
    return glm::inverse(matrix);
}

Vec3 TransformPoint(const Mat4& matrix, Vec3 point) {
    const Vec4 result = matrix * Vec4(point, 1.0f);
    // Matters for projections; w stays 1 for a matrix from TrsMatrix.
    return Vec3(result) / result.w;
}

Quat EulerRotation(Vec3 degrees) {
    const Vec3 radians = degrees * kDegreesToRadians;
    // Read from the right: z turns first, then x, then y.
    return glm::angleAxis(radians.y, Vec3(0, 1, 0)) * glm::angleAxis(radians.x, Vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, Vec3(0, 0, 1));
}

Vec3 EulerAngles(Quat rotation) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    const float sinX = -axes[2].y;
    // Also catches a sine that rounding has pushed past 1, for which asin gives no number.
    if (std::abs(sinX) > 1.0f - kNearlyZero) {
        // Looking straight up or down, y and z turn about the same axis: y takes all of it.
        const float x = std::copysign(kPi / 2.0f, sinX);
        return {ToPositiveDegrees(x), ToPositiveDegrees(std::atan2(-axes[0].z, axes[0].x)), 0.0f};
    }
    return {ToPositiveDegrees(std::asin(sinX)), ToPositiveDegrees(std::atan2(axes[2].x, axes[2].z)),
            ToPositiveDegrees(std::atan2(axes[0].y, axes[1].y))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::length(forward) < kNearlyZero) {
        return kNoRotation;
    }
    const Vec3 z = glm::normalize(forward);
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < kNearlyZero) {
        // Forward runs along up, so another axis stands in: with both (0, 1, 0), z.z is 0 and (0,
        // 0, 1) gives x = (-1, 0, 0).
        x = glm::cross(std::abs(z.z) < 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0), z);
    }
    x = glm::normalize(x);
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

Quat Slerp(Quat from, Quat to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

}  // namespace engine
