/*
 * Drives the battle command menu by keys and touches inside a drill and compares its page, cursor,
 * lists and choice after each step. Other tests call the helpers behind the menu directly: stored
 * cursors, target lists, help texts and touch areas. The fixture enters the drill, and most tests
 * then wait for the party's page before they press anything. They share static game state, such as
 * the progress record and the battle's switches, so several set values by hand and put them back.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "engine/object/live_count.h"
#include "input/input_manager.h"
#include "menu/command/battle_command_menu.h"
#include "menu/command/menu_command_rows.h"
#include "menu/command/menu_help_line.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/menu_selection_helper.h"
#include "menu/command/menu_touch_areas.h"
#include "menu/command/status_pages_controller.h"
#include "render/screen_manager.h"
#include "storage/named_tables.h"
#include "support/battle_setup.h"
#include "support/command_drill_test.h"
#include "text/panels/menu_page_buttons.h"
#include "text/panels/menu_page_parts.h"
#include "text/sources/message_table.h"

namespace ember::test {
namespace {

using Page = BattleCommandPage;

// Character ids, as held in `_members` and `_characterId`; they are not places in the line.
constexpr int kHunter = 2;
constexpr int kHero = 0;
// The event battle code that makes the next scripted fight a drill.
constexpr int kDrill = 255;
/// A salve, which the party hands to one ally.
constexpr int kSalve = 1;

/// Bram leads; in the drill he steps back behind the line and calls the moves for the hero.
class BattleCommandMenuTest : public CommandDrillTest {
protected:
    BattleCommandMenuTest() { EnterTheDrill({kHunter, kHero}, 2); }
};

// The party has two members but one commander's place in use: the leader's unit is vacant and
// hidden in reserve, the hero holds slot 0 and slot 1 is vacant. The status pages and the menu
// pages both stay idle while this menu runs.
TEST_F(BattleCommandMenuTest, TheDrillOpensOnThePartysPageWithTheLeaderInReserve) {
    WaitForPage(Page::PartyCommand);
    EXPECT_TRUE(BattleCommandMenu::IsActive());
    EXPECT_EQ(GameMain::Preset().StatusPages().GetState(), StatusPagesState::Idle);
    EXPECT_EQ(GameMain::Preset().MenuPages().GetState(), MenuPagesState::Idle);
    const BattleUnit& reserve = GameMain::Preset().AllyParty.GetMember(slots::kReserve);
    EXPECT_TRUE(reserve._isVacant) << "the leader directs, and takes no command of its own";
    EXPECT_TRUE(reserve._isHidden);
    EXPECT_EQ(GameMain::Preset().AllyParty.GetMember(0)._characterId, kHero);
    EXPECT_TRUE(GameMain::Preset().AllyParty.GetMember(1)._isVacant);
    // The formation's own action, the salve with its count, and the special command.
    ASSERT_EQ(Menu().GetPartyLists().size(), 3U);
    // The first entry is computed from the current formation, so a change of formation changes the
    // action on offer.
    EXPECT_EQ(Menu().GetPartyLists()[0].front(),
              GameMain::Progress()._formation + MenuCommandRows::kFormationActionBase);
    EXPECT_EQ(Menu().GetPartyLists()[1].front(), kSalve);
    EXPECT_EQ(Menu().GetPartyLists()[2].front(), MenuCommandRows::kSpecialCommand);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuTest, APartyItemGoesToAnAllyAndThenEachMemberTakesItsOwnCommand) {
    // A fatal failure inside a helper leaves just the helper. The macro makes it end the test as
    // well, before later keys are pressed on the wrong page.
    ASSERT_NO_FATAL_FAILURE(HandTheSalveToTheFirstAlly());
    ASSERT_NO_FATAL_FAILURE(ExpectTheMembersPageOnTheTwelfthFrame());
    EXPECT_EQ(Menu().GetSelectedSlot(), 0);
    Screenshot("battle_command_member");
    // The first Return takes the command under the cursor and the second its target. The hero is
    // the sole member in line, so nobody is left to command and the menu goes idle.
    PressKey("Return");
    ASSERT_EQ(Menu().GetPage(), Page::MemberTarget);
    PressKey("Return");
    EXPECT_EQ(Menu().GetPage(), Page::Idle);
    // The party's choice holds the ally who takes the salve, and the round runs on it and the member's command.
    EXPECT_EQ(Menu().GetSelection(), (RoundDecision{RoundDecision::kItem, kSalve, 0}));
    EXPECT_FALSE(GameMain::Preset().IsInState(&GamePreset::PrepareCommandInput));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuTest, BackFromTheFirstMemberReturnsToThePartysPageWithNothingChosen) {
    ASSERT_NO_FATAL_FAILURE(HandTheSalveToTheFirstAlly());
    WaitForPage(Page::MemberCommand, 30);
    PressKey("Escape");
    ASSERT_EQ(Menu().GetPage(), Page::PartyCommand);
    // All three fields at -1 stand for no choice, so taking back the salve clears its kind, its
    // number and its target together. The category is kept apart from the choice and stays on the
    // items.
    EXPECT_EQ(Menu().GetSelection(), (RoundDecision{-1, -1, -1}));
    EXPECT_EQ(Menu().GetCategory(), 1) << "the party's page comes back where it was left";
    EXPECT_EQ(GameMain::Preset().AllyParty.GetMember(0)._commandActionId, slots::kNone);
    // Back on the party's page, back opens the formations.
    PressKey("Escape");
    EXPECT_EQ(Menu().GetPage(), Page::PartyPlan);
    PressKey("Escape");
    EXPECT_EQ(Menu().GetPage(), Page::PartyCommand);
}

TEST_F(BattleCommandMenuTest, AnOrderOtherThanTheFirstStandsAtOnceAndTheFirstAimsAtAnEnemy) {
    WaitForPage(Page::PartyCommand);
    PressKey("v");
    ASSERT_EQ(Menu().GetPage(), Page::PartyOrder);
    // The cursor goes from order 0 to order 1, which needs no enemy: the page closes at once and
    // the target stays -1.
    PressKey("Down");
    PressKey("Return");
    EXPECT_EQ(Menu().GetPage(), Page::PartyCommand);
    EXPECT_EQ(Menu().GetPartyOrder()._tacticKind, 1);
    EXPECT_EQ(GameMain::Progress()._tacticMode, 1) << "the order stands for the rounds to come";
    EXPECT_EQ(Menu().GetPartyOrder()._tacticTarget, -1);
    // The order page opens on the order last chosen; the first needs an enemy, and back returns to the orders.
    PressKey("v");
    ASSERT_EQ(Menu().GetCursor(), 1);
    PressKey("Up");
    PressKey("Return");
    ASSERT_EQ(Menu().GetPage(), Page::PartyOrderTarget);
    // Back from the target leaves the cursor on the first order, so the next Return opens the
    // target page again without another move.
    PressKey("Escape");
    ASSERT_EQ(Menu().GetPage(), Page::PartyOrder);
    PressKey("Return");
    ASSERT_EQ(Menu().GetPage(), Page::PartyOrderTarget);
    // Read before the confirming key, because that key closes the target page.
    const int target = Menu().GetTargetCursor();
    PressKey("Return");
    EXPECT_EQ(Menu().GetPage(), Page::PartyCommand);
    EXPECT_EQ(Menu().GetPartyOrder()._tacticKind, 0);
    // The cursor counts enemies from 0 while the order stores a battle slot, so cursor 0 becomes
    // `slots::kFirstEnemy` itself.
    EXPECT_EQ(Menu().GetPartyOrder()._tacticTarget, slots::kFirstEnemy + target);
}

TEST_F(BattleCommandMenuTest, TheSpecialCommandWhileLeavingIsBarredShowsANoticeAndAnyKeyReturns) {
    WaitForPage(Page::PartyCommand);
    // Despite its name, this flag decides here whether the special command may end the drill:
    // false bars it and brings up the notice.
    GameState::CharacterInactive = false;
    PressKey("Left");
    ASSERT_EQ(Menu().GetCategory(), 2) << "the empty category is passed over both ways";
    PressKey("Return");
    ASSERT_EQ(Menu().GetPage(), Page::PartyNotice);
    RunFrames(2);
    Screenshot("battle_command_notice");
    // Down is neither confirm nor back, so it stands for any key; the notice closes on it.
    PressKey("Down");
    EXPECT_EQ(Menu().GetPage(), Page::PartyCommand);
    // A party action that the party's points do not cover is refused, and the page stays.
    PressKey("Right");
    ASSERT_EQ(Menu().GetCategory(), 0);
    // Minus one lies below even a cost of zero, so the refusal does not hang on what the action
    // costs.
    GameState::SharedPoints = -1;
    PressKey("Return");
    EXPECT_EQ(Menu().GetPage(), Page::PartyCommand);
    // Both values are static and would otherwise reach the next test.
    GameState::CharacterInactive = true;
    GameState::SharedPoints = 1;
}

TEST_F(BattleCommandMenuTest, TheStatusViewAsksBeforeTheGameStartsOver) {
    WaitForPage(Page::PartyCommand);
    PressKey("c");
    ASSERT_EQ(Menu().GetPage(), Page::PartyStatusView);
    PressKey("c");
    ASSERT_EQ(Menu().GetPage(), Page::PartyResetConfirm);
    // The question starts on staying.
    PressKey("Return");
    ASSERT_EQ(Menu().GetPage(), Page::PartyStatusView);
    PressKey("Escape");
    ASSERT_EQ(Menu().GetPage(), Page::PartyCommand);
    PressKey("c");
    PressKey("c");
    PressKey("Up");
    PressKey("Return");
    EXPECT_EQ(Menu().GetPage(), Page::PartyResetFade);
    // Five frames are few enough to look at the menu while the fade still runs; the wait below
    // then covers its end.
    RunFrames(5);
    EXPECT_TRUE(Menu().IsLeaveQuestionShown()) << "the question stays while the screen fades";
    EXPECT_TRUE(RunUntil([] { return GameMain::State() != MainState::Battle; }, 600));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuTest, AfterTheDrillAnOrdinaryFightIsCommandedMemberByMember) {
    WaitForPage(Page::PartyCommand);
    // The special command ends the drill at once.
    PressKey("Left");
    PressKey("Return");
    ASSERT_TRUE(RunUntil([] { return GameMain::State() != MainState::Battle; }, 2000));
    // The leader, who stood in reserve during the drill, heads the party again.
    EXPECT_EQ(GameMain::Progress()._members[0], kHunter);
    // The next fight needs its enemies set before it is entered: one enemy of kind 0, on the first
    // enemy place.
    GameState::EnemyEntries = {{0, GameState::EnemySlotPlaces[0].Column, GameState::EnemySlotPlaces[0].Row}};
    GameMain::SetState(MainState::Field);
    GameMain::EnterBattleFlow(battle_origins::kFieldContact);
    // An ordinary fight is commanded through the status pages, so the wait asks for their command
    // list as well as for the input state. This menu must then be inactive and idle.
    ASSERT_TRUE(RunUntil(
        [] {
            return WaitsForCommands() && GameMain::Preset().StatusPages().GetState() == StatusPagesState::CommandList;
        },
        600));
    EXPECT_FALSE(BattleCommandMenu::IsActive());
    EXPECT_EQ(Menu().GetPage(), Page::Idle);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuTest, ALostDrillKeepsTheGameGoingAndThePartyComesBack) {
    // A copy, not a reference: the record itself changes during the drill, and the comparison at
    // the end needs the line-up from before.
    const auto members = GameMain::Progress()._members;
    WaitForPage(Page::PartyCommand);
    // The hero in line has no Health left when the round begins.
    GameMain::Preset().AllyParty.GetMember(0).SetHp(0);
    // Remembers a defeat seen on any frame of the battle, so that the check after it does not
    // depend on what the outcome holds by then.
    bool fell = false;
    for (int frame = 0; frame < 20000 && GameMain::State() == MainState::Battle; ++frame) {
        fell = fell || GameState::BattleOutcome == BattleResult::Defeat;
        // A confirm on every fourth frame carries the fight through its menus and messages; the
        // frame limit ends the loop if the battle hangs.
        if (frame % 4 == 0) {
            PressKey("Return");
        }
        RunFrames(1);
    }
    ASSERT_NE(GameMain::State(), MainState::Battle);
    ASSERT_TRUE(fell);
    EXPECT_EQ(GameMain::State(), MainState::Field) << "a lost drill is no end of the game";
    EXPECT_EQ(GameMain::Progress()._members, members);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuTest, APagesTitleNamesTheMemberWhoStandsInThatPlaceOfTheFormation) {
    WaitForPage(Page::PartyCommand);
    const ProgressRecord& progress = GameMain::Progress();
    // Were both lists to start with the same character, a title taken from `_members` by mistake
    // would pass too.
    ASSERT_NE(progress._formationSlots[0], progress._members[0]) << "the drill puts the hero first, not the leader";
    MenuPageTitle title;
    for (int slot = 0; slot < ProgressRecord::kPartySize; ++slot) {
        const int character = progress._formationSlots[slot];
        if (character < 0 || GameMain::Preset().AllyParty.GetMember(slot)._isVacant) {
            continue;
        }
        title.SetTextFromUnit(slot);
        // The names are stored one row later than the character ids: character 0 has message 1,
        // character 2 has message 3.
        EXPECT_EQ(title.GetText(), MessageTable::GetText(MessageCategory::Character, character + 1)) << slot;
    }
}

TEST_F(BattleCommandMenuTest, TheLineAtTheFootDescribesTheEntryUnderTheCursorOnEachPage) {
    using Kind = MenuHelpLine::Kind;
    const NamedTableRows& lists = ListRegistry::Lists();
    WaitForPage(Page::PartyCommand);
    RunFrames(1);
    const int formationAction = Menu().GetPartyLists()[0].front();
    EXPECT_EQ(Menu().GetInfoWindow().Text(), lists.partyActions.at(formationAction).col4);
    EXPECT_TRUE(Menu().GetInfoWindow().IsVisible());
    PressKey("Right");
    EXPECT_EQ(Menu().GetInfoWindow().Text(), lists.partyItems.at(kSalve).info1);
    PressKey("Right");
    // The special command describes itself, whatever entry holds the cursor.
    EXPECT_EQ(Menu().GetInfoWindow().Text(), MenuHelpLine::GetHelpText(Kind::Special, 5));
    // The index 5 passed above plays no part: the special kind reads row 258 of the actions.
    EXPECT_EQ(Menu().GetInfoWindow().Text(), lists.actions.at(258).info1);
    PressKey("v");
    ASSERT_EQ(Menu().GetPage(), Page::PartyOrder);
    PressKey("Down");
    EXPECT_EQ(Menu().GetInfoWindow().Text(), lists.plans.at(Menu().GetCursor()).col4);
    PressKey("Escape");
    PressKey("Escape");
    ASSERT_EQ(Menu().GetPage(), Page::PartyPlan);
    // Two steps lead to the row: the cursor picks an entry of the plan ids, and that id picks the
    // formation. The cursor itself is no row number.
    EXPECT_EQ(Menu().GetInfoWindow().Text(), lists.formations.at(Menu().GetPlanIds().at(Menu().GetCursor())).col6);
    PressKey("Escape");
    ASSERT_EQ(Menu().GetPage(), Page::PartyCommand);
    // The page comes back on the category it was left on, the special command, so the test steps
    // round to category 0. Three steps are the limit, so the loop ends even if the category never
    // gets there.
    for (int step = 0; step < 3 && Menu().GetCategory() != 0; ++step) {
        PressKey("Right");
    }
    // A member's entry is described by its action.
    ASSERT_NO_FATAL_FAILURE(HandTheSalveToTheFirstAlly());
    WaitForPage(Page::MemberCommand, 30);
    RunFrames(1);
    // The text is kept before the command is confirmed, since the confirming key gives the member
    // the action id it is compared with and also leaves the page.
    const std::string memberText = Menu().GetInfoWindow().Text();
    Screenshot("battle_command_info");
    PressKey("Return");
    EXPECT_FALSE(memberText.empty());
    EXPECT_EQ(memberText,
              MenuHelpLine::GetActionDescription(GameMain::Preset().AllyParty.GetMember(0)._commandActionId));
    // Each kind names its own table; a row that does not exist, and a kind beyond them, describe nothing.
    struct Case {
        Kind kind;
        int index;
        std::string expected;
    };
    // The last two cases are the misses: order 99 has no row and kind 9 is outside the enum, and
    // both give an empty text instead of an error.
    for (const Case& c :
         {Case{Kind::PartyAction, 0, lists.partyActions.at(0).col4},
          Case{Kind::PartyItem, 2, lists.partyItems.at(2).info1}, Case{Kind::Formation, 3, lists.formations.at(3).col6},
          Case{Kind::Order, 6, lists.plans.at(6).col4}, Case{Kind::Order, 99, ""}, Case{static_cast<Kind>(9), 0, ""}}) {
        EXPECT_EQ(MenuHelpLine::GetHelpText(c.kind, c.index), c.expected) << static_cast<int>(c.kind) << " " << c.index;
    }
    // The same row holds both languages: `info0` is shown in Japanese and `info1` in English. The
    // language is set back before the test ends.
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    EXPECT_EQ(MenuHelpLine::GetHelpText(Kind::PartyItem, 2), lists.partyItems.at(2).info0);
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuTest, ALongDescriptionStandsStillHalfASecondThenSlidesAndComesBackFromTheRight) {
    MenuHelpLine line;
    line.Create();
    std::string wide = "A";
    // The text grows until it measures wider than the line, so the test holds whatever the font's
    // widths are.
    while (ScreenManager::MeasureText(wide) <= MenuHelpLine::kStillWidth) {
        wide += " and more";
    }
    const int width = ScreenManager::MeasureText(wide);
    std::string narrow = "Short.";
    // The flag picks the speed: two pixels a frame while it is false, one while it is true.
    GameMain::Progress()._optionFlag1 = false;
    line.SetText(narrow);
    for (int frame = 0; frame < 40; ++frame) {
        line.Draw();
    }
    EXPECT_EQ(line.Scroll(), 0) << "a text that fits never moves";
    line.SetText(wide);
    // Exactly `kPauseFrames` draws leave the text still. The next draw moves it by 2, and one more
    // at half speed brings it to 3.
    for (int frame = 0; frame < MenuHelpLine::kPauseFrames; ++frame) {
        line.Draw();
    }
    EXPECT_EQ(line.Scroll(), 0);
    line.Draw();
    EXPECT_EQ(line.Scroll(), 2) << "two pixels a frame at full speed";
    GameMain::Progress()._optionFlag1 = true;
    line.Draw();
    EXPECT_EQ(line.Scroll(), 3) << "one at half speed";
    // The scroll rises until the text has passed and then jumps to `kReturnScroll`. That value is
    // not above zero, which ends this loop and brings the text in again from the right.
    while (line.Scroll() > 0) {
        line.Draw();
    }
    EXPECT_EQ(line.Scroll(), MenuHelpLine::kReturnScroll);
    EXPECT_GT(width, MenuHelpLine::kStillWidth);
    // A new text starts still again.
    line.SetText(wide + ".");
    line.Draw();
    EXPECT_EQ(line.Scroll(), 0);
    line.SetVisible(false);
    line.Draw();
    EXPECT_EQ(line.Scroll(), 0) << "a hidden line does not move";
    GameMain::Progress()._optionFlag1 = false;
    line.Release();
}

TEST_F(BattleCommandMenuTest, ThePageButtonsStepTheCategoriesAndTheScrollButtonShowsOnlyForLongLists) {
    WaitForPage(Page::PartyCommand);
    RunFrames(1);
    // Clicks the middle of a button found by name. A width of 0 means that no such button is
    // there, and the check then leaves the lambda without clicking.
    const auto touch = [this](std::string_view name) {
        const engine::Rect rect = InputManager::GetButtonRect(name);
        ASSERT_GT(rect.width, 0) << name;
        Click(rect.x + rect.width / 2, rect.y + rect.height / 2);
    };
    // A name with no button at all counts as not enabled, so the checks below do not tell a
    // missing button from a disabled one.
    const auto enabled = [](std::string_view name) {
        return std::ranges::any_of(InputManager::Buttons(), [name](const TouchButton& button) {
            return button.Name == name && button.IsEnabled;
        });
    };
    EXPECT_TRUE(enabled(MenuPageButtons::kNextName));
    EXPECT_FALSE(enabled(MenuPageButtons::kScrollName)) << "three entries need no scroll";
    touch(MenuPageButtons::kNextName);
    EXPECT_EQ(Menu().GetCategory(), 1);
    touch(MenuPageButtons::kPreviousName);
    EXPECT_EQ(Menu().GetCategory(), 0);
    touch(MenuPageButtons::kPreviousName);
    EXPECT_EQ(Menu().GetCategory(), 2) << "the previous category wraps";
    // The seven orders are more than the window shows: there the scroll button shows, and the page buttons do not.
    PressKey("v");
    ASSERT_EQ(Menu().GetPage(), Page::PartyOrder);
    RunFrames(1);
    EXPECT_FALSE(enabled(MenuPageButtons::kNextName));
    EXPECT_TRUE(enabled(MenuPageButtons::kScrollName));
    // The window holds six of the seven orders, so its top row can be 0 or 1. The first touch
    // moves it to 1 and pulls the cursor along from 0, which has left the window; the second wraps
    // it to 0.
    touch(MenuPageButtons::kScrollName);
    EXPECT_EQ(Menu().GetTopRow(), 1);
    EXPECT_EQ(Menu().GetCursor(), 1) << "the cursor stays in the window";
    touch(MenuPageButtons::kScrollName);
    EXPECT_EQ(Menu().GetTopRow(), 0) << "the window wraps to the top";
    EXPECT_EQ(Menu().GetPage(), Page::PartyOrder);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuTest, EachFormationOffersItsPlacesOnceAndFormationsPlacedAlikeShareAnOrder) {
    // The number of places of each formation, indexed by formation: formation 0 has five and
    // formation 31 has one.
    const std::array<std::size_t, ProgressRecord::kFormationCount> lengths{
        5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 4, 4, 2, 5, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 2, 2, 1};
    for (int mode = 0; mode < ProgressRecord::kFormationCount; ++mode) {
        const auto order = MenuSelectionHelper::GetMemberOrder(mode);
        ASSERT_EQ(order.size(), lengths.at(static_cast<std::size_t>(mode))) << mode;
        // A sorted copy must read 1, 2, 3 and so on up to its length. A place named twice or left
        // out would shift a value: 1, 2, 2, 4 fails at the third.
        std::vector<int> places(order.begin(), order.end());
        std::ranges::sort(places);
        for (std::size_t place = 0; place < places.size(); ++place) {
            EXPECT_EQ(places[place], static_cast<int>(place) + 1) << "formation " << mode << " names each place once";
        }
    }
    // Compares the sequences, not just the sets of places, since the order decides how the cursor
    // walks through the members.
    const auto same = [](int a, int b) {
        return std::ranges::equal(MenuSelectionHelper::GetMemberOrder(a), MenuSelectionHelper::GetMemberOrder(b));
    };
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 1},
                                                               {0, 2},
                                                               {0, 3},
                                                               {0, 7},
                                                               {0, 8},
                                                               {4, 5},
                                                               {4, 9},
                                                               {11, 15},
                                                               {12, 13},
                                                               {12, 18},
                                                               {16, 17},
                                                               {20, 21},
                                                               {20, 22},
                                                               {20, 23},
                                                               {24, 25},
                                                               {27, 28},
                                                               {14, 29},
                                                               {29, 30}}) {
        EXPECT_TRUE(same(a, b)) << a << " and " << b;
    }
    // The two formations of each pair are equally long, so by the check above they name the same
    // places and differ in their order alone.
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{
             {0, 4}, {0, 6}, {6, 10}, {0, 11}, {12, 16}, {12, 19}, {16, 20}, {24, 26}, {24, 27}}) {
        EXPECT_FALSE(same(a, b)) << a << " and " << b;
    }
}

TEST_F(BattleCommandMenuTest, TheTargetListFollowsTheFormationAndFallsBackOnTheMemberBeingCommanded) {
    WaitForPage(Page::PartyCommand);
    Party& allies = GameMain::Preset().AllyParty;
    std::vector<int> expected;
    // Places count from 1 and party slots from 0, so place 1 is slot 0. The expected list keeps
    // the formation's order and leaves out members who cannot be targeted.
    for (const int place : MenuSelectionHelper::GetMemberOrder(GameMain::Progress()._formation)) {
        if (allies.GetMember(place - 1).IsSelectableTarget()) {
            expected.push_back(place - 1);
        }
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(MenuSelectionHelper::BuildTargetList(3), expected);
    // A member who falls for good at Hp 0 is no target for the living kind, only for the others.
    BattleUnit& first = allies.GetMember(expected.front());
    first._diesAtZeroHp = true;
    first.SetHp(5);
    EXPECT_EQ(MenuSelectionHelper::BuildTargetList(3), expected);
    std::vector<int> living(expected.begin() + 1, expected.end());
    EXPECT_EQ(MenuSelectionHelper::BuildTargetList(7), living);
    first._diesAtZeroHp = false;
    // With nobody to aim at the member being commanded stands alone, for every kind.
    std::vector<bool> removed;
    // The flags are saved slot by slot before everyone is removed, so the loop at the end can give
    // each member its own value back.
    for (int slot = 0; slot < slots::kFieldPositions; ++slot) {
        removed.push_back(allies.GetMember(slot)._isRemoved);
        allies.GetMember(slot)._isRemoved = true;
    }
    // The fallback does not depend on the kind: the list holds slot 0, the member being commanded,
    // instead of being empty.
    for (const int kind : {0, 3, 7}) {
        EXPECT_EQ(MenuSelectionHelper::BuildTargetList(kind), std::vector<int>{0}) << kind;
    }
    for (int slot = 0; slot < slots::kFieldPositions; ++slot) {
        allies.GetMember(slot)._isRemoved = removed[static_cast<std::size_t>(slot)];
    }
}

TEST_F(BattleCommandMenuTest, TheRememberedPageCursorAndFirstRowCountOnlyWhileTheyFitThePage) {
    WaitForPage(Page::PartyCommand);
    // Three pages for the three situations: eight entries, more than one window holds; the empty
    // marker alone; and a single entry.
    const CommandRowSet pages{{1, 2, 3, 4, 5, 6, 7, 8}, {MenuCommandRows::kEmpty}, {9}};
    ProgressRecord& progress = GameMain::Progress();
    // The first three numbers are what the record remembers, the last three what the helpers make
    // of it.
    struct Case {
        int page, cursor, firstRow;
        int row, column, scroll;
    };
    // Page 0 has eight entries: cursor 7 is the last and stays, cursor 8 falls back to 0. First
    // row 2 fits, as rows 2 to 7 fill a window of six; first row 3 would run past the end and
    // gives 0. The empty page 1 and the absent page 5 both lead to page 0. Cursor 2 from page 5 is
    // dropped although page 0 has such an entry, because it was remembered for another page.
    for (const Case& c :
         {Case{0, 7, 2, 0, 7, 2}, Case{0, 8, 3, 0, 0, 0}, Case{0, -1, -1, 0, 0, 0}, Case{0, 3, -3, 0, 3, -3},
          Case{1, 0, 0, 0, 0, 0}, Case{2, 0, 1, 2, 0, 0}, Case{5, 2, 0, 0, 0, 0}}) {
        progress._menuCursor2 = c.page;
        progress._menuCursor1 = c.cursor;
        progress._menuCursor3 = c.firstRow;
        const int row = MenuSelectionHelper::GetStoredRow(pages);
        EXPECT_EQ(row, c.row) << c.page << " " << c.cursor << " " << c.firstRow;
        EXPECT_EQ(MenuSelectionHelper::GetStoredColumn(pages, row), c.column) << c.page << " " << c.cursor;
        EXPECT_EQ(MenuSelectionHelper::GetStoredScroll(pages, row), c.scroll) << c.page << " " << c.firstRow;
    }
    // The memory belongs to one page only.
    progress._menuCursor2 = 0;
    progress._menuCursor1 = 4;
    progress._menuCursor3 = 1;
    EXPECT_EQ(MenuSelectionHelper::GetStoredColumn(pages, 2), 0);
    EXPECT_EQ(MenuSelectionHelper::GetStoredScroll(pages, 2), 0);
    progress._menuCursor4 = -1;
    EXPECT_EQ(MenuSelectionHelper::GetStoredSelection(), 0);
    progress._menuCursor4 = 6;
    EXPECT_EQ(MenuSelectionHelper::GetStoredSelection(), 6);
    // Six rows fill the first page, so index 5 is its last row and index 6 the first beyond it.
    EXPECT_TRUE(MenuSelectionHelper::IsPastFirstPage(6));
    EXPECT_FALSE(MenuSelectionHelper::IsPastFirstPage(5));
    EXPECT_EQ(MenuSelectionHelper::GetTargetKind(2, 0), 6);
    // Kind 3 is the one that the target list test passes to `BuildTargetList`; a category that
    // does not exist gives kind 0.
    EXPECT_EQ(MenuSelectionHelper::GetTargetKind(1, kSalve), 3);
    EXPECT_EQ(MenuSelectionHelper::GetTargetKind(9, 0), 0);
}

TEST_F(BattleCommandMenuTest, TheFormationsOpenOnTheOneThePartyStandsInWithItOnTheLastRowBeyondSix) {
    const std::vector<int> modes{4, 9, 12, 16, 20, 24, 29};
    struct Case {
        int formation, index, scroll;
    };
    // Formation 29 has index 6, so the window starts at row 1 and shows it on its last row, 6.
    // Formation 9 has index 1 and needs no scroll. Formation 31 is not in the list and falls back
    // to index 0.
    for (const Case c : {Case{29, 6, 1}, Case{9, 1, 0}, Case{31, 0, 0}}) {
        GameMain::Progress()._formation = c.formation;
        // Set to 3 afresh for each case, so the check below can tell a value that was reset from
        // one left alone.
        GameMain::Progress()._menuCursor7 = 3;
        EXPECT_EQ(MenuSelectionHelper::FindModeIndex(modes), c.index) << c.formation;
        EXPECT_EQ(MenuSelectionHelper::FindModeScroll(modes, c.index), c.scroll) << c.formation;
        // Below six rows the remembered first row of the formations is forgotten.
        EXPECT_EQ(GameMain::Progress()._menuCursor7, c.index < 6 ? 0 : 3) << c.formation;
    }
}

TEST_F(BattleCommandMenuTest, TargetAreasLieOverTheEnemysPictureAndOneAllyAreaStandsWhenNoneMayBeChosen) {
    WaitForPage(Page::PartyCommand);
    const std::array<std::string, 3> names{"area_a", "area_b", "area_c"};
    MenuTouchAreas areas;
    // The area is as large as the picture, drawn at 2.25 by 1.95, and stands on the enemy's point.
    const engine::Vec2 size = GameState::EnemySpriteSizes[GameState::EnemyEntries.at(0).KindId];
    const int width = static_cast<int>(size.x * 2.25F);
    const int height = static_cast<int>(size.y * 1.95F);
    ASSERT_GT(width, 0);
    // A start value that no count can have, so the 1 expected below must come from the call.
    int count = -1;
    areas.AddEnemyAreas(count, true, names, MenuTouchAreas::kAllEnemyAreas);
    const engine::Vec2 point = BattleHelpers::GetPositionForMember(0);
    const engine::Rect area = InputManager::GetButtonRect(names[0]);
    // The area is centred on the point across and ends at it below. A picture drawn 100 wide and
    // 80 high at (300, 200) gives an area from (250, 120). The sizes are cut to whole pixels
    // first, so the halving here is a whole-number division.
    EXPECT_EQ(area.x, static_cast<int>(point.x) - width / 2);
    EXPECT_EQ(area.y, static_cast<int>(point.y) - height);
    EXPECT_EQ(area.width, width);
    EXPECT_EQ(area.height, height);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(areas.GetAreaMode(), MenuTouchAreas::kAllEnemyAreas);
    // The same names serve the ally areas next, so the enemy's area has to go first.
    areas.RemoveAreas(names);

    // With no ally to aim at, the first ally's place still takes a touch, and the count stays.
    const std::array<engine::Vec2, 3> points{engine::Vec2{600.0F, 300.0F}, engine::Vec2{640.0F, 340.0F},
                                             engine::Vec2{680.0F, 380.0F}};
    for (int position = 0; position < slots::kFieldPositions; ++position) {
        GameMain::Preset().AllyParty.GetMember(position)._isRemoved = true;
    }
    count = 7;
    areas.AddAllyAreas(count, names, points, MenuTouchAreas::kAllyAreas);
    EXPECT_EQ(count, 7);
    const engine::Rect first = InputManager::GetButtonRect(names[0]);
    // The first point is (600, 300): the area starts 11 to its left and 45 above. At 36 by 46 it
    // reaches to (625, 301) and so still covers the point.
    EXPECT_EQ(first.x, 589);
    EXPECT_EQ(first.y, 255);
    EXPECT_EQ(first.width, 36);
    EXPECT_EQ(first.height, 46);
    // Width 0 tells that no button has this name: one area stands, not one for each point.
    EXPECT_EQ(InputManager::GetButtonRect(names[1]).width, 0);
    areas.RemoveAreas(names);
}

TEST_F(BattleCommandMenuTest, RandomKeysFightDrillAfterDrillWithoutAnErrorAndThePartyComesBack) {
    // A fixed seed gives the same keys on each run, so a failure can be repeated.
    std::uint32_t seed = 7;
    // Return fills three of the nine places, so confirms come up more often than other keys and
    // the fights move on.
    const std::array<std::string, 9> keys{"Return", "Return", "Return", "Escape", "Up", "Down", "Left", "Right", "v"};
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Sanitizers slow the program down a good deal, so fewer drills are fought under them.
    constexpr int kDrills = 4;
#else
    constexpr int kDrills = 20;
#endif
    const auto members = GameMain::Progress()._members;
    std::optional<engine::LiveCounts> halfway;
    for (int battle = 0; battle < kDrills; ++battle) {
        for (int frame = 0; frame < 30000 && GameMain::State() == MainState::Battle; ++frame) {
            // Unsigned arithmetic wraps by definition, which the generator relies on. The seed
            // moves on each frame, also on those without a key. From 7 it becomes 3429651764.
            seed = seed * 1103515245U + 12345U;
            if (frame % 3 == 0) {
                // The upper half is used because the low bits of such a generator repeat after a
                // short cycle. The first seed shifted by 16 is 52332, which leaves 6 when divided
                // by 9, so the first key is "Left".
                PressKey(keys.at((seed >> 16) % keys.size()));
            }
            RunFrames(1);
        }
        // The frame limit ends the inner loop as well, so the state tells a finished drill from
        // one that got stuck.
        ASSERT_NE(GameMain::State(), MainState::Battle) << "battle " << battle << " never ended";
        EXPECT_EQ(GameMain::Progress()._members, members) << "the party stands as before the drill";
        // A formation chosen in the drill stays; it places the whole party again.
        const ProgressRecord& progress = GameMain::Progress();
        // The formation has to be offered exactly once for a party of this size; zero would mean
        // that the drill left one that the whole party cannot stand in.
        EXPECT_TRUE(std::ranges::count(progress.GetFormationList(progress._memberCount), progress._formation) == 1)
            << progress._formation;
        // Once the caches of pictures have filled, a drill leaves no material, texture or scene object behind; the
        // figures' frame meshes are a cache of their own.
        if (battle == kDrills / 2) {
            halfway = engine::GetLiveCounts();
        } else if (halfway && battle == kDrills - 1) {
            const engine::LiveCounts last = engine::GetLiveCounts();
            EXPECT_EQ(last.materials, halfway->materials);
            EXPECT_EQ(last.textures, halfway->textures);
            EXPECT_EQ(last.sceneObjects, halfway->sceneObjects);
        }
        // A drill may use up the salve, so one is added before the next. The battle code and the
        // enemies are set again too, ahead of entering the fight that reads them.
        GameMain::Progress().AddItem(kSalve);
        GameState::EventBattleCode = kDrill;
        GameState::EnemyEntries = {{0, GameState::EnemySlotPlaces[0].Column, GameState::EnemySlotPlaces[0].Row}};
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
