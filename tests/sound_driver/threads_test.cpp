/*
 * Calls the sound driver's interface from the test thread while the driver's own threads run, so
 * that creating, changing and removing sounds overlaps with the update and the mix. Each test
 * takes the LiveDriver fixture, initialises the driver itself from a small config, builds its
 * banks and then loops with short sleeps that leave the threads time to work. Banks made in memory
 * use the test's own vectors, so a bank must be gone, through zohtBankDestroy or zohtRelease,
 * before its vector changes or goes out of scope. The checks look at return codes, sound states
 * and handle validity, not at the audio; the first test also limits call times through CallTimer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/platform/files.h"
#include "sound_driver/driver_fixture.h"
#include "sound_driver/files/bank_writer.h"
#include "sound_driver/music_fixture.h"

namespace QARN::Sd::test {
namespace {

using Clock = std::chrono::steady_clock;

/// Counts the calls that took longer than a frame of the game can spare.
class CallTimer {
public:
    static constexpr Clock::duration kLimit = std::chrono::milliseconds(2);

    // Passes the callable's result through, so a call can be timed inside an EXPECT or a loop
    // condition. The result is held in a variable, so the callable must return a value.
    template <class Call>
    auto operator()(Call call) {
        const Clock::time_point start = Clock::now();
        const auto result = call();
        ++_calls;
        // The comparison is strict: a call of exactly 2 ms is not slow. It measures elapsed time,
        // so time spent off the processor counts as well.
        _slow += Clock::now() - start > kLimit ? 1 : 0;
        return result;
    }

    int Calls() const { return _calls; }
    int Slow() const { return _slow; }

private:
    int _calls = 0;
    int _slow = 0;
};

/// The driver with its own threads: the update pass, and a timer that pulls the mix since there is no device.
class LiveDriver : public ::testing::Test {
protected:
    // Runs before each test's body, so the host settings are in place ahead of zohtInitialize.
    LiveDriver() { zohtSetHostSettings(nullptr); }
    // Runs even when a failed ASSERT leaves the body early, so the next test does not meet a
    // running driver. The body's local vectors are already destroyed by then. In the test that
    // starts the driver repeatedly, this is a further release after the body's own.
    ~LiveDriver() override { zohtRelease(); }
};

TEST_F(LiveDriver, SoundsAndBanksComeAndGoWhileTheThreadsRun) {
    const std::vector<std::uint8_t> config = WriteConfig(MinimalConfig());
    ASSERT_EQ(zohtInitialize(config.data(), 128, false, config.size()), ZOHT_OK);
    const MaterialLoop loop{.start = 0, .end = 3999};
    // Not const, since zohtCreateBank is given these bytes directly and a later round hands the
    // same buffer over again.
    std::vector<std::vector<std::uint8_t>> banks = {
        MaterialBank(PackPcm(Tone(440.0, 4000), 1, 32000, loop)),
        MaterialBank(PackMsAdpcm(Tone(660.0, 4000), 1, 32000, loop)),
        MaterialBank(PackPcm(Tone(880.0, 3000, 44100, 8000, 2), 2, 44100)),
    };
    // The test is bounded by time, not rounds. A round sleeps at least 25 ms, so 600 ms allow 24
    // rounds at most.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    CallTimer timed;
    for (int round = 0; std::chrono::steady_clock::now() < until; ++round) {
        // Three banks against two ways of destroying: round 0 destroys the first bank with true
        // and round 3 destroys it with false, so six rounds cover each pairing.
        std::vector<std::uint8_t>& bytes = banks[round % banks.size()];
        ZohtHandle bank = 0;
        ASSERT_EQ(timed([&] { return zohtCreateBank(&bank, bytes.data(), bytes.size()); }), ZOHT_OK);
        ZohtHandle sound = 0;
        timed([&] { return zohtBankCreateSound(bank, &sound, 0, 0); });
        timed([&] { return zohtSoundPlay(sound, 0.0f, 0.0f); });
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        timed([&] { return zohtSoundSetVolume(sound, 0.5f, 0.05f); });
        timed([&] { return zohtSoundSetPanning(sound, 0.25f, 0.0f); });
        timed([&] { return zohtSoundSetPitch(sound, 1.5f, 0.02f); });
        float volume = 0.0f;
        timed([&] { return zohtSoundGetVolume(sound, &volume); });
        timed([&] { return zohtSoundGetState(sound); });
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (round % 3 == 0) {
            // This falls on the rounds that use the first bank. No sleep follows, so the destroy
            // below arrives right behind the stop; the other two banks are destroyed without their
            // sound being stopped first.
            timed([&] { return zohtSoundStop(sound, 0.01f); });
        }
        // A waiting destroy returns only when the bank is gone, so its bytes are free to change. It may take a few
        // passes; everything else must keep a frame of the game's well within its time.
        if (round % 2 == 0) {
            // With true the call is held to the time limit and the bank's end is polled for
            // afterwards. With false, below, the call is left out of the timing and the bank must
            // be invalid as soon as it returns.
            EXPECT_EQ(timed([&] { return zohtBankDestroy(bank, true); }), ZOHT_OK);
            while (timed([&] { return zohtBankIsValid(bank); })) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } else {
            EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
        }
        EXPECT_FALSE(zohtBankIsValid(bank));
    }
    // A shared machine may take the processor away in the middle of any call, but not of many.
#ifndef EMBERROAD_SANITIZED
    EXPECT_LE(timed.Slow(), timed.Calls() / 100) << timed.Slow() << " of " << timed.Calls();
#endif
}

TEST_F(LiveDriver, StreamedBanksPlayReplayAndGoWhileTheThreadsRun) {
    const std::vector<std::uint8_t> config = WriteConfig(MinimalConfig());
    ASSERT_EQ(zohtInitialize(config.data(), 128, false, config.size()), ZOHT_OK);
    // Declared ahead of the banks' loop so that the files outlive the streams that read them.
    const engine::TemporaryFolder folder;
    const MaterialLoop loop{.start = 1000, .end = 15999};
    const std::vector<std::vector<std::uint8_t>> banks = {
        MaterialBank(PackPcm(Tone(440.0, 16000, 32000, 8000, 2), 2, 32000, loop)),
        MaterialBank(PackMsAdpcm(Tone(660.0, 16000), 1, 32000, loop)),
        MaterialBank(PackHca(Tone(550.0, 16000), 1, 32000, loop, {.scrambled = true})),
    };
    for (std::size_t index = 0; index < banks.size(); ++index) {
        const std::filesystem::path path = folder.Path() / ("bank" + std::to_string(index) + ".sab");
        // The stream is a temporary, closed at the end of this statement, so the whole file is
        // written before zohtCreateStreamBank opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(banks[index].data()),
                   static_cast<std::streamsize>(banks[index].size()));
        ZohtHandle bank = 0;
        ASSERT_EQ(zohtCreateStreamBank(&bank, path.c_str(), 16384, 1, false), ZOHT_OK);
        for (int round = 0; round < 3; ++round) {
            ZohtHandle sound = 0;
            zohtBankCreateSound(bank, &sound, 0, 0);
            zohtSoundPlay(sound, 0.0f, 0.0f);
            // The bank is shared by one sound at a time: the next one waits until this one has gone.
            for (int wait = 0; wait < 200 && zohtSoundGetState(sound) != ZOHT_SOUND_PLAYING; ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // The wait above gives up after 200 sleeps of 2 ms, at least 400 ms, so a sound that
            // never starts fails here instead of hanging the test.
            EXPECT_EQ(zohtSoundGetState(sound), ZOHT_SOUND_PLAYING) << index;
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            zohtSoundStop(sound, 0.0f);
            // Lets the stream come free before the next round asks for it, and before the bank is
            // destroyed after the last round.
            for (int wait = 0; wait < 200 && zohtSoundGetState(sound) != ZOHT_SOUND_NONE; ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
        EXPECT_FALSE(zohtBankIsValid(bank));
    }
}

TEST_F(LiveDriver, PositionalSoundsMoveAboutAMovingListenerWhileTheThreadsRun) {
    const std::vector<std::uint8_t> config = WriteConfig(MinimalConfig());
    ASSERT_EQ(zohtInitialize(config.data(), 128, false, config.size()), ZOHT_OK);
    // The loop keeps the sound alive: 3200 samples at 32000 a second last 100 ms, while step 30
    // below comes after at least 150 ms.
    BankContents contents = SimpleBank("near", 3, kEffects, 64,
                                       PackPcm(Tone(500.0, 3200), 1, 32000, MaterialLoop{.start = 0, .end = 3199}));
    contents.sounds[0].header.param1C = 20.0f;
    contents.sounds[0].header.param2C = 1.0f;
    contents.sounds[0].header.param48 = 1.0f;
    std::vector<std::uint8_t> bytes = WriteBank(contents);
    ZohtHandle bank = 0;
    ASSERT_EQ(zohtCreateBank(&bank, bytes.data(), bytes.size()), ZOHT_OK);
    ASSERT_EQ(zohtLayInitialize(), ZOHT_OK);
    std::array<ZohtHandle, 6> objects{};
    for (ZohtHandle& object : objects) {
        ASSERT_EQ(zohtLayCreateDynamicSoundObject(&object, bank, 0), ZOHT_OK);
        zohtSoundPlay(object, 0.0f, 0.0f);
    }
    for (int step = 0; step < 60; ++step) {
        // Runs from 0 to 19 and jumps back at steps 20 and 40, so positions change both gradually
        // and abruptly. At step 25 it is 5: the listener is at 2.5 and object 2 at -3 on the first
        // axis.
        const auto along = static_cast<float>(step % 20);
        zohtLayListenerSetTransformation(true, along * 0.5f, 0, 0, 0, 0, 1, 0, 1, 0);
        for (std::size_t index = 0; index < objects.size(); ++index) {
            zohtSoundSetPosition(objects[index], true, static_cast<float>(index) - along, 0, along);
            float volume = 0.0f;
            zohtSoundGetVolume(objects[index], &volume);
            zohtSoundGetState(objects[index]);
        }
        // Both objects still get positions and queries for the remaining 29 steps, so those calls
        // also reach one that is ending and one that is suspended.
        if (step == 30) {
            zohtSoundStop(objects[0], 0.1f);
            zohtSoundSuspend(objects[1], 0.0f);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Releasing the layer while its objects play lets each of them end first.
    zohtLayRelease();
    EXPECT_FALSE(zohtLayIsActive());
    // Includes the object suspended at step 30, which must have ended too although it was never
    // resumed.
    for (const ZohtHandle object : objects) {
        EXPECT_EQ(zohtSoundGetState(object), ZOHT_SOUND_NONE);
    }
    EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
}

TEST_F(LiveDriver, StartsSuspendsResumesAndStopsAgain) {
    const std::vector<std::uint8_t> config = WriteConfig(MinimalConfig());
    // Two seconds of sound against about 70 ms of sleeps a round, so each release finds it
    // unfinished. The bank is not destroyed separately: zohtRelease must let go of these bytes
    // before the next round uses them again.
    std::vector<std::uint8_t> bytes = MaterialBank(PackPcm(Tone(440.0, 64000), 1, 32000));
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(zohtInitialize(config.data(), 128, false, config.size()), ZOHT_OK);
        ZohtHandle bank = 0;
        ZohtHandle sound = 0;
        ASSERT_EQ(zohtCreateBank(&bank, bytes.data(), bytes.size()), ZOHT_OK);
        zohtBankCreateSound(bank, &sound, 0, 0);
        zohtSoundPlay(sound, 0.0f, 0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(zohtSuspend(), ZOHT_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(zohtResume(), ZOHT_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        zohtRelease();
        EXPECT_FALSE(zohtIsActive());
    }
}

TEST_F(LiveDriver, ReverbsTakeNewValuesAndHcaVoicesPlayWhileTheThreadsRun) {
    ConfigContents config = MinimalConfig();
    // The order fixes the slots: the handles fetched below have the same indices, and each
    // parameter number only fits the reverb in its slot.
    config.buses[0].effects = {EFFECT_TYPES::OrrinReverb, EFFECT_TYPES::SurroundReverb, EFFECT_TYPES::BuildReverb};
    const std::vector<std::uint8_t> bytes = WriteConfig(config);
    ASSERT_EQ(zohtInitialize(bytes.data(), 128, false, bytes.size()), ZOHT_OK);
    ZohtHandle bus = 0;
    zohtGetBusHandle(&bus, 0);
    std::array<ZohtHandle, 3> effects{};
    for (int slot = 0; slot < 3; ++slot) {
        zohtGetBusEffectHandle(bus, &effects[slot], slot);
        zohtEffectSetBypass(effects[slot], false);
    }
    std::vector<std::uint8_t> bank = MaterialBank(PackHca(Tone(440.0, 8000), 1, 32000, MaterialLoop{.end = 7999}));
    ZohtHandle handle = 0;
    ASSERT_EQ(zohtCreateBank(&handle, bank.data(), bank.size()), ZOHT_OK);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    for (int round = 0; std::chrono::steady_clock::now() < until; ++round) {
        ZohtHandle sound = 0;
        zohtBankCreateSound(handle, &sound, 0, 0);
        zohtSoundPlay(sound, 0.0f, 0.0f);
        // Steps through 0.0 to 0.9 and starts over; round 13 gives 0.3.
        const float value = static_cast<float>(round % 10) / 10.0f;
        // Room balance, surround wet gain, comb size: each reverb's own numbering.
        zohtEffectSetParameter(effects[0], 0x2000, value, 0.05f);
        zohtEffectSetParameter(effects[1], 1, value, 0.05f);
        zohtEffectSetParameter(effects[2], 0x1000, value, 0.05f);
        float read = 0.0f;
        zohtEffectGetParameter(effects[0], &read, 0x2000);
        zohtEffectGetParameter(effects[1], &read, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The next round does not wait for this sound to end, so voices may come and go together.
        zohtSoundStop(sound, 0.0f);
    }
    EXPECT_EQ(zohtBankDestroy(handle, false), ZOHT_OK);
}

// Switches of mode without a blend are armed on the voices and reached on the mix's thread; the music takes them up
// in its own update.
TEST_F(LiveDriver, MusicChangesSectionAndModeWhileTheThreadsRun) {
    const std::vector<std::uint8_t> config = WriteConfig(MinimalConfig());
    ASSERT_EQ(zohtInitialize(config.data(), 128, false, config.size()), ZOHT_OK);
    MabModeContents quiet{.name = "quiet", .layerVolumes = {{0.0f, 1.0f}, {0.0f, 1.0f}}};
    MabModeContents full{.name = "full", .layerVolumes = {{1.0f, 1.0f}, {1.0f, 1.0f}}};
    // Both modes get the same transition, with a blend time of 0, which makes each change a switch
    // without a blend.
    quiet.transitions = full.transitions = {{.syncType = 2, .blendTime = 0.0f}};
    std::vector<std::uint8_t> bytes =
        WriteMusicBank(MusicBank({MusicSection("a", 1, {0, 1}, 0, 5), MusicSection("b", 1, {1, 0}, 1, 2)},
                                 {Level(kBar, 4000), Level(kBar, 2000)}, {quiet, full}));
    ZohtHandle bank = 0;
    ASSERT_EQ(zohtCreateBank(&bank, bytes.data(), bytes.size()), ZOHT_OK);
    ZohtHandle music = 0;
    ASSERT_EQ(zohtBankCreateSound(bank, &music, 0, 0), ZOHT_OK);
    zohtSoundPlay(music, 0.0f, 0.0f);
    const auto until = Clock::now() + std::chrono::milliseconds(600);
    for (int round = 0; Clock::now() < until; ++round) {
        zohtMusicSetMode(music, round % 2);
        // The section asked for changes every third round and the mode every round: rounds 0 to 2
        // ask for section 0, rounds 3 to 5 for section 1. At 7 ms a round, a new request can
        // arrive before the last one is reached.
        zohtMusicSetNextSection(music, (round / 3) % 2);
        zohtMusicGetJust(music);
        zohtMusicGetMusicalTime(music);
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
    }
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_PLAYING);
    // The music is not stopped first; destroying its bank has to end it, and its handle then
    // reports no sound.
    EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
    EXPECT_EQ(zohtSoundGetState(music), ZOHT_SOUND_NONE);
}

}  // namespace
}  // namespace QARN::Sd::test
