/*
 * Builds test input (tones, encoded banks, joined event commands) and steps the driver through its
 * C interface with a fixed random seed. A test usually makes a bank's bytes, hands them to
 * CreateBank, plays the handle, then alternates updates and renders, which Run does block by
 * block. The host settings are in place before the driver starts, and the destructor releases the
 * driver before it clears them.
 */
#include "sound_driver/driver_fixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound_driver/effects/effect.h"
#include "sound_driver/files/bank_writer.h"

namespace QARN::Sd::test {

std::vector<std::uint8_t> Join(const std::vector<std::vector<std::uint8_t>>& commands) {
    std::vector<std::uint8_t> bytes;
    for (const auto& command : commands) {
        bytes.insert(bytes.end(), command.begin(), command.end());
    }
    return bytes;
}

// The last block takes what is left: 1300 floats are 650 frames, run as 512 and then 138. An odd
// float at the end is not processed.
void ProcessAll(Driver::Effect& effect, std::vector<float>& stereo) {
    constexpr int kBlock = 512;
    const int frames = static_cast<int>(stereo.size() / 2);
    for (int start = 0; start < frames; start += kBlock) {
        effect.Process({stereo.data() + start * 2, std::min(kBlock, frames - start), 2});
    }
}

std::vector<std::int16_t> Tone(double frequency, int frames, int sampleRate, int amplitude, int channels) {
    std::vector<std::int16_t> samples;
    for (int frame = 0; frame < frames; ++frame) {
        const double phase = 2.0 * std::numbers::pi * frequency * frame / sampleRate;
        // A frequency of 0 needs its own case, because sin(0) would give silence instead of the
        // constant.
        const auto value =
            static_cast<std::int16_t>(frequency == 0.0 ? amplitude : std::lround(amplitude * std::sin(phase)));
        samples.insert(samples.end(), channels, value);
    }
    return samples;
}

std::vector<std::uint8_t> MaterialBank(BankMaterial material, std::uint8_t category, std::uint8_t priority,
                                       std::uint16_t bankNumber) {
    return WriteBank(SimpleBank("test", bankNumber, category, priority, std::move(material)));
}

std::vector<std::int16_t> Channel(const std::vector<std::int16_t>& stereo, int channel) {
    std::vector<std::int16_t> samples;
    for (std::size_t index = channel; index < stereo.size(); index += ZOHT_CHANNELS) {
        samples.push_back(stereo[index]);
    }
    return samples;
}

SteppedDriver::SteppedDriver() {
    const ZohtHostSettings settings{.steppedByHand = true, .randomSeed = 1};
    zohtSetHostSettings(&settings);
}

SteppedDriver::~SteppedDriver() {
    zohtRelease();
    zohtSetHostSettings(nullptr);
}

void SteppedDriver::Start(const ConfigContents& config) {
    const std::vector<std::uint8_t> bytes = WriteConfig(config);
    // A failed ASSERT leaves just this function, so the calling test runs on after it.
    ASSERT_EQ(zohtInitialize(bytes.data(), 128, false, bytes.size()), ZOHT_OK);
}

ZohtHandle SteppedDriver::CreateBank(std::vector<std::uint8_t> bytes) {
    if (!zohtIsActive()) {
        Start();
    }
    // Kept even when the driver refuses the bank. The buffer stays where it is while later banks
    // are added, and as a member it outlives the release in the destructor's body.
    std::vector<std::uint8_t>& kept = _banks.emplace_back(std::move(bytes));
    ZohtHandle bank = 0;
    return zohtCreateBank(&bank, kept.data(), kept.size()) == ZOHT_OK ? bank : 0;
}

ZohtHandle SteppedDriver::Play(ZohtHandle bank, float volume) {
    ZohtHandle sound = 0;
    zohtBankCreateSound(bank, &sound, 0, 0);
    zohtSoundSetVolume(sound, volume, 0.0f);
    zohtSoundPlay(sound, 0.0f, 0.0f);
    return sound;
}

void SteppedDriver::Update(int passes) {
    constexpr float kPassSeconds = 0.01f;
    for (int pass = 0; pass < passes; ++pass) {
        zohtStepUpdate(kPassSeconds);
    }
}

std::vector<std::int16_t> SteppedDriver::Render(int frames) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * ZOHT_CHANNELS);
    zohtStepRender(samples.data(), frames);
    return samples;
}

std::vector<std::int16_t> SteppedDriver::Run(int blocks) {
    std::vector<std::int16_t> mix;
    for (int block = 0; block < blocks; ++block) {
        Update();
        const std::vector<std::int16_t> samples = Render();
        mix.insert(mix.end(), samples.begin(), samples.end());
    }
    return mix;
}

}  // namespace QARN::Sd::test
