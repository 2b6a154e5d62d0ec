#pragma once

// Mixes many HCA decoders in the frequency domain: each input's spectra are weighted into a sum for each output
// channel, and one inverse transform per output channel turns the sums into samples.

#include "sound_driver/codecs/hca.h"

namespace QARN::Sd {

struct HCAMixer;
struct HCAMixerInputTag;

inline constexpr int kHcaMixerMaxOutputs = 8;

constexpr std::size_t HCAMixer_WorkAreaSize(int inputCapacity, int inputChannels, int outputChannels) {
    const auto capacity = static_cast<std::size_t>(inputCapacity);
    const auto outputs = static_cast<std::size_t>(outputChannels);
    return static_cast<std::size_t>(inputChannels) * outputs * 4 * capacity + 48 * capacity + outputs * 1576 +
           outputs * 512 + 168;
}

HCA_RESULT HCAMixer_Initialize();
void HCAMixer_Finalize();
HCA_RESULT HCAMixer_Create(int inputCapacity, int inputChannels, int outputChannels, void* workArea,
                           std::size_t workAreaSize, HCAMixer** mixer);
HCA_RESULT HCAMixer_Destroy(HCAMixer* mixer);
/// Resets every output's transform and the count of mixing steps.
HCA_RESULT HCAMixer_Reset(HCAMixer* mixer);
/// A new input at volume 1 with every send at 0. WorkAreaTooSmall when every slot is taken.
HCA_RESULT HCAMixer_CreateInput(HCAMixer* mixer, HCADecoder* decoder, HCAMixerInputTag** input);
HCA_RESULT HCAMixer_ConnectDecoderToMixer(HCAMixer* mixer, HCADecoder* decoder, int* index);
HCA_RESULT HCAMixerInput_Destroy(HCAMixerInputTag* input);
HCA_RESULT HCAMixerInput_SetVolume(HCAMixerInputTag* input, float volume);
HCA_RESULT HCAMixerInput_SetSendLevel(HCAMixerInputTag* input, int inputChannel, int outputChannel, float level);
HCA_RESULT HCAMixer_SetSendLevel(HCAMixer* mixer, int index, int inputChannel, int outputChannel, float level);
/// One mixing step: 128 samples into each output, or none when no input had anything to decode.
HCA_RESULT HCAMixer_DecodeBlockFloat32(HCAMixer* mixer, float* const* outputs, int outputCount, int capacity,
                                       int* count);

}  // namespace QARN::Sd
