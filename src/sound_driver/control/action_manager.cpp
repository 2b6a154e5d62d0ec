/*
 * Queues requests to the sound driver and carries them out when Update runs. PushAction puts an
 * action in the queue, and Update pops actions until none is left. Driver-wide kinds are handled
 * first; the others are sent by kind to a category, bank, music, instrument, sound or bus effect,
 * which is looked up at that moment. One ACTION layout serves every kind, so what a field such as
 * index, slot or value means depends on the kind.
 */
#include "sound_driver/control/action_manager.h"

#include <atomic>

#include "sound_driver/banks/bank_manager.h"
#include "sound_driver/control/category.h"
#include "sound_driver/control/environment.h"
#include "sound_driver/control/event_manager.h"
#include "sound_driver/control/name_buffer.h"
#include "sound_driver/foundation/action_queue.h"
#include "sound_driver/mixer/audio.h"
#include "sound_driver/music/instrument.h"
#include "sound_driver/music/music_manager.h"
#include "sound_driver/sound/sound_manager.h"

namespace QARN::Sd::Driver {
namespace {

using enum ActionKind;

ActionQueue<ACTION> queue;
// True only between a successful Initialize and the next Release; PushAction refuses while it is
// false.
std::atomic<bool> isOpen = false;

void ActOnCategory(Category& category, const ACTION& action) {
    switch (action.kind) {
        case StopCategory:
            return category.Stop(action.seconds);
        case SuspendCategory:
            return category.Suspend(action.seconds);
        case ResumeCategory:
            return category.Resume(action.seconds);
        case SetCategoryVolume:
            category.SetVolume(action.value, action.seconds, action.slot);
            return;
        case SetCategoryPitch:
            return category.SetPitch(action.value, action.seconds);
        case SetCategoryFixedVolume:
            return category.SetFixedVolume(action.flag, action.secondFlag);
        case SetCategoryFixedPosition:
            return category.SetFixedPosition(action.flag, action.secondFlag);
        default:
            return;
    }
}

void SetSoundParameter(SoundBase& sound, const ACTION& action) {
    // Reached from the default case of ActOnSound, so a kind that neither switch lists is dropped
    // without notice.
    switch (action.kind) {
        case SetVolume:
            sound.SetVolume(action.value, action.seconds, action.curveIndex);
            break;
        case SetPitch:
            sound.SetPitch(action.value, action.seconds);
            break;
        case SetPanning:
            sound.SetPanning({action.value, action.spread, action.height}, action.seconds);
            break;
        case SetZeroOne:
            sound.SetZeroOne(action.slot, action.value, action.seconds);
            break;
        case SetLowpassValue:
            sound.SetLowpassValue(action.value, action.seconds);
            break;
        case SetDistance:
            // The three distance settings are written straight into the sound's distance data, so
            // the action's seconds have no effect on them.
            sound.Distances().distance = action.value;
            break;
        case SetAudibleDistanceRate:
            sound.Distances().audibleRate = action.value;
            break;
        case SetOuterDistanceRate:
            sound.Distances().outerRate = action.value;
            break;
        case SetSendVolumeTo:
            sound.SetSendVolumeTo(action.index, action.value, action.flag);
            break;
        case SetSendVolumeMultiplier:
            sound.SetSendVolumeMultiplier(action.index, action.value, action.seconds);
            break;
        default:
            break;
    }
}

// The sound may be a plain sound, a music or an instrument, since ActOnObject finds it through
// ActionManager::GetSound.
void ActOnSound(SoundBase& sound, const ACTION& action) {
    switch (action.kind) {
        case PlaySound:
            // This Play belongs to Sound and not to the SoundBase passed in, so the target is
            // looked up once more as a plain sound. A null result drops the action.
            if (Sound* plain = SoundManager::GetSound(action.target)) {
                plain->Play(action.seconds, action.value, action.curveIndex);
            }
            return;
        case StopSound:
            return sound.Stop(action.seconds, action.curveIndex);
        case SuspendSound:
            return sound.Suspend(action.seconds, action.curveIndex);
        case ResumeSound:
            return sound.Resume(action.seconds, action.curveIndex);
        case SetPanSmoothing:
            return sound.SetPanSmoothing(action.flag);
        case SetVolumeSmoothing:
            return sound.SetVolumeSmoothing(action.flag);
        case SetEnableLowpass:
            return sound.SetEnableLowpass(action.flag);
        case SetSwitchValue:
            return sound.SetSwitchValue(action.value);
        default:
            return SetSoundParameter(sound, action);
    }
}

void ActOnMusic(Vesk::Music& music, const ACTION& action) {
    // Unpacked for every kind, but used only by PlayMusicFromTiming, JumpTo and
    // SetNextSectionAndTiming. For the rest the parameter need not hold a timing.
    const Vesk::Timing timing = Vesk::Timing::FromWord(static_cast<std::uint32_t>(action.parameter));
    switch (action.kind) {
        case PlayMusicFrom:
            music.PlayFrom(action.index, action.slot, action.seconds, action.value);
            return;
        case SetNextSection:
            music.SetNextSection(action.index);
            return;
        case SetEnableGranular:
            return music.SetEnableGranular(action.flag);
        case SetGranularSpeed:
            return music.SetGranularSpeed(action.value, action.seconds);
        case SetLayerVolume:
            music.SetLayerVolume(action.slot, action.value, action.seconds);
            return;
        case SetMode:
            music.SetMode(action.slot);
            return;
        case BlendMode:
            music.BlendMode(action.slot, action.value, action.seconds);
            return;
        case PlayMusicFromTiming:
            music.PlayFrom(timing, action.seconds, action.index, action.slot);
            return;
        case JumpTo:
            music.JumpTo(action.index, timing);
            return;
        case SetNextSectionAndTiming:
            music.SetNextSectionAndTiming(action.index, timing, action.value, action.seconds, action.flag);
            return;
        case SyncTo:
            music.SyncTo(action.index, action.seconds);
            return;
        case StartMusic:
            music.Start(action.index);
            return;
        case EndMusic:
            music.End(action.index);
            return;
        case RegisterMusicCallback:
            // The sync type travels in the index field, so whoever builds the action must store it
            // there.
            music.RegisterCallback(static_cast<Vesk::SYNC_TYPE>(action.index), action.userData);
            return;
        case UnregisterMusicCallback:
            music.UnregisterCallback(action.index);
            return;
        case SetNextMusic:
            // The second music is passed on as a handle and is not looked up here, unlike the
            // action's target.
            music.SetNextMusic(action.other, action.index, action.slot);
            return;
        default:
            return;
    }
}

void ActOnInstrument(Vesk::Instrument& instrument, const ACTION& action) {
    if (action.kind == PlayInstrument) {
        instrument.Play(action.other, static_cast<Vesk::SYNC_TYPE>(action.index), action.value, 0.0f);
    } else if (action.kind == EndInstrumentLoop) {
        instrument.LoopEnd();
    }
}

void ActOnEffect(Effect& effect, const ACTION& action) {
    switch (action.kind) {
        case SetEffectParameter:
            // The parameter field holds the effect parameter's type here, where music kinds keep a
            // packed timing.
            return effect.SetParameter(static_cast<EFFECT_PARAMETER_TYPES>(action.parameter), action.value,
                                       action.seconds);
        case ResetEffectParameters:
            return effect.ResetParameters(action.seconds);
        case SetEffectBypass:
            return effect.SetBypass(action.flag);
        default:
            return;
    }
}

/// False for a kind that is about one object.
bool ActOnDriver(const ACTION& action) {
    switch (action.kind) {
        case SetMasterVolume:
            CategoryManager::SetMasterVolume(action.value, action.seconds);
            return true;
        case SetMasterPitch:
            CategoryManager::SetMasterPitch(action.value, action.seconds);
            return true;
        case SetEffectPreset:
            Audio::SetEffectPreset(action.index, action.seconds);
            return true;
        case SetExternalParameter:
            Environment::SetExternalParameter(action.name, action.value);
            return true;
        case CallEvent:
            // The event runs while the name buffer is still held; Update gives the buffer back
            // afterwards.
            EventManager::CallEvent(action.name);
            return true;
        case SuspendDriver:
            // Sounds and music are suspended with no fade, then the output itself. Resuming keeps
            // the same order, so both have been told to resume before the output starts again.
            SoundManager::SuspendAll(0.0f);
            Vesk::MusicManager::SuspendAll(0.0f);
            Core::CoreAudioOut::Suspend();
            return true;
        case ResumeDriver:
            SoundManager::ResumeAll(0.0f);
            Vesk::MusicManager::ResumeAll(0.0f);
            Core::CoreAudioOut::Resume();
            return true;
        default:
            return false;
    }
}

// An object can disappear between the push and the update; its action is then dropped silently.
// Object is deduced from both the pointer and the function, so the two must name exactly the same
// type.
template <class Object>
void ActIfPresent(Object* object, void (*act)(Object&, const ACTION&), const ACTION& action) {
    if (object != nullptr) {
        act(*object, action);
    }
}

// Gives StopSounds the signature that ActIfPresent expects.
void ActOnBank(Bank& bank, const ACTION& action) {
    bank.StopSounds(action.seconds);
}

// Sorts kinds by their place in ActionKind, so the order of the enumerators matters. A new kind
// must be declared inside the range of the object it acts on, or it reaches the wrong handler.
// Driver-wide kinds do not get here, because Update calls this only after ActOnDriver returns
// false.
void ActOnObject(const ACTION& action) {
    if (action.kind < StopBankSounds) {
        ActIfPresent(CategoryManager::GetCategory(action.index), ActOnCategory, action);
    } else if (action.kind == StopBankSounds) {
        ActIfPresent(BankManager::GetBank(action.target), ActOnBank, action);
    } else if (action.kind >= PlayMusicFrom && action.kind <= SetNextMusic) {
        ActIfPresent(Vesk::MusicManager::GetMusic(action.target), ActOnMusic, action);
    } else if (action.kind == PlayInstrument || action.kind == EndInstrumentLoop) {
        // Instruments are looked up only once their manager is set up; until then the action is
        // dropped.
        if (Vesk::InstrumentManager::IsInitialized()) {
            ActIfPresent(Vesk::InstrumentManager::GetInstrument(action.target), ActOnInstrument, action);
        }
    } else if (action.kind < SetEffectParameter) {
        // General kinds such as StopSound work on music and instruments too: a music handle fails
        // the music range test by kind, comes here, and is resolved to the music as a SoundBase.
        ActIfPresent(ActionManager::GetSound(action.target), ActOnSound, action);
    } else {
        // Bus effects have no handle; the index and slot together select one.
        ActIfPresent(Audio::GetBusEffect(action.index, action.slot), ActOnEffect, action);
    }
}

}  // namespace

ZohtStatus ActionManager::Initialize(int poolSize) {
    const ZohtStatus status = queue.Initialize(poolSize);
    // Opened only after the queue is ready, so no push can reach a queue that failed to
    // initialise.
    isOpen = status == ZOHT_OK;
    return status;
}

void ActionManager::Release() {
    // Closed before the queue is released, so that later pushes are refused and do not touch it.
    isOpen = false;
    queue.Release();
}

ZohtStatus ActionManager::PushAction(const ACTION& action) {
    // Every queue failure is reported as ZOHT_REFUSED. A refused action's name is not returned to
    // NameBuffer here.
    return isOpen && queue.Push(action) == ZOHT_OK ? ZOHT_OK : ZOHT_REFUSED;
}

void ActionManager::Update() {
    // Runs until the queue is empty, so an action pushed while another is being carried out can
    // still be handled in the same call.
    for (ACTION action; queue.Pop(action);) {
        if (!ActOnDriver(action)) {
            ActOnObject(action);
        }
        // Returned after the action has run, because CallEvent and SetExternalParameter read it.
        // This happens even if the target no longer exists, so dropped actions do not keep their
        // buffers.
        if (action.name != nullptr) {
            NameBuffer::PushBuffer(action.name);
        }
    }
}

// The handle's own kind picks the manager, and kinds other than music and instrument go to
// SoundManager. The result can be null, so callers must check it.
SoundBase* ActionManager::GetSound(ZohtHandle handle) {
    if (KindOf(handle) == HandleKind::Music) {
        return Vesk::MusicManager::GetMusic(handle);
    }
    if (KindOf(handle) == HandleKind::Instrument) {
        return Vesk::InstrumentManager::IsInitialized() ? Vesk::InstrumentManager::GetInstrument(handle) : nullptr;
    }
    return SoundManager::GetSound(handle);
}

}  // namespace QARN::Sd::Driver
