// Strikes, aimed shots, volleys and boomerangs between the actor and its targets.

#include "script/scene/commands/strike_sprite_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/util/game_util.h"
#include "data/battle/scene_request.h"
#include "engine/math/vector.h"
#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/projectile_commands.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/unit_sizes.h"

namespace ember {
namespace {

using enum SceneCommand;

// Flies four kinds of sprites from the actor towards the targets. A start command puts a new
// display object in one of the stage's arrays, works out the end points, zeroes a pass counter and
// queues the matching step with the same argument text. The step is polled, moves the object along
// its path by that counter and returns true once the object is let go. Counters and end points are
// kept here under the index that the object has in the stage, so a step relies on its start having
// run.
constexpr int kMiddleAnchor = 1;
constexpr int kQueue = 5000;
/// A strike starts 50 below the actor's middle, a shot at its hand.
constexpr int kStrikeDrop = -50;
constexpr glm::ivec2 kHand{5, 50};
/// The passes of a strike and a shot on which they cue the hit's sound and the shake.
constexpr int kStrikeSoundPass = 6;
constexpr int kShotShakePass = 7;
/// The spread of a shot's end, the upper bounds excluded.
constexpr glm::ivec2 kJitterLow{-20, -50};
constexpr glm::ivec2 kJitterHigh{21, 11};
/// A volley leaves the actor's hand; a row without a target sends its objects to its own edge.
constexpr engine::Vec2 kVolleyHand{-8, -47};
constexpr std::array<engine::Vec2, 3> kEmptyRowEnds{{{240, 0}, {0, 270}, {240, 540}}};
constexpr int kVolleyFlightFrame = 2;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

// Does nothing to an empty entry, and returns true in either case, so that a step can drop its
// object and report itself done in one statement.
bool Finish(std::unique_ptr<DisplayObject>& entry) {
    if (entry) {
        entry->SetVisible(false);
        entry->Release();
    }
    entry.reset();
    return true;
}

// Releases an object left by an earlier start before the new one takes its entry. The returned
// reference is the entry itself, so callers go on setting up the object that the stage now owns.
std::unique_ptr<DisplayObject>& Fresh(std::unique_ptr<DisplayObject>& entry, const char* model, float scaleX,
                                      float scaleY) {
    if (entry) {
        entry->Release();
    }
    entry = std::make_unique<DisplayObject>();
    entry->CreateModel(model, true);
    entry->SetScale(scaleX, scaleY);
    entry->SetRenderQueue(kQueue);
    entry->SetLoop(false);
    return entry;
}

}  // namespace

void StrikeSpriteCommands::Register(CommandTable& table) {
    table.AddOnce(StrikeSpriteA, [this](const CommandArgs& args) { StartStrike(args); });
    table.AddPolled(StrikeSpriteAStep, [this](const CommandArgs& args) { return StepStrike(args); });
    table.AddOnce(StrikeSpriteB, [this](const CommandArgs& args) { StartShot(args); });
    table.AddPolled(StrikeSpriteBStep, [this](const CommandArgs& args) { return StepShot(args); });
    table.AddOnce(StrikeSpriteC, [this](const CommandArgs& args) { StartVolley(args); });
    table.AddPolled(StrikeSpriteCStep, [this](const CommandArgs& args) { return StepVolley(args); });
    table.AddOnce(StrikeSpriteD, [this](const CommandArgs& args) { StartBoomerang(args); });
    table.AddPolled(StrikeSpriteDStep, [this](const CommandArgs& args) { return StepBoomerang(args); });
}

// Scripts number a strike's target within one side. When any target stands on the upper side the
// number is moved up by kSideSlots, which is 10: with targets 12 and 14, argument 2 becomes slot
// 12, while argument 3 becomes 13, which is no target, and gives -1. Start and step both call
// this, so they agree on the slot while the target list stays the same.
int StrikeSpriteCommands::StrikeSlot(const CommandArgs& args) const {
    const std::vector<int>& targets = _player.Stage().Current()._targetSlots;
    int slot = args.Int(0);
    if (std::ranges::any_of(targets, [](int unit) { return unit >= SceneStage::kSideSlots; })) {
        slot += SceneStage::kSideSlots;
    }
    SceneStage::CheckedSlot(slot);
    return std::ranges::find(targets, slot) == targets.end() ? -1 : slot;
}

void StrikeSpriteCommands::StartStrike(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int slot = StrikeSlot(args);
    if (slot < 0) {
        return;
    }
    const int actor = stage.ActorSlot();
    const auto at = static_cast<std::size_t>(slot);
    DisplayObject& object = *Fresh(stage._slots[at], kStrikeModel, -1, 1);
    SceneValue from;
    from.slot = actor;
    from.kind = kMiddleAnchor;
    from.offsetY = kStrikeDrop;
    _strikeStarts[at] = stage.GetPosition(from, actor < SceneStage::kSideSlots, false);
    SceneValue& to = stage._overlayPlacements[at];
    to = SceneValue{};
    to.slot = slot;
    to.kind = kMiddleAnchor;
    _strikeEnds[at] = stage.GetPosition(to, slot < SceneStage::kSideSlots, false);
    _strikeCounters[at] = 0;
    object.PlayAnimation(0);
    object.SetPosition(_strikeStarts[at].x, _strikeStarts[at].y);
    object.SetVisible(true);
    _player.QueueCommand(Text(StrikeSpriteAStep), args.Text());
}

bool StrikeSpriteCommands::StepStrike(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int slot = StrikeSlot(args);
    if (slot < 0) {
        return true;
    }
    const auto at = static_cast<std::size_t>(slot);
    std::unique_ptr<DisplayObject>& entry = stage._slots[at];
    if (!entry || !entry->HasModel()) {
        return Finish(entry);
    }
    // Raised before use, so the first pass is 1 and the sine below never divides by zero.
    const int k = ++_strikeCounters[at];
    if (k == kStrikeSoundPass) {
        _player.QueueCommand(Text(HitSound), fmt::format("{}{}{}", scene_keywords::kShotHitSoundPrefix, slot,
                                                         scene_keywords::kShotHitSoundSuffix));
    }
    // From pass 9 on the object is held on the target until its animation ends, and only then are
    // the guard marks queued.
    if (k > kStrikeSteps) {
        entry->SetPosition(_strikeEnds[at].x, _strikeEnds[at].y);
        if (!entry->IsAnimationDone()) {
            return false;
        }
        _player.QueueCommand(Text(GuardMarks), std::to_string(slot));
        return Finish(entry);
    }
    // The lift of the strike narrows as it falls, as it always has.
    const auto step = static_cast<float>(k);
    // The factor is one over kStrikeSteps, so the two must change together. Pass 4 is halfway;
    // pass 8 is at the end but for the sine term, which pass 9 drops.
    engine::Vec2 point = _strikeStarts[at] + (_strikeEnds[at] - _strikeStarts[at]) * (0.125F * step);
    // The divisor is the pass, not the length of the flight: the sine is about 0 on pass 1, -1 on
    // pass 2, -0.71 on pass 4 and -0.38 on pass 8.
    point.y += std::sin(-engine::kPi / step);
    entry->SetPosition(point.x, point.y);
    return false;
}

// The object goes into stage._slots under the shot's number, while strikes use the same array
// under the target's slot, so where the two indices meet the later start replaces the earlier
// object.
void StrikeSpriteCommands::StartShot(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int shot = args.Index(0, kShotSlots);
    // The poll's delay and arrival are checked now, so that a bad one leaves no shot behind.
    args.Int(1);
    args.Int(2);
    const int actor = stage.ActorSlot();
    if (scene._targetSlots.empty()) {
        throw ScriptError("an aimed shot without a target");
    }
    const int target = SceneStage::CheckedSlot(scene._targetSlots.front());
    const auto at = static_cast<std::size_t>(shot);
    _shotCounters[at] = 0;
    // With the upper bounds excluded the spread is -20 to 20 in x and -50 to 10 in y. One field
    // serves all shots, because its value is added to the shot's own end here and the step does
    // not read it.
    _shotJitter.x = GameUtil::RandomRange(kJitterLow.x, kJitterHigh.x);
    _shotJitter.y = GameUtil::RandomRange(kJitterLow.y, kJitterHigh.y);
    SceneValue hand;
    hand.slot = actor;
    hand.offsetX = kHand.x;
    hand.offsetY = kHand.y;
    hand.kind = ClassifyId(static_cast<int>(scene._kind), 0, 8);
    _shotStarts[at] = stage.GetPosition(hand, actor < SceneStage::kSideSlots, false);
    _shotEnds[at] = stage._slotPositions[static_cast<std::size_t>(target)] + engine::Vec2(_shotJitter);
    // A mark on any target makes the whole shot a miss, although it is aimed at the first one. The
    // step repeats this test to choose the matching flight.
    const bool missed = std::ranges::any_of(scene._targetMarkA, [](bool mark) { return mark; });
    DisplayObject& object = *Fresh(stage._slots[at], ProjectileCommands::kProjectileModel, -ProjectileCommands::kScale,
                                   ProjectileCommands::kScale);
    object.PlayAnimation(missed ? 0 : 1);
    object.SetPosition(_shotStarts[at].x, _shotStarts[at].y);
    object.SetVisible(true);
    _player.QueueCommand(Text(SePlayAtUnit), std::string(scene_keywords::kShotLaunchSound));
    _player.QueueCommand(Text(StrikeSpriteBStep), args.Text());
}

bool StrikeSpriteCommands::StepShot(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int shot = args.Index(0, kShotSlots);
    const int delay = args.Int(1);
    const int arrival = args.Int(2);
    const auto at = static_cast<std::size_t>(shot);
    std::unique_ptr<DisplayObject>& entry = stage._slots[at];
    if (!entry || !entry->HasModel()) {
        return Finish(entry);
    }
    const int k = ++_shotCounters[at];
    // This pass counts from the start and is tested before the delay, so a shot that is still held
    // back cues the shake all the same.
    if (k == kShotShakePass) {
        _player.QueueCommand(std::string(scene_keywords::kShotShakeGuard),
                             std::string(scene_keywords::kShotShakeArgument));
    }
    if (k <= delay) {
        return false;
    }
    const bool missed = std::ranges::any_of(scene._targetMarkA, [](bool mark) { return mark; });
    if (missed && entry->IsAnimationDone()) {
        return Finish(entry);
    }
    const int range = missed ? 2 : 1;
    const int span = arrival - delay;
    // The test on the span keeps the division below from a zero divisor: when the arrival is no
    // later than the delay, the shot goes straight to its end.
    if (k > range * arrival || span <= 0) {
        entry->SetPosition(_shotEnds[at].x, _shotEnds[at].y);
        return entry->IsAnimationDone() ? Finish(entry) : false;
    }
    const auto t = static_cast<float>(k - delay);
    const auto n = static_cast<float>(span);
    // For a hit with delay 4 and arrival 12 the span is 8: pass 8 gives t = 4, half the way with a
    // sine of -1, and pass 12 reaches the end. A miss doubles the way, so it is already near the
    // aimed point on pass 8 and flies on past it.
    engine::Vec2 way = (_shotEnds[at] - _shotStarts[at]) / n * t;
    way.y += std::sin(-engine::kPi / n * t);
    const engine::Vec2 point = _shotStarts[at] + way * static_cast<float>(range);
    entry->SetPosition(point.x, point.y);
    return false;
}

void StrikeSpriteCommands::StartVolley(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int row = args.Index(0, SceneStage::kEffectGridRows);
    const int column = args.Index(1, SceneStage::kEffectGridColumns);
    const std::array<int, 3> rows = ArrangeTargetRows(stage, scene._targetSlots);
    const engine::Vec2 hand = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(column);
    _volleyStarts[r][c] = hand + kVolleyHand;
    const engine::Vec2 scale = GetVolleyScale(column);
    DisplayObject& object = *Fresh(stage._effectGrid[r][c], kVolleyModel, scale.x, scale.y);
    // Overrides the queue set by Fresh, so that row and column order the volley's objects among
    // themselves: row 1, column 2 gives 4997. Objects with the same sum share a queue.
    object.SetRenderQueue(kQueue - row - column);
    object.SetFrame(1);
    object.SetPosition(hand.x, hand.y);
    object.PlayAnimation(0);
    object.SetVisible(true);
    // Fills this column's ends for all three rows, though the step of this object reads only the
    // one in its own row.
    for (std::size_t j = 0; j < rows.size(); ++j) {
        if (rows[j] < 0) {
            _volleyEnds[j][c] = kEmptyRowEnds[j];
            continue;
        }
        SceneValue middle;
        middle.slot = rows[j];
        middle.kind = kMiddleAnchor;
        _volleyEnds[j][c] = stage.GetPosition(middle, false, false);
    }
    _volleyCounters[r][c] = 0;
    _player.QueueCommand(Text(StrikeSpriteCStep), args.Text());
}

bool StrikeSpriteCommands::StepVolley(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const auto r = static_cast<std::size_t>(args.Index(0, SceneStage::kEffectGridRows));
    const auto c = static_cast<std::size_t>(args.Index(1, SceneStage::kEffectGridColumns));
    std::unique_ptr<DisplayObject>& entry = stage._effectGrid[r][c];
    if (!entry || !entry->HasModel()) {
        return Finish(entry);
    }
    // Read before it is raised, unlike the other counters, so the flight covers counts 0 to 14: 0
    // is the start, 7 is halfway and 60 above the straight line, and 14 is the end.
    const int count = _volleyCounters[r][c];
    if (count <= kVolleySteps) {
        entry->SetFrame(kVolleyFlightFrame);
        const auto step = static_cast<float>(count);
        engine::Vec2 point =
            _volleyStarts[r][c] + (_volleyEnds[r][c] - _volleyStarts[r][c]) / static_cast<float>(kVolleySteps) * step;
        point.y += std::sin(step * -engine::kPi / kVolleySteps) * kArcHeight;
        entry->SetPosition(point.x, point.y);
        ++_volleyCounters[r][c];
        return false;
    }
    entry->SetPosition(_volleyEnds[r][c].x, _volleyEnds[r][c].y);
    if (entry->IsAnimationDone()) {
        return Finish(entry);
    }
    ++_volleyCounters[r][c];
    return false;
}

void StrikeSpriteCommands::StartBoomerang(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int place = args.Index(0, kBoomerangs);
    // A place beyond the target list is passed over without an error, so a script may start more
    // boomerangs than there are targets.
    if (place >= static_cast<int>(scene._targetSlots.size())) {
        return;
    }
    const int actor = stage.ActorSlot();
    const int target = SceneStage::CheckedSlot(scene._targetSlots[static_cast<std::size_t>(place)]);
    const auto at = static_cast<std::size_t>(place);
    DisplayObject& object = *Fresh(stage._overlays[at], kBoomerangModel, 1, 1);
    _boomerangCounters[at] = 0;
    const auto middle = [&stage](int unit) {
        const engine::Vec2 part = stage.GetSlotAnchorOffset(unit, kMiddleAnchor, false, false);
        return stage._slotPositions[static_cast<std::size_t>(unit)] + engine::Vec2(part.x, -part.y);
    };
    _boomerangStarts[at] = middle(actor);
    _boomerangEnds[at] = middle(target);
    object.PlayAnimation(0);
    object.SetPosition(_boomerangStarts[at].x, _boomerangStarts[at].y);
    object.SetVisible(true);
    _player.QueueCommand(Text(StrikeSpriteDStep), args.Text());
}

bool StrikeSpriteCommands::StepBoomerang(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int place = args.Index(0, kBoomerangs);
    const auto at = static_cast<std::size_t>(place);
    std::unique_ptr<DisplayObject>& entry = stage._overlays[at];
    if (!entry || !entry->HasModel()) {
        return Finish(entry);
    }
    const int h = ++_boomerangCounters[at];
    const engine::Vec2 step = (_boomerangEnds[at] - _boomerangStarts[at]) / static_cast<float>(kBoomerangSteps);
    // The way covered after k of the 11 passes of one leg: an even share of the distance plus an
    // arc of up to 60. Both legs use it.
    const auto offset = [&](int k) {
        const auto t = static_cast<float>(k);
        return engine::Vec2(step.x * t, step.y * t + std::sin(t * -engine::kPi / kBoomerangSteps) * kArcHeight);
    };
    if (h <= kBoomerangSteps) {
        const engine::Vec2 point = _boomerangStarts[at] + offset(h);
        entry->SetPosition(point.x, point.y);
        return false;
    }
    // Taking the same offset away from the far end turns the arc over, so the way back bows to the
    // other side of the line. Pass 12 is one step back from the target and pass 22 is at the start
    // again.
    const engine::Vec2 point = _boomerangEnds[at] - offset(h - kBoomerangSteps);
    entry->SetPosition(point.x, point.y);
    // The animation's end counts only on the way back, where it may cut the flight short; pass 23
    // ends it in any case.
    if (h <= 2 * kBoomerangSteps && !entry->IsAnimationDone()) {
        return false;
    }
    return Finish(entry);
}

}  // namespace ember
