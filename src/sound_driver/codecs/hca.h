#pragma once

// The HCA codec: a header, then frames of a fixed size that each hold 1024 samples a channel as eight subframes of
// 128 spectral coefficients. The decoder lives in a work area that its caller provides, and allocates nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace QARN::Sd {

/// What every HCA call returns. The values are fixed.
enum class HCA_RESULT : int {
    Ok = 0,
    MissingArgument = 1,
    BadArgument = 2,
    NotInitialised = 5,
    NoHeader = 6,
    WorkAreaTooSmall = 7,
    LayoutTooLarge = 8,
    NotEnoughData = 9,
    NoSync = 10,
    Unsupported = 11,
};

inline constexpr int kHcaMaxChannels = 16;
inline constexpr int kHcaBands = 128;
inline constexpr int kHcaSubframes = 8;
inline constexpr int kHcaFrameSamples = kHcaBands * kHcaSubframes;
/// What a stream without a loop chunk reports as its loop end padding.
inline constexpr int kHcaDefaultLoopPadding = 1024;

/// Channel types: discrete, or the first or second channel of an intensity-stereo pair.
enum class HCA_CHANNEL_TYPES : std::uint8_t { Discrete = 0, StereoPrimary = 1, StereoSecondary = 2 };

/// What a header holds.
struct HCAHeader {
    std::uint16_t version = 0;
    std::uint16_t headerSize = 0;
    int channels = 0;
    int sampleRate = 0;
    std::int64_t frameCount = 0;
    int insertedSamples = 0;
    int appendedSamples = 0;
    int frameSize = 0;
    int minResolution = 0;
    int maxResolution = 0;
    int trackCount = 0;
    int channelConfig = 0;
    int totalBands = 0;
    int baseBands = 0;
    int stereoBands = 0;
    int bandsPerGroup = 0;
    bool hasLoop = false;
    std::int64_t loopStartFrame = 0;
    std::int64_t loopEndFrame = 0;
    int loopStartDelay = 0;
    int loopEndPadding = kHcaDefaultLoopPadding;
    int cipherType = 0;
    float volume = 1.0f;
    /// By reference into the data it was read from.
    std::span<const std::uint8_t> comment;
};

struct HCADecoder;

/// The smallest work area for a decoder of so many channels.
constexpr std::size_t HCADecoder_WorkAreaSize(int channels, bool noTransform) {
    const auto count = static_cast<std::size_t>(channels);
    return count * 1312 + count * 512 + (noTransform ? 0 : count * 1576) + 376;
}

HCA_RESULT HCADecoder_Initialize();
void HCADecoder_Finalize();
HCA_RESULT HCADecoder_Create(int channelCapacity, bool noTransform, void* workArea, std::size_t workAreaSize,
                             HCADecoder** decoder);
HCA_RESULT HCADecoder_Destroy(HCADecoder* decoder);
HCA_RESULT HCADecoder_Reset(HCADecoder* decoder);
/// Reads the header from `data`, or from `data` and `more` together when it runs on into the second.
HCA_RESULT HCADecoder_DecodeHeader(HCADecoder* decoder, std::span<const std::uint8_t> data,
                                   std::span<const std::uint8_t> more, std::size_t* consumed);
HCA_RESULT HCAHeader_Read(std::span<const std::uint8_t> data, HCAHeader* header);
/// The index of the first byte whose low seven bits are 'H', or the size.
std::size_t HCAHeader_SearchHeader(std::span<const std::uint8_t> data);
HCA_RESULT HCADecoder_GetHeader(const HCADecoder* decoder, HCAHeader* header);
HCA_RESULT HCADecoder_GetFrameSequenceInfo(const HCADecoder* decoder, std::int64_t* frameCount, int* inserted,
                                           int* appended);
HCA_RESULT HCADecoder_GetLoopInfo(const HCADecoder* decoder, std::int64_t* startFrame, int* startDelay,
                                  std::int64_t* endFrame, int* endPadding);
HCA_RESULT HCADecoder_SetDecodeRegion(HCADecoder* decoder, std::int64_t skip, std::int64_t produce);
HCA_RESULT HCADecoder_IsEndOfDecodeRegion(const HCADecoder* decoder, bool* end);
/// Takes one frame, which may run on from `data` into `more`.
HCA_RESULT HCADecoder_SetFrameData(HCADecoder* decoder, std::span<const std::uint8_t> data,
                                   std::span<const std::uint8_t> more, std::size_t* consumed);
HCA_RESULT HCADecoder_IsDataEmpty(const HCADecoder* decoder, bool* empty);
/// Decodes one subframe: up to 128 samples into each channel's output.
HCA_RESULT HCADecoder_DecodeBlockFloat32(HCADecoder* decoder, float* const* outputs, int outputCount, int capacity,
                                         int* count);
HCA_RESULT HCADecoder_SkipBlock(HCADecoder* decoder, int* count);
/// The latest subframe's coefficients of each channel.
HCA_RESULT HCADecoder_GetSpectra(const HCADecoder* decoder, float* const* spectra, int capacity, int* channels,
                                 int* totalBands);

void HCADequantizer_CalculateGain(const std::uint8_t* scales, const std::uint8_t* resolutions, int count, float* gains);
void HCAHeaderUtility_GetElementTypes(int channels, int tracks, int channelConfig, bool stereo,
                                      HCA_CHANNEL_TYPES* types);

/// The inverse transform of one channel: 128 coefficients become 256 windowed samples, of which the first half joins
/// the saved second half of the previous subframe.
struct HCAIMDCT {
    std::array<std::array<float, kHcaBands>, 2> work{};
    int toggle = 0;
    std::array<float, kHcaBands> overlap{};
};
/// Counted set-ups of the transform and of the cosine stage inside it. Their tables are built on the first and kept,
/// as they never change.
void HCAIMDCT_Initialize();
void HCAIMDCT_Finalize();
void HCADCT_Initialize();
void HCADCT_Finalize();
/// Lays a cleared state out at `place`, which must be suitably aligned and hold an HCAIMDCT.
HCAIMDCT* HCAIMDCT_Create(void* place);
void HCAIMDCT_Destroy(HCAIMDCT* state);
void HCAIMDCT_Reset(HCAIMDCT& state);
void HCAIMDCT_Transform(HCAIMDCT& state, const float* coefficients, float* samples);

/// The forward transform that the encoder uses: 256 samples, windowed, to 128 coefficients.
void HCAMDCT_Forward(const float* samples, float* coefficients);

/// The format's tables, which the encoder shares.
namespace HcaTables {
extern const std::array<std::uint8_t, 57> kResolutionByNoise;
extern const std::array<std::uint8_t, 16> kBitsPerResolution;
extern const std::array<float, 64> kScale;
extern const std::array<float, 16> kRange;
extern const std::array<float, 128> kScaleConversion;
extern const std::array<float, 16> kIntensityRatio;
/// The window of the transform's 256 samples: rising over the first 128, falling as their mirror.
const std::array<float, 256>& Window();
/// For resolutions 1 to 7: the value and the length of each code, by the peeked bits.
struct Code {
    std::int8_t value;
    std::uint8_t bits;
};
const std::array<Code, 16>& CodeTable(int resolution);
}  // namespace HcaTables

/// The resolution of a band: from the frame's noise level and evaluation boundary and the band's scale factor.
int HcaResolution(int noiseLevel, int evaluationBoundary, int band, int scaleFactor);

}  // namespace QARN::Sd
