/*
 * Hands requests made of a bank on to the managers that own its sounds, music and instruments, and
 * implements the bank whose file is already in memory. Once a bank is asked to finish it creates
 * nothing more, and its updates cut whatever still refers to it until the reference count lets it
 * go.
 */
#include "sound_driver/banks/bank.h"

#include "sound_driver/control/environment.h"
#include "sound_driver/mixer/voice_manager.h"
#include "sound_driver/music/instrument.h"
#include "sound_driver/music/music_manager.h"
#include "sound_driver/sound/sound_manager.h"

namespace QARN::Sd::Driver {

ZohtStatus Bank::CreateSound(ZohtHandle& sound, int indexOrNumber, const SoundOptions& options) {
    sound = 0;
    if (_finishRequested) {
        return ZOHT_REFUSED;
    }
    // A music record takes the bank by handle, with the user data and port from the options.
    if (GetDataType() == DataType::Music) {
        return Vesk::MusicManager::CreateMusic(sound, _handle, indexOrNumber, nullptr, options.userData, options.port);
    }
    return SoundManager::CreateSound(sound, *this, indexOrNumber, options);
}

void Bank::StopSounds(float fadeSeconds) const {
    SoundManager::StopBelongBank(*this, fadeSeconds);
    Vesk::MusicManager::StopBelongBank(*this, fadeSeconds);
    if (Vesk::InstrumentManager::IsInitialized()) {
        Vesk::InstrumentManager::StopBelongBank(*this, fadeSeconds);
    }
}

// Somebody may be waiting for the bank to go, so neither a running fade nor a record's own way of stopping may hold it.
void Bank::Update(float /*seconds*/) {
    if (_finishRequested) {
        SoundManager::CutBelongBank(*this);
        Vesk::MusicManager::CutBelongBank(*this);
        if (Vesk::InstrumentManager::IsInitialized()) {
            Vesk::InstrumentManager::StopBelongBank(*this, 0.0f);
        }
        VoiceManager::StopBelongBank(*this);
    }
}

void Bank::Finalize() {
    // Called by the manager's update once the bank is out of the number table, just before the
    // pool destroys it.
    if (_param.callback != nullptr) {
        _param.callback->OnFinalize(_param.userData);
    }
}

AudioBinaryFile::Material OnMemoryBank::GetMaterial(int index) const {
    return GetAudioBinaryFile().GetMaterialChunk().Get(index);
}

std::unique_ptr<Transfer> OnMemoryBank::OpenTransfer(const AudioBinaryFile::Material& material) {
    return Transfer::CreateOnMemory(material, Environment::GetScrambleTable());
}

}  // namespace QARN::Sd::Driver
