/*
 * Produces a shake from a sign and a random size per axis, both renewed by Step, until the step
 * count runs out.
 */
#include "render/motion/random_jitter.h"

#include "core/util/game_util.h"

namespace ember {
namespace {

float RandomSign() {
    // The upper bound is exclusive, so this draws 0 or 1.
    return GameUtil::RandomRange(0, 2) == 1 ? 1.0F : -1.0F;
}

}  // namespace

void RandomJitter::Start(int length, int minX, int maxX, int minY, int maxY) {
    _count = 0;
    _length = length;
    _direction.x = RandomSign();
    _direction.y = RandomSign();
    _minX = minX;
    _maxX = maxX;
    _minY = minY;
    _maxY = maxY;
    _active = true;
}

void RandomJitter::Step() {
    if (!_active) {
        return;
    }
    _direction = -_direction;
    _magnitude.x = static_cast<float>(GameUtil::RandomRange(_minX, _maxX + 1));
    _magnitude.y = static_cast<float>(GameUtil::RandomRange(_minY, _maxY + 1));
    // The last step already returns to zero: a length of 3 gives two random offsets, then none. An
    // endless shake skips the counting.
    if (_length != kEndless && ++_count >= _length) {
        _direction = {};
        _magnitude = {};
        _active = false;
    }
}

}  // namespace ember
