// The developer overlay: its helpers, the navigator's keys and the pages, driven as a developer would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "core/debug/file_chooser.h"
#include "core/debug/map_model_viewer.h"
#include "core/game_bootstrap.h"
#include "core/game_main.h"
#include "core/util/data_error.h"
#include "core/util/debug_console_control.h"
#include "core/util/debug_navigator.h"
#include "core/util/debug_overlay.h"
#include "core/util/unavailable.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "input/command_code.h"
#include "render/sprites/character_sprite.h"
#include "storage/file_util.h"
#include "storage/preload_list.h"
#include "support/engine_test.h"
#include "support/game_test.h"

namespace ember {
namespace {

constexpr int kMost = std::numeric_limits<int>::max();
// The pages' list stands at (8, 132); its edit buttons are 60 by 40.
constexpr int kListX = 8;
constexpr int kListY = 132;

// 25 lines go in and twenty are kept, so '0' to '4' drop off the front and '5' is the oldest left.
// LogLines is shared state, hence the clearing at both ends of the test.
TEST(DebugOverlay, TheLogKeepsTheLatestTwentyOldestFirst) {
    DebugOverlay::LogLines.clear();
    for (int i = 0; i < 25; ++i) {
        DebugOverlay::AddLog(std::to_string(i));
    }
    ASSERT_EQ(DebugOverlay::LogLines.size(), 20U);
    EXPECT_EQ(DebugOverlay::LogLines.front(), "5");
    EXPECT_EQ(DebugOverlay::LogLines.back(), "24");
    DebugOverlay::LogLines.clear();
}

// The width is a count of characters, not bytes: 薬草 is two characters in six UTF-8 bytes, so a
// width of 4 adds two spaces, where counting bytes would add none.
TEST(DebugOverlay, PaddingCountsCharactersAndNeverCuts) {
    EXPECT_EQ(DebugOverlay::PadRight("twelve chars", 10), "twelve chars");
    EXPECT_EQ(DebugOverlay::PadRight("abc", 10), "abc       ");
    EXPECT_EQ(DebugOverlay::PadRight("薬草", 4), "薬草  ");
}

class Navigator : public ::testing::Test {
protected:
    Navigator() { DebugNavigator::Reset(); }
    ~Navigator() override { DebugNavigator::Reset(); }

    /// A pass that drew so many buttons and entries before these keys.
    static void Pass(int buttons, int entries, int keys) {
        DebugNavigatorState& state = DebugNavigator::GetState();
        state.buttonCount = buttons;
        state.entryCount = entries;
        // The counts have to be in place before Prepare runs. Tests begin with a Pass without keys
        // because a count that differs from the last one resets the focus, which would otherwise
        // mix with the effect of the key.
        DebugNavigator::Prepare();
        DebugNavigator::ReadKeys(keys);
    }
    static DebugNavigatorState& State() { return DebugNavigator::GetState(); }
};

// Up from button 0 of 5 wraps to 4. A key held after that is ignored for fourteen passes and taken
// on the fifteenth, where down from 4 wraps to 0 and the delay starts afresh.
TEST_F(Navigator, ButtonFocusWrapsAndAKeyTakenWaitsFifteenPasses) {
    Pass(5, 0, 0);
    Pass(5, 0, CommandCode::kUp);
    EXPECT_EQ(State().focusedButton, 4);
    for (int pass = 0; pass < 14; ++pass) {
        Pass(5, 0, CommandCode::kDown);
        EXPECT_EQ(State().focusedButton, 4) << pass;
    }
    Pass(5, 0, CommandCode::kDown);
    EXPECT_EQ(State().focusedButton, 0);
    EXPECT_EQ(State().repeatDelay, DebugNavigator::kRepeatDelay);
}

// With a single button and a single entry there is nothing to choose between, so even confirm is
// left alone and no delay starts. The second half goes from 3 buttons to 4, and the focus on
// button 1 falls back to 0.
TEST_F(Navigator, OneButtonAndOneEntryTakeNoKeysAndANewCountResetsTheFocus) {
    Pass(1, 1, 0);
    Pass(1, 1, CommandCode::kConfirm);
    EXPECT_FALSE(State().confirm);
    EXPECT_EQ(State().repeatDelay, 0);

    Pass(3, 0, 0);
    Pass(3, 0, CommandCode::kDown);
    EXPECT_EQ(State().focusedButton, 1);
    Pass(4, 0, 0);
    EXPECT_EQ(State().focusedButton, 0);
}

// kFourth turns list mode on, after which left and right move by nine and stop at the ends: 4 - 9
// stops at 0, and 95 + 9 stops at 99.
TEST_F(Navigator, ListModePagesByNineWithinTheList) {
    Pass(2, 100, 0);
    Pass(2, 100, CommandCode::kFourth);
    EXPECT_TRUE(State().listMode);
    State().repeatDelay = 0;
    State().focusedEntry = 4;
    Pass(2, 100, CommandCode::kLeft);
    EXPECT_EQ(State().focusedEntry, 0);
    State().repeatDelay = 0;
    State().focusedEntry = 95;
    Pass(2, 100, CommandCode::kRight);
    EXPECT_EQ(State().focusedEntry, 99);
    // Outside list mode the page keys do nothing, and a changed number of entries leaves list mode.
    Pass(2, 99, 0);
    EXPECT_FALSE(State().listMode);
    EXPECT_EQ(State().focusedEntry, 0);
    State().repeatDelay = 0;
    Pass(2, 99, CommandCode::kRight);
    EXPECT_EQ(State().focusedEntry, 0);
    EXPECT_EQ(State().repeatDelay, 0);
}

/// Runs a developer page in every GUI pass of the real game.
class DeveloperPage : public test::GameTest {
protected:
    // Draws the page under test. A page is a function that returns true on the pass in which it
    // closes; closed remembers that, whatever later passes return.
    struct PageRunner : engine::Behaviour {
        void OnGui() override {
            DebugNavigator::Update();
            // page() stands on the left so that it runs on every pass. With closed first, the
            // short circuit would stop calling the page once it had closed.
            closed = page() || closed;
        }
        std::function<bool()> page;
        bool closed = false;
    };

    // The navigator's state and the page list are shared by the pages and would survive from one
    // test to the next. Dropping the list makes the page under test build its own.
    DeveloperPage() {
        BootIdle();
        DebugNavigator::Reset();
        DebugOverlay::PageList.reset();
    }
    ~DeveloperPage() override { DebugOverlay::PageList.reset(); }

    PageRunner& Open(std::function<bool()> page) {
        _runner = engine::SceneObject::Create("Page")->AddComponent<PageRunner>();
        _runner->page = std::move(page);
        RunFrames(2);
        return *_runner;
    }
    /// Clicks the edit button at that place beside the list.
    void ClickEdit(int dx, int dy) { Click(kListX + dx + 30, kListY + dy + 20); }
    /// Clicks the list's line; its entries are 40 high.
    void ClickLine(int line) { Click(kListX + 80, kListY + 40 * line + 20); }

private:
    engine::Handle<PageRunner> _runner;
};

TEST_F(DeveloperPage, TheGameHandsItsSwitchesOnEveryFrameAndABattleLowersItsFlag) {
    EXPECT_FALSE(DebugOverlay::StartingUp) << "the game has woken up";
    DebugOverlay::DebugSwitch = true;
    DebugOverlay::DebugColor = engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    RunFrames(1);
    EXPECT_FALSE(DebugOverlay::DebugSwitch);
    EXPECT_EQ(DebugOverlay::DebugColor, engine::kWhite);

    DebugOverlay::BattleStarted = true;
    GameMain::EnterBattleFlow(0);
    EXPECT_FALSE(DebugOverlay::BattleStarted);
    GameMain::RequestReset();
    RunFrames(1);
}

TEST_F(DeveloperPage, VariablesStepWithinANibbleAndBytesStopAtTheirEnds) {
    struct Step {
        int value;
        int amount;
        int expected;
    };
    // The sum is kept to its low four bits: 9 + 10 = 19 gives 3, 20 + 1 = 21 gives 5, and 3 + 246
    // = 249 gives 9. Nothing stops at 15, so adding 246 works like taking 10 away.
    for (const Step& step : {Step{0, 255, 15}, Step{9, 10, 3}, Step{15, 1, 0}, Step{20, 1, 5}, Step{3, 246, 9}}) {
        GameMain::Progress()._progressValues[7] = step.value;
        DebugOverlay::StepVariable(7, step.amount);
        EXPECT_EQ(GameMain::GetProgressValue(7), step.expected) << step.value << " + " << step.amount;
    }
    struct Byte {
        int high;
        int low;
        int amount;
        int expectedHigh;
        int expectedLow;
    };
    // Two neighbouring variables form one byte, high nibble first, and this byte is clamped
    // instead of wrapped: 255 + 100 stays 255, 66 - 300 stops at 0, and 15 + 1 carries into the
    // high nibble as 1, 0.
    for (const Byte& byte : {Byte{15, 15, 100, 15, 15}, Byte{4, 2, -300, 0, 0}, Byte{0, 15, 1, 1, 0}}) {
        GameMain::SetProgressValue(248, byte.high);
        GameMain::SetProgressValue(249, byte.low);
        DebugOverlay::AddVariableByte(248, byte.amount);
        EXPECT_EQ(GameMain::GetProgressValue(248), byte.expectedHigh);
        EXPECT_EQ(GameMain::GetProgressValue(249), byte.expectedLow);
        EXPECT_EQ(DebugOverlay::GetVariableByte(248), byte.expectedHigh * 16 + byte.expectedLow);
    }
}

TEST_F(DeveloperPage, TheMoneyPagesMaximumFillsThePurseAndItsMinimumEmptiesIt) {
    GameMain::Progress()._points = 5;
    Open(DebugOverlay::MoneyPage);
    // The offsets are relative to the list, so this click lands at (8 + 260 + 30, 132 + 176 + 20)
    // = (298, 328). On this page the right column raises and the left one lowers; the row at 176
    // goes straight to the limit.
    ClickEdit(260, 176);
    EXPECT_EQ(GameMain::GetScore(), ProgressRecord::kPurseLimit) << "the rest goes to the money";
    // Of a raise of kMost the purse takes only what it has room for, its limit less the 5 it held,
    // and what remains lands in the money.
    EXPECT_EQ(GameMain::GetMoney(), kMost - (ProgressRecord::kPurseLimit - 5));
    ClickEdit(200, 176);
    EXPECT_EQ(GameMain::GetScore(), 0);
    ClickLine(1);
    ClickEdit(260, 176);
    EXPECT_EQ(GameMain::GetMoney(), kMost);
    ClickEdit(200, 176);
    EXPECT_EQ(GameMain::GetMoney(), 0);
    ClickEdit(260, 134);
    ClickEdit(200, 0);
    EXPECT_EQ(GameMain::GetMoney(), 999);
}

TEST_F(DeveloperPage, TheTuningPageChangesItsBytesThenTheBattleAdjustmentsFromTheThirdDownEachKeptToAByte) {
    DebugOverlay::BattleAdjustments = {};
    GameMain::SetProgressValue(250, 0);
    GameMain::SetProgressValue(251, 0);
    Open(DebugOverlay::TuningPage);
    ClickLine(1);
    ClickEdit(260, 50);
    EXPECT_EQ(DebugOverlay::GetVariableByte(250), 10);
    ClickLine(3);
    for (int click = 0; click < 3; ++click) {
        ClickEdit(260, 92);
    }
    // Three raises of 100 stop at 255. The outer parentheses keep the macro from taking the commas
    // inside the braces for its own.
    EXPECT_EQ(DebugOverlay::BattleAdjustments, (std::array{0, 0, 255}));
    ClickLine(5);
    // Lowering at 0 must leave 0: the two raises after it then give 2, where a value allowed below
    // zero would end at 1.
    ClickEdit(200, 0);
    ClickEdit(260, 0);
    ClickEdit(260, 0);
    EXPECT_EQ(DebugOverlay::BattleAdjustments, (std::array{2, 0, 255}));
    EXPECT_EQ(DebugOverlay::GetVariableByte(250), 10);
    DebugOverlay::BattleAdjustments = {};
}

TEST_F(DeveloperPage, TheFiguresPageStepsTheirScaleByHundredthsAndTheirOffsetByPixels) {
    const engine::Vec2 scale = CharacterSprite::_baseScale;
    const float offset = CharacterSprite::_standingOffsetY;
    Open(DebugOverlay::SpriteTuningPage);
    // The second row of buttons steps by ten and the first by one, so these two clicks add 0.10
    // and take 0.01 away, 0.09 in all.
    ClickEdit(260, 50);
    ClickEdit(200, 0);
    EXPECT_FLOAT_EQ(CharacterSprite::_baseScale.y, scale.y + 0.09F);
    EXPECT_EQ(CharacterSprite::_baseScale.x, scale.x) << "only the height is tuned";
    EXPECT_EQ(CharacterSprite::_standingOffsetY, offset);
    ClickLine(1);
    ClickEdit(200, 50);
    ClickEdit(260, 0);
    EXPECT_FLOAT_EQ(CharacterSprite::_standingOffsetY, offset - 9);
    EXPECT_FLOAT_EQ(CharacterSprite::_baseScale.y, scale.y + 0.09F);
    CharacterSprite::_baseScale = scale;
    CharacterSprite::_standingOffsetY = offset;
}

TEST_F(DeveloperPage, TheConsoleStartsShownAndAClickTogglesItOnlyOnceALineIsLogged) {
    EXPECT_TRUE(DebugConsoleControl::Enabled);
    EXPECT_TRUE(DebugConsoleControl::Visible);
    EXPECT_EQ(DebugConsoleControl::LineCount, 0);
    Click(480, 270);
    EXPECT_TRUE(DebugConsoleControl::Visible) << "nothing logged yet";
    DebugConsoleControl::Log(7, "seven");
    EXPECT_EQ(DebugConsoleControl::LineCount, 1);
    Click(480, 270);
    EXPECT_FALSE(DebugConsoleControl::Visible);
    RunFrames(3);
    EXPECT_FALSE(DebugConsoleControl::Visible) << "only the frame the button goes down counts";
    Click(480, 270);
    EXPECT_TRUE(DebugConsoleControl::Visible);
    DebugConsoleControl::Enabled = false;
    Click(480, 270);
    EXPECT_TRUE(DebugConsoleControl::Visible) << "a console switched off ignores clicks";
}

// A slot is in use while its count is above 0, whatever id it holds; ids and counts are parallel
// arrays that must move together. After an edit the used slots are closed up, and the selection
// goes with the edited slot.
TEST_F(DeveloperPage, AnEditedBagSlotKeepsTheUsedSlotsAtTheFront) {
    test::EmptyBag();
    ProgressRecord& progress = GameMain::Progress();
    progress._bagItems[0] = 5;
    progress._bagCounts[0] = 1;
    progress._bagItems[1] = 6;
    progress._bagCounts[1] = 2;
    Open(DebugOverlay::ItemSlotsPage);
    // The first slot runs out: the second moves up, and the selection follows the emptied slot.
    ClickEdit(260, 92);
    EXPECT_EQ(progress._bagItems[0], 6);
    EXPECT_EQ(progress._bagCounts[0], 2);
    EXPECT_EQ(progress._bagCounts[1], 0);
    EXPECT_EQ(DebugOverlay::PageList->selectedIndex, 1);
    // A free slot far behind the used ones is given a count: it joins them.
    const int id = progress._bagItems[5];
    ClickLine(5);
    ClickEdit(320, 0);
    ClickEdit(320, 92);
    EXPECT_EQ(progress._bagCounts[1], 1);
    EXPECT_EQ(progress._bagItems[1], (id + 1) & 255);
    EXPECT_EQ(DebugOverlay::PageList->selectedIndex, 1);
    EXPECT_EQ(progress._bagCounts[5], 0);
}

TEST_F(DeveloperPage, OpeningTheStockPageCapsTheSmallStacks) {
    ProgressRecord& progress = GameMain::Progress();
    progress._storage[7] = 50;
    progress._storage[8] = 50;
    progress._storage[247] = 20;
    // No click is needed: opening the page does the capping. Of the three entries set above, 7
    // keeps its 50, while 8 and 247 come down to 9.
    Open(DebugOverlay::ItemCountsPage);
    EXPECT_EQ(progress._storage[7], 50);
    EXPECT_EQ(progress._storage[8], 9);
    EXPECT_EQ(progress._storage[247], 9);
}

TEST_F(DeveloperPage, ClosingDropsTheSharedListButTheBattleStarterKeepsIt) {
    PageRunner& money = Open(DebugOverlay::MoneyPage);
    ClickLine(1);
    Click(kListX + 55, kListY - 42 + 20);
    EXPECT_TRUE(money.closed);
    EXPECT_EQ(DebugOverlay::PageList, nullptr);

    PageRunner& battles = Open(DebugOverlay::BattleStartPage);
    ClickLine(3);
    Click(32 + 50, 80 + 20);
    EXPECT_TRUE(battles.closed);
    // The list outlives this page, so the chosen line can still be read after the page has closed.
    // ASSERT, because the next check goes through the pointer.
    ASSERT_NE(DebugOverlay::PageList, nullptr);
    EXPECT_EQ(DebugOverlay::PageList->selectedIndex, 3);
}

TEST_F(DeveloperPage, TheListHelpersListTheFirstFieldOfEachLineOfTheirFileUnderAHeading) {
    // What the lists should hold, read from the file's bytes: the text of each line up to its first comma.
    const auto firstFields = [](std::string_view name) {
        const std::optional<Bytes> bytes = FileUtil::ReadBytes(name);
        EXPECT_TRUE(bytes.has_value()) << name;
        std::vector<std::string> fields;
        std::string line;
        for (const std::uint8_t byte : bytes.value_or(Bytes{})) {
            if (byte != '\n') {
                line += static_cast<char>(byte);
                continue;
            }
            // Without a comma find returns npos, and substr then takes the whole line. Empty lines
            // count too, as empty fields.
            fields.push_back(line.substr(0, line.find(',')));
            line.clear();
        }
        if (!line.empty()) {
            fields.push_back(line.substr(0, line.find(',')));
        }
        return fields;
    };
    GameBootstrap& bootstrap = *engine::SceneObject::Find("Game")->GetComponent<GameBootstrap>();
    EXPECT_EQ(bootstrap.GetDebugList(), nullptr);
    EXPECT_EQ(bootstrap.GetDefaultDebugList(), nullptr);

    constexpr std::string_view kTable = "battle/field_maps.txt";
    bootstrap.LoadDebugList(kTable);
    bootstrap.LoadDefaultDebugList();
    for (const auto& [list, name] : {std::pair{bootstrap.GetDebugList(), kTable},
                                     std::pair{bootstrap.GetDefaultDebugList(), PreloadList::kName}}) {
        SCOPED_TRACE(name);
        ASSERT_NE(list, nullptr);
        const std::vector<std::string> expected = firstFields(name);
        ASSERT_GT(expected.size(), 1U);
        ASSERT_EQ(list->lines.size(), expected.size() + 1);
        EXPECT_EQ(std::vector(list->lines.begin() + 1, list->lines.end()), expected);
    }
    EXPECT_NE(bootstrap.GetDebugList()->lines.front(), "") << "a heading comes first";

    const DebugLineList* kept = bootstrap.GetDebugList();
    // A failed load throws without replacing the list already held, so the same object, not just
    // equal lines, is still there afterwards.
    EXPECT_THROW(bootstrap.LoadDebugList("no/such/list.txt"), DataError);
    EXPECT_EQ(bootstrap.GetDebugList(), kept);
}

TEST_F(DeveloperPage, TheUnlockOpensEveryFormationAndOrder) {
    // Taken before the click, so that a higher count afterwards shows that the button ran into the
    // unavailable screens. That decides which of the two outcomes below is expected.
    const int reported = UnavailableCount("the army's loadout screens");
    const MainState before = GameMain::State();
    Open(DebugOverlay::BattleStartPage);
    Click(232 + 50, 164 + 20);
    const ProgressRecord& progress = GameMain::Progress();
    EXPECT_TRUE(std::ranges::all_of(progress._flagSet32, std::identity{}));
    EXPECT_TRUE(std::ranges::all_of(progress._flagSet96, std::identity{}));
    // Without the army's screens the game says so and stays where it was; with them the menu opens.
    if (UnavailableCount("the army's loadout screens") > reported) {
        EXPECT_EQ(GameMain::State(), before);
    } else {
        EXPECT_EQ(GameMain::State(), MainState::Menu);
    }
}

class ModelViewer : public test::GameTest {
protected:
    ModelViewer() {
        BootIdle();
        GameMain::SetState(MainState::Idle);
    }
};

TEST_F(ModelViewer, ShowsUntilBAndThenHandsTheFrameBackOnce) {
    MapModelViewer viewer;
    // The viewer is driven by hand: the key presses and the waiting loops call Update too, or its
    // fades would not move on.
    const auto update = [&] { viewer.Update(); };
    RunFrames(1);
    viewer.Update();
    EXPECT_EQ(viewer.GetStep(), MapModelViewer::Step::FadingIn);
    EXPECT_EQ(viewer.GetModelCount(), 3);
    // 'b' during the fade does nothing.
    PressKey("B", update);
    EXPECT_EQ(viewer.GetStep(), MapModelViewer::Step::FadingIn);
    ASSERT_TRUE(RunUntil([&] {
        viewer.Update();
        return viewer.GetStep() == MapModelViewer::Step::Showing;
    }));
    for (int frame = 0; frame < 30; ++frame) {
        viewer.Update();
    }
    EXPECT_EQ(viewer.GetStep(), MapModelViewer::Step::Showing);
    Screenshot("developer_model_viewer");
    PressKey("B", update);
    ASSERT_TRUE(RunUntil([&] {
        viewer.Update();
        return !viewer.HasScene();
    }));
    EXPECT_EQ(GameMain::State(), MainState::Field);
    // The state is moved away from Field by hand. If the Update or the Release below handed the
    // frame back a second time, it would change again and the check would fail.
    GameMain::SetState(MainState::Idle);
    viewer.Update();
    viewer.Release();
    EXPECT_EQ(GameMain::State(), MainState::Idle);
    EXPECT_EQ(viewer.GetStep(), MapModelViewer::Step::FadingOut);
}

}  // namespace
}  // namespace ember

namespace ember {
namespace {

TEST(FileChooser, PathPartsLeadUpwardAndAnUnreadableFolderListsAsEmpty) {
    const engine::TemporaryFolder folder;
    const std::filesystem::path root = folder.Path();
    std::filesystem::create_directories(root / "a" / "b");
    std::ofstream(root / "a" / "b" / "map.json") << "{}";
    std::ofstream(root / "a" / "b" / "notes.txt") << "";
    std::vector<std::optional<std::string>> picked;
    FileChooser chooser("Files", [&](const std::optional<std::string>& path) { picked.push_back(path); },
                        (root / "a" / "b" / "map.json").string(), 0, {0, 0, 400, 400});
    EXPECT_EQ(chooser.GetChosenName(), "map.json");
    EXPECT_EQ(chooser.GetFiles(), (std::vector<std::string>{"map.json", "notes.txt"}));
    chooser.SetPattern("*.json");
    EXPECT_EQ(chooser.GetFiles(), (std::vector<std::string>{"map.json"}));
    EXPECT_EQ(chooser.GetOtherFiles(), (std::vector<std::string>{"notes.txt"}));
    chooser.PickFile(0);
    chooser.PickFile(0);
    ASSERT_EQ(picked.size(), 2U);
    EXPECT_EQ(picked[0], (root / "a" / "b" / "map.json").string());

    chooser.SetCurrentDirectory("/tmp/../tmp");
    chooser.SetCurrentDirectory((root / "a" / "b").string());
    const auto& parts = chooser.GetPathParts();
    ASSERT_GE(parts.size(), 4U);
    EXPECT_EQ(parts.front(), "");
    EXPECT_EQ(parts.back(), "b");
    // A folder that does not exist raises nothing. Both listings are empty, but the path is still
    // split: '', 'no', 'such', 'folder' and 'here' are five parts.
    chooser.SetCurrentDirectory("/no/such/folder/here");
    EXPECT_TRUE(chooser.GetFiles().empty());
    EXPECT_TRUE(chooser.GetDirectories().empty());
    EXPECT_EQ(chooser.GetPathParts().size(), 5U);
    EXPECT_EQ(FileChooser::IndexOf({}, "x"), -1);
    EXPECT_EQ(FileChooser::IndexOf({"x", "y", "y"}, "y"), 1);
}

}  // namespace
}  // namespace ember

namespace ember {
namespace {

class FileChooserWindow : public test::EngineTest {
protected:
    // chooser has to be set before the next frame, because OnGui follows the pointer without a
    // check. The window itself belongs to the test.
    struct Runner : engine::Behaviour {
        void OnGui() override { chooser->OnGui(); }
        FileChooser* chooser = nullptr;
    };
};

TEST_F(FileChooserWindow, ThePathsFirstPartLeadsToTheRootAfterThePass) {
    const engine::TemporaryFolder folder;
    const std::filesystem::path deep = folder.Path() / "a" / "b";
    std::filesystem::create_directories(deep);
    int calls = 0;
    FileChooser chooser("Files", [&](const std::optional<std::string>&) { ++calls; }, (deep / "x.txt").string(), 1,
                        {0, 0, 560, 480});
    const std::size_t parts = chooser.GetPathParts().size();
    ASSERT_GE(parts, 4U);
    const engine::Handle<Runner> runner = engine::SceneObject::Create("Chooser")->AddComponent<Runner>();
    runner->chooser = &chooser;
    Frames(2);
    // The root's button stands first in the row under the heading.
    engine::InjectedInput::MoveMouse(16, 81);
    Frames(2);
    // A click is a press followed by a release, and each half gets a frame of its own in which to
    // be seen.
    for (const bool down : {true, false}) {
        engine::InjectedInput::SetMouseButton(16, 81, down);
        Frame();
    }
    // One more frame, since the folder changes only after the pass that took the click.
    Frame();
    EXPECT_EQ(chooser.GetCurrentDirectory(), FileChooser::kRoot);
    EXPECT_EQ(chooser.GetPathParts(), (std::vector<std::string>{""}));
    EXPECT_EQ(chooser.GetChosenName(), "x.txt") << "a change of folder keeps the typed name";
    EXPECT_EQ(calls, 0) << "the window calls back only when asked to";
}

}  // namespace
}  // namespace ember
