#pragma once

#include "sound_driver/banks/streaming_bank.h"

namespace QARN::Sd::Driver {

/// Makes banks, finds them, and frees those that have finished. Under the driver's lock.
class BankManager {
public:
    /// The banks are spread over `updateGroups` groups, of which each update serves one.
    static ZohtStatus Initialize(int bankCount, int updateGroups);
    static void Release();
    static void Update(float seconds);

    /// Refused for bytes that are not a whole bank, and when there are too many banks.
    static ZohtStatus CreateBank(ZohtHandle& handle, FileView bytes, BankCallback* callback, void* userData);
    /// A sound bank for a path that ends in ".sab" or ".sab.bytes", a music bank for ".mab" or ".mab.bytes"; refused
    /// for any other path, and when 16 streaming banks are there already.
    static ZohtStatus CreateFileStreamingBank(ZohtHandle& handle, const char* path, bool external,
                                              std::int32_t bufferSize, int streamCount);

    static Bank* GetBank(ZohtHandle handle);
    /// The bank that holds this sound, going by its number; a single-sound bank must hold that very sound.
    static Bank* GetBankFromID(SoundId id);

    static int GetUsingCount();
    /// Asks every bank to finish.
    static void DestroyAll();
};

}  // namespace QARN::Sd::Driver
