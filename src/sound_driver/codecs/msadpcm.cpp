/*
 * Decodes Microsoft ADPCM blocks into interleaved 16-bit samples. Blocks stand alone: the header
 * seeds a state per channel, and each four-bit code then moves that state on by one sample. The
 * outer loop counts a block's bytes only after the whole block has decoded.
 */
#include "sound_driver/codecs/msadpcm.h"

#include <algorithm>
#include <array>
#include <limits>

namespace QARN::Sd {
namespace {

// In 256ths: 230 shrinks the delta, 768 triples it.
constexpr std::array<int, 16> kAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                             768, 614, 512, 409, 307, 230, 230, 230};
constexpr std::array<std::array<int, 2>, MsAdpcmChannel::kPredictors> kCoefficients = {
    {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}}};

/// The delta can triple with every code, so it is held where the next step cannot overflow.
constexpr int kMaxDelta = std::numeric_limits<int>::max() / 768;
constexpr int kMaxChannels = 2;

int ReadInt16(std::span<const std::uint8_t> bytes, int offset) {
    // Low byte first; the cast restores the sign, so FF FF reads as -1.
    return static_cast<std::int16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

bool DecodeBlock(std::span<const std::uint8_t> block, int channels, std::int16_t* output) {
    std::array<MsAdpcmChannel, kMaxChannels> states;
    for (int channel = 0; channel < channels; ++channel) {
        // Fields are grouped by kind, not by channel: in stereo the predictors are at 0 and 1, the
        // deltas at 2 and 4, then samples at 6 and 8, and at 10 and 12.
        const auto field = [&](int index) { return ReadInt16(block, channels + 2 * (index * channels + channel)); };
        states[channel] = {.predictor = block[channel], .delta = field(0), .sample1 = field(1), .sample2 = field(2)};
        if (states[channel].predictor >= MsAdpcmChannel::kPredictors) {
            return false;
        }
        // The header's second sample is the older one, so it goes out first.
        output[channel] = static_cast<std::int16_t>(states[channel].sample2);
        output[channels + channel] = static_cast<std::int16_t>(states[channel].sample1);
    }
    output += 2 * channels;
    // In mono both halves of a byte feed the one state.
    for (const std::uint8_t codes : block.subspan(kMsAdpcmHeaderBytes * channels)) {
        *output++ = states[0].Step(codes >> 4);
        *output++ = states[channels - 1].Step(codes & 0x0F);
    }
    return true;
}

}  // namespace

int MsAdpcmChannel::Predict() const {
    return (sample1 * kCoefficients[predictor][0] + sample2 * kCoefficients[predictor][1]) >> 8;
}

std::int16_t MsAdpcmChannel::Step(unsigned code) {
    const int steps = static_cast<int>(code) - (code >= 8 ? 16 : 0);
    // Predictor 0, sample1 100, delta 16 and code 2 give 100 + 32 = 132. The delta becomes 3680 >>
    // 8 = 14, held at 16.
    const int value = std::clamp(Predict() + steps * delta, -32768, 32767);
    sample2 = sample1;
    sample1 = value;
    delta = std::clamp((kAdaptation[code] * delta) >> 8, kMinDelta, kMaxDelta);
    return static_cast<std::int16_t>(value);
}

void msadpcm_decode(MsAdpcmContext& context) {
    context.bytesConsumed = 0;
    context.bytesProduced = 0;
    if (context.channels < 1 || context.channels > kMaxChannels ||
        context.blockAlign < kMsAdpcmHeaderBytes * context.channels) {
        return;
    }
    const std::size_t blockBytes = context.blockAlign;
    // A mono block of 256 bytes holds 500 samples: 2 from the header and 498 from 249 bytes.
    const std::size_t blockSamples =
        context.channels * msadpcm_get_samplesPerBlock(context.blockAlign, context.channels);
    std::span<const std::uint8_t> input = context.input;
    std::span<std::int16_t> output = context.output;
    while (input.size() >= blockBytes && output.size() >= blockSamples &&
           DecodeBlock(input.first(blockBytes), context.channels, output.data())) {
        input = input.subspan(blockBytes);
        output = output.subspan(blockSamples);
        context.bytesConsumed += blockBytes;
        context.bytesProduced += blockSamples * sizeof(std::int16_t);
    }
}

}  // namespace QARN::Sd
