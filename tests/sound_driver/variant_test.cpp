/*
 * Builds small sound banks in memory, plays them through a stepped driver and checks which
 * sequences an order, random or switch sound starts. VariantBank gives each entry a sequence,
 * track and material of its own, and PlayOnce plays a new instance and returns one sample of the
 * mix. Entries that sound together add up, so a level names the set: with three entries, 4000 is
 * the first plus the third. What a sound chose last outlives the instance, so the order of the
 * plays within a test matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "sound_driver/driver_fixture.h"
#include "sound_driver/files/bank_writer.h"

namespace QARN::Sd::test {
namespace {

/// Sequence i plays a constant of (i + 1) x 1000 for a tenth of a second, so the level of the mix, hard left, says
/// which of them started.
struct Entry {
    std::uint8_t weight = 0;
    std::uint8_t group = 0;
    float low = 0.0f;
    float high = 0.0f;
};

std::vector<std::uint8_t> VariantBank(SoundType type, const std::vector<Entry>& entries, std::uint8_t flags = 0) {
    BankContents bank = SimpleBank("variant", 1, kEffects, 64, PackPcm(Tone(0.0, 10), 1, 32000));
    bank.sounds[0].header.soundType = type;
    bank.sounds[0].header.soundFlags = flags;
    bank.sounds[0].sequences.clear();
    bank.sequences.clear();
    bank.tracks.clear();
    bank.materials.clear();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        BankSequence sequence{.commands =
                                  CommandList()
                                      .Add(SABSEQUENCEKEYONCOMMAND{.trackIndex = static_cast<std::uint32_t>(index)})
                                      .Add(SABSEQUENCECOMMAND{.opcode = SequenceOpcode::End})
                                      .Bytes()};
        // The same parameter bytes hold two floats for a switch sound, and a weight and a group
        // byte for the other types, so the sound type decides how an entry is stored.
        if (type == SoundType::Switch) {
            const SABSEQUENCESWITCHPARAM range{.low = entries[index].low, .high = entries[index].high};
            std::memcpy(sequence.parameters.data(), &range, sizeof range);
        } else {
            sequence.parameters[0] = entries[index].weight;
            sequence.parameters[1] = entries[index].group;
        }
        bank.sequences.push_back(sequence);
        bank.sounds[0].sequences.push_back(static_cast<std::uint16_t>(index));
        // Sequence, track and material share one index: sequence 2 keys on track 2, which plays
        // material 2 at level 3000.
        bank.tracks.push_back({.header = {.targetIndex = static_cast<std::uint16_t>(index), .materialBank = 1},
                               .commands = EndCommands()});
        const int level = static_cast<int>(index + 1) * 1000;
        bank.materials.push_back(PackPcm(Tone(0.0, 3200, 32000, level), 1, 32000));
    }
    return WriteBank(bank);
}

class VariantTest : public SteppedDriver {
protected:
    /// Plays a new instance of sound 0 and gives the level that it settles at.
    int PlayOnce(ZohtHandle bank, float switchValue = 0.0f) {
        ZohtHandle sound = 0;
        zohtBankCreateSound(bank, &sound, 0, 0);
        zohtSoundSetSwitchValue(sound, switchValue);
        zohtSoundSetPanning(sound, -0.5f, 0.0f);
        zohtSoundPlay(sound, 0.0f, 0.0f);
        const std::vector<std::int16_t> mix = Run(4);
        // Until it has ended, so that the next play starts from silence.
        Run(4);
        // The mix interleaves left and right, so the second value from the end is the last left
        // sample.
        return mix[mix.size() - 2];
    }
};

TEST_F(VariantTest, AnOrderSoundPlaysItsGroupsInTurnAcrossInstances) {
    const ZohtHandle bank = CreateBank(VariantBank(SoundType::Order, {{.group = 1}, {.group = 2}, {.group = 3}}));
    std::vector<int> levels;
    for (int play = 0; play < 4; ++play) {
        levels.push_back(PlayOnce(bank));
    }
    EXPECT_EQ(levels, (std::vector<int>{1000, 2000, 3000, 1000}));
}

TEST_F(VariantTest, AnOrderSoundAlwaysPlaysAForcedGroup) {
    const ZohtHandle bank =
        CreateBank(VariantBank(SoundType::Order, {{.weight = 1, .group = 1}, {.group = 2}, {.group = 3}}));
    // Group 1 has a weight and sounds each time, while the turn passes between the other two: 1000
    // + 2000, then 1000 + 3000, then 1000 + 2000 again.
    EXPECT_EQ(PlayOnce(bank), 3000);
    EXPECT_EQ(PlayOnce(bank), 4000);
    EXPECT_EQ(PlayOnce(bank), 3000);
}

TEST_F(VariantTest, ALoneWeightedEntryAlternatesWithSilence) {
    const ZohtHandle bank = CreateBank(VariantBank(SoundType::Random, {{.weight = 100, .group = 1}}));
    EXPECT_EQ(PlayOnce(bank), 1000);
    // The only choice may not follow itself, so this play starts nothing and the next one may take
    // it again.
    EXPECT_EQ(PlayOnce(bank), 0);
    EXPECT_EQ(PlayOnce(bank), 1000);
}

TEST_F(VariantTest, ARandomSoundThatMayRepeatKeepsItsOnlyChoice) {
    const ZohtHandle bank = CreateBank(
        VariantBank(SoundType::Random, {{.group = 1}, {.weight = 100, .group = 2}}, SABSOUNDHEADER::kMayRepeat));
    for (int play = 0; play < 3; ++play) {
        // The entry of weight 0 sounds beside the chosen one, giving 1000 + 2000 each time.
        EXPECT_EQ(PlayOnce(bank), 3000) << play;
    }
}

TEST_F(VariantTest, ASwitchSoundPlaysTheEntriesWhoseRangeHoldsItsValue) {
    const ZohtHandle bank =
        CreateBank(VariantBank(SoundType::Switch, {{.low = 0.0f, .high = 1.0f}, {.low = 1.0f, .high = 2.0f}}));
    EXPECT_EQ(PlayOnce(bank, 0.5f), 1000);
    // A range includes its low end but not its high end: 1.0 belongs to the second entry alone,
    // and 2.0 to neither.
    EXPECT_EQ(PlayOnce(bank, 1.0f), 2000);
    EXPECT_EQ(PlayOnce(bank, 2.0f), 0);
}

}  // namespace
}  // namespace QARN::Sd::test
