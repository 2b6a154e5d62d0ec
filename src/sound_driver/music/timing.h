#pragma once

#include <compare>
#include <cstdint>

#include "sound_driver/files/mab_file.h"
#include "zoht.h"

namespace QARN::Sd::Vesk {

/// The places at which a musical change may happen. Files store the number.
enum class SYNC_TYPE : std::int32_t {
    None = 0,
    /// Right after the requested lead time.
    NoGrid = 1,
    EveryUnit = 2,
    Every2Units = 3,
    Every3Units = 4,
    EveryBeat = 5,
    Every2Beats = 6,
    EveryBar = 7,
    Every2Bars = 8,
    Every4Bars = 9,
    Every8Bars = 10,
    SectionEnd = 11,
    /// The points of the section's custom point list 0, up to list 7 at CustomPoints + 7.
    CustomPoints = 12,
    LastCustomPoints = 19,
};

constexpr bool IsGridSync(SYNC_TYPE sync) {
    return sync >= SYNC_TYPE::EveryUnit && sync <= SYNC_TYPE::Every8Bars;
}

constexpr bool IsCustomSync(SYNC_TYPE sync) {
    return sync >= SYNC_TYPE::CustomPoints && sync <= SYNC_TYPE::LastCustomPoints;
}

constexpr int CustomListOf(SYNC_TYPE sync) {
    return static_cast<int>(sync) - static_cast<int>(SYNC_TYPE::CustomPoints);
}

enum class TIME_UNIT_TYPE : std::int32_t { Seconds = 0, Samples = 1, Units = 2, Beats = 3, Bars = 4 };

class MeterInfo;

/// A place on the musical grid: the bar, the beat in the bar and the unit (the smallest step) in the beat.
struct Timing {
    std::int16_t bar = 0;
    std::int8_t beat = 0;
    std::int8_t unit = 0;

    static Timing FromFile(const MAB_TIMING& timing) { return {timing.bar, timing.beat, timing.unit}; }
    /// The bar in the low 16 bits, the beat in bits 16 to 23 and the unit above.
    static Timing FromWord(std::uint32_t word);
    std::uint32_t ToWord() const;

    // The comparison that the compiler writes tests its result against a literal 0, which the null check mistakes for
    // a pointer.
    // NOLINTNEXTLINE(modernize-use-nullptr)
    auto operator<=>(const Timing&) const = default;
    bool IsZero() const { return *this == Timing{}; }

    void Increment(const MeterInfo& meter);
    void Decrement(const MeterInfo& meter);
    /// Carries units into beats and beats into bars. Division truncates toward zero, and by zero gives 0.
    void Fix(const MeterInfo& meter);
    /// Off a bar start, moves on to the next one.
    void FixToCeil();
    void Subtract(const Timing& other, const MeterInfo& meter);
    /// Rounds down to the grid of `sync`.
    void ModSync(SYNC_TYPE sync);
    /// Moves on to the next point of the grid of `sync`.
    void NextSync(SYNC_TYPE sync, const MeterInfo& meter);
};

/// The meter in force around one place of a section: where it lies in samples and in time, and its grid.
class MeterInfo {
public:
    /// Where no meter applies: before the first meter, after the last, past the section's end.
    void SetRange(std::int32_t startSample, std::int32_t endSample, std::int32_t sampleRate);
    /// Keeps the range, the timings, the index and the rate.
    void Invalidate();
    /// -1 for an index that the section lacks, or a tempo without any signature before it; the info is then invalid.
    ZohtStatus SetMeterInfo(const MabFile::Section& section, int meterIndex, std::int32_t sampleRate);

    Timing GetFirstSyncTiming(SYNC_TYPE sync, Timing timing) const;
    Timing GetTimingFromSample(std::int32_t sample) const;
    std::int32_t GetSampleFromTiming(Timing timing) const;
    std::int32_t GetSampleFromCustomPoint(const MAB_CUSTOMPOINT_PARAM& point) const;
    /// Bars, with the fraction of the bar played.
    float GetMusicalTime(Timing timing, std::int32_t samplesIntoUnit) const;
    float ConvertTime(float value, TIME_UNIT_TYPE from, TIME_UNIT_TYPE to) const;

    std::int32_t startSample = 0;
    /// -1 where open.
    std::int32_t endSample = 0;
    Timing startTiming;
    Timing endTiming;
    /// Grids of whole bars count from here.
    std::int32_t signatureOriginBar = 0;
    std::int32_t meterIndex = 0;
    bool hasTempo = false;
    bool hasSignature = false;
    float tempo = 0.0f;
    std::uint8_t unitsPerBar = 0;
    std::uint8_t unitsPerBeat = 0;
    std::int32_t samplesPerUnit = 0;
    std::int32_t samplesPerBeat = 0;
    std::int32_t samplesPerBar = 0;
    std::int32_t sampleRate = 0;
};

}  // namespace QARN::Sd::Vesk
