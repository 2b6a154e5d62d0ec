/*
 * Keeps the volume, pitch, suspension and sound limit of each category, and applies them to the
 * sounds listed there. A sound gets the current values when AddSound admits it; after that, Update
 * sends it volume or pitch only when one of the factors has moved. CategoryManager owns the
 * categories and moves the master values ahead of them, so a change reaches the sounds in the same
 * pass. Lists hold handles, not pointers, and ended sounds are dropped before a list is judged
 * full.
 */
#include "sound_driver/control/category.h"

#include <algorithm>
#include <memory>

#include "sound_driver/control/action_manager.h"
#include "sound_driver/sound/sound_base.h"

namespace QARN::Sd::Driver {
namespace {

// Indexed by category number, with null for unused records, so users of an entry must check it.
Array<std::unique_ptr<Category>> categories;
DynamicValue masterVolume;
DynamicValue masterPitch;

// The sound must still exist, as the result of GetSound is used unchecked. AddSound meets this by
// dropping ended sounds first.
int PriorityOf(ZohtHandle sound) {
    return ActionManager::GetSound(sound)->GetSoundInterface().GetPriority();
}

}  // namespace

// The list may be another category's and hold its sounds too, hence the comparison with `_index`.
template <class Visit>
void Category::ForEachOwnSound(Visit visit) {
    for (const ZohtHandle handle : SoundList()) {
        SoundBase* sound = ActionManager::GetSound(handle);
        if (sound != nullptr && sound->GetSoundInterface().GetCategory() == _index && !sound->HasParentTrack()) {
            visit(*sound);
        }
    }
}

Category::Category(int index, const ConfigFile::Category& record, int layerCount)
    : _index(index), _layerVolumes(layerCount, DynamicValue(1.0f)) {
    _soundList.Initialize(record.Raw().maxSounds);
}

ZohtStatus Category::InitializeRefCategory(Category* limitOwner) {
    if (limitOwner == nullptr || limitOwner->_soundList.Capacity() == 0) {
        return ZOHT_REFUSED;
    }
    // From here on SoundList() is the owner's list, so both categories fill the same places.
    _limitOwner = limitOwner;
    return ZOHT_OK;
}

Category::Admission Category::AddSound(SoundBase& sound) {
    DropEndedSounds();
    if (SoundList().IsFull()) {
        // Among equals the first in the list is taken, and a newcomer of equal priority wins. With
        // 5, 3, 3 playing, a new 3 stops the first 3, while a new 2 is refused.
        const ZohtHandle weakest = *std::ranges::min_element(SoundList(), {}, PriorityOf);
        if (sound.GetSoundInterface().GetPriority() < PriorityOf(weakest)) {
            return Admission::Refused;
        }
        // The newcomer is not added yet: the stopped sound keeps its place until GetSound no
        // longer finds it, so the caller has to ask again.
        ActionManager::GetSound(weakest)->Stop(0.0f, kNoCurve);
        return Admission::TryAgain;
    }
    if (!sound.HasParentTrack()) {
        // Update sends only changes, so a new sound would otherwise miss the values already in
        // force.
        sound.SetCategoryVolume(GetVolume());
        sound.SetCategoryPitch(GetPitch());
        if (_suspendCount > 0) {
            sound.Suspend(_suspendFade, kNoCurve);
        }
    }
    // Nested sounds are listed as well: they take up a place, though they do not follow the
    // category's volume or pitch.
    SoundList().Add(nullptr, sound.GetHandle());
    return Admission::Added;
}

void Category::Update(float seconds) {
    bool volumeChanged = _masterVolume.TakeChange();
    // `|=` evaluates its right side even when the flag is already set; with `||`, a fade could
    // miss its step.
    volumeChanged |= _macroVolume.Advance(seconds);
    for (DynamicValue& layer : _layerVolumes) {
        volumeChanged |= layer.Advance(seconds);
    }
    bool pitchChanged = _masterPitch.TakeChange();
    pitchChanged |= _pitch.Advance(seconds);
    pitchChanged |= _macroPitch.Advance(seconds);
    // A sound that starts 0.5 s into a 2 s suspension fade is suspended over the remaining 1.5 s.
    _suspendFade = std::max(_suspendFade - seconds, 0.0f);

    DropEndedSounds();
    if (volumeChanged) {
        ForEachOwnSound([volume = GetVolume()](SoundBase& sound) { sound.SetCategoryVolume(volume); });
    }
    if (pitchChanged) {
        ForEachOwnSound([pitch = GetPitch()](SoundBase& sound) { sound.SetCategoryPitch(pitch); });
    }
}

void Category::Stop(float fadeSeconds) {
    ForEachOwnSound([fadeSeconds](SoundBase& sound) { sound.Stop(fadeSeconds, kNoCurve); });
}

// Only the first suspension acts and sets the fade. After two, the first Resume merely lowers the
// count to 1, and the second wakes the sounds.
void Category::Suspend(float fadeSeconds) {
    if (_suspendCount++ == 0) {
        _suspendFade = fadeSeconds;
        ForEachOwnSound([fadeSeconds](SoundBase& sound) { sound.Suspend(fadeSeconds, kNoCurve); });
    }
}

void Category::Resume(float fadeSeconds) {
    if (_suspendCount > 0 && --_suspendCount == 0) {
        ForEachOwnSound([fadeSeconds](SoundBase& sound) { sound.Resume(fadeSeconds, kNoCurve); });
    }
}

ZohtStatus Category::SetVolume(float volume, float seconds, int layer) {
    if (layer < 0 || layer >= std::ssize(_layerVolumes)) {
        return ZOHT_REFUSED;
    }
    _layerVolumes[layer].SetTarget(volume, seconds);
    return ZOHT_OK;
}

// Layers at 0.5 and 0.8, a macro volume of 1 and a master of 0.5 give 0.2; one factor at zero
// silences the category.
float Category::GetVolume() const {
    float volume = _macroVolume.GetValue();
    for (const DynamicValue& layer : _layerVolumes) {
        volume *= layer.GetValue();
    }
    return volume * _masterVolume.Get();
}

void Category::DropEndedSounds() {
    SoundList().RemoveIf([](ZohtHandle handle) { return ActionManager::GetSound(handle) == nullptr; });
}

ZohtStatus CategoryManager::Initialize(const ConfigFile& config) {
    const ConfigFile::CategoryChunk chunk = config.GetCategoryChunk();
    const ConfigFile::CategoryLayerChunk layers = config.GetCategoryLayerChunk();
    masterVolume = DynamicValue(1.0f);
    masterPitch = DynamicValue(1.0f);
    categories.resize(chunk.Count());
    for (int index = 0; index < chunk.Count(); ++index) {
        if (const ConfigFile::Category record = chunk.Get(index); record.IsUsed()) {
            categories[index] = std::make_unique<Category>(index, record, layers ? layers.Raw().count : 1);
        }
    }
    // A second pass, since a category may refer to a later one. A limit of -3 shares category 3's
    // list; category 0 cannot be shared this way, as its negative is still 0.
    for (int index = 0; index < chunk.Count(); ++index) {
        const int limit = chunk.Get(index).Raw().maxSounds;
        if (limit < 0 && categories[index] && categories[index]->InitializeRefCategory(GetCategory(-limit)) < 0) {
            return ZOHT_REFUSED;
        }
    }
    return categories.empty() ? ZOHT_REFUSED : ZOHT_OK;
}

void CategoryManager::Release() {
    FreeStorage(categories);
}

void CategoryManager::Update(float seconds) {
    // The masters advance once per pass, outside the loop; advancing them per category would speed
    // up their fades.
    const bool volumeMoved = masterVolume.Advance(seconds);
    const bool pitchMoved = masterPitch.Advance(seconds);
    for (const auto& category : categories) {
        if (!category) {
            continue;
        }
        if (volumeMoved) {
            category->SetMasterVolume(masterVolume.GetValue());
        }
        if (pitchMoved) {
            category->SetMasterPitch(masterPitch.GetValue());
        }
        category->Update(seconds);
    }
}

Category* CategoryManager::GetCategory(int index) {
    return index >= 0 && index < std::ssize(categories) ? categories[index].get() : nullptr;
}

void CategoryManager::SetMasterVolume(float volume, float seconds) {
    masterVolume.SetTarget(volume, seconds);
}

void CategoryManager::SetMasterPitch(float pitch, float seconds) {
    masterPitch.SetTarget(pitch, seconds);
}

}  // namespace QARN::Sd::Driver
