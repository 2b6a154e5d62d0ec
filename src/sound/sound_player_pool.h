#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sound/sound_player.h"

namespace ember {

/// The players of one kind: starts new ones, watches them until they end, then unloads them.
/// Every name here is a full name.
class SoundPlayerPool {
public:
    static constexpr int MusicCapacity = 1;
    /// A full pool of this size refuses a request; any other makes room by cutting its oldest.
    static constexpr int EffectCapacity = 16;

    void Initialize(int capacity);
    void Release();

    void Preload(const std::string& fullName);
    void FreePreloaded();
    void ForgetPreloaded(std::string_view fullName);
    /// -1 when the name is not preloaded.
    int IndexOfPreloaded(std::string_view fullName) const;

    /// Adds a player that the next Update starts. Null when refused.
    std::shared_ptr<SoundPlayer> Play(const std::string& fullName, bool allowRestart);
    /// Once a frame.
    void Update();

    /// Whether the name is requested or playing, and neither cut nor fading out.
    bool IsPlaying(std::string_view fullName) const;
    std::shared_ptr<SoundPlayer> Find(std::string_view fullName) const;
    std::shared_ptr<SoundPlayer> FindPlaying(std::string_view fullName) const;

    void StopByName(std::string_view fullName);
    void StopFirstByName(std::string_view fullName);
    void StopAllExcept(std::string_view fullName);
    /// Players that have not started yet are left to start.
    void StopAll();

    /// Clamped to 0..1, and applied at once.
    void SetVolume(float volume);
    float Volume() const { return _volume; }

    /// In the order of their requests.
    const std::vector<std::shared_ptr<SoundPlayer>>& Players() const { return _players; }
    /// Null for an index out of range.
    std::shared_ptr<SoundPlayer> GetPlayer(int index) const;
    /// Unloads the player too.
    void RemoveAt(int index);

    /// Lists the players in a developer box; true when the box is clicked.
    bool DrawDebug(float x, float y) const;

private:
    void DisplaceOldest();
    void Watch(SoundPlayer& player) const;

    float _volume = 1.0f;
    std::vector<std::shared_ptr<SoundPlayer>> _players;
    /// Players that ended and that nobody else holds, kept to start later sounds without making new ones.
    std::vector<std::shared_ptr<SoundPlayer>> _spare;
    int _capacity = 0;
    std::vector<std::string> _preloadNames;
    std::vector<BankBytes> _preloadBuffers;
};

}  // namespace ember
