#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <vector>

#include "sound_driver/files/config_writer.h"
#include "sound_driver/files/file_writer.h"
#include "sound_driver/files/material_writer.h"
#include "zoht.h"

namespace QARN::Sd::Driver {

class Effect;

}  // namespace QARN::Sd::Driver

namespace QARN::Sd::test {

/// A sine of `frequency`, or a constant when it is 0, with the same samples in every channel.
std::vector<std::int16_t> Tone(double frequency, int frames, int sampleRate = ZOHT_SAMPLE_RATE, int amplitude = 16384,
                               int channels = 1);

/// The driver's categories in the banks that tests make.
inline constexpr std::uint8_t kMusic = 0;
inline constexpr std::uint8_t kEffects = 1;

/// A bank of one sound that plays this material.
std::vector<std::uint8_t> MaterialBank(BankMaterial material, std::uint8_t category = kEffects,
                                       std::uint8_t priority = 64, std::uint16_t bankNumber = 1);

/// One command of an event: its header and then its arguments, padded to the length that the header gives.
template <class Arguments>
std::vector<std::uint8_t> EventCommand(EventCode code, const Arguments& arguments) {
    FileWriter command;
    command.Append(CONFIG_EVENT_COMMAND{.code = code});
    command.Append(arguments);
    std::vector<std::uint8_t> bytes = command.Take();
    bytes.resize(CONFIG_EVENT_COMMAND{}.headerSize + CONFIG_EVENT_COMMAND{}.bodySize);
    return bytes;
}

/// The commands one after the other, as an event holds them.
std::vector<std::uint8_t> Join(const std::vector<std::vector<std::uint8_t>>& commands);

/// Samples of one channel from an interleaved stereo mix.
std::vector<std::int16_t> Channel(const std::vector<std::int16_t>& stereo, int channel);

/// Runs stereo frames through an effect in blocks of 512, as a bus would.
void ProcessAll(Driver::Effect& effect, std::vector<float>& stereo);

/// The driver stepped by hand, with no threads and no output: each test decides when a pass runs and how much is
/// mixed. It starts with the minimal configuration unless the test starts it itself.
class SteppedDriver : public ::testing::Test {
protected:
    SteppedDriver();
    ~SteppedDriver() override;

    /// Fails the test when the driver refuses the configuration.
    void Start(const ConfigContents& config = MinimalConfig());

    /// Keeps the bytes for as long as the test runs. 0 when the driver refuses them.
    ZohtHandle CreateBank(std::vector<std::uint8_t> bytes);
    /// Creates sound 0 of the bank and plays it.
    ZohtHandle Play(ZohtHandle bank, float volume = 1.0f);

    /// Update passes of 10 ms each, with nothing mixed.
    static void Update(int passes = 1);
    /// The next frames of the mix, without an update.
    static std::vector<std::int16_t> Render(int frames = ZOHT_BLOCK_FRAMES);
    /// An update and then a block of the mix, as the threads would run them, for this many blocks.
    static std::vector<std::int16_t> Run(int blocks);

private:
    std::list<std::vector<std::uint8_t>> _banks;
};

}  // namespace QARN::Sd::test
