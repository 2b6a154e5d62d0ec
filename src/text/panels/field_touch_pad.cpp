/*
 * Turns a finger that lands off the touch buttons into a direction or a confirm command, and draws
 * the pad it moves. A frame's update clears the last command, looks for a second finger's tap, and
 * then either takes hold of a new finger or follows the one it has. The held finger, its anchor
 * and whether it has dragged last from frame to frame until the finger is let go. Drags are
 * measured in window pixels and scaled down for the knob.
 */
#include "text/panels/field_touch_pad.h"

#include <fmt/format.h>

#include <cmath>

#include "core/game_main.h"
#include "core/option_data.h"
#include "core/util/debug_overlay.h"
#include "data/progress/progress_record.h"
#include "input/input_manager.h"
#include "render/sprite_2d.h"
#include "text/windows/window_layout.h"

namespace ember {
namespace {

/// Of the pictures, and of the knob's travel to the finger's.
constexpr float kScale = 0.4f;

// In window pixels.
constexpr float kDeadZone = 35.0f;
constexpr float kReach = 50.0f;
constexpr float kAnchorTrail = 50.1f;

// Where the pad stands, as a fraction of the screen's width.
constexpr float kLeftSide = 0.03f;
constexpr float kRightSide = 0.86f;

// The values index the names, the commands and the pad's pieces alike, so all of them must keep
// this order.
enum Arrow { kUp, kRight, kDown, kLeft };
constexpr std::array kArrowNames{"up", "right", "down", "left"};
constexpr std::array kArrowCommands{CommandCode::kUp, CommandCode::kRight, CommandCode::kDown, CommandCode::kLeft};

/// With y downwards. Of the exact diagonals, the lower left is down, and the others are sideways.
Arrow ArrowOf(engine::Vec2 drag) {
    // The order of the tests settles the ties: a drag of (-30, 30) fails this one and passes the
    // next, so it is down before left is considered.
    if (drag.x >= std::abs(drag.y)) {
        return kRight;
    }
    if (drag.y >= std::abs(drag.x)) {
        return kDown;
    }
    return -drag.x >= std::abs(drag.y) ? kLeft : kUp;
}

constexpr std::string_view kKnobName = "knob";
/// Each piece of the pad is drawn plain and lit.
constexpr std::array kLitSuffixes{"", "_lit"};

std::string PictureName(std::string_view piece, std::string_view suffix) {
    return fmt::format("field_buttons/pad_{}{}", piece, suffix);
}

std::unique_ptr<Sprite2D> LoadPicture(std::string_view piece, std::string_view suffix) {
    auto sprite = MakePictureSprite(LoadWindowTexture(PictureName(piece, suffix)), kScale);
    sprite->SetRenderQueue(FieldTouchPad::kRenderQueue);
    return sprite;
}

// Passes over a finger that lands on a registered button, so that one touch does not work both the
// button and the pad.
std::optional<int> FindNewFingerOffButtons() {
    for (const int finger : InputManager::GetBeganTouchIds(FieldTouchPad::UsesLeftButton())) {
        if (InputManager::FindButtonAt(InputManager::GetFingerPosition(finger)) < 0) {
            return finger;
        }
    }
    return std::nullopt;
}

}  // namespace

FieldTouchPad::FieldTouchPad() = default;
FieldTouchPad::~FieldTouchPad() = default;

bool FieldTouchPad::UsesLeftButton() {
    return GameMain::Options().keysC[0] == 0;
}

void FieldTouchPad::DecodePicturesSoon() {
    for (const std::string_view suffix : kLitSuffixes) {
        DecodeWindowTextureSoon(PictureName(kKnobName, suffix));
        for (const std::string_view arrow : kArrowNames) {
            DecodeWindowTextureSoon(PictureName(arrow, suffix));
        }
    }
}

void FieldTouchPad::Load(float widthFraction) {
    _widthFraction = widthFraction;
    if (_loaded) {
        return;
    }
    _loaded = true;
    Reset();
}

void FieldTouchPad::LoadPictures() {
    // The pictures decode side by side, while the first of them is taken.
    DecodePicturesSoon();
    _knobPiece = {LoadPicture(kKnobName, kLitSuffixes[0]), LoadPicture(kKnobName, kLitSuffixes[1])};
    for (std::size_t arrow = 0; arrow < _arrows.size(); ++arrow) {
        _arrows.at(arrow) = {LoadPicture(kArrowNames.at(arrow), kLitSuffixes[0]),
                             LoadPicture(kArrowNames.at(arrow), kLitSuffixes[1])};
    }
}

// The finger's state is left alone here. With `_loaded` cleared, the next `Load` goes on to
// `Reset`, which clears it.
void FieldTouchPad::Release() {
    _loaded = false;
    _knobPiece = {};
    _arrows = {};
}

void FieldTouchPad::Reset() {
    LetGo();
    _direction = CommandCode::kNone;
    _secondFinger = kNoFinger;
    _secondTap = false;
}

void FieldTouchPad::Update() {
    _direction = CommandCode::kNone;
    if (DebugOverlay::IsInputBlocked()) {
        return;
    }
    // This has to come before a first finger is taken. Afterwards, the touch that has just begun
    // would be found again and held as the second finger too.
    TrackSecondFinger();
    if (_finger == kNoFinger) {
        if (const std::optional<int> finger = FindNewFingerOffButtons()) {
            _finger = *finger;
            _anchor = InputManager::GetFingerPosition(_finger);
        }
        return;
    }
    // The position is read before the release is judged, so a move that crosses the dead zone in
    // the frame of the release gives a direction, not a confirm.
    FollowFinger();
    if (!InputManager::IsFingerDown(_finger, UsesLeftButton())) {
        // `_moved` stays set once the dead zone was crossed, so dragging out, coming back to the
        // start and letting go confirms nothing.
        if (!_moved) {
            _direction = CommandCode::kConfirm;
        }
        LetGo();
    }
}

// The second finger counts when it lifts, however far it has travelled, and the flag lasts until
// the next call. Without a first finger, a second one is forgotten.
void FieldTouchPad::TrackSecondFinger() {
    _secondTap = false;
    if (_finger == kNoFinger) {
        _secondFinger = kNoFinger;
    } else if (_secondFinger == kNoFinger) {
        _secondFinger = FindNewFingerOffButtons().value_or(kNoFinger);
    } else if (!InputManager::IsFingerDown(_secondFinger, UsesLeftButton())) {
        _secondTap = true;
        _secondFinger = kNoFinger;
    }
}

void FieldTouchPad::Draw() {
    DrawAt(PlaceX(_widthFraction, GameMain::Progress()._optionFlag3), kPlaceY);
}

void FieldTouchPad::DrawAt(float x, float y) {
    if (!_loaded) {
        return;
    }
    if (!_knobPiece.normal) {
        LoadPictures();
    }
    (_finger != kNoFinger ? _knobPiece.lit : _knobPiece.normal)->Draw(x + _knob.x, y + _knob.y);
    for (int arrow = 0; arrow < std::ssize(_arrows); ++arrow) {
        const Piece& piece = _arrows.at(arrow);
        (arrow == _litArrow ? piece.lit : piece.normal)->Draw(x, y);
    }
}

float FieldTouchPad::PlaceX(float widthFraction, bool mirrored) {
    const float side = mirrored ? kRightSide : kLeftSide;
    // The part of the width not in use pushes the pad towards the middle. With 0.75 in use, the
    // left place goes from 0.03 to 0.03 + 0.25 * 0.47 * 2 = 0.265 of the screen, and the right one
    // from 0.86 to 0.68.
    const float unusedWidth = kScreenWidth - widthFraction * kScreenWidth;
    return side * kScreenWidth + unusedWidth * (0.5f - side) * 2.0f;
}

void FieldTouchPad::FollowFinger() {
    const engine::Vec2 position = InputManager::GetFingerPosition(_finger);
    engine::Vec2 drag = position - _anchor;
    const float distance = glm::length(drag);
    _litArrow = kNoArrow;
    if (distance >= kDeadZone) {
        _moved = true;
        _litArrow = ArrowOf(drag);
        _direction = kArrowCommands.at(_litArrow);
    }
    if (distance >= kReach) {
        // The anchor trails the finger, so that turning round takes no longer after a long drag.
        const engine::Vec2 heading = drag / distance;
        // After a long drag to the right the anchor is 50.1 behind the finger, so about 85 pixels
        // back are enough to pass it by the dead zone and give left.
        _anchor = position - heading * kAnchorTrail;
        drag = heading * kReach;
    }
    // The reach caps the drag at 50, so the knob moves at most 20 from its place.
    _knob = drag * kScale;
}

// `_direction` is kept, because `Update` calls this just after setting the command that the
// release gives.
void FieldTouchPad::LetGo() {
    _finger = kNoFinger;
    _litArrow = kNoArrow;
    _knob = {};
    _moved = false;
}

}  // namespace ember
