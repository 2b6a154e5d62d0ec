// Effects flown on an arc that fly on past a target that dodged.

#include "script/scene/commands/effect_arc_shot_commands.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/util/game_util.h"
#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/action_type_helper.h"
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

// Each flight is a start command that works out its two end points, shows the shot at the first
// one and queues a step command with the same argument text; the step is then polled until it
// returns true. The large and the animation shots keep their models in the two model caches and
// share one pair of points and one frame counter in the player's SharedMotion, so they must not
// overlap. Slot shots keep model, points and counter per stage slot and can fly side by side. A
// marked target stretches the flight of certain effects, which carries them on beyond the end
// point.
constexpr glm::ivec2 kMemberPoint{0, 22};
constexpr glm::ivec2 kEnemyPoint{5, 50};
constexpr glm::ivec2 kMemberAnimationTarget{9, 22};
// Size of the first set's shots and of the slot shots; a negated x factor turns the shot about.
constexpr float kLargeScale = 2.25F;
/// Effects of the first set that a member's blow on a member turns about, and those that fly past a dodge.
constexpr std::array kTurnedOnAllies{8, 45, 119};
constexpr std::array kOvershooting{8, 112, 119};
// Shots that take the aim offset when a party action listed in kAimedActions sends them at an
// enemy.
constexpr std::array kAimedEffects{8, 45, 117, 119};
/// The axe: its party actions 141 and 130 aim at the target's top.
constexpr int kAxe = 8;
constexpr std::array kTopAimedActions{141, 130};
constexpr int kTopAnchor = 2;
/// The enemies' bolt lands a little higher and flies twice as far again.
constexpr int kBolt = 112;
constexpr float kBoltLift = 10;
/// The spark that does not wait for its animation at the end, and holds it while it flies past.
constexpr int kSpark = 119;
constexpr int kHeldFramesFromEnd = 2;
/// The second set's sprite that ends as soon as it has played against a dodge.
constexpr int kSpecialSprite = 90;
constexpr int kSpecialQueue = 2661;
constexpr engine::Vec2 kSpecialNearShift{16, 13};
constexpr int kLowShotQueue = 2661;
// Extra x that carries a low slot shot further when its target is an enemy.
constexpr float kLowShotReach = 30;
/// The sprite whose shot back at an enemy actor ends higher.
constexpr int kRaisedReturn = 44;
constexpr float kRaisedReturnLift = 8;

// A template because the lists are arrays of different lengths, each a type of its own.
template <typename List>
bool Holds(const List& list, int value) {
    return std::ranges::find(list, value) != list.end();
}

// The starts call this before they touch a model, a motion or a place request, so an action
// without targets throws and leaves those as they were.
int NeededTarget(const SceneStage& stage) {
    const int target = stage.FirstTarget();
    if (target < 0) {
        throw ScriptError("an arc shot needs a target");
    }
    return SceneStage::CheckedSlot(target);
}

/// The point t of the way, stretched m times, with a sine lift; a flight without frames stands at its end.
engine::Vec2 Flight(engine::Vec2 from, engine::Vec2 to, int frame, int delay, int last, float m, float height) {
    // Without this check a last frame equal to the delay would divide by zero. A step gets here
    // with such values only when m is above 1, as otherwise its check for the last frame catches
    // them first.
    if (last - delay <= 0) {
        return to;
    }
    // t is not capped at 1. With delay 10 and last 30, frame 20 gives 0.5 and frame 30 gives 1,
    // and a stretched flight goes on to frame 60 with t 2.5.
    const float t = static_cast<float>(frame - delay) / static_cast<float>(last - delay);
    // The sine is negative for t between 0 and 1, so a positive height lifts the shot towards
    // smaller y, by the full height at t 0.5. With m 2 the way is doubled but the lift is not: the
    // shot is level with the end point at t 0.5 and twice as far at t 1, after which the sine
    // changes sign and the arc dips below the line.
    return from + (to - from) * t * m + engine::Vec2{0, height * std::sin(-std::numbers::pi_v<float> * t)};
}

}  // namespace

// The starts run once and the steps are polled. Each start queues its step by command name, so
// both halves must be registered; the plain and the low slot shot share one step.
void EffectArcShotCommands::Register(CommandTable& table) {
    table.AddOnce(LargeEffectArcShot, [this](const CommandArgs& args) { StartLargeEffectArcShot(args); });
    table.AddPolled(LargeEffectArcShotStep, [this](const CommandArgs& args) { return StepLargeEffectArcShot(args); });
    table.AddOnce(AnimationArcShot, [this](const CommandArgs& args) { StartAnimationArcShot(args); });
    table.AddPolled(AnimationArcShotStep, [this](const CommandArgs& args) { return StepAnimationArcShot(args); });
    table.AddOnce(SlotLargeArcShot, [this](const CommandArgs& args) { StartSlotLargeArcShot(args, false); });
    table.AddOnce(SlotLargeArcShotLow, [this](const CommandArgs& args) { StartSlotLargeArcShot(args, true); });
    table.AddPolled(SlotLargeArcShotStep, [this](const CommandArgs& args) { return StepSlotLargeArcShot(args); });
}

// True if one target of the action is marked, whichever it is, so in an action on several targets
// a single dodge changes the shot for all. An empty list gives false.
bool EffectArcShotCommands::SomeTargetMissed() const {
    const std::vector<bool>& marks = _player.Stage().Current()._targetMarkA;
    return std::ranges::any_of(marks, [](bool missed) { return missed; });
}

void EffectArcShotCommands::StartLargeEffectArcShot(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    // Delay, last frame and end offset play no part in the start; the step reads them again from
    // the same text.
    args.Int(0);
    args.Int(1);
    args.Float(2);
    args.Float(3);
    const float height = args.Float(4);
    const int effect = args.Index(5, TextStyleTables::kModelCountA);
    const std::string& word = args.Field(6);
    const int actor = stage.ActorSlot();
    const int target = NeededTarget(stage);
    const bool near = IsMember(actor);
    const bool targetNear = IsMember(target);
    DisplayObject& shot = GetCachedAnimation(effect);
    // Kept in a member because the sign may be turned below, and the step could not learn that
    // from the argument text.
    _moveArc = height;
    // A member's shot is turned only for the listed effects under the action's mirror rule. An
    // enemy's shot is turned unless the skill scope is 2 and the target is an enemy too.
    const bool mirrored = near ? ActionTypeHelper::MatchesRule(scene) && Holds(kTurnedOnAllies, effect)
                               : stage.GetSkillScope() != 2 || targetNear;
    const int kind = ClassifyId(static_cast<int>(scene._kind), 0, effect);
    const engine::Vec2 actorPoint =
        stage.GetPosition(AnchorRequest(actor, kind, near ? kMemberPoint : kEnemyPoint), near, false);
    // For these two actions the top anchor replaces the classified kind in the target's request;
    // the actor's request keeps the kind.
    const bool topAimed = effect == kAxe && scene._kind == SceneKind::AllySkill && Holds(kTopAimedActions, scene._code);
    engine::Vec2 targetPoint =
        stage.GetPosition(AnchorRequest(target, topAimed ? kTopAnchor : kind, targetNear ? kMemberPoint : kEnemyPoint),
                          targetNear, false);
    // The self word flies the shot back from target to actor, the target word from actor to
    // target. Any other word leaves the points of the flight before in place.
    if (word == scene_keywords::kSelf) {
        motion._moveFrom = targetPoint;
        motion._moveTo = actorPoint;
    } else if (word == scene_keywords::kTarget) {
        if (!targetNear && scene._kind == SceneKind::AllySkill && Holds(kAimedActions, scene._code) &&
            Holds(kAimedEffects, effect)) {
            targetPoint += SceneScriptPlayer::kAimOffset;
        }
        motion._moveFrom = actorPoint;
        motion._moveTo = targetPoint;
        if (scene._kind == SceneKind::EnemySkill && effect == kBolt) {
            motion._moveTo.y -= kBoltLift;
        }
    }
    // Turning the sign bends the arc to the other side of the straight line, with the same end
    // points.
    if (args.Count() > 7 && args.Field(7) == scene_keywords::kEitherSide && GameUtil::RandomRange(0, 2) == 1) {
        _moveArc = -_moveArc;
    }
    if (shot.HasModel()) {
        shot.SetScale(mirrored ? -kLargeScale : kLargeScale, kLargeScale);
        shot.SetPosition(motion._moveFrom.x, motion._moveFrom.y);
        shot.SetVisible(true);
        // The first set plays animation 0 for a dodge and 1 for a hit, the reverse of the special
        // sprite in the animation shot.
        shot.PlayAnimation(SomeTargetMissed() ? 0 : 1);
    }
    motion._moveFrame = 0;
    // Queued even when the shot has no model; the step then clears the cache entry and ends at
    // once.
    _player.QueueCommand(std::string(SceneCommandText(LargeEffectArcShotStep)), args.Text());
}

bool EffectArcShotCommands::StepLargeEffectArcShot(const CommandArgs& args) {
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = _player.Stage().Current();
    const int delay = args.Int(0);
    const int last = args.Int(1);
    const engine::Vec2 offset{args.Float(2), args.Float(3)};
    const int effect = args.Index(5, TextStyleTables::kModelCountA);
    // m stretches both the way and the number of frames. A dodged axe gets 2, an enemy's bolt 2
    // when it hits and 4 when it is dodged; with last 30 those fly until frame 60 and frame 120.
    int m = 1;
    if (Holds(kOvershooting, effect) && SomeTargetMissed()) {
        m = 2;
    }
    if (effect == kBolt && scene._kind == SceneKind::EnemySkill) {
        m *= 2;
    }
    // A reference to the cache's own entry, so that the resets below empty the cache and not a
    // local copy.
    auto& entry = TextStyleTables::ModelCacheA[static_cast<std::size_t>(effect)];
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    const int frame = ++motion._moveFrame;
    // The shot stands visible at its start for the delay; with delay 10 it first moves on frame
    // 11.
    if (frame <= delay) {
        return false;
    }
    // This start stores the bare target or actor point, so the offset is added on every poll. The
    // animation shot adds its offset once, in the start.
    const engine::Vec2 end = motion._moveTo + offset;
    if (frame > last * m) {
        // An unstretched shot is set on its end point, which also covers a last frame no later
        // than the delay, where no flight was drawn. One stretched to 2 stays where it flew to, as
        // the end point lies behind it.
        if (m != 2) {
            entry->SetPosition(end.x, end.y);
        }
        // Other effects stay until their animation is done. The spark may have been paused short
        // of its end below, and waiting for it could keep the step from ever finishing.
        if (effect != kSpark && !entry->IsAnimationDone()) {
            return false;
        }
        entry->SetVisible(false);
        entry->Release();
        entry.reset();
        return true;
    }
    const engine::Vec2 point = Flight(motion._moveFrom, end, frame, delay, last, static_cast<float>(m), _moveArc);
    entry->SetPosition(point.x, point.y);
    if (effect == kSpark && m == 2) {
        // With an end frame of 20 the animation is held at frame 18, so the spark is still drawn
        // while it flies past the target.
        const int held = entry->GetEndFrame() - kHeldFramesFromEnd;
        if (entry->GetFrame() >= held) {
            entry->SetFrame(held);
            entry->SetPaused(true);
        }
    }
    return false;
}

void EffectArcShotCommands::StartAnimationArcShot(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    args.Int(0);
    args.Int(1);
    args.Float(4);
    // The end offset is cut to whole pixels towards zero: 12.7 becomes 12 and -12.7 becomes -12.
    const auto endX = static_cast<float>(static_cast<int>(args.Float(2)));
    const auto endY = static_cast<float>(static_cast<int>(args.Float(3)));
    const int sprite = args.Index(5, TextStyleTables::kModelCountB);
    const std::string& word = args.Field(6);
    // The optional start offset counts only when both of its fields are given.
    const engine::Vec2 start = args.Count() > 8 ? engine::Vec2{args.Float(7), args.Float(8)} : engine::Vec2{};
    const int actor = stage.ActorSlot();
    const int target = NeededTarget(stage);
    const bool special = sprite == kSpecialSprite;
    const bool rule = ActionTypeHelper::MatchesRule(scene);
    DisplayObject& shot = GetCachedAnimationAlt(sprite);
    glm::ivec2 actorOffset = kEnemyPoint;
    // An enemy's shot is turned about by default. It keeps its drawn direction for the special
    // sprite under the mirror rule, or for a listed sprite aimed at another enemy.
    float scaleX = -1;
    if (IsMember(actor)) {
        const engine::Vec2 offset = TextStyleTables::GetCharOffset(sprite, 1, 1);
        actorOffset = {static_cast<int>(offset.x), static_cast<int>(offset.y)};
        scaleX = special && rule ? -1.0F : 1.0F;
    } else if ((special && rule) || (!IsMember(target) && Holds(kUnmirroredAnimations, sprite))) {
        scaleX = 1;
    }
    const int kind = ClassifyId(static_cast<int>(scene._kind), 1, sprite);
    SceneValue actorRequest = AnchorRequest(actor, kind, actorOffset);
    const SceneValue targetRequest =
        AnchorRequest(target, kind, IsMember(target) ? kMemberAnimationTarget : kEnemyPoint);
    engine::Vec2 targetPoint = stage.GetPosition(targetRequest, !special && IsMember(target), false);
    engine::Vec2 actorPoint = stage.GetPosition(actorRequest, IsMember(actor), false);
    if (word == scene_keywords::kSelf) {
        motion._moveFrom = targetPoint + start;
        if (special) {
            actorPoint = stage.GetPosition(actorRequest, false, false);
        } else if (scene._kind == SceneKind::AllySkill && sprite == kRaisedReturn) {
            actorPoint.y -= kRaisedReturnLift;
        }
        motion._moveTo = {actorPoint.x + endX, actorPoint.y + endY};
    } else if (word == scene_keywords::kTarget) {
        if (special && IsMember(target)) {
            targetPoint += kSpecialNearShift;
        }
        motion._moveTo = {targetPoint.x + endX, targetPoint.y + endY};
        // The start takes the end's x offset as well, so x moves both ends of the flight while y
        // moves the far end alone. For an enemy actor and an end x of 12 the request's offset goes
        // from 5 to 17.
        actorRequest.offsetX = actorOffset.x + static_cast<int>(endX);
        motion._moveFrom = stage.GetPosition(actorRequest, IsMember(actor), false) + start;
    }
    if (shot.HasModel()) {
        shot.SetScale(scaleX, 1);
        shot.SetPosition(motion._moveFrom.x, motion._moveFrom.y);
        shot.SetRenderQueue(special ? kSpecialQueue : stage_queues::kEffect);
        shot.SetVisible(true);
        // Only the first target's mark counts here, not that of any target as in the other two
        // shots.
        shot.PlayAnimation(special && _player.ParticipantHasMarkA(target) ? 1 : 0);
    }
    motion._moveFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(AnimationArcShotStep)), args.Text());
}

bool EffectArcShotCommands::StepAnimationArcShot(const CommandArgs& args) {
    SharedMotion& motion = _player.Motion();
    const int delay = args.Int(0);
    const int last = args.Int(1);
    const float height = args.Float(4);
    const int sprite = args.Index(5, TextStyleTables::kModelCountB);
    auto& entry = TextStyleTables::ModelCacheB[static_cast<std::size_t>(sprite)];
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    int m = 1;
    const int target = _player.Stage().FirstTarget();
    // The target is tested again because the step, unlike the start, does not throw when there is
    // none.
    if (sprite == kSpecialSprite && target >= 0 && _player.ParticipantHasMarkA(target)) {
        // Tested before the frame count, so a dodged special sprite ends with its animation even
        // in mid-flight or during the delay.
        if (entry->IsAnimationDone()) {
            entry->Release();
            entry.reset();
            return true;
        }
        m = 2;
    }
    const int frame = ++motion._moveFrame;
    if (frame <= delay) {
        return false;
    }
    if (frame > last * m) {
        if (m != 2) {
            entry->SetPosition(motion._moveTo.x, motion._moveTo.y);
        }
        return ReleaseWhenPlayed(entry);
    }
    const engine::Vec2 point =
        Flight(motion._moveFrom, motion._moveTo, frame, delay, last, static_cast<float>(m), height);
    entry->SetPosition(point.x, point.y);
    return false;
}

void EffectArcShotCommands::StartSlotLargeArcShot(const CommandArgs& args, bool low) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    const float dx = args.Float(2);
    const float dy = args.Float(3);
    const int effect = args.Index(5, TextStyleTables::kModelCountA);
    // Without a slot field nothing is shown and no step is queued.
    if (args.Count() < 8) {
        return;
    }
    args.Int(0);
    args.Int(1);
    args.Float(4);
    const std::string& word = args.Field(6);
    // The slot keeps its place request too, of which there are twenty.
    const int slot = args.Index(7, SceneStage::kSlotCount);
    const int actor = stage.ActorSlot();
    const int target = NeededTarget(stage);
    const bool near = IsMember(actor);
    const bool targetNear = IsMember(target);
    const bool rule = ActionTypeHelper::MatchesRule(scene);
    const glm::ivec2 actorOffset = near ? kMemberPoint : kEnemyPoint;
    const glm::ivec2 targetOffset = targetNear ? kMemberPoint : kEnemyPoint;
    const bool flipped = effect == kAxe && rule;
    const auto index = static_cast<std::size_t>(slot);
    // A reference into the stage, cleared first so that nothing from the slot's previous shot
    // remains in it.
    SceneValue& request = stage._overlayPlacements[index];
    request = {};
    request.kind = ClassifyId(static_cast<int>(scene._kind), 0, effect);
    // Each call overwrites the slot's request, so the order matters: the request left on the stage
    // is that of the second call, the end of the flight.
    const auto place = [&](int unit, glm::ivec2 offset, bool apply) {
        request.slot = unit;
        request.offsetX = offset.x;
        request.offsetY = offset.y;
        return stage.GetPosition(request, apply, false);
    };
    if (word == scene_keywords::kSelf) {
        motion._slotMoveFrom[index] = place(target, targetOffset, targetNear);
        // The offset goes into the request here and is cut to whole pixels together with the
        // unit's own: a dx of 2.5 on an enemy's 5 gives 7. The target word adds dx and dy uncut,
        // after the position is found.
        motion._slotMoveTo[index] = place(actor,
                                          {static_cast<int>(dx + static_cast<float>(actorOffset.x)),
                                           static_cast<int>(dy + static_cast<float>(actorOffset.y))},
                                          near);
    } else if (word == scene_keywords::kTarget) {
        motion._slotMoveFrom[index] = place(actor, actorOffset, near);
        engine::Vec2 end{};
        if (targetNear) {
            end = place(target, targetOffset, true);
            if (low && rule) {
                end.x += static_cast<float>(stage.GetSlotDimension(target, 2, false));
            }
        } else {
            // Every slot shot at an enemy takes the aim offset, with no test of action or effect
            // as in the large shot.
            end = place(target, targetOffset, false) + SceneScriptPlayer::kAimOffset;
            if (low) {
                end.x += kLowShotReach;
            }
        }
        motion._slotMoveTo[index] = end + engine::Vec2{dx, dy};
    }
    DisplayObject& shot = stage.PutSlot(slot);
    if (shot.CreateModel(SceneModelPath(TextStyleTables::ModelNameA(effect)))) {
        // A member's shot is drawn as is and an enemy's turned about; the axe under the mirror
        // rule swaps the two.
        shot.SetScale((near != flipped) ? kLargeScale : -kLargeScale, kLargeScale);
        shot.SetPosition(motion._slotMoveFrom[index].x, motion._slotMoveFrom[index].y);
        shot.SetVisible(true);
        shot.SetLoop(false);
        shot.PlayAnimation(effect == kAxe && !SomeTargetMissed() ? 1 : 0);
        if (low) {
            shot.SetRenderQueue(kLowShotQueue);
        }
    }
    motion._slotMoveFrame[index] = 0;
    _player.QueueCommand(std::string(SceneCommandText(SlotLargeArcShotStep)), args.Text());
}

bool EffectArcShotCommands::StepSlotLargeArcShot(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int delay = args.Int(0);
    const int last = args.Int(1);
    const float height = args.Float(4);
    const int effect = args.Index(5, TextStyleTables::kModelCountA);
    const int slot = args.Index(7, SceneStage::kSlotCount);
    const auto index = static_cast<std::size_t>(slot);
    auto& entry = stage._slots[index];
    const int frame = ++motion._slotMoveFrame[index];
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    int m = 1;
    bool hold = false;
    // Only the axe flies past a dodge in a slot. It ends as soon as its animation is done,
    // wherever it is by then.
    if (effect == kAxe && SomeTargetMissed()) {
        if (entry->IsAnimationDone()) {
            return ReleaseWhenPlayed(entry);
        }
        m = 2;
        hold = true;
    }
    if (frame <= delay) {
        return false;
    }
    const engine::Vec2 from = motion._slotMoveFrom[index];
    const engine::Vec2 to = motion._slotMoveTo[index];
    if (frame > last * m) {
        // An axe that flew past stays out there; the others are set on the end point while the
        // animation finishes.
        if (!hold) {
            entry->SetPosition(to.x, to.y);
        }
        return ReleaseWhenPlayed(entry);
    }
    engine::Vec2 point = to;
    if (last - delay > 0) {
        const float t = static_cast<float>(frame - delay) / static_cast<float>(last - delay);
        const engine::Vec2 lift{0, height * std::sin(-std::numbers::pi_v<float> * t)};
        // Unlike in Flight, the lift is stretched along with the way. With m 2, height 40 and t
        // 0.5 the shot is level with the end point and 80 above it, where Flight would give 40.
        point = from + ((to - from) * t + lift) * static_cast<float>(m);
    }
    entry->SetPosition(point.x, point.y);
    return false;
}

}  // namespace ember
