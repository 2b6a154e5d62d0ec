#pragma once

#include <memory>
#include <string>

#include "text/widgets/ui_widget.h"

namespace ember {

class CharacterSprite;
class TextPlaceholderExpander;

/// What a figure in a menu is doing. Screens pick these by number, so the values are fixed.
enum class IconMotion {
    Jump = 0,
    DropIn = 1,
    // A single step each.
    StepLeft = 2,
    StepDown = 3,
    StepHome = 4,
    // These go on until another motion is set.
    Dance = 5,
    Cheer = 6,
    Wave = 7,
    Flourish = 8,
    Spin = 9,
    Idle = 10,
};

/// A character's map figure, standing in a menu. Until it has a graphic, the operations on the figure do nothing.
class UiIconWidget final : public UiRectWidget {
public:
    /// Shows the character of that record.
    explicit UiIconWidget(int character);
    explicit UiIconWidget(std::string objectName);
    UiIconWidget(const TextPlaceholderExpander& source, const engine::SceneObjectHandle& object);
    ~UiIconWidget() override;

    void Release() override;
    void Update() override;
    void Draw() override;
    void OnLayoutChanged() override;

    /// With `animate` the figure turns to face left, as the party stands in battle.
    void SetGraphic(int graphic, bool animate);
    void SetGraphicForMember(int partySlot);
    int GetGraphic() const { return _graphic; }
    const CharacterSprite* GetSprite() const { return _sprite.get(); }

    void SetRenderQueue(int queue);
    void SetSpriteFacing(int facing);
    void SetSpriteFast(bool fast);
    /// Without motion the figure keeps its current frame.
    void SetMotionEnabled(bool enabled);

    bool IsAnimating() const { return _motion != IconMotion::Idle; }
    /// These three are ignored while a motion runs.
    void JumpTo(float x, float y);
    void JumpToWidget(const UiWidget& other);
    void EnterFromRight();
    /// Starts one of the steps or loops at once.
    void SetMotionState(IconMotion motion);
    IconMotion GetMotionState() const { return _motion; }
    void ResetToIdle();

    /// Moves only the figure: to a point of the world, or by an offset from the widget's local position.
    void PlaceSprite(float x, float y);
    void OffsetSprite(float dx, float dy);

private:
    /// Each runs one step, and tells whether the motion is over.
    bool RunState();
    bool StepJump();
    bool StepDropIn();
    void StepLoop();

    /// One frame of a flight from `_from` to `_to`. Tells whether it has landed.
    bool Fly(int duration, float lift);
    void SetPose(int pose);
    void PlaceSpriteOnWidget(float lift = 0.0f);

    std::unique_ptr<CharacterSprite> _sprite;
    int _graphic = -1;
    IconMotion _motion = IconMotion::Idle;
    int _phase = 0;
    int _wait = 0;   ///< Frames to skip before the next step.
    int _frame = 0;  ///< Within the phase.
    engine::Vec2 _from{};
    engine::Vec2 _to{};
};

}  // namespace ember
