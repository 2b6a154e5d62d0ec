/*
 * Drives one driver sound from a place in the world, as a small state machine advanced by Update.
 * Each tick moves the fades on, has the kind compute panning from the pinned point, folds in
 * obstruction and doppler, and only then decides whether the driver sound should be created, kept
 * or stopped. What moved is gathered in a Changes record, so that Apply sends the driver just
 * those values. The range flag that PinAt leaves and the targets that ApplyObstruction stores are
 * inputs to Update, so both belong before it in a tick. Setters called before the sound exists
 * store their values, and Begin or Apply hands them over later.
 */
#include "sound_driver/positional/sound_object.h"

#include <algorithm>
#include <utility>

#include "sound_driver/banks/bank_manager.h"
#include "sound_driver/control/facade.h"
#include "sound_driver/control/music_controller.h"
#include "sound_driver/foundation/platform.h"
#include "sound_driver/sound/sound_base.h"

namespace QARN::Sd::Lay {
namespace {

constexpr float kAtOnce = 0.0f;

/// What a sound's record says of how it behaves in space.
struct SpatialFlags {
    bool restartInRange = false;
    bool playOutOfRange = false;

    // Shifts bind tighter than `&`, so the masks are 4 for restarting and 2 | 8 = 10 for playing
    // out of range. A record with soundFlags 6 sets both, and one with 8 sets only the second.
    explicit SpatialFlags(const SABSOUNDHEADER& record)
        : restartInRange((record.soundFlags & 1 << 2) != 0),
          playOutOfRange((record.soundFlags & (1 << 1 | 1 << 3)) != 0) {}
};

float Length3(const Math::Vector& v) {
    return std::sqrt(Math::Dot3(v, v));
}

}  // namespace

ZohtStatus SoundSourceObject::Initialize(ZohtHandle handle, const SOUNDOBJECTPARAM& param,
                                         Driver::SoundCallback* callback, void* userData) {
    _handle = handle;
    _userData = userData;
    _callback = callback;
    ZohtHandle bankHandle = param.bank;
    _soundIndex = param.soundIndex;
    if (bankHandle == 0) {
        if (param.soundId == -1) {
            return ZOHT_REFUSED;
        }
        // Without a bank handle the ID supplies both halves: the bank that holds the sound, and
        // the number within it. ZOHT_BY_NUMBER marks the stored value as a number rather than an
        // index.
        const auto id = static_cast<SoundId>(param.soundId);
        Driver::BankController found;
        Driver::Zoht::GetBankFromSoundID(found, id);
        bankHandle = found.GetHandle();
        _soundIndex = SoundNumberOf(id) | ZOHT_BY_NUMBER;
    }
    {
        // The lookup, the finishing test and AddRef share one lock, so the bank cannot change
        // state between being accepted and being referenced.
        const auto lock = LockDriver();
        Driver::Bank* bank = Driver::BankManager::GetBank(bankHandle);
        if (bank == nullptr || bank->IsFinishing()) {
            return ZOHT_REFUSED;
        }
        bank->AddRef();
    }
    _bankReferenced = true;
    _bank = Driver::BankController(bankHandle);
    // Runs after `_bank` is set, so a kind's override can already use the bank.
    InitializeKind(param);
    _state = State::Initialised;
    _createStage = CreateStage::WaitingForBank;
    return ZOHT_OK;
}

// The flag makes sure that the reference taken in Initialize is dropped at most once, and not at
// all if Initialize was refused before taking it. The bank is looked up again by handle because no
// pointer to it is kept.
void SoundSourceObject::Finalize() {
    if (_bankReferenced) {
        const auto lock = LockDriver();
        if (Driver::Bank* bank = Driver::BankManager::GetBank(_bank.GetHandle()); bank != nullptr) {
            bank->RemoveRef();
        }
        _bankReferenced = false;
    }
    if (_callback != nullptr) {
        _callback->OnEnd(_userData);
    }
}

// Only records the request and tells the callback. The driver sound is made by a later Update,
// once the bank is ready and the range allows it, so OnStart can come well before anything is
// heard.
ZohtStatus SoundSourceObject::Activate(float fadeInSeconds, float startSeconds) {
    if (_state != State::Initialised) {
        return ZOHT_REFUSED;
    }
    _fadeInSeconds = fadeInSeconds;
    _startSeconds = startSeconds;
    _state = State::Active;
    if (_callback != nullptr) {
        _callback->OnStart(_userData);
    }
    return ZOHT_OK;
}

// Does not finish the object itself. Stopping keeps StartIfDue from creating a sound, and
// FollowSound moves on to Finished when the driver reports that no sound is left, which lets a
// fade-out run to its end.
ZohtStatus SoundSourceObject::Destroy(float fadeSeconds) {
    _state = State::Stopping;
    if (_sound != 0) {
        _soundController.Stop(fadeSeconds);
    }
    return ZOHT_OK;
}

ZohtStatus SoundSourceObject::Suspend(float fadeSeconds) {
    // Suspensions nest: only the first one reaches the sound, and only the Resume that matches it
    // lets the sound go on. After two Suspends, the first Resume merely lowers the count from 2 to
    // 1. With no sound yet, `_suspended` alone holds back its creation.
    if (_suspendCount == 0) {
        if (_sound != 0) {
            _soundController.Suspend(fadeSeconds);
        }
        _suspended = true;
    }
    ++_suspendCount;
    return ZOHT_OK;
}

ZohtStatus SoundSourceObject::Resume(float fadeSeconds) {
    if (_suspendCount == 1) {
        if (_sound != 0) {
            _soundController.Resume(fadeSeconds);
        }
        _suspended = false;
    }
    // The clamp makes a Resume without a Suspend harmless: the count stays 0 instead of going to
    // -1, which would make the next Suspend miss its test for 0.
    _suspendCount = std::max(_suspendCount - 1, 0);
    return ZOHT_OK;
}

ZohtStatus SoundSourceObject::Update(float seconds) {
    {
        const auto lock = LockDriver();
        const Driver::Bank* bank = Driver::BankManager::GetBank(_bank.GetHandle());
        if (bank == nullptr || bank->IsFinishing()) {
            Destroy(kAtOnce);
        }
    }
    if (_state != State::Active && _state != State::Stopping) {
        return ZOHT_OK;
    }
    // The sound's record is read only when the bank is ready, and the curve is taken from it once.
    // A source under Held obstruction waits here, so it creates no sound until the mode changes.
    if (_createStage == CreateStage::WaitingForBank && _bank.IsReady() && _obstruction.mode != ObstructionMode::Held) {
        _curve = Parameters().record.param21;
        _createStage = CreateStage::Ready;
    }
    Changes changes;
    AdvanceFades(seconds, changes);
    if (const Listener* listener = ListenerManager::GetListener(); listener != nullptr) {
        Place(*listener, changes);
    }
    FollowObstruction(changes);
    // The flag is cleared as it is read, so one SetDopplerPitch causes one pitch update. Here and
    // in the next line the call stands left of `||`, since on the right it would be skipped
    // whenever a change was already noted.
    changes.pitch = std::exchange(_dopplerChanged, false) || changes.pitch;
    changes.pitch = _userPitch.Advance(seconds) || changes.pitch;
    const bool created = StartIfDue(changes);
    if (!FollowSound()) {
        return ZOHT_OK;
    }
    Apply(changes);
    if (created) {
        Begin();
    }
    return ZOHT_OK;
}

void SoundSourceObject::AdvanceFades(float seconds, Changes& changes) {
    changes.lowpass = _lowpass.Advance(seconds);
    // Both fades are advanced into locals first. Joined directly with `||`, the second would stand
    // still on every tick in which the first moved.
    const bool user = _userVolume.Advance(seconds);
    const bool obstruction = _obstructionVolume.Advance(seconds);
    changes.volume = user || obstruction;
}

void SoundSourceObject::Place(const Listener& listener, Changes& changes) {
    _distance = 0.0f;
    // Held leaves panning and distance volume as they were on the last placed tick, and so does a
    // negative answer from CalcPanning.
    if (_obstruction.mode == ObstructionMode::Held) {
        return;
    }
    LocalPanning panning;
    Math::Vector local;
    if (CalcPanning(listener, panning, local) < 0) {
        return;
    }
    _panning = panning;
    _distanceVolume = panning.volume;
    _distance = Length3(local);
    changes.pan = true;
    changes.volume = true;
    if (_obstruction.mode == ObstructionMode::DistanceLowpass && HasDistance() && _maxDistance > 0.0f) {
        // The low-pass value falls in a straight line with distance: at 30 of a maximum of 40 it
        // is 1 - 0.75 = 0.25, and from 40 onward it is 0.
        _lowpass.SetTarget(std::max(0.0f, 1.0f - _distance / _maxDistance), kAtOnce);
        changes.lowpass = true;
    }
}

// Steers the volume and low-pass fades toward what the mode asks for. DistanceLowpass and Held are
// left out on purpose of the branches: Place sets the low-pass for the first, and the second keeps
// its current values.
void SoundSourceObject::FollowObstruction(Changes& changes) {
    const auto fadeTo = [&](DynamicValue& value, float target, bool& changed) {
        // Comparing with the target, not the current value, lets a running fade continue;
        // otherwise each tick would start it afresh. The fades were already advanced this tick, so
        // a change without fade time has to be flagged here to reach Apply.
        if (value.Target() != target) {
            value.SetTarget(target, _obstruction.fadeTime);
            changed = changed || _obstruction.fadeTime <= 0.0f;
        }
    };
    if (_obstruction.mode == ObstructionMode::None) {
        fadeTo(_obstructionVolume, 1.0f, changes.volume);
        fadeTo(_lowpass, 1.0f, changes.lowpass);
    } else if (_obstruction.mode == ObstructionMode::Obstructed) {
        fadeTo(_obstructionVolume, _obstruction.volumeTarget, changes.volume);
        fadeTo(_lowpass, _obstruction.lowpassTarget, changes.lowpass);
    }
}

// Music is created whatever the range. Other sounds must be audible: with restartInRange the stage
// stays Ready and the test is repeated every tick, while without it the single chance is used up,
// as the stage becomes Created with no sound made.
bool SoundSourceObject::StartIfDue(Changes& changes) {
    if (_createStage != CreateStage::Ready || _suspended || _state == State::Stopping) {
        return false;
    }
    const SpatialFlags flags(Parameters().record);
    const bool audible = _inRange || flags.playOutOfRange || GetPlayOutOfRange();
    if (!IsMusicBank()) {
        if (flags.restartInRange && !audible) {
            return false;
        }
        _createStage = CreateStage::Created;
        if (!audible) {
            return false;
        }
    }
    _createStage = CreateStage::Created;
    Driver::SoundController sound;
    if (_bank.CreateSound(sound, _soundIndex, {}) != ZOHT_OK || sound.GetHandle() == 0) {
        _state = State::Finished;
        return false;
    }
    _sound = sound.GetHandle();
    _soundController = sound;
    // A new sound has received nothing yet, so everything is marked as changed and Apply sends the
    // full set before Begin starts playback.
    changes = {.volume = true, .pitch = true, .pan = true, .lowpass = true};
    return true;
}

// Matches the object's state to what the driver reports. Music and sounds without restartInRange
// finish when their driver sound is gone. A restartInRange sound that leaves the range is stopped,
// with the fade-in time as its fade-out, and goes back to Ready so that StartIfDue can create
// another on return.
bool SoundSourceObject::FollowSound() {
    const ZohtSoundState state = _soundController.GetState();
    if (state == ZOHT_SOUND_NONE && _state == State::Stopping) {
        _state = State::Finished;
    }
    if (_createStage != CreateStage::Created) {
        return true;
    }
    const SpatialFlags flags(Parameters().record);
    if (IsMusicBank() || !flags.restartInRange) {
        if (state == ZOHT_SOUND_NONE) {
            _state = State::Finished;
        }
        return true;
    }
    if (!_inRange && !flags.playOutOfRange && !GetPlayOutOfRange()) {
        _soundController.Stop(_fadeInSeconds);
        _createStage = CreateStage::Ready;
        return false;
    }
    return true;
}

void SoundSourceObject::Apply(const Changes& changes) {
    if (!SoundExists()) {
        return;
    }
    if (changes.volume) {
        // Clamped only after multiplying, so a user volume above 1 can make up for distance: 2.0 *
        // 0.5 * 0.9 gives 0.9.
        const float volume = _userVolume.GetValue() * _obstructionVolume.GetValue() * _distanceVolume;
        _soundController.SetVolume(std::clamp(volume, 0.0f, 1.0f), kAtOnce);
    }
    if (changes.pitch) {
        _soundController.SetPitch(std::clamp(_userPitch.GetValue() * _dopplerPitch, kMinPitch, kMaxPitch), kAtOnce);
    }
    if (changes.pan) {
        _soundController.SetPanning({.angle = _panning.angle, .spread = _panning.spread, .height = _panning.height},
                                    kAtOnce);
        _soundController.SetDistance(_distance);
        if (_maxDistance > 0.0f) {
            _soundController.SetAudibleDistanceRate(_distance / _maxDistance);
            float outer = 0.0f;
            // The outer rate covers only the stretch between the two distances. With a minimum of
            // 10 and a maximum of 50, a distance of 30 gives (30 - 10) / 40 = 0.5, while the
            // audible rate is 30 / 50 = 0.6. The second test keeps the divisor above zero.
            if (_distance > _minDistance && _maxDistance > _minDistance) {
                outer = std::clamp((_distance - _minDistance) / (_maxDistance - _minDistance), 0.0f, 1.0f);
            }
            _soundController.SetOuterDistanceRate(outer);
        }
    }
    if (changes.lowpass) {
        _soundController.SetEnableLowpass(true);
        _soundController.SetLowpassValue(std::clamp(_lowpass.GetValue(), 0.0f, 1.0f), kAtOnce);
    }
}

// Called once per created sound, after Apply, so playback starts with its volume, pitch and
// panning in place. Music takes its section and mode; other sounds take the stored slot and switch
// values.
void SoundSourceObject::Begin() {
    _soundController.SetPanSmoothing(true);
    _soundController.SetVolumeSmoothing(true);
    if (IsMusicBank()) {
        Vesk::MusicController(_sound).PlayFrom(_musicPlay[0], _musicPlay[1], _fadeInSeconds, _startSeconds);
        return;
    }
    for (int slot = 0; slot < kZeroOneSlots; ++slot) {
        _soundController.SetZeroOne(slot, _zeroOne[slot], kAtOnce);
    }
    _soundController.SetSwitchValue(_switchValue);
    _soundController.Play(_fadeInSeconds, _startSeconds);
}

Driver::SOUNDPARAMETERS SoundSourceObject::Parameters() const {
    Driver::SOUNDPARAMETERS parameters;
    _bank.GetSoundParameters(parameters, _soundIndex);
    return parameters;
}

// The handle alone is not enough: `_sound` keeps its value after the driver sound has ended, so
// the driver is asked as well.
bool SoundSourceObject::SoundExists() const {
    return _sound != 0 && _soundController.GetState() != ZOHT_SOUND_NONE;
}

bool SoundSourceObject::IsMusicBank() const {
    return _bank.GetDataType() == Driver::Bank::DataType::Music;
}

bool SoundSourceObject::TakesPartInObstruction() const {
    const SoundObjectKind kind = GetType();
    return !_noObstruction && _inRange && kind != SoundObjectKind::Ambient && kind != SoundObjectKind::Direction;
}

SourceRange SoundSourceObject::Range() const {
    return {.maximumDistance = _maxDistance, .minimumDistance = _minDistance, .nearSpread = 0.0f, .curve = _curve};
}

// The extent is applied before measuring, so range is judged from the adjusted point. The
// comparison is strict: a listener exactly at the maximum distance is out of range, and a maximum
// of 0 is never in range.
void SoundSourceObject::PinAt(Math::Vector point, const Listener& listener, float extent) {
    _pinned = ApplyVerticalExtent(point, listener.Position(), extent);
    const Math::Vector apart{_pinned.x - listener.Position().x, _pinned.y - listener.Position().y,
                             _pinned.z - listener.Position().z, 0.0f};
    _inRange = Length3(apart) < _maxDistance;
}

ZohtStatus SoundSourceObject::GetPosition(Math::Vector& position) const {
    position = {};
    return ZOHT_REFUSED;
}

ZohtStatus SoundSourceObject::SetVolume(float volume, float seconds) {
    _userVolume.SetTarget(volume, seconds);
    return ZOHT_OK;
}

ZohtStatus SoundSourceObject::SetPitch(float pitch, float seconds) {
    _userPitch.SetTarget(pitch, seconds);
    return ZOHT_OK;
}

ZohtStatus SoundSourceObject::SetZeroOne(int slot, float value, float seconds) {
    if (SoundExists()) {
        return _soundController.SetZeroOne(slot, value, seconds);
    }
    // Kept for Begin, which sets it at once, so `seconds` has no effect on a stored value.
    if (slot >= 0 && slot < kZeroOneSlots) {
        _zeroOne[slot] = value;
    }
    return ZOHT_OK;
}

ZohtStatus SoundSourceObject::SetSwitchValue(float value) {
    if (SoundExists()) {
        return _soundController.SetSwitchValue(value);
    }
    _switchValue = value;
    return ZOHT_OK;
}

ZohtStatus SoundSourceObject::SetMusicPlayParam(int section, int mode) {
    if (_sound != 0) {
        return ZOHT_REFUSED;
    }
    _musicPlay = {section, mode};
    return ZOHT_OK;
}

void SoundSourceObject::SetDopplerPitch(float pitch) {
    _dopplerPitch = pitch;
    _dopplerChanged = true;
}

void SoundSourceObject::ApplyObstruction(const ONOBSTRUCTIONINFO::SOURCEOBJINFO& info) {
    _obstruction.mode = info.mode;
    _obstruction.volumeTarget = info.volumeTarget;
    _obstruction.lowpassTarget = info.lowpassTarget;
    // Before the sound is created there is nothing audible to fade from, so the targets are taken
    // at once and the sound starts out already obstructed.
    _obstruction.fadeTime = _createStage == CreateStage::Created ? info.fadeTime : 0.0f;
    // The handler may have moved the source, so its point replaces the pinned one; only `w` is
    // kept.
    _pinned = {info.x, info.y, info.z, _pinned.w};
}

SoundObject::Status SoundSourceObject::GetState() const {
    switch (_state) {
        case State::Finished:
            return Status::Finished;
        case State::Constructed:
            return Status::Constructed;
        case State::Initialised:
            return _suspended ? Status::Suspended : Status::Initialised;
        // Active and Stopping both land here, so an object that is fading out still reads as
        // Active, or as Suspended.
        default:
            return _suspended ? Status::Suspended : Status::Active;
    }
}

ZohtStatus SoundSourceObject::GetVolume(float& volume) const {
    if (SoundExists()) {
        return _soundController.GetVolume(volume);
    }
    // Without a sound this is the plain product, not clamped to 0..1 as in Apply.
    volume = _userVolume.GetValue() * _obstructionVolume.GetValue() * _distanceVolume;
    return ZOHT_OK;
}

ZohtStatus SoundSourceObject::GetPitch(float& pitch) const {
    pitch = _userPitch.GetValue() * _dopplerPitch;
    return ZOHT_OK;
}

ZohtStatus SoundSourceObject::GetZeroOne(int slot, float& value) const {
    if (SoundExists()) {
        return _soundController.GetZeroOne(slot, value);
    }
    value = slot >= 0 && slot < kZeroOneSlots ? _zeroOne[slot] : 0.0f;
    return slot >= 0 && slot < kZeroOneSlots ? ZOHT_OK : ZOHT_REFUSED;
}

ZohtStatus SoundSourceObject::GetSwitchValue(float& value) const {
    if (SoundExists()) {
        return _soundController.GetSwitchValue(value);
    }
    value = _switchValue;
    return ZOHT_OK;
}

ZohtStatus SoundSourceObject::GetSourceParameters(Driver::SOUNDPARAMETERS& parameters) const {
    return _bank.GetSoundParameters(parameters, _soundIndex);
}

ZohtStatus SoundSourceObject::GetSourceBankParameters(Driver::BANKPARAMETERS& parameters) const {
    return _bank.GetParameters(parameters);
}

}  // namespace QARN::Sd::Lay
