// The pull and throw of the targets, one after another.

#include "script/scene/commands/pull_throw_commands.h"

#include <fmt/format.h>
#include <string>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/unit_sizes.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

/// A target drawn in stands just left of the actor, in front of it.
constexpr float kBesideActor = 10;
constexpr int kPulledQueue = 2661;
/// Where a target is flung to.
constexpr engine::Vec2 kFlungTo{120, 270};
/// The sequence model's frames as a target is flung and as the last one lands.
constexpr int kFlungFrame = 40;
constexpr int kLandedFrame = 70;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

// Throws when the model is absent, which Start relies on to stop before it changes anything.
DisplayObject& SequenceModel() {
    auto& entry = TextStyleTables::ModelCacheB[PullThrowCommands::kSequenceModel];
    if (!entry || !entry->HasModel()) {
        throw ScriptError(fmt::format("the pull and throw needs scene model {} of the second set",
                                      PullThrowCommands::kSequenceModel));
    }
    return *entry;
}

/// Once the sequence runs, the model's own follow-up may have put it away; it is then simply not moved on.
void SetSequenceFrame(int frame) {
    if (const auto& entry = TextStyleTables::ModelCacheB[PullThrowCommands::kSequenceModel];
        entry && entry->HasModel()) {
        entry->SetFrame(frame);
    }
}

}  // namespace

// Start sets the origins, destinations and counters, then queues the polled step that moves the
// targets until the closing chain has ended the action.
void PullThrowCommands::Register(CommandTable& table) {
    table.AddOnce(PullThrowA, [this](const CommandArgs& args) { Start(args); });
    table.AddPolled(PullThrowAStep, [this](const CommandArgs&) { return Step(); });
}

void PullThrowCommands::Start(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    const int actor = stage.ActorSlot();
    // Pass counters are kept by place in the list, so a longer list would write past them. This
    // and the slot check below run before any state changes.
    if (scene._targetSlots.size() > motion._memberMoveFrame.size()) {
        throw ScriptError(fmt::format("a pull of {} targets; it counts at most {}", scene._targetSlots.size(),
                                      motion._memberMoveFrame.size()));
    }
    for (const int target : scene._targetSlots) {
        SceneStage::CheckedSlot(target);
    }
    // Called just for its error; the model itself is fetched again whenever its frame is set.
    SequenceModel();
    const engine::Vec2 by = stage._slotPositions[static_cast<std::size_t>(actor)];
    for (std::size_t i = 0; i < scene._targetSlots.size(); ++i) {
        const int target = scene._targetSlots[i];
        const auto unit = static_cast<std::size_t>(target);
        motion._memberMoveFrame[i] = 0;
        // A marked target still counts its passes, so it takes its turn and gives its cues. Its
        // destination is its own point because the last pass sets the point to the destination
        // without looking at the mark.
        if (_player.ParticipantHasMark(target)) {
            motion._pullDestinations[unit] = stage._slotPositions[unit];
            continue;
        }
        motion._pullOrigins[unit] = stage._slotPositions[unit];
        stage.SetUnitRenderQueue(target, kPulledQueue);
        motion._pullDestinations[unit] = {by.x - kBesideActor, by.y + GetTargetOffset(stage, target)};
    }
    // The first target starts alone; the others join as the one before them is drawn in.
    _activeCount = 1;
    _finaleCounter = 0;
    _finaleStarted = false;
    _player.QueueCommand(Text(PullThrowAStep), args.Text());
}

bool PullThrowCommands::Step() {
    const SceneRequest& scene = _player.Stage().Current();
    // The count is read again on every turn of the loop, so a target that has just been let in
    // takes its first pass in the same frame. Targets thus start 17 frames apart. Each one that is
    // past home also calls the closing chain, so with three targets home its counter moves on by
    // three a frame.
    for (int place = 0; place < _activeCount && place < static_cast<int>(scene._targetSlots.size()); ++place) {
        if (StepTarget(place) && StepClosing()) {
            return true;
        }
    }
    return false;
}

bool PullThrowCommands::StepTarget(int place) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    const auto at = static_cast<std::size_t>(place);
    const int target = scene._targetSlots[at];
    const auto unit = static_cast<std::size_t>(target);
    const int pass = ++motion._memberMoveFrame[at];
    const bool marked = _player.ParticipantHasMark(target);
    // These are references into the stage and the shared motion: writing the origin and
    // destination at the end of one leg sets up the next.
    engine::Vec2& point = stage._slotPositions[unit];
    engine::Vec2& from = motion._pullOrigins[unit];
    engine::Vec2& to = motion._pullDestinations[unit];
    if (pass < kDrawnInPass) {
        // The cues stand before the test of the mark, so a marked target queues them too.
        if (pass == kCuePass) {
            _player.QueueCommand(Text(MissSoundForUnit), std::to_string(target));
            for (const int sound : {scene_keywords::kPullBlowSound, scene_keywords::kPullWhooshSound}) {
                _player.QueueCommand(Text(IfUnitHit), fmt::format("{}_{}_{}", sound, place, target));
            }
        }
        if (marked) {
            return false;
        }
        // Passes 1 to 17 each cover one eighteenth of the way, and pass 18 sets the point exactly,
        // which also clears any rounding.
        point += (to - from) / static_cast<float>(kDrawnInPass);
    } else if (pass == kDrawnInPass) {
        _player.QueueCommand(Text(ActorSwingFront), std::string(scene_keywords::kNoSide));
        // Letting in the next target must come before the return for a marked one, or the chain
        // would stop at the first mark.
        if (_activeCount < static_cast<int>(scene._targetSlots.size())) {
            ++_activeCount;
        }
        if (marked) {
            return false;
        }
        point = to;
        from = point;
        to = kFlungTo;
    } else if (pass < kHomePass && pass != kFlungPass) {
        if (marked) {
            return false;
        }
        // Three passes of a quarter each, then the fourth sets the point: from x 400 to 120 it
        // goes 330, 260, 190, 120. The flight home from pass 22 to 26 works the same way.
        point += (to - from) * 0.25F;
    } else if (pass == kFlungPass) {
        SetSequenceFrame(kFlungFrame);
        if (marked) {
            return false;
        }
        point = to;
        from = point;
        to = engine::Vec2(stage._slotBasePositions[unit]);
    } else if (pass == kHomePass) {
        point = to;
        // The last place in the list starts the closing chain, marked or not; it is the last to
        // set off and so the last home.
        if (place == static_cast<int>(scene._targetSlots.size()) - 1) {
            SetSequenceFrame(kLandedFrame);
            _finaleStarted = true;
            _finaleCounter = 1;
            return false;
        }
    }
    return true;
}

bool PullThrowCommands::StepClosing() {
    if (!_finaleStarted) {
        return false;
    }
    // The counter goes up by one a call, so this equality is met once and the fades are queued a
    // single time.
    if (_finaleCounter == kClosingFade) {
        _player.QueueCommand(Text(SeFadeStop), fmt::format("{}_{}", scene_keywords::kPullWhooshSound,
                                                           scene_keywords::kPullWhooshFadeMilliseconds));
        _player.QueueCommand(Text(FadeOut), std::string(scene_keywords::kPullScreenFade));
    }
    if (_finaleCounter >= kClosingEnd) {
        // The target order is put back before the command that ends the script is queued.
        _player.QueueCommand(Text(ResetTargetOrder), "");
        _player.QueueCommand(Text(EndScript), "");
        return true;
    }
    ++_finaleCounter;
    return false;
}

}  // namespace ember
