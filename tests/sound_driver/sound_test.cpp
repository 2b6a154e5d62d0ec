/*
 * Drives the sound driver through its handle-based calls and judges it by the states it reports
 * and the samples it mixes. A test builds a bank or config in memory, makes its requests and then
 * calls Run or Update, because requests are queued and show their effect only once passes have
 * run. A config of a test's own has to be given to Start before a bank is created. Counts of
 * passes rest on blocks of 512 frames at 32000 a second, 16 ms each.
 */
#include <gtest/gtest.h>

#include <limits>

#include "sound_driver/control/controllers.h"
#include "sound_driver/control/facade.h"
#include "sound_driver/driver_fixture.h"
#include "sound_driver/files/bank_writer.h"

namespace QARN::Sd::test {
namespace {

// Both ends are inclusive, so the loop spans all 3200 frames of the tones packed with it. That is
// exactly 50 turns of the 500 Hz tone at 64 frames each, so its seam makes no jump.
const MaterialLoop kWholeLoop{.start = 0, .end = 3199};

BankMaterial LoopingTone() {
    return PackPcm(Tone(500.0, 3200), 1, ZOHT_SAMPLE_RATE, kWholeLoop);
}

using SoundTest = SteppedDriver;

TEST_F(SoundTest, AFullCategoryGivesWayOnlyToAtLeastItsLowestPriority) {
    ConfigContents config = MinimalConfig();
    // Priorities 10 and 5 fill the limit of two, which makes 5 the lowest one playing. A newcomer
    // with 4 lies below it and gets no place; one with 5 equals it, which is enough to push the
    // older 5 out.
    config.categories[kEffects].maxSounds = 2;
    Start(config);
    const auto playWithPriority = [&](std::uint8_t priority) {
        const ZohtHandle bank = CreateBank(MaterialBank(LoopingTone(), kEffects, priority));
        const ZohtHandle sound = Play(bank);
        Run(2);
        return sound;
    };
    const ZohtHandle high = playWithPriority(10);
    const ZohtHandle oldFive = playWithPriority(5);
    const ZohtHandle four = playWithPriority(4);
    EXPECT_EQ(zohtSoundGetState(four), ZOHT_SOUND_NONE);
    EXPECT_EQ(zohtSoundGetState(oldFive), ZOHT_SOUND_PLAYING);
    const ZohtHandle newFive = playWithPriority(5);
    // The old sound is cut first, and the new one follows in a later pass.
    Run(2);
    EXPECT_EQ(zohtSoundGetState(newFive), ZOHT_SOUND_PLAYING);
    EXPECT_EQ(zohtSoundGetState(oldFive), ZOHT_SOUND_NONE);
    EXPECT_EQ(zohtSoundGetState(high), ZOHT_SOUND_PLAYING);
}

TEST_F(SoundTest, AMissingSoundIsRefusedAndSilent) {
    const ZohtHandle bank = CreateBank(MaterialBank(LoopingTone()));
    ZohtHandle sound = 0;
    // The bank has no sound 3. The handle must stay 0, and playing handle 0 must be refused too.
    EXPECT_LT(zohtBankCreateSound(bank, &sound, 3, 0), 0);
    EXPECT_EQ(sound, 0u);
    EXPECT_LT(zohtSoundPlay(sound, 0.0f, 0.0f), 0);
    const std::vector<std::int16_t> mix = Run(4);
    EXPECT_TRUE(std::ranges::all_of(mix, [](std::int16_t sample) { return sample == 0; }));
}

TEST_F(SoundTest, ABanksNumberIsToldAsASignedSixteenBitNumber) {
    // The number is stored unsigned and handed out signed: 0x7FFF is the largest that stays
    // positive, and 0xFFFE becomes 65534 - 65536 = -2.
    for (const auto& [stored, told] : {std::pair<std::uint16_t, int>{7, 7}, {0x7FFF, 32767}, {0xFFFE, -2}}) {
        const ZohtHandle bank = CreateBank(WriteBank(SimpleBank("numbered", stored, kEffects, 64, LoopingTone())));
        Driver::BANKPARAMETERS parameters;
        ASSERT_EQ(Driver::BankController(bank).GetParameters(parameters), ZOHT_OK);
        EXPECT_EQ(parameters.number, told) << stored;
        EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
    }
}

TEST_F(SoundTest, SingleSoundBanksThatShareANumberAreToldApartByTheirSoundsNumber) {
    Start();
    std::vector<ZohtHandle> banks;
    for (const std::uint16_t number : {1, 2}) {
        BankContents bank = SimpleBank("single", 5, kEffects, 64, LoopingTone());
        bank.flags = SABFILEHEADER::kSingleSound;
        // Both banks carry number 5, so only this number, 1 or 2, can tell them apart. Asking for
        // 3 must find neither.
        bank.sounds[0].header.number = number;
        banks.push_back(CreateBank(WriteBank(bank)));
    }
    for (std::size_t place = 0; place < banks.size(); ++place) {
        Driver::BankController found;
        ASSERT_EQ(Driver::Zoht::GetBankFromSoundID(found, MakeSoundId(5, static_cast<int>(place) + 1)), ZOHT_OK);
        EXPECT_EQ(found.GetHandle(), banks[place]) << place;
    }
    Driver::BankController none;
    EXPECT_EQ(Driver::Zoht::GetBankFromSoundID(none, MakeSoundId(5, 3)), ZOHT_REFUSED);
    EXPECT_EQ(none.GetHandle(), 0U);
}

TEST_F(SoundTest, ASoundInACategoryThatIsNotUsedEndsAtOnce) {
    ConfigContents config = MinimalConfig();
    // The bank below asks for category 2, so this entry must land at that index. With a limit of 0
    // it has no place to give and no sound to push out.
    config.categories.push_back({.name = "idle", .maxSounds = 0});
    Start(config);
    const ZohtHandle sound = Play(CreateBank(MaterialBank(LoopingTone(), 2)));
    Run(3);
    EXPECT_EQ(zohtSoundGetState(sound), ZOHT_SOUND_NONE);
}

TEST_F(SoundTest, DestroyingABankCutsASoundThatIsFadingOut) {
    const ZohtHandle bank = CreateBank(MaterialBank(LoopingTone()));
    const ZohtHandle sound = Play(bank);
    Run(2);
    // The fade lasts 30 s and the two passes after it only 32 ms, so the sound is still playing
    // when the destroy comes.
    zohtSoundStop(sound, 30.0f);
    Run(2);
    ASSERT_EQ(zohtSoundGetState(sound), ZOHT_SOUND_PLAYING);
    // A waiting destroy runs the passes itself here; it must not wait for the fade.
    EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
    EXPECT_FALSE(zohtBankIsValid(bank));
    const std::vector<std::int16_t> mix = Run(2);
    EXPECT_TRUE(std::ranges::all_of(mix, [](std::int16_t sample) { return sample == 0; }));
}

TEST_F(SoundTest, AStoppedSoundFadesOutAndEnds) {
    const ZohtHandle bank = CreateBank(MaterialBank(LoopingTone()));
    const ZohtHandle sound = Play(bank);
    Run(4);
    // A fade of 0.1 s is 3200 frames, or 6.25 blocks, so 30 passes see it through. The ended sound
    // must then no longer count as holding its bank.
    zohtSoundStop(sound, 0.1f);
    Run(30);
    EXPECT_EQ(zohtSoundGetState(sound), ZOHT_SOUND_NONE);
    EXPECT_EQ(zohtBankGetRefSoundCount(bank), 0);
}

TEST_F(SoundTest, APlayMacroDucksTheMusicAndTheFinalMacroRestoresIt) {
    ConfigContents config = MinimalConfig();
    const auto musicVolume = [](float volume) {
        return std::vector<CONFIGMACROCOMMAND>{
            {.command = MacroCode::CategoryMacroVolume, .target = kMusic, .value = volume},
            {.command = MacroCode::End},
        };
    };
    // Macro 0 is left empty, so the effect's playMacro 1 means quarter volume and its timing3Macro
    // 2 full volume.
    config.macros = {{}, musicVolume(0.25f), musicVolume(1.0f)};
    Start(config);
    const BankMaterial constant = PackPcm(Tone(0.0, 3200), 1, ZOHT_SAMPLE_RATE, kWholeLoop);
    const ZohtHandle music = Play(CreateBank(MaterialBank(constant, kMusic)));
    zohtSoundSetPanning(music, -0.5f, 0.0f);
    // Samples are interleaved in pairs, so size - 2 is the left side of the last frame, the side
    // the music is panned to.
    const auto level = [](const std::vector<std::int16_t>& mix) { return static_cast<int>(mix[mix.size() - 2]); };
    EXPECT_NEAR(level(Run(4)), 16384, 1);

    // The effect is all zeros, so the mix holds only the music: 16384 x 0.25 = 4096 while the
    // effect plays. Its 3200 frames, 6.25 blocks, outlast the four passes before that reading and
    // are over after the next 20.
    BankContents effect = SimpleBank("duck", 2, kEffects, 64, PackPcm(std::vector<std::int16_t>(3200), 1, 32000));
    effect.sounds[0].header.playMacro = 1;
    effect.sounds[0].header.timing3Macro = 2;
    const ZohtHandle duck = Play(CreateBank(WriteBank(effect)));
    EXPECT_NEAR(level(Run(4)), 4096, 1);
    Run(20);
    ASSERT_EQ(zohtSoundGetState(duck), ZOHT_SOUND_NONE);
    EXPECT_NEAR(level(Run(2)), 16384, 1);
}

// With nothing filtered, the search for the quietest sound finds the playing sound itself, which so gives way; the
// search for the farthest finds it only when it stands away from the listener.
TEST_F(SoundTest, AStopOfTheQuietestWithNothingFilteredCancelsItsOwnSound) {
    struct Case {
        MacroVictim victim;
        int expectedState;
    };
    const std::vector<Case> cases = {{MacroVictim::Quietest, ZOHT_SOUND_NONE},
                                     {MacroVictim::Farthest, ZOHT_SOUND_PLAYING},
                                     {MacroVictim::First, ZOHT_SOUND_PLAYING}};
    ConfigContents config = MinimalConfig();
    config.macros = {{}};
    // The category's number travels in the float field as raw bits; a plain conversion to float
    // would change the bits of a nonzero number and so what the filter compares with.
    for (const Case& test : cases) {
        // No music plays, so the filter holds nothing.
        config.macros.push_back({
            {.command = MacroCode::FilterByCategory,
             .op = Comparison::Equal,
             .value = std::bit_cast<float>(int{kMusic})},
            {.command = MacroCode::StopFiltered, .target = static_cast<std::uint8_t>(test.victim)},
            {.command = MacroCode::End},
        });
    }
    Start(config);
    // Sounds are not stopped between cases. The Quietest case comes first and so runs alone, while
    // the Farthest case's sound still plays during the First case.
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(static_cast<int>(cases[index].victim));
        const auto number = static_cast<std::uint16_t>(2 + index);
        BankContents effect = SimpleBank("tone" + std::to_string(index), number, kEffects, 64, LoopingTone());
        effect.sounds[0].header.playMacro = static_cast<std::uint16_t>(1 + index);
        const ZohtHandle sound = Play(CreateBank(WriteBank(effect)));
        Run(4);
        EXPECT_EQ(zohtSoundGetState(sound), cases[index].expectedState);
    }
}

TEST_F(SoundTest, AnEventPlaysASoundWaitsAndTurnsACategoryDown) {
    ConfigContents config = MinimalConfig();
    const std::vector<std::uint8_t> end = EventCommand(EventCode::End, std::uint32_t{0});
    // Sound id 3 << 16 names sound 0 of bank number 3, made below. The second event has no End
    // command, only four zero bytes, and must not hold up the first.
    config.events = {
        {.name = "start",
         .commands = Join(
             {EventCommand(EventCode::PlaySound, EventSoundArguments{.soundId = 3u << 16}),
              EventCommand(EventCode::Wait, EventWaitArguments{.milliseconds = 100}),
              EventCommand(EventCode::CategoryVolume, EventCategoryValueArguments{.value = 0.5f, .category = kEffects}),
              end})},
        {.name = "endless", .commands = Join({EventCommand(EventCode::Wait, EventWaitArguments{}), {0, 0, 0, 0}})},
    };
    Start(config);
    CreateBank(WriteBank(SimpleBank("constant", 3, kEffects, 64, PackPcm(Tone(0.0, 3200), 1, 32000, kWholeLoop))));
    ASSERT_EQ(zohtCallEvent("start"), ZOHT_OK);
    ASSERT_EQ(zohtCallEvent("endless"), ZOHT_OK);
    ASSERT_EQ(zohtCallEvent("nobody"), ZOHT_OK);
    const auto level = [](const std::vector<std::int16_t>& mix) { return static_cast<int>(mix[mix.size() - 1]); };
    // The sound is centred, so each side gets 16384 x sqrt(0.5) = 11585. The 100 ms wait is 3200
    // frames, which four passes (2048) do not reach; twelve more do, and the volume of 0.5 gives
    // 5793.
    EXPECT_NEAR(level(Run(4)), 11585, 1);
    EXPECT_NEAR(level(Run(12)), 5793, 1);
}

/// A bank whose one sequence runs these commands.
std::vector<std::uint8_t> BankWithSequence(std::vector<std::uint8_t> commands) {
    BankContents bank = SimpleBank("odd", 1, kEffects, 64, LoopingTone());
    bank.sequences[0].commands = std::move(commands);
    return WriteBank(bank);
}

TEST_F(SoundTest, SequencesThatNeverWaitOrNeverEndDoNotHoldUpTheDriver) {
    const SABSEQUENCEKEYONCOMMAND keyOn{};
    const SABSEQUENCELOOPCOMMAND endless{};
    const SABSEQUENCECOMMAND loopEnd{.opcode = SequenceOpcode::LoopEnd};
    // A reader that steps on by a command's length would stand on this one for good.
    const SABSEQUENCECOMMAND empty{.length = 0, .opcode = SequenceOpcode::Wait};
    const SABSEQUENCELOOPCOMMAND badCounts{.maximum = 1, .minimum = 9};
    const std::vector<std::vector<std::uint8_t>> sequences = {
        CommandList().Add(keyOn).Add(endless).Add(loopEnd).Bytes(),
        CommandList().Add(keyOn).Add(empty).Bytes(),
        CommandList().Add(keyOn).Bytes(),
        CommandList()
            .Add(badCounts)
            .Add(keyOn)
            .Add(loopEnd)
            .Add(SABSEQUENCECOMMAND{.opcode = SequenceOpcode::End})
            .Bytes(),
        {},
    };
    // Nothing is expected of the sound itself: a sequence that held up a pass would show as a test
    // that never returns.
    for (const auto& commands : sequences) {
        const ZohtHandle bank = CreateBank(BankWithSequence(commands));
        const ZohtHandle sound = Play(bank);
        Run(5);
        zohtSoundStop(sound, 0.0f);
        Run(2);
        EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
    }
}

// The pool of action records is only where requests go first: more than it holds still arrive, in order.
TEST_F(SoundTest, TrackCommandsWithWildValuesPlaySafely) {
    const float huge = 1.0e30f;
    const float nothing = std::numeric_limits<float>::quiet_NaN();
    // Each list upsets one calculation: a huge angle, a pitch that is not a number, an oscillator
    // with a period of 0, a random range whose low end lies above its high end, and a command of
    // length 0.
    const std::vector<std::vector<std::uint8_t>> tracks = {
        CommandList().Add(SABTRACKFADECOMMAND{.header = {.opcode = TrackOpcode::FadeAngle}, .target = huge}).Bytes(),
        CommandList().Add(SABTRACKFADECOMMAND{.header = {.opcode = TrackOpcode::FadePitch}, .target = nothing}).Bytes(),
        CommandList()
            .Add(SABTRACKOSCILLATORCOMMAND{.period = 0.0f, .depth = 1.0f, .shape = OscillatorShape::Sine})
            .Bytes(),
        CommandList()
            .Add(SABTRACKRANDOMCOMMAND{.header = {.opcode = TrackOpcode::RandomAngle},
                                       .high = -huge,
                                       .low = huge,
                                       .mode = SABTRACKRANDOMCOMMAND::Mode::Add})
            .Bytes(),
        CommandList().Add(SABTRACKWAITCOMMAND{.header = {.length = 0}}).Bytes(),
    };
    for (const auto& commands : tracks) {
        BankContents contents = SimpleBank("wild", 1, kEffects, 64, LoopingTone());
        contents.tracks[0].commands = commands;
        const ZohtHandle bank = CreateBank(WriteBank(contents));
        Play(bank);
        // The sample is promoted to int before abs, so -32768 gives 32768 and is the one value
        // refused.
        for (const std::int16_t sample : Run(6)) {
            ASSERT_LE(std::abs(sample), 32767);
        }
        EXPECT_EQ(zohtBankDestroy(bank, false), ZOHT_OK);
    }
}

TEST_F(SoundTest, RequestsBeyondThePoolOfActionRecordsStillArriveInOrder) {
    const ZohtHandle bank = CreateBank(MaterialBank(LoopingTone()));
    const ZohtHandle sound = Play(bank);
    Run(2);
    // No pass runs inside the loop, so the requests pile up; 3000 must stay above what the pool
    // holds. The last one, 2999, is odd and asks for 0.25.
    for (int request = 0; request < 3000; ++request) {
        ASSERT_EQ(zohtSoundSetVolume(sound, request % 2 == 0 ? 0.75f : 0.25f, 0.0f), ZOHT_OK);
    }
    Update();
    float volume = 0.0f;
    ASSERT_EQ(zohtSoundGetVolume(sound, &volume), ZOHT_OK);
    EXPECT_EQ(volume, 0.25f);
}

TEST_F(SoundTest, ANameTooLongForTheDriverIsRefused) {
    Start();
    // No event has this name, yet the call succeeds: only the length decides. 255 characters make
    // 256 bytes with the closing zero.
    EXPECT_EQ(zohtCallEvent(std::string(255, 'e').c_str()), ZOHT_OK);
    EXPECT_LT(zohtCallEvent(std::string(256, 'e').c_str()), 0);
    Update();
}

TEST_F(SoundTest, AnInactiveDriverRefusesEveryCall) {
    // The driver must stay unstarted, so the bank is made with zohtCreateBank itself, not the
    // fixture's CreateBank. Starting at 7 shows that the refused call clears the handle.
    ZohtHandle bank = 7;
    std::vector<std::uint8_t> bytes = MaterialBank(LoopingTone());
    EXPECT_LT(zohtCreateBank(&bank, bytes.data(), bytes.size()), 0);
    EXPECT_EQ(bank, 0u);
    float volume = 3.0f;
    EXPECT_LT(zohtSoundGetVolume(1, &volume), 0);
    EXPECT_LT(zohtSoundPlay(1, 0.0f, 0.0f), 0);
    EXPECT_LT(zohtCallEvent("anything"), 0);
}

}  // namespace
}  // namespace QARN::Sd::test
