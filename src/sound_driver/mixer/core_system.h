#pragma once

#include "sound_driver/mixer/core_source_voice.h"
#include "sound_driver/mixer/core_submix_voice.h"

namespace QARN::Sd::Driver::Core {

/// The software mixer. A pass mixes every source voice into its buses, the buses into each other, and converts the
/// master's block to 16 bits. It allocates nothing.
///
/// The buses are made before Start and never change. Voices are rendered newest first, and a bus can only send to an
/// older one, so every bus has all its inputs by the time it is rendered.
class CoreSystem {
public:
    struct INIT_PARAM {
        int sampleRate = ZOHT_SAMPLE_RATE;
        int channels = ZOHT_CHANNELS;  ///< No other count is accepted.
        int granularity = ZOHT_BLOCK_FRAMES;
        int sourceVoices = 0;
    };

    static ZohtStatus Initialize(const INIT_PARAM& param);
    /// Stops the output, then frees every voice.
    static void Release();

    static CoreSubmixVoice* CreateMasterVoice(const EffectList& effects, float volume);
    static CoreSubmixVoice* CreateSubmixVoice(const SendList& sends, const EffectList& effects);
    /// Null for a format that cannot be played, or when there is no room. Destroyed voices take up room until the
    /// next pass.
    static CoreSourceVoice* CreateSourceVoice(const SourceFormat& format, ICoreSourceVoiceCallback* callback,
                                              const SendList& sends, const EffectList& effects);

    static int GetRenderSampleRate();
    static int GetRenderGranularity();

    /// Gives the output the next frames of the mix, running as many passes as that takes.
    static void OnOutputBuffer(std::int16_t* samples, std::int32_t frames);

private:
    static void RenderPass();
    static void RenderSources();
};

}  // namespace QARN::Sd::Driver::Core
