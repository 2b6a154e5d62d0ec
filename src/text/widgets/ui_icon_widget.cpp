/*
 * Shows a character figure as a menu widget: a CharacterSprite owned by the widget draws it, while
 * the widget supplies position and scale. SetGraphic creates the sprite on first use, and a widget
 * that has none stays usable but shows no figure. Update either counts down _wait or plays one
 * step of the current motion through RunState. _phase and _frame hold the place within that
 * motion, and a step that returns true sends the widget back to idle. Jumps and entrances move the
 * scene object itself and bring the sprite along.
 */
#include "text/widgets/ui_icon_widget.h"

#include <cmath>
#include <span>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "engine/graphics/mesh.h"
#include "engine/scene/scene_object.h"
#include "menu/menu_data.h"
#include "render/sprites/character_sprite.h"
#include "text/sources/text_placeholder_expander.h"
#include "text/sources/value_kinds.h"

namespace ember {
namespace {

const engine::Vec2 kIconSize{52.2f, 74.5f};

/// From the widget's middle to the point that a figure is placed by.
const engine::Vec2 kFigureOffset{-10.0f, -20.0f};

constexpr int kStandingPose = 6;
constexpr int kLeapingPose = 19;
constexpr int kCrouchingPose = 26;

constexpr int kJumpFrames = 20;
constexpr float kJumpHeight = 170.0f;
constexpr int kJumpCrouchFrames = 3;
constexpr int kDropFrames = 15;
constexpr float kDropHeight = 350.0f;
constexpr int kDropRestFrames = 5;
constexpr float kBeyondRightEdge = 580.0f;

/// The one figure that has no limbs to pose, and bobs instead.
constexpr int kFloatingGraphic = 106;

/// One pose of a loop.
struct Beat {
    int pose;
    // Counted in calls of StepLoop, one for each update that is not spent waiting.
    int frames;
    // Added to the sprite's y for this beat; StepLoop applies it only for Dance and Cheer.
    float lift = 0.0f;
};

constexpr std::array<Beat, 4> kDance{{{20, 6}, {6, 6}, {19, 6}, {6, 6}}};
constexpr std::array<Beat, 4> kFloatingDance{{{4, 6}, {3, 6, 2.0f}, {5, 6, -2.0f}, {3, 6, 2.0f}}};
constexpr std::array<Beat, 6> kCheer{{{23, 3}, {24, 3}, {23, 3}, {24, 3}, {23, 3}, {19, 8}}};
constexpr std::array<Beat, 6> kFloatingCheer{
    {{4, 3, 4.0f}, {5, 3, 4.0f}, {4, 3, 4.0f}, {5, 3, 4.0f}, {4, 3, 4.0f}, {3, 8, 4.0f}}};
constexpr std::array<Beat, 2> kWave{{{7, 8}, {22, 8}}};
constexpr std::array<Beat, 3> kFlourish{{{7, 6}, {6, 6}, {22, 12}}};
constexpr std::array<Beat, 4> kSpin{{{3, 3}, {6, 3}, {0, 3}, {9, 3}}};
constexpr std::array<Beat, 4> kFloatingSpin{{{3, 3}, {4, 3}, {3, 3}, {5, 3}}};

std::span<const Beat> LoopOf(IconMotion motion, bool floats) {
    switch (motion) {
        case IconMotion::Dance:
            return floats ? kFloatingDance : kDance;
        case IconMotion::Cheer:
            return floats ? kFloatingCheer : kCheer;
        case IconMotion::Wave:
            return kWave;
        case IconMotion::Flourish:
            return kFlourish;
        default:
            // StepLoop runs only for the five looping motions, so this branch serves Spin. Wave
            // and Flourish have no floating variant.
            return floats ? kFloatingSpin : kSpin;
    }
}

float Progress(int frame, int duration) {
    // Both numbers are converted first, since an integer division would give 0 until the last
    // frame.
    return static_cast<float>(frame) / static_cast<float>(duration);
}

}  // namespace

UiIconWidget::UiIconWidget(int character) : UiIconWidget("Figure" + std::to_string(character)) {
    SetGraphic(GameMain::Character(character).ResourceIndex, true);
}

UiIconWidget::UiIconWidget(std::string objectName)
    : UiRectWidget(UiWidgetKind::Icon, std::move(objectName), kIconSize) {
    _object->SetActive(false);
    AddRenderer({});
}

UiIconWidget::UiIconWidget(const TextPlaceholderExpander& source, const engine::SceneObjectHandle& object)
    : UiRectWidget(object, UiWidgetKind::Icon) {
    // Without a value no sprite is made, and the widget stays empty until SetGraphic is called.
    if (source.key != kNoValue) {
        SetGraphic(source.key, true);
    }
}

UiIconWidget::~UiIconWidget() = default;

void UiIconWidget::Release() {
    _sprite.reset();
    // Forgetting the number matters: SetGraphic returns early for an unchanged one, and would
    // otherwise leave a newly made sprite without its graphic.
    _graphic = -1;
    UiRectWidget::Release();
}

void UiIconWidget::Update() {
    if (_sprite) {
        // The sprite's own motion advances even while _wait holds the widget's motion still.
        _sprite->UpdateMotion();
    }
    if (_wait > 0) {
        --_wait;
    } else if (RunState()) {
        ResetToIdle();
    }
}

void UiIconWidget::Draw() {
    if (_sprite && IsVisible()) {
        _sprite->Update();
    }
}

void UiIconWidget::OnLayoutChanged() {
    UpdateRect();
    PlaceSpriteOnWidget();
}

void UiIconWidget::SetGraphic(int graphic, bool animate) {
    if (!_sprite) {
        _sprite = std::make_unique<CharacterSprite>();
    }
    // Asking again for the graphic already shown changes nothing, not even the facing when animate
    // is set.
    if (graphic == _graphic) {
        return;
    }
    _graphic = graphic;
    _sprite->SetGraphic(graphic);
    PlaceSpriteOnWidget();
    _sprite->_moving = true;  // It walks on the spot.
    if (animate) {
        _sprite->SetFacing(Facing::kLeft);
    }
    _sprite->SetSpeed(CharacterSprite::kDefaultSpeed);
}

void UiIconWidget::SetGraphicForMember(int partySlot) {
    SetGraphic(MenuData::GetPartyMemberInfo(partySlot), true);
}

void UiIconWidget::SetRenderQueue(int queue) {
    if (_sprite) {
        _sprite->SetRenderQueue(queue);
    }
}

void UiIconWidget::SetSpriteFacing(int facing) {
    if (_sprite) {
        _sprite->SetFacing(facing);
    }
}

void UiIconWidget::SetSpriteFast(bool fast) {
    if (_sprite) {
        _sprite->_fast = fast;
    }
}

void UiIconWidget::SetMotionEnabled(bool enabled) {
    if (_sprite) {
        _sprite->_holdFrame = !enabled;
    }
}

void UiIconWidget::JumpTo(float x, float y) {
    if (!IsAnimating()) {
        // The motion only starts here; the widget first moves in a later Update, after the crouch.
        // A request made while another motion is playing is dropped.
        SetMotionState(IconMotion::Jump);
        _from = GetPosition();
        _to = {x, y};
    }
}

void UiIconWidget::JumpToWidget(const UiWidget& other) {
    const engine::Vec3 target = other.GetLocalPosition();
    JumpTo(target.x, target.y);
}

void UiIconWidget::EnterFromRight() {
    if (!IsAnimating()) {
        SetMotionState(IconMotion::DropIn);
        // The place where the widget stands now becomes the landing point, so it must be laid out
        // before this call. StepDropIn then moves it past the right edge at the same height.
        _to = GetPosition();
        _from = {kBeyondRightEdge, _to.y};
    }
}

void UiIconWidget::SetMotionState(IconMotion motion) {
    // Setting the current motion again lets it run on instead of restarting it. A new motion must
    // begin at phase 0, because the loops differ in length: phase 5 exists in Cheer but not in the
    // two beats of Wave.
    if (motion != _motion) {
        _motion = motion;
        _phase = 0;
        _frame = 0;
    }
}

void UiIconWidget::ResetToIdle() {
    SetMotionState(IconMotion::Idle);
    OnLayoutChanged();
}

void UiIconWidget::PlaceSprite(float x, float y) {
    if (_sprite) {
        // The casts cut off the fraction: a widget at (100.7, 50) puts its figure at (90, 30).
        _sprite->SetSpriteOffset(static_cast<int>(x + kFigureOffset.x), static_cast<int>(y + kFigureOffset.y));
    }
}

void UiIconWidget::OffsetSprite(float dx, float dy) {
    const engine::Vec3 position = GetLocalPosition();
    PlaceSprite(position.x + dx, position.y + dy);
}

// Plays one step of the current motion and returns true once it is over, upon which Update resets
// the widget to idle.
bool UiIconWidget::RunState() {
    switch (_motion) {
        case IconMotion::Jump:
            return StepJump();
        case IconMotion::DropIn:
            return StepDropIn();
        case IconMotion::StepLeft:
            OffsetSprite(-20.0f, 0.0f);
            return true;
        case IconMotion::StepDown:
            OffsetSprite(0.0f, -10.0f);
            SetSpriteFacing(Facing::kDown);
            return true;
        case IconMotion::StepHome:
            OffsetSprite(0.0f, 0.0f);
            return true;
        case IconMotion::Dance:
        case IconMotion::Cheer:
        case IconMotion::Wave:
        case IconMotion::Flourish:
        case IconMotion::Spin:
            StepLoop();
            // Loops never finish by themselves; they run until another motion is set.
            return false;
        default:
            // An idle widget comes through here on each update that does not wait, so the reset
            // places its sprite on the widget again and the figure follows a widget that moves.
            return true;
    }
}

// One update crouches, 3 wait, 20 fly, 3 wait in the landing crouch and one stands up: 28 updates
// in all.
bool UiIconWidget::StepJump() {
    enum Phase { Crouch, Flight, Landed };
    if (_phase == Crouch) {
        SetPose(kCrouchingPose);
        _wait = kJumpCrouchFrames;
        _phase = Flight;
    } else if (_phase == Flight) {
        SetPose(kLeapingPose);
        ++_frame;
        // The sine makes an arc: no lift at take-off, the full 170 at frame 10 of 20, and back to
        // none on landing.
        if (Fly(kJumpFrames, kJumpHeight * std::sin(Progress(_frame, kJumpFrames) * engine::kPi))) {
            _wait = kJumpCrouchFrames;
            _phase = Landed;
        }
    } else {
        SetPose(kStandingPose);
        return true;
    }
    return false;
}

bool UiIconWidget::StepDropIn() {
    enum Phase { Appear, Flight, Landed, Standing };
    if (_phase == Appear) {
        SetPose(kLeapingPose);
        // The widget jumps to its starting point only now, in the first update of the entrance,
        // with its depth set to 0.
        _object->SetPosition({_from, 0.0f});
        PlaceSpriteOnWidget();
        _phase = Flight;
    } else if (_phase == Flight) {
        ++_frame;
        // The cosine starts near its peak and falls to zero: the lift is about 348 at frame 1 of
        // 15 and gone at frame 15, so the figure drops in from above while it moves left.
        if (Fly(kDropFrames, kDropHeight * std::cos(Progress(_frame, kDropFrames) * engine::kPi / 2.0f))) {
            _wait = kDropRestFrames;
            _phase = Landed;
        }
    } else if (_phase == Landed) {
        SetPose(kStandingPose);
        // The figure also stands for this rest before the motion ends, so IsAnimating should be
        // asked rather than the pose.
        _wait = kDropRestFrames;
        _phase = Standing;
    } else {
        return true;
    }
    return false;
}

void UiIconWidget::StepLoop() {
    const std::span<const Beat> loop = LoopOf(_motion, _graphic == kFloatingGraphic);
    // _phase is the index of the beat, and stays in range through the wrap below and the reset in
    // SetMotionState.
    const Beat& beat = loop[_phase];
    SetPose(beat.pose);
    if (_motion == IconMotion::Dance || _motion == IconMotion::Cheer) {
        // The beats of the other loops have no lift, so their sprite stays where it was last
        // placed.
        PlaceSpriteOnWidget(beat.lift);
    }
    // A beat of 6 frames is shown for six calls, and the sixth moves on to the next. Dance thus
    // repeats after 24 calls.
    if (++_frame >= beat.frames) {
        _frame = 0;
        _phase = (_phase + 1) % static_cast<int>(loop.size());
    }
}

// Moves the widget one equal step towards _to and returns true on arrival. The lift raises only
// the sprite, never the widget. The caller must advance _frame first, so that it runs from 1 to
// the duration.
bool UiIconWidget::Fly(int duration, float lift) {
    const engine::Vec3 position = GetPosition();
    if (_frame < duration) {
        // From x 580 to x 100 in 15 frames, each step is -32, which leaves the widget at 132 after
        // frame 14.
        _object->SetPosition(position + engine::Vec3((_to - _from) / static_cast<float>(duration), 0.0f));
        PlaceSpriteOnWidget(lift);
        return false;
    }
    // The last frame sets the target itself instead of adding a step, so rounding errors from the
    // earlier steps do not remain. The depth is kept.
    _object->SetPosition({_to, position.z});
    PlaceSpriteOnWidget();
    SetPose(kCrouchingPose);
    return true;
}

void UiIconWidget::SetPose(int pose) {
    if (_sprite) {
        _sprite->SetPose(pose);
    }
}

void UiIconWidget::PlaceSpriteOnWidget(float lift) {
    if (!_sprite) {
        return;
    }
    // The figure is drawn by its own sprite, not by the widget's quad, so it takes the widget's scale over: a layout
    // that packs rows tightly can make its figures smaller.
    _sprite->SetScale(GetLocalScale().y);
    const engine::Vec3 position = GetPosition();
    PlaceSprite(position.x, position.y + lift);
}

}  // namespace ember
