#pragma once

#include "sound_driver/foundation/handle_pool.h"
#include "sound_driver/sound/sound.h"

namespace QARN::Sd::Driver {

/// Owns every sound. Under the driver's lock.
class SoundManager {
public:
    using Pool = HandlePool<Sound, HandleKind::Sound>;

    static ZohtStatus Initialize(int soundCount);
    static void Release();
    /// Updates every sound, frees those that have ended, and replaces placeholders whose bank has become ready.
    static void Update(float seconds);

    /// Refused for a sound that the bank does not have, and when the pool is full. Nothing is stolen.
    static ZohtStatus CreateSound(ZohtHandle& handle, Bank& bank, int indexOrNumber, const SoundOptions& options,
                                  ZohtHandle parentTrack = 0);

    static Sound* GetSound(ZohtHandle handle);
    /// Never a placeholder.
    static Sound* GetSoundFromID(SoundId id);
    static const Pool& Sounds();
    static int GetUsingCount() { return Sounds().Count(); }

    static void StopAll();
    static void StopBelongBank(const Bank& bank, float fadeSeconds);
    static void CutBelongBank(const Bank& bank);
    static void SuspendAll(float fadeSeconds);
    static void ResumeAll(float fadeSeconds);
};

}  // namespace QARN::Sd::Driver
