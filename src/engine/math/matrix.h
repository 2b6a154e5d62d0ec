#pragma once

#include <glm/ext/quaternion_float.hpp>
#include <glm/mat4x4.hpp>

#include "engine/math/vector.h"

// The world is left-handed: x to the right, y up, z away from the viewer.
namespace engine {

/// Column-major: `matrix[3]` is the translation. Start from `kIdentityMatrix`; `Mat4{}` is all zero.
using Mat4 = glm::mat4;
using Quat = glm::quat;

inline constexpr Mat4 kIdentityMatrix{1.0f};
inline constexpr Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

Mat4 TranslationMatrix(Vec3 position);
Mat4 ScaleMatrix(Vec3 scale);

/// Scales, then rotates, then translates.
Mat4 TrsMatrix(Vec3 position, Quat rotation, Vec3 scale);

Mat4 InverseMatrix(const Mat4& matrix);
Vec3 TransformPoint(const Mat4& matrix, Vec3 point);

/// Turns about z, then x, then y, by angles in degrees.
Quat EulerRotation(Vec3 degrees);

/// The angles, each in 0..360, from which EulerRotation gives this rotation.
Vec3 EulerAngles(Quat rotation);

/// The rotation that turns +z to `forward`, with +y as near to `up` as it can be.
Quat LookRotation(Vec3 forward, Vec3 up);

/// Takes the shorter way round; `t` is limited to 0..1.
Quat Slerp(Quat from, Quat to, float t);

}  // namespace engine
