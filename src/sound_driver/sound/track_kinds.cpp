/*
 * Passes a track's finished values on to what really sounds: a voice for a material, a nested
 * sound for a sound reference. Initialize makes that core and keeps its handle, and the Core
 * functions look the handle up anew for every call instead of holding a pointer. Once the core is
 * gone, setters, stop, suspend and resume do nothing, while CorePlay refuses. A voice learns its
 * start time when it is made, a nested sound when it is played.
 */
#include "sound_driver/sound/track_kinds.h"

#include "sound_driver/banks/bank_manager.h"
#include "sound_driver/mixer/voice_manager.h"
#include "sound_driver/sound/sound_manager.h"

namespace QARN::Sd::Driver {
namespace {

// The track does its own fading before it hands a value down, so wherever the nested sound's
// functions take a time, they get zero.
constexpr float kAtOnce = 0.0f;

/// A core ends by itself, so it may have gone at any update.
template <class Core, class Member, class... Args>
void CallIfPresent(Core* core, Member member, const Args&... args) {
    // The pointer comes from a fresh lookup in the caller's argument and is used at once; it must
    // not be kept across updates.
    if (core != nullptr) {
        (core->*member)(args...);
    }
}

}  // namespace

ZohtStatus MaterialTrack::Initialize(const Sound& parent, float startSeconds) {
    Bank* bank = parent.GetParentBank();
    // A material may lie in another bank than the sound that plays it. The parent's own bank needs
    // no lookup; the parent must have one, as its number is read without a check.
    if (Record().materialBank != bank->GetNumber()) {
        // The lookup takes a sound ID, so one is built from the bank number with index 0.
        bank = BankManager::GetBankFromID(MakeSoundId(Record().materialBank, 0));
    }
    // The other bank was not found. No voice is made and _voice stays 0, so CoreExist is not
    // expected to find one later.
    if (bank == nullptr) {
        return ZOHT_REFUSED;
    }
    // The target index counts within the bank chosen above, which need not be the parent's.
    return VoiceManager::CreateVoice(_voice, {parent, *bank, bank->GetMaterial(Record().targetIndex), startSeconds});
}

Voice* MaterialTrack::GetVoice() const {
    return VoiceManager::GetVoice(_voice);
}

bool MaterialTrack::CoreExist() const {
    return GetVoice() != nullptr;
}

// The voice was made at its start time already.
ZohtStatus MaterialTrack::CorePlay(float /*startPosition*/) {
    return CoreExist() ? GetVoice()->Play() : ZOHT_REFUSED;
}

// Bypasses the track's watched values: a parameter that arrives while there is no voice is
// dropped, not kept for later.
void MaterialTrack::SetEffectParam(int slot, EFFECT_PARAMETER_TYPES parameter, float value) {
    CallIfPresent(GetVoice(), &Voice::SetEffectParam, slot, parameter, value);
}

void MaterialTrack::CoreStop() {
    CallIfPresent(GetVoice(), &Voice::Stop);
}

void MaterialTrack::CoreSuspend() {
    CallIfPresent(GetVoice(), &Voice::Suspend);
}

void MaterialTrack::CoreResume() {
    CallIfPresent(GetVoice(), &Voice::Resume);
}

void MaterialTrack::CoreSetVolume(float volume) {
    CallIfPresent(GetVoice(), &Voice::SetVolume, volume);
}

void MaterialTrack::CoreSetPitch(float pitch) {
    CallIfPresent(GetVoice(), &Voice::SetPitch, pitch);
}

void MaterialTrack::CoreSetPanning(const Panning& panning) {
    CallIfPresent(GetVoice(), &Voice::SetPanning, panning);
}

void MaterialTrack::CoreEnableLowpass(bool enable) {
    CallIfPresent(GetVoice(), &Voice::EnableLowpass, enable);
}

void MaterialTrack::CoreSetLowpassValue(float value) {
    CallIfPresent(GetVoice(), &Voice::SetLowpassValue, value);
}

void MaterialTrack::CoreSetMainOutputVolume(float volume) {
    CallIfPresent(GetVoice(), &Voice::SetMainOutputVolume, volume);
}

void MaterialTrack::CoreSetAuxSendVolume(int slot, float volume) {
    CallIfPresent(GetVoice(), &Voice::SetAuxSendVolume, slot, volume);
}

// The nested sound comes from the parent's bank and plays on the parent's port. The start time is
// left out here because CorePlay hands it over. This track's own handle goes along as the last
// argument.
ZohtStatus SoundTrack::Initialize(const Sound& parent, float /*startSeconds*/) {
    return SoundManager::CreateSound(_sound, *parent.GetParentBank(), Record().targetIndex,
                                     {.port = parent.GetPortType()}, GetHandle());
}

Sound* SoundTrack::GetSound() const {
    return SoundManager::GetSound(_sound);
}

bool SoundTrack::CoreExist() const {
    return GetSound() != nullptr;
}

ZohtStatus SoundTrack::CorePlay(float startPosition) {
    // The position matters here, unlike for a voice, since the sound was made without one.
    return CoreExist() ? GetSound()->Play(kAtOnce, startPosition, kNoCurve) : ZOHT_REFUSED;
}

// Goes straight to the nested sound, so its own tracks can react to the value. Without a sound the
// value is dropped.
void SoundTrack::SetZeroOne(int slot, float value) {
    CallIfPresent(GetSound(), &Sound::SetZeroOne, slot, value, kAtOnce);
}

void SoundTrack::SetSwitchValue(float value) {
    CallIfPresent(GetSound(), &Sound::SetSwitchValue, value);
}

void SoundTrack::CoreStop() {
    CallIfPresent(GetSound(), &Sound::Stop, kAtOnce, kNoCurve);
}

void SoundTrack::CoreSuspend() {
    CallIfPresent(GetSound(), &Sound::Suspend, kAtOnce, kNoCurve);
}

void SoundTrack::CoreResume() {
    CallIfPresent(GetSound(), &Sound::Resume, kAtOnce, kNoCurve);
}

void SoundTrack::CoreSetVolume(float volume) {
    CallIfPresent(GetSound(), &Sound::SetVolume, volume, kAtOnce, kNoCurve);
}

void SoundTrack::CoreSetPitch(float pitch) {
    CallIfPresent(GetSound(), &Sound::SetPitch, pitch, kAtOnce);
}

void SoundTrack::CoreSetPanning(const Panning& panning) {
    CallIfPresent(GetSound(), &Sound::SetPanning, panning, kAtOnce);
}

void SoundTrack::CoreEnableLowpass(bool enable) {
    CallIfPresent(GetSound(), &Sound::SetEnableLowpass, enable);
}

void SoundTrack::CoreSetLowpassValue(float value) {
    CallIfPresent(GetSound(), &Sound::SetLowpassValue, value, kAtOnce);
}

void SoundTrack::CoreSetMainOutputVolume(float volume) {
    CallIfPresent(GetSound(), &Sound::SetMainOutputVolume, volume);
}

// A nested sound can change its buses while it exists, so here the slot's bus is passed on, where
// a material track ignores it.
void SoundTrack::CoreSetAuxSendBus(int slot, int bus) {
    CallIfPresent(GetSound(), &Sound::SetAuxSendBus, slot, bus);
}

void SoundTrack::CoreSetAuxSendVolume(int slot, float volume) {
    CallIfPresent(GetSound(), &Sound::SetAuxSendVolume, slot, volume);
}

}  // namespace QARN::Sd::Driver
