// The render pass runs on the output's own thread against a deadline, so nothing in it may wait for the heap.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "content/tool_runner.h"
#include "engine/platform/files.h"
#include "sound_driver/control/facade.h"
#include "sound_driver/driver_fixture.h"
#include "sound_driver/files/bank_writer.h"
#include "sound_driver/music_fixture.h"

namespace {

std::atomic<bool> counting = false;
std::atomic<int> allocations = 0;

void* CountedAllocate(std::size_t size) {
    if (counting) {
        ++allocations;
    }
    return std::malloc(size);
}

}  // namespace

// Every allocation of the test program passes here too, so that the standard containers are counted as well. The
// compiler cannot see that this operator new and this delete belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* block = CountedAllocate(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace QARN::Sd::test {
namespace {

/// Starts the driver, stepped by hand, with every allocation of its own counted.
void InitializeCounted() {
    const std::vector<std::uint8_t> config = WriteConfig(MinimalConfig(2, 64));
    Driver::Zoht::INIT_PARAM param{.configuration = config, .allocate = CountedAllocate};
    param.host.output.steppedByHand = true;
    ASSERT_EQ(Driver::Zoht::Initialize(param), ZOHT_OK);
}

/// So many sounds, each of the next bank in turn.
std::vector<ZohtHandle> SoundsOf(std::vector<std::vector<std::uint8_t>>& banks, int count) {
    std::vector<ZohtHandle> sounds;
    for (int copy = 0; copy < count; ++copy) {
        std::vector<std::uint8_t>& bytes = banks[copy % banks.size()];
        ZohtHandle bank = 0;
        ZohtHandle sound = 0;
        EXPECT_EQ(zohtCreateBank(&bank, bytes.data(), bytes.size()), ZOHT_OK);
        EXPECT_EQ(zohtBankCreateSound(bank, &sound, 0, 0), ZOHT_OK);
        sounds.push_back(sound);
    }
    return sounds;
}

/// Plays every sound, and counts what the update pass that starts them allocates.
int AllocationsOfStarting(const std::vector<ZohtHandle>& sounds) {
    zohtStepUpdate(0.01f);
    for (const ZohtHandle sound : sounds) {
        zohtSoundPlay(sound, 0.0f, 0.0f);
    }
    allocations = 0;
    counting = true;
    zohtStepUpdate(0.01f);
    counting = false;
    return allocations;
}

TEST(RenderPass, SixtyFourVoicesMixWithoutAllocatingAndInTime) {
    ASSERT_NO_FATAL_FAILURE(InitializeCounted());

    const MaterialLoop loop{.start = 0, .end = 3999};
    std::vector<std::vector<std::uint8_t>> banks = {
        MaterialBank(PackPcm(Tone(440.0, 4000, 44100), 1, 44100, loop)),
        MaterialBank(PackMsAdpcm(Tone(660.0, 4000), 1, 32000, loop)),
        MaterialBank(PackPcm(Tone(880.0, 4000, 32000, 8000, 2), 2, 32000, loop)),
    };
    const std::vector<ZohtHandle> sounds = SoundsOf(banks, 64);
    for (int copy = 0; copy < 64; ++copy) {
        const ZohtHandle sound = sounds[copy];
        zohtSoundSetPitch(sound, 0.5f + copy / 64.0f, 0.0f);
        zohtSoundSetPanning(sound, copy / 64.0f - 0.5f, 0.0f);
        zohtSoundPlay(sound, 0.0f, 0.0f);
    }
    std::vector<std::int16_t> output(ZOHT_BLOCK_FRAMES * ZOHT_CHANNELS);
    for (int pass = 0; pass < 3; ++pass) {
        zohtStepUpdate(0.01f);
        zohtStepRender(output.data(), ZOHT_BLOCK_FRAMES);
    }
    // A block lasts 16 ms, and the pass has to leave the output's thread most of that. The median, since a shared
    // machine may take the processor away in the middle of any one pass.
    std::vector<std::chrono::steady_clock::duration> passes;
    passes.reserve(40);
    counting = true;
    for (int block = 0; block < 40; ++block) {
        const auto start = std::chrono::steady_clock::now();
        zohtStepRender(output.data(), ZOHT_BLOCK_FRAMES);
        passes.push_back(std::chrono::steady_clock::now() - start);
    }
    counting = false;
    std::ranges::nth_element(passes, passes.begin() + 20);
    EXPECT_EQ(allocations, 0);
#ifndef EMBERROAD_SANITIZED
    EXPECT_LT(passes[20], std::chrono::milliseconds(4));
#endif
    EXPECT_TRUE(std::ranges::any_of(output, [](std::int16_t sample) { return sample != 0; }));
    Driver::Zoht::Release();
}

// The update pass that starts them takes no memory either: voices, their decoders' buffers and core voices come from
// units taken at start-up.
TEST(UpdatePass, StartingVoicesTakesNoMemory) {
    ASSERT_NO_FATAL_FAILURE(InitializeCounted());
    const MaterialLoop loop{.start = 0, .end = 3999};
    std::vector<std::vector<std::uint8_t>> banks = {
        MaterialBank(PackPcm(Tone(440.0, 4000, 44100), 1, 44100, loop)),
        MaterialBank(PackMsAdpcm(Tone(660.0, 4000), 1, 32000, loop)),
    };
    const std::vector<ZohtHandle> sounds = SoundsOf(banks, 16);
    EXPECT_EQ(AllocationsOfStarting(sounds), 0);
    std::vector<std::int16_t> output(ZOHT_BLOCK_FRAMES * ZOHT_CHANNELS);
    zohtStepRender(output.data(), ZOHT_BLOCK_FRAMES);
    EXPECT_TRUE(std::ranges::any_of(output, [](std::int16_t sample) { return sample != 0; }));
    Driver::Zoht::Release();
}

/// Ogg Vorbis of a second's tone, as oggenc makes it.
std::vector<std::uint8_t> VorbisTone() {
    static engine::TemporaryFolder cache;
    const engine::Bytes wave = content::RunTool({.command = {"sox", "-n", "-r", "32000", "-c", "1", "-b", "16",
                                                             "tone.wav", "synth", "1", "sine", "440", "gain", "-6"},
                                                 .output = "tone.wav"},
                                                cache.Path());
    return content::RunTool({.command = {"oggenc", "-Q", "-q", "5", "-o", "tone.ogg", "tone.wav"},
                             .inputs = {{"tone.wav", wave}},
                             .output = "tone.ogg"},
                            cache.Path());
}

// Voices that gain effects as they start, and Vorbis voices, whose decoder the library opens with memory of its own
// (the library's allocations do not pass through ours, and are not counted here).
TEST(UpdatePass, StartingFlangedPitchShiftedAndVorbisVoicesTakesNoMemory) {
    ASSERT_NO_FATAL_FAILURE(InitializeCounted());
    const MaterialLoop loop{.start = 0, .end = 3199};
    BankContents flanged = SimpleBank("flanged", 1, kEffects, 64, PackPcm(Tone(1000.0, 3200), 1, 32000, loop));
    flanged.sounds[0].flangers = {{2.0f, 0.5f, 1.0f, 0.5f, 0.5f}, {4.0f, 0.2f, 3.0f, 0.5f, 0.5f}};
    MusicBankContents shifted = MusicBank({MusicSection("loop", 1, {0, 1}, 0)}, {Level(kBar, 4000), Level(kBar, 2000)});
    shifted.musics[0].header.musicFlags = MAB_MUSIC_HEADER::kGranular;
    std::vector<std::vector<std::uint8_t>> banks = {WriteBank(flanged), WriteMusicBank(shifted),
                                                    MaterialBank(PackOggVorbis(VorbisTone()))};
    const std::vector<ZohtHandle> sounds = SoundsOf(banks, 6);
    EXPECT_EQ(AllocationsOfStarting(sounds), 0);
    std::vector<std::int16_t> output(ZOHT_BLOCK_FRAMES * ZOHT_CHANNELS);
    for (const ZohtHandle sound : sounds) {
        EXPECT_NE(zohtSoundGetState(sound), 0) << "a sound that did not start proves nothing";
    }
    counting = true;
    for (int block = 0; block < 8; ++block) {
        zohtStepRender(output.data(), ZOHT_BLOCK_FRAMES);
    }
    // Ending them gives every unit back, and the pass that does so takes nothing either.
    for (const ZohtHandle sound : sounds) {
        zohtSoundStop(sound, 0.0f);
    }
    for (int pass = 0; pass < 4; ++pass) {
        zohtStepUpdate(0.01f);
        zohtStepRender(output.data(), ZOHT_BLOCK_FRAMES);
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    Driver::Zoht::Release();
}

}  // namespace
}  // namespace QARN::Sd::test
