/*
 * Hands out musics from one file-wide pool and drives them by handle. CreateMusic checks the bank,
 * takes a slot, initializes the music and gives back its handle. Update advances the musics and
 * frees those that have reached Ended; the stop, suspend and resume calls only pass the request on
 * and destroy nothing themselves. Calls for one bank pick their musics by comparing the parent
 * bank's handle.
 */
#include "sound_driver/music/music_manager.h"

#include "sound_driver/banks/bank_manager.h"
#include "sound_driver/foundation/handle_pool.h"

namespace QARN::Sd::Vesk {
namespace {

MusicManager::Pool musics;
int maxTracks = 0;

template <class Act>
void ForEachOfBank(const Driver::Bank& bank, Act act) {
    for (Music* music : musics) {
        if (music->GetParentBankHandle() == bank.GetHandle()) {
            act(*music);
        }
    }
}

}  // namespace

ZohtStatus MusicManager::Initialize(int maxMusicTracks, int maxMusics) {
    // Starts from an empty pool, so a second call does not add to the first.
    Release();
    maxTracks = maxMusicTracks;
    return maxMusics <= 0 ? ZOHT_REFUSED : musics.Initialize(maxMusics);
}

void MusicManager::Release() {
    musics.Release();
    maxTracks = 0;
}

void MusicManager::Update(float seconds) {
    // The predicate does the update itself, and its answer decides whether the slot is freed, so a
    // music that ends in this pass is finalized and destroyed in it.
    musics.DestroyIf([seconds](Music& music) {
        music.Update(seconds);
        if (music.GetState() != Driver::SoundBase::Status::Ended) {
            return false;
        }
        music.Finalize();
        return true;
    });
}

ZohtStatus MusicManager::CreateMusic(ZohtHandle& handle, ZohtHandle bankHandle, int indexOrNumber,
                                     Driver::MusicCallback* callback, void* userData, SOUNDPORTTYPES port) {
    // Cleared first, so that every early return leaves 0 behind.
    handle = 0;
    const Driver::Bank* bank = Driver::BankManager::GetBank(bankHandle);
    if (bank == nullptr || bank->GetDataType() != Driver::Bank::DataType::Music || bank->IsFinishing()) {
        return ZOHT_REFUSED;
    }
    // A streaming bank's music learns its record once the bank's head is in.
    const MabFile::MusicChunk chunk = bank->GetMabFile().GetMusicChunk();
    // For a streaming bank the number is handed on unresolved, with an empty record, because its
    // chunk may not be there yet.
    const int index = bank->IsStreaming() ? indexOrNumber : chunk.ResolveIndex(indexOrNumber);
    if (index < 0 && !bank->IsStreaming()) {
        return ZOHT_REFUSED;
    }
    Music* music = musics.Create();
    if (music == nullptr) {
        return ZOHT_REFUSED;
    }
    const ZohtStatus status = music->Initialize({.bank = bankHandle,
                                                 .record = bank->IsStreaming() ? MabFile::Music() : chunk.Get(index),
                                                 .callback = callback,
                                                 .musicIndex = index,
                                                 .userData = userData,
                                                 .port = port});
    if (status != ZOHT_OK) {
        // Gives the slot back; otherwise each refused music would keep one occupied.
        musics.Destroy(*music);
        return status;
    }
    handle = music->GetHandle();
    return ZOHT_OK;
}

Music* MusicManager::GetMusic(ZohtHandle handle) {
    return musics.Find(handle);
}

// A music knows its record once its bank's head is in; its streams are its own business, and may all be empty.
Music* MusicManager::GetMusicFromID(SoundId id) {
    for (Music* music : musics) {
        const Driver::Bank* bank = music->GetParentBank();
        // The parent bank is looked up by the music and may be null, so that is tested before
        // anything is read from it.
        if (bank != nullptr && bank->IsAudioFileReady() && bank->GetNumber() == BankNumberOf(id) &&
            music->GetMusicIndex() == SoundNumberOf(id)) {
            return music;
        }
    }
    return nullptr;
}

const MusicManager::Pool& MusicManager::Musics() {
    return musics;
}

int MusicManager::GetUsingCount() {
    return musics.Count();
}

void MusicManager::StopAll() {
    // A fade of 0 seconds, in contrast to StopBelongBank, whose caller chooses the length.
    for (Music* music : musics) {
        music->Stop(0.0f, kNoCurve);
    }
}

void MusicManager::StopBelongBank(const Driver::Bank& bank, float fadeSeconds) {
    ForEachOfBank(bank, [fadeSeconds](Music& music) { music.Stop(fadeSeconds, kNoCurve); });
}

void MusicManager::CutBelongBank(const Driver::Bank& bank) {
    ForEachOfBank(bank, [](Music& music) { music.Cut(); });
}

void MusicManager::SuspendAll(float fadeSeconds) {
    for (Music* music : musics) {
        music->Suspend(fadeSeconds, kNoCurve);
    }
}

void MusicManager::ResumeAll(float fadeSeconds) {
    for (Music* music : musics) {
        music->Resume(fadeSeconds, kNoCurve);
    }
}

}  // namespace QARN::Sd::Vesk
