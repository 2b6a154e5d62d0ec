/*
 * Turns short sound names into full ones and hands the requests to two player pools, one for music
 * and one for effects, above a native driver. Initialize makes the pools; until then the
 * forwarding calls find a null pool and do nothing. Update, once a frame, resets the count of
 * started effects and then steps both pools. That count marks the part of a reused name list that
 * belongs to the current frame, and PlaySe consults it to refuse a name twice. The music's name
 * also lives in the progress record, through which a piece is saved and later resumed.
 */
#include "sound/audio_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

#include "core/game_main.h"
#include "core/game_registry.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "engine/platform/resources.h"
#include "engine/scene/scene_object.h"
#include "script/event/event_script_engine.h"
#include "sound/lock_step_sound.h"
#include "sound/pan_sweep.h"
#include "sound/retired_banks.h"
#include "sound/sound_player_pool.h"
#include "sound/zoht_native.h"

namespace ember {
namespace {

constexpr int kMaxBanks = 128;

// Failures are reported and not thrown, so Initialize goes on to make the pools even when the
// driver did not start.
void StartDriver() {
    const auto configuration = engine::ReadResource(engine::ResourceKind::Text, SoundNames::ConfigurationResource);
    if (!configuration) {
        engine::ReportError(fmt::format("No sound: {} is missing", SoundNames::ConfigurationResource));
        return;
    }
    if (!LockStepSound::IsInUse()) {
        ZohtNative::UseAudioDevice();
    }
    // A negative status means failure. The cast makes the report show its bit pattern: -2 prints
    // as 0xfffffffe.
    if (const ZohtStatus status = zohtInitialize(configuration->data(), kMaxBanks, false, configuration->size());
        status < 0) {
        engine::ReportError(
            fmt::format("No sound: the driver did not start (code {:#x})", static_cast<unsigned>(status)));
    }
}

std::unique_ptr<SoundPlayerPool> MakePool(int capacity) {
    auto pool = std::make_unique<SoundPlayerPool>();
    pool->Initialize(capacity);
    return pool;
}

/// Calls a member of a pool, once there is one.
template <class Member, class... Args>
void WithPool(const std::unique_ptr<SoundPlayerPool>& pool, Member member, const Args&... args) {
    // The arguments are bound by reference, so a full name built in the call lives until the
    // member returns. It is built even when there is no pool.
    if (pool) {
        (*pool.*member)(args...);
    }
}

// Addresses the players themselves, for calls such as pitch or a timed stop. A player added
// afterwards is not reached by the call.
template <class Member, class... Args>
void WithEachPlayer(const std::unique_ptr<SoundPlayerPool>& pool, Member member, const Args&... args) {
    if (pool) {
        for (const auto& player : pool->Players()) {
            (*player.*member)(args...);
        }
    }
}

}  // namespace

std::unique_ptr<SoundPlayerPool> AudioManager::_bgmPool;
std::unique_ptr<SoundPlayerPool> AudioManager::_sePool;
std::vector<std::string> AudioManager::_startedSe;
// How many entries of _startedSe belong to this frame. It must not exceed the list's size, since
// StartedSe takes that many from the front.
int AudioManager::_startedCount = 0;
// Release leaves this list alone, so the last snapshot can still be read afterwards.
std::vector<std::string> AudioManager::_startedSnapshot;

void AudioManager::Initialize() {
    // Lets Initialize be called again: the old driver and pools are released before new ones take
    // their place.
    Release();
    StartDriver();
    _bgmPool = MakePool(SoundPlayerPool::MusicCapacity);
    _sePool = MakePool(SoundPlayerPool::EffectCapacity);
    // Room for the names of a frame's sounds.
    constexpr std::size_t kNameRoom = 64;
    // Sized ahead so that PlaySe can overwrite entries; only a frame with more effects than the
    // pool's capacity makes the list grow.
    _startedSe.resize(SoundPlayerPool::EffectCapacity);
    for (std::string& name : _startedSe) {
        name.reserve(kNameRoom);
    }
    _startedCount = 0;
}

// The driver goes first, since its sounds read the pools' bytes.
void AudioManager::Release() {
    zohtRelease();
    // The pool objects themselves stay, so BgmPool and SePool do not become null here.
    WithPool(_bgmPool, &SoundPlayerPool::Release);
    WithPool(_sePool, &SoundPlayerPool::Release);
    RetiredBanks::Collect();
    _startedSe.clear();
    _startedCount = 0;
}

void AudioManager::Update() {
    // Only the count is reset; the strings keep their room. A frame, for the rule of one start per
    // name, therefore runs from one Update to the next.
    _startedCount = 0;
    WithPool(_bgmPool, &SoundPlayerPool::Update);
    WithPool(_sePool, &SoundPlayerPool::Update);
    RetiredBanks::Collect();
}

void AudioManager::PreloadBgm(std::string_view name) {
    WithPool(_bgmPool, &SoundPlayerPool::Preload, SoundNames::BgmFullName(name));
}

void AudioManager::PreloadSe(std::string_view name) {
    WithPool(_sePool, &SoundPlayerPool::Preload, SoundNames::SeFullName(name));
}

bool AudioManager::PreloadShippedSe(std::string_view name) {
    const std::string fullName = SoundNames::SeFullName(name);
    // Before Initialize the answer is false for a shipped sound too, so false alone does not prove
    // that the sound is missing.
    if (!_sePool || !engine::HasResource(engine::ResourceKind::Text, fullName)) {
        return false;
    }
    _sePool->Preload(fullName);
    return true;
}

void AudioManager::ForgetPreloadedSe(std::string_view name) {
    WithPool(_sePool, &SoundPlayerPool::ForgetPreloaded, SoundNames::SeFullName(name));
}

std::string AudioManager::MakeSoundName(int category, int number) {
    const bool exists = category >= 0 && category < std::ssize(SoundNames::CategoryWords);
    return exists ? SoundNames::Numbered(SoundNames::CategoryWords[category], number) : "";
}

std::string AudioManager::MakeSoundName(SoundCategory category, int number) {
    return MakeSoundName(static_cast<int>(category), number);
}

std::string AudioManager::MakeSoundName(SoundCue cue) {
    return MakeSoundName(cue.category, cue.number);
}

std::string AudioManager::FormatBgmNumber(int number) {
    return SoundNames::Numbered(SoundNames::MusicWord, number);
}

std::shared_ptr<SoundPlayer> AudioManager::PlaySe(std::string_view name) {
    // The names of a frame's sounds keep their room from frame to frame, so that starting a sound makes nothing new.
    static std::string fullName;
    fullName.assign(SoundNames::SePathPrefix).append(name);
    // With a count of 0, the first request for a name fills entry 0 and raises the count to 1; a
    // second one finds it there and gets null. After Update the count is 0 again, so the name may
    // start although its text still sits in entry 0.
    if (WasSeStarted(fullName)) {
        return nullptr;
    }
    if (_startedCount < std::ssize(_startedSe)) {
        _startedSe[static_cast<std::size_t>(_startedCount)].assign(fullName);
    } else {
        _startedSe.push_back(fullName);
    }
    // Counted before the pool is asked, so a request that yields no player still blocks the same
    // name until the next Update.
    ++_startedCount;
    return _sePool ? _sePool->Play(fullName, true) : nullptr;
}

std::shared_ptr<SoundPlayer> AudioManager::PlaySe(SoundCue cue) {
    return PlaySe(MakeSoundName(cue));
}

std::shared_ptr<SoundPlayer> AudioManager::PlaySeWithPan(std::string_view name, float pan) {
    auto player = PlaySe(name);
    if (player) {
        player->KeepPan(pan);
    }
    return player;
}

std::shared_ptr<SoundPlayer> AudioManager::PlaySeAtScreenX(std::string_view name, float x) {
    return PlaySeWithPan(name, PanAtScreenX(x));
}

std::shared_ptr<SoundPlayer> AudioManager::PlaySePanSweep(std::string_view name, int frames, float startX, float endX) {
    auto player = PlaySeAtScreenX(name, startX);
    // A refused sound gets no sweep object. The component is given the shared player and moves on
    // from the pan already set for startX.
    if (player) {
        engine::SceneObject::Create("PanSweep")->AddComponent<PanSweep>(player, frames, startX, endX);
    }
    return player;
}

float AudioManager::PanAtScreenX(float x) {
    constexpr float kCentreX = 480.0f;
    constexpr float kPixelsPerHalfTurn = 540.0f;
    constexpr float kFullRight = 0.5f;
    // Positions 270 pixels from the centre already reach the limits: 750 gives 0.5 and 210 gives
    // -0.5, while 615 gives 0.25.
    return std::clamp((x - kCentreX) / kPixelsPerHalfTurn, -kFullRight, kFullRight);
}

bool AudioManager::WasSeStarted(std::string_view fullName) {
    const std::span started = StartedSe();
    return std::ranges::find(started, fullName) != started.end();
}

void AudioManager::StopSe(std::string_view fullName) {
    WithPool(_sePool, &SoundPlayerPool::StopByName, fullName);
}

void AudioManager::StopFirstSe(std::string_view fullName) {
    WithPool(_sePool, &SoundPlayerPool::StopFirstByName, fullName);
}

void AudioManager::StopSeExcept(std::string_view fullName) {
    WithPool(_sePool, &SoundPlayerPool::StopAllExcept, fullName);
}

void AudioManager::StopAllSe() {
    WithPool(_sePool, &SoundPlayerPool::StopAll);
}

void AudioManager::SetSeVolume(float volume) {
    WithPool(_sePool, &SoundPlayerPool::SetVolume, volume);
}

std::shared_ptr<SoundPlayer> AudioManager::PlayBgm(std::string_view name) {
    return _bgmPool ? _bgmPool->Play(SoundNames::BgmFullName(name), false) : nullptr;
}

std::shared_ptr<SoundPlayer> AudioManager::PlayBgmByNumber(int number) {
    return number < 0 ? nullptr : PlayBgm(FormatBgmNumber(number));
}

void AudioManager::StopBgm() {
    if (_bgmPool) {
        _bgmPool->StopAll();
        // After this, SaveCurrentBgm stores an empty name and PlaySavedBgm stays silent.
        // FadeOutBgm and StopBgmByName do not clear the name here.
        GameMain::Progress()._currentMusic.clear();
    }
}

void AudioManager::StopBgmByNumber(int number) {
    StopBgmByName(FormatBgmNumber(number));
}

// Takes the short name and completes it itself, unlike StopSe, which expects a full one.
void AudioManager::StopBgmByName(std::string_view name) {
    WithPool(_bgmPool, &SoundPlayerPool::StopByName, SoundNames::BgmFullName(name));
}

void AudioManager::FadeOutBgm(int milliseconds) {
    WithEachPlayer(_bgmPool, &SoundPlayer::Stop, milliseconds);
}

void AudioManager::FadeOutAll(int milliseconds) {
    FadeOutBgm(milliseconds);
    WithEachPlayer(_sePool, &SoundPlayer::Stop, milliseconds);
}

void AudioManager::SetBgmVolume(float volume) {
    WithPool(_bgmPool, &SoundPlayerPool::SetVolume, volume);
}

void AudioManager::SetBgmPitch(float pitch) {
    WithEachPlayer(_bgmPool, &SoundPlayer::SetPitch, pitch);
}

void AudioManager::SetBgmPitchOverTime(float pitch, float seconds) {
    WithEachPlayer(_bgmPool, &SoundPlayer::SetPitchOverTime, pitch, seconds);
}

void AudioManager::SaveCurrentBgm() {
    ProgressRecord& progress = GameMain::Progress();
    progress._savedMusic = progress._currentMusic;
}

std::shared_ptr<SoundPlayer> AudioManager::PlaySavedBgm() {
    const std::string name = GameMain::Progress()._savedMusic;
    if (GameRegistry::Get().events) {
        // The event engine is given the full name, whereas the progress record holds the short one
        // that PlayBgm completes.
        GameMain::Events()._currentMusic = SoundNames::BgmFullName(name);
    }
    // Nothing was saved: the music stops, rather than asking for a piece without a name.
    if (name.empty()) {
        StopBgm();
        return nullptr;
    }
    return PlayBgm(name);
}

void AudioManager::SuspendDriver() {
    if (zohtIsActive()) {
        zohtSuspend();
    }
}

void AudioManager::ResumeDriver() {
    // A resume without an earlier suspension, or with a driver that never started, does nothing.
    if (zohtIsActive() && zohtIsSuspended()) {
        zohtResume();
    }
}

// Works on the players and not on the driver, so ResumeDriver does not undo it; ResumeAll must
// follow.
void AudioManager::SuspendAll() {
    WithEachPlayer(_bgmPool, &SoundPlayer::Suspend);
    WithEachPlayer(_sePool, &SoundPlayer::Suspend);
}

void AudioManager::ResumeAll() {
    WithEachPlayer(_bgmPool, &SoundPlayer::Resume);
    WithEachPlayer(_sePool, &SoundPlayer::Resume);
}

bool AudioManager::IsMuted() {
    return false;
}

SoundPlayerPool* AudioManager::BgmPool() {
    return _bgmPool.get();
}

SoundPlayerPool* AudioManager::SePool() {
    return _sePool.get();
}

void AudioManager::SnapshotStartedSe() {
    const std::span started = StartedSe();
    // Only the count and the first name are compared: with {a, b} kept, a frame of {a, c} changes
    // nothing. The test for an empty frame comes first, so equal sizes mean that both lists have a
    // front.
    if (started.empty() || (started.size() == _startedSnapshot.size() && started.front() == _startedSnapshot.front())) {
        return;
    }
    _startedSnapshot.clear();
    std::ranges::for_each(started, AddStartedSnapshot);
}

std::span<const std::string> AudioManager::StartedSe() {
    // The view points into the reused list, so a later PlaySe or Update can change or invalidate
    // it; use it at once.
    return std::span<const std::string>(_startedSe).first(static_cast<std::size_t>(_startedCount));
}

const std::vector<std::string>& AudioManager::StartedSnapshot() {
    return _startedSnapshot;
}

void AudioManager::AddStartedSnapshot(std::string_view fullName) {
    // Copies the text, so the snapshot survives the reuse of the frame's entries.
    _startedSnapshot.emplace_back(fullName);
}

}  // namespace ember
