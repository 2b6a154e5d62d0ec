// Moving between sections at musical places: requests, their sync points, the destination's voices started early
// enough that its entry sample sounds on the point, the cross-fade, the swap, and the move to another music.

#include <algorithm>
#include <cmath>
#include <utility>

#include "sound_driver/banks/bank.h"
#include "sound_driver/mixer/voice_manager.h"
#include "sound_driver/music/music.h"
#include "sound_driver/music/music_manager.h"

namespace QARN::Sd::Vesk {
namespace {

using Driver::Voice;
using Driver::VoiceManager;

/// How long before the end of its material a layer that plays out before a transition gives up its loop.
constexpr std::int64_t kLoopReleaseMargin = 128;
/// Added to a sync-to's fade, so that the destination has time to start.
constexpr float kSyncToMargin = 0.2f;

bool HasEnded(const Voice* voice) {
    return voice == nullptr || voice->IsFinished();
}

// Truncates toward zero and clamps first, because casting a double outside the range of the
// integer is undefined. So -0.6 gives 0 and 1e10 gives 2147483647.
std::int32_t Trunc(double value) {
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

}  // namespace

// The pre-roll is the stretch from startSample to entrySample: with a preRollTime of 0.5 at 48000
// Hz and an entrySample of 48000, the voices start at 24000 and sound for half a second before the
// entry.
TransitionParam TransitionParam::FromSection(const MabFile::Section& destination, SYNC_TYPE sync,
                                             std::int32_t sampleRate) {
    const MAB_SECTION_HEADER& record = destination.Raw();
    return {.section = record.sectionIndex,
            .syncType = sync,
            .startSample = Trunc(static_cast<double>(record.preRollTime) * sampleRate),
            .entrySample = record.entrySample,
            .fadeIn = record.fadeInTime,
            .fadeOut = record.fadeOutTime,
            .fadeOutOffset = record.fadeOutOffset,
            .sampleRate = sampleRate,
            .playEffect = true,
            .curveType = static_cast<ENVELOPE_CURVE_TYPES>(record.fadeCurve),
            .valid = true};
}

int Music::GetSectionIndex(std::string_view name) const {
    for (int index = 0; index < _record.Raw().sectionCount; ++index) {
        if (_record.GetSection(index).GetName() == name) {
            return index;
        }
    }
    return -1;
}

// Requests ----------------------------------------------------------------------------------------------------------

ZohtStatus Music::SetNextSection(int section) {
    // Before the record is known there is nothing to check the number against, so it is kept bare,
    // without marking the request valid. Entering Idle hands it back to this method, which then
    // checks its range.
    if (!HasRecord()) {
        _transition.pending.section = section;
        return ZOHT_OK;
    }
    if (section < 0 || section >= _record.Raw().sectionCount) {
        return ZOHT_REFUSED;
    }
    // The sync type comes from the section being left, since the point is sought on its grid.
    const auto sync = static_cast<SYNC_TYPE>(CurrentSection().Raw().syncType);
    return CoreSetNextSection(TransitionParam::FromSection(_record.GetSection(section), sync, _sampleRate));
}

ZohtStatus Music::SetNextSectionAndTiming(int section, Timing timing, float offsetSeconds, float fadeSeconds,
                                          bool playEffect) {
    if (!HasRecord() || section < 0 || section >= _record.Raw().sectionCount) {
        return ZOHT_REFUSED;
    }
    const MabFile::Section destination = _record.GetSection(section);
    const Timing end = Timing::FromFile(destination.Raw().endTiming);
    // An entry exactly on the end timing makes sense only in a section that loops on itself; in
    // others no material would follow it.
    if (timing > end || (timing == end && !destination.LoopsOnItself())) {
        return ZOHT_REFUSED;
    }
    MeterInfo meter;
    const std::int32_t entry = GetSampleFromTiming(section, timing, meter);
    std::int32_t start = entry + Trunc(static_cast<double>(_sampleRate) * offsetSeconds);
    // The start cannot lie before the section, so the fade loses what was cut off. With entry
    // 24000, an offset of -1 second at 48000 Hz and a fade of 1 second, start would be -24000, so
    // the fade becomes 0.5 second and start becomes 0.
    if (start < 0) {
        fadeSeconds = std::max(fadeSeconds + static_cast<float>(start) / _sampleRate, 0.0f);
        start = 0;
    }
    return CoreSetNextSection({.section = section,
                               .syncType = static_cast<SYNC_TYPE>(CurrentSection().Raw().syncType),
                               .startSample = start,
                               .entrySample = entry,
                               .fadeIn = fadeSeconds,
                               .fadeOut = fadeSeconds,
                               .fadeOutOffset = offsetSeconds,
                               .sampleRate = _sampleRate,
                               .playEffect = playEffect,
                               .valid = true,
                               .timing = timing});
}

// A jump takes no pre-roll, as start and entry are the same sample, and its NoGrid sync is the one
// kind that CheckTransitionState lets through while the state is still Started.
ZohtStatus Music::JumpTo(int section, Timing timing) {
    if (_state == State::None || _state == State::Ready || _state == State::WaitingToPlay ||
        _state == State::WaitingForBank || _state == State::Ended || section < 0 ||
        section >= _record.Raw().sectionCount) {
        return ZOHT_REFUSED;
    }
    MeterInfo meter;
    const std::int32_t sample = GetSampleFromTiming(section, timing, meter);
    return CoreSetNextSection({.section = section,
                               .syncType = SYNC_TYPE::NoGrid,
                               .startSample = sample,
                               .entrySample = sample,
                               .sampleRate = _sampleRate,
                               .valid = true,
                               .timing = timing});
}

// Builds a move that enters the destination at the same musical timing as the sync point found in
// the current section. It answers nullopt when no point can be found or the destination does not
// reach that timing, and it changes no state, so it can be worked out again for a stored request.
std::optional<TransitionParam> Music::SyncToRequest(int section, float fadeSeconds) const {
    const auto sync = static_cast<SYNC_TYPE>(CurrentSection().Raw().syncType);
    SyncPointParam point;
    if (CalcSampleDelay(point, sync, Trunc((fadeSeconds + kSyncToMargin) * _sampleRate)) != ZOHT_OK) {
        return std::nullopt;
    }
    const MabFile::Section destination = _record.GetSection(section);
    const Timing end = Timing::FromFile(destination.Raw().endTiming);
    // The request keeps the sync point's timing in this section; only the destination's entry is folded into its loop.
    Timing timing = point.timing;
    // Takes whole loops off until the timing lies within the destination. With the end at bar 8
    // and the loop start at bar 4, bar 13 becomes 9 and then 5.
    while (timing > end && destination.LoopsOnItself()) {
        const int step = end.bar - destination.Raw().loopStartTiming.bar;
        // Without a positive step the loop would never finish. Leaving it keeps the timing past
        // the end, and the check below then gives up the request.
        if (step <= 0) {
            break;
        }
        timing.bar = static_cast<std::int16_t>(timing.bar - step);
    }
    if (timing > end || (timing == end && !destination.LoopsOnItself())) {
        return std::nullopt;
    }
    MeterInfo meter;
    const std::int32_t entry = GetSampleFromTiming(section, timing, meter);
    std::int32_t start = entry - Trunc(static_cast<double>(_sampleRate) * fadeSeconds);
    // The fade is shortened here as in SetNextSectionAndTiming: an entry at 12000 with a fade of 1
    // second at 48000 Hz leaves room for a quarter of a second only.
    if (start < 0) {
        fadeSeconds = std::max(fadeSeconds + static_cast<float>(start) / _sampleRate, 0.0f);
        start = 0;
    }
    return TransitionParam{.section = section,
                           .syncType = sync,
                           .startSample = start,
                           .entrySample = entry,
                           .fadeIn = fadeSeconds,
                           .fadeOut = fadeSeconds,
                           .fadeOutOffset = -fadeSeconds,
                           .sampleRate = _sampleRate,
                           .valid = true,
                           .timing = point.timing,
                           .syncTo = true};
}

ZohtStatus Music::SyncTo(int section, float fadeSeconds) {
    if (!HasRecord() || section < 0 || section >= _record.Raw().sectionCount) {
        return ZOHT_REFUSED;
    }
    const std::optional<TransitionParam> request = SyncToRequest(section, fadeSeconds);
    return request ? CoreSetNextSection(*request) : ZOHT_REFUSED;
}

// Scheduling --------------------------------------------------------------------------------------------------------

void Music::CancelScheduledTransition() {
    // Undoes what a planned move has done to the sound: the destination's voices and the effect
    // are stopped, and the loops that UpdateRemainingLoopCount may have released are turned on
    // again, except on one-shot layers. The state, the remembered effect material and the planned
    // samples are left to the caller.
    StopVoices(_voices.other, kMaxLayers);
    const MabFile::Section section = CurrentSection();
    for (int layer = 0; layer < section.Raw().layerCount; ++layer) {
        Voice* voice = VoiceManager::GetVoice(_voices.current[layer]);
        if (voice != nullptr && section.GetLayer(layer).Raw().loopKind != MAB_LAYER_HEADER::OneShot) {
            voice->EnableLoop(true);
        }
    }
    if (Voice* effect = VoiceManager::GetVoice(_voices.effect)) {
        effect->Stop();
    }
    _voices.effect = 0;
}

// The slot alone is not enough, because it may have been drawn from another destination's
// instrument. It counts only if the same slot of this instrument still names the same material.
bool Music::RemembersEffectOf(const MabFile::Instrument& record) const {
    const int slot = _voices.effectMaterialSlot;
    return _voices.effectMaterial && slot >= 0 && slot < record.MaterialCount() &&
           record.GetInstrumentMaterialAt(slot).materialIndex == _voices.effectMaterial->materialIndex;
}

void Music::ForgetEffectMaterial() {
    _voices.effectMaterial.reset();
    _voices.effectMaterialSlot = -1;
}

// Decides whether a request is acted on now, kept for later or turned down. Stored also covers
// requests that need nothing done, and it leaves result at ZOHT_OK, so CoreSetNextSection reports
// success for them.
Music::Admission Music::CheckTransitionState(const TransitionParam& request, ZohtStatus& result) {
    result = ZOHT_OK;
    const auto store = [&]() {
        _transition.pending = request;
        return Admission::Stored;
    };
    if (_state == State::None || _state == State::Ready || _state == State::Ended ||
        (_sections.next < 0 && _grid.meter.endSample == -1)) {
        result = ZOHT_REFUSED;
        return Admission::Refused;
    }
    // Stored ahead of the range check below; the section number is checked when entering Idle
    // submits the request again.
    if (_state == State::WaitingToPlay || _state == State::WaitingForBank) {
        return store();
    }
    if (request.section < 0 || request.section >= _record.Raw().sectionCount) {
        result = ZOHT_REFUSED;
        return Admission::Refused;
    }
    const TRANSITION_STATE state = _transition.state;
    // Asking for the current section without a timing means staying in it. A scheduled move is
    // called off. A running one can no longer be stopped, so the request is kept and leads back
    // here after the swap.
    if (request.timing.IsZero() && request.section == _sections.current) {
        _transition.pending = {};
        if (state == TRANSITION_STATE::Scheduled) {
            CancelScheduledTransition();
            ForgetEffectMaterial();
            _sections.next = CurrentSection().Raw().nextSection;
            OnEnterTransitionState(TRANSITION_STATE::CleaningUp);
        } else if (state == TRANSITION_STATE::Running) {
            _transition.pending = request;
        }
        return Admission::Stored;
    }
    // The move already under way goes to this section, so there is nothing to add. The comparison
    // relies on Running and the states after it being declared later than the planning states.
    if (request.timing.IsZero() && request.section == _sections.next && state >= TRANSITION_STATE::Running) {
        return Admission::Stored;
    }
    // A custom sync needs points of its kind in the section being left; with an empty list no
    // point could ever come.
    if (IsCustomSync(request.syncType)) {
        const MabFile::CustomPointList list = CurrentSection().GetCustomPoints(CustomListOf(request.syncType));
        if (!list || list.Count() == 0) {
            result = ZOHT_REFUSED;
            return Admission::Refused;
        }
    }
    switch (state) {
        case TRANSITION_STATE::Started:
            // In Started the grid has not been placed yet, so only a request that needs no grid
            // can be timed. Others wait for Idle.
            return request.syncType == SYNC_TYPE::NoGrid ? Admission::Go : store();
        case TRANSITION_STATE::Idle:
        case TRANSITION_STATE::Loading:
            return Admission::Go;
        case TRANSITION_STATE::CleaningUp:
        case TRANSITION_STATE::Running:
        case TRANSITION_STATE::Swapped:
            return store();
        case TRANSITION_STATE::Scheduled: {
            // A negative sample means that the effect's voice is still waiting to start. Once the
            // effect is heard, the move it announces has to be carried through and the new request
            // waits its turn.
            const Voice* effect = VoiceManager::GetVoice(_voices.effect);
            return effect == nullptr || effect->GetCurrentSample() < 0.0 ? Admission::Go : store();
        }
        default:
            result = ZOHT_REFUSED;
            return Admission::Refused;
    }
}

// Settles where the move really goes and when its voices have to start. It may rewrite the
// request's section and start, and it fills in the sync point and the delay in seconds until the
// destination's voices start. On failure the pending request is dropped, so that entering Idle
// does not try it again.
ZohtStatus Music::CheckTransitionTime(TransitionParam& request, SyncPointParam& point, float& delaySeconds) {
    const MabFile::Section requested = _record.GetSection(request.section);
    const int forced = requested.Raw().forcedNextSection;
    // A destination with a forced section is reached by way of that section. Once the music is in
    // the forced section the test fails and the request goes straight to its goal, which keeps the
    // detour from repeating.
    if (request.timing.IsZero() && forced >= 0 && forced != _sections.current) {
        request.section = forced;
        request.startSample = 0;
    }
    const MabFile::Section destination = _record.GetSection(request.section);
    float effectSync = 0.0f;
    const int instrument = destination.Raw().transitionInstrument;
    std::optional<MAB_INSTRUMENT_MATERIAL_HEADER> effect;
    int effectSlot = -1;
    if (destination.Raw().version >= 2 && instrument >= 0 && request.playEffect) {
        const Driver::Bank* bank = GetParentBank();
        const MabFile::Instrument record =
            bank ? bank->GetMabFile().GetInstrumentChunk().Get(instrument) : MabFile::Instrument();
        if (record && record.MaterialCount() > 0) {
            // Drawn once a move: the material whose sync sample sets the lead is the one that plays, and a move planned
            // again once its streams are in keeps the material whose stream it loaded.
            effectSlot = RemembersEffectOf(record) ? _voices.effectMaterialSlot : record.ChooseMaterial(0);
            effect = record.GetInstrumentMaterialAt(effectSlot);
            effectSync = effect->sampleRate > 0 ? static_cast<float>(effect->syncSample) / effect->sampleRate : 0.0f;
        }
    }
    const float preRoll = static_cast<float>(request.entrySample - request.startSample) / _sampleRate;
    // The lead is how far ahead of the sync point the earliest sound has to begin, be it the
    // destination's pre-roll or the effect's run-up to its sync sample.
    const std::int32_t lead = Trunc(static_cast<double>(_sampleRate) * std::max(preRoll, effectSync));

    ZohtStatus status = ZOHT_OK;
    if (request.syncTo) {
        MeterInfo meter;
        std::int32_t target = GetSampleFromTiming(_sections.current, request.timing, meter);
        const MabFile::Section current = CurrentSection();
        // A target behind the position in a looping section is met in the next pass. With a loop
        // length of 96000, a target of 24000 and a position of 60000, it becomes 120000, which is
        // 60000 samples ahead.
        if (current.LoopsOnItself() && target < _sections.position) {
            target += current.LoopLength();
        }
        const std::int32_t current_ = _sections.hasPosition ? _sections.position : -1;
        point = {.delay = target - current_ - lead, .currentSample = current_, .timing = request.timing};
        point.targetSample = target;
        // The kept point is too close for the lead, so another one is sought with the same sync
        // type.
        if (point.delay < 0) {
            status = CalcSampleDelay(point, request.syncType, lead);
        }
    } else {
        status = CalcSampleDelay(point, request.syncType, lead);
    }
    if (status != ZOHT_OK) {
        // A move already planned keeps its effect; with none planned, the drawn one is forgotten with the request.
        if (_transition.state == TRANSITION_STATE::Idle || _transition.state == TRANSITION_STATE::Started) {
            ForgetEffectMaterial();
        }
        _transition.pending = {};
        if (status == kNoSyncPoint && _transition.state == TRANSITION_STATE::Idle) {
            // The streams that were loaded for this move have nothing more to wait for.
            if (_sections.loading >= 0) {
                UnloadLoadingStreams(_record.GetSection(_sections.loading));
                _sections.loading = -1;
            }
            // Leaving Idle by way of CleaningUp lets Idle be entered anew on a later update. With
            // the request gone, the music then plans its own next section.
            OnEnterTransitionState(TRANSITION_STATE::CleaningUp);
        }
        return status;
    }
    _voices.effectMaterial = effect;
    _voices.effectMaterialSlot = effectSlot;
    delaySeconds = static_cast<float>(point.delay) / _sampleRate;
    // point.delay counts up to the earliest sound. When that is the effect, the destination's
    // voices wait longer. With a target 96000 samples away at 48000 Hz, a pre-roll of 0.5 second
    // and an effect sync of 0.8 second, the lead is 38400 and the delay 1.2 seconds; adding 0.3
    // gives 1.5, and the pre-roll then ends exactly at 2 seconds.
    if (effectSync > preRoll) {
        delaySeconds += effectSync - preRoll;
    }
    return ZOHT_OK;
}

// Parks a request until its streams are full. The pending request names the section that was asked
// for, while loading names the one whose streams are needed, which differs when a forced section
// lies between. When the streams are in, Loading gives way to Idle, and the request is submitted
// again from the beginning with a fresh sync point.
ZohtStatus Music::WaitForStreams(const TransitionParam& request, int requested) {
    _transition.pending = request;
    _transition.pending.section = requested;
    _sections.loading = request.section;
    // The result is not looked at, because a stream that is not free now is asked for again by
    // UpdateTransition while the state is Loading.
    CoreLoadAudioStreams(_record.GetSection(request.section), static_cast<double>(request.startSample) / _sampleRate);
    _sections.loadingEffect = -1;
    if (_voices.effectMaterial) {
        LoadMaterialStream(_voices.effectMaterial->materialIndex);
        _sections.loadingEffect = _voices.effectMaterial->materialIndex;
    }
    OnEnterTransitionState(TRANSITION_STATE::Loading);
    return ZOHT_OK;
}

// The one way into a move between sections. It goes through admission, timing and streams, and
// only then creates voices. A request that has to wait at one of these stages is stored as pending
// and comes back through here when Idle is entered, so nothing done before the voices are created
// may assume that the move will take place in this call.
ZohtStatus Music::CoreSetNextSection(TransitionParam request) {
    ZohtStatus result = ZOHT_OK;
    if (CheckTransitionState(request, result) != Admission::Go) {
        return result;
    }
    // Kept before CheckTransitionTime can put a forced section in its place.
    const int requested = request.section;
    SyncPointParam point;
    float delaySeconds = 0.0f;
    if (const ZohtStatus status = CheckTransitionTime(request, point, delaySeconds); status != ZOHT_OK) {
        return status;
    }
    // A negative sample tells UpdateRemainingLoopCount that no move is planned, so it releases no
    // loops for the one being replaced.
    _transition.sample = -1;
    _transition.timing = {};
    switch (_transition.state) {
        case TRANSITION_STATE::Scheduled:
            // The voice slots are still taken by the old destination, so the new request cannot
            // start here. It waits as pending while CleaningUp stops those voices. The effect
            // material drawn for it stays remembered, and the second planning picks the same one.
            _transition.pending = request;
            _transition.pending.section = requested;
            CancelScheduledTransition();
            OnEnterTransitionState(TRANSITION_STATE::CleaningUp);
            return ZOHT_OK;
        case TRANSITION_STATE::Loading:
            // A newer request replaces the one whose streams are loading.
            UnloadLoadingStreams(_record.GetSection(_sections.loading));
            return WaitForStreams(request, requested);
        case TRANSITION_STATE::Started:
        case TRANSITION_STATE::Idle:
            break;
        default:
            return ZOHT_REFUSED;
    }
    const MabFile::Section destination = _record.GetSection(request.section);
    const double startSeconds = static_cast<double>(request.startSample) / _sampleRate;
    // Passes at once on a bank that does not stream.
    if (!AreTransitionStreamsFilled(destination)) {
        return WaitForStreams(request, requested);
    }
    // A destination with no voice (no layers, or each one's material over before the start) would give the move no
    // position to reach its entry by: it would stand still for good, or swap at once into silence.
    if (CoreCreateVoice(destination, _voices.other, startSeconds) != ZOHT_OK ||
        std::ranges::all_of(_voices.other, [](ZohtHandle handle) { return handle == 0; })) {
        return ZOHT_REFUSED;
    }
    // The voices exist now, so the move is recorded as the active one and nothing remains to be
    // loaded for it.
    _transition.sample = point.targetSample;
    _transition.timing = point.timing;
    _sections.next = request.section;
    _sections.loading = -1;
    _sections.loadingEffect = -1;
    _transition.active = request;
    if (_voices.effectMaterial) {
        // Measured from the position the point was worked out from to the sync point itself;
        // PlayTransitionEffect takes off the effect's own run-up.
        const float toSync = static_cast<float>(point.targetSample - point.currentSample) / _sampleRate;
        PlayTransitionEffect(destination.Raw().transitionInstrument, toSync, _voices.effect,
                             _voices.effectMaterialSlot);
    }
    UpdateRemainingLoopCount();
    _faders.fadeIn = Driver::CurvedDynamicValue(request.fadeIn > 0.0f ? 0.0f : 1.0f);
    // Running has work to do on entry, which starts the fade-in, so it goes through
    // OnEnterTransitionState. Scheduled has none and is simply set.
    if (delaySeconds <= 0.0f) {
        OnEnterTransitionState(TRANSITION_STATE::Running);
    } else {
        _transition.state = TRANSITION_STATE::Scheduled;
    }
    StartAutomation(_faders.otherAutomation, _faders.otherAutomationIndex, destination, request.startSample);
    _voices.otherCount = destination.Raw().layerCount;
    // The modes' values are read for the destination rather than the current section, and both
    // slots get the same mix. The swap later turns them into currentA and currentB.
    const ModeParams mixed =
        ModeParams::Blend(ModeParams::Read(_record, _modes.a, request.section),
                          ModeParams::Read(_record, _modes.b, request.section), _modes.blendAmount);
    _modes.otherA = _modes.otherB = mixed;
    PushAllParameters();
    if (CorePlayVoice(destination, _voices.other, startSeconds, delaySeconds) != ZOHT_OK) {
        StopVoices(_voices.other, kMaxLayers);
        if (Voice* effect = VoiceManager::GetVoice(_voices.effect)) {
            effect->Stop();
        }
        return ZOHT_REFUSED;
    }
    if (delaySeconds > 0.0f) {
        MakeUpRunOn(_voices.other, point.currentSample);
    }
    // Done even without a delay for the destination: with a pre-roll longer than the effect's
    // run-up, the effect is still waiting when the destination starts.
    MakeUpRunOn(std::span(&_voices.effect, 1), point.currentSample);
    std::int32_t position = 0;
    if (GetTransitionCurrentSample(position) == ZOHT_OK) {
        // A voice still waiting reports a negative sample. Counted back from the start, -4800 with
        // a startSample of 24000 gives 19200, which stays below the start and so keeps the move
        // Scheduled.
        _sections.transitionPosition = position < 0 ? request.startSample + position : position;
    }
    if (requested == request.section) {
        _transition.pending = {};
    } else {
        // The music is on its way to a forced section. The section that was really asked for
        // follows at that section's end.
        _transition.pending =
            TransitionParam::FromSection(_record.GetSection(requested), SYNC_TYPE::SectionEnd, _sampleRate);
    }
    // Voices started while the music is suspended have to be suspended as well, or they would
    // sound alone.
    if (_suspendState == SuspendState::Suspended) {
        SuspendVoices();
    }
    return ZOHT_OK;
}

// The state machine -------------------------------------------------------------------------------------------------

void Music::OnEnterTransitionState(TRANSITION_STATE state) {
    // Entering the state already held does nothing, so entry work such as a reset of the fades or
    // the swap is not run twice.
    if (state == _transition.state) {
        return;
    }
    // Set before the entry work, since Idle calls back into CoreSetNextSection and
    // CoreSetNextMusic, which both decide by this state and may change it again.
    _transition.state = state;
    switch (state) {
        case TRANSITION_STATE::Idle: {
            // Idle picks what comes next in a fixed order: another music, a complete stored
            // request, a bare section number, and last the section's own successor.
            if (Music* next = MusicManager::GetMusic(_transition.nextMusic)) {
                CoreSetNextMusic(*next);
                // CoreSetNextMusic clears the handle when it lets the next music go. In that case
                // the music carries on with its own sections below.
                if (_transition.nextMusic != 0) {
                    return;
                }
            }
            // Taken out before it is submitted, because the calls below may store a new pending
            // request that must not be wiped afterwards.
            const TransitionParam pending = std::exchange(_transition.pending, {});
            if (pending.valid) {
                // A sync-to depends on where the music is now, so its point, entry and start are
                // worked out afresh. If that fails, the request is dropped.
                if (!pending.syncTo) {
                    CoreSetNextSection(pending);
                } else if (const auto request = SyncToRequest(pending.section, pending.fadeIn)) {
                    CoreSetNextSection(*request);
                }
                return;
            }
            if (pending.section >= 0) {
                SetNextSection(pending.section);
                return;
            }
            // A section that names itself as next simply goes on looping and needs no move.
            if (_sections.next >= 0 && _sections.next != _sections.current) {
                const ZohtStatus status = CoreSetNextSection(TransitionParam::FromSection(
                    _record.GetSection(_sections.next), SYNC_TYPE::SectionEnd, _sampleRate));
                if (status == kNoSyncPoint) {
                    // CheckTransitionTime has already moved on to CleaningUp, and the Idle after
                    // it would plan the same hopeless move again. Forgetting the successor ends
                    // that circle.
                    _sections.next = -1;
                } else if (status < 0) {
                    // Other failures may pass, so the successor is kept and Idle tries it again
                    // after the cleanup.
                    OnEnterTransitionState(TRANSITION_STATE::CleaningUp);
                }
            }
            return;
        }
        case TRANSITION_STATE::Running:
            _faders.fadeOut = Driver::CurvedDynamicValue(1.0f);
            if (_transition.active.fadeIn > 0.0f) {
                _faders.fadeIn.SetTarget(1.0f, _transition.active.fadeIn, _transition.active.curveType);
            }
            return;
        case TRANSITION_STATE::Swapped:
            // From here the current slots hold the destination, and the other slots hold the
            // section being left until it has faded. Voices, counts, mode values and automation
            // have to change places together, and before OnSectionChanged, which reads the new
            // position from the current voices.
            std::swap(_voices.current, _voices.other);
            std::swap(_voices.currentCount, _voices.otherCount);
            std::swap(_modes.currentA, _modes.otherA);
            std::swap(_modes.currentB, _modes.otherB);
            UpdateModeParams();
            std::swap(_faders.automation, _faders.otherAutomation);
            std::swap(_faders.automationIndex, _faders.otherAutomationIndex);
            OnSectionChanged();
            return;
        case TRANSITION_STATE::HandingOver:
            _faders.fadeOut = Driver::CurvedDynamicValue(1.0f);
            return;
        default:
            return;
    }
}

bool Music::LayerVoicesRemain(const VoiceSet& handles) const {
    for (const ZohtHandle handle : handles) {
        if (!HasEnded(VoiceManager::GetVoice(handle))) {
            return true;
        }
    }
    return false;
}

// The due sample is counted on the destination's timeline: an entry of 48000 with a fadeOutOffset
// of -0.5 second at 48000 Hz gives 24000. The fade begins once only, since it is skipped while it
// moves and after it has reached zero. A positive offset falls after the entry, which is why
// Swapped calls this as well as Running.
void Music::StartFadeOutWhenDue(std::int32_t position) {
    const TransitionParam& active = _transition.active;
    const std::int32_t due = active.entrySample + Trunc(static_cast<double>(active.fadeOutOffset) * _sampleRate);
    if (!_faders.fadeOut.IsActive() && _faders.fadeOut.GetValue() > 0.0f && position >= due) {
        _faders.fadeOut.SetTarget(0.0f, active.fadeOut, active.curveType);
    }
}

// Advances the move by one step per call. The transition position is refreshed first, because the
// tests in the state switch compare against it. At most one case runs in a call, though entering a
// state may lead on to further states at once.
void Music::UpdateTransition() {
    const TransitionParam& active = _transition.active;
    if (_transition.state == TRANSITION_STATE::Scheduled || _transition.state == TRANSITION_STATE::Running) {
        std::int32_t position = 0;
        if (GetTransitionCurrentSample(position) == ZOHT_OK) {
            const std::int32_t before = _sections.transitionPosition;
            _sections.transitionPosition = position < 0 ? active.startSample + position : position;
            const MabFile::Section destination = _record.GetSection(active.section);
            // The test for a position of zero or more keeps the countdown of a waiting voice from
            // being taken for a loop.
            if (position >= 0 && _sections.transitionPosition < before && destination.LoopsOnItself()) {
                // The destination came round its loop before its entry: the entry lies in its next pass.
                _transition.active.entrySample = FoldIntoLoop(active.entrySample, destination);
                _transition.active.startSample = FoldIntoLoop(active.startSample, destination);
                StartAutomation(_faders.otherAutomation, _faders.otherAutomationIndex, destination,
                                _sections.transitionPosition);
            }
        }
    } else if (_transition.state == TRANSITION_STATE::Swapped) {
        // Once swapped, the transition position follows the section being left, for its automation and the
        // transition time, until its voices have gone.
        std::int32_t position = 0;
        if (GetTransitionCurrentSample(position) == ZOHT_OK) {
            _sections.transitionPosition = position;
        }
    }
    switch (_transition.state) {
        case TRANSITION_STATE::Started:
            // Waits until the grid has found its meter, or goes straight on in a section that has
            // none to find.
            if (_grid.meterIndex >= 0 || CurrentSection().Raw().meterCount == 0) {
                OnEnterTransitionState(TRANSITION_STATE::Idle);
            }
            return;
        case TRANSITION_STATE::CleaningUp: {
            bool remain = false;
            // Stops whatever is left in the slots after the current layers. The handles are
            // cleared only in a call that finds no voice there, so a stopped voice has until a
            // later call to go away before its slot is used again.
            for (int index = kMaxLayers; index <= 2 * kMaxLayers; ++index) {
                if (Voice* voice = GetVoiceAt(index)) {
                    remain = true;
                    voice->Stop();
                }
            }
            if (!remain) {
                _voices.other = {};
                _voices.effect = 0;
                OnEnterTransitionState(TRANSITION_STATE::Idle);
            }
            return;
        }
        case TRANSITION_STATE::Loading: {
            const MabFile::Section loading = _record.GetSection(_sections.loading);
            // Asked for again at each call, because streams may have been taken when the request
            // was parked. Materials that are already loading are left alone.
            CoreLoadAudioStreams(loading, static_cast<double>(_transition.pending.startSample) / _sampleRate);
            if (_voices.effectMaterial) {
                LoadMaterialStream(_voices.effectMaterial->materialIndex);
            }
            if (AreTransitionStreamsFilled(loading)) {
                OnEnterTransitionState(TRANSITION_STATE::Idle);
            }
            return;
        }
        case TRANSITION_STATE::Scheduled:
            UpdateRemainingLoopCount();
            if (_sections.transitionPosition >= active.startSample) {
                OnEnterTransitionState(TRANSITION_STATE::Running);
            }
            return;
        case TRANSITION_STATE::Running:
            UpdateRemainingLoopCount();
            StartFadeOutWhenDue(_sections.transitionPosition);
            if (_sections.transitionPosition >= active.entrySample) {
                OnEnterTransitionState(TRANSITION_STATE::Swapped);
            }
            return;
        case TRANSITION_STATE::Swapped: {
            // After the swap the destination is the current section, so its progress is
            // _sections.position, while the transition position now follows the section being
            // left.
            StartFadeOutWhenDue(_sections.position);
            const bool outgoingDone = _faders.fadeOut.GetValue() <= 0.0f || !LayerVoicesRemain(_voices.other);
            const bool effectDone = HasEnded(VoiceManager::GetVoice(_voices.effect));
            // The move is over only when three things hold: the old section is silent or has
            // ended, the effect has finished, and the new section is at full level. Clearing up
            // earlier would cut off one of them.
            if (outgoingDone && effectDone && _faders.fadeIn.GetValue() >= 1.0f) {
                StopVoices(_voices.other, kMaxLayers);
                _transition.active = {};
                _voices.effect = 0;
                ForgetEffectMaterial();
                _voices.otherCount = 0;
                OnEnterTransitionState(TRANSITION_STATE::CleaningUp);
            }
            return;
        }
        case TRANSITION_STATE::WaitingForNextMusic: {
            // A next music that is gone never comes back, and one on the streaming bank this music holds never gets
            // it: waiting on would hold this music here for good.
            Music* next = MusicManager::GetMusic(_transition.nextMusic);
            if (next == nullptr) {
                ForgetNextMusic();
            } else if (next->CanPlay()) {
                CoreSetNextMusic(*next);
            } else if (HoldsStreamingBankOf(*next) || next->TryLoad() < 0) {
                // TryLoad answers ZOHT_OK while the bank or the streams are still on their way, so
                // a negative result is a real failure.
                ForgetNextMusic();
            }
            return;
        }
        case TRANSITION_STATE::HandingOver: {
            UpdateRemainingLoopCount();
            const Music* next = MusicManager::GetMusic(_transition.nextMusic);
            // The next music keeps its own time, so its position is compared with its own entry.
            // If it has gone, the fade-out starts at once.
            const std::int32_t due =
                active.entrySample + Trunc(static_cast<double>(active.fadeOutOffset) * _sampleRate);
            if (!_faders.fadeOut.IsActive() && _faders.fadeOut.GetValue() > 0.0f &&
                (next == nullptr || next->_sections.position >= due)) {
                _faders.fadeOut.SetTarget(0.0f, active.fadeOut);
            }
            // Once this music is silent, it gives up the handle without stopping the next music,
            // which plays on by itself.
            if (_faders.fadeOut.GetValue() <= 0.0f) {
                _transition.nextMusic = 0;
                StopAllVoices();
                _state = State::Ended;
            }
            return;
        }
        default:
            return;
    }
}

// Makes the destination the current section after the voices have been swapped, and moves what was
// counted on the old section's timeline onto the new one. It relies on _sections.next, the active
// request and _transition.sample still being those of the move.
void Music::OnSectionChanged() {
    const std::int32_t oldTransitionSample = _transition.sample;
    const std::int32_t entry = _transition.active.entrySample;
    _sections.previous = _sections.current;
    _sections.current = _sections.next;
    const MabFile::Section section = CurrentSection();
    const TransitionParam& pending = _transition.pending;
    // A pending request whose section has a forced section of its own takes precedence over the
    // successor in the record.
    const bool forced = pending.valid && _record.GetSection(pending.section).Raw().forcedNextSection >= 0;
    _sections.next = forced ? pending.section : section.Raw().nextSection;
    _sections.loopCount = 0;

    std::int32_t position = _sections.transitionPosition;
    GetCurrentSample(position, section, _voices.current);
    _sections.position = position;
    _sections.hasPosition = true;
    // The old section's meter says nothing about the new one, so the grid is reset before it is
    // placed at the new position. The previous values are then set to the new ones, which leaves
    // nothing of the old section to compare against.
    _grid.meterIndex = -1;
    _grid.meter.SetRange(0, section.GetMeter(0).Raw().startSample, _sampleRate);
    _grid.meter.Invalidate();
    _grid.just = _grid.near = {};
    PlaceGrid(position);
    UpdateTimingCallback();
    _grid.previousJust = _grid.just;
    _grid.previousNear = _grid.near;

    MoveModeSwitchIntoSection(oldTransitionSample, entry);
    if (_reverbEnd.active) {
        // The old transition sample and the new entry are the same moment. An end set at 100000,
        // with the transition at 96000 and the entry at 48000, moves to 52000; one that would fall
        // before the section starts at 0.
        _reverbEnd.startSample = std::max(_reverbEnd.startSample - oldTransitionSample + entry, 0);
    }
    _transition.sample = -1;
    // Called last, so that the listener finds the section, position and grid already changed.
    if (_callback != nullptr) {
        _callback->OnSectionChanged(_sections.current, _options.userData);
    }
}

// Counts nothing: it turns off a layer's loop when the transition falls within the present pass,
// so that the material plays on past its loop end up to the move. It is called repeatedly while a
// move is planned or running.
void Music::UpdateRemainingLoopCount() {
    if (_transition.sample < 0) {
        return;
    }
    const MabFile::Section section = CurrentSection();
    for (int layer = 0; layer < section.Raw().layerCount; ++layer) {
        const MabFile::Layer record = section.GetLayer(layer);
        Voice* voice = VoiceManager::GetVoice(_voices.current[layer]);
        // Layers of version 0 are all treated as looping up to the transition; later versions say
        // so for each layer. A voice whose loop is already off needs nothing more.
        if (voice == nullptr || (record.Raw().version != 0 && !record.LoopsToTransition()) || !voice->GetEnableLoop()) {
            continue;
        }
        const Driver::Bank* bank = GetParentBank();
        const std::int64_t loopEnd = bank ? bank->GetMaterial(record.Raw().materialIndex).Raw().loopEnd : 0;
        const std::int64_t toTransition = std::int64_t{_transition.sample} - _sections.position;
        const std::int64_t toLoopEnd = loopEnd - static_cast<std::int64_t>(voice->GetCurrentSample());
        // With the transition 50000 samples away and the voice 20000 before its loop end, 50000 is
        // more than 20128 and the loop stays on for another pass. On a pass where 50000 samples or
        // more are left before the loop end, it is released.
        if (toTransition <= toLoopEnd + kLoopReleaseMargin) {
            voice->EnableLoop(false);
        }
    }
}

// The mix may have run on since the position was read at `readAt`; voices still waiting to start make up for it.
void Music::MakeUpRunOn(std::span<const ZohtHandle> handles, std::int32_t readAt) {
    std::int32_t now = readAt;
    // Nothing is made up when the position cannot be read, has not moved, or has gone back.
    if (GetCurrentSample(now, CurrentSection(), _voices.current) != ZOHT_OK || now <= readAt) {
        return;
    }
    for (const ZohtHandle handle : handles) {
        if (Voice* voice = VoiceManager::GetVoice(handle); voice != nullptr && voice->GetCurrentSample() < 0.0) {
            // A voice with 4800 samples left to wait, after the mix has run on by 512, gets a
            // delay of 4288. If more has gone by than was left, it starts at once.
            const double left = -voice->GetCurrentSample() - (now - readAt);
            voice->SetSampleDelay(static_cast<int>(std::max(left, 0.0)));
        }
    }
}

// Effects -------------------------------------------------------------------------------------------------------------

// A streamed music's bank is ready once its head is in; the effect's own stream is loaded before it is asked for.
ZohtStatus Music::PlayTransitionEffect(int instrument, float secondsToSync, ZohtHandle& handle, int materialIndex) {
    Driver::Bank* bank = GetParentBank();
    if (bank == nullptr || !bank->IsAudioFileReady()) {
        return ZOHT_REFUSED;
    }
    const MabFile::Instrument record = bank->GetMabFile().GetInstrumentChunk().Get(instrument);
    if (!record) {
        return ZOHT_REFUSED;
    }
    // Here materialIndex is a place in the instrument's own list, while entry.materialIndex is the
    // number the bank knows. CoreSetNextSection passes the slot it drew, so that the material
    // heard is the one the lead was worked out from; a negative value leaves the choice to the
    // instrument.
    const MAB_INSTRUMENT_MATERIAL_HEADER entry =
        materialIndex >= 0 ? record.GetInstrumentMaterialAt(materialIndex) : record.GetInstrumentMaterial(0);
    if (VoiceManager::CreateVoice(handle, {*this, *bank, bank->GetMaterial(entry.materialIndex), 0.0f, true}) !=
        ZOHT_OK) {
        return ZOHT_REFUSED;
    }
    Voice* voice = VoiceManager::GetVoice(handle);
    // The effect starts early enough for its sync sample to meet the point: 2 seconds at 48000 Hz
    // with a syncSample of 24000 gives a delay of 72000, or 1.5 seconds. When there is too little
    // time it starts at once, and its sync sample comes late.
    const double delay = static_cast<double>(entry.sampleRate) * secondsToSync - entry.syncSample;
    voice->SetSampleDelay(static_cast<int>(std::clamp(delay, 0.0, 2147483647.0)));
    voice->SetVolume(GetVolume() * entry.volume);
    voice->SetPitch(GetPitch());
    voice->EnableLowpass(GetEnableLowpass());
    voice->SetLowpassValue(GetLowpassValue());
    voice->SetPanning(GetPanning());
    voice->Play();
    if (_suspendState == SuspendState::Suspended) {
        voice->Suspend();
    }
    return ZOHT_OK;
}

float Music::GetTransitionEffectSyncSec(int instrument, int materialIndex) const {
    const Driver::Bank* bank = GetParentBank();
    if (bank == nullptr || !bank->IsAudioFileReady()) {
        return 0.0f;
    }
    const MabFile::Instrument record = bank->GetMabFile().GetInstrumentChunk().Get(instrument);
    const auto syncOf = [](const MAB_INSTRUMENT_MATERIAL_HEADER& entry) {
        return entry.sampleRate > 0 ? static_cast<float>(entry.syncSample) / entry.sampleRate : 0.0f;
    };
    if (materialIndex >= 0) {
        return syncOf(record.GetInstrumentMaterialAt(materialIndex));
    }
    // With no slot named, the longest run-up of the instrument is returned, which is enough for
    // whichever material is drawn.
    float longest = 0.0f;
    for (int index = 0; index < record.MaterialCount(); ++index) {
        longest = std::max(longest, syncOf(record.GetInstrumentMaterialAt(index)));
    }
    return longest;
}

// Another music ---------------------------------------------------------------------------------------------------

ZohtStatus Music::SetNextMusic(ZohtHandle handle, int section, int mode) {
    Music* next = MusicManager::GetMusic(handle);
    const TRANSITION_STATE state = _transition.state;
    if (next == nullptr || next == this || _state == State::None || _state == State::Ready ||
        _state == State::WaitingToPlay || _state == State::WaitingForBank || _state == State::Ended ||
        state == TRANSITION_STATE::None || state == TRANSITION_STATE::WaitingForNextMusic ||
        state == TRANSITION_STATE::HandingOver || next->_state != State::Ready || HoldsStreamingBankOf(*next)) {
        // One on the streaming bank this music holds could never start while this one plays: waiting for it would
        // hold this music for good.
        return ZOHT_REFUSED;
    }
    // A move to another music outranks a section request that is still waiting.
    _transition.pending = {};
    // The next music is prepared to start at the beginning of the given section, at full level,
    // with both of its modes the same. Whether it has such a section shows only when CorePlay
    // tries to start it.
    next->_faders.playFade = Driver::CurvedDynamicValue(1.0f);
    next->_sections.current = section;
    next->_modes.a = next->_modes.b = mode;
    next->_start.kind = PlayFromKind::Seconds;
    next->_start.seekSeconds = 0.0;
    next->_modes.blendAmount = 0.0f;
    // Set before the call, because CoreSetNextMusic may answer ZOHT_OK without starting anything,
    // and entering Idle then finds the next music by this handle.
    _transition.nextMusic = handle;
    return CoreSetNextMusic(*next);
}

// Reached from SetNextMusic, from Idle and from WaitingForNextMusic, so it may run several times
// for one handover. It either starts the next music and goes to HandingOver, leaves the handle for
// a later try, or lets the next music go.
ZohtStatus Music::CoreSetNextMusic(Music& next) {
    // One that has been started, stopped or ended since it was named is someone else's now; starting it again would
    // leave the voices it plays with no owner. Like one that fails to load, it is let go.
    if (next._state != State::Ready) {
        ForgetNextMusic();
        return ZOHT_REFUSED;
    }
    switch (_transition.state) {
        case TRANSITION_STATE::Started:
        case TRANSITION_STATE::CleaningUp:
        case TRANSITION_STATE::Running:
        case TRANSITION_STATE::Swapped:
            // A move in these states is finished first. The handle stays set, and Idle takes it up
            // afterwards.
            return ZOHT_OK;
        case TRANSITION_STATE::Scheduled: {
            const Voice* effect = VoiceManager::GetVoice(_voices.effect);
            if (effect != nullptr && effect->GetCurrentSample() >= 0.0) {
                return ZOHT_OK;
            }
            // The move is dropped for the next music, and the music is left as a cancelled move leaves it: should the
            // next music not start after all, it goes on with its own sections instead of waiting on a move that is
            // gone.
            CancelScheduledTransition();
            ForgetEffectMaterial();
            _transition.sample = -1;
            _transition.timing = {};
            _transition.active = {};
            _sections.next = CurrentSection().Raw().nextSection;
            OnEnterTransitionState(TRANSITION_STATE::CleaningUp);
            // The call goes on from here. WaitingForNextMusic or HandingOver replaces CleaningUp
            // further down, and it stays only if the next music is let go, in which case it leads
            // back to Idle.
            break;
        }
        default:
            break;
    }
    if (!next.CanPlay()) {
        OnEnterTransitionState(TRANSITION_STATE::WaitingForNextMusic);
        return ZOHT_OK;
    }
    const MabFile::Section nextSection = next.CurrentSection();
    // The entry is counted at the next music's rate and has to be turned into this one's: 22050 at
    // 44100 Hz is half a second, which is 24000 at 48000 Hz.
    const std::int32_t lead =
        next._sampleRate > 0
            ? Trunc(static_cast<double>(nextSection.Raw().entrySample) / next._sampleRate * _sampleRate)
            : 0;
    const auto sync = static_cast<SYNC_TYPE>(CurrentSection().Raw().syncType);
    SyncPointParam point;
    const ZohtStatus status = CalcSampleDelay(point, sync, lead);
    // When no point is left, the next music starts right away and its entry, one lead from now,
    // serves as the transition sample.
    if (status == kNoSyncPoint) {
        point = {.delay = 0, .currentSample = _sections.position, .targetSample = _sections.position + lead};
    } else if (status != ZOHT_OK) {
        // No sync point can be sought: this section has none of the kind, or no position has been read yet. Either
        // way the next music is let go as one that cannot start, so that this music is never held waiting on it.
        ForgetNextMusic();
        return status;
    }
    if (next.CorePlay(static_cast<float>(point.delay) / _sampleRate) != ZOHT_OK) {
        // One that cannot start (named with a section its record lacks, say) would fail again at every try, and
        // holding it would keep this music from its own sections for good. Like one that fails to load, it is let go.
        ForgetNextMusic();
        return ZOHT_REFUSED;
    }
    // As for a section, the next music's waiting voices make up for the mix that ran on since the position was read.
    std::int32_t now = point.currentSample;
    if (GetCurrentSample(now, CurrentSection(), _voices.current) == ZOHT_OK && now > point.currentSample) {
        for (const ZohtHandle handle : next._voices.current) {
            if (Voice* voice = VoiceManager::GetVoice(handle); voice != nullptr && voice->GetCurrentSample() < 0.0) {
                const double left = -voice->GetCurrentSample() - (now - point.currentSample);
                voice->SetSampleDelay(static_cast<int>(std::max(left, 0.0)));
            }
        }
    }
    _transition.sample = point.targetSample;
    _transition.timing = point.timing;
    // For a handover the active request describes the next music's section and rate, and
    // HandingOver takes from it when and how long this music fades out.
    _transition.active = {.section = next._sections.current,
                          .syncType = sync,
                          .startSample = 0,
                          .entrySample = nextSection.Raw().entrySample,
                          .fadeOut = nextSection.Raw().fadeOutTime,
                          .fadeOutOffset = nextSection.Raw().fadeOutOffset,
                          .sampleRate = next._sampleRate,
                          .curveType = static_cast<ENVELOPE_CURVE_TYPES>(nextSection.Raw().fadeCurve),
                          .valid = true};
    // The first check is made at once, in case the point already lies within the present pass of a
    // loop.
    UpdateRemainingLoopCount();
    OnEnterTransitionState(TRANSITION_STATE::HandingOver);
    return ZOHT_OK;
}

void Music::ForgetNextMusic() {
    // Cleared before Idle is entered, because Idle looks at this handle first and would otherwise
    // take up the same music again.
    _transition.nextMusic = 0;
    if (_transition.state == TRANSITION_STATE::WaitingForNextMusic) {
        OnEnterTransitionState(TRANSITION_STATE::Idle);
    }
}

}  // namespace QARN::Sd::Vesk
