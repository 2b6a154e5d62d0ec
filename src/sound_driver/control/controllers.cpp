// The controllers that hold a number: categories, buses and bus effects.

#include "sound_driver/control/controllers.h"

#include "sound_driver/foundation/platform.h"
#include "sound_driver/mixer/audio.h"

namespace QARN::Sd::Driver {

// `copy` returns how many characters it took, at most one less than the buffer holds, and that
// count is where the terminator goes. "abc" puts it at index 3, an empty name at 0. The rest of
// the buffer is left as it was.
void CopyName(std::string_view name, std::span<char, ZOHT_NAME_SIZE> text) {
    text[name.copy(text.data(), text.size() - 1)] = '\0';
}

ZohtStatus CategoryController::Stop(float fadeSeconds) const {
    return Queue({.kind = ActionKind::StopCategory, .seconds = fadeSeconds});
}

ZohtStatus CategoryController::Suspend(float fadeSeconds) const {
    return Queue({.kind = ActionKind::SuspendCategory, .seconds = fadeSeconds});
}

ZohtStatus CategoryController::Resume(float fadeSeconds) const {
    return Queue({.kind = ActionKind::ResumeCategory, .seconds = fadeSeconds});
}

// The layer travels in `slot`, because `index` is taken by the category. It is checked only when
// Category::SetVolume runs, so the status here does not vouch for it.
ZohtStatus CategoryController::SetVolume(float volume, float seconds, int layer) const {
    return Queue({.kind = ActionKind::SetCategoryVolume, .slot = layer, .value = volume, .seconds = seconds});
}

ZohtStatus CategoryController::SetPitch(float pitch, float seconds) const {
    return Queue({.kind = ActionKind::SetCategoryPitch, .value = pitch, .seconds = seconds});
}

// Both flags travel in one action, so the pair is never queued half changed.
ZohtStatus CategoryController::SetFixedVolume(bool first, bool second) const {
    return Queue({.kind = ActionKind::SetCategoryFixedVolume, .flag = first, .secondFlag = second});
}

ZohtStatus CategoryController::SetFixedPosition(bool first, bool second) const {
    return Queue({.kind = ActionKind::SetCategoryFixedPosition, .flag = first, .secondFlag = second});
}

// Works on its own copy and fills in the index, so the callers above leave it out.
ZohtStatus CategoryController::Queue(ACTION action) const {
    action.index = _index;
    return ActionManager::PushAction(action);
}

// The lock covers both the lookup and the read, as the effect is reached through a plain pointer.
ZohtStatus EffectController::GetParameter(float& value, int parameter) const {
    const auto lock = LockDriver();
    const Effect* effect = Audio::GetBusEffect(Bus(), Slot());
    return effect != nullptr ? effect->GetParameter(value, static_cast<EFFECT_PARAMETER_TYPES>(parameter))
                             : ZOHT_REFUSED;
}

ZohtStatus EffectController::GetAnalysisResult(float* left, float* right) const {
    const auto lock = LockDriver();
    Effect* effect = Audio::GetBusEffect(Bus(), Slot());
    return effect != nullptr ? effect->GetAnalysisResult(left, right) : ZOHT_REFUSED;
}

ZohtStatus EffectController::SetParameter(int parameter, float value, float seconds) const {
    return Queue({.kind = ActionKind::SetEffectParameter, .parameter = parameter, .value = value, .seconds = seconds});
}

ZohtStatus EffectController::ResetParameters(float seconds) const {
    return Queue({.kind = ActionKind::ResetEffectParameters, .seconds = seconds});
}

ZohtStatus EffectController::SetBypass(bool bypass) const {
    return Queue({.kind = ActionKind::SetEffectBypass, .flag = bypass});
}

// Splits the handle back into bus and slot: 0x00020003 is queued with index 2 and slot 3.
ZohtStatus EffectController::Queue(ACTION action) const {
    action.index = Bus();
    action.slot = Slot();
    return ActionManager::PushAction(action);
}

// Bus 2 and slot 3 give 0x00020003. The casts cut both numbers to 16 bits; without the one on the
// slot, a negative slot would spread its sign over the bus bits. The default index of -1 becomes
// bus 65535.
EffectController BusController::GetEffectController(int slot) const {
    return EffectController(ZohtHandle{static_cast<std::uint16_t>(_index)} << 16 | static_cast<std::uint16_t>(slot));
}

}  // namespace QARN::Sd::Driver
