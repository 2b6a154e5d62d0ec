// Throws of a cached effect, the loop over the targets and the switch to another script.

#include "script/scene/commands/throw_commands.h"
#include "script/scene/commands/slot_requests.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "core/util/game_util.h"
#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

/// Where a throw leaves a unit and lands on it: an enemy's middle, a member's chest.
constexpr engine::Vec2 kEnemyOffset{5, 50};
constexpr engine::Vec2 kMemberOffset{0, 22};
// Used with a negative x for an enemy actor, which mirrors the thrown effect.
constexpr float kThrowScale = 2.25F;
/// A throw at a member lands beside it, above or below by the arc's side.
constexpr engine::Vec2 kMemberLanding{11.111111F, 13.333333F};
/// The hit on the target, where it shows, and the flinch of a struck member.
constexpr engine::Vec2 kHitEnemyOffset{5, 50};
constexpr engine::Vec2 kHitMemberOffset{8, 8};
constexpr int kHitQueue = 5000;
constexpr int kHitAnchor = 1;
/// The landing's cues: the flight's sound stops, the hit plays, a member flinches.
constexpr const char* kFlightSound = "15";
constexpr const char* kLandingHit = "2_0_0";
constexpr const char* kMemberFlinch = "6_0_";
/// When the loop's cursor stands at its start, the flinch goes to the fifth target.
constexpr int kWrappedFlinchPlace = 4;

engine::Vec2 SideOffset(int slot) {
    return IsMember(slot) ? kMemberOffset : kEnemyOffset;
}

/// A point raised by an offset, whose y counts upwards.
engine::Vec2 Raised(engine::Vec2 point, engine::Vec2 offset) {
    // Screen y grows downwards here: (100, 200) raised by (5, 50) gives (105, 150).
    return {point.x + offset.x, point.y - offset.y};
}

}  // namespace

// The command names don't show the order of the flow. ThrownEffectBStep starts a throw,
// ThrownEffectC flies it, ThrownEffectCStep shows the hit and ThrownEffectD waits for that hit to
// finish; each of these queues the next. ThrownEffectB is the loop over the targets and stands
// apart from that chain.
void ThrowCommands::Register(CommandTable& table) {
    table.AddOnce(ThrownEffectA, [this](const CommandArgs&) { SwitchScript(); });
    table.AddOnce(ThrownEffectB, [this](const CommandArgs& args) { NextTarget(args); });
    table.AddOnce(ThrownEffectBStep, [this](const CommandArgs& args) { StartThrow(args); });
    table.AddPolled(ThrownEffectC, [this](const CommandArgs& args) { return StepThrow(args); });
    table.AddOnce(ThrownEffectCStep, [this](const CommandArgs& args) { StartHit(args); });
    table.AddPolled(ThrownEffectD, [](const CommandArgs& args) { return WaitHit(args); });
}

void ThrowCommands::SwitchScript() {
    SceneStage& stage = _player.Stage();
    stage.Current()._scriptNumber = kSwitchScript;
    stage._line = -1;
}

// Advances the cursor first and then decides whether to jump back. With three targets the cursor
// goes 0, 1, 2 and the line is set twice; the third call finds 3, sets the cursor to 0 and lets
// the script run on. Code that runs after this command therefore sees the served target at cursor
// - 1, or a cursor of 0 after the last one.
void ThrowCommands::NextTarget(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    int& cursor = _player.Motion()._hitTargetNumber;
    const int line = args.Int(0);
    cursor += 1;
    if (cursor < static_cast<int>(stage.Current()._targetSlots.size())) {
        stage._line = line;
    } else {
        cursor = 0;
    }
}

// Checks its arguments and the cursor first, so that a faulty script line throws before the shared
// motion or the cached effect has been touched. Field 6 chooses the direction; the other six are
// read again by StepThrow.
void ThrowCommands::StartThrow(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    if (args.Count() < 7) {
        throw ScriptError("a throw takes seven fields");
    }
    // The flight's own fields, which its step reads, are checked before anything is thrown.
    args.Int(0);
    args.Int(1);
    args.Float(2);
    args.Float(3);
    args.Float(4);
    const int cache = args.Index(5, TextStyleTables::kModelCountA);
    const std::string& word = args.Field(6);
    const int actor = stage.ActorSlot();
    const std::vector<int>& targets = scene._targetSlots;
    const int cursor = motion._hitTargetNumber;
    // Only this keyword indexes the list by the cursor, so only it needs the check. An empty list
    // fails here too, as a cursor of 0 is not below a size of 0.
    if (word == scene_keywords::kTarget && (cursor < 0 || cursor >= static_cast<int>(targets.size()))) {
        throw ScriptError(fmt::format("the loop's cursor {} is past the targets", cursor));
    }
    DisplayObject& thrown = GetCachedAnimation(cache);
    const engine::Vec2 actorOffset = SideOffset(actor);
    // The side of the first target decides the offset for whichever target the cursor names, so
    // the targets are taken to stand on one side.
    const engine::Vec2 targetOffset = targets.empty() ? engine::Vec2{} : SideOffset(targets.front());
    const auto point = [&](int slot) { return stage._slotPositions[static_cast<std::size_t>(slot)]; };
    // This keyword flies the effect back, from the first target to the actor; the other flies it
    // out to the target at the cursor. With any other word, both end points stay as the last
    // motion left them.
    if (word == scene_keywords::kSelf && !targets.empty()) {
        motion._moveFrom = Raised(point(SceneStage::CheckedSlot(targets.front())), targetOffset);
        motion._moveTo = Raised(point(actor), actorOffset);
    } else if (word == scene_keywords::kTarget) {
        motion._moveFrom = Raised(point(actor), actorOffset);
        motion._moveTo =
            Raised(point(SceneStage::CheckedSlot(targets[static_cast<std::size_t>(cursor)])), targetOffset);
    }
    if (thrown.HasModel()) {
        thrown.SetScale(IsMember(actor) ? kThrowScale : -kThrowScale, kThrowScale);
        thrown.SetPosition(motion._moveFrom.x, motion._moveFrom.y);
        thrown.SetVisible(true);
        // One missed target anywhere in the list is enough to choose animation 0 for the throw.
        const bool someMissed = std::ranges::any_of(scene._targetMarkA, [](bool missed) { return missed; });
        thrown.PlayAnimation(someMissed ? 0 : 1);
    }
    motion._moveFrame = 0;
    // Decides on which side of the straight line the arc bends, and is kept in the shared motion
    // because StepThrow multiplies the height by it on each frame.
    motion._cameraShakeSign = GameUtil::RandomRange(0, 2) == 0 ? -1 : 1;
    if (!targets.empty() && IsMember(targets.front())) {
        motion._moveTo.x += kMemberLanding.x;
        // The landing is shifted against the bend of the arc. For an end at (60, 100), sign 1
        // gives about (71.1, 113.3) and sign -1 about (71.1, 86.7).
        motion._moveTo.y += motion._cameraShakeSign == 1 ? kMemberLanding.y : -kMemberLanding.y;
    }
    _player.QueueCommand(std::string(SceneCommandText(ThrownEffectC)), args.Text());
}

// Moves the effect in a straight line and adds half a sine wave to y. From (0, 100) to (100, 100)
// with first 0, last 10, no offsets, height 20 and sign 1, frame 5 lies at (50, 80). The flight's
// state is in the shared motion, so another motion that writes those fields meanwhile would
// disturb it.
bool ThrowCommands::StepThrow(const CommandArgs& args) {
    SharedMotion& motion = _player.Motion();
    const int first = args.Int(0);
    const int last = args.Int(1);
    const float ox = args.Float(2);
    const float oy = args.Float(3);
    const float height = args.Float(4);
    const int cache = args.Index(5, TextStyleTables::kModelCountA);
    auto& entry = TextStyleTables::ModelCacheA[static_cast<std::size_t>(cache)];
    const int c = ++motion._moveFrame;
    // The second test keeps the divisor m above zero. The landing comes on the call where the
    // count reaches last, so first 0 and last 10 give nine steps in flight.
    if (c < last && last > first) {
        const auto k = static_cast<float>(c - first);
        const auto m = static_cast<float>(last - first);
        const engine::Vec2 from = motion._moveFrom;
        const engine::Vec2 to = motion._moveTo;
        const float x = from.x + (ox + to.x - from.x) / m * k;
        const float y =
            from.y + (oy + to.y - from.y) / m * k +
            height * std::sin(-std::numbers::pi_v<float> / m * k) * static_cast<float>(motion._cameraShakeSign);
        // An effect without a model still uses up its frames, so the landing cues come at the same
        // time.
        if (entry && entry->HasModel()) {
            entry->SetPosition(x, y);
        }
        return false;
    }
    // A span of no frames lands at once.
    if (entry) {
        if (entry->HasModel()) {
            entry->SetPosition(ox + motion._moveTo.x, oy + motion._moveTo.y);
            entry->SetVisible(false);
        }
        // The cache entry is emptied as well as hidden, so the next throw can't pick up an effect
        // whose animation has already run.
        entry->Release();
        entry.reset();
    }
    QueueLanding();
    return true;
}

// Expects the loop to have advanced the cursor already, so the target served is the one before it.
// With three targets, cursor 2 means place 1, and cursor 0 means that the loop has wrapped and
// place 2 was served.
void ThrowCommands::QueueLanding() {
    const SceneStage& stage = _player.Stage();
    const std::vector<int>& targets = stage.Current()._targetSlots;
    const int count = static_cast<int>(targets.size());
    const int cursor = _player.Motion()._hitTargetNumber;
    _player.QueueCommand(std::string(SceneCommandText(SeStop)), kFlightSound);
    _player.QueueCommand(std::string(SceneCommandText(ThrownEffectCStep)), kLandingHit);
    const int guarded = cursor == 0 ? count - 1 : cursor - 1;
    // With no targets the place comes out as -1, and no guard mark is queued.
    if (guarded >= 0 && guarded < count) {
        _player.QueueCommand(std::string(SceneCommandText(GuardMarks)), std::to_string(guarded));
    }
    const int flinching = cursor == 0 ? kWrappedFlinchPlace : cursor - 1;
    // The range test comes first because the wrapped place is fixed: with fewer than five targets
    // it lies past the list, and no flinch is queued.
    if (flinching >= 0 && flinching < count && IsMember(targets[static_cast<std::size_t>(flinching)])) {
        _player.QueueCommand(std::string(SceneCommandText(HitReaction)),
                             kMemberFlinch + std::to_string(targets[static_cast<std::size_t>(flinching)]));
    }
}

// Returns a slot, not a place in the list. A cursor other than 0 names the place after the target
// served; a cursor of 0 is ambiguous and is settled by looking at the queue.
int ThrowCommands::HitTarget() const {
    const std::vector<int>& targets = _player.Stage().Current()._targetSlots;
    if (targets.empty()) {
        throw ScriptError("a hit needs a target");
    }
    const int cursor = _player.Motion()._hitTargetNumber;
    int place = 0;
    if (cursor != 0) {
        place = std::max(cursor - 1, 0);
    } else {
        // A loop command that is still pending has not advanced the cursor, so 0 means the first
        // target. With none pending, 0 is taken as wrapped, and the hit goes to the last one:
        // place 2 of three.
        const std::string_view loop = SceneCommandText(ThrownEffectB);
        const bool looping = std::ranges::any_of(_player.Queue().Pending(),
                                                 [&](const PendingCommand& command) { return command.name == loop; });
        place = looping || targets.size() < 2 ? 0 : static_cast<int>(targets.size()) - 1;
    }
    // The list can be shorter than the cursor implies: cursor 5 with three targets gives place 4
    // and throws.
    if (place >= static_cast<int>(targets.size())) {
        throw ScriptError(fmt::format("the loop's cursor {} is past the targets", cursor));
    }
    return SceneStage::CheckedSlot(targets[static_cast<std::size_t>(place)]);
}

// Shows the hit and queues the wait that releases it. Three fields are required, though only the
// first two, the cache index and the animation, are read here.
void ThrowCommands::StartHit(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    if (args.Count() < 3) {
        throw ScriptError("a hit takes three fields");
    }
    const int cache = args.Index(0, TextStyleTables::kModelCountB);
    const int animation = args.Int(1);
    const int target = HitTarget();
    // A missed target gets no hit, so no effect is fetched from the cache and no wait is queued
    // for one.
    if (_player.ParticipantHasMarkA(target)) {
        return;
    }
    DisplayObject& hit = GetCachedAnimationAlt(cache);
    if (hit.HasModel()) {
        hit.SetVisible(true);
        hit.SetRenderQueue(kHitQueue);
        // The mirroring follows the actor's side, while the offset below follows the target's.
        hit.SetScale(IsMember(stage.ActorSlot()) ? 1.0F : -1.0F, 1.0F);
        SceneValue place;
        place.slot = target;
        place.kind = kHitAnchor;
        const engine::Vec2 offset = IsMember(target) ? kHitMemberOffset : kHitEnemyOffset;
        place.offsetX = static_cast<int>(offset.x);
        place.offsetY = static_cast<int>(offset.y);
        const engine::Vec2 point = stage.GetPosition(place, IsMember(target), false);
        hit.SetPosition(point.x, point.y);
        // WaitHit finishes when the animation has played, so it must not repeat.
        hit.SetLoop(false);
        hit.PlayAnimation(animation);
    }
    // Queued even when the hit has no model. Only the cache index is passed on, and WaitHit reads
    // it as its field 0.
    _player.QueueCommand(std::string(SceneCommandText(ThrownEffectD)), args.Field(0));
}

// Needs no player, as it works only on the second cache, the one that StartHit filled.
bool ThrowCommands::WaitHit(const CommandArgs& args) {
    const int cache = args.Index(0, TextStyleTables::kModelCountB);
    return ReleaseWhenPlayed(TextStyleTables::ModelCacheB[static_cast<std::size_t>(cache)]);
}

}  // namespace ember
