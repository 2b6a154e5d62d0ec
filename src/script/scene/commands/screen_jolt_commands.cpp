// The screen jolt, the spotlight and the knock-away.

#include "script/scene/commands/screen_jolt_commands.h"

#include "battle/control/game_preset.h"
#include "data/battle/scene_request.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The knock-away's shake to either side, how long it lasts, and how fast an unmarked target then flies off.
constexpr float kShake = 10;
// Odd frames push right and even ones left, so 49 frames make 25 pushes against 24 and leave the
// target 10 to the right of where the shake alone began.
constexpr int kShakeLast = 49;
// The flight starts inside the shake: from frame 26 to 49 an unmarked target does both.
constexpr int kFlightStart = 26;
constexpr float kFlightSpeed = 15;
/// Where a thrown target stops, well past the left edge.
constexpr float kOffStage = -240;
/// A knock-away stops this many columns before the bounding script ends.
constexpr int kEndMargin = 4;

// RotateAngle carries the spotlight's width and RotateScale its height, whatever the two names
// suggest.
void SetSpotlight(float width, float height) {
    GamePreset::RotateAngle = width;
    GamePreset::RotateScale = height;
}

}  // namespace

void ScreenJoltCommands::Register(CommandTable& table) {
    table.AddOnce(ScreenJolt, [this](const CommandArgs& args) { StartScreenJolt(args); });
    table.AddPolled(ScreenJoltStep, [this](const CommandArgs&) { return StepScreenJolt(); });
    table.AddOnce(Spotlight, [this](const CommandArgs&) { StartSpotlight(); });
    table.AddPolled(SpotlightStep, [this](const CommandArgs&) { return StepSpotlight(); });
    table.AddOnce(KnockAway, [this](const CommandArgs& args) { StartKnockAway(args); });
    table.AddPolled(KnockAwayStep, [this](const CommandArgs& args) { return StepKnockAway(args); });
}

void ScreenJoltCommands::StartScreenJolt(const CommandArgs& args) {
    const int x = args.Int(0);
    const int y = args.Int(1);
    const int frames = args.Int(2);
    _joltX = x;
    _joltY = y;
    _joltFrames = frames;
    _joltFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(ScreenJoltStep)), "");
}

// With 4 frames the polls show no offset, the offset, none, the offset, and the fifth resets the
// view and ends. A count of 0 or less ends on the first poll, and a count of 1 never shows the
// offset.
bool ScreenJoltCommands::StepScreenJolt() {
    const int frame = _joltFrame++;
    if (frame >= _joltFrames) {
        SceneScriptPlayer::ResetScreenOffset();
        return true;
    }
    const bool shown = (frame + 1) % 2 == 0;
    GamePreset::ScreenOffset = shown ? glm::ivec2(_joltX, _joltY) : glm::ivec2(0, 0);
    return false;
}

void ScreenJoltCommands::StartSpotlight() {
    _spotlightFrame = 0;
    GamePreset::RotateEffect = true;
    SetSpotlight(0, 0);
    _spotlightPhase = SpotlightPhase::Opening;
    _player.QueueCommand(std::string(SceneCommandText(SpotlightStep)), "");
}

// Opening takes 30 polls, holding 26 and closing 30, so the command ends on the 86th. Each phase
// restarts the counter at 0 for the next.
bool ScreenJoltCommands::StepSpotlight() {
    const int k = ++_spotlightFrame;
    // Used by both opening and closing, which share one length. At frame 15 it is 0.5, which gives
    // a spotlight of 125 by 75 either way.
    const float t = static_cast<float>(k) / static_cast<float>(kSpotlightOpenFrames);
    float scale = 0;
    // One phase a pass: the pass that ends a phase shows that phase's last size.
    switch (_spotlightPhase) {
        case SpotlightPhase::Opening:
            if (k >= kSpotlightOpenFrames) {
                _spotlightPhase = SpotlightPhase::Holding;
                _spotlightFrame = 0;
                scale = 1;
            } else {
                scale = t;
            }
            break;
        case SpotlightPhase::Holding:
            if (k >= kSpotlightHoldFrames) {
                _spotlightPhase = SpotlightPhase::Closing;
                _spotlightFrame = 0;
            }
            scale = 1;
            break;
        case SpotlightPhase::Closing:
            if (k >= kSpotlightOpenFrames) {
                _spotlightPhase = SpotlightPhase::Off;
                // The effect is switched off and the size cleared before returning, so the
                // SetSpotlight call at the end is skipped on this pass.
                GamePreset::RotateEffect = false;
                SetSpotlight(0, 0);
                return true;
            }
            scale = 1 - t;
            break;
        case SpotlightPhase::Off:
            break;
    }
    SetSpotlight(kSpotlightWidth * scale, kSpotlightHeight * scale);
    return false;
}

int ScreenJoltCommands::KnockPlace(const CommandArgs& args) {
    return args.Index(0, kKnockPlaces);
}

void ScreenJoltCommands::StartKnockAway(const CommandArgs& args) {
    const int place = KnockPlace(args);
    // A script may name a place that this scene has no target for; nothing is queued then, and the
    // command is simply over.
    if (place >= static_cast<int>(_player.Stage().Current()._targetSlots.size())) {
        return;
    }
    // Each place has its own frame counter, so knock-aways on different places can run side by
    // side. The end column is shared by all of them.
    _knockFrame[static_cast<std::size_t>(place)] = 0;
    // Without a plans' table the column stays -1, which is below any line from 0 up plus the
    // margin, so the step's end test holds from its first poll.
    _knockEndColumn = -1;
    if (const SceneScriptTable* plans = _player.TableOf(static_cast<int>(SceneKind::Plan))) {
        _knockEndColumn =
            SceneScriptTable::FindEndColumn(plans->GetRowCells(kKnockAwayScript + SceneScriptTable::kHeadingRows));
    }
    _player.QueueCommand(std::string(SceneCommandText(KnockAwayStep)), args.Text());
}

bool ScreenJoltCommands::StepKnockAway(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int place = KnockPlace(args);
    const std::vector<int>& targets = stage.Current()._targetSlots;
    // Tested again on each poll, since the target list is read afresh from the current scene and
    // the index must fit it.
    if (place >= static_cast<int>(targets.size())) {
        return true;
    }
    const int target = SceneStage::CheckedSlot(targets[static_cast<std::size_t>(place)]);
    // A reference into the stage: changing the point moves the target itself.
    engine::Vec2& point = stage._slotPositions[static_cast<std::size_t>(target)];
    const int k = ++_knockFrame[static_cast<std::size_t>(place)];
    if (k <= kShakeLast) {
        point.x += k % 2 == 1 ? kShake : -kShake;
    }
    const bool marked = _player.ParticipantHasMark(target);
    // On frame 50 a marked target goes back to its base position, which also removes the 10 that
    // the uneven shake left over.
    if (k > kShakeLast && marked) {
        point = engine::Vec2(stage._slotBasePositions[static_cast<std::size_t>(target)]);
        return true;
    }
    // While shake and flight overlap, an odd frame moves the target 5 to the left and an even one
    // 25; from frame 50 on it is a steady 15.
    if (k >= kFlightStart && !marked) {
        point.x -= kFlightSpeed;
    }
    if (point.x < kOffStage || _knockEndColumn < stage._line + kEndMargin) {
        point.x = kOffStage;
        return true;
    }
    return false;
}

}  // namespace ember
