/*
 * Draws a framed text box at a fixed place on the battle screen. Init builds the frame and clears
 * the text, and Draw copies GameState::BattleText into the label each time it gets that far, so
 * that global decides what appears. Nothing is drawn before Init has made the frame, after
 * Release, or while the label is hidden.
 */
#include "battle/control/info_label.h"

#include "data/battle/game_state.h"
#include "render/screen_manager.h"
#include "text/windows/window_frame.h"

namespace ember {
namespace {

constexpr int kX = 190;
constexpr int kY = 40;
constexpr int kWidth = 300;
constexpr int kHeight = 64;
/// The shade behind the text leaves the frame's lower edge clear.
constexpr int kShadeInset = 12;
constexpr int kShadeQueue = 4000;
constexpr float kShadeOpacity = 0.5F;
/// Half the width of this text is the text's distance from the frame's corner, across and down.
constexpr std::string_view kInsetText = "MM";
constexpr int kTextFlags = 3;

}  // namespace

InfoLabel::InfoLabel() = default;
InfoLabel::~InfoLabel() = default;

void InfoLabel::Init() {
    _x = kX;
    _y = kY;
    _width = kWidth;
    _height = kHeight;
    _frame = std::make_unique<WindowFrame>();
    _frame->SetStyle(FrameStyle::Dusk);
    _frame->SetPosition(kX, kY);
    _frame->SetSize(kWidth, kHeight);
    _frame->SetVisible(true);
    _text.clear();
    GameState::BattleText.clear();
    _labelVisible = true;
}

void InfoLabel::Release() {
    if (_frame) {
        _frame->Destroy();
    }
    _frame.reset();
}

void InfoLabel::SetVisible(bool visible) {
    _labelVisible = visible;
    if (_frame) {
        _frame->SetVisible(visible);
    }
}

void InfoLabel::Draw() {
    if (!_labelVisible || !_frame) {
        return;
    }
    _frame->Draw(false);
    // Overwrites whatever SetText stored, so a text set on the label alone does not reach the
    // screen.
    _text = GameState::BattleText;
    if (_text.empty()) {
        return;
    }
    ScreenManager::FillRect(_x, _y, kShadeQueue, _width, _height - kShadeInset, kShadeOpacity);
    // If the sample measures 24, the text starts 12 right of and 12 below the corner, at 202, 52.
    const int inset = ScreenManager::MeasureText(kInsetText) / 2;
    ScreenManager::DrawTextLine(_text, _x + inset, _y + inset, {255, 255, 255, 255}, kTextFlags);
}

}  // namespace ember
