// The mixer's input voice on its own: its queue, its resampling, its ramp, its delay and its sample callback.

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

#include "sound_driver/mixer/core_source_voice.h"
#include "sound_driver/mixer/core_submix_voice.h"

namespace QARN::Sd::test {
namespace {

using namespace Driver::Core;

// Expected numbers below are worked out for a rate of 32000 and blocks of 512: 44100 / 32000 =
// 1.378125, and 1000 - 512 = 488. They must be worked out anew if either constant changes.
constexpr int kRenderRate = ZOHT_SAMPLE_RATE;
constexpr int kFrames = ZOHT_BLOCK_FRAMES;

/// What the owner of a voice is told.
struct Owner final : ICoreSourceVoiceCallback {
    void OnBufferEnd(std::size_t context) override { endedBuffers.push_back(context); }
    void OnSampleCallback() override { ++sampleCallbacks; }

    std::vector<std::size_t> endedBuffers;
    int sampleCallbacks = 0;
};

/// A 16-bit mono voice at `sampleRate`, sent whole to the left and the right of a master voice.
class SourceVoiceTest : public ::testing::Test {
protected:
    // A second call destroys the voice of the first and builds a new one in its place, so
    // references from earlier calls must not be used again.
    CoreSourceVoice& MakeVoice(int sampleRate) {
        SendList sends;
        sends.Add({.target = &_master, .volume = 1.0f});
        _voice.emplace(SourceFormat{sampleRate, 1, SAMPLE_FORMAT_TYPES::Int16}, &_owner, sends, EffectList{});
        // The first pair sends the one channel to both sides at full strength, with no panning
        // loss, so tests can compare the output with the source values directly.
        _voice->SetOutputMatrix({StereoPair{1.0f, 1.0f}, StereoPair{}});
        return *_voice;
    }

    /// Queues samples of the voice's own; they must outlive the voice's use of them.
    ZohtStatus Queue(const std::vector<std::int16_t>& samples, std::size_t context, std::int64_t startSample) {
        // startSample is the place of the buffer's first frame in the whole material: a buffer
        // that follows one of 701 frames is queued with 701.
        return _voice->QueueBuffer({reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size() * 2}, context,
                                   startSample);
    }

    /// One render pass; the left side of what reached the master voice, in the units of the 16-bit source.
    std::vector<float> Pass() {
        // The order matters: the master's buffer is emptied, the voice adds its block, and only
        // then does the master turn it into the block read below.
        _master.ClearRenderBuffer();
        _voice->Render(_scratch, kRenderRate);
        _master.Render();
        std::vector<float> left(kFrames);
        for (int frame = 0; frame < kFrames; ++frame) {
            left[frame] = _master.Block()[frame * ZOHT_CHANNELS] * 32767.0f;
        }
        return left;
    }

    Owner _owner;
    CoreMasterVoice _master{kFrames, EffectList{}, 1.0f};
    // Declared after the owner and the master, so it is destroyed before them; it holds pointers
    // to both.
    std::optional<CoreSourceVoice> _voice;
    std::vector<float> _scratch = std::vector<float>(std::size_t{kFrames} * ZOHT_CHANNELS);
};

std::vector<std::int16_t> Constant(int frames, std::int16_t value) {
    return std::vector<std::int16_t>(frames, value);
}

/// Each sample holds its own index, from `first` on, so a read between two frames shows where it was taken.
std::vector<std::int16_t> Ramp(int first, int frames) {
    std::vector<std::int16_t> samples(frames);
    std::iota(samples.begin(), samples.end(), static_cast<std::int16_t>(first));
    return samples;
}

TEST_F(SourceVoiceTest, AFasterSourceIsReadAtItsRateTimesThePitchAndASeamCrossedMidStepCarriesOver) {
    struct Case {
        float pitch;
        double framesPerOutputFrame;
    };
    for (const Case c : {Case{1.0f, 1.378125}, Case{2.0f, 2.75625}}) {
        _owner = {};
        CoreSourceVoice& voice = MakeVoice(44100);
        voice.SetPitch(c.pitch);
        // The seam falls between output frames at either rate.
        const std::vector<std::int16_t> first = Ramp(0, 701);
        // At pitch 1 output frame 508 reads at 700.09 and 509 at 701.47; at pitch 2 frame 254
        // reads at 700.09 and 255 at 702.84. The reads at 700.09 blend the last sample of one
        // buffer with the first of the next.
        const std::vector<std::int16_t> second = Ramp(701, 1500);
        ASSERT_EQ(Queue(first, 1, 0), ZOHT_OK);
        ASSERT_EQ(Queue(second, 2, 701), ZOHT_OK);
        voice.Start();
        const std::vector<float> left = Pass();
        for (int frame = 0; frame < kFrames; ++frame) {
            ASSERT_NEAR(left[frame], frame * c.framesPerOutputFrame, 0.01) << c.pitch << " frame " << frame;
        }
        EXPECT_EQ(_owner.endedBuffers, std::vector<std::size_t>{1}) << c.pitch;
        EXPECT_NEAR(voice.GetCurrentSample(), kFrames * c.framesPerOutputFrame, 0.001) << c.pitch;
    }
}

TEST_F(SourceVoiceTest, ADelayLongerThanABlockSilencesItWholeAndTheRestStartsWithinTheNext) {
    CoreSourceVoice& voice = MakeVoice(kRenderRate);
    const std::vector<std::int16_t> samples = Constant(2000, 1000);
    Queue(samples, 1, 0);
    // The position counts up from minus the delay: -1000 + 512 = -488 after one block, so the
    // sound begins at frame 488 of the second.
    voice.SetSampleDelay(1000);
    voice.Start();
    EXPECT_EQ(Pass(), std::vector<float>(kFrames, 0.0f));
    EXPECT_EQ(_master.GetActiveCount(), 0) << "a block spent waiting sends nothing";
    EXPECT_DOUBLE_EQ(voice.GetCurrentSample(), -488.0);
    const std::vector<float> left = Pass();
    for (int frame = 0; frame < kFrames; ++frame) {
        ASSERT_NEAR(left[frame], frame < 488 ? 0.0f : 1000.0f, 0.01) << frame;
    }
}

TEST_F(SourceVoiceTest, AVolumeChangeRampsOverOneBlockWhilePlayingAndHoldsAtOnceWhileStopped) {
    CoreSourceVoice& voice = MakeVoice(kRenderRate);
    const std::vector<std::int16_t> samples = Constant(4 * kFrames, 32767);
    Queue(samples, 1, 0);
    voice.SetVolume(0.5f);
    voice.Start();
    EXPECT_FLOAT_EQ(Pass()[0], 0.5f * 32767.0f) << "set while stopped, the volume starts there";
    voice.SetVolume(0.0f);
    const std::vector<float> ramp = Pass();
    for (int frame = 0; frame < kFrames; ++frame) {
        // The ramp falls in equal steps from the old volume: frame 256 has 0.25, and frame 511 is
        // still just above 0. The new volume is reached only as the next block begins.
        ASSERT_NEAR(ramp[frame], 0.5f * (1.0f - static_cast<float>(frame) / kFrames) * 32767.0f, 0.5f) << frame;
    }
    EXPECT_EQ(Pass(), std::vector<float>(kFrames, 0.0f));
}

TEST_F(SourceVoiceTest, TheQueueHoldsTwoBuffersOfWholeFrames) {
    CoreSourceVoice& voice = MakeVoice(kRenderRate);
    const std::vector<std::int16_t> samples = Constant(8, 1);
    const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
    // Three bytes are one and a half 16-bit mono frames. The refused buffer must take no place, so
    // two of four bytes, two frames each, still fit.
    EXPECT_EQ(voice.QueueBuffer({bytes, 3}, 1, 0), ZOHT_REFUSED);
    EXPECT_EQ(voice.GetActiveCount(), 0);
    EXPECT_EQ(voice.QueueBuffer({bytes, 4}, 1, 0), ZOHT_OK);
    EXPECT_EQ(voice.QueueBuffer({bytes, 4}, 2, 2), ZOHT_OK);
    EXPECT_EQ(voice.QueueBuffer({bytes, 4}, 3, 4), ZOHT_REFUSED);
    EXPECT_EQ(voice.GetActiveCount(), 2);
}

TEST_F(SourceVoiceTest, TheSampleCallbackFiresOnceInThePassBeforeTheBlockThatPlaysItsSample) {
    CoreSourceVoice& voice = MakeVoice(kRenderRate);
    const std::vector<std::int16_t> samples = Constant(8 * kFrames, 1);
    Queue(samples, 1, 0);
    // The sample is 1024. The first pass ends at 512, a block too early; the second ends at 1024,
    // so the owner is told before the pass that plays the sample and has time to act.
    voice.SetSampleCallback(2 * kFrames);
    voice.Start();
    Pass();
    EXPECT_EQ(_owner.sampleCallbacks, 0);
    Pass();
    EXPECT_EQ(_owner.sampleCallbacks, 1) << "its sample opens the third block";
    Pass();
    Pass();
    EXPECT_EQ(_owner.sampleCallbacks, 1);
}

TEST_F(SourceVoiceTest, WhenTheLastBufferRunsOutTheRestOfTheBlockAndTheBlocksAfterAreSilent) {
    CoreSourceVoice& voice = MakeVoice(kRenderRate);
    const std::vector<std::int16_t> samples = Constant(100, 2000);
    Queue(samples, 7, 0);
    voice.Start();
    const std::vector<float> left = Pass();
    // One source frame goes to each output frame here, so the 100 samples fill frames 0 to 99 and
    // the rest of the block must be zeros, not leftovers.
    for (int frame = 0; frame < kFrames; ++frame) {
        ASSERT_NEAR(left[frame], frame < 100 ? 2000.0f : 0.0f, 0.01) << frame;
    }
    EXPECT_EQ(_owner.endedBuffers, std::vector<std::size_t>{7});
    EXPECT_EQ(Pass(), std::vector<float>(kFrames, 0.0f));
    EXPECT_EQ(_master.GetActiveCount(), 0);
}

TEST_F(SourceVoiceTest, ADestroyedVoiceCannotBeStartedAgainNorTakeBuffers) {
    CoreSourceVoice& voice = MakeVoice(kRenderRate);
    const std::vector<std::int16_t> samples = Constant(4 * kFrames, 1000);
    Queue(samples, 1, 0);
    EXPECT_EQ(voice.Start(), ZOHT_OK);
    voice.Destroy();
    EXPECT_EQ(voice.Start(), ZOHT_REFUSED);
    EXPECT_EQ(voice.Stop(), ZOHT_REFUSED);
    EXPECT_EQ(Queue(samples, 2, 0), ZOHT_REFUSED);
    EXPECT_FALSE(voice.Render(_scratch, kRenderRate)) << "the pass frees it";
    // The buffer still queued at the destroy is dropped without OnBufferEnd, so an owner cannot
    // count on that call to learn that its samples are free.
    EXPECT_TRUE(_owner.endedBuffers.empty());
}

}  // namespace
}  // namespace QARN::Sd::test
