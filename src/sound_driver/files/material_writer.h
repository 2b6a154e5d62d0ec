#pragma once

#include <optional>
#include <span>

#include "sound_driver/files/bank_writer.h"
#include "sound_driver/files/scramble.h"

// Packs samples into materials of each codec that the driver plays.

namespace QARN::Sd {

/// A stretch of samples that plays again and again: from `start` to `end`, both included.
struct MaterialLoop {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

/// 16-bit samples, channels interleaved.
BankMaterial PackPcm(std::span<const std::int16_t> samples, int channels, std::uint32_t sampleRate,
                     std::optional<MaterialLoop> loop = {});

/// The largest block of MS-ADPCM for each channel that the driver decodes: 512 frames.
inline constexpr int kMaxMsAdpcmBlockAlign = 262;
/// What PackMsAdpcm uses for each channel: 500 frames a block.
inline constexpr int kMsAdpcmBlockAlign = 256;

/// Encodes in whole blocks, the last one filled out with silence. A loop must begin on a block's first frame and end
/// on a block's last, and is moved there otherwise: its start down, its end up.
BankMaterial PackMsAdpcm(std::span<const std::int16_t> samples, int channels, std::uint32_t sampleRate,
                         std::optional<MaterialLoop> loop = {}, int blockAlignPerChannel = kMsAdpcmBlockAlign);

/// One logical stream of Ogg Vorbis, as an encoder wrote it. The loop is in samples; its byte positions become the
/// starts of the pages that hold those samples. Throws std::invalid_argument for bytes that are not such a stream.
BankMaterial PackOggVorbis(std::span<const std::uint8_t> ogg, std::optional<MaterialLoop> loop = {});

/// How PackHca lays out its frames.
struct HcaEncoding {
    /// Bytes a frame of 1024 samples a channel; 0 chooses 768 a channel.
    int frameSize = 0;
    /// Stores the frames XOR-ed with the table from `scrambleStart` on, as the driver's setting has it.
    bool scrambled = false;
    std::uint16_t scrambleStart = 0;
    const ScrambleTable* table = nullptr;
    /// Plays through the HCA mixer voice, with the other material marked so.
    bool mixed = false;
    /// Keeps what follows the loop's end, for a material that may also be played once through.
    bool keepsTail = false;
};

/// Encodes our own material as HCA: 128 bands, each channel discrete, resolutions 1 to 15. A looping material ends
/// with its loop unless it keeps its tail. Throws std::invalid_argument for a loop outside the samples.
BankMaterial PackHca(std::span<const std::int16_t> samples, int channels, std::uint32_t sampleRate,
                     std::optional<MaterialLoop> loop = {}, const HcaEncoding& encoding = {});

/// The codec's header and frames alone, as PackHca makes them.
struct HcaStream {
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> frames;
    int frameSize = 0;
    int insertedSamples = 0;
};
HcaStream EncodeHca(std::span<const std::int16_t> samples, int channels, std::uint32_t sampleRate,
                    std::optional<MaterialLoop> loop = {}, int frameSize = 0, bool keepsTail = false);

/// What a RIFF WAVE file holds. The packer reads 16-bit PCM; tests read the MS-ADPCM of other encoders too.
struct WaveFile {
    static constexpr std::uint16_t kPcm = 1;
    static constexpr std::uint16_t kMsAdpcm = 2;

    std::uint16_t format = 0;
    int channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::vector<std::uint8_t> data;

    /// Throws std::invalid_argument unless the format is 16-bit PCM.
    std::vector<std::int16_t> Samples() const;
};
/// Throws std::invalid_argument for bytes that are not a WAVE file.
WaveFile ReadWave(std::span<const std::uint8_t> wave);

}  // namespace QARN::Sd
