#pragma once

namespace engine {

/// The game's clock. It counts frames, so the same input always gives the same run.
class Time {
public:
    static constexpr int kFramesPerSecond = 60;

    /// Seconds a frame.
    static constexpr float GetDeltaTime() { return 1.0f / kFramesPerSecond; }

    /// 1 during the first frame.
    static int GetFrameCount();

    /// Seconds of frames run so far.
    static float GetTime();

    /// Seconds by the wall clock since the first call. For measuring only.
    static double GetRealTime();

private:
    friend class Application;

    static void SetFrameCount(int count);
};

}  // namespace engine
