#pragma once

#include <array>
#include <memory>

#include "engine/math/vector.h"

namespace ember {

class CharacterSprite;
class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The stage's spare figures, which can wear any member's look, and the trails that they make: while a unit moves, a
/// chain of pale copies of its figure follows it, each one frame behind the one before: the actor's for as long as
/// its move has not passed a frame, or a member's of the first three slots for as long as that member's move has
/// not. Other commands dress a figure as a unit and move it themselves. The figures stay where they were last shown
/// until the script ends.
class TrailImageCommands {
public:
    /// One figure: its sprite, its point, the point it stood on a pass ago, a base point that moves are measured
    /// from, and where and in which pose it was last shown.
    struct Figure {
        std::unique_ptr<CharacterSprite> sprite;
        engine::Vec2 position{};
        engine::Vec2 previous{};
        engine::Vec2 base{};
        glm::ivec2 shown{};
        int pose = 0;
        bool placed = false;
    };

    static constexpr int kFigureCount = 21;
    /// A member's trail takes seven figures of its own, so only slots 0 to 2 have one.
    static constexpr int kSlotFigures = 7;
    static constexpr int kTrailSlots = 3;
    static constexpr int kTrailQueue = 2659;

    explicit TrailImageCommands(SceneScriptPlayer& player);
    ~TrailImageCommands();
    void Register(CommandTable& table);

    /// Once a frame: every copy that a trail has placed.
    void Draw() const;
    /// The end of a script puts every copy away.
    void Release();
    /// Where copy `index` stands now; a burst can flare there.
    engine::Vec2 FigurePosition(int index) const;
    /// Copy `index` becomes a double of slot `slot`'s figure in its colours at the alpha of `variant`, drawn at `queue`
    /// from `point` once it is shown. Throws ScriptError for a copy that does not exist.
    void PrepareDouble(int index, int slot, engine::Vec2 point, int variant, int queue);
    /// From now on copy `index` stands at its point in pose `pose`.
    void ShowFigure(int index, int pose);
    /// Figure `index`; throws ScriptError for another number.
    Figure& FigureAt(int index);
    /// The figure wears the look of member `unit`, its colours at alpha variant `variant`, at render queue `queue`,
    /// and keeps its points. Throws ScriptError for a unit without a figure.
    void DressFigure(int index, int unit, int variant, int queue);
    /// The figure is shown at the point, rounded to whole pixels (halves to even), in the pose.
    static void ShowFigure(Figure& figure, engine::Vec2 point, int pose);

private:
    /// The copy `index` of slot `slot`'s figure, at the slot's point.
    void PrepareFigure(int index, int slot);
    void PrepareFigure(int index, int slot, int variant, int queue);
    void StartActorTrail(const CommandArgs& args);
    bool StepActorTrail(const CommandArgs& args);
    void StartSlotTrail(const CommandArgs& args);
    bool StepSlotTrail(const CommandArgs& args);
    /// One pass of a chain of `count` copies from `first` behind slot `slot`, on pass `pass`.
    void FollowSlot(int first, int count, int slot, int pass);

    SceneScriptPlayer& _player;
    std::array<Figure, kFigureCount> _figures;
    int _afterimageFrame = 0;
    std::array<int, 10> _slotAfterimageFrames{};
};

}  // namespace ember
