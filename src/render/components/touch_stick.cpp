/*
 * Turns the touches of one finger into a direction and draws the stick while it is held. Each
 * update passes a lone touch on, which moves the origin and the current point, and the direction
 * is then worked out from these two. With no touch or several, everything stays as it was.
 */
#include "render/components/touch_stick.h"

#include <glm/geometric.hpp>

#include "engine/app/screen.h"
#include "engine/gui/gui.h"

namespace ember {
namespace {

using engine::TouchPhase;
using engine::Vec2;

/// Nearer to the origin than these, the stick is at rest, or half way.
constexpr float kRestDistance = TouchStick::DragThreshold / 3.5f;
constexpr float kHalfDistance = TouchStick::DragThreshold / 1.5f;

constexpr engine::Color kBaseColor{0, 0, 0, 0.5f};

engine::Rect SquareAround(Vec2 centre) {
    constexpr float kSide = 100;
    return {centre.x - kSide / 2, centre.y - kSide / 2, kSide, kSide};
}

}  // namespace

void TouchStick::Update() {
    if (const auto touches = engine::Input::GetTouches(); touches.size() == 1) {
        Follow(touches.front());
    }
}

void TouchStick::OnGui() {
    if (_active) {
        engine::Gui::Fill(SquareAround(_origin), kBaseColor);
        engine::Gui::Fill(SquareAround(_current), engine::kWhite);
    }
}

void TouchStick::Follow(const engine::Touch& touch) {
    // Touch positions count y from the bottom, the GUI from the top.
    const Vec2 point{touch.position.x, static_cast<float>(engine::Screen::GetHeight()) - touch.position.y};
    if (touch.phase == TouchPhase::Began) {
        _active = true;
        _origin = point;
        _current = point;
    } else if (touch.phase == TouchPhase::Moved) {
        _current = point;
        if (glm::distance(_origin, _current) > DragThreshold) {
            // Pulls the origin along to exactly 10 pixels behind the finger: from 0, a finger at
            // 25 moves it to 15.
            _origin = _current - glm::normalize(_current - _origin) * DragThreshold;
        }
    } else if (touch.phase != TouchPhase::Stationary) {
        _active = false;
        // Makes the distance 0, so that the direction below becomes zero on release.
        _origin = _current;
    }
    UpdateDirection();
}

void TouchStick::UpdateDirection() {
    const float distance = glm::distance(_origin, _current);
    // Also keeps a distance of 0 out of the division. With a threshold of 10, a distance of 2
    // gives rest, 5 a half and 8 full length.
    if (distance < kRestDistance) {
        _direction = {};
    } else {
        _direction = (_current - _origin) / distance * (distance < kHalfDistance ? 0.5f : 1.0f);
    }
}

}  // namespace ember
