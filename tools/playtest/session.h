#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "sound/lock_step_sound.h"

namespace playtest {

struct SessionOptions {
    engine::AppOptions app;
    std::uint32_t seed = 1;
    bool drawAll = false;
    std::string audioFile;
    std::string statsFile;
};

/// The real game, offscreen, advanced one frame at a time with its sound in lock-step.
class Session {
public:
    explicit Session(const SessionOptions& options);

    /// Throws a Failure when a frame reports an error or the game has ended.
    void RunFrames(int count);

    void SaveScreenshot(const std::string& file) { _application.SaveScreenshot(file); }

    /// Writes the recording and the figures, where the options ask for them.
    void WriteReports() const;

    const SessionOptions& Options() const { return _options; }

private:
    std::string DescribeStats() const;

    SessionOptions _options;
    ember::LockStepSound _sound;  ///< Before the application, which releases the sound driver as it ends.
    engine::Application _application;
    std::vector<float> _updateMilliseconds;
};

}  // namespace playtest
