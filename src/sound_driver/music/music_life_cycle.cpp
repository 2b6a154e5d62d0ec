// A music's life: from its record to its voices, playing, stopping, suspending, and the order of work in an update.

#include <cmath>

#include "sound_driver/banks/bank.h"
#include "sound_driver/control/macro_manager.h"
#include "sound_driver/mixer/voice_manager.h"
#include "sound_driver/music/music.h"

namespace QARN::Sd::Vesk {
namespace {

using Driver::Voice;
using Driver::VoiceManager;

// CheckVersion compares these with the version of a section's and a mode's record: a section of
// version 6 is refused, one of version 7 passes.
constexpr std::uint8_t kOldestPlayableSection = 7;
constexpr std::uint8_t kOldestPlayableMode = 2;

// A suspended voice counts as sounding, because Update ends a music past its end once none of its
// voices sounds, and a suspension must not look like that.
bool IsSounding(const Voice* voice) {
    return voice != nullptr &&
           (voice->GetState() == Voice::State::Playing || voice->GetState() == Voice::State::Suspended);
}

// A missing voice counts as ended, so CorePlayVoice passes over the layers that CoreCreateVoice
// left without a handle.
bool HasEnded(const Voice* voice) {
    return voice == nullptr || voice->IsFinished();
}

}  // namespace

Music::Music(ZohtHandle handle) : SoundBase(handle) {}

ZohtStatus Music::Initialize(const INIT_PARAM& param) {
    _bankHandle = param.bank;
    _options = {nullptr, param.userData, param.port};
    _record = param.record;
    _callback = param.callback;
    _musicIndex = param.musicIndex;
    // Without a record the sample rate stays 0 and no version is checked here; Start then only
    // remembers what was asked of it.
    if (HasRecord()) {
        _sampleRate = _record.GetSampleRate();
        if (CheckVersion() != ZOHT_OK) {
            return kRecordTooOld;
        }
    }
    Driver::Bank* bank = GetParentBank();
    if (bank == nullptr) {
        return ZOHT_REFUSED;
    }
    // Taken after the last check that can refuse, so a refused Initialize holds no reference.
    // Finalize gives this one back.
    bank->AddRef();
    _state = State::Ready;
    return ZOHT_OK;
}

// Looks only at the current section and at mode A. When Initialize calls it both indices are still
// 0, so the first section and the first mode stand for the whole record.
ZohtStatus Music::CheckVersion() const {
    if (CurrentSection().Raw().version < kOldestPlayableSection ||
        _record.GetMode(_modes.a).Raw().version < kOldestPlayableMode) {
        return ZOHT_REFUSED;
    }
    return ZOHT_OK;
}

// The macro runs first, while the streams and the bank reference are still held; the streams go
// before the reference that Initialize took.
void Music::Finalize() {
    Driver::MacroManager::ExecuteMacro(*this, MACRO_TIMING_TYPES::Finalize);
    ReleaseStreams();
    if (Driver::Bank* bank = GetParentBank()) {
        bank->ResetActiveSound(*this);
        bank->RemoveRef();
    }
    if (_callback != nullptr) {
        _callback->OnRelease(_options.userData);
    }
    _timingCallbacks = {};
}

// Only notes the request when the music cannot play yet: Update calls CorePlay once CanPlay holds.
// The section index is not checked here; CorePlay refuses a section that has no record.
ZohtStatus Music::PlayFrom(int section, int mode, float fadeInSeconds, double seekSeconds) {
    if (_state != State::Ready) {
        return ZOHT_REFUSED;
    }
    _faders.playFade.SetTarget(1.0f, fadeInSeconds);
    _sections.current = section;
    _start.kind = PlayFromKind::Seconds;
    _start.seekSeconds = seekSeconds;
    _modes.a = _modes.b = mode;
    _modes.blendAmount = 0.0f;
    if (CanPlay()) {
        return CorePlay(0.0f);
    }
    _state = State::WaitingToPlay;
    return ZOHT_OK;
}

ZohtStatus Music::PlayFrom(Timing timing, float fadeInSeconds, int section, int mode) {
    if (_state != State::Ready) {
        return ZOHT_REFUSED;
    }
    _sections.current = section;
    _start.kind = PlayFromKind::Timing;
    _start.seekTiming = timing;
    // The fade is only stored, unlike in the variant by seconds; CorePlay starts it when the
    // voices are about to begin.
    _start.timingFadeIn = fadeInSeconds;
    _modes.a = _modes.b = mode;
    _modes.blendAmount = 0.0f;
    if (CanPlay()) {
        return CorePlay(0.0f);
    }
    _state = State::WaitingToPlay;
    return ZOHT_OK;
}

// Accepts WaitingToPlay as well as Ready, since Update calls it again with the remembered method
// once the record is there. The index can only be checked against the record, so without one any
// index is kept for later.
ZohtStatus Music::Start(int startMethod) {
    if (_state != State::Ready && _state != State::WaitingToPlay) {
        return ZOHT_REFUSED;
    }
    if (!HasRecord()) {
        _start.pendingStartMethod = startMethod;
        _state = State::WaitingToPlay;
        return ZOHT_OK;
    }
    if (startMethod < 0 || startMethod >= _record.Raw().startMethodCount) {
        return ZOHT_REFUSED;
    }
    // Must be cleared before PlayFrom. If PlayFrom has to wait, a method still pending would make
    // Update call Start again instead of going on to CorePlay.
    _start.pendingStartMethod = -1;
    const MAB_START_METHOD method = _record.GetStartMethod(startMethod);
    // PlayFrom refuses every state but Ready, and a deferred start arrives here in WaitingToPlay.
    _state = State::Ready;
    switch (method.kind) {
        case MAB_START_METHOD::FromSeconds:
            return PlayFrom(method.section, method.mode, method.fadeIn, method.seek);
        case MAB_START_METHOD::FromStart:
            return PlayFrom(method.section, method.mode, 0.0f, 0.0);
        case MAB_START_METHOD::FromTiming:
            // For this kind the bits of the seek field are a packed timing, not a number of
            // seconds, so they are reinterpreted and not converted.
            return PlayFrom(Timing::FromFile(std::bit_cast<MAB_TIMING>(method.seek)), method.fadeIn, method.section,
                            method.mode);
        default:
            return ZOHT_REFUSED;
    }
}

// The two value fields change meaning with the kind: value16 is a fade in seconds for Stop, a
// section index in its first byte for GoToSection, and the send fade for ReverbEnd. An unknown
// kind still stops the music at once but reports a refusal, whereas an index out of range leaves
// it playing.
ZohtStatus Music::End(int endMethod) {
    if (endMethod < 0 || endMethod >= _record.Raw().endMethodCount) {
        return ZOHT_REFUSED;
    }
    const MAB_END_METHOD method = _record.GetEndMethod(endMethod);
    switch (method.kind) {
        case MAB_END_METHOD::Stop:
            CoreStop(method.value16,
                     static_cast<ENVELOPE_CURVE_TYPES>(std::bit_cast<std::array<std::uint8_t, 4>>(method.value20)[0]));
            return ZOHT_OK;
        case MAB_END_METHOD::GoToSection:
            return SetNextSection(std::bit_cast<std::array<std::uint8_t, 4>>(method.value16)[0]);
        case MAB_END_METHOD::ReverbEnd:
            return CoreReverbEnd(method.bus, method.value16, method.value20);
        default:
            CoreStop(0.0f, ENVELOPE_CURVE_TYPES::Linear);
            return ZOHT_REFUSED;
    }
}

double Music::StartSecondsOfRequest() const {
    if (_start.kind == PlayFromKind::Timing) {
        MeterInfo info;
        // A timing that falls on sample 96000 at a rate of 48000 gives 2.0 seconds.
        return static_cast<double>(GetSampleFromTiming(_sections.current, _start.seekTiming, info)) / _sampleRate;
    }
    return _start.seekSeconds;
}

// Builds everything before anything sounds: voices are created, mode and parameters are pushed to
// them and the grid is placed, and only then are they played. Played earlier, the voices could
// begin with values that are not yet this music's. The state becomes Playing, and OnPlay is sent,
// only when all of that succeeded.
ZohtStatus Music::CorePlay(float extraDelaySeconds) {
    const MabFile::Section section = CurrentSection();
    if (!section) {
        return ZOHT_REFUSED;
    }
    bool go = false;
    // PrepareToPlay may hold the start back without an error, so the flag decides and its status
    // is handed on as it is.
    if (const ZohtStatus status = PrepareToPlay(go); !go) {
        return status;
    }
    const double startSeconds = std::max(StartSecondsOfRequest(), 0.0);
    if (_start.kind == PlayFromKind::Timing) {
        _faders.playFade.SetTarget(1.0f, _start.timingFadeIn);
    }
    // The bound keeps the conversion to 32 bits defined for a very late seek; at 48000 it is
    // reached after about 44739 seconds. The fraction is cut off: 1.5 seconds give sample 72000.
    const auto startSample = static_cast<std::int32_t>(std::min(startSeconds * _sampleRate, 2147483647.0));
    StartAutomation(_faders.automation, _faders.automationIndex, section, startSample);

    if (const ZohtStatus status = CoreCreateVoice(section, _voices.current, startSeconds); status != ZOHT_OK) {
        return status;
    }
    _voices.currentCount = section.Raw().layerCount;
    _faders.blend = DynamicValue(0.0f);
    ReadModeSets(_sections.current, _modes.currentA, _modes.currentB);
    UpdateModeParams();
    PushAllParameters();
    StartGrid(startSample);

    _sections.next = section.Raw().nextSection;
    _sections.previous = _sections.current;
    _sections.loading = -1;
    _sections.loadingEffect = -1;
    _sections.loopCount = 0;
    _transition.state = TRANSITION_STATE::Started;
    _transition.nextMusic = 0;
    _modes.state = MODE_STATE::Stable;
    const ZohtStatus status =
        CorePlayVoice(section, _voices.current, startSeconds, static_cast<double>(_startDelay) + extraDelaySeconds);
    if (status != ZOHT_OK) {
        return status;
    }
    _state = State::Playing;
    if (_callback != nullptr) {
        _callback->OnPlay(_options.userData);
    }
    return ZOHT_OK;
}

// Chooses among three places. Between the first meter and the end, the grid takes the meter in
// force and its timing. At or past the end it gets a range without an end, and at or before the
// first meter the lead-in from 0 to that meter. In the last two cases both timings stay unset at
// bar -1.
void Music::StartGrid(std::int32_t startSample) {
    const MabFile::Section section = CurrentSection();
    _grid.just = _grid.near = {-1, 0, 0};
    _grid.meterIndex = -1;
    _grid.meter.Invalidate();
    const std::int32_t firstMeter = section.GetMeter(0).Raw().startSample;
    if (startSample > firstMeter && startSample < section.Raw().endSample) {
        int index = 0;
        // Finds the last meter that starts at or before the sample: with meters at 0, 48000 and
        // 96000, a start at 60000 stops at index 1. It relies on the meters being in ascending
        // order.
        while (index + 1 < section.Raw().meterCount && section.GetMeter(index + 1).Raw().startSample <= startSample) {
            ++index;
        }
        LoadMeter(index);
        _grid.just = _grid.near = _grid.meter.GetTimingFromSample(startSample);
    } else if (startSample >= section.Raw().endSample) {
        // Update takes an end of -1, together with no next section, to mean that only the voices'
        // tails are left.
        _grid.meter.SetRange(section.Raw().endSample, -1, _sampleRate);
    } else {
        _grid.meter.SetRange(0, firstMeter, _sampleRate);
    }
    _grid.previousJust = _grid.just;
    _grid.previousNear = _grid.near;
    _sections.position = startSample;
    _sections.hasPosition = false;
}

// Fills the set with voices that do not sound yet, each already moved to its place in its
// material. One failure stops those made so far and fails the whole section. The old handles are
// overwritten without being stopped, so the caller must have dealt with their voices.
ZohtStatus Music::CoreCreateVoice(const MabFile::Section& section, VoiceSet& handles, double seconds) {
    handles = {};
    Driver::Bank* bank = GetParentBank();
    if (bank == nullptr) {
        return ZOHT_REFUSED;
    }
    for (int layer = 0; layer < section.Raw().layerCount; ++layer) {
        const MAB_LAYER_HEADER record = section.GetLayer(layer).Raw();
        // A one-shot layer loops only in a section that does not loop on itself, and only if its
        // record's version is not 0 and the flag is clear. In a section that loops on itself it
        // plays once, and UpdateNonLoopVoiceReplay brings it back each round.
        const bool oneShotLoops = !section.LoopsOnItself() && record.version != 0 &&
                                  (record.layerFlags & MAB_LAYER_HEADER::kLoopsToTransition) == 0;
        const bool loop = record.loopKind != MAB_LAYER_HEADER::OneShot || oneShotLoops;
        // With a layer offset of 24000 at 48000, a start at 2.0 seconds begins 1.5 seconds into
        // the material. A start at 0.25 gives 0 here, and CorePlayVoice waits out the remaining
        // quarter second.
        const double into = std::max(0.0, seconds - static_cast<double>(record.startOffset) / _sampleRate);
        ZohtHandle handle = 0;
        const ZohtStatus status = VoiceManager::CreateVoice(
            handle, {*this, *bank, bank->GetMaterial(record.materialIndex), static_cast<float>(into), loop});
        Voice* voice = VoiceManager::GetVoice(handle);
        if (status == ZOHT_OK && voice != nullptr && voice->IsFinished()) {
            // Its material ends before the place asked for: this layer stays silent, the others go on.
            continue;
        }
        if (status != ZOHT_OK || voice == nullptr) {
            if (voice != nullptr) {
                voice->Stop();
            }
            // This layer's handle is not in the set yet, which is why its voice was stopped
            // separately and only the layers before it are counted.
            StopVoices(handles, layer);
            return status != ZOHT_OK ? status : ZOHT_REFUSED;
        }
        handles[layer] = handle;
    }
    return ZOHT_OK;
}

// Turns each layer's offset into a wait. At 48000, an offset of 24000 and a start at 0.25 seconds
// leave 12000 samples, and a delay of 0.1 seconds makes it 16800.
ZohtStatus Music::CorePlayVoice(const MabFile::Section& section, VoiceSet& handles, double startSeconds,
                                double delaySeconds) {
    for (int layer = 0; layer < section.Raw().layerCount; ++layer) {
        Voice* voice = VoiceManager::GetVoice(handles[layer]);
        if (HasEnded(voice)) {
            continue;
        }
        const std::int64_t offset = section.GetLayer(layer).Raw().startOffset;
        const auto into = static_cast<std::int64_t>(std::trunc(_sampleRate * startSeconds));
        std::int64_t delay = offset - into;
        if (startSeconds > 0.0) {
            // Past its offset a layer has already been moved into its material. Offset 24000 and a
            // start at 1.0 second give -24000, which left as it is would swallow a common delay of
            // 0.5 seconds and start the layer too early.
            delay = std::max<std::int64_t>(delay, 0);
        }
        // A stream that sought to a block's start begins that many samples early; it starts as much sooner.
        if (StreamingParent() != nullptr) {
            delay -= voice->GetSeekPreRoll();
        }
        // The delay was counted in samples before it became seconds: the nearest sample is that count, where a
        // truncation would start the voice a sample early whenever the seconds came out a shade short.
        delay += std::llround(_sampleRate * delaySeconds);
        voice->SetSampleDelay(static_cast<int>(std::clamp<std::int64_t>(delay, 0, 0x7FFFFFFF)));
        voice->SetPanning(GetPanning());
        if (voice->Play() != ZOHT_OK) {
            // The voice that failed is already in the set, so it is counted too.
            StopVoices(handles, layer + 1);
            return ZOHT_REFUSED;
        }
    }
    return ZOHT_OK;
}

// Clears the handles as well, unlike StopAllVoices, which leaves them in place.
void Music::StopVoices(VoiceSet& handles, int count) {
    for (int layer = 0; layer < std::min(count, kMaxLayers); ++layer) {
        if (Voice* voice = VoiceManager::GetVoice(handles[layer])) {
            voice->Stop();
        }
        handles[layer] = 0;
    }
}

void Music::StopAllVoices() {
    for (int index = 0; index < 2 * kMaxLayers + 2; ++index) {
        if (Voice* voice = GetVoiceAt(index)) {
            voice->Stop();
        }
    }
}

// Indices 0 to 7 are the current layers, 8 to 15 the other section's, 16 and 17 the effects. The
// loops that stop, suspend and resume run to the same bound, so a new voice slot must be added to
// them too.
Voice* Music::GetVoiceAt(int index) const {
    const auto find = [](ZohtHandle handle) { return VoiceManager::GetVoice(handle); };
    if (index < 0) {
        return nullptr;
    }
    if (index < kMaxLayers) {
        return find(_voices.current[index]);
    }
    if (index < 2 * kMaxLayers) {
        return find(_voices.other[index - kMaxLayers]);
    }
    if (index == 2 * kMaxLayers) {
        return find(_voices.effect);
    }
    return index == 2 * kMaxLayers + 1 ? find(_voices.modeEffect) : nullptr;
}

// Asks only the current section's layers; an effect or a voice of the other section does not keep
// the music alive.
bool Music::IsPlayingSomeVoice() const {
    for (const ZohtHandle handle : _voices.current) {
        if (IsSounding(VoiceManager::GetVoice(handle))) {
            return true;
        }
    }
    return false;
}

// Does nothing once the music is stopping, so a second stop cannot shorten a fade under way; Cut
// can. A suspended music ends at once, since its fade could not be heard.
void Music::CoreStop(float fadeSeconds, ENVELOPE_CURVE_TYPES curve) {
    if (_state == State::None || _state == State::Stopping || _state == State::Ended) {
        return;
    }
    Driver::MacroManager::ExecuteMacro(*this, MACRO_TIMING_TYPES::Stop);
    _faders.playFade.SetTarget(0.0f, fadeSeconds, curve);
    if (fadeSeconds <= 0.0f || _suspendState == SuspendState::Suspended) {
        StopAllVoices();
        _state = State::Ended;
    } else {
        _state = State::Stopping;
    }
}

void Music::Stop(float fadeSeconds, int /*curveIndex*/) {
    CoreStop(fadeSeconds, ENVELOPE_CURVE_TYPES::Linear);
}

void Music::Cut() {
    CoreStop(0.0f, ENVELOPE_CURVE_TYPES::Linear);
    // Repeated here because CoreStop returns early for a music that is already fading out.
    StopAllVoices();
    _state = State::Ended;
}

void Music::SuspendVoices() {
    for (int index = 0; index < 2 * kMaxLayers + 2; ++index) {
        if (Voice* voice = GetVoiceAt(index)) {
            voice->Suspend();
        }
    }
}

void Music::ResumeVoices() {
    for (int index = 0; index < 2 * kMaxLayers + 2; ++index) {
        if (Voice* voice = GetVoiceAt(index); voice != nullptr && voice->GetState() == Voice::State::Suspended) {
            voice->Resume();
        }
    }
}

// Suspensions are counted, and only the first one acts. With the record's own suspend fade, the
// timer climbs to the fade's length over that same time, so a finished fade of 2 seconds leaves 2
// in it, which Resume then uses as a length of silence.
void Music::Suspend(float fadeSeconds, int curveIndex) {
    if (_suspendCount <= 0) {
        _faders.suspendFade.SetTarget(0.0f, fadeSeconds, curveIndex);
        const bool ownFade = HasRecord() && _record.UsesOwnSuspendFade();
        // Suspended again while still silent after a resume, it holds that silence where it had got to, for the next
        // resume to count down from, and falls silent at once.
        const bool stillSilent = ownFade && _suspendTimer.IsActive();
        if (stillSilent) {
            _suspendTimer = DynamicValue(_suspendTimer.GetValue());
        } else if (ownFade) {
            _suspendTimer.SetTarget(fadeSeconds, fadeSeconds);
        }
        if (fadeSeconds > 0.0f && !stillSilent) {
            _suspendState = SuspendState::FadingOut;
        } else {
            SuspendVoices();
            _suspendState = SuspendState::Suspended;
        }
    }
    ++_suspendCount;
}

// Only the resume that matches the last open suspension acts; earlier ones just lower the count,
// and surplus ones leave it at 0.
void Music::Resume(float fadeSeconds, int curveIndex) {
    if (_suspendCount == 1) {
        _faders.suspendFade.SetTarget(1.0f, fadeSeconds, curveIndex);
        const float silence = HasRecord() && _record.UsesOwnSuspendFade() ? _suspendTimer.GetValue() : 0.0f;
        if (silence > 0.0f) {
            // It stays silent as long as its suspension took to fade, then comes back.
            _suspendTimer.SetTarget(0.0f, silence);
            // Resumed in the middle of the fade-out, the voices are held at once. The fader is
            // replaced so that the return rises from 0 and not from the level the fade had
            // reached.
            if (_suspendState == SuspendState::FadingOut) {
                SuspendVoices();
                _suspendState = SuspendState::Suspended;
                _faders.suspendFade = Driver::CurvedDynamicValue(0.0f);
                _faders.suspendFade.SetTarget(1.0f, fadeSeconds, curveIndex);
            }
        } else {
            // If the fade-out was still running, no voice is suspended yet and the fader simply
            // turns back up.
            ResumeVoices();
            _suspendState = SuspendState::Running;
        }
    }
    _suspendCount = std::max(_suspendCount - 1, 0);
}

// False while the music lies suspended and has no more to do in this update.
bool Music::UpdateSuspension(float seconds) {
    if (_suspendState == SuspendState::Running) {
        return true;
    }
    if (HasRecord() && _record.UsesOwnSuspendFade() && _suspendTimer.IsActive()) {
        _suspendTimer.Advance(seconds);
        // The count is tested because the same timer also runs while the music is being suspended;
        // only after the last resume does reaching 0 bring the voices back.
        if (_suspendTimer.GetValue() <= 0.0f && _suspendCount < 1) {
            ResumeVoices();
            _suspendState = SuspendState::Running;
            return true;
        }
    }
    if (_suspendState == SuspendState::FadingOut && _faders.suspendFade.GetValue() <= 0.0f) {
        SuspendVoices();
        _suspendState = SuspendState::Suspended;
    }
    // A stopping music goes on even while suspended, so that its parameters are still updated.
    return _suspendState != SuspendState::Suspended || _state == State::Stopping;
}

// Gives each one-shot layer of a self-looping section a new voice once the last one is gone, timed
// to the layer's next offset.
void Music::UpdateNonLoopVoiceReplay() {
    const MabFile::Section section = CurrentSection();
    Driver::Bank* bank = GetParentBank();
    const int loopLength = section.LoopLength();
    if (!section.LoopsOnItself() || bank == nullptr || loopLength <= 0) {
        return;
    }
    for (int layer = 0; layer < section.Raw().layerCount; ++layer) {
        const MAB_LAYER_HEADER record = section.GetLayer(layer).Raw();
        if (record.loopKind != MAB_LAYER_HEADER::OneShot || VoiceManager::GetVoice(_voices.current[layer]) != nullptr) {
            continue;
        }
        ZohtHandle handle = 0;
        if (VoiceManager::CreateVoice(handle, {*this, *bank, bank->GetMaterial(record.materialIndex), 0.0f, true}) !=
            ZOHT_OK) {
            continue;
        }
        Voice* voice = VoiceManager::GetVoice(handle);
        voice->EnableLoop(false);
        std::int32_t position = 0;
        // The place is read from the layers that still play. If they give none, the new voice is
        // dropped and the slot stays empty, so the next update tries again.
        if (GetCurrentSample(position, section, _voices.current) != ZOHT_OK) {
            voice->Stop();
            continue;
        }
        // Samples until the offset comes round. With a loop of 96000 and an offset of 24000,
        // position 10000 gives 14000, and position 30000 gives 90000, which is the offset in the
        // next round. The second remainder keeps the result from being negative.
        const std::int64_t delay =
            ((std::int64_t{loopLength} + record.startOffset - position) % loopLength + loopLength) % loopLength;
        voice->SetSampleDelay(static_cast<int>(delay));
        voice->SetPanning(GetPanning());
        voice->Play();
        _voices.current[layer] = handle;
    }
}

// State first, parameters last, so that a section or mode change made in this update is already in
// force when the values are pushed.
void Music::Update(float seconds) {
    switch (_state) {
        case State::None:
        case State::Ready:
        case State::Ended:
            return;
        case State::WaitingToPlay:
        case State::WaitingForCategory:
        case State::WaitingForBank:
            if (CanPlay()) {
                if (_start.pendingStartMethod >= 0) {
                    Start(_start.pendingStartMethod);
                    return;
                }
                CorePlay(0.0f);
            } else if (TryLoad() < 0) {
                _state = State::Ended;
                return;
            } else if (_start.pendingStartMethod >= 0 && HasRecord()) {
                Start(_start.pendingStartMethod);
                return;
            }
            break;
        case State::Playing: {
            TakeSampleCallbacks();
            // Nothing follows and the grid has run out: transitions and timing are left alone, and
            // the music lasts until its current layers fall silent.
            const bool pastEnd = _sections.next < 0 && _grid.meter.endSample == -1;
            if (pastEnd) {
                if (!IsPlayingSomeVoice()) {
                    StopAllVoices();
                    _state = State::Ended;
                    return;
                }
                std::int32_t position = 0;
                if (GetCurrentSample(position, CurrentSection(), _voices.current) == ZOHT_OK) {
                    _sections.position = position;
                }
            } else {
                UpdateNonLoopVoiceReplay();
                UpdateTransition();
                // The transition can end the music, and so can the timing below; the rest must
                // then not run on a music that is no longer playing.
                if (_state != State::Playing) {
                    return;
                }
                UpdateTiming();
                if (_state != State::Playing) {
                    return;
                }
                UpdateTimingCallback();
            }
            UpdateModeState();
            UpdateAutomation();
            if (_reverbEnd.active) {
                UpdateReverbEnd();
            }
            break;
        }
        case State::Stopping:
            if (GetVolume() <= 0.0f) {
                StopAllVoices();
                _transition.pending = {};
                _state = State::Ended;
                return;
            }
            break;
    }
    if (!UpdateSuspension(seconds) || !HasRecord()) {
        return;
    }
    UpdateParameters(seconds);
    // Time spent waiting to play is not counted, nor time spent suspended unless the music is
    // stopping.
    if (_state == State::Playing || _state == State::Stopping) {
        _elapsedTime += seconds;
    }
}

}  // namespace QARN::Sd::Vesk
