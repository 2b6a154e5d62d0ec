/*
 * Measures the spectrum of the audio that passes through and leaves the audio itself untouched.
 * Process mixes the channels down to a left and a right block on the render thread, transforms
 * full blocks and publishes the spectra. A triple buffer takes them to GetAnalysisResult, while
 * another brings the settings the opposite way.
 */
#include "sound_driver/effects/fourier_analysis.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace QARN::Sd::Driver {
namespace {

// About 3 dB down, so that a channel shared by both sides keeps roughly its power in total.
constexpr float kSideShare = 0.707f;

}  // namespace

void FourierAnalysis::SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float /*seconds*/) {
    // Written as a negation so that NaN is refused along with negative values.
    if (!(value >= 0.0f)) {
        return;
    }
    const float largest = static_cast<float>(kLargestSize);
    if (parameter == EFFECT_PARAMETER_TYPES::FourierSize) {
        // Cut to kLargestSize, the length of the sample arrays, before the conversion. A size such
        // as 6 is ignored and the former one stays.
        const auto size = static_cast<unsigned>(std::min(value, largest));
        // The transform needs a power of two.
        if (size < 2 || !std::has_single_bit(size)) {
            return;
        }
        _pending.size = size;
    } else if (parameter == EFFECT_PARAMETER_TYPES::FourierInterval) {
        _pending.interval = static_cast<unsigned>(std::min(value, 1e9f));
    } else {
        return;
    }
    UpdateParameters();
}

ZohtStatus FourierAnalysis::GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const {
    if (parameter == EFFECT_PARAMETER_TYPES::FourierSize) {
        value = static_cast<float>(_pending.size);
    } else if (parameter == EFFECT_PARAMETER_TYPES::FourierInterval) {
        value = static_cast<float>(_pending.interval);
    } else {
        return ZOHT_REFUSED;
    }
    return ZOHT_OK;
}

ZohtStatus FourierAnalysis::SetPresetCore(FileView preset, std::uint8_t /*format*/, float seconds) {
    if (!preset) {
        return ZOHT_REFUSED;
    }
    const auto record = preset.Read<Preset>();
    SetParameter(EFFECT_PARAMETER_TYPES::FourierSize, static_cast<float>(record.size), seconds);
    SetParameter(EFFECT_PARAMETER_TYPES::FourierInterval, static_cast<float>(record.interval), seconds);
    UpdateParameters();
    return ZOHT_OK;
}

// Writes size / 2 powers to each array, which the caller must have room for. They are not scaled
// by the size: a constant 1 over 8 frames sums to 8 and gives 64 in bin 0.
ZohtStatus FourierAnalysis::GetAnalysisResult(float* left, float* right) {
    if (left == nullptr || right == nullptr) {
        return ZOHT_REFUSED;
    }
    const Spectra& spectra = _spectra.Latest();
    // A size of 0 marks a spectrum that holds no result yet; the requested size then decides how
    // many values are written.
    const unsigned size = spectra.size == 0 ? _pending.size : spectra.size;
    left[0] = spectra.left[0] * spectra.left[0];
    right[0] = spectra.right[0] * spectra.right[0];
    // Starts at 1 because the second float of the first pair is the bin at size / 2, not an
    // imaginary part. That bin is not reported.
    for (unsigned bin = 1; bin < size / 2; ++bin) {
        const auto power = [bin](const std::array<float, kLargestSize>& a) {
            return a[2 * bin] * a[2 * bin] + a[2 * bin + 1] * a[2 * bin + 1];
        };
        left[bin] = power(spectra.left);
        right[bin] = power(spectra.right);
    }
    return ZOHT_OK;
}

// An in-place radix-2 transform of the complex work area; I(k) is the negated imaginary part of the usual one.
void FourierAnalysis::Transform(const std::array<float, kLargestSize>& signal, unsigned size,
                                std::array<float, kLargestSize>& out) {
    for (unsigned index = 0; index < size; ++index) {
        _work[index] = signal[index];
    }
    // Puts the samples in bit-reversed order by counting from the top bit down. For a size of 8
    // the counter runs 4, 2, 6, 1, 5, 3, 7, which swaps 1 with 4 and 3 with 6; the comparison
    // keeps a pair from being swapped back.
    for (unsigned index = 1, reversed = 0; index < size; ++index) {
        unsigned bit = size >> 1;
        for (; (reversed & bit) != 0; bit >>= 1) {
            reversed ^= bit;
        }
        reversed ^= bit;
        if (index < reversed) {
            std::swap(_work[index], _work[reversed]);
        }
    }
    // Each pass joins neighbouring transforms of half the length, which needs the order made
    // above. Both inputs are read before either place is overwritten.
    for (unsigned length = 2; length <= size; length <<= 1) {
        const float angle = -2.0f * std::numbers::pi_v<float> / static_cast<float>(length);
        for (unsigned start = 0; start < size; start += length) {
            for (unsigned offset = 0; offset < length / 2; ++offset) {
                const std::complex<float> twiddle = std::polar(1.0f, angle * static_cast<float>(offset));
                const std::complex<float> odd = _work[start + offset + length / 2] * twiddle;
                const std::complex<float> even = _work[start + offset];
                _work[start + offset] = even + odd;
                _work[start + offset + length / 2] = even - odd;
            }
        }
    }
    // For real input these two bins have no imaginary part, so they share the first pair, and the
    // bins above size / 2 only mirror those below. The result therefore fits in `size` floats.
    out[0] = _work[0].real();
    out[1] = _work[size / 2].real();
    for (unsigned bin = 1; bin < size / 2; ++bin) {
        out[2 * bin] = _work[bin].real();
        out[2 * bin + 1] = -_work[bin].imag();
    }
}

void FourierAnalysis::Process(const PROCESSPARAM& block) {
    const PROCESS_PARAMS& params = _params.Latest();
    if (params.size != _active.size) {
        // A block begun at another size is dropped.
        _fill = 0;
        _counter = 0;
    }
    _active = params;
    const int channels = block.numChannels;
    for (int frame = 0; frame < block.numFrames; ++frame) {
        const float* c = block.buffer + frame * channels;
        // Channels that the block lacks count as silence, so mono reaches the left side only.
        // Channel 3 is left out of the mix.
        const auto at = [&](int channel) { return channel < channels ? c[channel] : 0.0f; };
        _left[_fill] = at(0) + kSideShare * at(2) + kSideShare * at(4);
        _right[_fill] = at(1) + kSideShare * at(2) + kSideShare * at(5);
        if (++_fill < _active.size) {
            continue;
        }
        _fill = 0;
        // With an interval of 3, two full blocks are dropped and the third is transformed; 0 and 1
        // both transform every block.
        if (++_counter >= _active.interval) {
            _counter = 0;
            _next.size = _active.size;
            Transform(_left, _active.size, _next.left);
            Transform(_right, _active.size, _next.right);
            _spectra.Publish(_next);
        }
    }
}

}  // namespace QARN::Sd::Driver
