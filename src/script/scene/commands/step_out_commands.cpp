// The actor's step out of the line, and the plain sound of an action.

#include "script/scene/commands/step_out_commands.h"

#include <string>

#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

using enum SceneCommand;

}  // namespace

void StepOutCommands::Register(CommandTable& table) {
    table.AddOnce(StepOutSequence, [this](const CommandArgs&) {
        if (SceneStage::IsSkipMode()) {
            return;
        }
        _stepOutFrame = 0;
        _player.QueueCommand(std::string(SceneCommandText(StepOutSequenceStep)), "");
    });
    table.AddPolled(StepOutSequenceStep, [this](const CommandArgs&) { return StepStepOutSequence(); });
    table.AddOnce(PlayActionSe, [this](const CommandArgs& args) {
        const int number = args.WholeInt();
        if (!_player.Motion()._seSilenced) {
            AudioManager::PlaySe(AudioManager::MakeSoundName(0, number));
        }
    });
}

bool StepOutCommands::StepStepOutSequence() {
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
