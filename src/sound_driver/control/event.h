#pragma once

#include "sound_driver/files/config_file.h"
#include "sound_driver/foundation/handle.h"
#include "sound_driver/foundation/memory.h"

namespace QARN::Sd::Driver {

/// One run of a command list of the configuration: it plays and stops sounds and changes categories, effects and
/// external parameters, with waits in between.
class Event final : public ZohtObject<> {
public:
    Event(ZohtHandle handle, const ConfigFile::Event& record) : _handle(handle), _commands(record.Commands()) {}

    ZohtHandle GetHandle() const { return _handle; }
    bool IsFinished() const { return _finished; }

    /// Refused, and finished, when the commands run out without an end command.
    ZohtStatus Update(float seconds);

private:
    void Execute(const CONFIG_EVENT_COMMAND& command, FileView bytes);

    ZohtHandle _handle;
    /// Those that have not run yet.
    FileView _commands;
    /// Keeps the overshoot of a wait, so that waits add up without drift.
    float _waitTimer = 0.0f;
    bool _finished = false;
};

}  // namespace QARN::Sd::Driver
