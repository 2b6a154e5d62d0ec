#pragma once

#include <array>
#include <optional>

#include "engine/math/vector.h"
#include "render/images/palette.h"

namespace ember {

/// The counters and points that several families of commands share. Two commands that use one at the same time
/// disturb each other, as scripts expect.
struct SharedMotion {
    /// Frames of a wait, and of a hit reaction.
    int _commandFrame = 0;
    int _hitPhase = 0;
    /// The acting unit's move: where it started, where it goes, and its step. A path about a centre keeps its centre
    /// in the start and counts its passes in the step.
    engine::Vec2 _actorMoveFrom{};
    engine::Vec2 _actorMoveTo{};
    int _actorMoveFrame = 0;
    /// Set by a command that holds the script; another releases it.
    bool _holdActive = false;
    int _waitTarget = 0;
    int _waitCount = 0;
    /// Sounds of hits are not played while set.
    bool _seSilenced = false;
    /// The target, counted from 1, whose mark decides whether a sound at the target plays; 0 for none chosen.
    int _hitTargetNumber = 0;
    int _poseSequenceFrame = 0;
    int _alternatePoseFrame = 0;
    /// The actor walks to the right, so its poses face that way.
    bool _actorWalkRight = false;
    /// Frames of a figure's palette cycle or fade; a start sets it to 0 and each pass adds 1 before using it.
    int _paletteFrame = 0;
    /// One object's move: where it started, where it goes, and its step (a throw's, for one).
    engine::Vec2 _moveFrom{};
    engine::Vec2 _moveTo{};
    int _moveFrame = 0;
    /// +1 or -1: the way the next camera shake starts, and the side of a throw's arc.
    int _cameraShakeSign = 1;
    /// A frame counter for each unit: its guard mark's, or its copy's.
    std::array<int, 20> _unitCounters{};
    /// What flies from one point to another for each sprite slot (a volley's sprite for each target, an arc shot's
    /// numbered slot): its start, its end, and its frame.
    static constexpr int kFlightSlots = 100;
    std::array<engine::Vec2, kFlightSlots> _slotMoveFrom{};
    std::array<engine::Vec2, kFlightSlots> _slotMoveTo{};
    std::array<int, kFlightSlots> _slotMoveFrame{};
    /// A member's move for a joint action, by member slot 0 to 4: its start and end; and a counter for each of ten
    /// slots, which the members' moves and hops read by member slot.
    static constexpr int kMemberSlots = 5;
    std::array<engine::Vec2, kMemberSlots> _memberMoveFrom{};
    std::array<engine::Vec2, kMemberSlots> _memberMoveTo{};
    std::array<int, 10> _memberMoveFrame{};
    /// The pass of a dash of the actor's doubles, and of the actor's circling.
    int _dashCounter = 0;
    /// The pass of a move that carries several units at once (the targets' scatter, for one).
    int _motionCounter = 0;
    /// Each unit's current leg of such a move: where it goes, and where the leg began.
    std::array<engine::Vec2, 20> _pullDestinations{};
    std::array<engine::Vec2, 20> _pullOrigins{};
    /// The radii of the ellipse that a unit or a figure circles, and the centre of a figure's path.
    engine::Vec2 _orbitRadius{};
    engine::Vec2 _figureOrbitCentre{};
    /// The actor's colours while a path tints them, given back when it ends; none for an actor without a figure.
    std::optional<Palette> _savedPalette;
};

}  // namespace ember
