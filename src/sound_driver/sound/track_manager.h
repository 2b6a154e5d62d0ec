#pragma once

#include "sound_driver/sound/track.h"

namespace QARN::Sd::Driver {

/// Owns every track, and limits how many of them use a voice. Under the driver's lock.
class TrackManager {
public:
    enum class Result { Created, Failed, NoVoiceFree };

    static ZohtStatus Initialize(int trackCount, int maxVoiceTracks);
    static void Release();
    static void Update(float seconds);

    /// A track whose core cannot be made still gets a handle, and goes with the next update.
    static Result CreateTrack(ZohtHandle& handle, const Sound& parent, const SabFile::Track& record,
                              float startSeconds);
    static Track* GetTrack(ZohtHandle handle);
};

}  // namespace QARN::Sd::Driver
