#include "minigame/match/match_board.h"

#include <algorithm>

namespace ember {
namespace {

constexpr float kVirtualWidth = 960;
constexpr float kVirtualHeight = 540;
constexpr float kGaugeEnd = 256;

}  // namespace

void MatchBoard::Init(int screenWidth, int screenHeight) {
    _gauge = 0;
    _offset = 0;
    _frameToggle = 0;
    if (screenWidth > 0) {
        const float height = screenHeight <= 0 ? 1.0f : kVirtualHeight / static_cast<float>(screenHeight);
        _scale = height * static_cast<float>(screenWidth) / kVirtualWidth;
    }
    _scale = std::min(_scale, 1.0f);
    _built = true;
}

void MatchBoard::Step() {
    const int was = _frameToggle;
    ++_frameToggle;
    if (was == 1) {
        _frameToggle = 0;
        _offset += kScrollStep;
        if (_offset >= 1) {
            _offset = 0;
        }
    }
}

float MatchBoard::GetX() const {
    return _scale * -kVirtualWidth * 0.5f * (1.0f / kGaugeEnd) * static_cast<float>(_gauge);
}

void MatchBoard::Destroy() {
    _built = false;
}

}  // namespace ember
