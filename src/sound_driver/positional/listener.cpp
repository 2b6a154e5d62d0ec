/*
 * Keeps the listener's position, axes and view matrix in step and turns its movement into a
 * velocity. A new placement normalises the axes and rebuilds the matrix at once, while the
 * velocity changes only in Update, which compares the position with the one remembered from
 * before.
 */
#include "sound_driver/positional/listener.h"

namespace QARN::Sd::Lay {

int Listener::SetTransformation(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy,
                                float uz) {
    Place(px, py, pz, fx, fy, fz, ux, uy, uz);
    // This has to follow Place: copied earlier, it would hold the old position and Update would
    // report the jump as movement.
    _previousPosition = _position;
    return 0;
}

int Listener::MoveTransformation(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy,
                                 float uz) {
    Place(px, py, pz, fx, fy, fz, ux, uy, uz);
    return 0;
}

void Listener::Place(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy, float uz) {
    _position = {px, py, pz, 1.0f};
    _front = Math::Normalise3({fx, fy, fz, 0.0f});
    _up = Math::Normalise3({ux, uy, uz, 0.0f});
    RebuildViewMatrix();
}

void Listener::RebuildViewMatrix() {
    Math::Vector right;
    Math::Vector up;
    Math::Vector back;
    // The given up vector need not be square to the front: right is taken from the two, then up is
    // rebuilt from right and front. It must not be parallel to the front, or both come out zero.
    if (_coordinates == CoordinateType::LeftHanded) {
        right = Math::Normalise3(Math::Cross3(_up, _front));
        up = Math::Normalise3(Math::Cross3(_front, right));
        back = _front;
    } else {
        right = Math::Normalise3(Math::Cross3(_front, _up));
        up = Math::Normalise3(Math::Cross3(right, _front));
        back = {-_front.x, -_front.y, -_front.z, 0.0f};
    }
    const auto row = [this](const Math::Vector& axis) {
        // The last column moves the listener to the origin: with the axis (1,0,0) and the listener
        // at x = 5, a point at x = 7 comes out at 7 - 5 = 2.
        return std::array<float, 4>{axis.x, axis.y, axis.z, -Math::Dot3(axis, _position)};
    };
    _view.rows = {row(right), row(up), row(back), std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}};
}

int Listener::SetMatrix(const Math::Matrix& matrix) {
    _view = matrix;
    const auto& m = matrix.rows;
    _front = {m[0][2], m[1][2], m[2][2], 0.0f};
    _up = {m[0][1], m[1][1], m[2][1], 0.0f};
    // Minus the transposed rotation times the translation.
    _position = {-(m[0][0] * m[0][3] + m[1][0] * m[1][3] + m[2][0] * m[2][3]),
                 -(m[0][1] * m[0][3] + m[1][1] * m[1][3] + m[2][1] * m[2][3]),
                 -(m[0][2] * m[0][3] + m[1][2] * m[1][3] + m[2][2] * m[2][3]), 1.0f};
    return 0;
}

int Listener::Update(float /*seconds*/) {
    _velocity = {_position.x - _previousPosition.x, _position.y - _previousPosition.y,
                 _position.z - _previousPosition.z, 0.0f};
    _previousPosition = _position;
    return 0;
}

}  // namespace QARN::Sd::Lay
