// Shots laid as rows of sprites: trails and chains.

#include "script/scene/commands/shot_trail_commands.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/slot_requests.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

// The second number is a height above the unit's position: Raised subtracts it, so a member at
// 100, 300 gets the point 109, 278.
constexpr engine::Vec2 kMemberPoint{9, 22};
constexpr engine::Vec2 kEnemyPoint{5, 50};
constexpr int kShotAnchor = 1;
/// A trail past a dodge runs on three lengths more.
constexpr float kMissedReach = 3;
/// The sprite whose chain ends lower on its targets, and the one whose chain from a member to a member, for one
/// action, lays a piece every frame from its very start.
constexpr int kLowChain = 61;
// Added to y, and so lower on the screen. The value for an enemy actor below takes precedence over
// this one.
constexpr float kLowChainOnMembers = 80;
constexpr float kLowChainFromEnemy = 30;
constexpr int kLowChainActorLift = -12;
constexpr int kActorChainLift = 20;
constexpr int kMemberChainReach = 9;
constexpr int kStartChain = 98;
constexpr int kStartChainAction = 53;
constexpr engine::Vec2 kStartChainShift{32, -48};

engine::Vec2 SidePoint(int slot) {
    return IsMember(slot) ? kMemberPoint : kEnemyPoint;
}

/// A unit's point raised by its side's offset.
engine::Vec2 Raised(engine::Vec2 point, engine::Vec2 offset) {
    return {point.x + offset.x, point.y - offset.y};
}

// One missed target is enough to count the whole scene as missed.
bool AnyMissed(const SceneRequest& scene) {
    return std::ranges::any_of(scene._targetMarkA, [](bool missed) { return missed; });
}

}  // namespace

void ShotTrailCommands::Register(CommandTable& table) {
    table.AddOnce(ShotTrail, [this](const CommandArgs& args) { StartShotTrail(args, false); });
    table.AddOnce(ShotTrailAimed, [this](const CommandArgs& args) { StartShotTrail(args, true); });
    table.AddPolled(ShotTrailStep, [this](const CommandArgs& args) { return StepShotTrail(args, false); });
    table.AddPolled(ShotTrailAimedStep, [this](const CommandArgs& args) { return StepShotTrail(args, true); });
    table.AddOnce(TargetChain, [this](const CommandArgs& args) { StartTargetChain(args); });
    table.AddPolled(TargetChainStep, [this](const CommandArgs& args) { return StepTargetChain(args); });
}

// An aimed trail may ask for only half of the sprite slots, because a miss doubles its pieces: 10
// become 20. Start and step both count through here, so the limit is checked at the start and the
// step divides the path by the doubled number.
int ShotTrailCommands::TrailPieces(const CommandArgs& args, bool aimed) const {
    const int pieces = args.Int(1);
    const int most = aimed ? SceneStage::kSpriteSlotCount / 2 : SceneStage::kSpriteSlotCount;
    if (pieces < 1 || pieces > most) {
        throw ScriptError(fmt::format("a trail lays 1 to {} pieces, not {}", most, pieces));
    }
    return aimed && AnyMissed(_player.Stage().Current()) ? 2 * pieces : pieces;
}

void ShotTrailCommands::StartShotTrail(const CommandArgs& args, bool aimed) {
    const SceneStage& stage = _player.Stage();
    args.Index(0, TextStyleTables::kModelCountB);
    // Called for its check alone, so a bad count throws before anything is changed.
    TrailPieces(args, aimed);
    const float x = args.Float(2);
    const float y = args.Float(3);
    const std::string& word = args.Field(4);
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    // An aimed trail needs a target whatever its word is.
    const bool needsTarget = aimed || word == scene_keywords::kSelf || word == scene_keywords::kTarget;
    if (needsTarget && target < 0) {
        throw ScriptError("a trail needs a target");
    }
    _shotFrame = 0;
    const engine::Vec2 actorPoint = Raised(stage._slotPositions[static_cast<std::size_t>(actor)], SidePoint(actor));
    if (word == scene_keywords::kSelf || word == scene_keywords::kTarget) {
        const int checked = SceneStage::CheckedSlot(target);
        const engine::Vec2 targetPoint =
            Raised(stage._slotPositions[static_cast<std::size_t>(checked)], SidePoint(checked));
        // The word names the end of the trail: kSelf runs from the target to the actor, kTarget
        // from the actor to the target. The script's x and y shift only that end.
        if (word == scene_keywords::kSelf) {
            _shotFrom = targetPoint;
            _shotTo = actorPoint + engine::Vec2{x, y};
        } else {
            _shotFrom = actorPoint;
            _shotTo = targetPoint + engine::Vec2{x, y};
        }
    }
    // Aiming replaces both points set above, so the word and the script's x and y have no say in
    // an aimed trail's path.
    if (aimed) {
        // The actor's height is used at both ends, also when the target is on the other side.
        const int lift = static_cast<int>(SidePoint(actor).y);
        _shotFrom = stage.GetPosition(AnchorRequest(actor, kShotAnchor, {0, lift}), IsMember(actor), false);
        const engine::Vec2 end =
            stage.GetPosition(AnchorRequest(SceneStage::CheckedSlot(target), kShotAnchor, {0, lift}), false, false);
        // The offset is added before the stretch and taken off after it. Without a miss the two
        // cancel out; with one, the offset still bends the longer path. Leaving it aside, a trail
        // from 100 to 200 that missed runs on to 500.
        _shotTo = end + SceneScriptPlayer::kAimOffset;
        if (AnyMissed(stage.Current())) {
            _shotTo += (_shotTo - _shotFrom) * kMissedReach;
        }
        _shotTo -= SceneScriptPlayer::kAimOffset;
    }
    _player.QueueCommand(std::string(SceneCommandText(aimed ? ShotTrailAimedStep : ShotTrailStep)), args.Text());
}

// Lays at most one piece a poll, into the slot of the same number, and then looks over the pieces
// laid so far. The trail lasts until its last piece is gone, not merely until that piece is laid.
bool ShotTrailCommands::StepShotTrail(const CommandArgs& args, bool aimed) {
    SceneStage& stage = _player.Stage();
    const int sprite = args.Index(0, TextStyleTables::kModelCountB);
    const int pieces = TrailPieces(args, aimed);
    const int laid = _shotFrame;
    if (laid < pieces) {
        _shotFrame = laid + 1;
        DisplayObject& piece = stage.PutSlot(laid);
        if (piece.CreateModel(SceneModelPath(TextStyleTables::ModelNameB(sprite)))) {
            // Counting from laid + 1 leaves the start point empty and puts the last piece on the
            // end: 4 pieces from 0 to 100 stand at 25, 50, 75 and 100.
            const engine::Vec2 point =
                _shotFrom + (_shotTo - _shotFrom) / static_cast<float>(pieces) * static_cast<float>(laid + 1);
            piece.SetPosition(point.x, point.y);
            piece.SetVisible(true);
            piece.SetLoop(false);
            piece.PlayAnimation(0);
        }
    }
    for (int j = 0; j < _shotFrame; ++j) {
        auto& slot = stage._slots[static_cast<std::size_t>(j)];
        // The last piece, once laid, ends the trail when it has played, or when something else put it away.
        if (!slot) {
            if (j == pieces - 1) {
                return true;
            }
            continue;
        }
        // The release must come first in this test. With the index first, the earlier pieces would
        // never be released here, because the second half would be skipped for them.
        if (ReleaseWhenPlayed(slot) && j == pieces - 1) {
            return true;
        }
    }
    return false;
}

// Works out the two ends of one chain for each target and queues the step that lays them. The ends
// go into the player's shared motion, where LayChainPieces reads them.
void ShotTrailCommands::StartTargetChain(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    const int sprite = args.Index(0, TextStyleTables::kModelCountB);
    const int pieces = args.Int(1);
    const float x = args.Float(2);
    const float y = args.Float(3);
    args.Float(4);
    const std::string& word = args.Field(5);
    if (pieces < 1 || pieces > kChainPieces) {
        throw ScriptError(fmt::format("a chain lays 1 to {} pieces, not {}", kChainPieces, pieces));
    }
    const std::vector<int>& targets = scene._targetSlots;
    if (targets.size() > static_cast<std::size_t>(kChainTargets)) {
        throw ScriptError(fmt::format("a chain reaches at most {} targets", kChainTargets));
    }
    // Checks all slots before any shared motion is touched.
    for (const int target : targets) {
        SceneStage::CheckedSlot(target);
    }
    const int actor = stage.ActorSlot();
    const bool actorWord = word == scene_keywords::kSelf;
    motion._moveFrame = 0;
    _chainPieces = 0;
    _chainFromStart = false;
    // The first target's side decides the offset for all targets, even if a later one stands on
    // the other side.
    const bool memberFirst = !targets.empty() && IsMember(targets.front());
    const int requestX = static_cast<int>(x + (memberFirst ? kMemberPoint.x : 0));
    const int requestY = static_cast<int>(y + (memberFirst ? kMemberPoint.y : 0));
    const int kind = ClassifyId(static_cast<int>(scene._kind), 1, sprite);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const int target = targets[i];
        stage._overlayPlacements[i] = AnchorRequest(target, kind, {requestX, requestY});
        engine::Vec2 point = stage.GetPosition(stage._overlayPlacements[i], IsMember(target), false);
        // With kSelf the chains start at the targets and meet at the actor, so each start is kept
        // by target and the end is _moveTo. Otherwise they leave the actor at _moveFrom, and each
        // end is kept by target.
        if (actorWord) {
            if (scene._kind == SceneKind::AllySkill && sprite == kStartChain && IsMember(target) && IsMember(actor) &&
                scene._code == kStartChainAction) {
                _chainFromStart = true;
                point += kStartChainShift;
            }
            motion._slotMoveFrom[i] = point;
        } else {
            // The actor's side is tested first, so an enemy's chain on a member is lowered by 30
            // and not by 80.
            if (sprite == kLowChain && !IsMember(actor)) {
                point.y += kLowChainFromEnemy;
            } else if (sprite == kLowChain && IsMember(target)) {
                point.y += kLowChainOnMembers;
            }
            motion._slotMoveTo[i] = point;
        }
    }
    // An enemy actor gets no offset of its own. A member's is 9 across and 20 up, or -12 for the
    // low chain.
    int actorX = IsMember(actor) ? kMemberChainReach : 0;
    int actorY = IsMember(actor) ? (sprite == kLowChain ? kLowChainActorLift : kActorChainLift) : 0;
    // This sprite also shifts the actor's end by the script's x and y, cut to whole numbers.
    if (sprite == kStartChain) {
        actorX += static_cast<int>(x);
        actorY -= static_cast<int>(y);
    }
    const engine::Vec2 actorEnd =
        stage.GetPosition(AnchorRequest(actor, kind, {actorX, actorY}), IsMember(actor), false);
    if (actorWord) {
        motion._moveTo = actorEnd;
    } else {
        motion._moveFrom = actorEnd;
    }
    _player.QueueCommand(std::string(SceneCommandText(TargetChainStep)), args.Text());
}

bool ShotTrailCommands::StepTargetChain(const CommandArgs& args) {
    SharedMotion& motion = _player.Motion();
    args.Index(0, TextStyleTables::kModelCountB);
    const int pieces = args.Int(1);
    args.Float(4);
    args.Field(5);
    if (pieces < 1 || pieces > kChainPieces) {
        throw ScriptError(fmt::format("a chain lays 1 to {} pieces, not {}", kChainPieces, pieces));
    }
    // A missing, zero or negative interval becomes 1, which also keeps the remainder below from
    // dividing by zero.
    const int interval = args.Has(6) && args.Int(6) > 0 ? args.Int(6) : 1;
    const int frame = motion._moveFrame;
    // With 4 pieces and an interval of 3 the frames run from 0 to 11, and pieces are laid on 0, 3,
    // 6 and 9. After that the step only waits for the pieces to play.
    if (frame < pieces * interval) {
        motion._moveFrame = frame + 1;
        // A chain that lays every frame stops at its last piece, whatever its interval.
        if ((frame % interval == 0 || _chainFromStart) && _chainPieces < pieces) {
            LayChainPieces(args, pieces);
        }
    }
    return CheckChainPieces(pieces);
}

// Lays the next piece of every chain in the same poll, so one counter serves all targets.
void ShotTrailCommands::LayChainPieces(const CommandArgs& args, int pieces) {
    SceneStage& stage = _player.Stage();
    const SharedMotion& motion = _player.Motion();
    const int sprite = args.Int(0);
    const float height = args.Float(4);
    const std::string& word = args.Field(5);
    const int laid = ++_chainPieces;
    // An ordinary chain of 4 puts its pieces at 1/4, 2/4, 3/4 and the end. One from the start puts
    // them at 0, 1/4, 2/4 and 3/4 and stops short of the end.
    const int along = _chainFromStart ? laid - 1 : laid;
    const std::size_t count = std::min(stage.Current()._targetSlots.size(), static_cast<std::size_t>(kChainTargets));
    const auto n = static_cast<float>(pieces);
    const auto q = static_cast<float>(along);
    for (std::size_t i = 0; i < count; ++i) {
        engine::Vec2 base{};
        engine::Vec2 step{};
        if (word == scene_keywords::kSelf) {
            base = motion._slotMoveFrom[i];
            step = (motion._moveTo - motion._slotMoveFrom[i]) / n;
        } else if (word == scene_keywords::kTarget) {
            base = motion._moveFrom;
            step = (motion._slotMoveTo[i] - motion._moveFrom) / n;
        } else {
            continue;
        }
        // Each target owns a block of kChainPieces slots. The third piece of the second target
        // goes into slot kChainPieces + 2, and the limit on pieces keeps the blocks apart.
        DisplayObject& piece = stage.PutSlot(static_cast<int>(i) * kChainPieces + laid - 1);
        if (piece.CreateModel(SceneModelPath(TextStyleTables::ModelNameB(sprite)))) {
            piece.SetScale(1, 1);
            // Half a sine wave bends the chain upwards. With a height of 40 and 4 pieces the lifts
            // are about 28.3, 40, 28.3 and 0, so the last piece still lands on the end point.
            const float lift = height * std::sin(std::numbers::pi_v<float> / n * q);
            piece.SetPosition(base.x + step.x * q, base.y + step.y * q - lift);
            piece.SetVisible(true);
            piece.SetLoop(false);
            piece.PlayAnimation(0);
        }
    }
}

// Looks only at the newest piece of each target's chain, and returns true once the whole effect is
// over and its slots are released.
bool ShotTrailCommands::CheckChainPieces(int pieces) {
    SceneStage& stage = _player.Stage();
    // Keeps the slot index below from going under zero when no piece has been laid yet.
    if (_chainPieces < 1) {
        return false;
    }
    const std::size_t count = std::min(stage.Current()._targetSlots.size(), static_cast<std::size_t>(kChainTargets));
    // Without targets there is no piece to wait for, so the chain ends as soon as its count is
    // full.
    bool ended = count == 0 && _chainPieces == pieces;
    for (std::size_t i = 0; i < count && !ended; ++i) {
        DisplayObject* newest = stage._slots[i * kChainPieces + static_cast<std::size_t>(_chainPieces) - 1].get();
        // A piece that is missing or draws nothing counts as played.
        if (newest != nullptr && newest->HasModel()) {
            if (!newest->IsAnimationDone()) {
                continue;
            }
            newest->SetVisible(false);
        }
        // A played piece ends the chain only when it was the last one to lay. The loop then stops,
        // so the first target whose last piece has played ends the effect for all of them.
        ended = _chainPieces == pieces;
    }
    if (!ended) {
        return false;
    }
    // Releases the full block of each target, including pieces that are still playing.
    for (std::size_t j = 0; j < count; ++j) {
        for (int k = 0; k < pieces; ++k) {
            stage.ReleaseSlot(static_cast<int>(j) * kChainPieces + k);
        }
    }
    // With the count back at 0, a further check returns false at its first test instead of ending
    // a second time.
    _chainPieces = 0;
    _chainFromStart = false;
    return true;
}

}  // namespace ember
