// Effects that play the objects of the scene's model sets.

#include "script/scene/commands/cached_effect_commands.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include <fmt/format.h>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/action_type_helper.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr int kMiddleAnchor = 1;
constexpr engine::Vec2 kMemberLift{0, 22};
constexpr engine::Vec2 kEnemyLift{5, 50};
constexpr float kScale = 2.25F;
constexpr float kGlowLift = 22;
/// The passes on which the flickering glow goes behind the figures, and in front of them again.
constexpr std::array kBehindPasses{4, 13, 22, 31, 40, 49};
// Passes are counted from 0 here. The queue holds between entries: behind on passes 4 to 7, in
// front on 8 to 12, behind again from 13.
constexpr std::array kFrontPasses{8, 17, 26, 35, 44, 54, 60};
constexpr int kBehindQueue = 2650;
constexpr int kFrontQueue = 3000;
/// From this pass on the turning glow faces the other way on every odd pass.
constexpr int kFirstTurn = 9;
/// The turning glow's animation by the actor's first effect kind; any other kind plays the first.
constexpr std::array<std::pair<int, int>, 3> kKindAnimations{{{16, 0}, {17, 1}, {23, 2}}};

// Slots below `kSideSlots` are the members' side. The same test decides the facing and the
// position flags further down.
engine::Vec2 LiftOf(int unit) {
    return unit < SceneStage::kSideSlots ? kMemberLift : kEnemyLift;
}

bool Contains(const auto& list, int value) {
    return std::ranges::find(list, value) != list.end();
}

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

}  // namespace

// Each effect is a start that runs once and a step polled until it returns true. Only the flight
// needs its argument text again; the other three steps work from shared motion and members.
void CachedEffectCommands::Register(CommandTable& table) {
    table.AddOnce(CachedEffectA, [this](const CommandArgs& args) { StartFlight(args); });
    table.AddPolled(CachedEffectAStep, [this](const CommandArgs& args) { return StepFlight(args); });
    table.AddOnce(CachedEffectB, [this](const CommandArgs&) { StartChainBolt(); });
    table.AddPolled(CachedEffectBStep, [this](const CommandArgs&) { return StepChainBolt(); });
    table.AddOnce(CachedEffectC, [this](const CommandArgs&) { StartFlicker(); });
    table.AddPolled(CachedEffectCStep, [this](const CommandArgs&) { return StepFlicker(); });
    table.AddOnce(CachedEffectD, [this](const CommandArgs&) { StartTurningGlow(); });
    table.AddPolled(CachedEffectDStep, [this](const CommandArgs&) { return StepTurningGlow(); });
}

// Sets the ends of a straight flight and shows the cached object at its start. Field 5 picks the
// object, field 6 the direction, and fields 2 and 3 shift the end.
void CachedEffectCommands::StartFlight(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    if (args.Count() < 7) {
        throw ScriptError("a flight of a scene model needs seven fields");
    }
    // Fields 0 and 1 are read and dropped here; StepFlight reads them again as the delay and the
    // last pass.
    args.Int(0);
    args.Int(1);
    const float dx = args.Float(2);
    const float dy = args.Float(3);
    // The height of the arc commands has its place here too, but the value is not used: this
    // flight has no arc.
    args.Float(4);
    const int index = args.Index(5, TextStyleTables::kModelCountA);
    const int actor = stage.ActorSlot();
    if (scene._targetSlots.empty()) {
        throw ScriptError("a flight of a scene model without a target");
    }
    const int target = SceneStage::CheckedSlot(scene._targetSlots.front());
    const engine::Vec2 actorLift = LiftOf(actor);
    const engine::Vec2 targetLift = LiftOf(target);
    engine::Vec2 scale = actor < SceneStage::kSideSlots ? engine::Vec2(kScale, kScale) : engine::Vec2(-kScale, kScale);
    // An action that matches the rule brings its own scale, which replaces the one chosen by the
    // actor's side.
    if (ActionTypeHelper::MatchesRule(scene)) {
        scale = ActionTypeHelper::GetFacingScale(scene);
    }
    // Builds the request for a point of a unit; fractions of the offset are cut off.
    const auto point = [&](int unit, engine::Vec2 offset, bool apply) {
        SceneValue place;
        place.slot = unit;
        place.kind = kMiddleAnchor;
        place.offsetX = static_cast<int>(offset.x);
        place.offsetY = static_cast<int>(offset.y);
        return stage.GetPosition(place, apply, false);
    };
    const std::string& key = args.Field(6);
    if (key == scene_keywords::kSelf) {
        motion._moveFrom = point(target, targetLift, true);
        // The start takes the flag as true for either side, but the end only for a unit on the
        // members' side.
        motion._moveTo = point(actor, {dx + actorLift.x, dy + actorLift.y}, actor < SceneStage::kSideSlots);
    } else if (key == scene_keywords::kTarget) {
        motion._moveFrom = point(actor, actorLift, true);
        motion._moveTo = point(target, {dx + targetLift.x, dy + targetLift.y}, target < SceneStage::kSideSlots);
    }
    DisplayObject& entry = GetCachedAnimation(index);
    entry.SetScale(scale.x, scale.y);
    entry.SetPosition(motion._moveFrom.x, motion._moveFrom.y);
    entry.SetVisible(true);
    entry.PlayAnimation(0);
    motion._moveFrame = 0;
    _player.QueueCommand(Text(CachedEffectAStep), args.Text());
}

// Waits, moves the object on a straight line, and then leaves it standing until its animation has
// played.
bool CachedEffectCommands::StepFlight(const CommandArgs& args) {
    SharedMotion& motion = _player.Motion();
    const int delay = args.Int(0);
    const int last = args.Int(1);
    // A reference, so that resetting or releasing the object empties the cache entry itself.
    auto& entry = TextStyleTables::ModelCacheA[static_cast<std::size_t>(args.Index(5, TextStyleTables::kModelCountA))];
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    const int pass = ++motion._moveFrame;
    if (pass <= delay) {
        return false;
    }
    if (pass <= 2 * last) {
        // It flies on to about four times the way, to twice its window.
        const int span = last - delay;
        // The factor 2 brings the object to its end halfway through the window, and it keeps
        // going. With a delay of 0 and a last pass of 20 it is at `_moveTo` on pass 10, at twice
        // the way on 20 and at four times on 40. A window of no passes goes straight to the end
        // and avoids the division by zero.
        const engine::Vec2 point = span <= 0 ? motion._moveTo
                                             : motion._moveFrom + (motion._moveTo - motion._moveFrom) /
                                                                      static_cast<float>(span) *
                                                                      static_cast<float>(pass - delay) * 2.0F;
        entry->SetPosition(point.x, point.y);
        return false;
    }
    return ReleaseWhenPlayed(entry);
}

// Turns a hop number into a place in the target list, running to the last target and back. With
// three targets hops 0 to 4 give 0, 1, 2, 1, 0, and hop 5 gives -1. With one target hop 1 is
// already past the end.
int CachedEffectCommands::HopTarget(int hop) const {
    const int count = static_cast<int>(_player.Stage().Current()._targetSlots.size());
    const int place = hop < count ? hop : 2 * count - hop - 2;
    return place >= 0 && place < count ? place : -1;
}

// Needs the bolt to be in its cache and both ends to be set, as it reads them without a check.
void CachedEffectCommands::AimBolt() {
    const SharedMotion& motion = _player.Motion();
    DisplayObject& entry = *TextStyleTables::ModelCacheB[static_cast<std::size_t>(kChainBolt)];
    // The sign of x is turned, so an unrotated bolt points left: a way to the left gives 0
    // degrees, one to the right 180 and one straight down 90.
    const float angle = std::atan2(motion._moveTo.y - motion._moveFrom.y, -(motion._moveTo.x - motion._moveFrom.x));
    entry.SetRotation(angle * 180 / std::numbers::pi_v<float>);
}

void CachedEffectCommands::StartChainBolt() {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    if (scene._targetSlots.empty()) {
        throw ScriptError("a bolt along the targets without a target");
    }
    // The whole list is checked at the start because the later hops index by these slots.
    for (const int unit : scene._targetSlots) {
        SceneStage::CheckedSlot(unit);
    }
    SceneValue place;
    place.kind = kMiddleAnchor;
    place.slot = scene._targetSlots.front();
    motion._moveFrom = stage.GetPosition(place, false, false);
    // With one target left the bolt leaps onto it where it stands.
    place.slot = scene._targetSlots[scene._targetSlots.size() > 1 ? 1 : 0];
    motion._moveTo = stage.GetPosition(place, false, false);
    // Hop 0 is the first target, where the bolt begins, so the hop in the air is number 1.
    _chainHop = 1;
    DisplayObject& entry = GetCachedAnimationAlt(kChainBolt);
    AimBolt();
    entry.SetPosition(motion._moveFrom.x, motion._moveFrom.y);
    entry.SetVisible(true);
    entry.PlayAnimation(0);
    motion._moveFrame = 0;
    _chainPause = 0;
    _player.QueueCommand(Text(CachedEffectBStep), "");
}

// Each hop lasts as long as the bolt's animation. On landing the method hands on the struck
// motion, then either sets up the next hop or, after the last one, waits briefly and clears the
// bolt.
bool CachedEffectCommands::StepChainBolt() {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    auto& entry = TextStyleTables::ModelCacheB[static_cast<std::size_t>(kChainBolt)];
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    const int frames = entry->GetEndFrame();
    const int count = static_cast<int>(scene._targetSlots.size());
    // A counter of 0 marks the beginning of a hop: the bolt is turned to its new way and its
    // animation starts over.
    if (motion._moveFrame == 0) {
        AimBolt();
        entry->PlayAnimation(0);
    }
    const int pass = ++motion._moveFrame;
    if (pass < frames) {
        // The pass is at least 1 and below `frames`, so the divisor cannot be 0. With 11 frames
        // the bolt covers a tenth of the way on each pass, arrives on pass 10 and is handled as
        // landed on pass 11.
        const engine::Vec2 point = motion._moveFrom + (motion._moveTo - motion._moveFrom) /
                                                          static_cast<float>(frames - 1) * static_cast<float>(pass);
        entry->SetPosition(point.x, point.y);
        // The counter restarts with each hop, so the sound comes once a hop if the hop lasts long
        // enough.
        if (pass == kBoltSoundFrame && !motion._seSilenced) {
            SceneStage::PlaySound(kBoltSound, stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())].x);
        }
        return false;
    }
    entry->SetFrame(entry->GetFrame() - 1);
    // During the closing pause the hop number goes on rising, so this keeps the landing from being
    // announced again.
    if (_chainPause == 0) {
        if (const int reached = HopTarget(_chainHop); reached >= 0) {
            // The motion is named by the target's place in the list, not by its slot.
            _player.QueueCommand(Text(TargetModelMotion),
                                 fmt::format("{}{}", scene_keywords::kBoltStruckMotion, reached));
        }
    }
    ++_chainHop;
    // The last hop is 2 × count - 2, the return to the first target: hop 4 with three targets. The
    // bolt then stays for two more passes and is released on the third.
    if (_chainHop > 2 * count - 2) {
        if (_chainPause < 2) {
            ++_chainPause;
            return false;
        }
        _chainPause = 0;
        entry->SetVisible(false);
        entry->Release();
        entry.reset();
        return true;
    }
    motion._moveFrame = 0;
    // The next hop starts where this one ended, which keeps the chain unbroken.
    motion._moveFrom = motion._moveTo;
    // The hop number has passed the end check above, so the place found is never -1 here.
    const int next = SceneStage::CheckedSlot(scene._targetSlots[static_cast<std::size_t>(HopTarget(_chainHop))]);
    const auto at = static_cast<std::size_t>(next);
    if (next >= SceneStage::kSideSlots) {
        SceneValue place;
        place.slot = next;
        place.kind = kMiddleAnchor;
        motion._moveTo = stage.GetPosition(place, false, false);
    } else {
        // A member is aimed at above its position, by a height taken from its own size.
        motion._moveTo =
            stage._slotPositions[at] - engine::Vec2(0, static_cast<float>(stage.GetSlotDimension(next, 3, false)));
    }
    return false;
}

// Places the glow once, above the actor; the step changes its drawing order but never its
// position.
void CachedEffectCommands::StartFlicker() {
    SceneStage& stage = _player.Stage();
    const engine::Vec2 at = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
    DisplayObject& entry = GetCachedAnimation(kFlickerGlow);
    entry.SetVisible(true);
    entry.SetPosition(at.x, at.y - kGlowLift);
    entry.SetLoop(false);
    entry.PlayAnimation(0);
    _player.Motion()._moveFrame = 0;
    _player.QueueCommand(Text(CachedEffectCStep), "");
}

bool CachedEffectCommands::StepFlicker() {
    SharedMotion& motion = _player.Motion();
    auto& entry = TextStyleTables::ModelCacheA[static_cast<std::size_t>(kFlickerGlow)];
    // A missing object, one without a model and one that has finished all leave through the same
    // helper, before the entry is used any further.
    if (!entry || !entry->HasModel() || entry->IsAnimationDone()) {
        return ReleaseWhenPlayed(entry);
    }
    // The counter is read before it is raised, so the first pass is number 0, as the lists of
    // passes expect.
    const int pass = motion._moveFrame;
    if (Contains(kBehindPasses, pass)) {
        entry->SetRenderQueue(kBehindQueue);
    } else if (Contains(kFrontPasses, pass)) {
        entry->SetRenderQueue(kFrontQueue);
    }
    ++motion._moveFrame;
    return false;
}

void CachedEffectCommands::StartTurningGlow() {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const engine::Vec2 at = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
    int animation = 0;
    if (!scene._targetExtras.empty()) {
        for (const auto& [kind, number] : kKindAnimations) {
            if (kind == scene._targetExtras.front()) {
                animation = number;
            }
        }
    }
    DisplayObject& entry = GetCachedAnimation(kTurningGlow);
    // StepTurningGlow flips the sign of the x scale, so each start sets it back to a known facing.
    entry.SetScale(kScale, kScale);
    entry.SetVisible(true);
    entry.SetPosition(at.x, at.y - kGlowLift);
    entry.SetLoop(false);
    entry.PlayAnimation(animation);
    _player.Motion()._moveFrame = 0;
    _player.QueueCommand(Text(CachedEffectDStep), "");
}

// Keeps the glow on the actor on every pass, unlike the flicker, and turns it until its animation
// is done.
bool CachedEffectCommands::StepTurningGlow() {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    auto& entry = TextStyleTables::ModelCacheA[static_cast<std::size_t>(kTurningGlow)];
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    const engine::Vec2 at = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
    // Set before the test for the end, so the glow still follows the actor while it is being put
    // away.
    entry->SetPosition(at.x, at.y - kGlowLift);
    if (entry->IsAnimationDone()) {
        return ReleaseWhenPlayed(entry);
    }
    const int pass = motion._moveFrame;
    if (pass >= kFirstTurn && pass % 2 != 0) {
        // Flips whatever facing it has now. The first turn is on pass 9, the next on 11, so each
        // facing lasts two passes.
        entry->SetScale(-entry->GetScale().x, kScale);
    }
    ++motion._moveFrame;
    return false;
}

}  // namespace ember
