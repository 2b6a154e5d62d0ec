#pragma once

#include "sound_driver/files/bank_layout.h"

// The layout of a music bank. It shares the file header, the chunk table and the materials with the sound bank; only
// its records differ. Offsets inside a record count from the record.

namespace QARN::Sd {

inline constexpr Tag kMusicBankSignature = MakeTag("mabf");
inline constexpr Tag kMusicChunkTag = MakeTag("musc");
inline constexpr Tag kInstrumentChunkTag = MakeTag("inst");

/// A place on the musical grid as files store it: the bar, then the beat in the bar, then the unit in the beat.
struct MAB_TIMING {
    std::int16_t bar = 0;
    std::int8_t beat = 0;
    std::int8_t unit = 0;
};
static_assert(sizeof(MAB_TIMING) == 4);

struct MAB_MUSIC_HEADER {
    // musicFlags
    static constexpr std::uint8_t kGranular = 1 << 0;
    static constexpr std::uint8_t kFixedVolume = 1 << 1;
    static constexpr std::uint8_t kFixedPanning = 1 << 3;
    static constexpr std::uint8_t kThirdFixed = 1 << 4;
    /// Suspend and resume keep the music silent as long as its suspend fade took.
    static constexpr std::uint8_t kOwnSuspendFade = 1 << 5;

    std::uint8_t version = 13;
    std::uint8_t outputBus = 0;
    std::uint16_t headerSize = 0;  ///< From version 9 the name lies here; the element table follows it.
    std::uint8_t sectionCount = 0;
    std::uint8_t modeCount = 0;
    std::uint8_t category = 0;
    std::uint8_t priority = 0;
    std::uint16_t number = 0;
    std::uint8_t musicFlags = 0;
    std::uint8_t param0B = 0;
    float param0C = 0.0f;
    std::array<std::uint8_t, 16> oldName{};  ///< Where records before version 9 keep their name.
    float param20 = 0.0f;
    float param24 = 0.0f;
    float volume = 1.0f;
    std::array<std::int8_t, 4> auxSendBus{-2, -2, -2, -2};
    std::array<float, 4> auxSendVolume{};
    std::int8_t auxSendCount = 0;  ///< Also the highest bus that the music's reverb end accepts.
    std::uint8_t endMethodCount = 0;
    std::uint8_t startMethodCount = 0;
    std::uint8_t zeroOneCount = 0;
    std::uint32_t sampleRate = 0;
    std::uint8_t nameLength = 0;
    std::uint8_t param49 = 0;
    std::uint16_t reserved74 = 0;
    float param4C = 0.0f;
    std::uint8_t playMacro = 0;
    std::uint8_t stopMacro = 0;
    std::uint8_t timing3Macro = 0;
    std::uint8_t reserved83 = 0;
};
static_assert(offsetof(MAB_MUSIC_HEADER, param20) == 32 && offsetof(MAB_MUSIC_HEADER, auxSendCount) == 64);
static_assert(offsetof(MAB_MUSIC_HEADER, sampleRate) == 68 && offsetof(MAB_MUSIC_HEADER, playMacro) == 80);

struct MAB_SECTION_HEADER {
    static constexpr std::int8_t kNoSection = -1;
    static constexpr std::int16_t kNoInstrument = -1;

    std::uint8_t version = 10;
    std::uint8_t sectionIndex = 0;
    std::uint16_t headerSize = 0;  ///< From version 8 the name lies here; the element table follows it.
    std::uint8_t nameLength = 0;   ///< Before version 8, the meter count.
    std::uint8_t layerCount = 0;
    std::uint16_t customPointListCount = 0;
    std::int32_t entrySample = 0;  ///< Sounds at the sync point of a transition into the section.
    std::int32_t endSample = 0;
    std::int32_t loopStartSample = 0;
    std::int32_t loopEndSample = 0;
    std::uint16_t meterCount = 0;
    std::uint16_t loopMeterIndex = 0;  ///< The meter in force at the loop start.
    std::int16_t transitionInstrument = kNoInstrument;
    std::uint16_t volumeAutomationCount = 0;
    std::uint8_t syncType = 0;  ///< Where a transition out of this section may happen, unless the caller says.
    std::uint8_t fadeCurve = 0;
    /// Equal to `sectionIndex`: the section loops onto itself.
    std::int8_t nextSection = kNoSection;
    std::int8_t forcedNextSection = kNoSection;
    float fadeOutTime = 0.0f;
    float fadeOutOffset = 0.0f;  ///< Seconds after the destination's entry sample.
    MAB_TIMING endTiming;
    float sectionVolumeA = 1.0f;
    MAB_TIMING loopStartTiming;
    float fadeInTime = 0.0f;
    float preRollTime = 0.0f;
    float sectionVolumeB = 1.0f;
};
static_assert(offsetof(MAB_SECTION_HEADER, endTiming) == 44 && offsetof(MAB_SECTION_HEADER, sectionVolumeB) == 64);

struct MAB_LAYER_HEADER {
    /// A one-shot layer that keeps looping until the transition point.
    static constexpr std::uint8_t kLoopsToTransition = 1 << 0;

    enum LoopKind : std::int16_t { OneShot = 0, Looping = 1 };

    std::uint8_t version = 1;
    std::uint8_t layerFlags = 0;
    std::uint16_t reserved2 = 0;
    std::uint16_t materialIndex = 0;
    std::int16_t loopKind = Looping;  ///< Other values loop too, and say nothing of the position.
    std::int32_t startOffset = 0;     ///< Samples into the section.
    std::uint32_t endSample = 0;
};
static_assert(sizeof(MAB_LAYER_HEADER) == 16);

struct MAB_METER_HEADER {
    static constexpr std::uint8_t kHasTempo = 1 << 0;
    static constexpr std::uint8_t kHasSignature = 1 << 1;

    std::uint8_t version = 0;
    std::uint8_t meterFlags = 0;
    std::uint16_t reserved2 = 0;
    /// With a signature, units per beat and per bar; with a tempo only, the beat and unit at which the meter starts.
    std::uint8_t valueA = 0;
    std::uint8_t valueB = 0;
    std::uint16_t startBar = 0;
    float tempo = 0.0f;  ///< Beats per minute.
    std::int32_t startSample = 0;
};
static_assert(sizeof(MAB_METER_HEADER) == 16);

struct MAB_CUSTOMPOINTS_HEADER {
    std::uint8_t version = 0;
    std::uint8_t reserved1 = 0;
    std::uint16_t pointOffset = 16;
    std::uint16_t reserved4 = 0;
    std::uint16_t pointCount = 0;
};

struct MAB_CUSTOMPOINT_PARAM {
    std::uint8_t version = 0;
    std::uint8_t meterIndex = 0;
    std::uint16_t reserved2 = 0;
    MAB_TIMING timing;
    std::int32_t sample = 0;  ///< From the meter's start, for a meter without tempo.
    std::uint32_t value = 0;  ///< Handed on; it chooses the effect material of an instrument of type 5.
};
static_assert(sizeof(MAB_CUSTOMPOINT_PARAM) == 16);

struct MAB_VOLUME_AUTOMATION_HEADER {
    std::uint8_t version = 0;
    ENVELOPE_CURVE_TYPES curveType = ENVELOPE_CURVE_TYPES::Linear;
    std::uint16_t reserved2 = 0;
    float targetVolume = 1.0f;
    float duration = 0.0f;  ///< Seconds.
    std::uint32_t startSample = 0;
};
static_assert(sizeof(MAB_VOLUME_AUTOMATION_HEADER) == 16);

struct MAB_MODE_HEADER {
    static constexpr std::uint8_t kLowpass = 1 << 0;
    static constexpr std::uint8_t kPitchInSemitones = 1 << 1;
    static constexpr std::uint8_t kGranular = 1 << 2;

    std::uint8_t version = 3;
    std::uint8_t flags = 0;
    std::uint16_t headerSize = 0;  ///< From version 3 the name lies here; the parameter sets follow it.
    std::uint16_t ownIndex = 0;
    std::uint8_t nameLength = 0;
    std::uint8_t reserved7 = 0;
    std::uint32_t transitionOffset = 0;  ///< Of the transitions to every other mode.
    std::uint32_t reserved12 = 0;
    float volume = 1.0f;
    float pitch = 1.0f;
    float lowpass = 1.0f;
    float granularSpeed = 1.0f;
};
static_assert(sizeof(MAB_MODE_HEADER) == 32);

/// A mode's mix of one section's layers.
struct MAB_MODE_PARAM {
    std::uint8_t version = 0;
    std::uint8_t reserved1 = 0;
    std::uint16_t size = 48;  ///< Of every set, as the first one says.
    std::array<std::uint8_t, 12> reserved4{};
    std::array<float, 8> layerVolumes{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};
static_assert(sizeof(MAB_MODE_PARAM) == 48);

struct MAB_MODE_TRANSITION_PARAM {
    std::uint8_t version = 1;  ///< 0 numbers the sync types the old way.
    std::array<std::uint8_t, 16> reserved1{};
    std::uint8_t syncType = 0;
    ENVELOPE_CURVE_TYPES blendCurve = ENVELOPE_CURVE_TYPES::Linear;
    std::uint8_t timeUnit = 0;
    float blendTime = 0.0f;
    float syncOffset = 0.0f;  ///< After the sync point, in `timeUnit`.
    std::int16_t effectInstrument = -1;
    std::uint16_t reserved30 = 0;
};
static_assert(sizeof(MAB_MODE_TRANSITION_PARAM) == 32 && offsetof(MAB_MODE_TRANSITION_PARAM, blendTime) == 20);

struct MAB_START_METHOD {
    enum Kind : std::uint8_t { FromSeconds = 1, FromStart = 2, FromTiming = 3 };

    std::uint8_t version = 0;
    std::uint8_t kind = FromStart;
    std::array<std::uint8_t, 4> reserved2{};
    std::uint8_t section = 0;
    std::uint8_t mode = 0;
    float seek = 0.0f;  ///< Seconds, or an MAB_TIMING in the same four bytes.
    float fadeIn = 0.0f;
};
static_assert(sizeof(MAB_START_METHOD) == 16);

struct MAB_END_METHOD {
    enum Kind : std::uint8_t { Stop = 1, GoToSection = 2, ReverbEnd = 3 };

    std::uint8_t version = 0;
    std::uint8_t kind = Stop;
    std::array<std::uint8_t, 14> reserved2{};
    /// Stop: the fade. Go to a section: its index in the first byte. Reverb end: the send's fade-in.
    float value16 = 0.0f;
    /// Stop: the curve in the first byte. Reverb end: the stop fade.
    float value20 = 0.0f;
    std::uint8_t bus = 0;  ///< Of a reverb end.
    std::array<std::uint8_t, 7> reserved25{};
};
static_assert(sizeof(MAB_END_METHOD) == 32);

struct MAB_INSTRUMENT_HEADER {
    enum SelectType : std::uint8_t { Random = 1, First = 2, BySwitch = 3, ByGrid = 4, ByIndex = 5 };

    std::uint8_t version = 2;
    std::uint8_t outputBus = 0;
    std::uint16_t materialTableOffset = 0;
    std::uint8_t selectType = First;
    std::uint8_t materialCount = 0;
    std::uint8_t category = 0;
    std::uint8_t priority = 0;
    std::uint16_t number = 0;
    std::uint8_t instrumentFlags = 0;
    std::uint8_t param0B = 0;
    float param0C = 0.0f;
    float param10 = 0.0f;
    float param14 = 0.0f;
    std::array<std::uint8_t, 8> reserved24{};
};
static_assert(sizeof(MAB_INSTRUMENT_HEADER) == 32);

struct MAB_INSTRUMENT_MATERIAL_HEADER {
    std::uint8_t version = 0;
    std::uint8_t weight = 100;  ///< Percent.
    std::uint16_t reserved2 = 0;
    std::uint16_t materialIndex = 0;
    std::uint16_t reserved6 = 0;
    float volume = 1.0f;
    std::uint32_t syncSample = 0;  ///< Sounds on the sync point.
    std::uint32_t sampleRate = 0;
    std::array<std::uint8_t, 12> reserved20{};
};
static_assert(sizeof(MAB_INSTRUMENT_MATERIAL_HEADER) == 32);

}  // namespace QARN::Sd
