#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace QARN::Sd {

/// The state of one channel within a block. An encoder runs it too, to know what the decoder will make of a code.
struct MsAdpcmChannel {
    static constexpr int kPredictors = 7;
    static constexpr int kMinDelta = 16;

    int predictor = 0;
    int delta = kMinDelta;
    int sample1 = 0;  ///< The latest.
    int sample2 = 0;

    int Predict() const;
    /// Decodes a four-bit code.
    std::int16_t Step(unsigned code);
};

struct MsAdpcmContext {
    std::span<const std::uint8_t> input;
    std::span<std::int16_t> output;  ///< Channels interleaved.
    int blockAlign = 0;
    int channels = 1;

    // The results.
    std::size_t bytesConsumed = 0;
    std::size_t bytesProduced = 0;
};

/// Each channel's share of a block's header: predictor, delta and two samples.
inline constexpr int kMsAdpcmHeaderBytes = 7;

constexpr int msadpcm_get_samplesPerBlock(int blockAlign, int channels) {
    return blockAlign * 2 / channels - 12;
}

/// Decodes as many whole blocks as the input holds and the output has room for. Stops before a block whose predictor
/// does not exist.
void msadpcm_decode(MsAdpcmContext& context);

}  // namespace QARN::Sd
