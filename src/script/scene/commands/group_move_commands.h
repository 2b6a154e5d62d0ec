#pragma once

#include <array>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Every actor of the action moves at once, home or as a block before the first target, all by the same amount each
/// frame with a dip of a pixel. The amount is the move of slot 13, which also stands for every enemy among the actors.
class GroupMoveCommands {
public:
    /// The slot whose move every actor copies.
    static constexpr int kLeadSlot = 13;
    /// An actor with this move mode stays where it is.
    static constexpr int kStayMode = 2;
    static constexpr int kSlots = 20;

    explicit GroupMoveCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartGroupMove(const CommandArgs& args);
    bool StepGroupMove(const CommandArgs& args);
    /// Moves every actor but those that stay, an enemy by moving slot 13, by the move that `at` gives each slot.
    template <typename Point>
    void PlaceMembers(const Point& at);

    SceneScriptPlayer& _player;
    /// Kept from one group move to the next: the lead slot's entries count even when it does not move.
    std::array<engine::Vec2, kSlots> _groupMoveFrom{};
    std::array<engine::Vec2, kSlots> _groupMoveTo{};
    engine::Vec2 _groupShift{};
    int _groupMoveFrame = 0;
};

}  // namespace ember
