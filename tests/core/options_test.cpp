/*
 * Checks that the player's options survive being packed into 32 bytes, written to a file and read
 * back, and that anything unfit gives the defaults as a whole. The first tests work on the record
 * alone through Pack and Unpack. The others run the game, where saving and loading take some
 * frames: Settle has to come between a save or a restart and a look at the result. Problems with
 * the file reach the player as a notice, and the file stays busy until an unwritten-settings
 * notice is answered.
 */
#include "core/game_main.h"
#include "core/option_data.h"
#include "core/options_file.h"
#include "engine/input/action_player.h"
#include "input/controller_mapping.h"
#include "menu/screens/dialogs/quit_confirm_screen.h"
#include "support/game_test.h"

namespace ember {
namespace {

// The cases below show the layout: pad commands from byte 0 to 11, keys from byte 12 on, the mouse
// buttons for confirm and cancel in 24 and 25, music and effects volume in 29 and 30.
constexpr OptionData::Block kDefaults{0,  1,  2, 3,  4, 5,  6,  7,  8, 9, 10, 11, 22, 18,  0,   3,
                                      23, 39, 2, 21, 4, 16, 41, 70, 0, 1, 0,  0,  0,  100, 100, 0};

TEST(OptionData, AFreshRecordHasTheStoredLayout) {
    EXPECT_EQ(OptionData().Pack(), kDefaults);
}

TEST(OptionData, AShortOrDamagedBlockGivesTheDefaults) {
    // Each case spoils one byte. Keys must differ between commands: byte 17 set to 23 repeats the
    // key in byte 16, and byte 22 set to 22 repeats the one in byte 12.
    const struct {
        const char* fault;
        std::size_t offset;
        std::uint8_t value;
    } cases[] = {{"a pad command twice", 0, 1},
                 {"a pad command beyond the mask", 3, 200},
                 {"an unknown key", 22, 69},
                 {"an unknown key for the first command", 12, 255},
                 {"confirm on the key of up", 16, 22},
                 {"cancel on the key of confirm", 17, 23},
                 {"the last command with a key on the key of the first", 22, 22},
                 {"a third mouse button for confirm", 24, 2},
                 {"a mouse button past any mouse for cancel", 25, 255},
                 {"music louder than full", 29, 255},
                 {"effects louder than full", 30, 101}};
    for (const auto& c : cases) {
        OptionData::Block block = kDefaults;
        // A second byte differs from the defaults too, so a result equal to kDefaults proves that
        // the whole block was dropped and not just the bad byte.
        block[28] = 1;
        block[c.offset] = c.value;
        OptionData options;
        options.Unpack(block);
        EXPECT_EQ(options.Pack(), kDefaults) << c.fault;
    }
    OptionData options;
    // A value from before the call must not survive either: a short block resets the record and
    // does not leave it as it was.
    options.bgmVolume = 5;
    options.Unpack(std::span(kDefaults).first(20));
    EXPECT_EQ(options.Pack(), kDefaults);
}

TEST(OptionData, AnUnusualButHarmlessBlockIsTakenAsItIs) {
    OptionData::Block block = kDefaults;
    // A swap keeps every pad command present once, which is the rule for these bytes.
    std::swap(block[0], block[11]);
    block[12] = 68;
    block[23] = 0;
    // Confirm and cancel now share mouse button 0. Unlike keys, mouse buttons may repeat.
    block[25] = 0;
    block[30] = 0;
    OptionData options;
    options.Unpack(block);
    EXPECT_EQ(options.Pack(), block);
}

class StoredOptions : public test::GameTest {
protected:
    void Settle() {
        ASSERT_TRUE(RunUntil([] { return !OptionsFile::IsBusy(); }, 10));
    }
};

TEST_F(StoredOptions, SurviveARestart) {
    constexpr int kConfirm = 4;
    constexpr int kEscapeKey = 39;
    BootIdle();
    GameMain::Options().bgmVolume = 50;
    // Escape belongs to cancel by default, and two commands may not share a key. The assignment
    // therefore swaps them, and cancel is expected on Return after the restart.
    ControllerMapping::AssignKey(kConfirm, kEscapeKey);
    OptionData::Save();
    // Save only begins the writing, so the file is not read before Settle.
    EXPECT_TRUE(OptionsFile::IsBusy());
    Settle();
    const engine::Bytes file = engine::ReadFile(DataDir() / OptionsFile::kFileName).value();
    ASSERT_EQ(file.size(), 32U);
    EXPECT_EQ(file[29], 50);

    Restart();
    Settle();
    EXPECT_EQ(GameMain::Options().bgmVolume, 50);
    EXPECT_EQ(engine::ActionPlayer::Get().keyboardMap[kConfirm], engine::Key::Escape);
    EXPECT_EQ(engine::ActionPlayer::Get().keyboardMap[kConfirm + 1], engine::Key::Return);
}

TEST_F(StoredOptions, AFirstLaunchFitsTheControlsToTheMachineAndAFileKeepsThePlayersChoice) {
    // Set before the start, since the controls are fitted to the machine during a first launch.
    withoutTouchScreen = true;
    BootIdle();
    EXPECT_EQ(GameMain::Options().GetFlag(), OptionData::kKeyGuide) << "no touch screen: no on-screen buttons";
    EXPECT_EQ(GameMain::Options().GetFlagA(), OptionData::kKeyboardPictures) << "no pad: the keyboard's keys";

    // The opposite of what this machine was given, so fitting the controls again at the restart
    // would be noticed.
    GameMain::Options().SetFlag(OptionData::kOnScreenButtons);
    OptionData::Save();
    Settle();
    Restart();
    Settle();
    EXPECT_EQ(GameMain::Options().GetFlag(), OptionData::kOnScreenButtons);
}

// The kind of the open storage notice as a number, with -1 for none, so that one comparison covers
// both.
int NoticeKind() {
    const QuitConfirmScreen* notice = GameMain::GetStorageNotice();
    return notice ? static_cast<int>(notice->GetScreenId()) : -1;
}

TEST_F(StoredOptions, ACutFileOrSettingsOutOfRangeGiveTheDefaultsAndAreToldOnceAtStart) {
    OptionData::Block loud = kDefaults;
    loud[29] = 250;  // music far above full
    // The first file is too short with 14 bytes, the second has its full length but a volume of
    // 250, where 100 is the most.
    for (const engine::Bytes& file :
         {engine::Bytes(kDefaults.begin(), kDefaults.begin() + 14), engine::Bytes(loud.begin(), loud.end())}) {
        ASSERT_TRUE(engine::ReplaceFile(DataDir() / OptionsFile::kFileName, file));
        GameMain::SetState(MainState::Idle);
        Restart();
        ASSERT_TRUE(RunUntil([] { return NoticeKind() == QuitConfirmScreen::kSettingsReset; }, 10)) << file.size();
        EXPECT_EQ(GameMain::Options().Pack(), kDefaults) << "the defaults instead of zeros or a deafening tune";
        PressKey("Return");
        Settle();
        EXPECT_EQ(NoticeKind(), -1);

        // Read again in the same run, as a return to the title does: the player has heard it already.
        OptionsFile::BeginLoad();
        Settle();
        EXPECT_EQ(NoticeKind(), -1);
        EXPECT_EQ(GameMain::Options().Pack(), kDefaults);
    }
}

TEST_F(StoredOptions, AFileThatCannotBeWrittenIsToldOnceARun) {
    BootIdle();
    // A folder in the file's place: the write fails whatever the user may do.
    std::filesystem::create_directories(DataDir() / OptionsFile::kFileName / "in the way");
    OptionData::Save();
    ASSERT_TRUE(RunUntil([&] { return NoticeKind() == QuitConfirmScreen::kSettingsUnwritten; }, 10));
    EXPECT_TRUE(OptionsFile::IsBusy()) << "the file waits for the notice";
    PressKey("Return");
    Settle();
    EXPECT_EQ(NoticeKind(), -1);

    // The folder is still in the way and this write fails too, but now the file finishes without
    // waiting for anyone.
    OptionData::Save();
    Settle();
    EXPECT_EQ(NoticeKind(), -1) << "the player has heard it once already";
}

}  // namespace
}  // namespace ember
