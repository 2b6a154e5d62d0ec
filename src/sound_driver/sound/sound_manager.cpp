/*
 * Keeps the pool of sounds and a table that finds them by ID, and lets the rest of the driver
 * reach both through static functions. A request builds the class named by the type in the bank's
 * record, or a VariationSound while the bank is not ready, so the caller gets a handle either way.
 * Update advances each sound, frees the ended ones and swaps a placeholder for a real sound once
 * its bank is ready. The bulk calls only pass a request to each sound; freeing is left to Update
 * and Release.
 */
#include "sound_driver/sound/sound_manager.h"

#include <algorithm>

#include "sound_driver/sound/sound_variants.h"

namespace QARN::Sd::Driver {
namespace {

// A unit may hold any of these classes, so it is as large as the largest. A new kind of sound must
// be added here as well as to the switch below.
constexpr std::size_t kUnitSize = std::max({sizeof(Sound), sizeof(RandomSound), sizeof(OrderSound), sizeof(CycleSound),
                                            sizeof(SwitchSound), sizeof(VariationSound)});

SoundManager::Pool sounds;
HashTable soundsById;

/// A new sound or, given the handle of a placeholder, its successor.
template <class Kind>
Sound* Construct(ZohtHandle placeholder) {
    return placeholder == 0 ? sounds.Create<Kind>() : sounds.CreateSuccessor<Kind>(placeholder);
}

Sound* ConstructByType(SoundType type, ZohtHandle placeholder) {
    switch (type) {
        case SoundType::Simple:
            return Construct<Sound>(placeholder);
        case SoundType::Random:
            return Construct<RandomSound>(placeholder);
        case SoundType::Order:
            return Construct<OrderSound>(placeholder);
        case SoundType::Cycle:
            return Construct<CycleSound>(placeholder);
        case SoundType::Switch:
            return Construct<SwitchSound>(placeholder);
        default:
            return nullptr;
    }
}

Sound* CreateSoundCore(Sound::INIT_PARAM param, ZohtHandle placeholder) {
    Sound* sound = nullptr;
    if (param.bank.IsReady()) {
        param.record = param.bank.GetSabFile().GetSoundChunk().GetSound(param.requestedNumber);
        sound = ConstructByType(param.record.Raw().soundType, placeholder);
    } else {
        sound = Construct<VariationSound>(placeholder);
    }
    if (sound != nullptr) {
        sound->Initialize(param);
        // A placeholder has no record to read an ID from, so it stays out of the table. Its
        // successor passes through here too and is registered then.
        if (!sound->IsPlaceholder()) {
            soundsById.RegisterHashTable(sound);
        }
    }
    return sound;
}

// The successor needs a unit of its own for a moment; without one the placeholder waits for a later pass.
void ReplacePlaceholder(Sound& placeholder) {
    Bank& bank = *placeholder.GetParentBank();
    if (!bank.IsReady() || sounds.IsFull()) {
        return;
    }
    Sound* real = CreateSoundCore(
        {bank, SabFile::Sound(), placeholder.Options(), placeholder.ParentTrack(), placeholder.GetSoundID()},
        placeholder.GetHandle());
    // A full pool was ruled out above, so this is a record whose type has no class. Trying again
    // would not help, and the placeholder is told to stop.
    if (real == nullptr) {
        placeholder.Stop(0.0f, kNoCurve);
        return;
    }
    // Vary reads the placeholder, so it must come before Finalize and before Replace gives up the
    // old unit.
    real->Vary(placeholder);
    placeholder.Finalize();
    sounds.Replace(placeholder, *real);
}

}  // namespace

ZohtStatus SoundManager::Initialize(int soundCount) {
    Release();
    return sounds.Initialize(soundCount, kUnitSize);
}

void SoundManager::Release() {
    sounds.Release();
    // The table points into the pool and must be emptied with it, or a lookup by ID could return a
    // sound that is gone.
    soundsById.Initialize();
}

void SoundManager::Update(float seconds) {
    sounds.DestroyIf([seconds](Sound& sound) {
        sound.Update(seconds);
        if (sound.GetState() == SoundBase::Status::Ended) {
            // Taken out of the table before the unit is freed, for the same reason as in Release.
            soundsById.UnregisterHashTable(&sound);
            sound.Finalize();
            return true;
        }
        if (sound.IsPlaceholder()) {
            ReplacePlaceholder(sound);
        }
        return false;
    });
}

ZohtStatus SoundManager::CreateSound(ZohtHandle& handle, Bank& bank, int indexOrNumber, const SoundOptions& options,
                                     ZohtHandle parentTrack) {
    const Sound* sound = CreateSoundCore({bank, SabFile::Sound(), options, parentTrack, indexOrNumber}, 0);
    handle = sound != nullptr ? sound->GetHandle() : 0;
    return sound != nullptr ? ZOHT_OK : ZOHT_REFUSED;
}

Sound* SoundManager::GetSound(ZohtHandle handle) {
    return sounds.Find(handle);
}

Sound* SoundManager::GetSoundFromID(SoundId id) {
    // Different IDs can share a bucket, so the ID itself is compared as well.
    return soundsById.Find<Sound>(HashTable::BucketOf(id), [id](const Sound& sound) { return sound.GetID() == id; });
}

const SoundManager::Pool& SoundManager::Sounds() {
    return sounds;
}

void SoundManager::StopAll() {
    for (Sound* sound : sounds) {
        sound->Stop(0.0f, kNoCurve);
    }
}

void SoundManager::StopBelongBank(const Bank& bank, float fadeSeconds) {
    for (Sound* sound : sounds) {
        if (sound->GetParentBankHandle() == bank.GetHandle()) {
            sound->Stop(fadeSeconds, kNoCurve);
        }
    }
}

void SoundManager::CutBelongBank(const Bank& bank) {
    for (Sound* sound : sounds) {
        if (sound->GetParentBankHandle() == bank.GetHandle()) {
            sound->Cut();
        }
    }
}

void SoundManager::SuspendAll(float fadeSeconds) {
    for (Sound* sound : sounds) {
        // Suspensions nest, so each call needs a ResumeAll of its own to undo it.
        sound->Suspend(fadeSeconds, kNoCurve);
    }
}

void SoundManager::ResumeAll(float fadeSeconds) {
    for (Sound* sound : sounds) {
        sound->Resume(fadeSeconds, kNoCurve);
    }
}

}  // namespace QARN::Sd::Driver
