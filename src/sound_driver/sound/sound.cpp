/*
 * Drives a sound from Ready through waiting, playing and stopping to Ended. Play() starts it at
 * once or leaves it waiting, and Update() then tries again until CorePlay() may create the
 * sequences. Stop() and Suspend() usually just set fades; Update() moves these and acts on the
 * sequences once the sound is silent. Initialize() and Finalize() take and give back the bank
 * reference, so they must be paired.
 */
#include "sound_driver/sound/sound.h"

#include "sound_driver/control/macro_manager.h"

namespace QARN::Sd::Driver {

void Sound::Initialize(const INIT_PARAM& param) {
    _bankHandle = param.bank.GetHandle();
    _options = param.options;
    _parentTrack = param.parentTrack;
    _record = param.record;
    param.bank.AddRef();
    _state = State::Ready;
    InitializeParameters();
}

// The macro runs first, while the reference still holds the bank. A placeholder can't get past
// CanPlay() and so has had no OnStart; it gets no OnEnd either.
void Sound::Finalize() {
    MacroManager::ExecuteMacro(*this, MACRO_TIMING_TYPES::Finalize);
    Bank* bank = GetParentBank();
    bank->ResetActiveSound(*this);
    bank->RemoveRef();
    if (_options.callback != nullptr && !IsPlaceholder()) {
        _options.callback->OnEnd(_options.userData);
    }
}

void Sound::Update(float seconds) {
    if (_state == State::None || _state == State::Ready || _state == State::Ended) {
        return;
    }
    DropEndedSequences();
    // A waiting sound has no sequences yet, so an empty list must not end it. Stopping ends it
    // even where EndsWithoutSequences() is false.
    if (_sequences.Count() == 0 && !IsWaiting() && (_state == State::Stopping || EndsWithoutSequences())) {
        _state = State::Ended;
        return;
    }
    if (UpdateSuspension(seconds)) {
        UpdateParameters(seconds);
        if (!IsWaiting()) {
            _elapsedTime += seconds;
        }
    }
    if (IsWaiting() && CanPlay()) {
        CorePlay();
    }
    if (_suspendState == SuspendState::FadingOut && _inherited.suspendFade.GetValue() <= 0.0f) {
        SuspendSequences();
    }
    if (_state == State::Stopping && !(GetVolume() > 0.0f)) {
        StopSequences();
    }
}

ZohtStatus Sound::Play(float fadeSeconds, float startSeconds, int curveIndex) {
    if (_state != State::Ready) {
        return ZOHT_REFUSED;
    }
    _inherited.playFade.SetTarget(1.0f, fadeSeconds, curveIndex);
    _inherited.startOffset = startSeconds > 0.0f ? startSeconds : 0.0f;
    if (CanPlay()) {
        return CorePlay();
    }
    _state = State::WaitingToPlay;
    return ZOHT_OK;
}

void Sound::Stop(float fadeSeconds, int curveIndex) {
    if (!IsAlive()) {
        return;
    }
    MacroManager::ExecuteMacro(*this, MACRO_TIMING_TYPES::Stop);
    _state = State::Stopping;
    // No fade here: the sequences finish their current pass and play out, and the sound ends after
    // them.
    if (_record.StopReleasesLoops()) {
        ForEachSequence([](Sequence& sequence) { sequence.LoopRelease(); });
        return;
    }
    if (_record.HasOwnStopFade()) {
        fadeSeconds = _record.Raw().stopFadeTime;
    }
    _inherited.playFade.SetTarget(0.0f, fadeSeconds, curveIndex);
    if (fadeSeconds <= 0.0f || _suspendState == SuspendState::Suspended) {
        StopSequences();
    }
}

// Stop() returns early on a sound that is already stopping, and may only release the loops, so the
// sequences are stopped here as well.
void Sound::Cut() {
    Stop(0.0f, kNoCurve);
    StopSequences();
}

void Sound::Suspend(float fadeSeconds, int curveIndex) {
    // Suspensions nest: after two of them, only the second Resume() acts.
    if (_suspendCount++ > 0) {
        return;
    }
    _inherited.suspendFade.SetTarget(0.0f, fadeSeconds, curveIndex);
    if (_record.UsesSuspendTimer()) {
        if (_suspendTimer.IsActive()) {
            ResumeSequences();
        }
        // The timer climbs to the length of the fade while the fade runs, and Resume() counts it
        // back down. After a full 2 s fade the sequences return 2 s after Resume().
        _suspendTimer.SetTarget(fadeSeconds, fadeSeconds);
    }
    if (fadeSeconds > 0.0f) {
        _suspendState = SuspendState::FadingOut;
    } else {
        SuspendSequences();
    }
}

void Sound::Resume(float fadeSeconds, int curveIndex) {
    if (_suspendCount == 0 || --_suspendCount > 0) {
        return;
    }
    _inherited.suspendFade.SetTarget(1.0f, fadeSeconds, curveIndex);
    float silence = 0.0f;
    if (_record.UsesSuspendTimer()) {
        silence = _suspendTimer.GetValue();
        _suspendTimer.SetTarget(0.0f, silence);
    }
    if (!(silence > 0.0f)) {
        ResumeSequences();
    } else if (_suspendState == SuspendState::FadingOut) {
        // The sequences still run during the fade; they are now held until the timer reaches zero
        // in UpdateSuspension().
        SuspendSequences();
    }
}

bool Sound::CanPlay() const {
    const Bank* bank = GetParentBank();
    return HasRecord() && bank != nullptr && bank->CanStart(*this);
}

void Sound::CreateSequences() {
    for (int index = 0; index < EntryCount(); ++index) {
        CreateSequence(Entry(index));
    }
}

ZohtStatus Sound::CreateSequence(const SabFile::Sequence& record) {
    if (!IsAlive() || _sequences.Count() == kMaxSequences) {
        return ZOHT_REFUSED;
    }
    Sequence* sequence = SequenceManager::CreateSequence(GetHandle(), record);
    if (sequence == nullptr) {
        return ZOHT_REFUSED;
    }
    _sequences.Add(sequence->GetHandle());
    // Must come before Play(), so that the sequence starts with the sound's parameters.
    HandDownParameters(*sequence);
    const bool startsWithTheSound = _state == State::Ready || _state == State::WaitingToPlay;
    return sequence->Play(startsWithTheSound ? _inherited.startOffset : 0.0f, _startDelay);
}

SabFile::Sequence Sound::Entry(int index) const {
    return GetParentBank()->GetSabFile().GetSequenceChunk().Get(_record.GetSequenceInfo(index).sequenceIndex);
}

// ZOHT_OK doesn't mean that the sound started: go stays false after a cancelling macro or while
// the sound must wait, and PrepareToPlay() has then set the state.
ZohtStatus Sound::CorePlay() {
    bool go = false;
    const ZohtStatus status = PrepareToPlay(go);
    if (go) {
        CreateSequences();
        _state = State::Playing;
        if (_options.callback != nullptr) {
            _options.callback->OnStart(_options.userData);
        }
    }
    return status;
}

// ForEachSequence() passes over handles that no longer resolve, so the copy holds just the live
// ones in their old order.
void Sound::DropEndedSequences() {
    decltype(_sequences) live;
    ForEachSequence([&live](const Sequence& sequence) { live.Add(sequence.GetHandle()); });
    _sequences = live;
}

bool Sound::UpdateSuspension(float seconds) {
    const bool timerRan = _suspendState != SuspendState::Running && _suspendTimer.Advance(seconds);
    // The count tells the countdown after Resume() from the climb during a suspension.
    if (timerRan && _suspendTimer.GetValue() <= 0.0f && _suspendCount == 0) {
        ResumeSequences();
    }
    // A stopping sound goes on updating even when suspended, so that it can still reach its end.
    return _suspendState != SuspendState::Suspended || _state == State::Stopping;
}

void Sound::StopSequences() const {
    ForEachSequence([](Sequence& sequence) { sequence.Stop(); });
}

void Sound::SuspendSequences() {
    ForEachSequence([](Sequence& sequence) { sequence.Suspend(); });
    _suspendState = SuspendState::Suspended;
}

void Sound::ResumeSequences() {
    ForEachSequence([](Sequence& sequence) { sequence.Resume(); });
    _suspendState = SuspendState::Running;
}

}  // namespace QARN::Sd::Driver
