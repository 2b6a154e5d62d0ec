#pragma once

#include "sound_driver/mixer/voice.h"

namespace QARN::Sd::Driver {

/// The pool of voices. Under the driver's lock.
class VoiceManager {
public:
    static ZohtStatus Initialize(int voiceCount);
    static void Release();
    /// Deletes the voices that have finished.
    static void Update();

    /// A voice whose set-up fails still gets a handle, and goes with the next update.
    static ZohtStatus CreateVoice(ZohtHandle& handle, const Voice::INIT_PARAM& param);
    static Voice* GetVoice(ZohtHandle handle);
    /// Stops the voices that play materials of this bank, whichever bank their sounds belong to.
    static void StopBelongBank(const Bank& bank);
    static int Capacity();
};

}  // namespace QARN::Sd::Driver
