/*
 * Runs the driver on its own threads in real time: a tune from the game's resources is started,
 * suspended, resumed and released, twice over, with sleeps between the calls to let those threads
 * work.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/platform/resources.h"
#include "sound/sound_names.h"
#include "sound/zoht_native.h"
#include "support/engine_test.h"
#include "zoht.h"

namespace ember {
namespace {

/// The driver on SDL's silent device, with its own threads, as the game runs it on a machine without sound.
class AudioDeviceTest : public test::EngineTest {
protected:
    AudioDeviceTest() {
        // SDL reads this variable when its audio starts, so it is set before a device is opened;
        // the last argument replaces any value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ZohtNative::UseAudioDevice();
    }
    ~AudioDeviceTest() override {
        // A failed ASSERT leaves the test body before its own release, so the driver is released
        // here too.
        zohtRelease();
        zohtSetHostSettings(nullptr);
    }
};

TEST_F(AudioDeviceTest, StartsSuspendsResumesReleasesAndStartsAgain) {
    const auto configuration = engine::ReadResource(engine::ResourceKind::Text, SoundNames::ConfigurationResource);
    auto bank = engine::ReadResource(engine::ResourceKind::Text, SoundNames::BgmFullName("tune_044.sab"));
    ASSERT_TRUE(configuration && bank);
    // The second round shows that a release does not prevent a new start; both rounds share the
    // bytes, but make their own handles.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(zohtInitialize(configuration->data(), 128, false, configuration->size()), ZOHT_OK);
        ZohtHandle handle = 0;
        ZohtHandle sound = 0;
        ASSERT_EQ(zohtCreateBank(&handle, bank->data(), bank->size()), ZOHT_OK);
        zohtBankCreateSound(handle, &sound, 0, 0);
        zohtSoundPlay(sound, 0.0f, 0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_EQ(zohtSoundGetState(sound), ZOHT_SOUND_PLAYING);
        EXPECT_EQ(zohtSuspend(), ZOHT_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(zohtResume(), ZOHT_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        zohtRelease();
        EXPECT_FALSE(zohtIsActive());
    }
}

}  // namespace
}  // namespace ember
