/*
 * Plays the whole game frame by frame under a test fixture and checks which main state, screen or
 * dialog each kind of input leads to. A test starts with Boot, which goes through the logos, or
 * with BootIdle and a state set by hand, and then steps frames until a condition holds or a frame
 * limit runs out. Much of what is checked lives in static members of GameMain, GameState,
 * ScreenManager and InjectedInput, so the order of setting, stepping and reading matters. Several
 * tests put such values back at their end.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <tuple>
#include <vector>

#include "battle/rules/battle_state.h"
#include "battle/rules/battle_tables.h"
#include "core/fixed_scripts.h"
#include "core/util/debug_overlay.h"
#include "core/variable_id.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"
#include "engine/platform/folders.h"
#include "engine/platform/system_language.h"
#include "field/tilemap/tile_map.h"
#include "menu/menu_manager.h"
#include "menu/screens/new_game/choice_screen5.h"
#include "render/display/display_model.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_script_engine.h"
#include "script/event/picture_slots.h"
#include "storage/save/save_manager.h"
#include "support/game_test.h"
#include "text/panels/text_overlay.h"
#include "zoht.h"

namespace ember {
namespace {

class MainLoop : public test::GameTest {
protected:
    // A finished fade that did not go out counts as a logo, so this tells neither which logo is up
    // nor whether the picture is a logo at all. Callers first have to place themselves in the
    // intro.
    static bool IsLogoShowing() { return ScreenManager::FadeMode != Fade::Out && ScreenManager::IsFadeDone(); }
    static bool IsNoticeShowing() { return !GameMain::TextLayer(2).GetTexts().empty(); }

    // Waits for the present picture to go before it waits for the next one; without the first wait
    // it would return at once on a logo that is already up. An ASSERT that fails here leaves only
    // this helper, and the calling test runs on.
    void RunToNextLogo() {
        ASSERT_TRUE(RunUntil([] { return !IsLogoShowing(); }));
        ASSERT_TRUE(RunUntil(IsLogoShowing));
    }
};

TEST_F(MainLoop, AColdStartShowsTwoLogosAndReachesTheTitle) {
    constexpr int kLongestIntro = 6000;
    Boot();
    EXPECT_EQ(GameMain::State(), MainState::StartFullIntro);
    RunToNextLogo();
    // Held for the comparison after the second RunToNextLogo: different pixels prove that another
    // logo came up and not the first one again.
    const engine::Image first = ScreenImage();
    Screenshot("first_logo");
    EXPECT_FALSE(GameMain::Flags().quitAllowed);
    RunToNextLogo();
    Screenshot("second_logo");
    EXPECT_TRUE(first.pixels != ScreenImage().pixels);
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "launch"));

    ASSERT_TRUE(RunUntil(MainState::Title, kLongestIntro));
    // The state is already Title here, but the flag is read one frame later, when the title has
    // had a frame of its own.
    RunFrames(1);
    EXPECT_TRUE(GameMain::Flags().quitAllowed);
}

TEST_F(MainLoop, TheOpeningsPicturesAreReadWhileTheSecondLogoShowsAndNoneIsKeptAfterIt) {
    constexpr int kLongestIntro = 6000;
    Boot();
    RunToNextLogo();
    // The names come from the opening script itself, so the test follows changes to the script.
    // The list must not be empty, because none_of and all_of both hold for an empty list and would
    // prove nothing.
    const std::vector<std::string> pictures = GameMain::Events().FindPictureLoads(FixedScripts::kOpening);
    ASSERT_FALSE(pictures.empty());
    // Turns a script's picture name into the path of its model, so "lantern" becomes
    // "models/pictures/lantern.mdl", and a null result means that nothing is held for it.
    const auto preloaded = [&](const std::string& picture) {
        return DisplayModel::FindPreload("models/pictures/" + picture + ".mdl") != nullptr;
    };
    // Held from the start, they would lie decoded beside both logos.
    EXPECT_TRUE(std::ranges::none_of(pictures, preloaded));
    RunToNextLogo();
    // Checked while the second logo still stands: the reading must be over before the opening
    // needs the pictures, and must not have begun by the first logo.
    EXPECT_TRUE(std::ranges::all_of(pictures, preloaded));
    ASSERT_TRUE(RunUntil(MainState::Title, kLongestIntro));
    EXPECT_TRUE(std::ranges::none_of(pictures, preloaded));
}

TEST_F(MainLoop, TheOpeningsPicturesGoOnOverItsArmyBattle) {
    constexpr int kLongestLogos = 3000;
    Boot();
    ASSERT_TRUE(RunUntil([] { return PictureSlots::IsLoaded(0); }, kLongestLogos)) << "the opening lays its pictures";
    // Kind 0 is the one that runs inside the intro, which is why the state is still expected to be
    // Intro after ten frames of battle. The kind is set before the battle starts.
    BattleTables::battleKind = 0;
    GameMain::StartRulesBattle();
    // Loaded after the battle has begun, so a frame number above 0 can only come from frames in
    // which both were running.
    PictureSlots::Load(3, "lantern", 0, 0, 0, 1.0f);
    RunFrames(10);
    ASSERT_EQ(GameMain::State(), MainState::Intro);
    ASSERT_NE(GameMain::RulesBattle(), nullptr);
    EXPECT_GT(PictureSlots::GetFrame(3), 0) << "the lantern swings on while the battle runs";
    // The flag is set directly, without RequestReset, and the main loop picks it up in one of the
    // next frames.
    GameMain::Flags().resetRequested = true;
    ASSERT_TRUE(RunUntil(MainState::Title, kLongestLogos));
}

TEST_F(MainLoop, ATapCutsTheFirstLogoShortAndLeavesTheSecondForTheTitle) {
    Boot();
    RunToNextLogo();
    Click(480, 300);
    // An unfinished fade-in within two frames is the sign that the second logo has begun.
    // IsLogoShowing could not tell this, since it would also be true for the first logo standing
    // still.
    ASSERT_TRUE(RunUntil([] { return ScreenManager::FadeMode == Fade::In && !ScreenManager::IsFadeDone(); }, 2));
    ASSERT_TRUE(RunUntil(IsLogoShowing));
    EXPECT_EQ(GameMain::State(), MainState::Intro);
    Click(480, 300);
    // No third logo and no fade-out is waited for: the second tap has three frames to reach the
    // title.
    EXPECT_TRUE(RunUntil(MainState::Title, 3));
}

TEST_F(MainLoop, AConfirmHeldFromTheFirstLogoCutsItShortAndLeavesTheSecondOnceItIsShown) {
    Boot();
    RunToNextLogo();
    // Pressed with SetKey and not with PressKey, so that the key stays down across both logos
    // until it is released by hand at the end.
    engine::InjectedInput::SetKey("Return", true);
    ASSERT_TRUE(RunUntil([] { return ScreenManager::FadeMode == Fade::In && !ScreenManager::IsFadeDone(); }, 2));
    ASSERT_TRUE(RunUntil(IsLogoShowing));
    EXPECT_EQ(GameMain::State(), MainState::Intro) << "the second logo fades in whole under the held key";
    // No new press is needed. The key that is still held counts again once the fade-in is over,
    // and the title must follow within three frames.
    EXPECT_TRUE(RunUntil(MainState::Title, 3));
    engine::InjectedInput::SetKey("Return", false);
}

TEST_F(MainLoop, TheJapaneseNoticeWaitsForThePlayerAtTheFirstLaunchOnly) {
    engine::SetSystemLanguage(engine::SystemLanguage::Japanese);
    Boot();
    // The notice must still be up after 200 frames, which shows that it waits for a key and does
    // not leave by itself.
    RunFrames(200);
    Screenshot("first_launch_notice");
    ASSERT_TRUE(IsNoticeShowing());
    PressKey("Return");
    EXPECT_FALSE(IsNoticeShowing());

    // The restart keeps the data folder, and with it the trace of the first launch. RunUntil gives
    // false when its limit passes, so the test passes if ten frames show no notice.
    Restart();
    EXPECT_FALSE(RunUntil(IsNoticeShowing, 10));
}

TEST_F(MainLoop, InEnglishTheFirstLaunchShowsNoNoticeAndLeavesNoMark) {
    // The language is set before Boot because the decision about the notice falls during the
    // start.
    engine::SetSystemLanguage(engine::SystemLanguage::English);
    Boot();
    EXPECT_FALSE(RunUntil(IsNoticeShowing, 200));
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "launch"))
        << "the mark of a first launch is only made in Japanese";
}

TEST_F(MainLoop, AResetLeadsFromTheFieldAndFromABattleToTheTitle) {
    BootIdle();
    for (const MainState state : {MainState::Field, MainState::Battle}) {
        // Each state is entered directly from outside, without a map or a battle behind it. One
        // frame has to be enough for the reset, and that frame must also clear the request, or the
        // title would be reset again.
        GameMain::SetState(state);
        GameMain::RequestReset();
        RunFrames(1);
        EXPECT_EQ(GameMain::State(), MainState::Title);
        EXPECT_FALSE(GameMain::Flags().resetRequested);
    }
}

// Resident memory of this process, taken from the second number in statm, which counts pages.
// Pages are reckoned at 4 KiB, so 2560 pages give 10240. The result is 0 if the file cannot be
// opened or read. Builds with a sanitizer skip the callers, hence the attribute.
[[maybe_unused]] long ResidentKiB() {
    long pages = 0;
    long resident = 0;
    if (FILE* file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(file);
    }
    return resident * 4;
}

/// Blocks small enough to come from the heap itself, most of them freed between those that a scene would keep, as a
/// scene that is left leaves them. What they freed, in KiB; `kept` holds the rest.
[[maybe_unused]] long FreeBlocksBetweenKeptOnes(std::vector<std::unique_ptr<char[]> >& kept) {
    // The blocks make 32 MiB in all. `kept` has to come in empty, since the second loop frees by
    // index from 0 and would otherwise hit blocks of the caller.
    constexpr std::size_t kBlock = 32 * 1024;
    constexpr int kBlocks = 1024;
    constexpr int kKeepEvery = 16;
    for (int i = 0; i < kBlocks; ++i) {
        kept.push_back(std::make_unique<char[]>(kBlock));
        // Written bytes put the block's pages into resident memory, the figure that ResidentKiB
        // reads.
        std::memset(kept.back().get(), 1, kBlock);
    }
    for (int i = 0; i < kBlocks; ++i) {
        // Blocks 15, 31 and so on up to 1023 stay. As the very last block is among them, the heap
        // cannot simply shrink from its top when the others are freed, and the gaps remain
        // resident until they are handed back on purpose.
        if (i % kKeepEvery != kKeepEvery - 1) {
            kept[static_cast<std::size_t>(i)].reset();
        }
    }
    // 1024 / 16 = 64 blocks stay and 960 are freed, which is 32 * 960 = 30720 KiB.
    return static_cast<long>(kBlock / 1024) * (kBlocks - kBlocks / kKeepEvery);
}

// What the game left behind in freed blocks between those that it keeps goes back to the system at a reset, before
// the logos or the title decode their pictures on top of it.
TEST_F(MainLoop, AResetHandsTheFreedMemoryBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer keeps freed memory of its own";
#else
    BootIdle();
    GameMain::SetState(MainState::Field);
    std::vector<std::unique_ptr<char[]> > kept;
    const long freedKiB = FreeBlocksBetweenKeptOnes(kept);
    // Measured after the blocks were freed, so the difference below is what the frame itself gave
    // back. `kept` lives to the end of the test and holds the gaps apart all that time.
    const long before = ResidentKiB();
    GameMain::RequestReset();
    RunFrames(1);
    EXPECT_EQ(GameMain::State(), MainState::Title);
    // Half of 30720 KiB is asked for, which leaves room for what the title takes up in the same
    // frame.
    EXPECT_GT(before - ResidentKiB(), freedKiB / 2) << "of " << freedKiB << " KiB freed";
#endif
}

// And so it does in each frame that a fade covers, where a scene is left and the next one loads.
TEST_F(MainLoop, AFrameUnderAFadeHandsTheFreedMemoryBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer keeps freed memory of its own";
#else
    BootIdle();
    GameMain::SetState(MainState::Field);
    std::vector<std::unique_ptr<char[]> > kept;
    const long freedKiB = FreeBlocksBetweenKeptOnes(kept);
    const long before = ResidentKiB();
    ScreenManager::FadeOutToBlack(30);
    RunFrames(1);
    // The state must not have changed, so that the memory came back through the covered frame and
    // not through a reset.
    EXPECT_EQ(GameMain::State(), MainState::Field);
    EXPECT_TRUE(ScreenManager::IsScreenCovered());
    EXPECT_GT(before - ResidentKiB(), freedKiB / 2) << "of " << freedKiB << " KiB freed";
#endif
}

// With the title's menus open, a reset takes two steps: the menus close into the field first, with
// the request still pending, and the field's next frame then carries it out and clears it.
TEST_F(MainLoop, AResetAtTheTitleClosesTheMenusIntoTheFieldWhichLeadsBackToTheTitle) {
    constexpr int kLongestIntro = 6000;
    constexpr int kMenuCloseFrames = 60;
    Boot();
    ASSERT_TRUE(RunUntil(MainState::Title, kLongestIntro));
    RunFrames(30);
    GameMain::RequestReset();
    ASSERT_TRUE(RunUntil(MainState::Field, kMenuCloseFrames));
    RunFrames(1);
    EXPECT_EQ(GameMain::State(), MainState::Title);
    EXPECT_FALSE(GameMain::Flags().resetRequested);
}

TEST_F(MainLoop, EveryHeroSetsOutFromTheVillageAndAGameWithoutOneFromTheDefaultPlace) {
    // The case without a hero comes again after a game with one, so that a starting place left
    // over from the game before would show up.
    const struct {
        int hero;
        const char* map;
        int x, y;
    } cases[] = {
        {kNoCharacter, "cave", 32, 51}, {0, "village", 32, 30}, {kNoCharacter, "cave", 32, 51}, {7, "village", 32, 30}};
    BootIdle();
    for (const auto& c : cases) {
        GameMain::NewGame();
        // The character in the first member slot decides the starting map. It is set after
        // NewGame, which prepares the record, and before the opening scenario reads it.
        GameMain::Progress()._members[0] = c.hero;
        // A traveller who has walked the road before, who is told nothing on the way in.
        GameMain::Progress()._progressValues[ChoiceScreen5::kAnswerValue] = 1;
        GameMain::SetState(MainState::Field);
        GameMain::StartOpeningScenario();
        // The position is final only when the map is the expected one and no event is running any
        // more, so both are awaited before the coordinates are read.
        ASSERT_TRUE(RunUntil([&] {
            return GameMain::GetMapInfo().fileName == c.map && !GameMain::Events().IsEventRunning();
        })) << c.hero;
        EXPECT_EQ(GameMain::GetFieldObjectX(0), c.x) << c.hero;
        EXPECT_EQ(GameMain::GetFieldObjectY(0), c.y) << c.hero;
    }
}

TEST_F(MainLoop, PlayTimeCountsOnlyDuringPlay) {
    // Calls the counter directly, without stepping the game. The 125 calls must add 2 whole
    // seconds in the field, and the frames left over do not show in the result.
    const auto secondsCountedIn = [](MainState state) {
        const int before = GameMain::Progress()._playSeconds;
        for (int frame = 0; frame < 125; ++frame) {
            GameMain::CountPlayTime(state);
        }
        return GameMain::Progress()._playSeconds - before;
    };
    EXPECT_EQ(secondsCountedIn(MainState::Field), 2);
    EXPECT_EQ(secondsCountedIn(MainState::Title), 0);
    // The pause outweighs the state: the field, which counted 2 seconds above, now counts none.
    GameMain::SetPlayTimePaused(true);
    EXPECT_EQ(secondsCountedIn(MainState::Field), 0);
}

TEST_F(MainLoop, MinimisingTheWindowSuspendsTheSoundDriverAndRestoringItResumesIt) {
    BootIdle();
    // The driver has to be running and not suspended at first, so that the change below is the
    // work of the minimised window.
    ASSERT_TRUE(zohtIsActive());
    EXPECT_FALSE(zohtIsSuspended());
    engine::InjectedInput::SetMinimized(true);
    RunFrames(3);
    EXPECT_TRUE(zohtIsSuspended());
    engine::InjectedInput::SetMinimized(false);
    RunFrames(1);
    EXPECT_FALSE(zohtIsSuspended());
}

TEST_F(MainLoop, ClosingTheWindowAsksFirstWhereThatIsAllowed) {
    BootIdle();
    engine::InjectedInput::CloseWindow();
    RunFrames(1);
    EXPECT_TRUE(GameMain::IsQuitDialogOpen());
    // A second close while the dialog is open counts as the answer yes. Step is called directly
    // here because its return value, false, is what ends the loop.
    engine::InjectedInput::CloseWindow();
    EXPECT_FALSE(App().Step());
}

TEST_F(MainLoop, AtTheTitleTheQuitDialogAnswersAndTheTitleWaitsBehindIt) {
    constexpr int kLongestIntro = 6000;
    Boot();
    ASSERT_TRUE(RunUntil(MainState::Title, kLongestIntro));
    RunFrames(40);
    engine::InjectedInput::CloseWindow();
    // The dialog has to be still open after 60 frames, so it waits for an answer.
    RunFrames(60);
    ASSERT_TRUE(GameMain::IsQuitDialogOpen());
    Screenshot("quit_dialog");
    PressKey("Return");
    ASSERT_TRUE(RunUntil([] { return !GameMain::IsQuitDialogOpen(); }, 30)) << "no is chosen at first";
    EXPECT_EQ(GameMain::State(), MainState::Title);
    // Gives the title time to act on the key if it had received it too. In that case another
    // screen would be on top.
    RunFrames(30);
    EXPECT_EQ(MenuManager::GetInstance().GetTopScreenId(), ScreenId::Title) << "the title did not take the press";
    EXPECT_FALSE(App().IsQuitting());

    // After a no, the dialog can be asked for again, and a close on top of it still quits.
    engine::InjectedInput::CloseWindow();
    RunFrames(1);
    EXPECT_TRUE(GameMain::IsQuitDialogOpen());
    engine::InjectedInput::CloseWindow();
    EXPECT_FALSE(App().Step());
}

TEST_F(MainLoop, ClosingTheWindowDuringTheIntroQuitsAtOnce) {
    Boot();
    RunToNextLogo();
    // At the first logo quitAllowed is still false, as the cold start test shows, and a close is
    // then carried out in the next step without a question.
    engine::InjectedInput::CloseWindow();
    EXPECT_FALSE(App().Step());
    EXPECT_FALSE(GameMain::IsQuitDialogOpen());
}

TEST_F(MainLoop, WithoutThePackTheGameEndsWithAFailure) {
    // The content folder is a setting of the whole process, so it is put back at the end. It has
    // to be changed before Boot, which looks for the pack there.
    const std::filesystem::path content = engine::folders::Content();
    engine::folders::SetContent(DataDir());
    Boot();
    EXPECT_NE(App().GetExitCode(), 0);
    TakeErrorCount();
    engine::folders::SetContent(content);
}

TEST_F(MainLoop, ABattlesOutcomeDecidesTheTriggerTheSaveAndTheReset) {
    // Three outcomes remove the trigger, but the round limit among them does not save. Leaving
    // saves and keeps the trigger. A defeat resets unless the battle may be lost, while the fall
    // of a key member resets even then.
    const struct {
        BattleResult result;
        bool mayLose, triggerGone, saves, resets;
    } cases[] = {
        {BattleResult::Victory, false, true, true, false},      {BattleResult::EndedByRule, false, true, true, false},
        {BattleResult::RoundLimit, false, true, false, false},  {BattleResult::Left, false, false, true, false},
        {BattleResult::Defeat, false, false, false, true},      {BattleResult::Defeat, true, false, false, false},
        {BattleResult::KeyMemberFell, true, false, false, true}};
    BootIdle();
    GameMain::Progress()._memberCount = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        CharacterSprite trigger;
        GameMain::StartFieldBattle(battle_origins::kFieldContact, trigger, 0);
        EXPECT_EQ(GameMain::State(), MainState::Battle);
        // The outcome is written by hand in place of a battle that is played out, and
        // EndBattleFlow then reads it together with the permission to lose.
        GameState::BattleOutcome = c.result;
        GameState::EventCodeGroupY = c.mayLose;
        GameMain::EndBattleFlow();

        EXPECT_EQ(GameMain::State(), MainState::Field);
        EXPECT_EQ(trigger._suspended, c.triggerGone);
        EXPECT_EQ(SaveManager::IsBusy(), c.saves);
        // Reads the request and clears it in one go. Left standing, it would take the frames below
        // to the title before the after-battle script could finish.
        EXPECT_EQ(std::exchange(GameMain::Flags().resetRequested, false), c.resets);
        EXPECT_TRUE(GameMain::IsEventRunning()) << "the after-battle script has the field";
        // The save must end as well as the script, or the next case would find SaveManager busy
        // from this one.
        ASSERT_TRUE(RunUntil([] { return !GameMain::IsEventRunning() && !SaveManager::IsBusy(); }))
            << "the after-battle script hands the field back";
        GameMain::SetState(MainState::Idle);
    }
    EXPECT_NE(SaveManager::Summary(SaveManager::kAutoSlot), nullptr);
    GameState::Reset();
}

TEST_F(MainLoop, TheFirstBattleThatAScriptStartsIsMetAsOnTheFieldAndTheOnesAfterItFaceToFace) {
    BootIdle();
    constexpr FieldContact kOnTheField{
        .EnemyX = 7, .EnemyY = 9, .EnemyFacing = 2, .LeaderX = 7, .LeaderY = 11, .LeaderFacing = 3};
    // The last two rows are the same on purpose: the change after the first battle has to last.
    // The leader's facing is left out in them and takes the member's default.
    const struct {
        bool metOnTheField;
        FieldContact contact;
    } battles[] = {{true, kOnTheField},
                   {false, {.EnemyX = 100, .EnemyY = 50, .EnemyFacing = 2, .LeaderX = 100, .LeaderY = 100}},
                   {false, {.EnemyX = 100, .EnemyY = 50, .EnemyFacing = 2, .LeaderX = 100, .LeaderY = 100}}};
    for (const auto& battle : battles) {
        SCOPED_TRACE(&battle - battles);
        // Set anew in each round, so that other values after the call can only come from
        // StartScriptedBattle.
        GameState::Contact = kOnTheField;
        GameMain::StartScriptedBattle(battle_origins::kScripted);
        EXPECT_EQ(GameMain::State(), MainState::Battle);
        EXPECT_EQ(GameState::MapBattleFlag, battle.metOnTheField);
        const FieldContact& contact = GameState::Contact;
        EXPECT_EQ(std::tie(contact.EnemyX, contact.EnemyY, contact.EnemyFacing, contact.LeaderX, contact.LeaderY,
                           contact.LeaderFacing),
                  std::tie(battle.contact.EnemyX, battle.contact.EnemyY, battle.contact.EnemyFacing,
                           battle.contact.LeaderX, battle.contact.LeaderY, battle.contact.LeaderFacing));
        GameMain::SetState(MainState::Idle);
    }
    GameState::Reset();
}

// Kind 9 keeps the flags 0x81 that were set before the battle, while kind 5 clears them to 0. The
// last number is how many frames the battle runs before the reset.
TEST_F(MainLoop, AnArmyBattleTakesItsFlagsAndAResetLeavesItForTheTitle) {
    // A reset at any phase of the battle reaches the title, the battle's objects released.
    for (const auto& [kind, keptFlags, frames] : {std::tuple{9, 0x81, 0}, std::tuple{5, 0, 3}, std::tuple{5, 0, 200}}) {
        SCOPED_TRACE(frames);
        BootIdle();
        // Starts at 4 to show that the battle adds one to this counter and does not overwrite it:
        // 4 becomes 5, just as counter 0 becomes 1.
        GameMain::Progress()._battleCounters[7] = 4;
        GameMain::SetVariable(VariableId::kRulesBattleFlagsLow, 0x81);
        GameMain::BeginRulesBattle(0, kind, 0);
        ASSERT_TRUE(RunUntil(MainState::RulesBattle));
        EXPECT_EQ(GameMain::Progress()._battleCounters[0], 1);
        EXPECT_EQ(GameMain::Progress()._battleCounters[7], 5);
        EXPECT_EQ(GameMain::GetVariable(VariableId::kRulesBattleFlagsLow), keptFlags);
        ASSERT_NE(GameMain::RulesBattle(), nullptr);
        RunFrames(frames);
        GameMain::Flags().resetRequested = true;
        // The battle has to be released within ten frames, well before the limit for the title.
        ASSERT_TRUE(RunUntil([] { return GameMain::RulesBattle() == nullptr; }, 10));
        ASSERT_TRUE(RunUntil(MainState::Title, 600));
    }
}

TEST_F(MainLoop, AnArmyBattleOfKindZeroBelongsToTheIntroUnlessTheDevelopersKeepIt) {
    // Asked for outside the opening, the intro shows its logos alone, then releases the battle and opens the title.
    BootIdle();
    GameMain::SetState(MainState::Field);
    GameMain::BeginRulesBattle(0, 0, 0);
    ASSERT_TRUE(RunUntil(MainState::Intro));
    ASSERT_NE(GameMain::RulesBattle(), nullptr);
    // The phase is remembered and compared after 30 frames, because the battle object exists
    // during the logos but must stand still.
    const int phase = GameMain::RulesBattle()->phase;
    RunFrames(30);
    EXPECT_EQ(GameMain::RulesBattle()->phase, phase) << "the logos do not step the battle";
    ASSERT_TRUE(RunUntil(MainState::Title, 1200));
    EXPECT_EQ(GameMain::RulesBattle(), nullptr);

    // The developers' battle switch keeps it a battle of its own.
    BootIdle();
    // A static switch, so it is turned off again as soon as the state is reached. The call is the
    // same as above, and only the switch turns Intro into RulesBattle.
    DebugOverlay::BattleKeep = true;
    GameMain::SetState(MainState::Field);
    GameMain::BeginRulesBattle(0, 0, 0);
    EXPECT_TRUE(RunUntil(MainState::RulesBattle));
    DebugOverlay::BattleKeep = false;
    GameMain::Flags().resetRequested = true;
    ASSERT_TRUE(RunUntil(MainState::Title, 600));
}

}  // namespace
}  // namespace ember
