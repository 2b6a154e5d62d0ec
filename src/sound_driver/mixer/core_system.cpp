/*
 * Holds the mixer's state and pulls audio through it. OnOutputBuffer hands out converted samples
 * and, whenever they run out, starts a pass: input counts are cleared, source voices render into
 * the buses, the submixes follow and the master comes last. Source voices live in a unit heap and
 * are listed under `sourceListLock`, which creation and the render thread share. Initialize and
 * then CreateMasterVoice must come before the first pass, which uses both results unchecked.
 */
#include "sound_driver/mixer/core_system.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "sound_driver/foundation/unit_heap.h"
#include "sound_driver/mixer/core_audio_out.h"

namespace QARN::Sd::Driver::Core {
namespace {

template <class T>
using MixerArray = Array<T, MemoryCategory::Mixer>;

struct Mixer {
    CoreSystem::INIT_PARAM format;
    std::unique_ptr<CoreMasterVoice> master;
    MixerArray<std::unique_ptr<CoreSubmixVoice>> submixes;

    UnitHeap sourceHeap;
    std::mutex sourceListLock;
    MixerArray<CoreSourceVoice*> sources;

    // The render thread's own.
    MixerArray<CoreSourceVoice*> sourcesOfPass;
    MixerArray<float> scratch;
    /// The last pass's output, of which the first `stagingUsed` samples have been handed out.
    MixerArray<std::int16_t> staging;
    std::size_t stagingUsed = 0;
};

std::optional<Mixer> mixer;

// The voice leaves the list before it is destroyed, so no later pass can copy a dead pointer. Its
// memory is a unit of `sourceHeap`, so the destructor is run by hand.
void FreeSourceVoice(CoreSourceVoice* voice) {
    {
        const std::scoped_lock lock(mixer->sourceListLock);
        std::erase(mixer->sources, voice);
    }
    std::destroy_at(voice);
    mixer->sourceHeap.Free(voice);
}

}  // namespace

ZohtStatus CoreSystem::Initialize(const INIT_PARAM& param) {
    if (param.channels != ZOHT_CHANNELS || param.sampleRate <= 0 || param.granularity <= 0 || param.sourceVoices <= 0) {
        return ZOHT_REFUSED;
    }
    const std::size_t blockSamples = static_cast<std::size_t>(param.granularity) * param.channels;
    mixer.emplace().format = param;
    mixer->sources.reserve(param.sourceVoices);
    // Both lists get room for as many voices as the heap is asked to hold, so that they need not
    // grow later.
    mixer->sourcesOfPass.reserve(param.sourceVoices);
    mixer->scratch.resize(blockSamples);
    mixer->staging.resize(blockSamples);
    // Staging starts out as used up, so the first request runs a pass instead of handing out
    // zeros.
    mixer->stagingUsed = blockSamples;
    return mixer->sourceHeap.CreateUnitHeap(sizeof(CoreSourceVoice), param.sourceVoices, MemoryCategory::Mixer,
                                            alignof(CoreSourceVoice));
}

void CoreSystem::Release() {
    CoreAudioOut::Release();
    // The list holds plain pointers, so resetting the mixer would not destroy the voices.
    // FreeSourceVoice also erases each one, which ends the loop.
    while (mixer && !mixer->sources.empty()) {
        FreeSourceVoice(mixer->sources.back());
    }
    mixer.reset();
}

CoreSubmixVoice* CoreSystem::CreateMasterVoice(const EffectList& effects, float volume) {
    mixer->master = std::make_unique<CoreMasterVoice>(GetRenderGranularity(), effects, volume);
    return mixer->master.get();
}

CoreSubmixVoice* CoreSystem::CreateSubmixVoice(const SendList& sends, const EffectList& effects) {
    auto voice = std::make_unique<CoreSubmixVoice>(GetRenderGranularity(), sends, effects);
    return voice ? mixer->submixes.emplace_back(std::move(voice)).get() : nullptr;
}

CoreSourceVoice* CoreSystem::CreateSourceVoice(const SourceFormat& format, ICoreSourceVoiceCallback* callback,
                                               const SendList& sends, const EffectList& effects) {
    if (format.channels < 1 || format.channels > ZOHT_CHANNELS || format.sampleFormat == SAMPLE_FORMAT_TYPES::None) {
        return nullptr;
    }
    void* unit = mixer->sourceHeap.Alloc();
    if (unit == nullptr) {
        return nullptr;
    }
    auto* voice = ::new (unit) CoreSourceVoice(format, callback, sends, effects);
    const std::scoped_lock lock(mixer->sourceListLock);
    mixer->sources.push_back(voice);
    return voice;
}

int CoreSystem::GetRenderSampleRate() {
    return mixer->format.sampleRate;
}

int CoreSystem::GetRenderGranularity() {
    return mixer->format.granularity;
}

void CoreSystem::OnOutputBuffer(std::int16_t* samples, std::int32_t frames) {
    for (std::size_t wanted = static_cast<std::size_t>(frames) * ZOHT_CHANNELS; wanted > 0;) {
        // With blocks of 256 frames and staging used up, a request for 300 frames wants 600
        // samples: one pass gives 512, a second gives 88, and its other 424 wait for the next
        // call.
        if (mixer->stagingUsed == mixer->staging.size()) {
            RenderPass();
            ConvertToInt16(mixer->master->Block(), static_cast<int>(mixer->staging.size()), mixer->staging.data());
            mixer->stagingUsed = 0;
        }
        const std::size_t count = std::min(wanted, mixer->staging.size() - mixer->stagingUsed);
        samples = std::copy_n(mixer->staging.data() + mixer->stagingUsed, count, samples);
        mixer->stagingUsed += count;
        wanted -= count;
    }
}

void CoreSystem::RenderPass() {
    mixer->master->ClearRenderBuffer();
    for (const auto& submix : mixer->submixes) {
        submix->ClearRenderBuffer();
    }
    RenderSources();
    // `submixes` is in order of creation, so walking it backwards renders a bus before the older
    // ones it sends to.
    for (auto submix = mixer->submixes.rbegin(); submix != mixer->submixes.rend(); ++submix) {
        (*submix)->Render();
    }
    mixer->master->Render();
}

// Works on a copy of the list, so that making a voice never waits for a whole pass.
void CoreSystem::RenderSources() {
    {
        const std::scoped_lock lock(mixer->sourceListLock);
        mixer->sourcesOfPass.assign(mixer->sources.rbegin(), mixer->sources.rend());
    }
    for (CoreSourceVoice* voice : mixer->sourcesOfPass) {
        // False means that the voice was destroyed. Freeing it changes `sources`, not the copy
        // being walked, so the loop can go on.
        if (!voice->Render(mixer->scratch, mixer->format.sampleRate)) {
            FreeSourceVoice(voice);
        }
    }
}

}  // namespace QARN::Sd::Driver::Core
