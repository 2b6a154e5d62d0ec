#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/graphics/renderer/frame_work.h"
#include "playtest/slow_frame_log.h"
#include "sound/lock_step_sound.h"

namespace playtest {

struct SessionOptions {
    engine::AppOptions app;
    std::uint32_t seed = 1;
    bool drawAll = false;
    std::string audioFile;
    std::string statsFile;
    std::string drawCombinationsFile;  ///< Where the draw combinations that were not prepared ahead are listed.
    bool fullMonkey = false;           ///< A sanitized build plays a monkey's frames in full, not a tenth of them.
    bool emptyWindow = false;          ///< Opens the window without the game, to measure what the window alone costs.
    std::filesystem::path outputDir;   ///< Where screenshots and state files go; a name in a script is relative to it.
};

/// The real game, offscreen, advanced one frame at a time with its sound in lock-step.
class Session {
public:
    explicit Session(const SessionOptions& options);

    /// Throws a Failure when a frame reports an error or the game has ended.
    void RunFrames(int count);

    /// A file that a script names, in the output folder.
    std::filesystem::path OutputPath(const std::string& file) const { return _options.outputDir / file; }
    void SaveScreenshot(const std::string& file) { _application.SaveScreenshot(OutputPath(file).string()); }

    /// Writes the recording and the figures, where the options ask for them.
    void WriteReports() const;

    const SessionOptions& Options() const { return _options; }

private:
    /// What the figures need to know of one frame after the first.
    struct FrameRecord {
        float updateMs;
        float processorMs;  ///< The main thread's own processor time in the update.
        bool fading;        ///< A fade or a transition covers the screen.
        bool sceneChanged;  ///< The map changed, or a battle or the trading game began or ended.
        /// The start's load: the frame prepared draw combinations ahead while the screen had shown nothing yet.
        bool startLoad;
        int firstDraws;  ///< Draw combinations that the driver prepared when this frame first drew with them.
    };

    void RecordFrame(double start, double end, double cpuSeconds);
    /// Frames inside a fade during which the map changed or a battle began or ended, and the start's load: loading is
    /// allowed to take its time there.
    std::vector<bool> ExcusedFrames() const;
    std::string DescribeStats() const;
    /// What the records of the frames take in the heap, 16 bytes a frame, the slow frames' own and all the room they
    /// have reserved, which a long play would otherwise count as the game's own growth.
    long RecordsKiB() const;

    SessionOptions _options;
    ember::LockStepSound _sound;  ///< Before the application, which releases the sound driver as it ends.
    engine::Application _application;
    double _windowReady = 0;  ///< When the window existed; the GL context opens with the first frame drawn.
    double _startupMs = -1;   ///< From the window to the end of the first frame.
    int _startupFirstDraws = 0;
    engine::FrameWork _startupWork;  ///< Where the first frame's time went.
    int _firstDrawsSoFar = 0;
    bool _drawnYet = false;              ///< A frame after the first has drawn something on the screen.
    std::string _sceneKey;               ///< The map, or the battle or trading game that runs, after the last frame.
    const void* _mapLoadMark = nullptr;  ///< Which load of the map the last frame showed; compared, never read.
    std::vector<FrameRecord> _frames;
    std::vector<long> _peakMemoryTrend;  ///< The peak so far, after each thousand frames.
    std::vector<long> _heapTrend;        ///< What the heap holds, after each thousand frames.
    SlowFrameLog _slowFrames;
};

}  // namespace playtest
