/*
 * Supplies the constant tables, the resolution rule and the 128-band windowed cosine transform of
 * the HCA codec. Most number tables are computed from formulas at start-up, while the window and
 * cosine basis are built on first use and then kept. The Initialize functions force that work
 * early and count their callers, with the inverse transform holding one cosine set-up for all of
 * its own. The forward and inverse transforms share the basis and window, so a change to either
 * table affects both.
 */
#include <atomic>
#include <cmath>
#include <new>
#include <numbers>

#include "sound_driver/codecs/hca.h"

namespace QARN::Sd {
namespace HcaTables {
namespace {

using Codes = std::array<Code, 16>;

// A pair is a value and a code length. Row r fills 2^kBitsPerResolution[r] entries, and a code one
// bit shorter than the longest takes two neighbours: in row 1 the value 0 has length 1 and fills
// entries 0 and 1, while 1 and -1 have length 2 and one entry each.
constexpr std::array<Codes, 8> kCodes{{
    {},
    {{{0, 1}, {0, 1}, {1, 2}, {-1, 2}}},
    {{{0, 2}, {0, 2}, {1, 2}, {1, 2}, {-1, 2}, {-1, 2}, {2, 3}, {-2, 3}}},
    {{{0, 2}, {0, 2}, {1, 3}, {-1, 3}, {2, 3}, {-2, 3}, {3, 3}, {-3, 3}}},
    {{{0, 3},
      {0, 3},
      {1, 3},
      {1, 3},
      {-1, 3},
      {-1, 3},
      {2, 3},
      {2, 3},
      {-2, 3},
      {-2, 3},
      {3, 3},
      {3, 3},
      {-3, 3},
      {-3, 3},
      {4, 4},
      {-4, 4}}},
    {{{0, 3},
      {0, 3},
      {1, 3},
      {1, 3},
      {-1, 3},
      {-1, 3},
      {2, 3},
      {2, 3},
      {-2, 3},
      {-2, 3},
      {3, 4},
      {-3, 4},
      {4, 4},
      {-4, 4},
      {5, 4},
      {-5, 4}}},
    {{{0, 3},
      {0, 3},
      {1, 3},
      {1, 3},
      {-1, 3},
      {-1, 3},
      {2, 4},
      {-2, 4},
      {3, 4},
      {-3, 4},
      {4, 4},
      {-4, 4},
      {5, 4},
      {-5, 4},
      {6, 4},
      {-6, 4}}},
    {{{0, 3},
      {0, 3},
      {1, 4},
      {-1, 4},
      {2, 4},
      {-2, 4},
      {3, 4},
      {-3, 4},
      {4, 4},
      {-4, 4},
      {5, 4},
      {-5, 4},
      {6, 4},
      {-6, 4},
      {7, 4},
      {-7, 4}}},
}};

constexpr int kN = kHcaBands;

/// Our own window: w(n) = sin(pi/2 f(n)), where f rises from 0 to 1 with f(n) + f(127 - n) = 1, so that the squares of
/// mirrored entries add to 1. f passes through the values that make the first three entries 0.000691, 0.001976 and
/// 0.003674 and entry 63 0.698838; between entry 2 and entry 63 a cubic joins them, with slopes that continue the
/// first steps and meet the mirror smoothly at the centre.
std::array<float, 256> MakeWindow() {
    // Inverts the sine, giving the f for which sin(pi/2 f) equals the magnitude.
    const auto phase = [](double magnitude) { return 2.0 / std::numbers::pi * std::asin(magnitude); };
    std::array<double, 64> f{};
    f[0] = phase(0.000691);
    f[1] = phase(0.001976);
    f[2] = phase(0.003674);
    f[63] = phase(0.698838);
    // Entries 2 and 63 lie 61 steps apart, so t runs from 0 to 1 and slopes per entry are scaled
    // by 61.
    const double span = 61.0;
    const double startSlope = (f[2] - f[1]) * span;
    // By the mirror rule f(64) = 1 - f(63), so 1 - 2 f(63) is the step across the centre, about
    // 0.015.
    const double endSlope = (1.0 - 2.0 * f[63]) * span;
    for (int n = 3; n < 63; ++n) {
        const double t = (n - 2) / span;
        const double t2 = t * t;
        const double t3 = t2 * t;
        f[n] = (2 * t3 - 3 * t2 + 1) * f[2] + (t3 - 2 * t2 + t) * startSlope + (-2 * t3 + 3 * t2) * f[63] +
               (t3 - t2) * endSlope;
    }
    std::array<float, 256> window{};
    for (int n = 0; n < 64; ++n) {
        const double rising = std::sin(std::numbers::pi / 2.0 * f[n]);
        // cos(pi/2 f) equals sin(pi/2 (1 - f)), the mirrored entry, so f is needed for the first
        // 64 entries alone.
        const double falling = std::cos(std::numbers::pi / 2.0 * f[n]);
        window[n] = static_cast<float>(rising);
        window[127 - n] = static_cast<float>(falling);
    }
    for (int n = 0; n < 128; ++n) {
        window[255 - n] = window[n];
    }
    return window;
}

/// cos(pi / N (n + 1/2 + N/2)(k + 1/2)) with the orthonormal factor sqrt(2 / N), n by k.
struct Basis {
    std::array<std::array<float, kN>, 2 * kN> cosine{};
};

const Basis& GetBasis() {
    // A local static is built once, even if several threads arrive together.
    static const Basis basis = [] {
        Basis made;
        const double scale = std::sqrt(2.0 / kN);
        for (int n = 0; n < 2 * kN; ++n) {
            for (int k = 0; k < kN; ++k) {
                made.cosine[n][k] =
                    static_cast<float>(scale * std::cos(std::numbers::pi / kN * (n + 0.5 + kN / 2.0) * (k + 0.5)));
            }
        }
        return made;
    }();
    return basis;
}

}  // namespace

const std::array<std::uint8_t, 57> kResolutionByNoise{
    14, 14, 14, 14, 14, 14, 13, 13, 13, 13, 13, 13, 12, 12, 12, 12, 12, 12, 11, 11, 11, 11, 11, 11, 10, 10, 10, 10, 10,
    10, 10, 9,  9,  9,  9,  9,  9,  8,  8,  8,  8,  8,  8,  7,  6,  6,  5,  4,  4,  4,  3,  3,  3,  2,  2,  2,  2};
const std::array<std::uint8_t, 16> kBitsPerResolution{0, 2, 3, 3, 4, 4, 4, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Entry 63 is sqrt(128), and a step of one multiplies by 2^(53/128), about 1.33. It may be filled
// during start-up, so static initialisers in other files must not rely on it.
const std::array<float, 64> kScale = [] {
    std::array<float, 64> table{};
    for (int s = 0; s < 64; ++s) {
        table[s] = static_cast<float>(std::sqrt(128.0) * std::pow(2.0, (s - 63) * 53.0 / 128.0));
    }
    return table;
}();

const std::array<float, 16> kRange = [] {
    std::array<float, 16> table{};
    for (int r = 1; r < 16; ++r) {
        // Up to 7 the divisor is the number of distinct values in that row of kCodes: 3 for r = 1,
        // 15 for r = 7. From 8 on it is a power of two less 1: 31 for r = 8, 4095 for r = 15.
        // Entry 0 stays 0.
        table[r] = r <= 7 ? 2.0f / static_cast<float>(2 * r + 1) : 2.0f / static_cast<float>((1 << (r - 3)) - 1);
    }
    return table;
}();

const std::array<float, 128> kScaleConversion = [] {
    std::array<float, 128> table{};
    // Entries 0, 126 and 127 stay 0, and entry 63 is 1.
    for (int i = 1; i <= 125; ++i) {
        table[i] = static_cast<float>(std::pow(2.0, (i - 63) * 53.0 / 128.0));
    }
    return table;
}();

const std::array<float, 16> kIntensityRatio = [] {
    std::array<float, 16> table{};
    // Falls from 2 at entry 0 through 1 at entry 7 to 0 at entry 14; entry 15 stays 0.
    for (int v = 0; v < 15; ++v) {
        table[v] = static_cast<float>(14 - v) / 7.0f;
    }
    return table;
}();

const std::array<float, 256>& Window() {
    static const std::array<float, 256> window = MakeWindow();
    return window;
}

const std::array<Code, 16>& CodeTable(int resolution) {
    return kCodes[resolution >= 1 && resolution <= 7 ? resolution : 0];
}

}  // namespace HcaTables

int HcaResolution(int noiseLevel, int evaluationBoundary, int band, int scaleFactor) {
    if (scaleFactor <= 0) {
        return 0;
    }
    // The shift rounds down, so bands below the boundary come out one lower. Noise 10, boundary
    // 20, band 5 and scale factor 4 give (2545 >> 8) + 1 - 10 = 0, hence resolution 14; scale
    // factor 5 gives -2, hence 15.
    const int a = ((noiseLevel * 256 - evaluationBoundary + band) >> 8) + 1 - ((5 * scaleFactor) >> 1);
    if (a < 0) {
        return 15;
    }
    if (a > 56) {
        return 1;
    }
    return HcaTables::kResolutionByNoise[a];
}

namespace {

std::atomic<int> gTransformSetUps = 0;
std::atomic<int> gCosineSetUps = 0;

/// Takes one set-up away, never below none; true when it was the last.
bool Release(std::atomic<int>& count) {
    int now = count.load();
    // A failed exchange reloads the count, so the loop needs no body. A surplus release finds 0
    // and changes nothing.
    while (now > 0 && !count.compare_exchange_weak(now, now - 1)) {
    }
    return now == 1;
}

}  // namespace

void HCADCT_Initialize() {
    if (gCosineSetUps.fetch_add(1) == 0) {
        HcaTables::GetBasis();
    }
}

void HCADCT_Finalize() {
    // Only the count drops; the basis stays built.
    Release(gCosineSetUps);
}

void HCAIMDCT_Initialize() {
    if (gTransformSetUps.fetch_add(1) == 0) {
        HCADCT_Initialize();
        HcaTables::Window();
    }
}

void HCAIMDCT_Finalize() {
    if (Release(gTransformSetUps)) {
        HCADCT_Finalize();
    }
}

HCAIMDCT* HCAIMDCT_Create(void* place) {
    return new (place) HCAIMDCT;
}

void HCAIMDCT_Destroy(HCAIMDCT* state) {
    if (state != nullptr) {
        // Ends the object without freeing its memory, which belongs to whoever passed the place.
        state->~HCAIMDCT();
    }
}

void HCAIMDCT_Reset(HCAIMDCT& state) {
    state = {};
}

// Samples are written while coefficients are still being read, so the two buffers must not
// overlap.
void HCAIMDCT_Transform(HCAIMDCT& state, const float* coefficients, float* samples) {
    const auto& basis = HcaTables::GetBasis().cosine;
    const std::array<float, 256>& window = HcaTables::Window();
    std::array<float, kHcaBands>& late = state.work[state.toggle];
    for (int n = 0; n < 2 * kHcaBands; ++n) {
        float sum = 0.0f;
        for (int k = 0; k < kHcaBands; ++k) {
            sum += basis[n][k] * coefficients[k];
        }
        sum *= window[n];
        if (n < kHcaBands) {
            // The first half completes the previous call's second half, so calls on one state must
            // follow the order of the blocks.
            samples[n] = sum + state.overlap[n];
        } else {
            late[n - kHcaBands] = sum;
        }
    }
    // Saved only now, since the loop above still reads the old overlap.
    state.overlap = late;
    state.toggle = 1 - state.toggle;
}

// Reads 256 samples and gives 128 coefficients, so successive calls should advance by 128 samples.
// The overlapped inverse then restores the signal, because the window's mirrored squares add to 1.
void HCAMDCT_Forward(const float* samples, float* coefficients) {
    const auto& basis = HcaTables::GetBasis().cosine;
    const std::array<float, 256>& window = HcaTables::Window();
    for (int k = 0; k < kHcaBands; ++k) {
        coefficients[k] = 0.0f;
    }
    for (int n = 0; n < 2 * kHcaBands; ++n) {
        const float x = samples[n] * window[n];
        for (int k = 0; k < kHcaBands; ++k) {
            coefficients[k] += basis[n][k] * x;
        }
    }
}

}  // namespace QARN::Sd
