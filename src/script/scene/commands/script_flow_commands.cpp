// The end of a script, waits, and the switches of the dispatcher.

#include "script/scene/commands/script_flow_commands.h"

#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {

using enum SceneCommand;

// AddOnce handlers do their work in a single call; AddPolled ones are asked again until they
// return true.
void ScriptFlowCommands::Register(CommandTable& table) {
    table.AddPolled(EndScript, [this](const CommandArgs&) { return _player.FinishEventScript(); });
    // Registered with an empty handler, so a script that uses them runs on without any effect.
    for (const SceneCommand command : {Nop, Nop2, DebugNoteA, DebugNoteB, DebugNoteC}) {
        table.AddOnce(command, [](const CommandArgs&) {});
    }
    // These hold until the script ends.
    for (const SceneCommand command : {DebugHoldA, DebugHoldB, DebugHoldC}) {
        table.AddPolled(command, [](const CommandArgs&) { return false; });
    }
    // The switch flips its state, so using it twice restores what was there before. The one below
    // works the same way on its own flag.
    table.AddOnce(ToggleImageBackdrop, [this](const CommandArgs&) {
        StageSilhouettes& silhouettes = _player.Stage()._silhouettes;
        silhouettes.imageBackdrop = !silhouettes.imageBackdrop;
    });
    table.AddOnce(ToggleSlotImageBackdrops, [this](const CommandArgs&) {
        StageSilhouettes& silhouettes = _player.Stage()._silhouettes;
        silhouettes.slotImageBackdrops = !silhouettes.slotImageBackdrops;
    });
    table.AddOnce(ReleaseHold, [this](const CommandArgs&) { _player.Motion()._holdActive = false; });
    table.AddPolled(CountWaitStep, [this](const CommandArgs&) {
        const SharedMotion& motion = _player.Motion();
        // Strictly greater: with a target of 3 the wait ends when the count reaches 4.
        return motion._waitTarget < motion._waitCount;
    });
    table.AddOnce(WaitFrames, [this](const CommandArgs& args) { StartFrameWait(args); });
    table.AddPolled(WaitFramesPoll, [this](const CommandArgs& args) { return PollFrameWait(args); });
}

void ScriptFlowCommands::StartFrameWait(const CommandArgs& args) {
    // The value is dropped here. Reading it comes before the counter is reset and the poll queued,
    // and PollFrameWait reads it again from the same text.
    args.WholeInt();
    // The counter lives in the player's shared motion and not in this class, so it must start from
    // 0 for each wait.
    _player.Motion()._commandFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(WaitFramesPoll)), args.Text());
}

bool ScriptFlowCommands::PollFrameWait(const CommandArgs& args) {
    const int frames = args.WholeInt();
    // Counts first and compares after, so a wait of 3 ends on the third poll. 0 and negative
    // numbers end on the first, just as 1 does.
    return ++_player.Motion()._commandFrame >= frames;
}

}  // namespace ember
