#pragma once

#include "sound_driver/foundation/memory.h"
#include "sound_driver/positional/positional_math.h"

namespace QARN::Sd::Lay {

/// Which way the third axis points: the two conventions that callers place sounds in.
enum class CoordinateType : int { RightHanded = 1, LeftHanded = 2 };

/// The one ear of the positional layer: where it stands, where it looks, and the transform that brings a world point
/// into its own space (x to the right, y up, and the front along z as the convention has it).
class Listener : public ZohtObject<MemoryCategory::Positional> {
public:
    explicit Listener(CoordinateType coordinates = CoordinateType::RightHanded) : _coordinates(coordinates) {}

    /// A jump: the next tick sees no velocity from it.
    int SetTransformation(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy, float uz);
    /// A movement: the next tick's velocity is the displacement.
    int MoveTransformation(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy, float uz);
    /// Takes a ready view matrix; front, up and position are read back from it.
    int SetMatrix(const Math::Matrix& matrix);
    int MoveMatrix(const Math::Matrix& matrix) { return SetMatrix(matrix); }
    /// Once a tick: the velocity is the displacement since the previous tick, not divided by time.
    int Update(float seconds);

    const Math::Vector& Velocity() const { return _velocity; }
    const Math::Vector& Position() const { return _position; }
    const Math::Vector& Front() const { return _front; }
    const Math::Vector& Up() const { return _up; }
    const Math::Matrix& ViewMatrix() const { return _view; }

private:
    void Place(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy, float uz);
    void RebuildViewMatrix();

    CoordinateType _coordinates;
    Math::Vector _velocity;
    Math::Vector _previousPosition{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Vector _position{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Vector _front;
    Math::Vector _up;
    Math::Matrix _view;
};

}  // namespace QARN::Sd::Lay
