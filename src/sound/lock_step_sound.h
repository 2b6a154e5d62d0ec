#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ember {

/// Runs the sound driver by hand, with no device and no threads, so that the same frames give the
/// same sound. For playtests and tests: make one before AudioManager::Initialize, call Step after
/// every frame, and keep it until AudioManager::Release.
class LockStepSound {
public:
    enum class Recording { Off, On };

    explicit LockStepSound(Recording recording = Recording::Off, std::uint32_t seed = 1);
    ~LockStepSound();
    LockStepSound(const LockStepSound&) = delete;
    LockStepSound& operator=(const LockStepSound&) = delete;

    /// Lets this much time pass in the driver: one update pass, then the mix of that time.
    void Step(double seconds);

    /// The recorded mix: 16-bit stereo, left first, at ZOHT_SAMPLE_RATE.
    const std::vector<std::int16_t>& Samples() const { return _samples; }
    void ClearSamples() { _samples.clear(); }
    /// Writes the recorded mix as a WAVE file; throws when it cannot.
    void WriteWav(const std::string& path) const;
    /// Writes the mixes that WriteWav wrote into `parts` as one WAVE file, one after the other; throws when a part
    /// cannot be read or is not such a file, or when the whole cannot be written.
    static void JoinWavs(const std::vector<std::string>& parts, const std::string& path);

    /// Whether one exists, in which case the game opens no audio device.
    static bool IsInUse();

private:
    Recording _recording;
    std::vector<std::int16_t> _samples;
    /// The fraction of a frame of the mix that the steps so far have left over.
    double _owedFrames = 0.0;
};

}  // namespace ember
