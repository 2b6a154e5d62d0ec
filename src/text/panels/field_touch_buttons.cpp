/*
 * Lays out and draws the field's touch buttons, pad and banner, and keeps their touch areas
 * registered with the input manager. The areas follow the drawing: Draw asks for them, and
 * UpdateTouchAreas builds them, or removes them when no Draw has asked since its last call. Layout
 * depends on the picture sizes and margins, so Load sets those first. Between Release and the next
 * Load most calls do nothing.
 */
#include "text/panels/field_touch_buttons.h"

#include <algorithm>
#include <utility>

#include "core/game_main.h"
#include "core/option_data.h"
#include "data/progress/progress_record.h"
#include "engine/app/screen.h"
#include "field/tilemap/tile_map.h"
#include "input/input_manager.h"
#include "render/screen_manager.h"
#include "render/sprite_2d.h"
#include "text/sources/message_table.h"
#include "text/sources/text_util.h"
#include "text/windows/window_layout.h"

namespace ember {
namespace {

struct ButtonRow {
    std::string_view name;
    std::string_view picture;
    int labelMessage;  ///< 0 for none.
};

// The same index picks a row here and a button in the object, so the rows must keep the order of
// the button indices.
constexpr std::array<ButtonRow, 4> kButtonRows{{
    {FieldTouchButtons::kActionButton, "field_buttons/corner", 372},
    {FieldTouchButtons::kMenuButton, "field_buttons/corner", 371},
    {FieldTouchButtons::kDashButton, "field_buttons/dash", 370},
    {FieldTouchButtons::kPauseButton, "field_buttons/pause", 0},
}};

constexpr std::string_view kResumePicture = "field_buttons/resume";
constexpr std::string_view kBannerPicture = "field_buttons/banner";

constexpr int kDefaultMargin = 20;
constexpr float kLabelScale = 0.7f;
constexpr int kNoFinger = -1;

/// From the dash button to the pause button above it.
const engine::Vec2 kPauseOffset{44.0f, -100.0f};

/// How much of the screen's width is in use. A narrow window pulls the corners in by half of what it lacks.
float WidthFraction(int windowWidth, int windowHeight) {
    // No width means nothing to measure, as with a window not yet sized, so the full screen counts
    // as in use.
    if (windowWidth < 1) {
        return 1.0f;
    }
    const float scale = windowHeight >= 1 ? kScreenHeight / static_cast<float>(windowHeight) : 1.0f;
    const float visible = scale * static_cast<float>(windowWidth) / kScreenWidth;
    // If 0.8 of the width is visible, the result is 0.9; a visible 1.2 would give 1.1 and is
    // capped at 1.
    return std::min(visible + (1.0f - visible) * 0.5f, 1.0f);
}

}  // namespace

void FieldTouchButtons::Button::Load(std::string_view picture) {
    sprite = MakePictureSprite(LoadWindowTexture(picture), kHalfSize);
    sprite->SetRenderQueue(FieldTouchPad::kRenderQueue);
    // Uses the factor that the sprite was made with, since this size also serves as the touch
    // area.
    size = sprite->GetSize() * kHalfSize;
    shown = true;
}

// Picture and label fade together, and the label is centred on the picture. The button must have
// been loaded, as the sprite is used unchecked.
void FieldTouchButtons::Button::Draw(float alpha) const {
    sprite->SetColorAlpha(alpha);
    sprite->Draw(position.x, position.y);
    const engine::Vec2 middle = position + size / 2.0f;
    ScreenManager::DrawText(label, static_cast<int>(middle.x), static_cast<int>(middle.y),
                            engine::ToColor32({0.0f, 0.0f, 0.0f, alpha}), TextFlags::kShadow, TextAlign::Centre,
                            kLabelScale, TextAnchor::Middle);
}

FieldTouchButtons::FieldTouchButtons() = default;
FieldTouchButtons::~FieldTouchButtons() = default;

void FieldTouchButtons::DecodePicturesSoon() {
    // Two buttons share one picture, which a second decode of the same name leaves alone.
    for (const ButtonRow& row : kButtonRows) {
        DecodeWindowTextureSoon(row.picture);
    }
    DecodeWindowTextureSoon(kResumePicture);
    DecodeWindowTextureSoon(kBannerPicture);
}

// The order matters: Layout needs the picture sizes and the margins. It registers no touch areas
// yet, because the request flag has just been cleared.
void FieldTouchButtons::Load() {
    _touchAreasRequested = false;
    _touchAreasBuilt = false;
    _enabled = true;
    for (int index = 0; index < kButtonCount; ++index) {
        const ButtonRow& row = kButtonRows.at(index);
        _buttons.at(index).Load(row.picture);
        _buttons.at(index).label = MessageTable::GetText(MessageCategory::System, row.labelMessage);
    }
    // Kept so that SetIndicatorImage can change back after showing the other picture.
    _pauseTexture = _buttons[kPause].sprite->GetTexture();
    _resumeTexture = LoadWindowTexture(kResumePicture);
    _ribbon.Load(kBannerPicture);
    _pad.Load(1.0f);
    SetMargins(kDefaultMargin, kDefaultMargin);
    Layout(engine::Screen::GetWidth(), engine::Screen::GetHeight());
}

void FieldTouchButtons::Release() {
    // Done before anything is cleared, so that no area stays registered for a button that is gone.
    RemoveTouchAreas();
    _enabled = false;
    _pad.Release();
    _buttons = {};
    _ribbon = {};
    _pauseTexture = nullptr;
    _resumeTexture = nullptr;
}

void FieldTouchButtons::Layout(int windowWidth, int windowHeight) {
    const float fraction = WidthFraction(windowWidth, windowHeight);
    const float right = kScreenWidth * fraction - _margin.x;
    // The right edge reflected about the middle of the screen. For a fraction of 0.9 and a margin
    // of 20, the edges lie at a tenth of the width plus 20 from either side.
    const float left = kScreenWidth - right;
    const bool mirrored = GameMain::Progress()._optionFlag3;

    // Mirroring swaps the sides of the dash button, the pause button and the pad; the action and
    // menu buttons stay in the upper corners.
    Button& dash = _buttons[kDash];
    dash.position = {mirrored ? left : right - dash.size.x, kScreenHeight - dash.size.y - _margin.y};
    // Placed from the dash button, which must therefore come first: 100 above it, and 44 to the
    // right unless mirrored.
    _buttons[kPause].position = dash.position + engine::Vec2(mirrored ? 0.0f : kPauseOffset.x, kPauseOffset.y);
    _buttons[kAction].position = {left, _margin.y};
    _buttons[kMenu].position = {right - _buttons[kMenu].size.x, _margin.y};
    _ribbon.position = {kScreenCentreX - _ribbon.size.x / 2.0f, _margin.y};
    _padPosition = {FieldTouchPad::PlaceX(fraction, mirrored), FieldTouchPad::kPlaceY};
    // Remembered so that UpdateTouchAreas notices a resized window.
    _laidOutFor = {windowWidth, windowHeight};
    BuildTouchAreas();
}

void FieldTouchButtons::SetMargins(int x, int y) {
    // Takes effect at the next Layout.
    _margin = {x, y};
}

void FieldTouchButtons::UpdateTouchAreas() {
    if (!_enabled) {
        return;
    }
    const glm::ivec2 window{engine::Screen::GetWidth(), engine::Screen::GetHeight()};
    if (_touchAreasRequested && (!_touchAreasBuilt || window != _laidOutFor)) {
        // A full layout and not just new areas, since a resized window moves the buttons; it
        // registers the areas at its end.
        Layout(window.x, window.y);
    } else if (!_touchAreasRequested && _touchAreasBuilt) {
        RemoveTouchAreas();
    }
    // Cleared on every call, so Draw has to ask again; once the buttons are no longer drawn, the
    // next call takes their areas away.
    _touchAreasRequested = false;
}

void FieldTouchButtons::Draw(int mapId, int nameId) {
    if (!_enabled) {
        return;
    }
    // The banner comes before the test below, so it shows even when the touch controls are off.
    DrawBanner(mapId, nameId);
    if (AreTouchControlsOff()) {
        return;
    }
    for (const Button& button : _buttons) {
        if (button.shown) {
            button.Draw(1.0f);
        }
    }
    if (GameMain::Progress()._optionFlag2) {
        _pad.DrawAt(_padPosition.x, _padPosition.y);
    }
    _touchAreasRequested = true;
}

const MapRecord& FieldTouchButtons::GetBaseMap() {
    return TileMap::GetMapEntry(0);
}

void FieldTouchButtons::RestoreButton2(bool enabled) {
    if (!_enabled) {
        return;
    }
    // The field calls this in every frame, and registering a button anew would drop the finger on it.
    if (InputManager::GetButtonRect(kDashButton).width == 0.0f) {
        RegisterButton(kDash);
    }
    SetButtonEnabled(kDash, enabled);
}

// Once a finger has pressed the button, only that finger is followed. The call that finds it gone
// answers false, and another finger can take over from the next call on.
bool FieldTouchButtons::IsButton2Held() {
    if (_dashFinger != kNoFinger) {
        if (!InputManager::IsFingerInButton(kDashButton, _dashFinger)) {
            _dashFinger = kNoFinger;
        }
        return _dashFinger != kNoFinger;
    }
    // After a carry-over, fingers already down count as well, for this one call, as the exchange
    // clears the flag. Otherwise a finger must have just touched down, so one that slides onto the
    // button does not press it.
    const std::vector<int> fingers = std::exchange(carryOverTouch, false)
                                         ? InputManager::GetActiveTouchIds()
                                         : InputManager::GetBeganTouchIds(FieldTouchPad::UsesLeftButton());
    for (const int finger : fingers) {
        if (InputManager::IsFingerOverButton(kDashButton, finger)) {
            _dashFinger = finger;
            return true;
        }
    }
    return false;
}

int FieldTouchButtons::GetState() const {
    if (!_enabled) {
        return 0;
    }
    // A second tap wins over a direction held at the same time.
    if (_pad.IsSecondTap()) {
        return CommandCode::kConfirm;
    }
    // A negative direction becomes 0, the same answer as when the buttons are not loaded.
    return std::max(_pad.GetDirection(), 0);
}

void FieldTouchButtons::SetIndicatorImage(bool resume) {
    if (_enabled) {
        _buttons[kPause].sprite->SetTexture(resume ? _resumeTexture : _pauseTexture);
    }
}

void FieldTouchButtons::UpdatePad() {
    if (_enabled) {
        _pad.Update();
    }
}

void FieldTouchButtons::TrackPadSecondFinger() {
    if (_enabled) {
        _pad.TrackSecondFinger();
    }
}

void FieldTouchButtons::SetButtonEnabled(ButtonIndex index, bool enabled) {
    if (_enabled) {
        // Kept here as well as in the input manager, because RegisterButton passes it on when the
        // areas are rebuilt.
        _buttons.at(index).shown = enabled;
        InputManager::SetButtonEnabled(kButtonRows.at(index).name, enabled);
    }
}

void FieldTouchButtons::RegisterButton(int index) {
    const Button& button = _buttons.at(index);
    InputManager::AddButtonRect(kButtonRows.at(index).name, true, button.shown,
                                {button.position.x, button.position.y, button.size.x, button.size.y});
}

void FieldTouchButtons::BuildTouchAreas() {
    if (!_enabled || !_touchAreasRequested) {
        return;
    }
    // Clears every name first, registered or not, so that none is added twice.
    RemoveTouchAreas();
    for (int index = 0; index < kButtonCount && !AreTouchControlsOff(); ++index) {
        RegisterButton(index);
    }
    // Set even when the controls are off and nothing was registered, or UpdateTouchAreas would lay
    // everything out again on each request.
    _touchAreasBuilt = true;
}

void FieldTouchButtons::RemoveTouchAreas() {
    for (const ButtonRow& row : kButtonRows) {
        InputManager::RemoveButton(row.name);
    }
    _touchAreasBuilt = false;
}

void FieldTouchButtons::DrawBanner(int mapId, int nameId) {
    if (!_ribbon.shown) {
        return;
    }
    // Updated before the test, so that a banner started by this very change of place is drawn at
    // once.
    _banner.Update(mapId, nameId);
    if (_banner.IsActive()) {
        _ribbon.label = _banner.GetText();
        _ribbon.Draw(_banner.GetAlpha());
    }
}

}  // namespace ember
