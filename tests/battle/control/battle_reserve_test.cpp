#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/control/game_preset.h"
#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "data/battle/battle_command.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "menu/command/gauge_number_display.h"
#include "menu/command/menu_command_rows.h"
#include "menu/command/menu_helper.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/status_pages_controller.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "render/screen_manager.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_stage.h"
#include "storage/named_tables.h"
#include "support/scripted_fight_test.h"

namespace ember::test {
namespace {

/// The hero stands in reserve: one decision a turn for the whole party, through the party's pages.
class ReserveBattleTest : public ScriptedFightTest {
protected:
    explicit ReserveBattleTest(const std::vector<int>& enemies = {0}, const std::vector<int>& characters = {1, 2, 3}) {
        EnterWithHeroInReserve(characters, enemies);
    }

    /// How many of the bar's status, orders and formation buttons stand on the screen.
    static int BarButtonsShown() {
        int shown = 0;
        for (const int button : {MenuPagesController::kStatusButton, MenuPagesController::kOrdersButton,
                                 MenuPagesController::kModesButton}) {
            shown += MenuManager::GetInstance().GetCommandPanel().GetButton(button)->IsVisible() ? 1 : 0;
        }
        return shown;
    }
    /// The plan on the first page after the formation's own action, which its members can perform and which aims at
    /// an enemy: they step forward, and then the aim is asked for.
    void ChooseThePlan() {
        ASSERT_GE(Pages().GetPages().at(0).size(), 2U) << "no plan is offered";
        PressKey("Down");
        PressKey("Return");
        RunUntil([] { return Pages().GetState() != MenuPagesState::JointWait; }, 30);
    }
};

TEST_F(ReserveBattleTest, APlanAimsAtAnEnemyAndTheRoundRunsOnTheDecision) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    EXPECT_EQ(GameMain::Preset().StatusPages().GetState(), StatusPagesState::Idle)
        << "the members' own menu stays shut while the hero is in reserve";
    const int formationAction = GameMain::Progress()._formation + MenuCommandRows::kFormationActionBase;
    ASSERT_EQ(Pages().GetPages().at(0).front(), formationAction);
    ASSERT_NO_FATAL_FAILURE(ChooseThePlan());
    ASSERT_EQ(Pages().GetState(), MenuPagesState::TargetSelect);
    const int target = Pages().GetTargetCursor();
    PressKey("Return");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::Idle);
    const RoundDecision expected{RoundDecision::kPlan, Pages().GetPages().at(0).at(1), slots::kFirstEnemy + target};
    EXPECT_EQ(Pages().GetCommandRecord(), expected);
    EXPECT_FALSE(GameMain::Preset().IsInState(&GamePreset::PrepareCommandInput))
        << "the round runs on the one decision";
    // Between rounds the gauges stand until a key asks for the pages again; then the action and its target.
    for (int frame = 0; frame < 20000 && GameMain::State() == MainState::Battle; ++frame) {
        if (WaitsForCommands() || GameMain::Preset().IsInState(&GamePreset::CommandPhase)) {
            PressKey("Return");
        }
        RunFrames(1);
    }
    EXPECT_NE(GameMain::State(), MainState::Battle);
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// The battle carries out no party action whose members cannot perform it, so such an action asks for no aim: the
/// formation's own action while the formation has none for its members.
TEST_F(ReserveBattleTest, AnActionThatNobodyCanPerformAsksForNoAim) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    const int formationAction = Pages().GetPages().at(0).front();
    ASSERT_LT(GamePreset::JointActionEntry(formationAction), 0) << "the formation has an action for its members";
    PressKey("Return");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::Idle);
    const RoundDecision expected{RoundDecision::kPlan, formationAction, -1};
    EXPECT_EQ(Pages().GetCommandRecord(), expected);
    EXPECT_EQ(Pages().GetTargetCursor(), 0);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ReserveBattleTest, BackFromATargetReturnsToTheRememberedPageAndTheSpecialCommandNeedsNone) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    RunFrames(1);
    EXPECT_EQ(BarButtonsShown(), 3);
    ASSERT_NO_FATAL_FAILURE(ChooseThePlan());
    ASSERT_EQ(Pages().GetState(), MenuPagesState::TargetSelect);
    EXPECT_EQ(BarButtonsShown(), 0) << "the bar's buttons leave the lower enemies free while a target is chosen";
    PressKey("Escape");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    EXPECT_EQ(BarButtonsShown(), 3);
    EXPECT_EQ(Pages().GetPage(), 0);
    EXPECT_EQ(Pages().GetCursor(), 1);
    // The special page lies to the left of the first, past an empty item page. While the battle allows no leaving
    // the command is refused until a key, and the page stays.
    PressKey("Left");
    ASSERT_EQ(Pages().GetPage(), 2);
    GameState::CharacterInactive = false;
    PressKey("Return");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::Refused);
    RunFrames(2);
    PressKey("Down");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    EXPECT_EQ(Pages().GetPage(), 2);
    GameState::CharacterInactive = true;
    PressKey("Return");
    const RoundDecision special{RoundDecision::kLeave, MenuPagesController::kSpecialCommand, -1};
    EXPECT_EQ(Pages().GetCommandRecord(), special);
    EXPECT_EQ(GameMain::Progress()._menuCursor2, 2) << "the page is remembered for the next turn";
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// A party action that aims at an ally asks for the ally at once, and nobody steps forward for it: going back leaves
/// alone a member whom an earlier test of the plans named as a performer.
TEST_F(ReserveBattleTest, BackFromAnAllyAimedPartyActionLeavesTheOtherMembersAsTheyStand) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    const int formationAction = Pages().GetPages().at(0).front();
    int& targetKind = ListRegistry::Lists().partyActions.at(formationAction).id2;
    const int ownKind = targetKind;
    targetKind = 3;
    SceneStage& stage = const_cast<SceneScriptPlayer&>(GameMain::Preset().Stage()).Stage();
    int& pose = stage._unitStates.at(1);
    constexpr int kSteppedForward = 19;
    pose = kSteppedForward;
    GameState::ReadyUnits = {1};
    PressKey("Return");
    const MenuPagesState aimed = Pages().GetState();
    PressKey("Escape");
    targetKind = ownKind;
    ASSERT_EQ(aimed, MenuPagesState::TargetSelect);
    EXPECT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    EXPECT_EQ(pose, kSteppedForward) << "the member was no performer of this action";
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// The pulsing name over the cursor's row belongs to the ally who takes the command; without that ally it is not
/// drawn, and the rest of the page is.
TEST_F(ReserveBattleTest, WithoutTheActingAllyTheCursorsNameIsNotDrawn) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    const std::string name = ListRegistry::Lists().partyActions.at(Pages().GetPages().at(0).front()).col2;
    const auto glyphs = std::ranges::count_if(name, [](char byte) { return (byte & 0xC0) != 0x80; });
    const auto glyphsOfAFrame = [] {
        const int before = ScreenManager::GlyphCount;
        Pages().Update();
        return ScreenManager::GlyphCount - before;
    };
    const int withTheAlly = glyphsOfAFrame();
    std::shared_ptr<BattleUnit> acting = std::exchange(GameMain::Preset().AllyUnits.at(0), nullptr);
    const int withoutTheAlly = glyphsOfAFrame();
    GameMain::Preset().AllyUnits.at(0) = std::move(acting);
    ASSERT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    EXPECT_EQ(withTheAlly - withoutTheAlly, glyphs) << name;
    EXPECT_GT(withoutTheAlly, 0);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ReserveBattleTest, TheStatusViewAsksBeforeTheBattleIsGivenUp) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    PressKey("c");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::EnemyInfo);
    RunFrames(2);
    Screenshot("battle_reserve_status");
    // The question starts on staying; staying, and then going back, return to the command list.
    PressKey("c");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::LeaveConfirm);
    EXPECT_FALSE(GaugeNumberDisplay::IsVisible()) << "the members' numbers would stick out past the question";
    PressKey("Return");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::EnemyInfo);
    EXPECT_TRUE(GaugeNumberDisplay::IsVisible());
    PressKey("Escape");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    // Leaving fades out and goes back to the title.
    PressKey("c");
    PressKey("c");
    PressKey("Up");
    PressKey("Return");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::Leaving);
    ASSERT_TRUE(
        RunUntil([] { return GameMain::State() == MainState::Title || GameMain::State() == MainState::Reset; }, 120));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ReserveBattleTest, AnOrderStandsForTheTurnAndTheFirstAimsAtAnEnemy) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    PressKey("v");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderList);
    RunFrames(2);
    Screenshot("battle_reserve_orders");
    // Any order but the first goes back to the commands at once.
    PressKey("Down");
    PressKey("Return");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    EXPECT_EQ(Pages().GetOrderRecord()._tacticKind, 1);
    EXPECT_EQ(GameMain::Progress()._tacticMode, 1) << "the order stands for the rounds to come";
    // The list opens on the order last chosen; the first asks for an enemy, and back from it is the order list.
    PressKey("v");
    EXPECT_EQ(Pages().GetCursor(), 1);
    PressKey("Up");
    PressKey("Return");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderTarget);
    PressKey("Escape");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderList);
    EXPECT_LT(Pages().GetCursor(), MenuPagesController::kOrderRows);
    PressKey("Up");
    while (Pages().GetCursor() != 0) {
        PressKey("Up");
    }
    PressKey("Return");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderTarget);
    const int target = Pages().GetTargetCursor();
    PressKey("Return");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::CommandList) << "the party still chooses what it does";
    const RoundTactic expected{0, slots::kFirstEnemy + target};
    EXPECT_EQ(Pages().GetOrderRecord(), expected);
    EXPECT_EQ(TakeErrorCount(), 0);
}

class ReserveBattleThreeEnemiesTest : public ReserveBattleTest {
protected:
    ReserveBattleThreeEnemiesTest() : ReserveBattleTest({0, 0, 0}, {1, 2, 3, 4, 5, 6}) {}

    /// Steps the target cursor of the target choice on the screen off the first enemy, then goes back.
    void AimAtTheSecondEnemyAndGoBack() {
        ASSERT_EQ(Pages().GetTargetCursor(), 0);
        PressKey("Down");
        ASSERT_EQ(Pages().GetTargetCursor(), 1);
        PressKey("Escape");
    }
};

/// Up and right step back through the enemies, down and left on, round at either end.
TEST_F(ReserveBattleThreeEnemiesTest, TheAimsKeysStepBackWithUpAndRightAndOnWithDownAndLeft) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    PressKey("v");
    ASSERT_EQ(Pages().GetCursor(), 0);
    PressKey("Return");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderTarget);
    ASSERT_EQ(Pages().GetTargetCursor(), 0);
    struct Step {
        const char* key;
        int target;
    };
    for (const Step step : {Step{"Left", 1}, Step{"Left", 2}, Step{"Left", 0}, Step{"Right", 2}, Step{"Up", 1},
                            Step{"Right", 0}, Step{"Down", 1}}) {
        PressKey(step.key);
        EXPECT_EQ(Pages().GetTargetCursor(), step.target) << step.key;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// The first order and a formation's action that strikes one enemy aim first at the first enemy in the field,
/// whichever enemy was aimed at before.
TEST_F(ReserveBattleThreeEnemiesTest, TheFirstOrderAndAFormationsActionAimFirstAtTheFirstEnemy) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    PressKey("v");
    ASSERT_EQ(Pages().GetCursor(), 0);
    PressKey("Return");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderTarget);
    AimAtTheSecondEnemyAndGoBack();
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderList);
    PressKey("Return");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderTarget);
    EXPECT_EQ(Pages().GetTargetCursor(), 0);
    AimAtTheSecondEnemyAndGoBack();
    PressKey("Escape");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    // A formation on the list whose action asks where to aim: the full party knows them all.
    for (int formation = 0; formation < ProgressRecord::kFormationCount; ++formation) {
        GameMain::Progress().UnlockFormation(formation);
    }
    const std::vector<int> modes = MenuCommandRows::GetModeCharacterIds();
    const MenuHelper helper{};
    const auto aimed = std::ranges::find_if(modes, [&](int mode) {
        return mode != GameMain::Progress()._formation && helper.IsSpecialActionAvailable(mode);
    });
    ASSERT_NE(aimed, modes.end()) << "no formation on the list asks where to aim";
    PressKey("Escape");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::ModeList);
    while (modes.at(Pages().GetCursor()) != *aimed) {
        PressKey("Down");
    }
    PressKey("Return");
    for (int frame = 0; frame < 30 && Pages().GetState() == MenuPagesState::ModeWait; ++frame) {
        RunFrames(1);
    }
    ASSERT_EQ(Pages().GetState(), MenuPagesState::ModeTarget);
    EXPECT_EQ(Pages().GetTargetCursor(), 0);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ReserveBattleTest, BackOpensTheFormationsAndAnotherFormationIsTheRoundsDecision) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    const int current = GameMain::Progress()._formation;
    PressKey("Escape");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::ModeList);
    RunFrames(2);
    Screenshot("battle_reserve_formations");
    // The list opens on the formation that the party stands in; choosing it changes nothing.
    PressKey("Return");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    EXPECT_EQ(Pages().GetCommandRecord()._decisionKind, -1);
    PressKey("Escape");
    PressKey("Down");
    PressKey("Return");
    // The new formation's own action may need its members to step forward, and an enemy to aim at.
    for (int frame = 0; frame < 30 && Pages().GetState() == MenuPagesState::ModeWait; ++frame) {
        RunFrames(1);
    }
    if (Pages().GetState() == MenuPagesState::ModeTarget) {
        PressKey("Return");
    }
    EXPECT_EQ(Pages().GetState(), MenuPagesState::Idle);
    EXPECT_EQ(Pages().GetCommandRecord()._decisionKind, RoundDecision::kLineup);
    EXPECT_NE(Pages().GetCommandRecord()._decisionId, current);
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// A title wider than its window stands still a while, then scrolls through it; a narrower one never moves.
TEST_F(ReserveBattleTest, AnOrdersTitleWiderThanItsWindowScrolls) {
    const NamedTableRows& lists = ListRegistry::Lists();
    constexpr int kWindowWidth = 300;
    constexpr int kStillDraws = 30;
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    int widest = 0;
    int widestWidth = 0;
    int narrowest = 0;
    int narrowestWidth = 1 << 20;
    for (int order = 0; order < MenuPagesController::kOrderRows; ++order) {
        const int width = ScreenManager::MeasureText(lists.plans.at(0).title1 + lists.plans.at(order).col2);
        if (width > widestWidth) {
            widest = order;
            widestWidth = width;
        }
        if (width < narrowestWidth) {
            narrowest = order;
            narrowestWidth = width;
        }
    }
    ASSERT_GT(widestWidth, kWindowWidth) << "no order's title is wider than its window";
    ASSERT_LE(narrowestWidth, kWindowWidth);
    struct Case {
        int order;
        bool scrolls;
    };
    for (const Case c : {Case{widest, true}, Case{narrowest, false}}) {
        GameMain::Progress()._menuCursor4 = c.order;
        PressKey("v");
        ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderList);
        RunFrames(kStillDraws - 5);
        EXPECT_EQ(Pages().GetTitleScrollOffset(), 0) << c.order;
        RunFrames(20);
        EXPECT_EQ(Pages().GetTitleScrollOffset() > 0, c.scrolls) << c.order;
        if (c.scrolls) {
            Screenshot("battle_reserve_order_title_scrolling");
        }
        PressKey("Escape");
        ASSERT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ReserveBattleTest, TheTitleNamesEachPageAndTheLineAtTheFootDescribesTheEntryUnderTheCursor) {
    const NamedTableRows& lists = ListRegistry::Lists();
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    RunFrames(2);
    const int formationAction = Pages().GetPages().at(0).front();
    EXPECT_EQ(Pages().GetHelpLine().Text(), lists.partyActions.at(formationAction).col4);
    EXPECT_TRUE(Pages().GetHelpLine().IsVisible());
    EXPECT_TRUE(Pages().IsTitleShown());
    const std::string actionTitle = Pages().GetTitleText();
    EXPECT_FALSE(actionTitle.empty());
    PressKey("Left");
    ASSERT_EQ(Pages().GetPage(), 2);
    RunFrames(1);
    EXPECT_NE(Pages().GetTitleText(), actionTitle) << "each page has its own title";
    EXPECT_EQ(Pages().GetHelpLine().Text(), lists.actions.at(258).info1);
    PressKey("Right");
    // The orders: the title joins the orders' heading to the name of the order under the cursor on entry.
    PressKey("v");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderList);
    RunFrames(1);
    const int order = Pages().GetCursor();
    EXPECT_EQ(Pages().GetTitleText(), lists.plans.at(0).title1 + lists.plans.at(order).col2) << "in English";
    PressKey("Down");
    EXPECT_EQ(Pages().GetHelpLine().Text(), lists.plans.at(Pages().GetCursor()).col4);
    PressKey("Escape");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    // The formations show no title, and describe the formation under the cursor.
    PressKey("Escape");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::ModeList);
    RunFrames(1);
    EXPECT_FALSE(Pages().IsTitleShown());
    EXPECT_EQ(Pages().GetHelpLine().Text(), lists.formations.at(Pages().GetModes().at(Pages().GetCursor())).col6);
    Screenshot("battle_reserve_formation_help");
    PressKey("Escape");
    // The status view hides both.
    PressKey("c");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::EnemyInfo);
    RunFrames(1);
    EXPECT_FALSE(Pages().GetHelpLine().IsVisible());
    EXPECT_FALSE(Pages().IsTitleShown());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ReserveBattleTest, AMemoryBeyondTheListsRowsComesBackIntoView) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    struct Case {
        int cursor, page, firstRow;
    };
    // Whatever a turn or an old save left, the cursor lands on an entry that the list shows.
    for (const Case memory : {Case{9, 0, 4}, Case{7, 5, 3}, Case{-3, -1, -2}, Case{6, 1, 0}, Case{0, 2, 1}}) {
        ProgressRecord& progress = GameMain::Progress();
        progress._menuCursor1 = memory.cursor;
        progress._menuCursor2 = memory.page;
        progress._menuCursor3 = memory.firstRow;
        Pages().RestoreFromMemory();
        const int length = static_cast<int>(Pages().GetPages().at(Pages().GetPage()).size());
        EXPECT_GE(Pages().GetCursor(), 0) << memory.cursor;
        EXPECT_LT(Pages().GetCursor(), length) << memory.cursor;
        EXPECT_GE(Pages().GetCursor(), Pages().GetFirstRow()) << memory.cursor;
        EXPECT_LT(Pages().GetCursor(), Pages().GetFirstRow() + MenuPagesController::kVisibleRows) << memory.cursor;
        RunFrames(1);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
