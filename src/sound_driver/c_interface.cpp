// The C interface: each function puts a controller round its handle, or calls the facade.

#include <algorithm>

#include "sound_driver/control/facade.h"
#include "sound_driver/positional/sound_kinds.h"
#include "zoht.h"

using namespace QARN::Sd;
using namespace QARN::Sd::Driver;

namespace {

// Stands in for a category or bus index while the driver is not initialised. Real indices are
// passed through as they are, so a handle made from this one names no category or bus.
constexpr int kNoIndex = -1;

// Kept between calls: zohtSetHostSettings fills it and zohtInitialize passes it on, so the host
// must set it before initialising. zohtRelease does not clear it, so the next zohtInitialize uses
// the same settings unless they are replaced.
Zoht::HostSettings hostSettings;

// For calls that have no status of their own to return. It tells only whether the driver is
// initialised, and nothing about the handle or index that the caller gave.
ZohtStatus ActiveStatus() {
    return Zoht::Initialized() ? ZOHT_OK : ZOHT_REFUSED;
}

/// The handle of a category or a bus is its index.
ZohtStatus IndexHandle(ZohtHandle* handle, int index) {
    *handle = static_cast<ZohtHandle>(Zoht::Initialized() ? index : kNoIndex);
    // The index is not checked against a range: while the driver is initialised, any index becomes
    // a handle and yields ZOHT_OK.
    return ActiveStatus();
}

// Undoes the cast in IndexHandle, so it must be given only handles that came from
// zohtGetCategoryHandle.
CategoryController CategoryOf(ZohtHandle handle) {
    return CategoryController(static_cast<int>(handle));
}

}  // namespace

void zohtSetHostSettings(const ZohtHostSettings* settings) {
    // Starting from the defaults keeps a scramble table from an earlier call from outliving new
    // settings that bring none. It also makes a null argument a plain reset.
    hostSettings = {};
    if (settings == nullptr) {
        return;
    }
    hostSettings.output = {settings->output, settings->steppedByHand};
    hostSettings.randomSeed = settings->randomSeed;
    if (settings->scrambleTable != nullptr) {
        // The table is copied, so the caller may free its own afterwards; it must hold at least
        // ZOHT_SCRAMBLE_TABLE_SIZE entries.
        std::copy_n(settings->scrambleTable, ZOHT_SCRAMBLE_TABLE_SIZE, hostSettings.scrambleTable.begin());
    }
}

ZohtStatus zohtStepUpdate(float seconds) {
    // Written as a negated comparison so that NaN is refused too: NaN >= 0 is false, whereas a
    // test for seconds < 0 would let it through. A step of 0 is accepted.
    if (!Zoht::IsSteppedByHand() || !(seconds >= 0.0f)) {
        return ZOHT_REFUSED;
    }
    Zoht::Step(seconds);
    return ZOHT_OK;
}

ZohtStatus zohtStepRender(int16_t* samples, int32_t frames) {
    // Zero frames pass and reach Pull; only a negative count is refused.
    if (!Zoht::IsSteppedByHand() || frames < 0) {
        return ZOHT_REFUSED;
    }
    Core::CoreAudioOut::Pull(samples, frames);
    return ZOHT_OK;
}

ZohtStatus zohtInitialize(const void* configuration, int32_t maxBanks, bool /*secondPort*/, size_t configurationSize) {
    // A null configuration becomes an empty span whatever size came with it, so no span ever pairs
    // a null pointer with a length.
    const std::span bytes(static_cast<const std::uint8_t*>(configuration),
                          configuration != nullptr ? configurationSize : 0);
    return Zoht::Initialize({.configuration = bytes, .host = hostSettings, .maxBanks = maxBanks});
}

void zohtRelease() {
    Zoht::Release();
}

void zohtDebugHostInitialize() {}

void zohtDebugHostRelease() {}

bool zohtIsActive() {
    return Zoht::Initialized();
}

bool zohtIsSuspended() {
    return Zoht::IsSuspended();
}

ZohtStatus zohtSuspend() {
    return Zoht::Suspend();
}

ZohtStatus zohtResume() {
    return Zoht::Resume();
}

ZohtStatus zohtCallEvent(const char* name) {
    // A null name is stopped here and never reaches the facade.
    return name != nullptr ? Zoht::CallEvent(name) : ZOHT_REFUSED;
}

ZohtStatus zohtSetEffectPreset(int32_t preset, float fadeSeconds) {
    return Zoht::SetEffectPreset(preset, fadeSeconds);
}

ZohtStatus zohtGetCategoryInfo(CATEGORYINFO* infos, int32_t* count) {
    // The count is dereferenced without a check, here and in zohtGetEffectPresetInfo, so it must
    // point to a variable even if the caller has no use for it.
    return Zoht::GetCategoryInfo(infos, *count);
}

ZohtStatus zohtGetEffectPresetInfo(EFFECTPRESETINFO* infos, int32_t* count) {
    return Zoht::GetEffectPresetInfo(infos, *count);
}

ZohtStatus zohtCreateBank(ZohtHandle* bank, void* bytes, size_t size) {
    BankController controller;
    // The handle is written out whether or not this succeeds, so on failure the caller's variable
    // is overwritten with whatever the controller then holds. Callers should go by the status. The
    // other create calls for banks and sounds work the same way.
    const ZohtStatus status = Zoht::CreateBank(controller, FileView(bytes, size), nullptr, nullptr);
    *bank = controller.GetHandle();
    return status;
}

ZohtStatus zohtCreateStreamBank(ZohtHandle* bank, const char* path, int32_t bufferSize, uint8_t splitCount,
                                bool external) {
    BankController controller;
    // These values match FileStreamingBank's FILE_PARAM, where the buffer has to hold the head of
    // the file as well as the rings of all streams, and a stream count outside 1 to 16 is refused.
    const ZohtStatus status = Zoht::CreateStreamingBankFromPath(controller, path, bufferSize, splitCount, external);
    *bank = controller.GetHandle();
    return status;
}

ZohtStatus zohtBankCreateSound(ZohtHandle bank, ZohtHandle* sound, int32_t number, int32_t port) {
    SoundController controller;
    // The port is cast without a check, so the caller must pass a value of SOUNDPORTTYPES.
    const ZohtStatus status =
        BankController(bank).CreateSound(controller, number, {.port = static_cast<SOUNDPORTTYPES>(port)});
    *sound = controller.GetHandle();
    return status;
}

ZohtStatus zohtBankDestroy(ZohtHandle bank, bool withoutWaiting) {
    // Nothing is taken back from Destroy: the status returned below is ZOHT_OK for any handle as
    // long as the driver is initialised.
    BankController(bank).Destroy(withoutWaiting);
    return ActiveStatus();
}

bool zohtBankIsValid(ZohtHandle bank) {
    return BankController(bank).IsValid();
}

ZohtStatus zohtBankStopSounds(ZohtHandle bank, float fadeSeconds) {
    return BankController(bank).StopSounds(fadeSeconds);
}

int32_t zohtBankGetRefSoundCount(ZohtHandle bank) {
    return BankController(bank).GetRefSoundCount();
}

int32_t zohtBankGetNumSounds(ZohtHandle bank) {
    // The status of GetNumSounds is dropped, so this 0 is what the caller sees if the controller
    // writes no count. A result of 0 therefore does not prove that the bank is empty.
    int count = 0;
    BankController(bank).GetNumSounds(count);
    return count;
}

ZohtStatus zohtSoundPlay(ZohtHandle sound, float fadeSeconds, float startSeconds) {
    return SoundController(sound).Play(fadeSeconds, startSeconds);
}

ZohtStatus zohtSoundStop(ZohtHandle sound, float fadeSeconds) {
    return SoundController(sound).Stop(fadeSeconds);
}

ZohtStatus zohtSoundSuspend(ZohtHandle sound, float fadeSeconds) {
    return SoundController(sound).Suspend(fadeSeconds);
}

ZohtStatus zohtSoundResume(ZohtHandle sound, float fadeSeconds) {
    return SoundController(sound).Resume(fadeSeconds);
}

ZohtStatus zohtSoundSetVolume(ZohtHandle sound, float volume, float seconds) {
    return SoundController(sound).SetVolume(volume, seconds);
}

ZohtStatus zohtSoundSetPitch(ZohtHandle sound, float pitch, float seconds) {
    return SoundController(sound).SetPitch(pitch, seconds);
}

ZohtStatus zohtSoundSetPanning(ZohtHandle sound, float angle, float seconds) {
    // Only the angle can be set through this interface. The other fields go in with their default
    // values, not with those that the sound has at present.
    return SoundController(sound).SetPanning({.angle = angle}, seconds);
}

ZohtStatus zohtSoundSetZeroOne(ZohtHandle sound, int32_t slot, float value, float seconds) {
    return SoundController(sound).SetZeroOne(slot, value, seconds);
}

ZohtStatus zohtSoundSetSwitchValue(ZohtHandle sound, float value) {
    return SoundController(sound).SetSwitchValue(value);
}

ZohtStatus zohtSoundSetPanSmoothing(ZohtHandle sound, bool smooth) {
    return SoundController(sound).SetPanSmoothing(smooth);
}

ZohtStatus zohtSoundSetVolumeSmoothing(ZohtHandle sound, bool smooth) {
    return SoundController(sound).SetVolumeSmoothing(smooth);
}

ZohtStatus zohtSoundSetEnableLowpass(ZohtHandle sound, bool enable) {
    return SoundController(sound).SetEnableLowpass(enable);
}

ZohtStatus zohtSoundSetLowpassValue(ZohtHandle sound, float value, float seconds) {
    return SoundController(sound).SetLowpassValue(value, seconds);
}

ZohtStatus zohtSoundSetDistance(ZohtHandle sound, float distance) {
    return SoundController(sound).SetDistance(distance);
}

// The host's coordinates turn the other way about: its third axis is negated on the way in.

ZohtStatus zohtSoundSetPosition(ZohtHandle sound, bool move, float x, float y, float z) {
    const SoundController controller(sound);
    // For example, the host's (1, 2, 3) arrives as (1, 2, -3) on either path.
    return move ? controller.MovePosition(x, y, -z) : controller.SetPosition(x, y, -z);
}

ZohtStatus zohtSoundAddPosition(ZohtHandle sound, bool move, float x, float y, float z) {
    // An offset needs the same negation as a position. With the host's z at 3 and an offset of 2,
    // the driver goes from -3 to -5, which is the host's 5 again.
    return SoundController(sound).AddPosition(x, y, -z, move);
}

int32_t zohtSoundGetState(ZohtHandle sound) {
    return SoundController(sound).GetState();
}

ZohtHandle zohtSoundGetParentBankHandle(ZohtHandle sound) {
    return SoundController(sound).GetParentBankHandle();
}

ZohtStatus zohtSoundGetElapsedTime(ZohtHandle sound, float* seconds) {
    return SoundController(sound).GetElapsedTime(*seconds);
}

ZohtStatus zohtSoundGetPlayLength(ZohtHandle sound, float* seconds) {
    return SoundController(sound).GetPlayLength(*seconds);
}

ZohtStatus zohtSoundGetVolume(ZohtHandle sound, float* volume) {
    return SoundController(sound).GetVolume(*volume);
}

ZohtStatus zohtSoundGetPitch(ZohtHandle sound, float* pitch) {
    return SoundController(sound).GetPitch(*pitch);
}

ZohtStatus zohtSoundGetPanning(ZohtHandle sound, float* angle, float* spread, float* height) {
    Panning panning;
    // All three outputs are written even when this fails, from a Panning that starts with its
    // defaults. None of the pointers may be null.
    const ZohtStatus status = SoundController(sound).GetPanning(panning);
    *angle = panning.angle;
    *spread = panning.spread;
    *height = panning.height;
    return status;
}

ZohtStatus zohtSoundGetZeroOne(ZohtHandle sound, int32_t slot, float* value) {
    return SoundController(sound).GetZeroOne(slot, *value);
}

ZohtStatus zohtSoundGetSwitchValue(ZohtHandle sound, float* value) {
    return SoundController(sound).GetSwitchValue(*value);
}

ZohtStatus zohtSoundGetPanSmoothing(ZohtHandle sound, bool* smooth) {
    return SoundController(sound).GetPanSmoothing(*smooth);
}

ZohtStatus zohtSoundGetVolumeSmoothing(ZohtHandle sound, bool* smooth) {
    return SoundController(sound).GetVolumeSmoothing(*smooth);
}

ZohtStatus zohtSoundGetEnableLowpass(ZohtHandle sound, bool* enabled) {
    return SoundController(sound).GetEnableLowpass(*enabled);
}

ZohtStatus zohtSoundGetLowpassValue(ZohtHandle sound, float* value) {
    return SoundController(sound).GetLowpassValue(*value);
}

ZohtStatus zohtSoundGetDistance(ZohtHandle sound, float* distance) {
    return SoundController(sound).GetDistance(*distance);
}

ZohtStatus zohtGetCategoryHandle(ZohtHandle* category, int32_t index) {
    // A handle fetched before the driver is initialised holds kNoIndex for good, so it must be
    // fetched again afterwards.
    return IndexHandle(category, index);
}

ZohtStatus zohtCategoryStop(ZohtHandle category, float fadeSeconds) {
    return CategoryOf(category).Stop(fadeSeconds);
}

ZohtStatus zohtCategorySuspend(ZohtHandle category, float fadeSeconds) {
    return CategoryOf(category).Suspend(fadeSeconds);
}

ZohtStatus zohtCategoryResume(ZohtHandle category, float fadeSeconds) {
    return CategoryOf(category).Resume(fadeSeconds);
}

ZohtStatus zohtCategorySetVolume(ZohtHandle category, float volume, float seconds) {
    // The third argument is fixed at 0; callers of this interface cannot choose it.
    return CategoryOf(category).SetVolume(volume, seconds, 0);
}

ZohtStatus zohtGetBusHandle(ZohtHandle* bus, int32_t index) {
    // Bus 3 and category 3 have the same handle value, so nothing here can notice one being passed
    // where the other is meant.
    return IndexHandle(bus, index);
}

ZohtStatus zohtGetBusEffectHandle(ZohtHandle bus, ZohtHandle* effect, int32_t slot) {
    // The bus handle is a bare index that outlives a release, so it is replaced while the driver
    // is down.
    const BusController controller(zohtIsActive() ? static_cast<int>(bus) : kNoIndex);
    *effect = controller.GetEffectController(slot).GetHandle();
    // This speaks for the driver only; what the bus and slot led to shows in the effect handle
    // alone.
    return ActiveStatus();
}

ZohtStatus zohtEffectGetParameter(ZohtHandle effect, float* value, int32_t parameter) {
    return EffectController(effect).GetParameter(*value, parameter);
}

ZohtStatus zohtEffectSetParameter(ZohtHandle effect, int32_t parameter, float value, float seconds) {
    // The parameter number comes before the value here, the reverse of zohtEffectGetParameter.
    // Integers and floats convert silently, so a swapped pair in a call would still compile.
    return EffectController(effect).SetParameter(parameter, value, seconds);
}

ZohtStatus zohtEffectResetParameters(ZohtHandle effect, float seconds) {
    return EffectController(effect).ResetParameters(seconds);
}

ZohtStatus zohtEffectGetAnalysisResult(ZohtHandle effect, float* left, float* right) {
    return EffectController(effect).GetAnalysisResult(left, right);
}

ZohtStatus zohtEffectSetBypass(ZohtHandle effect, bool bypass) {
    return EffectController(effect).SetBypass(bypass);
}

ZohtStatus zohtLayInitialize(void) {
    return Lay::ZohtLay::Initialize({});
}

void zohtLayRelease(void) {
    Lay::ZohtLay::Release();
}

bool zohtLayIsActive(void) {
    return Lay::ZohtLay::Initialized();
}

ZohtStatus zohtLayListenerSetTransformation(bool move, float px, float py, float pz, float fx, float fy, float fz,
                                            float ux, float uy, float uz) {
    const Lay::ListenerController listener = Lay::ZohtLay::GetListenerController();
    // The third component of all three vectors is negated, not just the position's, so that the
    // listener's orientation stays in step with the mirrored positions: a direction of (0, 0, 1)
    // becomes (0, 0, -1).
    return move ? listener.MoveTransformation(px, py, -pz, fx, fy, -fz, ux, uy, -uz)
                : listener.SetTransformation(px, py, -pz, fx, fy, -fz, ux, uy, -uz);
}

ZohtStatus zohtLayCreateDynamicSoundObject(ZohtHandle* object, ZohtHandle bank, int32_t number) {
    *object = 0;
    // The handle is already 0 by now, so a refused call leaves no stale value behind. Unlike
    // ActiveStatus, this reports ZOHT_NOT_INITIALIZED.
    if (!Lay::ZohtLay::Initialized()) {
        return ZOHT_NOT_INITIALIZED;
    }
    // The sound is picked by its number in the bank, so the id is left at -1.
    const Lay::SOUNDOBJECTPARAM param{.kind = Lay::SoundObjectKind::Dynamic,
                                      .bank = bank,
                                      .soundIndex = number,
                                      .soundId = -1,
                                      .parameterSource = Lay::DynamicSound::kBankParameters};
    Lay::PageController page;
    Lay::ZohtLay::GetPage(page, 0);
    // Objects made through this call go on page 0, and the status is that of the creation alone.
    return page.CreateSoundObject(*object, param);
}
