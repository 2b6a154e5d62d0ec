// The targets thrown about the screen, the hops to a landing point or a home, and the placements beside the target.

#include "script/scene/commands/unit_scatter_commands.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <fmt/format.h>

#include "core/util/game_util.h"
#include "data/battle/scene_request.h"
#include "engine/platform/random.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/action_type_helper.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/member_placement_commands.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

// The screen's size in the units of the slot positions. x runs from 0 at the left edge to 960 at
// the right, and y from 0 at the top to 540 at the bottom.
constexpr float kScreenWidth = 960;
constexpr float kScreenHeight = 540;
/// The two enemies' actions whose scatter leaves out the targets that were singled out or unaffected.
constexpr std::array kSparingActions{110, 89};
/// The edge that a leg runs to: the left, the right, the top or the bottom; the last leg runs home.
enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3, Home = 4 };

/// The landing key's case (0 to 11) for each word of `scene_keywords::kLandingKeys`.
constexpr std::array<int, 16> kLandingCases{0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 9, 10, 11};
/// The placement key that each case asks for, or none for the first two, and whether it takes the second offset.
struct LandingCase {
    std::string_view key;
    bool second = false;
};
// Indexed by the case from `kLandingCases`, so the two tables must stay in step. The word at index
// 3 has case 2, which takes the flip key with the first offset; the word at index 10 has case 6,
// which takes the second point key with the first offset.
constexpr std::array<LandingCase, 12> kLandingPlacements{{{"", false},
                                                          {"", true},
                                                          {EffectPlacementHelper::kFlipKey, false},
                                                          {EffectPlacementHelper::kFlipKey, true},
                                                          {EffectPlacementHelper::kPointKeys[0], false},
                                                          {EffectPlacementHelper::kPointKeys[0], true},
                                                          {EffectPlacementHelper::kPointKeys[1], false},
                                                          {EffectPlacementHelper::kPointKeys[2], false},
                                                          {scene_keywords::kNoSide, false},
                                                          {EffectPlacementHelper::kPointKeys[1], true},
                                                          {EffectPlacementHelper::kPointKeys[2], true},
                                                          {scene_keywords::kNoSide, true}}};
/// What the landing hop hands to the member's move poll after its frames: no offsets, then the arc's height.
constexpr std::string_view kLandingHopInfix = "_0_0_30_";
/// What a placement beside the target hands on after the unit: the middle of the target.
constexpr std::string_view kBesideSuffix = "_middle";
// `PlaceUnit` uses this anchor for the unit itself, and for the target when its command names no
// side. A landing hop without a side falls back on the next one.
constexpr int kPlacedAnchor = 2;
constexpr int kLandingAnchor = 1;
/// The render queues of a member placed in front: the first and the fifth member before the others.
constexpr int kRaisedFirstQueue = 2662;
constexpr int kRaisedFifthQueue = 2664;
constexpr int kRaisedQueue = 2660;

// A place beyond the end of the list counts as unset, so a mark list may be shorter than the
// target list that it runs beside.
bool FlagAt(const std::vector<bool>& flags, std::size_t place) {
    return place < flags.size() && flags[place];
}

bool Contains(const std::vector<int>& list, int value) {
    return std::ranges::find(list, value) != list.end();
}

float RandomAlong(float length) {
    return engine::Random::Shared().Range(0.0F, length);
}

// A random point on the given edge. One coordinate is set to exactly 0, 960 or 540, which lets
// `TurnAtEdge` test with plain equality where a unit is heading. A value outside the first three
// cases, `Home` included, gives a point on the bottom edge.
engine::Vec2 EdgePoint(Edge edge) {
    switch (edge) {
        case Edge::Left:
            return {0, RandomAlong(kScreenHeight)};
        case Edge::Right:
            return {kScreenWidth, RandomAlong(kScreenHeight)};
        case Edge::Top:
            return {RandomAlong(kScreenWidth), 0};
        default:
            return {RandomAlong(kScreenWidth), kScreenHeight};
    }
}

/// The next leg from the edge that the unit is heading to: across to the other side of the same pair of edges.
void TurnAtEdge(engine::Vec2& to, Edge edge) {
    // A unit heading for x = 0 that draws `Left` is sent to x = 960, since it is about to reach
    // that edge. One heading for (480, 0) that draws `Left` gets x = 0. The other coordinate is
    // drawn anew each time, and `Home` leaves the point as it was because the caller sets the
    // destination itself.
    switch (edge) {
        case Edge::Left:
            to.x = to.x == 0 ? kScreenWidth : 0;
            to.y = RandomAlong(kScreenHeight);
            break;
        case Edge::Right:
            to.x = to.x == kScreenWidth ? 0 : kScreenWidth;
            to.y = RandomAlong(kScreenHeight);
            break;
        case Edge::Top:
            to.y = to.y == 0 ? kScreenHeight : 0;
            to.x = RandomAlong(kScreenWidth);
            break;
        case Edge::Bottom:
            to.y = to.y == kScreenHeight ? 0 : kScreenHeight;
            to.x = RandomAlong(kScreenWidth);
            break;
        case Edge::Home:
            break;
    }
}

Edge DrawEdge() {
    // The number is cast straight to `Edge`, so the bounds and the enumerators' values must be
    // changed together. `StepScatter` accepts `Home` as a draw too, and then sends the unit to its
    // base position for that leg.
    return static_cast<Edge>(GameUtil::RandomRange(0, 4));
}

}  // namespace

// The names don't pair up by letter. `UnitScatterA` queues `UnitScatterAStep`, but
// `UnitScatterCStep` starts the hop that `UnitScatterD` polls, and `UnitScatterDStep` and
// `UnitScatterE` are the same placement without and with the raised render queue. A starter sets
// up the motion before it queues the poll that reads it.
void UnitScatterCommands::Register(CommandTable& table) {
    table.AddOnce(UnitScatterA, [this](const CommandArgs& args) { StartScatter(args); });
    table.AddPolled(UnitScatterAStep, [this](const CommandArgs& args) { return StepScatter(args); });
    table.AddOnce(UnitScatterC, [this](const CommandArgs& args) { StartLandingHop(args); });
    table.AddOnce(UnitScatterCStep, [this](const CommandArgs& args) { StartHop(args); });
    table.AddPolled(UnitScatterD, [this](const CommandArgs& args) { return StepHop(args); });
    table.AddOnce(UnitScatterDStep, [this](const CommandArgs& args) { PlaceUnit(args, false); });
    table.AddOnce(UnitScatterE, [this](const CommandArgs& args) { PlaceUnit(args, true); });
    table.AddOnce(UnitScatterEStep, [this](const CommandArgs& args) { PlaceBesideTarget(args); });
    table.AddOnce(UnitScatterF, [this](const CommandArgs& args) { SetUnitPose(args); });
}

// `place` is a position in the target list and in the mark lists beside it, while `unit` is the
// slot number found there. The actor and tag tests need the slot, the marks need the place.
bool UnitScatterCommands::Scatters(const SceneRequest& scene, std::size_t place, bool missedStays) const {
    const int unit = scene._targetSlots[place];
    if (missedStays && FlagAt(scene._targetMarkA, place)) {
        return false;
    }
    if (!scene._actorSlots.empty() && unit == scene._actorSlots.front()) {
        return false;
    }
    // The sparing rule needs both the scene kind and the code to match; the same code in a scene
    // of another kind scatters its targets as usual.
    if (scene._kind == SceneKind::EnemySkill &&
        std::ranges::find(kSparingActions, scene._code) != kSparingActions.end()) {
        return !_player.ParticipantHasTag(unit) && !FlagAt(scene._targetMarkB, place);
    }
    return true;
}

// Gives each scattered target a first leg from where it stands to a random edge, then queues the
// poll with the same text, so that `StepScatter` reads the same number of legs.
void UnitScatterCommands::StartScatter(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    args.Int(0);
    // All slots are checked before the loop below, which uses them as array indexes and changes
    // poses and positions.
    for (const int unit : scene._targetSlots) {
        SceneStage::CheckedSlot(unit);
    }
    for (std::size_t place = 0; place < scene._targetSlots.size(); ++place) {
        if (!Scatters(scene, place, true)) {
            continue;
        }
        const int unit = scene._targetSlots[place];
        const auto at = static_cast<std::size_t>(unit);
        const Edge edge = DrawEdge();
        // Poses are set just for units below `kSideSlots`; targets of the other side are moved
        // without a change of pose.
        if (unit < SceneStage::kSideSlots) {
            stage._unitStates[at] = Contains(scene._flaggedTargetsD, unit) ? kShieldedPose : kThrownPose;
        }
        motion._pullDestinations[at] = EdgePoint(edge);
        motion._pullOrigins[at] = stage._slotPositions[at];
    }
    // One counter drives all the targets, so their legs turn on the same pass. `StepScatter`
    // raises it before use, which makes the first pass number 1.
    motion._motionCounter = 0;
    _player.QueueCommand(std::string(SceneCommandText(UnitScatterAStep)), args.Text());
}

bool UnitScatterCommands::StepScatter(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    const int legs = args.Int(0);
    for (const int unit : scene._targetSlots) {
        SceneStage::CheckedSlot(unit);
    }
    const int pass = ++motion._motionCounter;
    // With 3 legs the poll lasts 24 passes: new legs start on passes 6, 12 and 18, the one on 18
    // leads home, and pass 24 ends it. With 0 legs no turn happens, and pass 6 puts the units back
    // straight away.
    if (pass >= kLegPasses * legs + kLegPasses) {
        for (std::size_t place = 0; place < scene._targetSlots.size(); ++place) {
            // The final placement sets the exact base position, which removes the rounding left by
            // the added steps. Missed targets are included here although they weren't moved.
            if (Scatters(scene, place, false)) {
                const auto at = static_cast<std::size_t>(scene._targetSlots[place]);
                stage._slotPositions[at] = engine::Vec2(stage._slotBasePositions[at]);
            }
        }
        return true;
    }
    for (std::size_t place = 0; place < scene._targetSlots.size(); ++place) {
        if (!Scatters(scene, place, true)) {
            continue;
        }
        const auto at = static_cast<std::size_t>(scene._targetSlots[place]);
        // The first leg gets five steps, on passes 1 to 5, so a unit turns one sixth short of its
        // first edge. Later legs also move on the pass that starts them and get their full six.
        if (pass % kLegPasses == 0) {
            Edge edge = DrawEdge();
            // The last turn overrides whatever was drawn, so the final leg leads to the base
            // position.
            if (pass == kLegPasses * legs) {
                edge = Edge::Home;
            }
            if (edge == Edge::Home) {
                motion._pullDestinations[at] = engine::Vec2(stage._slotBasePositions[at]);
            } else {
                TurnAtEdge(motion._pullDestinations[at], edge);
            }
            // The new leg starts from the unit's actual position, not from the old destination,
            // which it may not have reached.
            motion._pullOrigins[at] = stage._slotPositions[at];
        }
        // The origin stays fixed during a leg, so each pass adds the same sixth of the way.
        stage._slotPositions[at] +=
            (motion._pullDestinations[at] - motion._pullOrigins[at]) / static_cast<float>(kLegPasses);
    }
    return false;
}

// Prepares the member's move from its present position to the landing point and leaves the motion
// to the `UnitScatterB` poll. The fields read here are the landing word (0), the frames (1), the
// unit relative to the actor (5) and an optional side (6).
void UnitScatterCommands::StartLandingHop(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    if (args.Count() < 6) {
        throw ScriptError("a hop to a landing point needs six fields");
    }
    // Without a target the landing point is measured from slot 0.
    const int target = scene._targetSlots.empty() ? 0 : SceneStage::CheckedSlot(scene._targetSlots.front());
    args.Int(1);
    // The same unit as the move poll that carries the hop will read.
    const int unit = MemberPlacementCommands::ActorRelativeUnit(scene, args.Int(5));
    // The member move arrays have `kMemberSlots` entries, so this range check must come before the
    // unit is used as an index.
    if (unit < 0 || unit >= SharedMotion::kMemberSlots) {
        throw ScriptError(fmt::format("unit {} has no hop to a landing point", unit));
    }
    const bool sided = args.Count() > 6;
    const auto at = static_cast<std::size_t>(unit);
    motion._memberMoveFrom[at] = stage._slotPositions[at];
    SceneValue towards;
    towards.slot = target;
    towards.kind = sided ? SceneStage::ParseSideKeyword(args.Field(6)) : kLandingAnchor;
    const engine::Vec2 point = stage.GetPosition(towards, false, false);
    const auto word = std::ranges::find(scene_keywords::kLandingKeys, args.Field(0));
    if (word != scene_keywords::kLandingKeys.end()) {
        const int landing = kLandingCases[static_cast<std::size_t>(word - scene_keywords::kLandingKeys.begin())];
        const LandingCase& placement = kLandingPlacements[static_cast<std::size_t>(landing)];
        EffectPlacement result;
        // The effect placement is built just when there is a target; otherwise the offsets are
        // those of a default `EffectPlacement`.
        if (!scene._targetSlots.empty()) {
            result = EffectPlacementHelper::BuildResult(stage, scene, placement.key);
        }
        motion._memberMoveTo[at] = point + (placement.second ? result._offsetB : result._offsetA);
    }
    motion._memberMoveFrame[at] = 0;
    // With field 1 as 20 and field 5 as 3, the text after the prefix is "20_0_0_30_3", and a side
    // is added behind another underscore. The 30 in the infix repeats `kLandingHopHeight` as text,
    // so a change to one needs the other.
    std::string step =
        fmt::format("{}{}{}{}", scene_keywords::kApproachStepPrefix, args.Field(1), kLandingHopInfix, args.Field(5));
    if (sided) {
        step += "_" + args.Field(6);
    }
    _player.QueueCommand(std::string(SceneCommandText(UnitScatterB)), step);
}

void UnitScatterCommands::StartHop(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    // Fields 1 to 5 are the frames, the offset's x and y, the arc height and the unit. `StepHop`
    // reads them again on each pass from the same text.
    args.Int(1);
    args.Float(2);
    args.Float(3);
    args.Float(4);
    const auto at = static_cast<std::size_t>(SceneStage::CheckedSlot(args.Int(5)));
    // The unit's own base position is the goal when field 0 is the self word; any other word there
    // means the first target's.
    int home = static_cast<int>(at);
    if (args.Field(0) != scene_keywords::kSelf) {
        if (scene._targetSlots.empty()) {
            throw ScriptError("a hop to the target's home without a target");
        }
        home = SceneStage::CheckedSlot(scene._targetSlots.front());
    }
    // Origin, goal and counter are kept by unit, so hops of different units can run side by side.
    _hopOrigins[at] = stage._slotPositions[at];
    _hopTargets[at] = engine::Vec2(stage._slotBasePositions[static_cast<std::size_t>(home)]);
    _hopCounters[at] = 0;
    _player.QueueCommand(std::string(SceneCommandText(UnitScatterD)), args.Text());
}

bool UnitScatterCommands::StepHop(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int frames = args.Int(1);
    const engine::Vec2 offset(args.Float(2), args.Float(3));
    const float height = args.Float(4);
    const auto at = static_cast<std::size_t>(SceneStage::CheckedSlot(args.Int(5)));
    const int k = ++_hopCounters[at];
    // With 20 frames, passes 1 to 20 follow the arc and pass 21 sets the exact goal and ends the
    // poll. With 0 frames the first pass lands at once, and the arc isn't computed for a length of
    // zero.
    if (k > frames) {
        stage._slotPositions[at] = _hopTargets[at] + offset;
        return true;
    }
    stage._slotPositions[at] = SineArcPoint(_hopOrigins[at], _hopTargets[at] + offset, frames, k, height);
    return false;
}

void UnitScatterCommands::PlaceUnit(const CommandArgs& args, bool raise) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    // A target is required even when field 0 is the self word and the unit is placed by its own
    // position.
    if (scene._targetSlots.empty()) {
        throw ScriptError("a placement by the target without a target");
    }
    const int target = SceneStage::CheckedSlot(scene._targetSlots.front());
    const engine::Vec2 offset(args.Float(1), args.Float(2));
    const int unit = SceneStage::CheckedSlot(args.Int(3));
    const auto at = static_cast<std::size_t>(unit);
    // The unit's overlay placement is cleared and tied to the unit itself, whichever anchor its
    // new position comes from.
    SceneValue& own = stage._overlayPlacements[at];
    own = SceneValue{};
    own.slot = unit;
    own.kind = kPlacedAnchor;
    // The anchor to measure from: the first target, at the side in field 4 if there is one. The
    // self word replaces it whole with the unit's own placement, so a side given with that word
    // has no effect.
    SceneValue by;
    by.slot = target;
    by.kind = args.Count() > 4 ? SceneStage::ParseSideKeyword(args.Field(4)) : kPlacedAnchor;
    if (args.Field(0) == scene_keywords::kSelf) {
        by = own;
    }
    stage._slotPositions[at] = stage.GetPosition(by, false, false) + offset;
    if (!raise) {
        return;
    }
    if (CharacterSprite* sprite = stage.Sprite(unit); sprite != nullptr) {
        // Unit 0 gets queue 2662, unit 4 gets 2664 and the others 2660. A unit without a sprite is
        // still moved.
        sprite->SetRenderQueue(unit == 0 ? kRaisedFirstQueue : unit == 4 ? kRaisedFifthQueue : kRaisedQueue);
    }
}

void UnitScatterCommands::PlaceBesideTarget(const CommandArgs& args) {
    args.Int(1);
    engine::Vec2 offset{0, 0};
    const auto spot = std::ranges::find(scene_keywords::kBesideSpots, args.Field(0));
    // A word that isn't among the spots leaves the offset at zero, so the unit goes to the
    // target's middle itself. The spot's index selects its offset, so both lists must keep the
    // same order.
    if (spot != scene_keywords::kBesideSpots.end()) {
        offset = kBesideOffsets[static_cast<std::size_t>(spot - scene_keywords::kBesideSpots.begin())];
    }
    // After the prefix come the offset's x and y, the unit and the side, which `PlaceUnit` reads
    // as fields 1 to 4. The prefix therefore has to supply field 0 and the separator after it.
    _player.QueueCommand(
        std::string(SceneCommandText(UnitScatterDStep)),
        fmt::format("{}{}_{}_{}{}", scene_keywords::kApproachStepPrefix, CommandArgs::FormatFloat(offset.x),
                    CommandArgs::FormatFloat(offset.y), args.Field(1), kBesideSuffix));
}

void UnitScatterCommands::SetUnitPose(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int pose = args.Int(0);
    // The script's number is relative to the actor and is turned into a slot first; the check then
    // guards the array index.
    const int unit = SceneStage::CheckedSlot(MemberPlacementCommands::ActorRelativeUnit(stage.Current(), args.Int(1)));
    stage._unitStates[static_cast<std::size_t>(unit)] = pose;
}

}  // namespace ember
