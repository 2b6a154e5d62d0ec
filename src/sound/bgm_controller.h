#pragma once

#include <array>
#include <vector>

namespace ember {

/// What BgmController remembers of one kind of request.
struct BgmChannel {
    int _index = 0;
    int _activeCount = 0;
    /// Frames for which the channel still counts as busy after a request.
    int _countdown = 0;
};

/// A number-based front for AudioManager, with a frame-counted fade. The fade only computes a
/// level; what is heard of it is that a finished fade-out stops all sound.
class BgmController {
public:
    /// The music number that asks for silence.
    static constexpr int NoMusic = 255;
    static constexpr int MusicChannel = 0;
    static constexpr int EffectChannel = 1;

    static void Initialize();
    /// Once a frame: Update, then ProcessRequests.
    static void Update();
    static void ProcessRequests();

    /// Plays a piece; asking again for the one just requested only cancels a running fade.
    static void RequestByNumber(int number);
    /// A number without an entry in SoundNames::BgmNames plays nothing.
    static void PlayByIndex(int number);
    static void StopMusic();
    static void StopAll();

    static void PlaySeWithPriority(int category, int number, int priority);
    static void StopSe();

    /// A positive length fades out, a negative one fades in; -1 fades in at once.
    static void StartFade(int milliseconds);
    static void UpdateFade();
    static void ResetFade();
    static bool IsFading() { return _fading; }
    static int FadePercent() { return _fadePercent; }

    static bool IsChannelBusy(int channel);
    /// The active channel that plays this music number, or -1.
    static int FindChannel(int number);
    static int CurrentMusic() { return _musicRequest.current; }

private:
    static constexpr int None = -1;

    struct MusicRequest {
        int requested = None;
        int current = None;
        int next = None;
    };
    struct EffectRequest {
        int requested = None;
        int priority = 0;
    };

    static void ProcessMusicRequest();
    static void ProcessSeRequest();

    static std::vector<BgmChannel> _channels;
    static std::array<int, 2> _channelMusic;
    static MusicRequest _musicRequest;
    static EffectRequest _seRequest;
    static int _waitFrames;

    static int _fadePercent;
    static bool _fading;
    /// In thousandths of a percent.
    static int _fadeLevel;
    /// Subtracted from the level every frame.
    static int _fadeStep;
};

}  // namespace ember
