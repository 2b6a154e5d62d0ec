// The mixer against the plainest loop that does the same work: 32 looping voices, resampled, panned and summed to
// 16-bit stereo, one block at a time.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <span>
#include <vector>

#include "content/tool_runner.h"
#include "engine/platform/files.h"
#include "sound_driver/files/bank_writer.h"
#include "sound_driver/files/config_writer.h"
#include "sound_driver/files/material_writer.h"
#include "sound_driver/foundation/memory.h"
#include "zoht.h"

namespace {

namespace Sd = QARN::Sd;

constexpr int kVoices = 32;
constexpr int kMaterialRate = 44100;
constexpr int kMaterialFrames = kMaterialRate;

// One second of a mono tone that peaks at 2000. A whole number of hertz gives whole cycles in the
// second, so the end joins the start without a step: 441 Hz repeats every 100 frames, 441 times.
std::vector<std::int16_t> Sine(double frequency) {
    std::vector<std::int16_t> samples(kMaterialFrames);
    for (int frame = 0; frame < kMaterialFrames; ++frame) {
        samples[frame] = static_cast<std::int16_t>(
            std::lround(2000.0 * std::sin(2.0 * std::numbers::pi * frequency * frame / kMaterialRate)));
    }
    return samples;
}

/// The voices of a benchmark rise in pitch from three quarters of their material's, and stand from left to right.
float PitchOf(int voice, int count) {
    // Voice 0 of 32 plays at 0.75, voice 16 at 1.0 and voice 31 at about 1.23; 1.25 is never
    // reached, as voice stays below count.
    return 0.75f + 0.5f * static_cast<float>(voice) / static_cast<float>(count);
}

// Needs a count of at least two, as count - 1 is the divisor. Of 32 voices, voice 0 gets -0.5 and
// voice 31 gets 0.5.
float PanOf(int voice, int count) {
    return -0.5f + static_cast<float>(voice) / static_cast<float>(count - 1);
}

/// Looping sounds on the effects bus, each from a bank of its own; the banks' bytes live as long as the voices.
struct Voices {
    // The driver is given pointers into these byte vectors. When the outer vector grows, it moves
    // the inner ones, which keep their buffers, so pointers handed out earlier still hold.
    std::vector<std::vector<std::uint8_t>> banks;
    std::vector<ZohtHandle> sounds;

    /// Starts `count` voices, voice i from materials[i % materials.size()], spread over the pitches and the pans.
    Voices(int count, std::span<const Sd::BankMaterial> materials, float volume) {
        for (int voice = 0; voice < count; ++voice) {
            Sd::BankContents bank = Sd::SimpleBank("voice", static_cast<std::uint16_t>(voice + 1), 1, 64,
                                                   materials[static_cast<std::size_t>(voice) % materials.size()]);
            bank.sounds[0].header.outputBus = 1;
            banks.push_back(Sd::WriteBank(bank));
            ZohtHandle handle = 0;
            ZohtHandle sound = 0;
            zohtCreateBank(&handle, banks.back().data(), banks.back().size());
            zohtBankCreateSound(handle, &sound, 0, 0);
            // Pitch, pan and volume are set before the sound is played, so that it has them from
            // its first block on.
            zohtSoundSetPitch(sound, PitchOf(voice, count), 0.0f);
            zohtSoundSetPanning(sound, PanOf(voice, count), 0.0f);
            zohtSoundSetVolume(sound, volume, 0.0f);
            zohtSoundPlay(sound, 0.0f, 0.0f);
            sounds.push_back(sound);
        }
    }

    /// Shows that no voice was cut or ran out.
    double Playing() const {
        return static_cast<double>(std::ranges::count_if(
            sounds, [](ZohtHandle sound) { return zohtSoundGetState(sound) == ZOHT_SOUND_PLAYING; }));
    }
};

// Times the driver's rendering alone: start-up, the making of banks and the first passes lie
// outside the loop, and no zohtStepUpdate runs inside it.
void Driver32(benchmark::State& state) {
    Sd::ConfigContents config = Sd::MinimalConfig(2, kVoices);
    config.buses.push_back({.header = {.outputBus = 0}, .name = "effects"});
    const std::vector<std::uint8_t> configuration = Sd::WriteConfig(config);
    // Stepped by hand, the driver renders when this thread calls zohtStepRender. The settings go
    // in before zohtInitialize, so that it starts under them.
    const ZohtHostSettings settings{.steppedByHand = true, .randomSeed = 1};
    zohtSetHostSettings(&settings);
    if (zohtInitialize(configuration.data(), 128, false, configuration.size()) != ZOHT_OK) {
        state.SkipWithError("the driver did not start");
        return;
    }
    const Sd::BankMaterial tone[] = {
        Sd::PackPcm(Sine(441.0), 1, kMaterialRate, Sd::MaterialLoop{.start = 0, .end = kMaterialFrames - 1})};
    const Voices voices(kVoices, tone, 1.0f);
    std::vector<std::int16_t> output(ZOHT_BLOCK_FRAMES * ZOHT_CHANNELS);
    // Four passes of update and render let the voices start before the clock does.
    for (int pass = 0; pass < 4; ++pass) {
        zohtStepUpdate(0.01f);
        zohtStepRender(output.data(), ZOHT_BLOCK_FRAMES);
    }
    for ([[maybe_unused]] auto round : state) {
        zohtStepRender(output.data(), ZOHT_BLOCK_FRAMES);
        benchmark::DoNotOptimize(output.data());
    }
    // Shows that every voice was heard: each alone peaks near 2000.
    const auto loudest = std::ranges::max(output, {}, [](std::int16_t sample) { return std::abs(sample); });
    // Each round writes over the output, so the peak is that of the last block. std::abs works on
    // an int here, so a sample of -32768 does not overflow.
    state.counters["peak"] = std::abs(loudest);
    // Has to be read before zohtRelease, because the count asks the driver for the state of its
    // sounds.
    state.counters["playing"] = voices.Playing();
    zohtRelease();
    zohtSetHostSettings(nullptr);
}
BENCHMARK(Driver32)->Name("Mix/Driver32")->Unit(benchmark::kMicrosecond);

// The yardstick for Driver32: the same tone, pitches, pans and block size, mixed by one loop
// without the driver.
void Plain32(benchmark::State& state) {
    struct PlainVoice {
        std::vector<std::int16_t> samples;
        double position = 0.0;
        double step = 0.0;
        float left = 0.0f;
        float right = 0.0f;
    };
    std::vector<PlainVoice> voices;
    for (int voice = 0; voice < kVoices; ++voice) {
        // Turns the pan of -0.5 to 0.5 into an angle from 0 to a quarter circle. Cosine and sine
        // then keep left² + right² at 1, so loudness does not change with the pan: the first voice
        // is wholly left, and a centred one would get about 0.707 on both sides.
        const float angle = (PanOf(voice, kVoices) + 0.5f) * std::numbers::pi_v<float> / 2.0f;
        // The step is the number of material frames that one output frame moves on: the pitch
        // times the material's rate over the output's rate. The position is left out and so starts
        // at 0.
        voices.push_back(
            {.samples = Sine(441.0),
             .step = PitchOf(voice, kVoices) * static_cast<double>(kMaterialRate) / static_cast<int>(ZOHT_SAMPLE_RATE),
             .left = std::cos(angle),
             .right = std::sin(angle)});
    }
    std::vector<float> mix(ZOHT_BLOCK_FRAMES * ZOHT_CHANNELS);
    std::vector<std::int16_t> output(ZOHT_BLOCK_FRAMES * ZOHT_CHANNELS);
    for ([[maybe_unused]] auto round : state) {
        // The voices add to the mix, so without this the last block would still sound in the next
        // one.
        std::fill(mix.begin(), mix.end(), 0.0f);
        for (PlainVoice& voice : voices) {
            for (int frame = 0; frame < ZOHT_BLOCK_FRAMES; ++frame) {
                // The whole part of the position picks the sample and the rest blends it with the
                // next: at 10.25, three quarters of sample 10 and one quarter of sample 11.
                const auto index = static_cast<std::size_t>(voice.position);
                const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
                const float first = voice.samples[index];
                // After the last frame, 44099, the neighbour is frame 0, so the blend runs across
                // the loop's seam and does not read past the end.
                const float second = voice.samples[(index + 1) % voice.samples.size()];
                const float sample = first + (second - first) * fraction;
                mix[2 * frame] += sample * voice.left;
                mix[2 * frame + 1] += sample * voice.right;
                voice.position += voice.step;
                // Taking off the length, not setting 0, keeps the fraction by which the position
                // overshot. Once is enough, as a step is far shorter than the material, and it
                // keeps the index in range for the next frame.
                if (voice.position >= static_cast<double>(voice.samples.size())) {
                    voice.position -= static_cast<double>(voice.samples.size());
                }
            }
        }
        for (std::size_t index = 0; index < mix.size(); ++index) {
            // Converting a float outside the 16-bit range is undefined, so the clamp must come
            // first. The left gains of the 32 voices add up to about 20, so peaks of 2000 that
            // meet could reach about 40000.
            output[index] = static_cast<std::int16_t>(std::clamp(mix[index], -32767.0f, 32767.0f));
        }
        benchmark::DoNotOptimize(output.data());
    }
    const auto loudest = std::ranges::max(output, {}, [](std::int16_t sample) { return std::abs(sample); });
    state.counters["peak"] = std::abs(loudest);
}
BENCHMARK(Plain32)->Name("Mix/Plain32")->Unit(benchmark::kMicrosecond);

/// Counts the driver's allocations while a block renders.
std::atomic<long> gAllocations = 0;
// Raised only around the timed loop of Full, so that allocations during start-up and release are
// not counted.
std::atomic<bool> gCounting = false;

// Given to the driver in place of malloc. The memory still comes from std::malloc, so std::free
// remains its match. Relaxed order is enough, as the counter guards no other data.
void* CountingMalloc(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    return std::malloc(size);
}

/// The same second of tone through oggenc, looped.
Sd::BankMaterial VorbisTone() {
    // Static, so the folder is made at the first call and serves the later ones too, should the
    // benchmark function run more than once.
    static const engine::TemporaryFolder folder;
    const std::vector<std::int16_t> samples = Sine(331.0);
    const engine::Bytes raw(reinterpret_cast<const std::uint8_t*>(samples.data()),
                            reinterpret_cast<const std::uint8_t*>(samples.data() + samples.size()));
    // The raw samples have no header, so sox is told their rate, width and channels and writes
    // them into a wave file, which oggenc can read by itself.
    const engine::Bytes wave = content::RunTool(
        {.command = {"sox", "-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "1", "tone.raw", "tone.wav"},
         .inputs = {{"tone.raw", raw}},
         .output = "tone.wav"},
        folder.Path());
    const engine::Bytes ogg = content::RunTool({.command = {"oggenc", "-Q", "-q", "4", "-o", "tone.ogg", "tone.wav"},
                                                .inputs = {{"tone.wav", wave}},
                                                .output = "tone.ogg"},
                                               folder.Path());
    return Sd::PackOggVorbis(ogg, Sd::MaterialLoop{.start = 0, .end = kMaterialFrames - 1});
}

/// A game's worst case: 64 voices, a third each PCM, MS-ADPCM and Vorbis, through a bus with a compressor and the
/// surround reverb, to 16-bit output. The figure to hold is a 512-frame block well within a twentieth of its 16 ms.
void Full(benchmark::State& state) {
    constexpr int kFullVoices = 64;
    Sd::ConfigContents config = Sd::MinimalConfig(2, kFullVoices);
    config.buses.push_back({.header = {.outputBus = 0},
                            .name = "effects",
                            .effects = {Sd::EFFECT_TYPES::Compressor, Sd::EFFECT_TYPES::SurroundReverb}});
    const std::vector<std::uint8_t> configuration = Sd::WriteConfig(config);
    // Set before zohtInitialize, so that the driver's allocations go through the counting function
    // from the start; the plain pair returns only after zohtRelease.
    Sd::Memory::SetAllocator(CountingMalloc, std::free);
    const ZohtHostSettings settings{.steppedByHand = true, .randomSeed = 1};
    zohtSetHostSettings(&settings);
    if (zohtInitialize(configuration.data(), 128, false, configuration.size()) != ZOHT_OK) {
        state.SkipWithError("the driver did not start");
        return;
    }
    ZohtHandle bus = 0;
    zohtGetBusHandle(&bus, 1);
    // Slots 0 and 1 are the compressor and the reverb, in the order of the bus's effects list.
    // Lifting the bypass makes both work, so that their cost is in the figure.
    for (int slot = 0; slot < 2; ++slot) {
        ZohtHandle effect = 0;
        zohtGetBusEffectHandle(bus, &effect, slot);
        zohtEffectSetBypass(effect, false);
    }
    const Sd::MaterialLoop loop{.start = 0, .end = kMaterialFrames - 1};
    const std::vector<std::int16_t> tone = Sine(441.0);
    // Voices takes these in turn, so 64 voices make 22 of PCM and 21 each of the others. The ADPCM
    // loop of frames 0 to 499 is five whole cycles of 100 frames, so it too joins without a step.
    const Sd::BankMaterial materials[] = {
        Sd::PackPcm(tone, 1, kMaterialRate, loop),
        Sd::PackMsAdpcm(tone, 1, kMaterialRate, Sd::MaterialLoop{.start = 0, .end = 499}),
        VorbisTone(),
    };
    const Voices voices(kFullVoices, materials, 0.25f);
    std::vector<std::int16_t> output(ZOHT_BLOCK_FRAMES * ZOHT_CHANNELS);
    for (int pass = 0; pass < 8; ++pass) {
        zohtStepUpdate(0.01f);
        zohtStepRender(output.data(), ZOHT_BLOCK_FRAMES);
    }
    // Zeroed after the eight passes that let the voices start. The counter is a total over all
    // timed blocks, not a figure per block.
    gAllocations = 0;
    gCounting = true;
    for ([[maybe_unused]] auto round : state) {
        zohtStepRender(output.data(), ZOHT_BLOCK_FRAMES);
        benchmark::DoNotOptimize(output.data());
    }
    gCounting = false;
    state.counters["playing"] = voices.Playing();
    state.counters["allocations"] = static_cast<double>(gAllocations.load());
    // Real time over render time: a block holds 16 ms of sound.
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(ZOHT_BLOCK_FRAMES) / static_cast<double>(ZOHT_SAMPLE_RATE),
                           benchmark::Counter::kIsIterationInvariantRate);
    zohtRelease();
    zohtSetHostSettings(nullptr);
    Sd::Memory::SetAllocator(std::malloc, std::free);
}
BENCHMARK(Full)->Name("Mix/Full")->Unit(benchmark::kMicrosecond);

}  // namespace
