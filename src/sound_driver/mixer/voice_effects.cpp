/*
 * Places the voices' effects in two unit heaps taken once, one for flangers and one for granular
 * pitch shifters. The create functions build an effect in a free unit, and the pointer's deleter
 * returns it. Initialize comes first, and the pointers must be gone before Release.
 */
#include "sound_driver/mixer/voice_effects.h"

#include <new>

#include "sound_driver/effects/flanger.h"
#include "sound_driver/effects/granular_pitch_shift.h"
#include "sound_driver/foundation/unit_heap.h"

namespace QARN::Sd::Driver {
namespace {

UnitHeap flangerHeap;
UnitHeap granularHeap;

template <class Kind>
VoiceEffects::Pointer CreateIn(UnitHeap& heap, int sampleRate) {
    void* unit = heap.UnitSize() >= sizeof(Kind) ? heap.Alloc() : nullptr;
    // With no unit to be had the pointer is empty, which callers must check.
    return VoiceEffects::Pointer(unit != nullptr ? ::new (unit) Kind(sampleRate) : nullptr);
}

}  // namespace

void VoiceEffects::Deleter::operator()(Effect* effect) const noexcept {
    if (effect == nullptr) {
        return;
    }
    // The type picks the heap, so it is read before the destructor ends the effect.
    UnitHeap& heap = effect->GetEffectType() == EFFECT_TYPES::Flanger ? flangerHeap : granularHeap;
    effect->~Effect();
    heap.Free(effect);
}

ZohtStatus VoiceEffects::Initialize(int voiceCount) {
    constexpr std::size_t kAlignment = 16;
    const ZohtStatus flangers =
        flangerHeap.CreateUnitHeap(sizeof(Flanger), voiceCount * kSlotsPerVoice, MemoryCategory::Effect, kAlignment);
    if (flangers != ZOHT_OK) {
        return flangers;
    }
    return granularHeap.CreateUnitHeap(sizeof(GranularPitchShift), voiceCount, MemoryCategory::Effect, kAlignment);
}

void VoiceEffects::Release() {
    flangerHeap.DestroyUnitHeap();
    granularHeap.DestroyUnitHeap();
}

VoiceEffects::Pointer VoiceEffects::CreateFlanger(int sampleRate) {
    return CreateIn<Flanger>(flangerHeap, sampleRate);
}

VoiceEffects::Pointer VoiceEffects::CreateGranular(int sampleRate) {
    return CreateIn<GranularPitchShift>(granularHeap, sampleRate);
}

}  // namespace QARN::Sd::Driver
