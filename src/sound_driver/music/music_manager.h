#pragma once

#include "sound_driver/foundation/handle_pool.h"
#include "sound_driver/music/music.h"

namespace QARN::Sd::Vesk {

/// Owns every piece of interactive music: made from the records of music banks, updated in every pass and freed when
/// it has finished. Under the driver's lock.
class MusicManager {
public:
    using Pool = HandlePool<Music, HandleKind::Music, MemoryCategory::Music>;

    /// The track limit is kept for the voice count; nothing else enforces it. Refused for no musics.
    static ZohtStatus Initialize(int maxMusicTracks, int maxMusics);
    static void Release();
    static void Update(float seconds);

    /// The handle is 0 on failure: a full pool, a bank that is not a music bank, a number that names no music, or a
    /// record too old to play (Music::kRecordTooOld).
    static ZohtStatus CreateMusic(ZohtHandle& handle, ZohtHandle bank, int indexOrNumber,
                                  Driver::MusicCallback* callback, void* userData, SOUNDPORTTYPES port);

    static Music* GetMusic(ZohtHandle handle);
    /// The first music made from that record of a ready bank of that number.
    static Music* GetMusicFromID(SoundId id);
    static int GetUsingCount();
    static const Pool& Musics();

    static void StopAll();
    static void StopBelongBank(const Driver::Bank& bank, float fadeSeconds);
    /// Ends them at once, for a bank that is going.
    static void CutBelongBank(const Driver::Bank& bank);
    static void SuspendAll(float fadeSeconds);
    static void ResumeAll(float fadeSeconds);
};

}  // namespace QARN::Sd::Vesk
