// The volleys: a sprite from the actor to each target.

#include "script/scene/commands/volley_commands.h"
#include "script/scene/commands/slot_requests.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/action_type_helper.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// Where a volley leaves a member: its chest, from its point.
constexpr int kMemberOffsetX = 9;
constexpr int kMemberOffsetY = 22;
/// The place kept for an enemy target; the volley aims at the enemy's point itself.
constexpr int kEnemyOffsetX = 5;
constexpr int kEnemyOffsetY = 50;
/// The anchor of an enemy's model that a volley leaves from and flies to.
constexpr int kMiddleAnchor = 1;
/// Every sprite lands this far below its target's point.
constexpr float kLanding = 13;
// The first sprite's queue. The target's place is added, so the fourth sprite gets 5003, and its
// hit sprite takes the same number.
constexpr int kVolleyQueue = 5000;
/// After the last arrival the volley waits so many more frames before it ends: a member's goes on to its cue home.
constexpr int kMemberTail = 9;
// Counted from the latest arrival: if that is frame 40, a member's volley can end from frame 49
// and an enemy's from frame 55.
constexpr int kEnemyTail = 15;

/// The volley's cues, as scripts write them.
constexpr const char* kLaunchSound = "14_self";
constexpr const char* kFlightSound = "15";
/// The sound of a clean hit, named with the guard that plays it only on a struck, unshielded target.
constexpr const char* kHitSoundCommand = "IfHitUntagged_SePlayAtTarget";
constexpr const char* kHitSound = "15";
constexpr const char* kMemberVolleyReaction = "flinch_";
constexpr const char* kEnemyVolleyReaction = "2_";
// Joined to the prefixes above, this gives "flinch_12" for a member's volley and "2_12" for an
// enemy's.
constexpr const char* kReactionFrames = "12";
// The target's slot number is appended, as in "6_0_3" for slot 3.
constexpr const char* kMemberFlinch = "6_0_";

}  // namespace

// The first two commands start the same volley and differ just in whether the formation is
// mirrored. `VolleySpritesB` moves the sprites between two frames given by the script, while
// `VolleyStep`, which `StartVolley` queues, works out each flight from its distance and adds
// sounds and reactions.
void VolleyCommands::Register(CommandTable& table) {
    table.AddOnce(VolleySpritesA, [this](const CommandArgs& args) { StartVolley(args, true); });
    table.AddOnce(VolleySpritesAStep, [this](const CommandArgs& args) { StartVolley(args, false); });
    table.AddPolled(VolleySpritesB, [this](const CommandArgs& args) { return StepScriptedVolley(args); });
    table.AddPolled(VolleyStep, [this](const CommandArgs& args) { return StepVolley(args); });
}

void VolleyCommands::StartVolley(const CommandArgs& args, bool mirrored) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int actor = stage.ActorSlot();
    args.Int(0);
    args.Int(1);
    // A copy of the list, so the loop below works on one fixed set of targets.
    const std::vector<int> targets = stage.Current()._targetSlots;
    const int count = static_cast<int>(targets.size());
    // Checked before any sprite is made, so a list that is too long leaves no half-started volley.
    if (count > kMaxTargets) {
        throw ScriptError(fmt::format("a volley takes at most {} targets, not {}", kMaxTargets, count));
    }
    for (const int target : targets) {
        SceneStage::CheckedSlot(target);
    }
    SceneValue from;
    from.slot = actor;
    if (IsMember(actor)) {
        from.offsetX = kMemberOffsetX;
        from.offsetY = kMemberOffsetY;
    } else {
        from.kind = kMiddleAnchor;
    }
    const engine::Vec2 start = stage.GetPosition(from, IsMember(actor), false);
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        DisplayObject& sprite = stage.PutSlot(i);
        sprite.CreateModel(kVolleyModel, true);
        const int target = targets[index];
        // Indexed by the place in the volley, not by the target's slot number, like the sprite and
        // the motion entries.
        SceneValue& to = stage._overlayPlacements[index];
        to = SceneValue{};
        to.slot = target;
        to.kind = kMiddleAnchor;
        to.offsetX = IsMember(target) ? kMemberOffsetX : kEnemyOffsetX;
        to.offsetY = IsMember(target) ? kMemberOffsetY : kEnemyOffsetY;
        motion._slotMoveTo[index] = stage.GetPosition(to, IsMember(target), false) + engine::Vec2(0, kLanding);
        // The formation offset spreads the sprites at the start; the destination has none, so each
        // one closes in on its own target.
        motion._slotMoveFrom[index] = start + FormationOffsets::GetOffset(count, i, mirrored);
        motion._slotMoveFrame[index] = 0;
        // The motion entries are already filled in at this point. A sprite without a model is not
        // shown, but its arrival still happens on time in `StepVolley`.
        if (!sprite.HasModel()) {
            continue;
        }
        sprite.SetScale(1, 1);
        sprite.SetPosition(motion._slotMoveFrom[index].x, motion._slotMoveFrom[index].y);
        sprite.SetVisible(true);
        sprite.SetRenderQueue(kVolleyQueue + i);
        sprite.PlayAnimation(0);
        // Without looping the animation can come to an end, which both polls wait for through
        // `IsAnimationDone`.
        sprite.SetLoop(false);
    }
    _volleyFrame = 0;
    _volleyHitShown = false;
    _player.QueueCommand(std::string(SceneCommandText(VolleyStep)), args.Text());
}

// Holds each sprite until frame `first`, moves it in a straight line until `last`, then keeps it
// on its destination. With 10 and 20, frame 11 covers a tenth of the way and frame 20 arrives.
bool VolleyCommands::StepScriptedVolley(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int first = args.Int(0);
    const int last = args.Int(1);
    const int count = std::min(static_cast<int>(stage.Current()._targetSlots.size()), kMaxTargets);
    if (count == 0) {
        return true;
    }
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        DisplayObject* sprite = stage.Slot(i);
        // A slot that lost its sprite, or never had one, has nothing left to wait for.
        if (sprite == nullptr || !sprite->HasModel()) {
            return true;
        }
        const int frame = ++motion._slotMoveFrame[index];
        const engine::Vec2 from = motion._slotMoveFrom[index];
        const engine::Vec2 to = motion._slotMoveTo[index];
        // This test also protects the division below: when `first` equals `last`, no frame gets
        // past it and still satisfies `frame <= last`.
        if (frame <= first) {
            continue;
        }
        if (frame <= last) {
            const auto span = static_cast<float>(last - first);
            const auto step = static_cast<float>(frame - first);
            sprite->SetPosition(from.x + (to.x - from.x) / span * step, from.y + (to.y - from.y) / span * step);
            continue;
        }
        sprite->SetPosition(to.x, to.y);
        // The first sprite found finished ends the whole volley, and all the slots are released
        // together.
        if (sprite->IsAnimationDone()) {
            for (int j = 0; j < count; ++j) {
                if (DisplayObject* other = stage.Slot(j)) {
                    if (other->HasModel()) {
                        other->SetVisible(false);
                    }
                    other->Release();
                }
            }
            return true;
        }
    }
    return false;
}

bool VolleyCommands::StepVolley(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int delay = args.Int(0);
    const bool own = IsMember(stage.ActorSlot());
    // `pass` is the value before the increment, so `_volleyFrame` is one ahead of it and equals
    // the sprites' own frame number. With a delay of 10, the flight sound on pass 10 falls on
    // frame 11, the first that moves a sprite. With a delay of 0 just the launch sound is queued.
    const int pass = _volleyFrame++;
    if (pass == 0) {
        _player.QueueCommand(std::string(SceneCommandText(SePlayAtUnit)), kLaunchSound);
    } else if (pass == delay) {
        _player.QueueCommand(std::string(SceneCommandText(PlayActionSe)), kFlightSound);
    }
    const int count = std::min(static_cast<int>(stage.Current()._targetSlots.size()), kMaxTargets);
    int lastArrival = 0;
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const int frame = ++motion._slotMoveFrame[index];
        const float distance = glm::distance(motion._slotMoveFrom[index], motion._slotMoveTo[index]);
        // The added 1 keeps the flight at one frame or more, even for a distance shorter than one
        // step, and `StepVolleySprite` divides by it. The endpoints must stay unchanged during the
        // volley, since the arrival is worked out again on each pass.
        const int flight = static_cast<int>(std::floor(distance / kFlightSpeed)) + 1;
        const int arrival = flight + delay;
        lastArrival = std::max(lastArrival, arrival);
        StepVolleySprite(i, frame, arrival, delay);
    }
    bool done = true;
    for (int i = 0; i < count; ++i) {
        const DisplayObject* sprite = stage.Slot(i);
        done = done && (sprite == nullptr || !sprite->HasModel());
    }
    // Both conditions are needed: empty slots alone would end a volley whose models could not be
    // created before its arrivals were queued. Without targets the latest arrival is 0 and just
    // the tail is waited out.
    if (done && _volleyFrame >= lastArrival + (own ? kMemberTail : kEnemyTail)) {
        _volleyFrame = 0;
        _volleyHitShown = false;
        // A member's volley hands over to the actor's cue, while an enemy's ends the script.
        _player.QueueCommand(std::string(SceneCommandText(own ? ActorCue : EndScript)), "");
        return true;
    }
    return false;
}

// One sprite's timeline: still during the delay, in flight until `arrival`, then the hit cues, the
// flinch one frame later and the hit sprite two frames later. These cues don't depend on the
// sprite having a model.
void VolleyCommands::StepVolleySprite(int index, int frame, int arrival, int delay) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const auto at = static_cast<std::size_t>(index);
    if (frame <= delay) {
        return;
    }
    DisplayObject* sprite = stage.Slot(index);
    if (frame <= arrival && sprite != nullptr && sprite->HasModel()) {
        const int flight = arrival - delay;
        // The step is added to the present position. With a delay of 10 and arrival on frame 30,
        // frames 11 to 30 make 20 steps of a twentieth each, which end on the destination.
        const engine::Vec2 step = (motion._slotMoveTo[at] - motion._slotMoveFrom[at]) / static_cast<float>(flight);
        const engine::Vec2 now = sprite->GetScreenPosition() + step;
        sprite->SetPosition(now.x, now.y);
    }
    if (frame == arrival) {
        QueueArrival(index, IsMember(stage.ActorSlot()));
    } else if (frame == arrival + 1) {
        const int target = stage.Current()._targetSlots[at];
        _player.QueueCommand(std::string(SceneCommandText(HitReaction)), kMemberFlinch + std::to_string(target));
    } else if (frame == arrival + 2) {
        TurnIntoHit(index);
    } else if (frame > arrival + 2 && sprite != nullptr && sprite->HasModel() && sprite->IsAnimationDone()) {
        sprite->SetVisible(false);
        sprite->Release();
    }
}

void VolleyCommands::QueueArrival(int index, bool actorIsMember) {
    // `GuardMarks` gets the target's place in the list, unlike the flinch, which gets its slot
    // number.
    _player.QueueCommand(std::string(SceneCommandText(GuardMarks)), std::to_string(index));
    _player.QueueCommand(kHitSoundCommand, kHitSound);
    // The side's reaction is queued once per volley, with the first arrival; later arrivals add
    // just their marks and sound.
    if (!_volleyHitShown) {
        _volleyHitShown = true;
        _player.QueueCommand(
            std::string(SceneCommandText(SideReaction)),
            std::string(actorIsMember ? kMemberVolleyReaction : kEnemyVolleyReaction) + kReactionFrames);
    }
}

void VolleyCommands::TurnIntoHit(int index) {
    SceneStage& stage = _player.Stage();
    const engine::Vec2 end = _player.Motion()._slotMoveTo[static_cast<std::size_t>(index)];
    DisplayObject* sprite = stage.Slot(index);
    if (sprite == nullptr) {
        return;
    }
    if (sprite->HasModel()) {
        sprite->SetVisible(false);
    }
    // The flight model is released before the hit model is created in the same slot. If that
    // creation fails, the method stops before it places or shows anything.
    sprite->Release();
    if (!sprite->CreateModel(kHitModel, true)) {
        return;
    }
    sprite->SetPosition(end.x, end.y);
    // The sprite is mirrored when the first target is a member, and that one test decides for all
    // the hits of the volley.
    sprite->SetScale(IsMember(stage.FirstTarget()) ? -1.0F : 1.0F, 1.0F);
    sprite->SetRenderQueue(kVolleyQueue + index);
    sprite->SetLoop(false);
    sprite->PlayAnimation(0);
    // When all targets carry the first mark the hit stays hidden, but its animation is started all
    // the same, so the volley still waits for it to end.
    sprite->SetVisible(!_player.AllTargetsMarkedA());
}

}  // namespace ember
