/*
 * Turns numbered requests for music and effects into AudioManager calls and keeps what was asked
 * for in static state. A request starts its sound at once; the record it leaves serves later
 * questions, such as whether a channel is busy, and ProcessRequests clears it once a frame. A
 * running fade moves a level down or up in UpdateFade, and a fade-out that passes zero ends in
 * StopAll. Initialize must come first, because the channels do not exist before it.
 */
#include "sound/bgm_controller.h"

#include <algorithm>
#include <utility>

#include "core/util/game_util.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

constexpr int kFullLevel = 100'000;
constexpr int kLevelsPerPercent = 1000;
// A request keeps its channel busy until the seventh Update after it, even though ProcessRequests
// may clear the request itself earlier.
constexpr int kBusyFrames = 7;
/// Effect requests are recorded above the music numbers.
constexpr int kFirstEffectRequest = 51;

}  // namespace

std::vector<BgmChannel> BgmController::_channels;
std::array<int, 2> BgmController::_channelMusic = {None, None};
BgmController::MusicRequest BgmController::_musicRequest;
BgmController::EffectRequest BgmController::_seRequest;
int BgmController::_waitFrames = 0;
int BgmController::_fadePercent = 100;
bool BgmController::_fading = false;
int BgmController::_fadeLevel = 0;
int BgmController::_fadeStep = 0;

void BgmController::Initialize() {
    _channels = {{._index = MusicChannel}, {._index = EffectChannel}};
    _channelMusic.fill(None);
    _musicRequest = {};
    _seRequest = {};
    _waitFrames = 0;
    ResetFade();
}

void BgmController::Update() {
    UpdateFade();
    for (BgmChannel& channel : _channels) {
        channel._countdown = std::max(channel._countdown - 1, 0);
    }
}

void BgmController::ProcessRequests() {
    ProcessMusicRequest();
    ProcessSeRequest();
}

void BgmController::RequestByNumber(int number) {
    if (number == NoMusic) {
        StopMusic();
    } else if (!IsChannelBusy(MusicChannel) || number != _musicRequest.current) {
        // Without this, a fade-out begun for the last piece would go on and stop the new one.
        ResetFade();
        PlayByIndex(number);
    } else if (_fading) {
        ResetFade();
    }
}

void BgmController::PlayByIndex(int number) {
    if (number >= 0) {
        // Kept even for a number that plays nothing: 60 becomes current, has no name among the 50,
        // and leaves the running music alone.
        _musicRequest.current = number;
    }
    if (number < 0 || number == NoMusic) {
        StopMusic();
    } else if (number < SoundNames::BgmNameCount) {
        _channels.at(MusicChannel)._countdown = kBusyFrames;
        _musicRequest.requested = number;
        AudioManager::PlayBgm(SoundNames::BgmNames[number]);
    }
}

void BgmController::StopMusic() {
    _waitFrames = 0;
    _musicRequest.requested = None;
    AudioManager::StopBgm();
}

void BgmController::StopAll() {
    StopMusic();
    _seRequest.requested = None;
    AudioManager::StopAllSe();
}

void BgmController::PlaySeWithPriority(int category, int number, int priority) {
    const std::string name = AudioManager::MakeSoundName(category, number);
    if (name.empty()) {
        return;
    }
    // A lower value wins, and equal ones replace each other: 2 gives way to 1 or 2 but not to 3.
    // This settles only the record, since the sound plays in either case.
    if (_seRequest.requested < 0 || _seRequest.priority >= priority) {
        _channels.at(EffectChannel)._countdown = kBusyFrames;
        _seRequest = {number + kFirstEffectRequest, priority};
    }
    AudioManager::PlaySe(name);
}

void BgmController::StopSe() {
    if (!_channels.empty()) {
        _seRequest.requested = None;
        AudioManager::StopAllSe();
    }
}

void BgmController::StartFade(int milliseconds) {
    constexpr int kStepOfOneMillisecond = GameUtil::FrameMilliseconds * kFullLevel;
    // A length of 100 times FrameMilliseconds gives 1000, one percent a frame. A negative length
    // gives a negative step, so that subtracting it raises the level.
    _fadeStep = milliseconds == 0 ? 0 : kStepOfOneMillisecond / milliseconds;
    _fadeLevel = milliseconds < 0 ? 0 : kFullLevel;
    _fading = true;
    UpdateFade();
}

void BgmController::UpdateFade() {
    if (!_fading) {
        return;
    }
    _fadeLevel -= _fadeStep;
    if (_fadeLevel < 0) {
        // FadePercent reads 100 again after a finished fade-out, not 0.
        ResetFade();
        StopAll();
        return;
    }
    if (_fadeLevel > kFullLevel) {
        _fading = false;
        _fadeLevel = kFullLevel;
    }
    _fadePercent = _fadeLevel / kLevelsPerPercent;
}

void BgmController::ResetFade() {
    _fadePercent = kFullLevel / kLevelsPerPercent;
    _fading = false;
    _fadeLevel = 0;
    _fadeStep = 0;
}

bool BgmController::IsChannelBusy(int channel) {
    const BgmChannel& state = _channels.at(channel);
    const int pending = channel == MusicChannel ? _musicRequest.requested : _seRequest.requested;
    return state._countdown > 0 || pending > 0 || state._activeCount > 0;
}

int BgmController::FindChannel(int number) {
    for (const BgmChannel& channel : _channels) {
        if (channel._activeCount > 0 && _channelMusic[channel._index] == number) {
            return channel._index;
        }
    }
    return None;
}

void BgmController::ProcessMusicRequest() {
    if (_waitFrames > 0) {
        --_waitFrames;
    } else if (const int requested = std::exchange(_musicRequest.requested, None); requested >= 0) {
        _musicRequest.next = requested;
    }
}

void BgmController::ProcessSeRequest() {
    _seRequest.requested = None;
}

}  // namespace ember
