// The actor's step out of the line, a large effect routed by side, and the plain sound of an action.

#include "script/scene/commands/step_out_commands.h"

#include <string>

#include "data/battle/game_state.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

using enum SceneCommand;

}  // namespace

// Registers small commands that mostly hand their work on to other scene commands through the
// player's queue. The step out is a timed list: its start resets _stepOutFrame and queues a polled
// step, which queues one move and four poses over seven passes. The large effect is passed on to
// one of two commands by the side of the first target, and the action sound goes straight to the
// audio manager.
void StepOutCommands::Register(CommandTable& table) {
    table.AddOnce(StepOutSequence, [this](const CommandArgs&) { StartStepOutSequence(); });
    table.AddPolled(StepOutSequenceStep, [this](const CommandArgs&) { return StepStepOutSequence(); });
    table.AddOnce(LargeEffectBySide, [this](const CommandArgs& args) { RouteLargeEffectBySide(args); });
    // The enumerator needs its full name here, because inside the class the plain name means the
    // method.
    table.AddOnce(SceneCommand::PlayActionSe, [this](const CommandArgs& args) { PlayActionSe(args); });
}

void StepOutCommands::RouteLargeEffectBySide(const CommandArgs& args) {
    const int target = _player.Stage().FirstTarget();
    if (target < 0) {
        throw ScriptError(args.Name() + " needs a target");
    }
    // The words go on unchanged, so they have to suit whichever of the two commands is chosen.
    const SceneCommand effect = target < SceneStage::kSideSlots ? LargeEffectShowAtSlot : LargeEffectShow;
    _player.QueueCommand(std::string(SceneCommandText(effect)), args.Text());
}

void StepOutCommands::PlayActionSe(const CommandArgs& args) {
    // The number is read before the test, so the words are parsed even when the sound is muted.
    const int number = args.WholeInt();
    if (!GameState::MuteActionSounds && !_player.Motion()._seSilenced) {
        AudioManager::PlaySe(AudioManager::MakeSoundName(0, number));
    }
}

void StepOutCommands::StartStepOutSequence() {
    // In skip mode the step is never queued, so neither the move nor the poses happen.
    if (SceneStage::IsSkipMode()) {
        return;
    }
    _stepOutFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(StepOutSequenceStep)), "");
}

bool StepOutCommands::StepStepOutSequence() {
    // The counter moves on before the switch, so the frames with nothing to do, 3 and 5, still
    // pass and space out the last two poses. Frame 6 queues the final pose and ends the sequence.
    const int frame = _stepOutFrame++;
    const std::string pose(SceneCommandText(SetActorPose));
    switch (frame) {
        case 0:
            _player.QueueCommand(std::string(SceneCommandText(MoveActor)), kStepOutMoveText);
            return false;
        case 1:
            _player.QueueCommand(pose, kStepOutPoseText2);
            return false;
        case 2:
            _player.QueueCommand(pose, kStepOutPoseText1);
            return false;
        case 4:
            _player.QueueCommand(pose, kStepOutPoseText3);
            return false;
        case 6:
            _player.QueueCommand(pose, kStepOutPoseText1);
            return true;
        default:
            return false;
    }
}

}  // namespace ember
