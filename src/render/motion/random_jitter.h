#pragma once

#include <glm/vec2.hpp>

namespace ember {

/// A shake: an offset of random size that changes its direction every frame.
class RandomJitter {
public:
    static constexpr int kEndless = -1;

    /// Shakes for `length` steps. Both ends of each range can come up.
    void Start(int length, int minX, int maxX, int minY, int maxY);
    void Step();

    glm::vec2 GetOffset() const { return _magnitude * _direction; }
    bool IsActive() const { return _active; }

private:
    bool _active = false;
    glm::vec2 _direction{};
    glm::vec2 _magnitude{};
    int _minX = 0;
    int _maxX = 0;
    int _minY = 0;
    int _maxY = 0;
    int _count = 0;
    int _length = 1;
};

}  // namespace ember
