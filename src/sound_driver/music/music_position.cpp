// Where a music is: the play position from its voices, its place on the grid, the way to the next sync point, and
// the notices of grid points passing.

#include <cmath>

#include "sound_driver/mixer/voice_manager.h"
#include "sound_driver/music/music.h"

namespace QARN::Sd::Vesk {
namespace {

using Driver::Voice;
using Driver::VoiceManager;

/// Bounds the search for a sync point through a damaged or strange grid: far more steps than any real one needs.
constexpr int kMaxSearchSteps = 1 << 16;

// A suspended voice counts as sounding, so a held music still yields a position. A null voice does
// not count, which lets callers pass the result of GetVoice straight in.
bool IsSounding(const Voice* voice) {
    return voice != nullptr &&
           (voice->GetState() == Voice::State::Playing || voice->GetState() == Voice::State::Suspended);
}

/// The meter of `section` that holds `sample`: the last one that starts at or before it, or meter 0.
int MeterHolding(const MabFile::Section& section, std::int32_t sample) {
    int index = 0;
    // The walk stops at the first meter that starts after the sample, so it relies on meters being
    // stored in order of startSample. A sample before meter 0 still gives 0.
    while (index + 1 < section.Raw().meterCount && section.GetMeter(index + 1).Raw().startSample <= sample) {
        ++index;
    }
    return index;
}

/// Where the search for a sync point stands.
struct Search {
    MabFile::Section section;
    // The present position on the timeline of `section`, which may be shifted: one loop length
    // back for each extra round, or set to the entry sample once the search has crossed a
    // transition.
    std::int32_t position = 0;
    // Grid candidates earlier than this timing are skipped.
    Timing lower;
    MeterInfo meter;
    int meterIndex = -1;
    // Samples from now to the transition, zero until the search crosses it. Adding it to a
    // distance within the destination gives a delay counted from now.
    std::int32_t offset = 0;
    // Keeps the search from crossing the same transition twice.
    bool crossed = false;
};

}  // namespace

// Derives the position on the section's timeline from the sounding voices, in layer order. A
// looping layer, or a one-shot that needs no folding, settles the answer at once. The other layers
// only compete for the highest position, which is used when no layer settles it. With no sounding
// voice the call is refused and `sample` stays untouched.
ZohtStatus Music::GetCurrentSample(std::int32_t& sample, const MabFile::Section& section,
                                   const VoiceSet& voices) const {
    bool any = false;
    std::int32_t maximum = 0;
    for (int layer = 0; layer < section.Raw().layerCount && layer < kMaxLayers; ++layer) {
        const Voice* voice = VoiceManager::GetVoice(voices[layer]);
        if (!IsSounding(voice)) {
            continue;
        }
        const MAB_LAYER_HEADER record = section.GetLayer(layer).Raw();
        // The sum is clamped while still a double, because converting an out-of-range value to a
        // 32-bit integer is undefined.
        const auto position = static_cast<std::int32_t>(
            std::clamp(std::floor(voice->GetCurrentSample()) + record.startOffset, -2147483648.0, 2147483647.0));
        if (record.loopKind == MAB_LAYER_HEADER::Looping) {
            sample = position;
            return ZOHT_OK;
        }
        if (record.loopKind == MAB_LAYER_HEADER::OneShot) {
            const bool reachesEnd = static_cast<std::int64_t>(record.endSample) >= section.Raw().endSample;
            // Folding matters only when the section loops on itself and this layer lasts to the
            // section's end; otherwise the plain position is already right.
            if (!section.LoopsOnItself() || !reachesEnd) {
                sample = position;
                return ZOHT_OK;
            }
            // Such a voice counts on past the loop end, so its position is brought back into the
            // loop. With a loop from 1000 to 5000 and a length of 4000, position 6500 becomes 1000
            // + 5500 % 4000 = 2500.
            const std::int32_t folded =
                position >= section.Raw().loopEndSample && section.LoopLength() > 0
                    ? section.Raw().loopStartSample + (position - section.Raw().loopStartSample) % section.LoopLength()
                    : position;
            maximum = any ? std::max(maximum, folded) : folded;
            any = true;
            continue;
        }
        maximum = any ? std::max(maximum, position) : position;
        any = true;
    }
    if (!any) {
        return ZOHT_REFUSED;
    }
    sample = maximum;
    return ZOHT_OK;
}

// The other voice set changes its meaning at the swap: before it, those voices play the
// destination section, and afterwards they play the section being left. The layer records must
// come from the matching section, or the start offsets and loop bounds would be wrong.
ZohtStatus Music::GetTransitionCurrentSample(std::int32_t& sample) const {
    switch (_transition.state) {
        case TRANSITION_STATE::Scheduled:
        case TRANSITION_STATE::Running:
            return GetCurrentSample(sample, _record.GetSection(_transition.active.section), _voices.other);
        case TRANSITION_STATE::Swapped:
            return GetCurrentSample(sample, _record.GetSection(_sections.previous), _voices.other);
        default:
            return ZOHT_REFUSED;
    }
}

// Seconds into the current section, taken from the position that UpdateTiming last stored and not
// from the voices. The rate check guards the division.
float Music::GetPlaySec() const {
    return _state == State::Playing && _sampleRate > 0 ? static_cast<float>(_sections.position) / _sampleRate : 0.0f;
}

float Music::GetTransitionPlaySec() const {
    const bool running =
        _transition.state == TRANSITION_STATE::Running || _transition.state == TRANSITION_STATE::Swapped;
    return _state == State::Playing && running && _sampleRate > 0
               ? static_cast<float>(_sections.transitionPosition) / _sampleRate
               : 0.0f;
}

float Music::GetMusicalTime() const {
    const MeterInfo& meter = _grid.meter;
    // With a tempo the meter works out the time itself. Without one, the time is the bar plus the
    // fraction of the stretch already played: a meter from 1000 to 5000 with 1000 samples played
    // at bar 8 gives 8.25.
    if (meter.hasTempo) {
        return meter.GetMusicalTime(_grid.just, _grid.samplesIntoUnit);
    }
    // An end of -1 marks the open stretch that PlaceGrid sets behind the section's end. It has no
    // length to take a fraction of, so the time rests on the bar.
    if (_sections.next < 0 && meter.endSample == -1) {
        return _grid.just.bar;
    }
    const std::int32_t length = meter.endSample - meter.startSample;
    const float fraction = length > 0 ? std::min(1.0f, static_cast<float>(_grid.samplesIntoUnit) / length) : 0.0f;
    return static_cast<float>(_grid.just.bar) + fraction;
}

ZohtStatus Music::GetMeterInfo(MeterInfo& info, int section, int meterIndex) const {
    // A bad section index also invalidates `info`, so the caller is not left with the values of an
    // earlier query.
    if (section < 0 || section >= _record.Raw().sectionCount) {
        info.Invalidate();
        return ZOHT_REFUSED;
    }
    return info.SetMeterInfo(_record.GetSection(section), meterIndex, _sampleRate);
}

// Picks the last meter whose start timing is not after `timing`, and lets it convert. `section`
// must be a valid index. A timing below the default one returns 0 and leaves `info` as it was;
// otherwise `info` holds the chosen meter.
std::int32_t Music::GetSampleFromTiming(int section, Timing timing, MeterInfo& info) const {
    if (timing < Timing{}) {
        return 0;
    }
    const MabFile::Section record = _record.GetSection(section);
    int index = 0;
    while (index + 1 < record.Raw().meterCount) {
        MeterInfo next;
        next.SetMeterInfo(record, index + 1, _sampleRate);
        if (next.startTiming > timing) {
            break;
        }
        ++index;
    }
    info.SetMeterInfo(record, index, _sampleRate);
    return info.GetSampleFromTiming(timing);
}

// Keeps the grid's meter and its index in step. The index is stored even if the meter fails to
// load, and the result tells which case it was.
bool Music::LoadMeter(int index) {
    _grid.meterIndex = index;
    return _grid.meter.SetMeterInfo(CurrentSection(), index, _sampleRate) == ZOHT_OK;
}

// Grid points of the section -----------------------------------------------------------------------------------

ZohtStatus Music::CalcSampleDelay(SyncPointParam& point, SYNC_TYPE sync, std::int32_t lead) const {
    // Delays count from now plus `lead`, the earliest moment the caller can act on, and so must
    // not be negative. The search starts from the stored position and grid, so UpdateTiming has to
    // have found a position first.
    if (sync == SYNC_TYPE::None || _state != State::Playing || !_sections.hasPosition) {
        return ZOHT_REFUSED;
    }
    point = {.delay = 0, .currentSample = _sections.position};
    const std::int32_t now = _sections.position;
    const MabFile::Section section = CurrentSection();
    const auto finish = [&](std::int32_t delay, Timing timing) {
        point.delay = delay;
        point.timing = timing;
        // The target lies on the current section's timeline: position 10000 with lead 500 and
        // delay 1500 gives 12000. It may run past the loop end or a transition, as it is not
        // folded here.
        point.targetSample = point.currentSample + lead + point.delay;
        return ZOHT_OK;
    };

    if (sync == SYNC_TYPE::SectionEnd) {
        std::int32_t delay = 0;
        Timing end;
        // The sum is made in 64 bits so that a late position plus the lead cannot overflow.
        if (!SectionEndPoint(section, std::int64_t{now} + lead, delay, end)) {
            return kNoSyncPoint;
        }
        return finish(delay, end);
    }
    if (sync == SYNC_TYPE::NoGrid) {
        return finish(0, UngriddedTiming(section, now + lead));
    }
    const bool custom = IsCustomSync(sync);
    if (!IsGridSync(sync) && !custom) {
        return ZOHT_REFUSED;
    }
    if (custom) {
        const MabFile::CustomPointList list = section.GetCustomPoints(CustomListOf(sync));
        // An empty list can yield no point. Without this check a looping section would be gone
        // round until the step limit.
        if (!list || list.Count() == 0) {
            return ZOHT_REFUSED;
        }
    }
    const bool scheduled = _transition.sample >= 0 && (_transition.state == TRANSITION_STATE::Scheduled ||
                                                       _transition.state == TRANSITION_STATE::Running);

    Search search{
        .section = section, .position = now, .lower = _grid.just, .meter = _grid.meter, .meterIndex = _grid.meterIndex};
    // Moves the search past a scheduled transition, into the destination, still counting from now.
    const auto crossInto = [&]() {
        const MabFile::Section destination = _record.GetSection(_transition.active.section);
        const std::int32_t entry = _transition.active.entrySample;
        search.section = destination;
        search.position = entry;
        search.meterIndex = MeterHolding(destination, entry);
        search.meter.SetMeterInfo(destination, search.meterIndex, _sampleRate);
        search.lower = search.meter.GetTimingFromSample(entry);
        // With now at 10000, a transition at 14000 and an entry at 2000, the offset is 4000. A
        // destination point at 3000 then lies 4000 + 3000 - 2000 = 5000 samples ahead, less the
        // lead.
        search.offset = _transition.sample - now;
        search.crossed = true;
    };
    // A found point: it stands unless it lies behind a transition that comes first.
    const auto accept = [&](std::int32_t delay, Timing timing) -> std::optional<ZohtStatus> {
        // A point exactly on the transition sample still belongs to the old section. An empty
        // result tells the main loop to go on searching, now in the destination.
        if (scheduled && !search.crossed && now + lead + delay > _transition.sample) {
            crossInto();
            return std::nullopt;
        }
        return finish(delay, timing);
    };
    // Past the section's last point: once more round its loop, or behind the scheduled transition, or nowhere.
    const auto pastEnd = [&]() -> std::optional<ZohtStatus> {
        const int loop = search.section.LoopLength();
        if (search.section.LoopsOnItself() && loop > 0) {
            // Shifting the position back one loop makes the points after the loop start appear one
            // round later. With a loop from 1000 to 5000 and now at 4800, the position becomes
            // 800, and a point at 1500 is 700 ahead: 200 to the loop end and 500 beyond its start.
            search.position -= loop;
            search.meterIndex = search.section.Raw().loopMeterIndex;
            search.meter.SetMeterInfo(search.section, search.meterIndex, _sampleRate);
            search.lower = Timing::FromFile(search.section.Raw().loopStartTiming);
            return std::nullopt;
        }
        if (scheduled && !search.crossed) {
            // With no point left before the transition, the transition itself serves as the point.
            // The delay is chosen so that targetSample equals its sample.
            return finish(_transition.sample - lead - now, _transition.timing);
        }
        return kNoSyncPoint;
    };

    // A step looks at one meter, or at the whole custom list, and then either returns or changes
    // the search state: next meter, next round or destination.
    for (int step = 0; step < kMaxSearchSteps; ++step) {
        if (custom) {
            const MabFile::CustomPointList list = search.section.GetCustomPoints(CustomListOf(sync));
            bool restarted = false;
            for (int index = 0; index < list.Count() && !restarted; ++index) {
                const MAB_CUSTOMPOINT_PARAM stored = list.GetPoint(index);
                MeterInfo meter;
                meter.SetMeterInfo(search.section, stored.meterIndex, _sampleRate);
                const std::int32_t delay =
                    search.offset + meter.GetSampleFromCustomPoint(stored) - lead - search.position;
                // The first point not behind now plus the lead is taken, so the list must hold its
                // points in playing order.
                if (delay >= 0) {
                    point.pointValue = stored.value;
                    if (const auto result = accept(delay, Timing::FromFile(stored.timing))) {
                        return *result;
                    }
                    // The search has crossed into another section, so this list no longer applies.
                    // The next step fetches the destination's list, and pastEnd must not run in
                    // between.
                    restarted = true;
                }
            }
            if (!restarted) {
                if (const auto result = pastEnd()) {
                    return *result;
                }
            }
            continue;
        }

        // A reference, so that the meter loaded by crossInto or pastEnd is the one the next step
        // sees.
        MeterInfo& meter = search.meter;
        const std::int32_t at = search.position + lead;
        bool moveOn = true;
        if (search.meterIndex < 0 || !meter.hasTempo) {
            // A stretch without a grid offers its own two ends.
            if (at >= meter.startSample && at < meter.endSample) {
                if (const auto result = accept(search.offset + meter.endSample - at, meter.endTiming)) {
                    return *result;
                }
                // The crossing has already chosen the destination's meter; moving on would skip
                // it.
                moveOn = false;
            } else if (meter.startSample > at) {
                if (const auto result = accept(search.offset + meter.startSample - at, meter.startTiming)) {
                    return *result;
                }
                moveOn = false;
            }
        } else {
            Timing candidate = meter.GetFirstSyncTiming(sync, search.lower);
            // The end timing itself is included, so a point on the border of two meters is found
            // in the earlier one.
            for (int guard = 0; guard < kMaxSearchSteps && candidate <= meter.endTiming; ++guard) {
                if (candidate >= meter.startTiming && candidate >= search.lower) {
                    const std::int32_t sample = meter.GetSampleFromTiming(candidate);
                    // A candidate beyond this meter's last sample is left for the next meter to
                    // place with its own tempo.
                    if (sample > meter.endSample) {
                        break;
                    }
                    const std::int32_t delay = search.offset + sample - lead - search.position;
                    if (delay >= 0) {
                        if (const auto result = accept(delay, candidate)) {
                            return *result;
                        }
                        moveOn = false;
                        break;
                    }
                }
                // Candidates that lie before the meter, before the lower bound, or already behind
                // now plus the lead are passed over one sync unit at a time.
                candidate.NextSync(sync, meter);
            }
        }
        if (!moveOn) {
            continue;
        }
        if (search.meterIndex + 1 < search.section.Raw().meterCount) {
            ++search.meterIndex;
            meter.SetMeterInfo(search.section, search.meterIndex, _sampleRate);
            continue;
        }
        if (const auto result = pastEnd()) {
            return *result;
        }
    }
    return kNoSyncPoint;
}

// Finds the distance from `at` to the section's end, 0 if `at` is exactly on it. Beyond the end
// there is a point only if the section loops on itself; otherwise the result is false and the
// outputs are untouched.
bool Music::SectionEndPoint(const MabFile::Section& section, std::int64_t at, std::int32_t& delay,
                            Timing& timing) const {
    std::int64_t ahead = std::int64_t{section.Raw().endSample} - at;
    if (ahead < 0) {
        const int loop = section.LoopLength();
        if (!section.LoopsOnItself() || loop <= 0) {
            return false;
        }
        // Rounds up to the whole loops needed to bring the end level with or ahead of `at`. With
        // the end at 5000, a loop of 4000 and `at` 13500, ahead is -8500, three loops add 12000,
        // and the end is 3500 away.
        ahead += (-ahead + loop - 1) / loop * loop;
    }
    delay = static_cast<std::int32_t>(ahead);
    timing = Timing::FromFile(section.Raw().endTiming);
    timing.FixToCeil();
    return true;
}

// Before the first meter the default timing is returned, and behind the end of a section that does
// not loop on itself, the end timing. In a looping section a late sample is folded first, so that
// the meter lookup sees a position inside the loop.
Timing Music::UngriddedTiming(const MabFile::Section& section, std::int32_t at) const {
    Timing timing;
    if (at >= section.Raw().endSample && !section.LoopsOnItself()) {
        timing = Timing::FromFile(section.Raw().endTiming);
        timing.FixToCeil();
    } else if (at >= section.GetMeter(0).Raw().startSample) {
        if (at >= section.Raw().endSample) {
            at = FoldIntoLoop(at, section);
        }
        MeterInfo meter;
        meter.SetMeterInfo(section, MeterHolding(section, at), _sampleRate);
        timing = meter.GetTimingFromSample(at);
    }
    return timing;
}

// The grid step -------------------------------------------------------------------------------------------------

std::int32_t Music::FoldIntoLoop(std::int32_t sample, const MabFile::Section& section) const {
    const std::int32_t start = section.Raw().loopStartSample;
    const std::int32_t length = section.LoopLength();
    if (length <= 0) {
        return std::max(sample, 0);
    }
    // A sample short of the loop end belongs to the round just finished, so it moves back a full
    // loop and ends up behind the new position. With a loop from 1000 to 5000, 4500 becomes 500,
    // while 9500 becomes 1000 + 8500 % 4000 = 1500.
    if (sample < section.Raw().loopEndSample) {
        sample -= length;
    }
    // The remainder keeps the sign of a sample before the loop start, so such a result stays
    // before the start and is held at 0 or above.
    return std::max(start + (sample - start) % length, 0);
}

void Music::UpdateTiming() {
    const MabFile::Section section = CurrentSection();
    // Saved before anything can change or return, since UpdateTimingCallback detects a passed
    // point by comparing old and new. If no position is found, both stay equal and no notice is
    // sent.
    _grid.previousJust = _grid.just;
    _grid.previousNear = _grid.near;
    std::int32_t position = 0;
    if (GetCurrentSample(position, section, _voices.current) != ZOHT_OK) {
        // Silence ends the music unless a transition to a different section is at least scheduled;
        // then the music stays alive for it.
        if (_sections.next < 0 || _sections.next == _sections.current ||
            _transition.state < TRANSITION_STATE::Scheduled) {
            StopAllVoices();
            _state = State::Ended;
        }
        return;
    }
    // A position lower than the last one is the sign of a wrap. The first position after a start
    // has nothing to compare with, hence hasPosition.
    const bool looped = _sections.hasPosition && position < _sections.position;
    _sections.position = position;
    _sections.hasPosition = true;
    // OnLooped reads the position just stored, and it must load the loop's meter before PlaceGrid
    // runs, because PlaceGrid walks through the meters only forwards.
    if (looped) {
        OnLooped();
    }
    PlaceGrid(position);
}

// Steps 3 and 4 of the grid: the meter in force at the position, and Just and Near in it.
void Music::PlaceGrid(std::int32_t position) {
    const MabFile::Section section = CurrentSection();
    MeterInfo& meter = _grid.meter;
    // A negative end marks an open stretch, which no position can outrun.
    while (meter.endSample >= 0 && position >= meter.endSample) {
        if (position >= section.Raw().endSample) {
            // A following section is set, so the grid is left as it stands until the loop or the
            // transition moves it. Without one, or while handing over, the grid rests on the end
            // timing.
            if (_sections.next >= 0 && _transition.state != TRANSITION_STATE::HandingOver) {
                return;
            }
            meter.SetRange(section.Raw().endSample, -1, _sampleRate);
            meter.Invalidate();
            Timing end = Timing::FromFile(section.Raw().endTiming);
            end.FixToCeil();
            _grid.just = _grid.near = end;
            return;
        }
        if (_grid.meterIndex + 1 >= section.Raw().meterCount) {
            // The last meter stops short of the section's end. The rest becomes a stretch without
            // tempo, running from that meter's end to the section's end.
            meter.SetRange(meter.endSample, section.Raw().endSample, _sampleRate);
            meter.Invalidate();
            break;
        }
        LoadMeter(_grid.meterIndex + 1);
        // A meter without tempo returns below before Just is worked out, so its start timing has
        // to be set here.
        _grid.just = _grid.near = meter.startTiming;
    }
    if (!meter.hasTempo) {
        _grid.samplesIntoUnit = position - meter.startSample;
        return;
    }
    Timing just = meter.GetTimingFromSample(position);
    // The conversion can land on the end timing, which belongs to the next meter. One unit back
    // keeps Just inside this one.
    if (just >= meter.endTiming) {
        just = meter.endTiming;
        just.Decrement(meter);
    }
    _grid.just = just;
    _grid.samplesIntoUnit = position - meter.GetSampleFromTiming(just);
    const std::int32_t halfUnit = meter.samplesPerUnit / 2;
    _grid.near = just;
    // Near moves on only after more than half a unit. With 6000 samples per unit, 3000 samples in
    // still gives Just, and 3001 gives the next unit.
    if (_grid.samplesIntoUnit > halfUnit) {
        _grid.near.Increment(meter);
    }
    // Close to the meter's end, Near is the border itself. If this is the last meter and the
    // section follows itself, the next thing heard is the loop start, so Near takes that timing.
    if (position + halfUnit >= meter.endSample) {
        const bool moreMeters = _grid.meterIndex + 1 < section.Raw().meterCount;
        _grid.near = moreMeters || _sections.next != _sections.current
                         ? meter.endTiming
                         : Timing::FromFile(section.Raw().loopStartTiming);
    }
}

// Moves what is tied to a sample of the finished round onto the new one, then sets the grid to the
// loop start. UpdateTiming must have stored the new position beforehand.
void Music::OnLooped() {
    const MabFile::Section section = CurrentSection();
    if (_transition.sample >= 0 &&
        (_transition.state == TRANSITION_STATE::Scheduled || _transition.state == TRANSITION_STATE::Running)) {
        _transition.sample = FoldIntoLoop(_transition.sample, section);
    }
    if (_modes.state == MODE_STATE::SwitchScheduled || _modes.state == MODE_STATE::ExactSwitch) {
        _modes.switchSample = FoldIntoLoop(_modes.switchSample, section);
        if (_modes.state == MODE_STATE::ExactSwitch) {
            // A switch still ahead needs its callback set again at the folded sample. One that the
            // wrap has already passed is carried out now.
            if (_modes.switchSample > _sections.position) {
                SetSampleCallback(_modes.switchSample, section, _voices.current);
            } else {
                OnQuantizeSampleCallback();
            }
        }
    }
    if (_reverbEnd.active) {
        _reverbEnd.startSample = FoldIntoLoop(_reverbEnd.startSample, section);
    }
    const int index = GetVolumeAutomationIndex(_sections.position, section);
    if (index >= 0) {
        const MAB_VOLUME_AUTOMATION_HEADER automation = section.GetVolumeAutomation(index).Raw();
        // The fade is joined partway, with only its remaining time. Starting at 2000 with the
        // position at 14000 and a rate of 48000, 0.25 seconds are past, so a duration of 2 leaves
        // 1.75.
        const float past = static_cast<float>(_sections.position - static_cast<std::int32_t>(automation.startSample)) /
                           static_cast<float>(_sampleRate);
        _faders.automation.SetTarget(automation.targetVolume, automation.duration - past, automation.curveType);
    }
    _faders.automationIndex = index;
    ++_sections.loopCount;
    LoadMeter(section.Raw().loopMeterIndex);
    _grid.just = _grid.near = Timing::FromFile(section.Raw().loopStartTiming);
}

// Notices ---------------------------------------------------------------------------------------------------------

int Music::RegisterCallback(SYNC_TYPE sync, void* userData) {
    for (int index = 0; index < kMaxTimingCallbacks; ++index) {
        if (!_timingCallbacks[index]) {
            _timingCallbacks[index] = TimingCallback{sync, 0, userData};
            return index;
        }
    }
    return -1;
}

ZohtStatus Music::UnregisterCallback(int registration) {
    // A free slot is refused like a bad index, so releasing the same registration twice fails the
    // second time unless the slot has been taken again.
    if (registration < 0 || registration >= kMaxTimingCallbacks || !_timingCallbacks[registration]) {
        return ZOHT_REFUSED;
    }
    _timingCallbacks[registration].reset();
    return ZOHT_OK;
}

bool Music::IsOnGrid(const TimingCallback& callback, Timing timing) const {
    // This range test depends on the order of the SYNC_TYPE values. A timing is on the grid when
    // rounding it to the sync unit leaves it unchanged.
    if (callback.syncType >= SYNC_TYPE::NoGrid && callback.syncType <= SYNC_TYPE::SectionEnd) {
        Timing rounded = timing;
        rounded.ModSync(callback.syncType);
        return rounded == timing;
    }
    if (!IsCustomSync(callback.syncType)) {
        return false;
    }
    const MabFile::CustomPointList list = CurrentSection().GetCustomPoints(CustomListOf(callback.syncType));
    for (int index = 0; index < list.Count(); ++index) {
        const Timing point = Timing::FromFile(list.GetPoint(index).timing);
        if (point == timing) {
            return true;
        }
        // Points are expected in rising order, so a later one ends the search.
        if (point > timing) {
            return false;
        }
    }
    return false;
}

// Must run after UpdateTiming, which sets both the present and the previous timings. Each
// registration gets at most one call per run.
void Music::UpdateTimingCallback() {
    if (_callback == nullptr) {
        return;
    }
    for (const std::optional<TimingCallback>& registration : _timingCallbacks) {
        if (!registration) {
            continue;
        }
        const bool followsNear = registration->kind == 1;
        const Timing now = followsNear ? _grid.near : _grid.just;
        const Timing before = followsNear ? _grid.previousNear : _grid.previousJust;
        // Without the comparison, a grid point would be announced again on each update until the
        // timing moved on.
        if (now != before && IsOnGrid(*registration, now)) {
            _callback->OnTiming(now.ToWord(), registration->userData);
        }
    }
}

}  // namespace QARN::Sd::Vesk
