// The stage's sprite effects, started for the action being shown.

#include "script/scene/commands/effect_runner_commands.h"

#include <algorithm>

#include "data/battle/scene_request.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/draw_order_commands.h"
#include "script/scene/effects/sprite_effect_player.h"
#include "script/scene/effects/step_in_sequences.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// A burst starts on every fourth frame.
constexpr int kSpawnInterval = 4;

}  // namespace

// The three sequence effects follow one pattern: the start command stores a new sequence in the
// player and queues the step, and the step hands that same slot to PollSequence. The player owns
// the sequences, so a start and its step must name the same member.
void EffectRunnerCommands::Register(CommandTable& table) {
    table.AddOnce(SpawnActorSequences, [this](const CommandArgs&) { StartSpawn(); });
    table.AddPolled(SpawnActorSequencesStep, [this](const CommandArgs&) { return StepSpawn(); });
    table.AddOnce(RunSpriteEffect, [this](const CommandArgs&) {
        _player._landingVolley = std::make_unique<LandingVolleySequence>(_player, _player.GetCurrentParticipant());
        _player.QueueCommand(std::string(SceneCommandText(RunSpriteEffectStep)), "");
    });
    table.AddPolled(RunSpriteEffectStep, [this](const CommandArgs&) { return PollSequence(_player._landingVolley); });
    table.AddOnce(RunModelEffect, [this](const CommandArgs&) {
        _player._volley = std::make_unique<VolleySequence>(_player, _player.GetCurrentParticipant());
        _player.QueueCommand(std::string(SceneCommandText(RunModelEffectStep)), "");
    });
    table.AddPolled(RunModelEffectStep, [this](const CommandArgs&) { return PollSequence(_player._volley); });
    table.AddOnce(RunParticleEffect, [this](const CommandArgs&) {
        _player._aimedShot = std::make_unique<AimedShotSequence>(_player, _player.GetCurrentParticipant());
        _player.QueueCommand(std::string(SceneCommandText(RunParticleEffectStep)), "");
    });
    table.AddPolled(RunParticleEffectStep, [this](const CommandArgs&) { return PollSequence(_player._aimedShot); });
}

// Takes the owning pointer by reference so that it can empty it. The definition can stand in this
// source file because only Register uses it.
template <typename Sequence>
bool EffectRunnerCommands::PollSequence(Sequence& slot) {
    // An empty slot counts as done, so a step without a sequence ends the script instead of
    // waiting.
    if (slot && !slot->IsDone()) {
        return false;
    }
    slot.reset();
    _player.QueueCommand(std::string(SceneCommandText(EndScript)), "");
    return true;
}

void EffectRunnerCommands::StartSpawn() {
    _player.Stage().SortSpritesByDepth();
    // All three fields are set again because this object is kept between runs; an old index would
    // skip actors.
    _spawnActive = true;
    _spawnCounter = 0;
    _spawnIndex = 0;
    _player.QueueCommand(std::string(SceneCommandText(SpawnActorSequencesStep)), "");
}

bool EffectRunnerCommands::StepSpawn() {
    const std::shared_ptr<const SceneRequest> scene = _player.GetCurrentParticipant();
    // Actors beyond the player's effect slots get no burst.
    const int actors = std::min(static_cast<int>(scene->_actorSlots.size()), SceneScriptPlayer::kSpriteEffectSlots);
    // With no actors, spawning stops here on the first step, before an actor could be read from
    // the empty list.
    if (_spawnIndex >= actors) {
        _spawnActive = false;
    }
    const int frame = ++_spawnCounter;
    // The counter starts at 1, so the remainder 1 starts bursts on frames 1, 5, 9 and so on, the
    // first without delay.
    if (_spawnActive && frame % kSpawnInterval == 1) {
        const auto index = static_cast<std::size_t>(_spawnIndex);
        _player._spriteEffects[index] = std::make_unique<SpriteEffectPlayer>(_player, scene->_actorSlots[index], scene);
        ++_spawnIndex;
        if (_spawnIndex == actors) {
            _spawnActive = false;
        }
    }
    // Slots that were never filled count as done, so a scene with two actors does not wait for the
    // rest.
    if (!std::ranges::all_of(_player._spriteEffects, [](const auto& effect) { return !effect || effect->IsDone(); })) {
        return false;
    }
    for (auto& effect : _player._spriteEffects) {
        effect.reset();
    }
    // The draw order that StartSpawn sorted is reset only after the effects have been destroyed,
    // and the script's end is queued last.
    DrawOrderCommands::ResetAllSprites(_player.Stage());
    _player.QueueCommand(std::string(SceneCommandText(EndScript)), "");
    return true;
}

}  // namespace ember
