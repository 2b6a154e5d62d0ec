#include "sound/sound_player.h"

#include <fmt/format.h>

#include "engine/platform/errors.h"
#include "engine/platform/files.h"
#include "engine/platform/resources.h"
#include "sound/retired_banks.h"

namespace ember {
namespace {

constexpr float kGlideSeconds = 1.0f;

}  // namespace

// Names come from scripts and from save files. Behind the prefix, an absolute one shows as a doubled slash.
// A sound that the game asks for and that no content ships is a mistake in the content, so it is reported; a prefix
// without a name is the silent piece that displaces the music.
BankBytes LoadBankBytes(const std::string& fullName) {
    std::optional<engine::Bytes> bytes;
    if (engine::IsContainedName(fullName) && fullName.find("//") == std::string::npos) {
        bytes = engine::ReadResource(engine::ResourceKind::Text, fullName);
    }
    if (!bytes) {
        if (!fullName.ends_with('/')) {
            engine::ReportError(fmt::format("no sound '{}' ships with the game", fullName));
        }
        return nullptr;
    }
    return std::make_shared<engine::Bytes>(std::move(*bytes));
}

SoundPlayer::SoundPlayer(std::string fullName) : _name(std::move(fullName)) {}

void SoundPlayer::Reuse(std::string_view fullName) {
    Unload();
    _name.assign(fullName);
    _ownsBuffer = true;
    _state = State::Requested;
    _pan.reset();
}

void SoundPlayer::Load() {
    if (_ownsBuffer && !_bankBuffer) {
        _bankBuffer = LoadBankBytes(_name);
        CreateBank();
    }
}

void SoundPlayer::LoadFromBuffer(BankBytes bytes) {
    _bankBuffer = std::move(bytes);
    _ownsBuffer = false;
    CreateBank();
}

// The driver may run a pass between any two of these calls, so the play comes last.
void SoundPlayer::Play(float volume) {
    if (IsPlaying()) {
        return;
    }
    zohtBankCreateSound(_bankHandle, &_soundHandle, 0, 0);
    SetVolumeOverTime(volume, 0.0f);
    if (_pan) {
        SetPan(*_pan, 0.0f);
    }
    zohtSoundPlay(_soundHandle, 0.0f, 0.0f);
}

void SoundPlayer::Unload() {
    if (_bankHandle != 0) {
        RetiredBanks::Add(_bankHandle, _bankBuffer);
    }
    _bankBuffer = nullptr;
    _bankHandle = 0;
    _soundHandle = 0;
}

void SoundPlayer::Stop(int milliseconds) {
    if (_state == State::Stopping) {
        return;
    }
    zohtSoundStop(_soundHandle, static_cast<float>(milliseconds) / 1000.0f);
    if (milliseconds != 0) {
        _state = State::Stopping;
    } else {
        _soundHandle = 0;
    }
}

void SoundPlayer::Suspend() const {
    if (GetState() == ZOHT_SOUND_PLAYING) {
        zohtSoundSuspend(_soundHandle, 0.0f);
    }
}

void SoundPlayer::Resume() const {
    if (GetState() == ZOHT_SOUND_SUSPENDED) {
        zohtSoundResume(_soundHandle, 0.0f);
    }
}

void SoundPlayer::SetPan(float pan, float seconds) const {
    zohtSoundSetPanning(_soundHandle, pan, seconds);
}

void SoundPlayer::SetVolume(float volume) const {
    SetVolumeOverTime(volume, kGlideSeconds);
}

void SoundPlayer::SetVolumeOverTime(float volume, float seconds) const {
    zohtSoundSetVolume(_soundHandle, volume, seconds);
}

void SoundPlayer::SetPitch(float pitch) const {
    SetPitchOverTime(pitch, kGlideSeconds);
}

void SoundPlayer::SetPitchOverTime(float pitch, float seconds) const {
    zohtSoundSetPitch(_soundHandle, pitch, seconds);
}

bool SoundPlayer::IsPlaying() const {
    return GetState() != ZOHT_SOUND_NONE;
}

int SoundPlayer::GetState() const {
    return zohtSoundGetState(_soundHandle);
}

void SoundPlayer::CreateBank() {
    if (_bankBuffer) {
        zohtCreateBank(&_bankHandle, _bankBuffer->data(), _bankBuffer->size());
    }
}

}  // namespace ember
