/*
 * Converts between positions in samples and places on a musical grid of bars, beats and units.
 * `SetMeterInfo` loads one meter of a section and derives the whole-sample lengths of unit, beat
 * and bar, which the conversions then use. Those lengths are valid only while `hasTempo` is set,
 * so the methods that divide by them test it first. The `Timing` arithmetic borrows the units per
 * beat and per bar from a `MeterInfo`, and `Fix` brings sums and differences back into normal
 * form.
 */
#include "sound_driver/music/timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QARN::Sd::Vesk {
namespace {

/// Division as the grid wants it: truncated toward zero, and 0 for a divisor of 0.
std::int32_t Quotient(std::int32_t value, std::int32_t divisor) {
    return divisor == 0 ? 0 : value / divisor;
}

/// Rounds down to a multiple of `step`, below zero too.
int RoundDown(int value, int step) {
    // The second remainder makes the offset non-negative: -3 with step 4 gives -3, then 1, so the
    // result is -4 and not 0.
    return value - ((value % step) + step) % step;
}

/// Truncates, and says whether the value was a usable count of samples.
bool ToSamples(float value, std::int32_t& samples) {
    // The lower bound keeps every accepted length at 1 or more, so it can serve as a divisor.
    // Infinity from a zero tempo or zero units per beat is refused here too.
    if (!std::isfinite(value) || value < 1.0f || value > static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    samples = static_cast<std::int32_t>(value);
    return true;
}

// The two value bytes are a beat and a unit only when the tempo flag stands alone. With any other
// flags the meter starts on a bar line.
Timing StartTimingOf(const MAB_METER_HEADER& meter) {
    constexpr std::uint8_t kTempoOnly = MAB_METER_HEADER::kHasTempo;
    if (meter.meterFlags == kTempoOnly) {
        return {static_cast<std::int16_t>(meter.startBar), static_cast<std::int8_t>(meter.valueA),
                static_cast<std::int8_t>(meter.valueB)};
    }
    return {static_cast<std::int16_t>(meter.startBar), 0, 0};
}

}  // namespace

Timing Timing::FromWord(std::uint32_t word) {
    return {static_cast<std::int16_t>(word & 0xFFFF), static_cast<std::int8_t>((word >> 16) & 0xFF),
            static_cast<std::int8_t>(word >> 24)};
}

// Each field goes through its unsigned type first, so a negative one cannot spread sign bits over
// its neighbours. Bar 5, beat 2, unit 3 gives 0x03020005.
std::uint32_t Timing::ToWord() const {
    return static_cast<std::uint16_t>(bar) | std::uint32_t{static_cast<std::uint8_t>(beat)} << 16 |
           std::uint32_t{static_cast<std::uint8_t>(unit)} << 24;
}

void Timing::Increment(const MeterInfo& meter) {
    ++unit;
    Fix(meter);
}

void Timing::Decrement(const MeterInfo& meter) {
    --unit;
    Fix(meter);
}

// Flattens everything to units, then splits again. With 16 units per bar and 4 per beat, 2.0.-1 is
// 31 units and becomes 1.3.3, which is how `Decrement` borrows. A total below zero keeps its sign
// in the parts: -1 becomes 0.0.-1.
void Timing::Fix(const MeterInfo& meter) {
    const std::int32_t perBar = meter.unitsPerBar;
    const std::int32_t perBeat = meter.unitsPerBeat;
    const std::int32_t total = bar * perBar + beat * perBeat + unit;
    const std::int32_t bars = Quotient(total, perBar);
    const std::int32_t rest = total - bars * perBar;
    const std::int32_t beats = Quotient(rest, perBeat);
    bar = static_cast<std::int16_t>(bars);
    beat = static_cast<std::int8_t>(beats);
    unit = static_cast<std::int8_t>(rest - beats * perBeat);
}

void Timing::FixToCeil() {
    if (beat > 0 || unit > 0) {
        *this = {static_cast<std::int16_t>(bar + 1), 0, 0};
    }
}

// The fields may go negative until `Fix` settles them: 2.0.0 less 1.3.2 is 1.-3.-2, or 2 units in
// a 16-unit bar, hence 0.0.2.
void Timing::Subtract(const Timing& other, const MeterInfo& meter) {
    bar = static_cast<std::int16_t>(bar - other.bar);
    beat = static_cast<std::int8_t>(beat - other.beat);
    unit = static_cast<std::int8_t>(unit - other.unit);
    Fix(meter);
}

// Unit grids restart at each beat and beat grids at each bar, since only the field concerned is
// rounded and the finer ones are cleared. Bars are rounded from bar 0, so the caller must first
// make them relative to the signature's origin.
void Timing::ModSync(SYNC_TYPE sync) {
    switch (sync) {
        case SYNC_TYPE::Every2Units:
            unit = static_cast<std::int8_t>(RoundDown(unit, 2));
            return;
        case SYNC_TYPE::Every3Units:
            unit = static_cast<std::int8_t>(RoundDown(unit, 3));
            return;
        case SYNC_TYPE::EveryBeat:
            unit = 0;
            return;
        case SYNC_TYPE::Every2Beats:
            *this = {bar, static_cast<std::int8_t>(RoundDown(beat, 2)), 0};
            return;
        case SYNC_TYPE::EveryBar:
            *this = {bar, 0, 0};
            return;
        case SYNC_TYPE::Every2Bars:
            *this = {static_cast<std::int16_t>(RoundDown(bar, 2)), 0, 0};
            return;
        case SYNC_TYPE::Every4Bars:
            *this = {static_cast<std::int16_t>(RoundDown(bar, 4)), 0, 0};
            return;
        case SYNC_TYPE::Every8Bars:
            *this = {static_cast<std::int16_t>(RoundDown(bar, 8)), 0, 0};
            return;
        default:
            return;
    }
}

// Expects a timing already on the grid, as `ModSync` leaves it, because finer fields are not
// cleared: 1.1.3 moved by a bar is 2.1.3.
void Timing::NextSync(SYNC_TYPE sync, const MeterInfo& meter) {
    switch (sync) {
        case SYNC_TYPE::EveryUnit:
        case SYNC_TYPE::Every2Units:
        case SYNC_TYPE::Every3Units:
            // The enum values 2, 3 and 4 become steps of 1, 2 and 3 units.
            unit = static_cast<std::int8_t>(unit + static_cast<int>(sync) - 1);
            break;
        case SYNC_TYPE::EveryBeat:
            beat = static_cast<std::int8_t>(beat + 1);
            break;
        case SYNC_TYPE::Every2Beats:
            beat = static_cast<std::int8_t>(beat + 2);
            break;
        case SYNC_TYPE::EveryBar:
        case SYNC_TYPE::Every2Bars:
        case SYNC_TYPE::Every4Bars:
        case SYNC_TYPE::Every8Bars:
            // The enum values 7 to 10 become steps of 1, 2, 4 and 8 bars.
            bar = static_cast<std::int16_t>(bar + (1 << (static_cast<int>(sync) - 7)));
            break;
        default:
            break;
    }
    // An overshoot is dropped, not carried: in threes with 4 units per beat, unit 3 leads to unit
    // 0 of the next beat. This runs before the bar test because the added beat may fill the bar.
    if (unit >= meter.unitsPerBeat) {
        beat = static_cast<std::int8_t>(beat + 1);
        unit = 0;
    }
    if (beat * meter.unitsPerBeat + unit >= meter.unitsPerBar) {
        *this = {static_cast<std::int16_t>(bar + 1), 0, 0};
    }
}

// Leaves the tempo and grid alone, so an info that held a meter keeps them until `Invalidate`.
void MeterInfo::SetRange(std::int32_t start, std::int32_t end, std::int32_t rate) {
    startSample = start;
    endSample = end;
    sampleRate = rate;
}

void MeterInfo::Invalidate() {
    hasTempo = false;
    hasSignature = false;
    tempo = 0.0f;
    unitsPerBar = 0;
    unitsPerBeat = 0;
    samplesPerUnit = 0;
    samplesPerBeat = 0;
    samplesPerBar = 0;
    signatureOriginBar = 0;
}

// `ZOHT_OK` does not promise a grid: a meter without a tempo, or with unusable lengths, also
// returns it, and callers must look at `hasTempo`.
ZohtStatus MeterInfo::SetMeterInfo(const MabFile::Section& section, int index, std::int32_t rate) {
    const int count = section.Raw().meterCount;
    if (index < 0 || index >= count) {
        Invalidate();
        return ZOHT_REFUSED;
    }
    const MAB_METER_HEADER meter = section.GetMeter(index).Raw();
    hasTempo = (meter.meterFlags & MAB_METER_HEADER::kHasTempo) != 0;
    hasSignature = (meter.meterFlags & MAB_METER_HEADER::kHasSignature) != 0;
    startSample = meter.startSample;
    startTiming = StartTimingOf(meter);
    meterIndex = index;
    // A meter lasts until the next one starts, and the last until the section ends.
    if (index + 1 < count) {
        const MAB_METER_HEADER next = section.GetMeter(index + 1).Raw();
        endSample = next.startSample;
        endTiming = StartTimingOf(next);
    } else {
        endSample = section.Raw().endSample;
        endTiming = Timing::FromFile(section.Raw().endTiming);
    }
    sampleRate = rate;
    if (!hasTempo) {
        Invalidate();
        return ZOHT_OK;
    }
    tempo = meter.tempo;
    int origin = index;
    // A meter that changes only the tempo inherits the nearest earlier signature. The index is
    // tested first, so the search stops before reading meter -1.
    while (origin >= 0 && (section.GetMeter(origin).Raw().meterFlags & MAB_METER_HEADER::kHasSignature) == 0) {
        --origin;
    }
    if (origin < 0) {
        Invalidate();
        return ZOHT_REFUSED;
    }
    const MAB_METER_HEADER signature = section.GetMeter(origin).Raw();
    constexpr std::uint8_t kTempoAndSignature = MAB_METER_HEADER::kHasTempo | MAB_METER_HEADER::kHasSignature;
    const bool full = signature.meterFlags == kTempoAndSignature;
    // Zeros here make the length checks below fail, which invalidates the info.
    unitsPerBeat = full ? signature.valueA : 0;
    unitsPerBar = full ? signature.valueB : 0;
    signatureOriginBar = signature.startBar;

    // At tempo 120, rate 48000, 4 units per beat and 16 per bar, the lengths are 6000, 24000 and
    // 96000 samples. Each is truncated by itself, so four units can fall short of a beat: at tempo
    // 130 and rate 44100 they make 20352 against 20353.
    const float beatSeconds = 60.0f / tempo;
    const float perBeat = static_cast<float>(unitsPerBeat);
    const float rateF = static_cast<float>(rate);
    // A meter whose grid has no length cannot place anything on it, so it counts as one without a tempo.
    if (!ToSamples(rateF * (beatSeconds / perBeat), samplesPerUnit) ||
        !ToSamples(beatSeconds * rateF, samplesPerBeat) ||
        !ToSamples(rateF * (beatSeconds * static_cast<float>(unitsPerBar) / perBeat), samplesPerBar)) {
        Invalidate();
    }
    return ZOHT_OK;
}

// The result may lie before the requested timing, as it is rounded down. With the signature at bar
// 3 and a four-bar grid, 9.2.1 becomes relative bar 6, then 4, and returns as 7.0.0.
Timing MeterInfo::GetFirstSyncTiming(SYNC_TYPE sync, Timing timing) const {
    if (!hasTempo) {
        return startTiming;
    }
    Timing first = std::max(timing, startTiming);
    first.bar = static_cast<std::int16_t>(first.bar - signatureOriginBar);
    first.ModSync(sync);
    first.bar = static_cast<std::int16_t>(first.bar + signatureOriginBar);
    return first;
}

Timing MeterInfo::GetTimingFromSample(std::int32_t sample) const {
    if (!hasTempo || sample < startSample || sample > endSample) {
        return {};
    }
    std::int32_t rest = sample - startSample;
    const auto bars = static_cast<std::int16_t>(rest / samplesPerBar);
    rest -= bars * samplesPerBar;
    const auto beats = static_cast<std::int8_t>(rest / samplesPerBeat);
    rest -= beats * samplesPerBeat;
    const std::int32_t units = rest / samplesPerUnit;
    Timing timing{static_cast<std::int16_t>(startTiming.bar + bars), static_cast<std::int8_t>(startTiming.beat + beats),
                  static_cast<std::int8_t>(startTiming.unit + units)};
    // Needed when the meter starts inside a bar, and when truncated lengths yield a full beat of
    // units: 20352 samples at 5088 per unit are 4 units, which become one beat.
    timing.Fix(*this);
    return timing;
}

std::int32_t MeterInfo::GetSampleFromTiming(Timing timing) const {
    if (!hasTempo) {
        return startSample;
    }
    // Using the stored end keeps the truncation error of the lengths from shifting the boundary to
    // the next meter.
    if (timing >= endTiming) {
        return endSample;
    }
    timing = std::max(timing, startTiming);
    // The lengths are counted from the meter's start, so the timing must become a distance first.
    timing.Subtract(startTiming, *this);
    return startSample + timing.bar * samplesPerBar + timing.beat * samplesPerBeat + timing.unit * samplesPerUnit;
}

std::int32_t MeterInfo::GetSampleFromCustomPoint(const MAB_CUSTOMPOINT_PARAM& point) const {
    return hasTempo ? GetSampleFromTiming(Timing::FromFile(point.timing)) : startSample + point.sample;
}

// Without a tempo, `samplesIntoUnit` is measured against the whole range instead. The fraction is
// capped at 1; with 16 units per bar, 5.2.1 and half a unit give 5 + 9.5 / 16 = 5.59375.
float MeterInfo::GetMusicalTime(Timing timing, std::int32_t samplesIntoUnit) const {
    const float bar = timing.bar;
    if (hasTempo) {
        const float units = static_cast<float>(samplesIntoUnit) / static_cast<float>(samplesPerUnit) +
                            static_cast<float>(timing.unit + timing.beat * unitsPerBeat);
        return bar + std::min(1.0f, units / static_cast<float>(unitsPerBar));
    }
    const std::int32_t length = endSample - startSample;
    return length > 0 ? bar + std::min(1.0f, static_cast<float>(samplesIntoUnit) / static_cast<float>(length)) : bar;
}

// Goes through whole samples, so fractions of a sample are lost: at rate 48000 without a tempo,
// 1.5 beats are 36000 samples, or 0.375 bars.
float MeterInfo::ConvertTime(float value, TIME_UNIT_TYPE from, TIME_UNIT_TYPE to) const {
    if (value == 0.0f || sampleRate <= 0) {
        return 0.0f;
    }
    // Without a tempo the grid is that of 120 beats a minute in 4/4, four units to the beat.
    const auto samplesOf = [this](TIME_UNIT_TYPE unit) -> double {
        switch (unit) {
            case TIME_UNIT_TYPE::Seconds:
                return sampleRate;
            case TIME_UNIT_TYPE::Samples:
                return 1.0;
            case TIME_UNIT_TYPE::Units:
                return hasTempo ? samplesPerUnit : sampleRate / 8;
            case TIME_UNIT_TYPE::Beats:
                return hasTempo ? samplesPerBeat : sampleRate / 2;
            case TIME_UNIT_TYPE::Bars:
                return hasTempo ? samplesPerBar : sampleRate * 2;
        }
        return 0.0;
    };
    const double fromFactor = samplesOf(from);
    const double toFactor = samplesOf(to);
    // Catches unknown unit types, and rates so low that the integer division gives a unit of 0
    // samples.
    if (fromFactor <= 0.0 || toFactor <= 0.0) {
        return 0.0f;
    }
    const double samples = std::clamp(static_cast<double>(value) * fromFactor, -2147483648.0, 2147483647.0);
    return static_cast<float>(std::trunc(samples) / toFactor);
}

}  // namespace QARN::Sd::Vesk
