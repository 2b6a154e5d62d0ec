/*
 * Lays out a mixer, its output sums and transforms, its input slots and their send levels in one
 * block of caller memory, then mixes the connected decoders a block at a time. Connecting a
 * decoder claims a free slot, and the volume and send setters write weights that the next step
 * reads. A step advances the connected decoders, adds their weighted spectra into the sums and
 * transforms those into samples. The transforms carry an overlap from step to step, so a step
 * without data clears them. The decoder library must be set up before a mixer is created.
 */
#include "sound_driver/codecs/hca_mixer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace QARN::Sd {
namespace {

using R = HCA_RESULT;

/// Sends at or below this add nothing.
constexpr float kSilentSend = 5.96e-8f;

// The sum lasts for one step, while the transform keeps the tail that the next step overlaps with.
struct MixerOutput {
    std::array<float, kHcaBands> sum{};
    HCAIMDCT transform;
};

}  // namespace

struct HCAMixerInputTag {
    // Null marks the slot as free.
    HCADecoder* decoder = nullptr;
    HCAMixer* mixer = nullptr;
    /// Input channel j to output channel k at j x outputs + k.
    float* sends = nullptr;
    float volume = 1.0f;
    int slot = 0;
};
// HCAMixer_WorkAreaSize charges 48 bytes per input, so a larger tag would outgrow the area it asks
// for.
static_assert(sizeof(HCAMixerInputTag) <= 48);

struct HCAMixer {
    int outputChannels = 0;
    int inputChannels = 0;
    int capacity = 0;
    // The low bit picks the direction in which the next step walks the inputs.
    unsigned steps = 0;
    MixerOutput* outputs = nullptr;
    HCAMixerInputTag* inputs = nullptr;
};
static_assert(sizeof(HCAMixer) + 16 <= 168);

HCA_RESULT HCAMixer_Initialize() {
    return HCADecoder_Initialize();
}

void HCAMixer_Finalize() {
    HCADecoder_Finalize();
}

HCA_RESULT HCAMixer_Create(int inputCapacity, int inputChannels, int outputChannels, void* workArea,
                           std::size_t workAreaSize, HCAMixer** mixer) {
    if (workArea == nullptr || mixer == nullptr) {
        return R::MissingArgument;
    }
    *mixer = nullptr;
    if (inputCapacity < 1 || inputChannels < 1 || inputChannels > kHcaMaxChannels || outputChannels < 1 ||
        outputChannels > kHcaMixerMaxOutputs) {
        return R::BadArgument;
    }
    // The decoder's set-up counts for the mixer's too.
    HCADecoder* probe = nullptr;
    std::array<std::uint8_t, 1> none{};
    // The probe gets a size of 0 and only NotInitialised is read from its result; other errors are
    // ignored.
    if (HCADecoder_Create(1, true, none.data(), 0, &probe) == R::NotInitialised) {
        return R::NotInitialised;
    }
    // For 2 inputs of 2 channels into 2 outputs the size is 32 + 96 + 3152 + 1024 + 168 = 4472
    // bytes.
    if (workAreaSize < HCAMixer_WorkAreaSize(inputCapacity, inputChannels, outputChannels)) {
        return R::WorkAreaTooSmall;
    }
    std::memset(workArea, 0, workAreaSize);
    const auto start = reinterpret_cast<std::uintptr_t>(workArea);
    // Rounds up to a power of two: place 1003 with alignment 8 gives 1010, and clearing the low
    // three bits leaves 1008.
    const auto align = [](std::uintptr_t place, std::size_t alignment) {
        return (place + alignment - 1) & ~static_cast<std::uintptr_t>(alignment - 1);
    };
    std::uintptr_t place = align(start, alignof(HCAMixer));
    auto* made = new (reinterpret_cast<void*>(place)) HCAMixer;
    place = align(place + sizeof(HCAMixer), alignof(MixerOutput));
    made->outputs = reinterpret_cast<MixerOutput*>(place);
    for (int index = 0; index < outputChannels; ++index) {
        new (made->outputs + index) MixerOutput;
    }
    place = align(place + sizeof(MixerOutput) * static_cast<std::size_t>(outputChannels), alignof(HCAMixerInputTag));
    made->inputs = reinterpret_cast<HCAMixerInputTag*>(place);
    place += sizeof(HCAMixerInputTag) * static_cast<std::size_t>(inputCapacity);
    auto* sends = reinterpret_cast<float*>(align(place, alignof(float)));
    const std::size_t perInput = static_cast<std::size_t>(inputChannels) * static_cast<std::size_t>(outputChannels);
    place = reinterpret_cast<std::uintptr_t>(sends + perInput * static_cast<std::size_t>(inputCapacity));
    // Alignment gaps count here too. The input tags are built only after this check.
    if (place > start + workAreaSize) {
        return R::LayoutTooLarge;
    }
    for (int index = 0; index < inputCapacity; ++index) {
        // Every slot owns a fixed run of sends: with 2 x 2 channels, slot 1 starts at float 4. The
        // mixer, sends and slot stay the same when the slot is reused.
        new (made->inputs + index) HCAMixerInputTag{.mixer = made, .sends = sends + perInput * index, .slot = index};
    }
    made->outputChannels = outputChannels;
    made->inputChannels = inputChannels;
    made->capacity = inputCapacity;
    *mixer = made;
    return R::Ok;
}

// Frees nothing, since the memory is the caller's and holds the inputs as well.
HCA_RESULT HCAMixer_Destroy(HCAMixer* mixer) {
    return mixer == nullptr ? R::MissingArgument : R::Ok;
}

// Inputs keep their decoders, volumes and sends. Without the reset the next block would start with
// the tail of the old sound.
HCA_RESULT HCAMixer_Reset(HCAMixer* mixer) {
    if (mixer == nullptr) {
        return R::MissingArgument;
    }
    for (int index = 0; index < mixer->outputChannels; ++index) {
        HCAIMDCT_Reset(mixer->outputs[index].transform);
    }
    mixer->steps = 0;
    return R::Ok;
}

HCA_RESULT HCAMixer_CreateInput(HCAMixer* mixer, HCADecoder* decoder, HCAMixerInputTag** input) {
    if (mixer == nullptr || decoder == nullptr || input == nullptr) {
        return R::MissingArgument;
    }
    for (int index = 0; index < mixer->capacity; ++index) {
        HCAMixerInputTag& slot = mixer->inputs[index];
        if (slot.decoder == nullptr) {
            slot.decoder = decoder;
            slot.volume = 1.0f;
            // A reused slot still holds its last owner's levels. Levels set before the slot was
            // claimed are lost here too.
            std::fill_n(slot.sends, mixer->inputChannels * mixer->outputChannels, 0.0f);
            *input = &slot;
            return R::Ok;
        }
    }
    return R::WorkAreaTooSmall;
}

HCA_RESULT HCAMixer_ConnectDecoderToMixer(HCAMixer* mixer, HCADecoder* decoder, int* index) {
    if (index == nullptr) {
        return R::MissingArgument;
    }
    HCAMixerInputTag* input = nullptr;
    const HCA_RESULT result = HCAMixer_CreateInput(mixer, decoder, &input);
    *index = input != nullptr ? input->slot : -1;
    return result;
}

HCA_RESULT HCAMixerInput_Destroy(HCAMixerInputTag* input) {
    if (input == nullptr) {
        return R::MissingArgument;
    }
    // Frees the slot but leaves the decoder alone. The same pointer will stand for whichever input
    // claims the slot next.
    input->decoder = nullptr;
    return R::Ok;
}

HCA_RESULT HCAMixerInput_SetVolume(HCAMixerInputTag* input, float volume) {
    if (input == nullptr) {
        return R::MissingArgument;
    }
    input->volume = volume;
    return R::Ok;
}

HCA_RESULT HCAMixerInput_SetSendLevel(HCAMixerInputTag* input, int inputChannel, int outputChannel, float level) {
    if (input == nullptr) {
        return R::MissingArgument;
    }
    return HCAMixer_SetSendLevel(input->mixer, input->slot, inputChannel, outputChannel, level);
}

HCA_RESULT HCAMixer_SetSendLevel(HCAMixer* mixer, int index, int inputChannel, int outputChannel, float level) {
    if (mixer == nullptr) {
        return R::MissingArgument;
    }
    if (index < 0 || index >= mixer->capacity || inputChannel < 0 || inputChannel >= mixer->inputChannels ||
        outputChannel < 0 || outputChannel >= mixer->outputChannels) {
        return R::BadArgument;
    }
    // With 2 outputs, input channel 1 to output 0 lands at 1 x 2 + 0 = 2.
    mixer->inputs[index].sends[inputChannel * mixer->outputChannels + outputChannel] = level;
    return R::Ok;
}

namespace {

/// The next subframe's spectra of one input, passing over what its decode region skips. False without data.
bool DecodeSpectra(HCADecoder* decoder) {
    // The bound keeps a decoder that goes on reporting skipped blocks from holding up the mixing
    // step.
    for (int turn = 0; turn <= kHcaSubframes; ++turn) {
        bool empty = false;
        HCADecoder_IsDataEmpty(decoder, &empty);
        if (empty) {
            return false;
        }
        int count = 0;
        if (HCADecoder_SkipBlock(decoder, &count) != R::Ok) {
            return false;
        }
        if (count > 0) {
            return true;
        }
    }
    return false;
}

void AddInput(HCAMixer& mixer, const HCAMixerInputTag& input) {
    // Left unset, because the loops below read no further than the channels and bands that
    // HCADecoder_GetSpectra reports.
    std::array<std::array<float, kHcaBands>, kHcaMaxChannels> spectra;
    std::array<float*, kHcaMaxChannels> pointers{};
    for (int index = 0; index < kHcaMaxChannels; ++index) {
        pointers[index] = spectra[index].data();
    }
    int channels = 0;
    int bands = 0;
    if (HCADecoder_GetSpectra(input.decoder, pointers.data(), kHcaBands, &channels, &bands) != R::Ok) {
        return;
    }
    bands = std::min(bands, kHcaBands);
    // Channels beyond the mixer's input channels are dropped, as they have no row of sends.
    for (int channel = 0; channel < std::min(channels, mixer.inputChannels); ++channel) {
        for (int output = 0; output < mixer.outputChannels; ++output) {
            const float level = input.volume * input.sends[channel * mixer.outputChannels + output];
            // Written as a negation so that a NaN level is skipped along with silent and negative
            // ones.
            if (!(level > kSilentSend)) {
                continue;
            }
            float* sum = mixer.outputs[output].sum.data();
            const float* source = spectra[channel].data();
            // The product is capped at 1, not its factors: volume 2 with send 0.25 mixes at 0.5,
            // but volume 2 with send 0.75 mixes at 1.
            if (level >= 1.0f) {
                for (int band = 0; band < bands; ++band) {
                    sum[band] += source[band];
                }
            } else {
                for (int band = 0; band < bands; ++band) {
                    sum[band] += level * source[band];
                }
            }
        }
    }
}

}  // namespace

HCA_RESULT HCAMixer_DecodeBlockFloat32(HCAMixer* mixer, float* const* outputs, int outputCount, int capacity,
                                       int* count) {
    if (mixer == nullptr || outputs == nullptr || count == nullptr) {
        return R::MissingArgument;
    }
    *count = 0;
    // The capacity is in samples per output, and a step writes a whole block or nothing.
    if (outputCount < mixer->outputChannels || capacity < kHcaBands) {
        return R::BadArgument;
    }
    for (int index = 0; index < mixer->outputChannels; ++index) {
        mixer->outputs[index].sum.fill(0.0f);
    }
    bool decoded = false;
    // With a capacity of 3 the slots run 0, 1, 2 on even steps and 2, 1, 0 on odd ones.
    const bool backwards = (mixer->steps & 1u) != 0;
    for (int step = 0; step < mixer->capacity; ++step) {
        const HCAMixerInputTag& input = mixer->inputs[backwards ? mixer->capacity - 1 - step : step];
        if (input.decoder == nullptr || !DecodeSpectra(input.decoder)) {
            continue;
        }
        // Set even if the input's levels are all 0, so a muted input still advances and still
        // yields a block of samples.
        decoded = true;
        AddInput(*mixer, input);
    }
    if (!decoded) {
        // The output buffers are left untouched and the count stays 0, so the caller must not read
        // samples from them.
        HCAMixer_Reset(mixer);
        return R::Ok;
    }
    for (int index = 0; index < mixer->outputChannels; ++index) {
        // Outputs that received nothing are transformed as well, which plays out their overlap
        // from the step before.
        HCAIMDCT_Transform(mixer->outputs[index].transform, mixer->outputs[index].sum.data(), outputs[index]);
    }
    ++mixer->steps;
    *count = kHcaBands;
    return R::Ok;
}

}  // namespace QARN::Sd
