/*
 * Holds the requested sounds, each as a player that Update carries through its stages. Play only
 * queues a player; the next Update loads and starts it, later ones watch it, and it leaves the
 * list on the second Update after its end was noticed. It then becomes a spare for a later sound,
 * unless someone still holds it. Banks read ahead lie in two parallel lists and are shared with
 * the players that use them. The list of players runs from the oldest request to the newest, which
 * decides what a search finds first and what gives way in a full pool.
 */
#include "sound/sound_player_pool.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/gui/gui.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

using State = SoundPlayer::State;
/// Room for a full sound name, path included, in the players made ahead.
constexpr std::size_t kNameRoom = 64;

/// Keeps the name of a requested piece of music, so that a save or a battle can come back to it.
void NoteCurrentMusic(std::string_view fullName) {
    constexpr std::string_view kPrefix = SoundNames::BgmPathPrefix;
    if (fullName.find(kPrefix) == std::string_view::npos) {
        return;
    }
    std::string name(fullName);
    // Searches again from the same place, because erasing one prefix can bring the next one there:
    // a doubled prefix before tune_004.sab leaves just tune_004.sab.
    for (std::size_t at = name.find(kPrefix); at != std::string::npos; at = name.find(kPrefix, at)) {
        name.erase(at, kPrefix.size());
    }
    GameMain::Progress()._currentMusic = std::move(name);
}

template <class Test>
std::shared_ptr<SoundPlayer> FindPlayer(const std::vector<std::shared_ptr<SoundPlayer>>& players,
                                        std::string_view fullName, Test test) {
    const auto found =
        std::ranges::find_if(players, [&](const auto& player) { return player->Name() == fullName && test(*player); });
    return found == players.end() ? nullptr : *found;
}

}  // namespace

void SoundPlayerPool::Initialize(int capacity) {
    Release();
    _capacity = capacity;
    // Room for a full pool, and a player for each place, so that starting a sound makes nothing new.
    _players.reserve(static_cast<std::size_t>(capacity));
    _spare.reserve(static_cast<std::size_t>(capacity));
    while (std::ssize(_spare) < capacity) {
        std::string name;
        name.reserve(kNameRoom);
        _spare.push_back(std::make_shared<SoundPlayer>(std::move(name)));
    }
}

void SoundPlayerPool::Release() {
    FreePreloaded();
    // Others may still hold a player, whose handles must not come to name the sounds of a later start.
    for (const auto& player : _players) {
        player->Unload();
    }
    _players.clear();
    _spare.clear();
}

void SoundPlayerPool::Preload(const std::string& fullName) {
    if (IndexOfPreloaded(fullName) >= 0) {
        return;
    }
    // Name and bytes go in as a pair, so one index fits both lists. A bank that could not be read
    // adds neither, and a later call tries again.
    if (BankBytes bytes = LoadBankBytes(fullName)) {
        _preloadNames.push_back(fullName);
        _preloadBuffers.push_back(std::move(bytes));
    }
}

void SoundPlayerPool::FreePreloaded() {
    _preloadNames.clear();
    _preloadBuffers.clear();
}

void SoundPlayerPool::ForgetPreloaded(std::string_view fullName) {
    if (const int index = IndexOfPreloaded(fullName); index >= 0) {
        _preloadNames.erase(_preloadNames.begin() + index);
        // A player already using these bytes has its own share of them and keeps them alive.
        _preloadBuffers.erase(_preloadBuffers.begin() + index);
    }
}

int SoundPlayerPool::IndexOfPreloaded(std::string_view fullName) const {
    const auto found = std::ranges::find(_preloadNames, fullName);
    return found == _preloadNames.end() ? -1 : static_cast<int>(found - _preloadNames.begin());
}

std::shared_ptr<SoundPlayer> SoundPlayerPool::Play(const std::string& fullName, bool allowRestart) {
    if (!allowRestart && IsPlaying(fullName)) {
        return nullptr;
    }
    if (std::ssize(_players) >= _capacity) {
        // The capacity decides how a full pool behaves: one of EffectCapacity turns the new sound
        // away, another drops its oldest. The list can be empty here only when the capacity leaves
        // no place at all, and then there is nothing to drop.
        if (_capacity == EffectCapacity || _players.empty()) {
            return nullptr;
        }
        DisplaceOldest();
    }
    // Comes after the refusals, so that music which is turned away is not noted as current.
    NoteCurrentMusic(fullName);
    std::shared_ptr<SoundPlayer> player;
    if (_spare.empty()) {
        player = std::make_shared<SoundPlayer>(fullName);
    } else {
        player = std::move(_spare.back());
        _spare.pop_back();
        player->Reuse(fullName);
    }
    if (const int preloaded = IndexOfPreloaded(fullName); preloaded >= 0) {
        // Must follow Reuse, which would unload the bank again. Load later sees that the bytes are
        // not the player's own and reads nothing.
        player->LoadFromBuffer(_preloadBuffers[preloaded]);
    }
    _players.push_back(player);
    return player;
}

void SoundPlayerPool::Update() {
    for (int index = 0; index < std::ssize(_players); ++index) {
        SoundPlayer& player = *_players[index];
        switch (player.Stage()) {
            case State::Requested:
                player.Load();
                player.Play(_volume);
                player.SetStage(State::Playing);
                break;
            case State::Playing:
            case State::Stopping:
                Watch(player);
                break;
            case State::Finished:
                player.SetStage(State::Unloading);
                break;
            case State::Unloading:
                // The next player moves into this index, so the loop has to visit it once more.
                RemoveAt(index--);
                break;
        }
    }
}

bool SoundPlayerPool::IsPlaying(std::string_view fullName) const {
    const auto isHeard = [](const SoundPlayer& player) {
        // A cut sound stays in the Playing stage until the next Update but has lost its handle, so
        // it no longer blocks a new request for the same name.
        return player.Stage() == State::Requested || (player.Stage() == State::Playing && player.HasSound());
    };
    return FindPlayer(_players, fullName, isHeard) != nullptr;
}

std::shared_ptr<SoundPlayer> SoundPlayerPool::Find(std::string_view fullName) const {
    return FindPlayer(_players, fullName, [](const SoundPlayer&) { return true; });
}

std::shared_ptr<SoundPlayer> SoundPlayerPool::FindPlaying(std::string_view fullName) const {
    return FindPlayer(_players, fullName, [](const SoundPlayer& player) { return player.Stage() == State::Playing; });
}

void SoundPlayerPool::StopByName(std::string_view fullName) {
    for (const auto& player : _players) {
        if (player->Name() == fullName) {
            player->Stop(0);
        }
    }
}

void SoundPlayerPool::StopFirstByName(std::string_view fullName) {
    if (const auto player = Find(fullName)) {
        player->Stop(0);
    }
}

void SoundPlayerPool::StopAllExcept(std::string_view fullName) {
    for (const auto& player : _players) {
        if (player->Name() != fullName) {
            player->Stop(0);
        }
    }
}

void SoundPlayerPool::StopAll() {
    for (const auto& player : _players) {
        // A requested sound is left alone and still starts on the next Update; one that is fading
        // out goes on with its fade.
        if (player->Stage() == State::Playing) {
            player->Stop(0);
        }
    }
}

void SoundPlayerPool::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    for (const auto& player : _players) {
        player->SetVolumeOverTime(_volume, 0.0f);
    }
}

std::shared_ptr<SoundPlayer> SoundPlayerPool::GetPlayer(int index) const {
    return index >= 0 && index < std::ssize(_players) ? _players[index] : nullptr;
}

void SoundPlayerPool::RemoveAt(int index) {
    if (index < 0 || index >= std::ssize(_players)) {
        return;
    }
    // Moved out of the list first, so that the list's own share does not count below.
    std::shared_ptr<SoundPlayer> player = std::move(_players[static_cast<std::size_t>(index)]);
    _players.erase(_players.begin() + index);
    player->Unload();
    // One that someone still holds stays theirs: its handles must never come to name a later sound.
    if (player.use_count() == 1 && std::ssize(_spare) < _capacity) {
        _spare.push_back(std::move(player));
    }
}

bool SoundPlayerPool::DrawDebug(float x, float y) const {
    constexpr float kWidth = 240.0f;
    constexpr float kHeadingHeight = 40.0f;
    constexpr float kLineHeight = 15.0f;
    std::string text = fmt::format("Players: {}", _players.size());
    for (const auto& player : _players) {
        text += "\n" + player->Name();
    }
    return engine::Gui::Button({x, y, kWidth, kHeadingHeight + kLineHeight * static_cast<float>(_players.size())},
                               text);
}

void SoundPlayerPool::DisplaceOldest() {
    // Has to come before the removal, because unloading clears the handle that the stop needs.
    _players.front()->Stop(0);
    RemoveAt(0);
}

void SoundPlayerPool::Watch(SoundPlayer& player) const {
    if (const std::optional<float> pan = player.KeptPan()) {
        player.SetPan(*pan, 0.0f);
    }
    player.SetVolume(AudioManager::IsMuted() ? 0.0f : _volume);
    if (!player.IsPlaying()) {
        // Clears the handle of a sound that ended by itself. For one that was fading out, Stop
        // returns early and Unload clears it later.
        player.Stop(0);
        player.SetStage(State::Finished);
    }
}

}  // namespace ember
