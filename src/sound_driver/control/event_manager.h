#pragma once

#include <string_view>

#include "sound_driver/files/config_file.h"
#include "zoht.h"

namespace QARN::Sd::Driver {

/// Finds the configuration's events by name, and runs those that were called. Under the driver's lock.
class EventManager {
public:
    static ZohtStatus Initialize(int maxRunning, const ConfigFile::EventChunk& chunk);
    static void Release();
    /// Before the actions, so that what an event queues is carried out in the same pass.
    static void Update(float seconds);

    /// Runs the event up to its first wait. Refused for an unknown name, and when too many are running.
    static ZohtStatus CallEvent(std::string_view name);
};

}  // namespace QARN::Sd::Driver
