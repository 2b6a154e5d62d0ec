// The surround reverb's signal path, sample by sample.

#include <cstddef>

#include "sound_driver/effects/delay_line.h"
#include "sound_driver/effects/surround_reverb.h"

namespace QARN::Sd::Driver {
namespace {

/// Which tap set a channel reads, in the order left, right, centre, low, left and right surround, left and right back.
constexpr std::array<int, 8> kTapSet{0, 1, 0, 0, 0, 1, 0, 1};
/// The surround channels take their reflections through the 400 Hz shelf.
constexpr std::array<bool, 8> kShelvedReflections{false, false, false, false, true, true, false, false};
/// How much of each channel's reflections the others hear a frame later: row receives, column sends.
constexpr std::array<std::array<float, 8>, 8> kCrossFeed{{
    {0.0f, 0.7071f, 0.5f, 0.0f, 0.5f, 0.3535f, 0.25f, 0.3535f},
    {0.7071f, 0.0f, 0.5f, 0.0f, 0.3535f, 0.5f, 0.3535f, 0.25f},
    {0.5f, 0.5f, 0.0f, 0.0f, 0.3535f, 0.3535f, 0.25f, 0.25f},
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.25f, 0.5f, 0.3535f, 0.0f, 0.0f, 0.7071f, 0.5f, 0.25f},
    {0.5f, 0.25f, 0.3535f, 0.0f, 0.7071f, 0.0f, 0.25f, 0.5f},
    {0.7071f, 0.3535f, 0.5f, 0.0f, 0.7071f, 0.3535f, 0.0f, 0.25f},
    {0.3535f, 0.7071f, 0.5f, 0.0f, 0.3535f, 0.7071f, 0.25f, 0.0f},
}};

using DelayLine::Behind;
using DelayLine::Flush;
using DelayLine::Next;

// Direct form I: the state is the last two inputs and the last two outputs. The older slots are
// filled first, because x1 and y1 are about to be overwritten.
template <class State>
float Biquad(const Filter::PROCESS_PARAMS& p, State& s, float x) {
    const float y = p.b0 * x + p.b1 * s.x1 + p.b2 * s.x2 - p.a1 * s.y1 - p.a2 * s.y2;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

/// The stages of an equaliser in series; all but the last are flushed.
template <class States>
float Equalise(const std::array<Filter::PROCESS_PARAMS, SurroundReverb::kBands>& bands, States& states, float x) {
    for (int band = 0; band < SurroundReverb::kBands - 1; ++band) {
        x = Flush(Biquad(bands[band], states[band], x));
    }
    return Biquad(bands[SurroundReverb::kBands - 1], states[SurroundReverb::kBands - 1], x);
}

}  // namespace

// Four passes of sums and differences, with half at 1, 2, 4 and 8, stand in for a full 16 by 16
// multiplication. out[0] ends as the sum of all scaled values, and a lone 1 at index 0 puts 1 in
// every output. The transform raises the overall level by 4, which the 0.25 inside lineGains takes
// back.
void SurroundReverb::MultiplyHadamardMatrix(float* values, float* out, const float* gains) {
    for (int index = 0; index < kLines; ++index) {
        values[index] *= gains[index];
        out[index] = values[index];
    }
    for (int half = 1; half < kLines; half *= 2) {
        for (int start = 0; start < kLines; start += 2 * half) {
            for (int index = start; index < start + half; ++index) {
                const float a = out[index];
                const float b = out[index + half];
                out[index] = a + b;
                out[index + half] = a - b;
            }
        }
    }
}

void SurroundReverb::Process(const PROCESSPARAM& block) {
    // A block with one channel passes unchanged; in wider blocks the channels after the first two
    // are left as they are.
    if (block.numChannels < kChannels) {
        return;
    }
    ProcessCore(block.buffer, block.numFrames, block.numChannels, _params.Latest());
}

void SurroundReverb::ProcessCore(float* buffer, int frames, int stride, const PROCESS_PARAMS& params) {
    const int taps = kTaps;
    for (int frame = 0; frame < frames; ++frame) {
        float* samples = buffer + static_cast<std::ptrdiff_t>(frame) * stride;
        // Gathered before either channel replaces its reflections, so both hear the other's
        // previous frame. Between left and right the weight is 0.7071, which the 0.125 further
        // down brings to 0.088.
        std::array<float, kChannels> crossFeed{};
        for (int receiver = 0; receiver < kChannels; ++receiver) {
            for (int sender = 0; sender < kChannels; ++sender) {
                crossFeed[receiver] += kCrossFeed[receiver][sender] * _channels[sender].reflections;
            }
        }
        const int preDelayRead = Behind(_earlyWrite, params.preDelay, kEarlyFrames);
        for (int index = 0; index < kChannels; ++index) {
            Channel& channel = _channels[index];
            const float x = samples[index];
            // Written before the reads, so that a tap or pre-delay of 0 finds the current sample.
            channel.early[_earlyWrite] = x;

            const std::array<int, kTaps>& delays = params.tapDelays[kTapSet[index]];
            float reflections = 0.0f;
            for (int tap = 0; tap < taps; ++tap) {
                reflections += params.tapGains[tap] * channel.early[Behind(_earlyWrite, delays[tap], kEarlyFrames)];
            }
            reflections = Flush(reflections);
            if (kShelvedReflections[index]) {
                reflections = Flush(Biquad(params.reflectionShelf, channel.shelf, reflections));
            }
            channel.reflections = reflections;
            const float a = reflections + 0.125f * crossFeed[index];

            float diffused = 0.125f * a;
            for (int stage = 0; stage < 3; ++stage) {
                float* line = channel.diffuser[stage].data();
                // Each stage is an all-pass filter: the same gain, subtracted on the way in and
                // added on the way out, spreads the sound in time and leaves its spectrum even.
                // With the default diffusion of 0 the three are plain delays of 367 + 512 + 1179 =
                // 2058 frames.
                const float v = line[Behind(_diffuserWrite[stage], kDiffuserDelays[stage], kDiffuserFrames[stage])];
                const float t = diffused - params.diffusion[stage] * v;
                line[_diffuserWrite[stage]] = t;
                diffused = v + params.diffusion[stage] * t;
            }

            const float delayed = channel.early[preDelayRead];
            const float networkInput = 0.125f * (a + diffused + delayed);

            float* network = channel.network.data();
            float sum = 0.0f;
            for (int line = 0; line < kLines; ++line) {
                // The slot at _lineWrite still holds an old sample here. It is replaced after the
                // mix, so the feedback loop has at least one frame of delay.
                const float stored =
                    network[line * kLineFrames + Behind(_lineWrite, params.lineDelays[line], kLineFrames)];
                channel.damped[line] = params.dampingA[line] * channel.damped[line] + params.dampingB[line] * stored;
                sum += channel.damped[line];
            }
            const float late = params.lateLevel * sum;
            // previousLate takes the uncorrected value, since the correction looks back at its
            // input and not its output.
            const float corrected = params.toneC0 * late + params.toneC1 * channel.previousLate;
            channel.previousLate = late;

            std::array<float, kLines> mixed{};
            // This scales channel.damped in place, and the next frame's damping starts from the
            // scaled values, so passing a copy would change the sound. The sum above has to be
            // taken before the scaling.
            MultiplyHadamardMatrix(channel.damped.data(), mixed.data(), params.lineGains.data());
            for (int line = 0; line < kLines; ++line) {
                network[line * kLineFrames + _lineWrite] = networkInput * params.inputGains[line] + mixed[line];
            }

            // The late level scales the diffused signal as well as the network's sum. At 0 it
            // silences both, yet the network keeps running, so its tail is still there when the
            // level returns.
            const float earlyPath =
                Equalise(params.earlyEq, channel.earlyEq, params.earlyLevel * a + params.lateLevel * diffused);
            const float wet = Equalise(params.outputEq, channel.outputEq, corrected + earlyPath);
            samples[index] = params.dryGain * x + params.wetGain * wet;
        }
        // Both channels share these write positions, so they move on only once the frame is
        // finished for both.
        _lineWrite = Next(_lineWrite, kLineFrames);
        for (int stage = 0; stage < 3; ++stage) {
            _diffuserWrite[stage] = Next(_diffuserWrite[stage], kDiffuserFrames[stage]);
        }
        _earlyWrite = Next(_earlyWrite, kEarlyFrames);
    }
}

}  // namespace QARN::Sd::Driver
