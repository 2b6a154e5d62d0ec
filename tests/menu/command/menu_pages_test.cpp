/*
 * Drives the party's command pages in a scripted fight with key presses and clicks on named
 * buttons, then reads back the controller's state, page, cursor, first visible row and command
 * record. Each test first runs until PagesWait holds, so that input reaches pages that are ready
 * for it, and ends by checking that no error was counted. The fixtures differ in the contents of
 * the bag and the number of enemies, which set the length of the items' page and the choice of
 * targets. Several tests write straight into shared state, such as the party action table or the
 * language, and put it back themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/option_data.h"
#include "data/battle/battle_command.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "input/input_manager.h"
#include "menu/command/menu_helper.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/status_pages_parts.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_stage.h"
#include "storage/named_tables.h"
#include "support/list_columns.h"
#include "support/scripted_fight_test.h"
#include "text/panels/menu_page_buttons.h"

namespace ember::test {
namespace {

/// The hero leads from the reserve with seven kinds of salve and tonic in the bag: the items' page is one entry
/// longer than the list's six lines.
class MenuPagesTest : public ScriptedFightTest {
protected:
    MenuPagesTest() {
        EnterWithHeroInReserve({1, 2, 3}, {0}, [](ProgressRecord& progress) {
            // Items 0 to 6, one of each. Seven entries against six visible lines leave just one
            // row to scroll, so the first visible row can only be 0 or 1; the scroll checks depend
            // on that.
            for (int item = 0; item < 7; ++item) {
                progress.AddItem(item);
            }
        });
    }
    // Looks the button's area up by name at the moment of the click and touches its centre. A name
    // without an area has width 0 and fails the assert, which returns from this helper only;
    // callers that must stop too wrap the call in ASSERT_NO_FATAL_FAILURE.
    void ClickButton(std::string_view name) {
        const engine::Rect area = InputManager::GetButtonRect(name);
        ASSERT_GT(area.width, 0) << name;
        Click(static_cast<int>(area.x + area.width / 2), static_cast<int>(area.y + area.height / 2));
        RunFrames(1);
    }
};

TEST_F(MenuPagesTest, ThePageButtonsTurnThePagesAndTheScrollButtonMovesALongList) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    RunFrames(5);
    ASSERT_EQ(Pages().GetPage(), 0);
    ASSERT_NO_FATAL_FAILURE(ClickButton(MenuPageButtons::kNextName));
    ASSERT_EQ(Pages().GetPage(), 1);
    ASSERT_EQ(Pages().GetPages().at(1).size(), 7U);
    // Seven entries: one scroll shows the last, the next goes back to the top, and the cursor stays in the window.
    ASSERT_NO_FATAL_FAILURE(ClickButton(MenuPageButtons::kScrollName));
    EXPECT_EQ(Pages().GetFirstRow(), 1);
    // Row 0 has left the window, so the cursor is carried from 0 to 1, the first row still in
    // view.
    EXPECT_EQ(Pages().GetCursor(), 1);
    ASSERT_NO_FATAL_FAILURE(ClickButton(MenuPageButtons::kScrollName));
    EXPECT_EQ(Pages().GetFirstRow(), 0);
    // Row 1 is still visible after the jump back to the top, so nothing pushes the cursor and it
    // stays at 1.
    EXPECT_EQ(Pages().GetCursor(), 1);
    // A page left while scrolled opens at its top; one left unscrolled keeps the cursor where the next page has it.
    ASSERT_NO_FATAL_FAILURE(ClickButton(MenuPageButtons::kScrollName));
    // The scroll just before leaves the items with first row 1, so this page turn has an offset to
    // drop. Without that scroll the zeros below would prove nothing about the reset.
    ASSERT_NO_FATAL_FAILURE(ClickButton(MenuPageButtons::kPreviousName));
    EXPECT_EQ(Pages().GetPage(), 0);
    EXPECT_EQ(Pages().GetCursor(), 0);
    EXPECT_EQ(Pages().GetFirstRow(), 0);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MenuPagesTest, TheCursorsPulsingNameLiesExactlyOverItsRowsName) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    RunFrames(5);
    ASSERT_NO_FATAL_FAILURE(ClickButton(MenuPageButtons::kNextName));
    ASSERT_EQ(Pages().GetPage(), 1) << "the items";
    ASSERT_EQ(Pages().GetCursor(), 0);
    // The top and bottom lines of the bright ink of the first row's name, which starts at x 200 on the line y 128.
    const auto inkLines = [this] {
        // Both start values lie outside the searched band of y 114 to 142. If no bright pixel is
        // found the pair stays {540, -1}, bottom above top, which the later check that the name is
        // drawn rejects. Without that check two blank results would compare equal and the test
        // would pass on an empty screen.
        int top = 540;
        int bottom = -1;
        for (int y = 128 - 14; y <= 128 + 14; ++y) {
            for (int x = 200; x <= 400; ++x) {
                if (VirtualPixel(x, y).r > 200) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return std::pair{top, bottom};
    };
    const auto underCursor = inkLines();
    // Moving the cursor to the second row leaves the first name drawn by its row alone. The same
    // band is then measured again, so any difference in its top or bottom line comes from the
    // cursor's copy of the name.
    PressKey("Down");
    RunFrames(1);
    ASSERT_EQ(Pages().GetCursor(), 1);
    const auto alone = inkLines();
    ASSERT_GE(alone.second, alone.first) << "the name is drawn";
    EXPECT_EQ(underCursor, alone) << "the cursor's name doubles its row's";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MenuPagesTest, APartyActionForAnAllyAsksForTheAllyEvenWhenItsMembersCanPerformIt) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    RunFrames(5);
    ASSERT_EQ(Pages().GetPage(), 0);
    // The first action that its members can perform now is made one that aims at an ally.
    const std::vector<int>& actions = Pages().GetPages().at(0);
    // The search runs in page order, so the distance from the start of the page to the entry found
    // is also the number of Down presses that bring the cursor to it from row 0.
    const auto performable = std::ranges::find_if(
        actions, [](int entry) { return MenuHelper().IsJointActionAvailable(GamePreset::JointActionEntry(entry)); });
    ASSERT_NE(performable, actions.end());
    for (auto entry = actions.begin(); entry != performable; ++entry) {
        PressKey("Down");
    }
    TripleIdRow& row = ListRegistry::Lists().partyActions.at(static_cast<std::size_t>(*performable));
    // The row is a reference into the shared list, so its kind is kept here to be written back.
    // Only EXPECT checks stand between the change and the restoring line, so a failed one cannot
    // skip it.
    const int kind = row.id2;
    row.id2 = 3;
    PressKey("Return");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::TargetSelect) << "no wait while members step forward";
    PressKey("Return");
    row.id2 = kind;
    EXPECT_EQ(Pages().GetState(), MenuPagesState::Idle);
    EXPECT_EQ(Pages().GetCommandRecord()._decisionKind, RoundDecision::kPlan);
    // The target is a slot number: the allies' slots run from 0 up to, but not including,
    // kFirstEnemy. The lower bound also rules out -1, which stands for no target.
    EXPECT_GE(Pages().GetCommandRecord()._decisionTarget, 0);
    EXPECT_LT(Pages().GetCommandRecord()._decisionTarget, slots::kFirstEnemy) << "an ally";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MenuPagesTest, AnItemsAllyIsPointedAtAndTheBackButtonBesideTheHelpLineTakesBackTheAim) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    RunFrames(5);
    ASSERT_NO_FATAL_FAILURE(ClickButton(MenuPageButtons::kNextName));
    ASSERT_EQ(Pages().GetPage(), 1) << "the items";
    PressKey("Return");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::TargetSelect);
    RunFrames(1);
    EXPECT_TRUE(Pages().GetCursorSet().GetMarker(MenuCursorSet::kTargetMarker).IsVisible()) << "the ally is pointed at";
    ASSERT_NO_FATAL_FAILURE(ClickButton(MenuPageHighlight::kButtonName));
    EXPECT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    // Taking back the aim must leave the record as if no command had been picked, with -1 as the
    // kind; a kind left over here would count as a decision.
    EXPECT_EQ(Pages().GetCommandRecord()._decisionKind, -1) << "nothing is chosen";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MenuPagesTest, TakingBackTheAimOfAPartyActionStandsItsMembersReadyAndThatOfAnItemLeavesThemBe) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    RunFrames(5);
    // The preset hands out its stage player as const, while the test has to write the units' poses
    // itself, hence the cast.
    SceneStage& stage = const_cast<SceneScriptPlayer&>(GameMain::Preset().Stage()).Stage();
    const auto aimThenTakeBack = [&](int page) {
        // Only the next button is used, so getting from page 1 back to page 0 goes round past the
        // last page.
        while (Pages().GetPage() != page) {
            ClickButton(MenuPageButtons::kNextName);
        }
        // On the first page, the plan that its members can perform, after the formation's own action.
        if (page == 0) {
            PressKey("Down");
        }
        PressKey("Return");
        // A party action can pass through JointWait before it asks for its target, so up to 30
        // frames are allowed for that state to end. An item is never in it, and the wait ends at
        // once.
        RunUntil([] { return Pages().GetState() != MenuPagesState::JointWait; }, 30);
        EXPECT_EQ(Pages().GetState(), MenuPagesState::TargetSelect) << page;
        GameState::ReadyUnits = {0, 1};
        // Both units get the tired pose as a marker. After Escape, a unit found in the ready pose
        // was reset by taking back the aim, and one still tired was left alone. ReadyUnits names
        // the same two units, as though both had stepped forward.
        stage._unitStates.at(0) = stage_poses::kTired;
        stage._unitStates.at(1) = stage_poses::kTired;
        PressKey("Escape");
        EXPECT_EQ(Pages().GetState(), MenuPagesState::CommandList) << page;
    };
    aimThenTakeBack(1);
    EXPECT_EQ(stage._unitStates.at(1), stage_poses::kTired) << "nobody stepped forward for a salve";
    aimThenTakeBack(0);
    EXPECT_EQ(stage._unitStates.at(0), stage_poses::kReady);
    EXPECT_EQ(stage._unitStates.at(1), stage_poses::kReady);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MenuPagesTest, ACommandThatNeedsNoTargetSendsTheNextAimBackToTheFirstTarget) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    RunFrames(5);
    ASSERT_NO_FATAL_FAILURE(ClickButton(MenuPageButtons::kNextName));
    PressKey("Return");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::TargetSelect);
    // The target cursor has to leave 0 first; otherwise the final check could not tell a reset
    // from a cursor that never moved.
    PressKey("Down");
    ASSERT_NE(Pages().GetTargetCursor(), 0);
    PressKey("Escape");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    // The special command needs no target: the aim taken back above does not carry over.
    GameState::CharacterInactive = true;
    while (Pages().GetPage() != 2) {
        ASSERT_NO_FATAL_FAILURE(ClickButton(MenuPageButtons::kNextName));
    }
    PressKey("Return");
    EXPECT_EQ(Pages().GetCommandRecord()._decisionKind, RoundDecision::kLeave);
    // A command without a target records -1, not slot 0, which would be the first ally.
    EXPECT_EQ(Pages().GetCommandRecord()._decisionTarget, -1);
    EXPECT_EQ(Pages().GetTargetCursor(), 0);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MenuPagesTest, TheFormationsStayShutOnceAMemberHasFallen) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    // The flag alone decides what Escape does in the command list: with false the list stays open,
    // with true the same key opens the mode list. Both halves use the same pages, so nothing else
    // differs between them.
    GameState::MenuFlagA = false;
    PressKey("Escape");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::CommandList) << "the formation stands";
    GameState::MenuFlagA = true;
    PressKey("Escape");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::ModeList);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MenuPagesTest, LeavingTheEnemyViewReturnsToTheOrdersWhereTheirCursorStood) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    RunFrames(5);
    ASSERT_NO_FATAL_FAILURE(ClickButton(MenuCommandPanel::kCommandButton4));
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderList);
    const int cursor = Pages().GetCursor();
    for (int step = 0; step < 3; ++step) {
        PressKey("Down");
    }
    // The orders wrap round at seven rows and the start row is read, not assumed. From row 5, for
    // example, three steps give (5 + 3) % 7 = 1.
    ASSERT_EQ(Pages().GetCursor(), (cursor + 3) % 7);
    ASSERT_NO_FATAL_FAILURE(ClickButton(MenuCommandPanel::kCommandButton3));
    ASSERT_EQ(Pages().GetState(), MenuPagesState::EnemyInfo);
    PressKey("Escape");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderList);
    EXPECT_EQ(Pages().GetCursor(), (cursor + 3) % 7) << "not the command list's cursor";
    // Together with the next check this keeps the cursor inside the six visible lines: with first
    // row 1, the cursor may be 1 to 6. A cursor restored without its window would stand out of
    // sight.
    EXPECT_LE(Pages().GetFirstRow(), Pages().GetCursor());
    EXPECT_GT(Pages().GetFirstRow() + 6, Pages().GetCursor());
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// The party's actions and items show each row's caption, drawn smaller where it would run into the widest figure
/// beside it, in either language, with figures of one digit or three.
TEST_F(MenuPagesTest, EachRowsCaptionShowsAndEndsWellBeforeTheWidestFigureInEitherLanguage) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    RunFrames(5);
    ListCaptions captions;
    const auto pixel = [this](int x, int y) { return VirtualPixel(x, y); };
    const auto show = [&](bool shown) {
        captions.Show(shown);
        RunFrames(1);
    };
    constexpr int kFiguresRight = 584;
    auto& partyActions = ListRegistry::Lists().partyActions;
    // A full copy of the table, since the loop below overwrites the cost of every row.
    const std::vector<TripleIdRow> kept = partyActions;
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        GameMain::SetLanguage(language);
        // The value -1 is a marker for keeping each row's own cost, while 120 puts three digits in
        // every row, the widest figure that the captions must clear.
        for (const int cost : {-1, 120}) {
            SCOPED_TRACE("language " + std::to_string(language) + ", the party's actions cost " + std::to_string(cost));
            for (std::size_t row = 0; row < partyActions.size(); ++row) {
                // The original cost is taken from the copy, not from the table, so the result does
                // not depend on what an earlier pass wrote there.
                partyActions.at(row).id1 = cost < 0 ? kept.at(row).id1 : cost;
            }
            ASSERT_EQ(Pages().GetPage(), 0) << "the actions";
            ExpectCaptionsClearOfFigures(pixel, show, static_cast<int>(Pages().GetPages().at(Pages().GetPage()).size()),
                                         kFiguresRight);
            Screenshot("party_captions_" + std::to_string(language) + "_" + std::to_string(cost));
        }
        // The table is put back before the page turns to the items, so the 120 does not outlast
        // the checks that need it.
        partyActions = kept;
        ASSERT_NO_FATAL_FAILURE(ClickButton(MenuPageButtons::kNextName));
        ASSERT_EQ(Pages().GetPage(), 1) << "the items";
        SCOPED_TRACE("the items in language " + std::to_string(language));
        ExpectCaptionsClearOfFigures(pixel, show, static_cast<int>(Pages().GetPages().at(Pages().GetPage()).size()),
                                     kFiguresRight);
        Screenshot("party_item_captions_" + std::to_string(language));
        // The next language starts on the actions again, as the page check at the top of the inner
        // loop demands.
        ASSERT_NO_FATAL_FAILURE(ClickButton(MenuPageButtons::kPreviousName));
    }
    // The language belongs to the game, not to this fixture, so it is set to English again once
    // the loop has ended on Japanese.
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MenuPagesTest, AfterAKeyMovedToGivingUpItsAnswerTakesTwoTouches) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    RunFrames(5);
    // The same key does two things in turn: from the command list it opens the enemy view, and
    // from there it asks whether to leave.
    PressKey("c");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::EnemyInfo);
    PressKey("c");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::LeaveConfirm);
    // This key press moves the mark before any touch. The first click on the answer then leaves
    // the state at LeaveConfirm, and only the second brings Leaving.
    PressKey("Up");
    ASSERT_NO_FATAL_FAILURE(ClickButton("battle_leave_yes"));
    EXPECT_EQ(Pages().GetState(), MenuPagesState::LeaveConfirm) << "the first touch only marks the answer";
    ASSERT_NO_FATAL_FAILURE(ClickButton("battle_leave_yes"));
    EXPECT_EQ(Pages().GetState(), MenuPagesState::Leaving);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MenuPagesTest, TheKeyGuideNamesThePageKeysAndInTheEnemyViewTheLeaveKey) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    GameMain::Options().SetFlag(1);
    // The pages are closed and opened anew after the option has changed, so the guide read below
    // comes from an opening made with flag 1.
    Pages().CloseIfActive();
    Pages().Open();
    Pages().BeginIfActive();
    RunFrames(2);
    const MenuGridPanel& guide = MenuManager::GetInstance().GetGuidePanel();
    ASSERT_NE(guide.GetCell(6), nullptr);
    ASSERT_NE(guide.GetCell(2), nullptr);
    // The last child of a cell tells by its visibility whether the entry shows. The cell itself
    // stays in place while hidden, so both slots are checked for null before this lambda follows
    // the pointers.
    const auto shown = [&guide](int slot) { return guide.GetCell(slot)->GetChildren().back()->IsVisible(); };
    EXPECT_TRUE(shown(6));
    EXPECT_FALSE(shown(2));
    PressKey("c");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::EnemyInfo);
    EXPECT_TRUE(shown(2));
    PressKey("Escape");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    EXPECT_FALSE(shown(2));
    Pages().CloseIfActive();
    // A null cell is stronger than a hidden one: the entry is gone from the guide and not merely
    // switched off.
    EXPECT_EQ(guide.GetCell(6), nullptr) << "closing clears the guide";
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// The same with a dozen kinds in the bag, so that the items' page runs past the order list's seven rows.
class MenuPagesLongBagTest : public ScriptedFightTest {
protected:
    MenuPagesLongBagTest() {
        EnterWithHeroInReserve({1, 2, 3}, {0}, [](ProgressRecord& progress) {
            for (int item = 0; item < 12; ++item) {
                progress.AddItem(item);
            }
        });
    }
};

TEST_F(MenuPagesLongBagTest, BackFromTheOrdersTheCursorStandsWhereItWasOnALongPage) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    RunFrames(5);
    PressKey("Right");
    ASSERT_EQ(Pages().GetPage(), 1) << "the items";
    const int length = static_cast<int>(Pages().GetPages().at(1).size());
    // Seven Down presses from row 0 reach row 7 only if the page has at least eight entries.
    ASSERT_GE(length, 8);
    for (int step = 0; step < 7; ++step) {
        PressKey("Down");
    }
    ASSERT_EQ(Pages().GetCursor(), 7) << "the eighth entry";
    const int firstRow = Pages().GetFirstRow();
    // The cursor on row 7 stands on the last of six visible lines, so the first is 7 - 5 = 2.
    ASSERT_EQ(firstRow, 2);
    // To the orders and back.
    PressKey("v");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderList);
    PressKey("Escape");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    EXPECT_EQ(Pages().GetPage(), 1);
    // The seven orders have rows 0 to 6, so 7 cannot be a cursor left over from them; the page's
    // own position must have been kept while they were open.
    EXPECT_EQ(Pages().GetCursor(), 7);
    EXPECT_EQ(Pages().GetFirstRow(), firstRow);
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// The hero leads from the reserve against two enemies.
class MenuPagesTwoEnemiesTest : public ScriptedFightTest {
protected:
    MenuPagesTwoEnemiesTest() { EnterWithHeroInReserve({1, 2, 3}, {0, 0}); }
};

TEST_F(MenuPagesTwoEnemiesTest, AnActionOnOneEnemyTakesATouchOnlyOnTheEnemiesThatAct) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    RunFrames(5);
    ASSERT_EQ(Pages().GetPage(), 0);
    // The first action that its members can perform strikes one enemy, among those who act this round.
    const std::vector<int>& actions = Pages().GetPages().at(0);
    const auto performable = std::ranges::find_if(
        actions, [](int entry) { return MenuHelper().IsJointActionAvailable(GamePreset::JointActionEntry(entry)); });
    ASSERT_NE(performable, actions.end());
    // The table marks an action on one enemy with 0 in this field. If the first performable action
    // were of another kind, the rest of the test would say nothing about enemies.
    ASSERT_EQ(ListRegistry::Lists().partyActions.at(static_cast<std::size_t>(*performable)).id2, 0);
    for (auto entry = actions.begin(); entry != performable; ++entry) {
        PressKey("Down");
    }
    // The second enemy stands, but sits this round out.
    BattleUnit& idle = GameMain::Preset().EnemyParty.GetMember(1);
    // Checked before the flag below is cleared, so that a missing touch area can only be due to
    // the enemy not taking part.
    ASSERT_TRUE(StatusPagesController::Parts::IsEnemyTargetable(1));
    idle._participates = false;
    PressKey("Return");
    ASSERT_TRUE(RunUntil([] { return Pages().GetState() == MenuPagesState::TargetSelect; }, 30));
    ASSERT_EQ(Pages().GetTargetCursor(), 0);
    EXPECT_EQ(InputManager::GetButtonRect("battle_target_1").width, 0) << "the second enemy has no area";
    const engine::Vec2 place = BattleHelpers::GetPositionForMember(1);
    // Two touches are tried because one alone might only mark a target and leave the choice to the
    // second.
    for (int touch = 0; touch < 2; ++touch) {
        Click(static_cast<int>(place.x), static_cast<int>(place.y) - 10);
        RunFrames(1);
    }
    EXPECT_EQ(Pages().GetState(), MenuPagesState::TargetSelect) << "nothing was aimed at";
    EXPECT_EQ(Pages().GetTargetCursor(), 0);
    idle._participates = true;
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
