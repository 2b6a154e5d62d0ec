#include "minigame/match/match_board.h"

#include <algorithm>

#include "storage/file_util.h"

namespace ember {
namespace {

constexpr float kVirtualWidth = 960;
constexpr float kVirtualHeight = 540;
constexpr float kGaugeEnd = 256;
constexpr const char* kPictureName = "minigame/match_board.png";
constexpr float kPictureWidth = 1920;
constexpr float kBoardTop = 0;
constexpr int kBoardQueue = 2000;

}  // namespace

void MatchBoard::Init(int screenWidth, int screenHeight, bool pictures) {
    if (pictures) {
        _picture.SetTexture(FileUtil::LoadTexture(kPictureName), false);
        _picture.SetRenderQueue(kBoardQueue);
        _pictures = true;
    }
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

void MatchBoard::Draw() {
    if (_built && _pictures) {
        _picture.Draw(kVirtualWidth / 2 + GetX() - kPictureWidth / 2, kBoardTop);
    }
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
    if (_pictures) {
        FileUtil::ReleaseTexture(_picture.GetTexture());
        _picture.Release();
        _pictures = false;
    }
    _built = false;
}

}  // namespace ember
