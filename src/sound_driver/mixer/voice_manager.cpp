/*
 * Makes the transfer heap and the effect units before the voice pool and releases them in the
 * opposite order, so that the voices go before what they draw on.
 */
#include "sound_driver/mixer/voice_manager.h"

#include "sound_driver/banks/bank.h"
#include "sound_driver/foundation/handle_pool.h"
#include "sound_driver/mixer/voice_effects.h"

namespace QARN::Sd::Driver {
namespace {

HandlePool<Voice, HandleKind::Voice> voices;

}  // namespace

ZohtStatus VoiceManager::Initialize(int voiceCount) {
    if (const ZohtStatus status = Transfer::CreateHeap(voiceCount); status != ZOHT_OK) {
        return status;
    }
    if (const ZohtStatus status = VoiceEffects::Initialize(voiceCount); status != ZOHT_OK) {
        return status;
    }
    return voices.Initialize(voiceCount);
}

void VoiceManager::Release() {
    voices.Release();
    VoiceEffects::Release();
    Transfer::DestroyHeap();
}

void VoiceManager::Update() {
    voices.DestroyIf([](const Voice& voice) { return voice.IsFinished(); });
}

ZohtStatus VoiceManager::CreateVoice(ZohtHandle& handle, const Voice::INIT_PARAM& param) {
    handle = 0;
    // A null material or a finishing bank takes no place in the pool; like a full pool, it is
    // refused with the handle left at 0.
    Voice* voice = param.material && !param.bank.IsFinishing() ? voices.Create() : nullptr;
    if (voice == nullptr) {
        return ZOHT_REFUSED;
    }
    handle = voice->GetHandle();
    return voice->Initialize(param);
}

Voice* VoiceManager::GetVoice(ZohtHandle handle) {
    return voices.Find(handle);
}

void VoiceManager::StopBelongBank(const Bank& bank) {
    // Stopping leaves a voice in the pool, so the loop does not remove what it walks over; Update
    // destroys it once it has finished.
    for (Voice* voice : voices) {
        if (voice->Reads(bank)) {
            voice->Stop();
        }
    }
}

int VoiceManager::Capacity() {
    return voices.Capacity();
}

}  // namespace QARN::Sd::Driver
