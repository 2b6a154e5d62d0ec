/*
 * Plays phrases of a music bank in time with a running music, each on a voice of its own. The
 * manager makes an instrument from a bank's record, and Play then picks a material, creates the
 * voice and delays it so that its sync sample meets the grid point. From then on the setters
 * mostly move faders or set flags, and the manager's Update carries the changes to the voice.
 * Stopping only marks an instrument as ended: the same Update finalizes it, which gives up the
 * bank reference and calls OnEnd, and then destroys it.
 */
#include "sound_driver/music/instrument.h"

#include <cmath>
#include <utility>

#include "sound_driver/banks/bank_manager.h"
#include "sound_driver/control/macro_manager.h"
#include "sound_driver/foundation/handle_pool.h"
#include "sound_driver/mixer/voice_manager.h"
#include "sound_driver/music/music_manager.h"

namespace QARN::Sd::Vesk {
namespace {

using Driver::Voice;
using Driver::VoiceManager;

HandlePool<Instrument, HandleKind::Instrument, MemoryCategory::Music> instruments;
bool initialized = false;
int maxTracks = 0;

constexpr float kSemitonesPerOctave = 12.0f;
constexpr int kPercent = 100;

}  // namespace

Instrument::Instrument(ZohtHandle handle) : SoundBase(handle) {}

// Refuses before it takes the bank reference, so a refused instrument has none to give back;
// Finalize returns the one taken here.
ZohtStatus Instrument::Initialize(const INIT_PARAM& param) {
    _bankHandle = param.bank;
    _options = {param.callback, param.userData, SOUNDPORTTYPES::Default};
    _record = param.record;
    Driver::Bank* bank = GetParentBank();
    if (bank == nullptr || !_record) {
        return ZOHT_REFUSED;
    }
    bank->AddRef();
    _state = State::Ready;
    return ZOHT_OK;
}

// Must run once, while the instrument is still whole, as the bank and the callback are reached
// through its members. OnEnd comes even if the instrument was cut before it ever started.
void Instrument::Finalize() {
    if (Driver::Bank* bank = GetParentBank()) {
        bank->ResetActiveSound(*this);
        bank->RemoveRef();
    }
    if (_options.callback != nullptr) {
        _options.callback->OnEnd(_options.userData);
    }
}

bool Instrument::CanPlay() const {
    const Driver::Bank* bank = GetParentBank();
    return HasRecord() && bank != nullptr && bank->IsReady();
}

Voice* Instrument::GetVoice() const {
    return VoiceManager::GetVoice(_voice);
}

// Keeps the music, sync and pitch in members because the start may not happen in this call: Update
// calls CorePlay again while the instrument waits.
ZohtStatus Instrument::Play(ZohtHandle music, SYNC_TYPE sync, float semitones, float fadeInSeconds) {
    if (_state != State::Ready) {
        return ZOHT_REFUSED;
    }
    _music = music;
    // A new fader drops any earlier target, and the fade-in runs from the value reached so far.
    _faders.playFade = Driver::CurvedDynamicValue(_faders.playFade.GetValue());
    _faders.playFade.SetTarget(1.0f, fadeInSeconds);
    // Twelve semitones double the ratio: 12 gives 2.0, 0 gives 1.0 and -12 gives 0.5.
    _pitchRatio = std::exp2(static_cast<double>(semitones) / kSemitonesPerOctave);
    _sync = sync;
    return CorePlay();
}

ZohtStatus Instrument::LoopEnd() {
    Voice* voice = GetVoice();
    if (voice == nullptr || !voice->GetEnableLoop()) {
        return ZOHT_REFUSED;
    }
    return voice->EnableLoop(false);
}

ZohtStatus Instrument::CorePlay() {
    bool go = false;
    if (const ZohtStatus status = PrepareToPlay(go); !go) {
        return status;
    }
    const ZohtStatus status = CorePlayVoice();
    // The state and OnStart wait until the voice has really been told to play; a failed start
    // changes neither.
    if (status == ZOHT_OK) {
        _state = State::Playing;
        if (_options.callback != nullptr) {
            _options.callback->OnStart(_options.userData);
        }
    }
    return status;
}

int Instrument::ChooseMaterial(const Music& music) const {
    switch (_record.Raw().selectType) {
        case MAB_INSTRUMENT_HEADER::BySwitch:
            // The switch value goes in as whole percent, cut off rather than rounded: 0.255
            // becomes 25.
            return _record.ChooseMaterial(static_cast<int>(_switchValue * kPercent));
        case MAB_INSTRUMENT_HEADER::ByGrid: {
            // The first phrase for a bar's start, the second for any other place of the grid.
            SyncPointParam point;
            // The lead is 0 because it depends on the sync sample of an entry that is still to be
            // chosen. Beat 0, unit 0 gives entry 0; beat 2, unit 0 gives entry 1.
            music.CalcSampleDelay(point, _sync, 0);
            return point.timing.beat == 0 && point.timing.unit == 0 ? 0 : 1;
        }
        default:
            return _record.ChooseMaterial(0);
    }
}

ZohtStatus Instrument::CorePlayVoice() {
    const Music* music = MusicManager::GetMusic(_music);
    Driver::Bank* bank = GetParentBank();
    if (music == nullptr || bank == nullptr || music->GetSampleRate() <= 0) {
        return ZOHT_REFUSED;
    }
    const MAB_INSTRUMENT_MATERIAL_HEADER entry = _record.GetInstrumentMaterialAt(ChooseMaterial(*music));
    if (VoiceManager::CreateVoice(_voice, {*this, *bank, bank->GetMaterial(entry.materialIndex), 0.0f, true}) !=
        ZOHT_OK) {
        return ZOHT_REFUSED;
    }
    // Setters called before there was a voice reached only the members, so everything is handed
    // over here, before the voice plays.
    UpdateVolume();
    UpdatePitch();
    UpdateEnableLowpass();
    UpdateLowpassValue();
    UpdatePannings();
    // Material samples that pass for each sample of the music. A 48000 Hz material at ratio 1.0
    // against a 24000 Hz music gives 2.0, so a sync sample of 9600 needs a lead of 4800 music
    // samples.
    const double rate = static_cast<double>(entry.sampleRate) * _pitchRatio / music->GetSampleRate();
    SyncPointParam point;
    const auto lead = static_cast<std::int32_t>(rate > 0.0 ? std::trunc(entry.syncSample / rate) : 0.0);
    Voice* voice = GetVoice();
    if (const ZohtStatus status = music->CalcSampleDelay(point, _sync, lead); status != ZOHT_OK) {
        // The voice already exists, and no Play will follow for it.
        voice->Stop();
        return status;
    }
    // The delay counts from the position that the music's last update read; the mix may have run on since.
    std::int32_t now = point.currentSample;
    // A live position that can't be read, or that lies before the one already read, counts as no
    // progress, so the correction never lengthens the delay.
    const std::int32_t ranOn = music->ReadLivePosition(now) == ZOHT_OK ? std::max(now - point.currentSample, 0) : 0;
    // Turns music samples into material samples: at rate 2.0, a delay of 1000 with 100 run on
    // gives 1800. A point already passed gives 0, and the upper bound keeps the cast within int.
    voice->SetSampleDelay(static_cast<int>(std::clamp(std::trunc(rate * (point.delay - ranOn)), 0.0, 2147483647.0)));
    return voice->Play();
}

void Instrument::Update(float seconds) {
    switch (_state) {
        case State::None:
        case State::Ready:
        case State::Ended:
            return;
        case State::Playing:
            // The voice manager may have destroyed the finished voice already, so a handle that
            // finds nothing also means the end.
            if (const Voice* voice = GetVoice(); voice == nullptr || voice->IsFinished()) {
                _state = State::Ended;
                return;
            }
            break;
        case State::Stopping:
            // The faders advance further down, so this sees the value of the update before, whose
            // volume of 0 has already reached the voice.
            if (_faders.playFade.GetValue() <= 0.0f) {
                if (Voice* voice = GetVoice()) {
                    voice->Stop();
                }
                _state = State::Ended;
                return;
            }
            break;
        default:
            CorePlay();
            break;
    }
    if (_suspendState == SuspendState::FadingOut && _faders.suspendFade.GetValue() <= 0.0f) {
        if (Voice* voice = GetVoice()) {
            voice->Suspend();
        }
        _suspendState = SuspendState::Suspended;
    }
    // Leaves before the faders and the clock, so fades, pending flags and elapsed time all hold
    // still until Resume.
    if (_suspendState == SuspendState::Suspended) {
        return;
    }
    bool volume = std::exchange(_volumeDirty, false);
    for (Driver::CurvedDynamicValue* fader :
         {&_faders.volume, &_faders.playFade, &_faders.suspendFade, &_faders.macroVolume}) {
        // The `|=` always evaluates its right side; a short-circuiting `||` would leave later
        // faders standing once one had moved. The panning below does the same.
        volume |= fader->Advance(seconds);
    }
    if (volume) {
        UpdateVolume();
    }
    // If the fader moves, the flag is not read and stays set, which costs a further UpdatePitch
    // later but loses no change.
    if (_faders.pitch.Advance(seconds) || std::exchange(_pitchDirty, false)) {
        UpdatePitch();
    }
    bool panned = _faders.panAngle.Advance(seconds);
    panned |= _faders.panSpread.Advance(seconds);
    panned |= _faders.panHeight.Advance(seconds);
    if (panned) {
        UpdatePannings();
    }
    if (std::exchange(_lowpassSwitchDirty, false)) {
        UpdateEnableLowpass();
    }
    if (_faders.lowpass.Advance(seconds)) {
        UpdateLowpassValue();
    }
    if (_state == State::Playing || _state == State::Stopping) {
        _elapsedTime += seconds;
    }
}

void Instrument::Stop(float fadeSeconds, int curveIndex) {
    if (!IsAlive()) {
        return;
    }
    _faders.playFade.SetTarget(0.0f, fadeSeconds, curveIndex);
    // A suspended instrument would never finish a fade, since Update leaves before advancing it,
    // and without a voice there is nothing to fade.
    if (fadeSeconds <= 0.0f || _suspendState == SuspendState::Suspended || GetVoice() == nullptr) {
        Cut();
        return;
    }
    _state = State::Stopping;
}

// Neither finalizes nor calls back: the instrument stays in the pool until the manager's next
// Update.
void Instrument::Cut() {
    if (Voice* voice = GetVoice()) {
        voice->Stop();
    }
    _state = State::Ended;
}

void Instrument::Suspend(float fadeSeconds, int curveIndex) {
    // Suspensions are counted, and only the first acts: after two calls, the first Resume does
    // nothing and the second brings the sound back.
    if (_suspendCount++ > 0) {
        return;
    }
    _faders.suspendFade.SetTarget(0.0f, fadeSeconds, curveIndex);
    if (fadeSeconds > 0.0f) {
        _suspendState = SuspendState::FadingOut;
        return;
    }
    if (Voice* voice = GetVoice()) {
        voice->Suspend();
    }
    _suspendState = SuspendState::Suspended;
}

void Instrument::Resume(float fadeSeconds, int curveIndex) {
    if (_suspendCount == 0 || --_suspendCount > 0) {
        return;
    }
    _faders.suspendFade.SetTarget(1.0f, fadeSeconds, curveIndex);
    // If the fade-out was still running, the voice never stopped, and turning the fader round is
    // enough.
    if (Voice* voice = GetVoice(); voice != nullptr && voice->GetState() == Voice::State::Suspended) {
        voice->Resume();
    }
    _suspendState = SuspendState::Running;
}

void Instrument::SetCategoryVolume(float volume) {
    _categoryVolume = volume;
    // A category value has no fader to report a change, so the flag makes the next Update that
    // isn't suspended apply it.
    _volumeDirty = true;
}

void Instrument::SetCategoryPitch(float pitch) {
    _categoryPitch = pitch;
    _pitchDirty = true;
}

ZohtStatus Instrument::SetVolume(float volume, float seconds, int curveIndex) {
    // A NaN would spread through the product in GetVolume to the voice.
    if (std::isnan(volume)) {
        return ZOHT_REFUSED;
    }
    _faders.volume.SetTarget(volume, seconds, curveIndex);
    return ZOHT_OK;
}

ZohtStatus Instrument::SetPitch(float pitch, float seconds) {
    if (std::isnan(pitch)) {
        return ZOHT_REFUSED;
    }
    _faders.pitch.SetTarget(pitch, seconds);
    return ZOHT_OK;
}

void Instrument::SetPanning(const Panning& panning, float seconds) {
    _faders.panAngle.SetTarget(panning.angle, seconds);
    _faders.panSpread.SetTarget(panning.spread, seconds);
    _faders.panHeight.SetTarget(panning.height, seconds);
}

void Instrument::SetEnableLowpass(bool enable) {
    _lowpassOn = enable;
    _lowpassSwitchDirty = true;
}

ZohtStatus Instrument::SetLowpassValue(float value, float seconds) {
    if (std::isnan(value)) {
        return ZOHT_REFUSED;
    }
    _faders.lowpass.SetTarget(value, seconds);
    return ZOHT_OK;
}

float Instrument::GetVolume() const {
    // Each factor scales the others, so one at 0 silences the instrument: 0.5 volume, a play fade
    // of 0.5 and a category of 0.8 give 0.2.
    return _faders.volume.GetValue() * _faders.playFade.GetValue() * _faders.suspendFade.GetValue() *
           _faders.macroVolume.GetValue() * _categoryVolume;
}

float Instrument::GetPitch() const {
    return _faders.pitch.GetValue() * _categoryPitch * static_cast<float>(_pitchRatio);
}

Panning Instrument::GetPanning() const {
    return {_faders.panAngle.GetValue(), _faders.panSpread.GetValue(), _faders.panHeight.GetValue()};
}

void Instrument::UpdateVolume() {
    if (Voice* voice = GetVoice()) {
        voice->SetVolume(GetVolume());
    }
}

void Instrument::UpdatePitch() {
    if (Voice* voice = GetVoice()) {
        voice->SetPitch(GetPitch());
    }
}

void Instrument::UpdateEnableLowpass() {
    if (Voice* voice = GetVoice()) {
        voice->EnableLowpass(_lowpassOn);
    }
}

void Instrument::UpdateLowpassValue() {
    if (Voice* voice = GetVoice()) {
        voice->SetLowpassValue(GetLowpassValue());
    }
}

void Instrument::UpdatePannings() {
    if (Voice* voice = GetVoice()) {
        voice->SetPanning(GetPanning());
    }
}

// The manager -------------------------------------------------------------------------------------------------------

ZohtStatus InstrumentManager::Initialize(int maxInstrumentTracks) {
    Release();
    maxTracks = maxInstrumentTracks;
    const ZohtStatus status = instruments.Initialize(kInstruments);
    initialized = status == ZOHT_OK;
    return status;
}

void InstrumentManager::Release() {
    instruments.Release();
    initialized = false;
    maxTracks = 0;
}

bool InstrumentManager::IsInitialized() {
    return initialized;
}

void InstrumentManager::Update(float seconds) {
    // The state is tested right after the update, so an instrument that ends in this pass also
    // leaves the pool in it.
    instruments.DestroyIf([seconds](Instrument& instrument) {
        instrument.Update(seconds);
        if (instrument.GetState() != Driver::SoundBase::Status::Ended) {
            return false;
        }
        instrument.Finalize();
        return true;
    });
}

ZohtStatus InstrumentManager::CreateInstrument(ZohtHandle& handle, ZohtHandle bankHandle, int index, void* userData,
                                               Driver::SoundCallback* callback) {
    handle = 0;
    const Driver::Bank* bank = Driver::BankManager::GetBank(bankHandle);
    if (!initialized || bank == nullptr || bank->GetDataType() != Driver::Bank::DataType::Music ||
        bank->IsFinishing()) {
        return ZOHT_REFUSED;
    }
    const MabFile::Instrument record = bank->GetMabFile().GetInstrumentChunk().Get(index);
    Instrument* instrument = record ? instruments.Create() : nullptr;
    if (instrument == nullptr) {
        return ZOHT_REFUSED;
    }
    if (const ZohtStatus status = instrument->Initialize({bankHandle, record, userData, callback}); status != ZOHT_OK) {
        // Goes without Finalize, since no bank reference was taken and the callback should not
        // hear the end of an instrument the caller never got.
        instruments.Destroy(*instrument);
        return status;
    }
    handle = instrument->GetHandle();
    return ZOHT_OK;
}

Instrument* InstrumentManager::GetInstrument(ZohtHandle handle) {
    return instruments.Find(handle);
}

void InstrumentManager::StopAll() {
    for (Instrument* instrument : instruments) {
        instrument->Stop(0.0f, kNoCurve);
    }
}

void InstrumentManager::StopBelongBank(const Driver::Bank& bank, float fadeSeconds) {
    for (Instrument* instrument : instruments) {
        // A fading instrument keeps its reference to the bank until it is finalized, so the
        // reference outlasts this call.
        if (instrument->GetParentBankHandle() == bank.GetHandle()) {
            instrument->Stop(fadeSeconds, kNoCurve);
        }
    }
}

}  // namespace QARN::Sd::Vesk
