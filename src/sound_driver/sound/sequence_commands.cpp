// The interpreter of a sequence's commands.

#include "sound_driver/foundation/platform.h"
#include "sound_driver/sound/sequence.h"

namespace QARN::Sd::Driver {
namespace {

using WaitParameterCommand = SABSEQUENCEWAITPARAMETERCOMMAND;

// The threshold itself counts on both sides: with a threshold of 0.5, going from 0.2 to 0.5 has
// risen across it, and so has going from 0.5 to 0.7.
bool HasCrossed(const WaitParameterCommand& command, float value) {
    const bool rose = command.lastValue <= command.threshold && command.threshold <= value;
    const bool fell = command.lastValue >= command.threshold && command.threshold >= value;
    switch (command.condition) {
        case WaitParameterCommand::Condition::Rising:
            return rose;
        case WaitParameterCommand::Condition::Falling:
            return fell;
        case WaitParameterCommand::Condition::Either:
            return rose || fell;
    }
    return false;
}

}  // namespace

// A sequence's time runs at its pitch, as its samples do.
void Sequence::ExecuteCommand(float seconds, bool seeking) {
    if (_commandsEnded) {
        return;
    }
    // Time left over goes below zero and is kept. With 0.01 s to wait and 0.03 s gone at pitch 1
    // the timer is at -0.02, so a following 100 ms wait lasts only 0.08 s and the timing doesn't
    // drift.
    _waitTimer -= seconds * Pitch();
    bool goesOn = !(_waitTimer > 0.0f);
    // A loop without a wait in it could otherwise spin here forever; what is left runs in the next
    // update.
    for (int count = 0; goesOn && count < kMaxCommandsPerUpdate; ++count) {
        goesOn = RunNextCommand(seeking);
    }
}

bool Sequence::RunNextCommand(bool seeking) {
    const std::size_t position = _position;
    const FileView command = _record.GetCommandAddr().From(position);
    const auto header = command.Read<SABSEQUENCECOMMAND>();
    // Moved on before the command runs, so that loops and parameter waits can overwrite it.
    _position += header.length + header.trailingLength;
    // Beyond the data a command reads as zeros, so it too has no length.
    if (header.opcode == SequenceOpcode::End || _position == position) {
        _commandsEnded = true;
        return false;
    }
    switch (header.opcode) {
        case SequenceOpcode::KeyOn:
            _keyOn.command = command.Read<SABSEQUENCEKEYONCOMMAND>();
            // In a seek the negative timer tells how far past this key-on the start lies: 2 s at
            // pitch 1 over a 500 ms wait gives 1.5.
            _keyOn.secondsSince = seeking ? -_waitTimer : 0.0f;
            _keyOn.requested = true;
            return true;
        case SequenceOpcode::KeyOff:
            // Also drops a key-on that is still requested or being retried, but a track muted by
            // its curve stays muted.
            _keyOn = {.muted = _keyOn.muted};
            StopTrack();
            return true;
        case SequenceOpcode::Wait:
            return Wait(command.Read<SABSEQUENCEWAITCOMMAND>().milliseconds);
        case SequenceOpcode::RandomWait: {
            const auto wait = command.Read<SABSEQUENCEWAITCOMMAND>();
            return seeking || Wait(Random::Between(wait.minimumMilliseconds, wait.milliseconds));
        }
        case SequenceOpcode::LoopStart:
            StartLoop(command.Read<SABSEQUENCELOOPCOMMAND>(), position);
            return true;
        case SequenceOpcode::LoopEnd:
            if (_loop.released) {
                _position = position + header.length;
            } else if (_loop.running) {
                _position = _loop.start;
            }
            return true;
        case SequenceOpcode::WaitParameter:
            if (!seeking && !WaitForParameter(command)) {
                // Stays on this command, so the next update tests it again.
                _position = position;
                return false;
            }
            return true;
        default:
            return true;
    }
}

bool Sequence::Wait(std::int64_t milliseconds) {
    _waitTimer += static_cast<float>(milliseconds) / 1000.0f;
    return _waitTimer <= 0.0f;
}

// The command keeps its own notes in the bank, so every sequence of this record shares them.
bool Sequence::WaitForParameter(FileView command) {
    const auto wait = command.Read<WaitParameterCommand>();
    const std::optional<float> value = GetExternalParameter(command.Name(wait.nameOffset));
    if (!value || wait.enabled != 1) {
        return false;
    }
    // An unarmed command only notes the value, so a crossing needs two looks: 0.2 first, then 0.6
    // passes a rising threshold of 0.5. Passing disarms it for the next time.
    const bool passes = wait.armed != 0 && HasCrossed(wait, *value);
    command.Write(offsetof(WaitParameterCommand, armed), static_cast<std::uint8_t>(!passes));
    if (passes) {
        // The timer kept falling while this command blocked; without the reset the next waits
        // would be cut short to catch up.
        _waitTimer = 0.0f;
    } else {
        command.Write(offsetof(WaitParameterCommand, lastValue), *value);
    }
    return passes;
}

// LoopEnd jumps back to this command, which is where the passes are counted.
void Sequence::StartLoop(const SABSEQUENCELOOPCOMMAND& command, std::size_t position) {
    // The body runs once more than the counter drawn: 2 on entry, then 1, then 0, which clears
    // running, so the third LoopEnd falls through.
    if (!_loop.running) {
        const bool endless = command.minimum == 0 && command.maximum == 0;
        _loop.counter = endless ? Loop::kEndless : static_cast<int>(Random::Between(command.minimum, command.maximum));
        _loop.start = position;
    } else if (_loop.counter != Loop::kEndless) {
        --_loop.counter;
    }
    _loop.running = _loop.counter != 0;
}

}  // namespace QARN::Sd::Driver
