#pragma once

#include "engine/input/input.h"
#include "engine/scene/behaviour.h"

namespace ember {

/// A stick that appears wherever a single finger comes down, and trails behind it. `SetEnabled` switches it.
class TouchStick final : public engine::Behaviour {
public:
    /// How far, in window pixels, the finger gets from the stick's origin before it drags that along.
    static constexpr float DragThreshold = 10;

    void Update() override;
    void OnGui() override;

    void Follow(const engine::Touch& touch);

    /// With y down, and of length 0, a half or 1.
    engine::Vec2 GetDirection() const { return _direction; }
    bool IsActive() const { return _active; }

private:
    void UpdateDirection();

    engine::Vec2 _origin{};
    engine::Vec2 _current{};
    engine::Vec2 _direction{};
    bool _active = false;
};

}  // namespace ember
