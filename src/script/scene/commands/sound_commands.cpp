// The sounds of an action.

#include "script/scene/commands/sound_commands.h"

#include <charconv>

#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "sound/sound_player.h"
#include "sound/sound_player_pool.h"

namespace ember {
namespace {

using enum SceneCommand;

}  // namespace

// All of these run once. The handlers of static methods capture nothing, while the others need the
// player for positions, the queue or the stored pairs. QueueTargetSe makes no sound itself but
// queues SePlayAtUnit.
void SoundCommands::Register(CommandTable& table) {
    table.AddOnce(SePlayB, [](const CommandArgs& args) { PlaySeCategory1(args); });
    table.AddOnce(SePlayC, [](const CommandArgs& args) { PlaySeCategory2(args); });
    table.AddOnce(SeFadeStop, [](const CommandArgs& args) { FadeStopSe(args); });
    table.AddOnce(SePlayAtUnit, [this](const CommandArgs& args) { PlaySeAtUnit(args); });
    table.AddOnce(SePlayAtTarget, [this](const CommandArgs& args) { QueueTargetSe(args); });
    // The enum name is written out because the method PlaySoundPair hides the plain name inside
    // this class.
    table.AddOnce(SceneCommand::PlaySoundPair, [this](const CommandArgs& args) { PlaySoundPair(args); });
    table.AddOnce(SeStop, [](const CommandArgs& args) { StopNamedSe(args); });
}

// Playing takes the short name from MakeSoundName, but finding or stopping a sound takes the full
// one. Both stopping commands build it here so that they agree on it.
std::string SoundCommands::MakeNumberedSoundName(int number) {
    return SoundNames::SeFullName(AudioManager::MakeSoundName(0, number));
}

void SoundCommands::PlaySeCategory1(const CommandArgs& args) {
    const int number = args.WholeInt();
    if (!GameState::MuteActionSounds) {
        AudioManager::PlaySe(AudioManager::MakeSoundName(1, number));
    }
}

void SoundCommands::PlaySeCategory2(const CommandArgs& args) {
    const int number = args.WholeInt();
    if (!GameState::MuteActionSounds) {
        AudioManager::PlaySe(AudioManager::MakeSoundName(2, number));
    }
}

void SoundCommands::FadeStopSe(const CommandArgs& args) {
    const int number = args.Int(0);
    const int milliseconds = args.Int(1);
    // With action sounds muted or no pool created there is nothing to fade. The pool must be
    // tested before it is used on the next step.
    if (GameState::MuteActionSounds || AudioManager::SePool() == nullptr) {
        return;
    }
    // Nothing happens when the numbered sound is not playing at the moment.
    if (const auto player = AudioManager::SePool()->FindPlaying(MakeNumberedSoundName(number))) {
        player->Stop(milliseconds);
    }
}

void SoundCommands::StopNamedSe(const CommandArgs& args) {
    AudioManager::StopSe(MakeNumberedSoundName(args.Int(0)));
}

// Gives the x at which a side stands, for placing a sound. The actor's word picks the actor; any
// other word means the first target, so a misspelt side is heard at the target. The position is
// the current one, including any movement in progress.
float SoundCommands::SideX(const CommandArgs& args, int field) const {
    const SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    int slot = -1;
    if (args.Field(field) == scene_keywords::kSelf) {
        slot = stage.ActorSlot();
    } else if (!scene._targetSlots.empty()) {
        slot = SceneStage::CheckedSlot(scene._targetSlots.front());
    } else {
        // Without a target there is no position to give, so the script is stopped with an error.
        // Callers that should stay silent have to test for that before they call.
        throw ScriptError(args.Name() + " needs a target");
    }
    return stage._slotPositions[static_cast<std::size_t>(slot)].x;
}

void SoundCommands::PlaySeAtUnit(const CommandArgs& args) {
    // A silent cue looks nothing up, so one without a target still does nothing.
    if (GameState::MuteActionSounds || _player.Motion()._seSilenced) {
        return;
    }
    const int number = args.Int(0);
    // Two fields play one sound at a side and four sweep it from the first side to the second over
    // a number of frames. Three would name a second side without a time, which is an error.
    if (args.Count() == 3) {
        throw ScriptError(args.Name() + ":" + args.Text() + ": a sweep needs two sides and a time");
    }
    const float x = SideX(args, 1);
    if (args.Count() >= 4) {
        const float to = SideX(args, 2);
        const int frames = args.Int(3);
        SceneStage::PlaySweepSound(number, x, frames, to);
        return;
    }
    SceneStage::PlaySound(number, x);
}

// Decides whether the target's sound is heard at all. The place worked out here serves just the
// mark test; the queued command then places the sound at the first target through SideX.
void SoundCommands::QueueTargetSe(const CommandArgs& args) {
    const SceneRequest& scene = _player.Stage().Current();
    const int number = args.Int(0);
    std::size_t place = 0;
    const std::string_view volley = SceneCommandText(ThrownEffectB);
    const bool volleyPending = std::ranges::any_of(
        _player.Queue().Pending(), [&](const PendingCommand& command) { return command.name == volley; });
    // The stored number counts from 1 and 0 means none, so 3 gives place 2. This inner number
    // hides the sound number only within the if and its else branch; the queued text below uses
    // the sound number again.
    if (const int number = _player.Motion()._hitTargetNumber; number != 0) {
        place = static_cast<std::size_t>(std::max(number - 1, 0));
    } else if (!volleyPending && scene._targetSlots.size() > 1) {
        place = scene._targetSlots.size() - 1;
    }
    // The mark is the one of the target's first place.
    if (place < scene._targetSlots.size() && _player.ParticipantHasMarkA(scene._targetSlots[place])) {
        return;
    }
    _player.QueueCommand(std::string(SceneCommandText(SePlayAtUnit)), std::to_string(number) + kTargetSuffix);
}

void SoundCommands::PlaySoundPair(const CommandArgs& args) {
    // Returning here leaves the stored pairs as they are, so they can still be played later.
    if (GameState::PresetActive) {
        return;
    }
    // Without a pair number the command plays the first pair and frees them all.
    const std::string& text = args.Text();
    int pair = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pair);
    // The whole text has to be a number in range: 2a stops before the end, an empty text fails to
    // parse, and -1 parses but is out of range. All of these count as having no number.
    const bool numbered = error == std::errc() && end == text.data() + text.size() && !text.empty() && pair >= 0 &&
                          pair < SceneScriptPlayer::kSoundPairSlots;
    if (!numbered) {
        // The parsed value may be out of range, so it has to be replaced before it is used as an
        // index.
        pair = 0;
    }
    const auto slot = static_cast<std::size_t>(pair);
    const int first = _player._soundPairFirst[slot];
    const int second = _player._soundPairSecond[slot];
    // A negative number marks an empty place. If either half is missing, neither is played and all
    // pairs are cleared, even when the command named one pair.
    if (first < 0 || second < 0) {
        _player.ResetSoundPairs();
        return;
    }
    const SceneRequest& scene = _player.Stage().Current();
    const float x =
        scene._targetSlots.empty()
            ? 480.0F
            : _player.Stage()
                  ._slotPositions[static_cast<std::size_t>(SceneStage::CheckedSlot(scene._targetSlots.front()))]
                  .x;
    SceneStage::PlaySound(first, x);
    SceneStage::PlaySound(second, x);
    // A numbered pair is used up by playing it and the other pairs stay ready. The call without a
    // number ends by clearing them all.
    if (numbered) {
        _player._soundPairFirst[slot] = -1;
        _player._soundPairSecond[slot] = -1;
    } else {
        _player.ResetSoundPairs();
    }
}

}  // namespace ember
