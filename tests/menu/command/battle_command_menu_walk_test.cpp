/*
 * Plays the battle's command menu with injected keys and touches, and checks which commands it
 * hands on and where its parts stand on the 960 by 540 screen. The menu moves from page to page
 * over several frames, so the tests wait for a page before they press a key. The layout tests
 * share one walk through the formations, which sets up the party, runs a frame and gives the
 * rectangles taken to the test's own check. Rows, flags and units belong to the running game, so a
 * test's changes reach the menu at once, and edited rows are put back after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/option_data.h"
#include "data/battle/battle_command.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/master/formation_rows.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "engine/graphics/image.h"
#include "engine/input/injected_input.h"
#include "field/models/map_model.h"
#include "input/input_manager.h"
#include "menu/command/battle_command_menu.h"
#include "menu/command/gauge_number_display.h"
#include "menu/command/menu_command_rows.h"
#include "menu/command/menu_help_line.h"
#include "menu/command/menu_helper.h"
#include "menu/command/menu_touch_areas.h"
#include "menu/command/status_pages_parts.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "render/screen_manager.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_stage.h"
#include "storage/file_util.h"
#include "storage/named_tables.h"
#include "support/command_drill_test.h"
#include "support/list_columns.h"
#include "text/panels/menu_page_buttons.h"
#include "text/panels/menu_page_parts.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember::test {
namespace {

using Page = BattleCommandPage;

constexpr int kHunter = 2;
// The id that a round decision carries when the party's item is this salve; the tests compare it
// together with RoundDecision::kItem.
constexpr int kSalve = 1;

/// Bram calls the moves of the drill from behind the line; the hero and Wren take their commands one by one.
class BattleCommandMenuWalkTest : public CommandDrillTest {
protected:
    BattleCommandMenuWalkTest() { EnterTheDrill({kHunter, 0, 1}, 1); }
    /// The member on its page attacks the enemy under the marker.
    void Attack() {
        // The wait spans the frames in which the member steps forward, when the list takes no keys
        // yet. The first Return takes the action under the cursor and the second confirms the
        // enemy that the marker starts on.
        WaitForPage(Page::MemberCommand, 30);
        PressKey("Return");
        ASSERT_EQ(Menu().GetPage(), Page::MemberTarget);
        PressKey("Return");
    }
};

TEST_F(BattleCommandMenuWalkTest, APartyItemThenEachMemberWithOneBackOnTheWayGivesOneCommandEach) {
    // A failed ASSERT inside a called function returns from that function alone. This wrapper ends
    // the test too, so that the later steps do not run on a wrong page.
    ASSERT_NO_FATAL_FAILURE(HandTheSalveToTheFirstAlly());
    ASSERT_NO_FATAL_FAILURE(ExpectTheMembersPageOnTheTwelfthFrame());
    const int first = Menu().GetSelectedSlot();
    // Reads the command stored with the unit, not the menu's own state. It gives slots::kNone
    // while the member has no command, which is how the step back is seen below.
    const auto chosen = [](int member) { return GameMain::Preset().AllyParty.GetMember(member)._commandActionId; };
    Attack();
    const int firstAction = chosen(first);
    ASSERT_GE(firstAction, 0);
    WaitForPage(Page::MemberCommand, 30);
    const int second = Menu().GetSelectedSlot();
    ASSERT_NE(second, first);
    // Back from the second member takes back the first one's command and asks it again.
    PressKey("Escape");
    WaitForPage(Page::MemberCommand, 30);
    ASSERT_EQ(Menu().GetSelectedSlot(), first);
    EXPECT_EQ(chosen(first), slots::kNone);
    Attack();
    // The cursor starts on the same action again, so the repeated attack must store the same id as
    // before the step back.
    EXPECT_EQ(chosen(first), firstAction);
    Attack();
    EXPECT_GE(chosen(second), 0);
    EXPECT_EQ(Menu().GetPage(), Page::Idle);
    // The party's decision outlives the members' commands and the step back between them: the kind
    // is the item, the id is the salve, and the last field is the slot of the first member.
    EXPECT_EQ(Menu().GetSelection(), (RoundDecision{RoundDecision::kItem, kSalve, first}));
    EXPECT_FALSE(GameMain::Preset().IsInState(&GamePreset::PrepareCommandInput)) << "the round runs";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuWalkTest, AMemberPaysTheCostOfTheSkillThatTheActionsRowNames) {
    ASSERT_NO_FATAL_FAILURE(HandTheSalveToTheFirstAlly());
    WaitForPage(Page::MemberCommand, 30);
    const BattleUnit& unit = GameMain::Preset().AllyParty.GetMember(Menu().GetSelectedSlot());
    const CommandRowSet rows = MenuCommandRows::BuildCommandRows(unit);
    // Taken by reference, so that an edit to a row is what the menu reads when it works out a
    // cost.
    auto& actions = ListRegistry::Lists().actions;
    // The first of the member's own skills whose cost differs from that of another action's skill.
    for (int category = 0; category <= MenuCommandRows::kBasicRow; ++category) {
        for (int row = 0; row < static_cast<int>(rows.at(static_cast<std::size_t>(category)).size()); ++row) {
            const int action = MenuCommandRows::EntryAt(rows, category, row);
            // Rows without an action of their own and the specially handled ones are passed over,
            // because the check below needs a row whose cost comes from the skill that its id
            // names.
            if (action < 0 || action == MenuCommandRows::kEmpty ||
                MenuCommandRows::IsFixedSetAction(rows, category, row) ||
                MenuCommandRows::IsAction13Or14(rows, category, row) ||
                MenuCommandRows::IsAction197(rows, category, row)) {
                continue;
            }
            // The cost is asked for the id inside the action's row, not for the action's number;
            // the two may differ.
            const int own = unit.GetActionCostA(actions.at(static_cast<std::size_t>(action)).id);
            for (int skill = 0; skill < static_cast<int>(actions.size()); ++skill) {
                // A skill of equal cost would prove nothing, as the result would be the same
                // whichever skill the menu read. With an own cost of 4, a skill of 4 is passed
                // over and one of 7 is tried, and CostOf must then give 7.
                if (unit.GetActionCostA(skill) == own) {
                    continue;
                }
                // A row may name another skill than its own number; what that skill costs is what the member pays.
                CodedTextRow& entry = actions.at(static_cast<std::size_t>(action));
                const int kept = entry.id;
                entry.id = skill;
                EXPECT_EQ(Menu().CostOf(unit, category, row), unit.GetActionCostA(skill))
                    << "action " << action << " naming skill " << skill;
                entry.id = kept;
                // With the id back in place the first cost returns, so the menu reads the row anew
                // each time and keeps no earlier cost.
                EXPECT_EQ(Menu().CostOf(unit, category, row), own);
                // One differing pair is enough. The failure at the end is reached only when no row
                // and skill differ in cost.
                return;
            }
        }
    }
    FAIL() << "no member's skill to try";
}

/// The same drill against two enemies.
class BattleCommandMenuTwoEnemiesTest : public CommandDrillTest {
protected:
    BattleCommandMenuTwoEnemiesTest() { EnterTheDrill({kHunter, 0, 1}, 1, 2); }
};

TEST_F(BattleCommandMenuTwoEnemiesTest, AMembersAimStartsFromTheFirstEnemyNotWhereTheMemberBeforeAimed) {
    ASSERT_NO_FATAL_FAILURE(HandTheSalveToTheFirstAlly());
    WaitForPage(Page::MemberCommand, 30);
    // The first member strikes the second enemy.
    PressKey("Return");
    ASSERT_EQ(Menu().GetPage(), Page::MemberTarget);
    ASSERT_EQ(Menu().GetTargetCursor(), 0);
    // The marker has to leave place 0 here. If the first member aimed there too, a marker carried
    // over to the second member could not be told from a fresh one.
    PressKey("Right");
    ASSERT_EQ(Menu().GetTargetCursor(), 1) << "two enemies stand";
    PressKey("Return");
    WaitForPage(Page::MemberCommand, 30);
    // The second member's attack is made one that keeps the enemy aimed at while it may still be chosen.
    const BattleUnit& unit = GameMain::Preset().AllyParty.GetMember(Menu().GetSelectedSlot());
    const int attack =
        MenuCommandRows::EntryAt(MenuCommandRows::BuildCommandRows(unit), Menu().GetCategory(), Menu().GetCursor());
    CodedTextRow& entry = ListRegistry::Lists().actions.at(static_cast<std::size_t>(attack));
    const int kind = entry.valueB;
    entry.valueB = 1;
    PressKey("Return");
    // The target page is already open at this point, so the row can have its old value again
    // before the checks, which may end the test early.
    entry.valueB = kind;
    ASSERT_EQ(Menu().GetPage(), Page::MemberTarget);
    EXPECT_EQ(Menu().GetTargetCursor(), 0) << "the member's own aim starts from the first place";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuWalkTest, EveryMemberWhoCanActHandsOnItsCommandWhereverTheEnemiesStand) {
    ASSERT_NO_FATAL_FAILURE(HandTheSalveToTheFirstAlly());
    WaitForPage(Page::MemberCommand, 30);
    const int first = Menu().GetSelectedSlot();
    Attack();
    WaitForPage(Page::MemberCommand, 30);
    const int second = Menu().GetSelectedSlot();
    // The one enemy stands in the first place; the second member's place on the enemies' side is empty.
    ASSERT_FALSE(GameState::PositionEnabled[second]);
    PressKey("Return");
    ASSERT_EQ(Menu().GetPage(), Page::MemberTarget);
    std::vector<int> committed;
    // The watcher reads the battle's list while the press is carried out, because the round goes
    // on from there. It notes each acting slot once, in the order first seen: commands by slots 0,
    // 0 and 1 give 0, 1.
    PressKey("Return", [&committed] {
        for (const BattleCommand& command : GameState::ResultListA) {
            if (std::ranges::count(committed, command._actorSlot) == 0) {
                committed.push_back(command._actorSlot);
            }
        }
    });
    EXPECT_EQ(committed, (std::vector<int>{first, second}));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuWalkTest, ARightHeldIntoTheFightTurnsNoPageUntilPressedAgain) {
    // Held from before the fight starts, as by a player walking right into it.
    engine::InjectedInput::SetKey("Right", true);
    WaitForPage(Page::PartyCommand);
    int pageTurns = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const int category = Menu().GetCategory();
        RunFrames(1);
        // The page is compared before and after every single frame. A page that turned away and
        // back would count as two turns, where a look at the start and the end alone would find no
        // change.
        pageTurns += Menu().GetCategory() != category ? 1 : 0;
    }
    EXPECT_EQ(pageTurns, 0);
    engine::InjectedInput::SetKey("Right", false);
    // One frame has to pass with the key up, or the next press would look like the same key still
    // held.
    RunFrames(1);
    PressKey("Right");
    EXPECT_EQ(Menu().GetCategory(), 1) << "a fresh press turns the page";
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// A key that goes down while a member steps forward, before its list takes keys, and is held on turns nothing on
/// that member's page until it is let go and pressed again.
TEST_F(BattleCommandMenuWalkTest, AKeyHeldWhileAMemberStepsForwardTurnsNoPageUntilPressedAgain) {
    ASSERT_NO_FATAL_FAILURE(HandTheSalveToTheFirstAlly());
    ASSERT_EQ(Menu().GetPage(), Page::MemberStepIn);
    // Four frames are fewer than the step forward takes, so the keys below go down while the list
    // is not yet listening.
    RunFrames(4);
    ASSERT_EQ(Menu().GetPage(), Page::MemberStepIn) << "the member is still stepping forward";
    engine::InjectedInput::SetKey("Right", true);
    // Both keys that turn the page are held, since each of them could carry over into the list.
    engine::InjectedInput::SetKey("e", true);
    WaitForPage(Page::MemberCommand, 30);
    const int first = Menu().GetCategory();
    RunFrames(60);
    EXPECT_EQ(Menu().GetCategory(), first) << "the held keys turn no page";
    engine::InjectedInput::SetKey("Right", false);
    engine::InjectedInput::SetKey("e", false);
    RunFrames(1);
    PressKey("e");
    // Compared with the page noted above rather than with a fixed number, because a member's list
    // need not open on page 0.
    EXPECT_NE(Menu().GetCategory(), first) << "a fresh press turns the page";
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// The party's actions and items, and a member's list, show each row's caption, drawn smaller where it would run
/// into the widest figure beside it, in either language, with figures of one digit or three.
TEST_F(BattleCommandMenuWalkTest, EachRowsCaptionShowsAndEndsWellBeforeTheWidestFigureInEitherLanguage) {
    WaitForPage(Page::PartyCommand);
    ListCaptions captions;
    const auto pixel = [this](int x, int y) { return VirtualPixel(x, y); };
    // A frame has to run after the captions are switched on or off, because the check reads pixels
    // and these change only when the screen is drawn again.
    const auto show = [&](bool shown) {
        captions.Show(shown);
        RunFrames(1);
    };
    constexpr int kFiguresRight = 594;
    const auto partyRows = [](int category) { return static_cast<int>(Menu().GetPartyLists().at(category).size()); };
    auto& partyActions = ListRegistry::Lists().partyActions;
    // A full copy of the rows, not a reference, so that it keeps the costs that the loop
    // overwrites.
    const std::vector<TripleIdRow> kept = partyActions;
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        GameMain::SetLanguage(language);
        // The -1 is no cost but a mark for leaving each row's own cost in place. The 120 puts
        // three digits in every row, the widest figure tried here.
        for (const int cost : {-1, 120}) {
            SCOPED_TRACE("language " + std::to_string(language) + ", the party's actions cost " + std::to_string(cost));
            for (std::size_t row = 0; row < partyActions.size(); ++row) {
                partyActions.at(row).id1 = cost < 0 ? kept.at(row).id1 : cost;
            }
            ASSERT_EQ(Menu().GetCategory(), 0) << "the actions";
            ExpectCaptionsClearOfFigures(pixel, show, partyRows(0), kFiguresRight);
            Screenshot("drill_party_captions_" + std::to_string(language) + "_" + std::to_string(cost));
        }
        // The costs go back before the items are looked at and before the next language begins
        // with the rows' own costs again.
        partyActions = kept;
        PressKey("Right");
        ASSERT_EQ(Menu().GetCategory(), 1) << "the items";
        ExpectCaptionsClearOfFigures(pixel, show, partyRows(1), kFiguresRight);
        // Back to the actions, because the next language's pass starts by asserting page 0.
        PressKey("Left");
    }
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    ASSERT_NO_FATAL_FAILURE(HandTheSalveToTheFirstAlly());
    WaitForPage(Page::MemberCommand, 30);
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        SCOPED_TRACE("a member's list in language " + std::to_string(language));
        GameMain::SetLanguage(language);
        const BattleUnit& unit = GameMain::Preset().AllyParty.GetMember(Menu().GetMemberSlot());
        // Only the size of the list on the open page is needed, so the rows are built afresh from
        // the unit just as the menu's helper builds them.
        const CommandRowSet rows = MenuCommandRows::BuildCommandRows(unit);
        ExpectCaptionsClearOfFigures(pixel, show, static_cast<int>(rows.at(Menu().GetCategory()).size()),
                                     kFiguresRight);
        Screenshot("drill_member_captions_" + std::to_string(language));
    }
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuWalkTest, TheFormationPageStaysShutOnceAMemberHasFallen) {
    WaitForPage(Page::PartyCommand);
    // The battle clears the flag at the start of a round after a member fell.
    GameState::MenuFlagA = false;
    PressKey("Escape");
    EXPECT_EQ(Menu().GetPage(), Page::PartyCommand) << "the formation stands";
    // The same key on the same page now opens the formation, which shows that the flag alone kept
    // it shut.
    GameState::MenuFlagA = true;
    PressKey("Escape");
    EXPECT_EQ(Menu().GetPage(), Page::PartyPlan);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuWalkTest, TakingBackTheFirstMembersCommandStandsEveryStandingMemberReady) {
    ASSERT_NO_FATAL_FAILURE(HandTheSalveToTheFirstAlly());
    WaitForPage(Page::MemberCommand, 30);
    // The preset gives out its stage as const. The cast lets the test set poses directly, without
    // playing a scene that would lead to them.
    SceneStage& stage = const_cast<SceneScriptPlayer&>(GameMain::Preset().Stage()).Stage();
    // Another member rests tired, one lies fallen; the member being asked steps back too.
    const int asked = Menu().GetSelectedSlot();
    // Any standing member but the one being asked: for slot 1 this gives 2, and for slot 0 or 2 it
    // gives 1.
    const int other = asked == 1 ? 2 : 1;
    stage._unitStates.at(static_cast<std::size_t>(other)) = stage_poses::kTired;
    stage._unitStates.at(3) = stage_poses::kFallen;
    PressKey("Escape");
    ASSERT_EQ(Menu().GetPage(), Page::PartyCommand);
    EXPECT_EQ(stage._unitStates.at(static_cast<std::size_t>(other)), stage_poses::kReady);
    EXPECT_EQ(stage._unitStates.at(static_cast<std::size_t>(asked)), stage_poses::kReady);
    // The fallen pose must survive, as a step back that set every slot to ready would raise the
    // fallen as well.
    EXPECT_EQ(stage._unitStates.at(3), stage_poses::kFallen);
    EXPECT_EQ(TakeErrorCount(), 0);
}

// Shared edges do not count as overlap, but an empty rectangle lying inside another one does.
// Callers therefore check or skip areas without size before they ask.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.MaxX() && b.x < a.MaxX() && a.y < b.MaxY() && b.y < a.MaxY();
}

// Used in failure messages only. The numbers are floats and std::to_string writes six decimals, so
// an area reads like 10.000000,20.000000 30.000000x40.000000.
std::string Describe(const engine::Rect& area) {
    return std::to_string(area.x) + "," + std::to_string(area.y) + " " + std::to_string(area.width) + "x" +
           std::to_string(area.height);
}

/// Every formation that a party of one to five may stand in, a figure at each home that the battle gives its members
/// and only they on the field (how many stand decides on which side of the figures the numbers go): for each, what
/// the members take of the screen, the area over each figure that a touch aims at and then its numbers with their
/// captions where they stood, two areas a member. Gives how many formations were stood in.
int StandInEveryFormation(const std::function<void(const std::vector<engine::Rect>& taken)>& check,
                          const std::function<void()>& runFrame) {
    SceneStage& stage = const_cast<SceneScriptPlayer&>(GameMain::Preset().Stage()).Stage();
    // ASSERT cannot be used in a function that returns a value, so the missing display is reported
    // here and the function returns by hand. The 0 then fails the caller's count as well.
    EXPECT_NE(GameMain::Preset().Gauges(), nullptr);
    if (GameMain::Preset().Gauges() == nullptr) {
        return 0;
    }
    const GaugeNumberDisplay& gauges = *GameMain::Preset().Gauges();
    int formations = 0;
    // Every figure uses the picture of character 0, so the formations differ in where the members
    // stand and not in who they are.
    const int graphic = GameMain::Character(0).ResourceIndex;
    for (int formation = 0; formation < kFormationCount; ++formation) {
        const int members = BattleHelpers::GetMemberCountForMode(formation);
        // Numbers that stand for no members are passed over and not counted, so the result is the
        // count of formations really tried.
        if (members < 1) {
            continue;
        }
        SCOPED_TRACE("formation " + std::to_string(formation) + " of " + std::to_string(members));
        ++formations;
        // Set before the frame runs, and read again by a caller's check that treats some
        // formations differently.
        GameMain::Progress()._formation = formation;
        for (int slot = 0; slot <= slots::kReserve; ++slot) {
            BattleUnit& unit = GameMain::Preset().AllyParty.GetMember(slot);
            // Both flags are written for every slot, not only for the empty ones, because the
            // formation before may have had fewer members. With three members, slots 0 to 2 stand
            // and the later ones are hidden and vacant.
            unit._isHidden = slot >= members;
            unit._isVacant = slot >= members;
            if (slot < members) {
                stage.AddMemberFigure(slot, graphic, formation);
            }
        }
        // The numbers' areas are those last drawn. Without a frame here they would still belong to
        // the formation before.
        runFrame();
        std::vector<engine::Rect> taken;
        for (int slot = 0; slot < members; ++slot) {
            const auto home = engine::Vec2(stage._slotBasePositions.at(static_cast<std::size_t>(slot)));
            // The home is a point within the figure's area, so the area's left and top offsets are
            // taken off to get its corner.
            taken.push_back({home.x - static_cast<float>(MenuTouchAreas::kAllyAreaLeft),
                             home.y - static_cast<float>(MenuTouchAreas::kAllyAreaTop),
                             static_cast<float>(MenuTouchAreas::kAllyAreaWidth),
                             static_cast<float>(MenuTouchAreas::kAllyAreaHeight)});
            const engine::Rect numbers = gauges.GetDrawnArea(slot);
            EXPECT_GT(numbers.width * numbers.height, 0) << "the numbers of member " << slot << " are drawn";
            // This order is relied on by every check: member n has its figure at index 2n and its
            // numbers at 2n + 1.
            taken.push_back(numbers);
        }
        // Called inside the loop, so a failure in the check carries the formation's number from
        // the trace above.
        check(taken);
    }
    return formations;
}

void ExpectClearOfTheMembers(std::string_view name, const engine::Rect& area, const std::vector<engine::Rect>& taken) {
    for (std::size_t k = 0; k < taken.size(); ++k) {
        // The index tells what was hit: 4 is even and means the figure of member 2, while 5 means
        // the numbers of the same member.
        EXPECT_FALSE(Overlap(area, taken.at(k)))
            << name << " at " << Describe(area) << " over the " << (k % 2 == 0 ? "figure" : "numbers") << " of member "
            << k / 2 << " at " << Describe(taken.at(k));
    }
}

TEST_F(BattleCommandMenuWalkTest, TheOnScreenButtonsStandClearOfEveryMembersFigureAndNumbersAndOfThePoints) {
    // The option has to stand before the party's page opens, so that the page comes up with the
    // buttons.
    GameMain::Options().SetFlag(OptionData::kOnScreenButtons);
    WaitForPage(Page::PartyCommand);
    RunFrames(5);
    std::vector<std::string_view> buttons{MenuPageButtons::kPreviousName, MenuPageButtons::kNextName};
    for (int button = BattleCommandMenu::kStatusButton; button < MenuCommandPanel::kButtonCount; ++button) {
        buttons.push_back(MenuCommandPanel::ButtonNames.at(static_cast<std::size_t>(button)));
    }
    // Measured once, before the formations change; every formation is compared with this same
    // area.
    const engine::Rect points = Menu().GetPointsArea();
    ASSERT_GT(points.width * points.height, 0) << "the points stand on the party's page";
    const int formations = StandInEveryFormation(
        [&](const std::vector<engine::Rect>& taken) {
            int shown = 0;
            for (const std::string_view name : buttons) {
                const engine::Rect area = InputManager::GetButtonRect(name);
                // A button without width is not on the screen and covers nothing. The count below
                // keeps the test from passing because all of them were skipped.
                if (area.width <= 0) {
                    continue;
                }
                ++shown;
                ExpectClearOfTheMembers(name, area, taken);
                EXPECT_FALSE(Overlap(area, points))
                    << name << " at " << Describe(area) << " over the points at " << Describe(points);
            }
            EXPECT_GE(shown, 3) << "both page buttons and the status button";
        },
        [&] { RunFrames(1); });
    // The count is fixed so that a formation dropped from the walk shows as a failure and does not
    // go untested.
    EXPECT_EQ(formations, 23);
}

TEST_F(BattleCommandMenuWalkTest, EveryMembersNumbersStandAboveTheHelpLine) {
    WaitForPage(Page::PartyCommand);
    RunFrames(5);
    const int formations = StandInEveryFormation(
        [&](const std::vector<engine::Rect>& taken) {
            // Starts at 1 and goes in steps of two, so it meets the numbers only and never the
            // figures between them.
            for (std::size_t k = 1; k < taken.size(); k += 2) {
                EXPECT_LE(taken.at(k).MaxY(), static_cast<float>(MenuHelpLine::kY))
                    << "the numbers of member " << k / 2 << " at " << Describe(taken.at(k));
                // Nor do two members' numbers cover each other.
                for (std::size_t other = 1; other < k; other += 2) {
                    EXPECT_FALSE(Overlap(taken.at(k), taken.at(other)))
                        << "the numbers of member " << k / 2 << " at " << Describe(taken.at(k))
                        << " over those of member " << other / 2 << " at " << Describe(taken.at(other));
                }
            }
        },
        [&] { RunFrames(1); });
    EXPECT_EQ(formations, 23);
}

/// How far a point stands from an area: nothing inside it.
float Distance(engine::Vec2 point, const engine::Rect& area) {
    // One of the two differences is positive when the point lies to a side, and neither when it
    // lies between the edges, which leaves 0. From the point 0, 0 to an area whose corner is at 3,
    // 4 this gives 3 across and 4 down, so a distance of 5.
    const float across = std::max({0.0F, area.x - point.x, point.x - area.MaxX()});
    const float down = std::max({0.0F, area.y - point.y, point.y - area.MaxY()});
    return std::hypot(across, down);
}

/// Whether a straight line between the two points passes through the inside of the area, tried every half pixel.
bool LineCrosses(engine::Vec2 from, engine::Vec2 to, const engine::Rect& area) {
    // The added 1 keeps the division below valid for two equal points, and keeps the steps under
    // half a pixel: a line of length 10 has 21 steps of about 0.48.
    const int steps = static_cast<int>(2 * std::hypot(to.x - from.x, to.y - from.y)) + 1;
    for (int step = 0; step <= steps; ++step) {
        const engine::Vec2 at = from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps));
        // Strict on all sides, so a line that ends on the edge of a figure or runs along it does
        // not cross it.
        if (at.x > area.x && at.x < area.MaxX() && at.y > area.y && at.y < area.MaxY()) {
            return true;
        }
    }
    return false;
}

/// What the digits and slashes of a member's numbers cover where they were last drawn, the words after them left out.
engine::Rect FiguresOnlyArea(const GaugeNumberDisplay& gauges, std::size_t member) {
    engine::Rect area;
    const auto add = [&](const Sprite2D& sprite) {
        const engine::Vec2 size = sprite.GetSize() * sprite.GetScale();
        const engine::Rect covered{sprite.GetPosition().x, sprite.GetPosition().y, size.x, size.y};
        // An area without width means that no sprite has been added yet. The first one is taken as
        // it is, or the area would stretch to the screen's corner.
        if (area.width <= 0) {
            area = covered;
            return;
        }
        const float left = std::min(area.x, covered.x);
        const float top = std::min(area.y, covered.y);
        // The right side is worked out in full before the area is overwritten, so MaxX and MaxY
        // are still the old ones. Joining 10 to 20 with 18 to 30 gives a left of 10 and a width of
        // 20.
        area = {left, top, std::max(area.MaxX(), covered.MaxX()) - left, std::max(area.MaxY(), covered.MaxY()) - top};
    };
    // The slash stands between the current value and the maximum, so the rectangle around both
    // sets of digits covers it without asking for it.
    for (const bool maximum : {false, true}) {
        for (const Sprite2D& digit : gauges.GetHpDigits(maximum).at(member)) {
            add(digit);
        }
        for (const Sprite2D& digit : gauges.GetLifeDigits(maximum).at(member)) {
            add(digit);
        }
    }
    return area;
}

/// Where the foes' pictures stand, from their homes on the stage.
std::vector<engine::Rect> FoePictures() {
    const SceneStage& stage = GameMain::Preset().Stage().Stage();
    std::vector<engine::Rect> foes;
    // Both limits are needed: the list says how many foes there are, and the stage has a fixed
    // number of places for each side.
    for (int foe = 0; foe < std::ssize(GameState::EnemyEntries) && foe < SceneStage::kSideSlots; ++foe) {
        // The stage keeps the party's places first and the foes' after them, so foe 0 is at
        // kSideSlots. The homes below use the same index.
        const MapModel* model = stage.Model(SceneStage::kSideSlots + foe);
        if (model != nullptr && model->IsVisible()) {
            const engine::Vec2 home(
                stage._slotBasePositions.at(static_cast<std::size_t>(SceneStage::kSideSlots + foe)));
            foes.push_back(MenuTouchAreas::EnemyPictureArea(GameState::EnemyEntries.at(foe).KindId, home));
        }
    }
    return foes;
}

TEST_F(BattleCommandMenuWalkTest, EveryMembersNumbersReadAsItsOwnAndCoverNoOtherFigure) {
    WaitForPage(Page::PartyCommand);
    RunFrames(5);
    const GaugeNumberDisplay& gauges = *GameMain::Preset().Gauges();
    const std::vector<engine::Rect> foes = FoePictures();
    ASSERT_FALSE(foes.empty()) << "the drill's foe stands on the stage";
    // The tallest command list of the drill's members: the numbers need keep clear of no taller one.
    int rows = 1;
    for (int slot = 0; slot < 3; ++slot) {
        for (const std::vector<int>& list :
             MenuCommandRows::BuildCommandRows(GameMain::Preset().AllyParty.GetMember(slot))) {
            rows = std::max(rows, static_cast<int>(list.size()));
        }
    }
    const WindowRect frame = MenuPageFrame::RectForRows(rows);
    const engine::Rect list{static_cast<float>(frame.x), static_cast<float>(frame.y), static_cast<float>(frame.width),
                            static_cast<float>(frame.height)};
    // Counts the members joined to their numbers by a line. It is checked at the end, since the
    // stricter rules for them would otherwise pass without having been tried.
    int tied = 0;
    const int formations = StandInEveryFormation(
        [&](const std::vector<engine::Rect>& taken) {
            std::vector<engine::Rect> figures;
            for (std::size_t k = 0; k < taken.size(); k += 2) {
                // Adds back the offsets that the walk took off, which gives the member's home
                // again, and from it the area of the figure itself instead of the wider touch
                // area.
                const engine::Vec2 home{taken.at(k).x + static_cast<float>(MenuTouchAreas::kAllyAreaLeft),
                                        taken.at(k).y + static_cast<float>(MenuTouchAreas::kAllyAreaTop)};
                figures.push_back(GaugeNumberDisplay::FigureArea(home));
            }
            const int formation = GameMain::Progress()._formation;
            for (std::size_t member = 0; member < figures.size(); ++member) {
                const engine::Rect& numbers = taken.at(2 * member + 1);
                EXPECT_GE(numbers.x, 0) << "member " << member;
                EXPECT_LE(numbers.MaxX(), 960) << "member " << member;
                EXPECT_GE(numbers.y, 0) << "member " << member;
                for (const engine::Rect& foe : foes) {
                    EXPECT_FALSE(Overlap(numbers, foe)) << "the numbers of member " << member << " at "
                                                        << Describe(numbers) << " over the foe at " << Describe(foe);
                }
                const std::optional<GaugeNumberDisplay::Tie> tie = gauges.GetTie(static_cast<int>(member));
                if (tie) {
                    ++tied;
                    // One pixel of play is allowed at each end of the line, as the ends need only
                    // meet the figure and the numbers at their edges.
                    EXPECT_LE(Distance(tie->to, figures.at(member)), 1) << "the line of member " << member;
                    EXPECT_LE(Distance(tie->from, numbers), 1) << "the line of member " << member;
                }
                // Where five stand in the plain formations, a line is the last resort: no spot just beside, over
                // or under the figure holds the digits alone clear of everything and nearer it than any other.
                if (tie && formation <= 10) {
                    const engine::Rect digits = FiguresOnlyArea(gauges, member);
                    const engine::Rect& own = figures.at(member);
                    // Tells whether the digits alone could have stood with their corner here: on
                    // the screen, above the help line, and clear of the command list, every figure
                    // and every foe. If so, the line would not have been needed.
                    const auto fitsAt = [&](float x, float y) {
                        const engine::Rect spot{x, y, digits.width, digits.height};
                        if (spot.x < 0 || spot.MaxX() > 960 || spot.y < 0 ||
                            spot.MaxY() > static_cast<float>(MenuHelpLine::kY) || Overlap(spot, list) ||
                            std::ranges::any_of(figures, [&](const engine::Rect& f) { return Overlap(spot, f); }) ||
                            std::ranges::any_of(foes, [&](const engine::Rect& f) { return Overlap(spot, f); })) {
                            return false;
                        }
                        // Nearness is measured from a figure's middle to the spot. An equal
                        // distance to another member rules the spot out too, because a reader
                        // could not tell whose numbers they are.
                        const float near = Distance(own.Center(), spot);
                        for (std::size_t other = 0; other < figures.size(); ++other) {
                            // Other members' numbers are taken where they really stand in this
                            // formation, so a spot counts as free only beside the layout as drawn.
                            if (other != member && (Overlap(spot, taken.at(2 * other + 1)) ||
                                                    Distance(figures.at(other).Center(), spot) <= near)) {
                                return false;
                            }
                        }
                        return true;
                    };
                    std::vector<std::pair<float, float>> spots;
                    // Tries three gaps of 4, 8 and 12 pixels on all four sides, since a spot
                    // further off would no longer read as just beside the figure.
                    for (float gap = 4; gap <= 12; gap += 4) {
                        // Slides the digits along the figure's side while they still share at
                        // least 2 pixels of its height. For a figure from y 100 to 160 and digits
                        // 20 high, y runs from 82 to 158.
                        for (float y = own.y - digits.height + 2; y <= own.MaxY() - 2; y += 2) {
                            spots.emplace_back(own.MaxX() + gap, y);
                            spots.emplace_back(own.x - gap - digits.width, y);
                        }
                        // The same slide along the figure's width, for the spots over and under
                        // it.
                        for (float x = own.x - digits.width + 2; x <= own.MaxX() - 2; x += 2) {
                            spots.emplace_back(x, own.y - gap - digits.height);
                            spots.emplace_back(x, own.MaxY() + gap);
                        }
                    }
                    for (const auto& [x, y] : spots) {
                        EXPECT_FALSE(fitsAt(x, y))
                            << "member " << member << " is tied, but its digits alone would fit at " << x << "," << y
                            << " beside its figure at " << Describe(own);
                    }
                }
                // For a member without a line, nearness alone tells whose numbers these are, so
                // this distance must be smaller than that to any other figure.
                const float own = Distance(figures.at(member).Center(), numbers);
                for (std::size_t other = 0; other < figures.size(); ++other) {
                    if (other == member) {
                        continue;
                    }
                    EXPECT_FALSE(Overlap(numbers, figures.at(other)))
                        << "the numbers of member " << member << " at " << Describe(numbers) << " over the figure of "
                        << other << " at " << Describe(figures.at(other));
                    // A tied member's numbers may stand nearer to another figure, as the line
                    // shows whose they are. The line itself must then not run across anyone else.
                    if (tie) {
                        EXPECT_FALSE(LineCrosses(tie->from, tie->to, figures.at(other)))
                            << "the line of member " << member << " across the figure of " << other;
                    } else {
                        EXPECT_LT(own, Distance(figures.at(other).Center(), numbers))
                            << "the numbers of member " << member << " at " << Describe(numbers)
                            << " stand as near the figure of member " << other << " at " << Describe(figures.at(other))
                            << " as their own at " << Describe(figures.at(member));
                    }
                }
            }
        },
        [&] { RunFrames(1); });
    EXPECT_EQ(formations, 23);
    EXPECT_GT(tied, 0) << "the most crowded formations leave some member no room beside its figure";
}

/// Where a hint of the key guide stands on the screen: its keys and words, from the panel's middle.
engine::Rect GuideHintArea(int slot) {
    const MenuGridPanel& guide = MenuManager::GetInstance().GetGuidePanel();
    const std::shared_ptr<UiGroup> cell = guide.GetCell(slot);
    if (!cell || !cell->IsVisible()) {
        // An empty area for a missing or hidden hint. The caller asserts a size above 0, so the
        // hint's absence cannot pass as being clear of everyone.
        return {};
    }
    float height = 0;
    // The cell has no height of its own to ask for here, so the tallest of its children that has
    // one stands for it. Other children are left out by the cast.
    for (const auto& part : cell->GetChildren()) {
        if (const auto shaped = std::dynamic_pointer_cast<UiRectWidget>(part)) {
            height = std::max(height, shaped->GetHeight());
        }
    }
    const engine::Vec3 at = cell->GetLocalPosition();
    // The cell's x is its left edge and its y its middle. A cell at 100, -200 with a height of 40
    // starts at x 580 and y 450.
    return {480.0F + at.x, 270.0F - at.y - height / 2, guide.GetCellWidth(slot), height};
}

TEST_F(BattleCommandMenuWalkTest, TheKeyGuidesPageHintStandsClearOfEveryMembersFigureAndNumbers) {
    GameMain::Options().SetFlag(OptionData::kKeyGuide);
    WaitForPage(Page::PartyCommand);
    RunFrames(5);
    const engine::Rect hint = GuideHintArea(MenuHelper::kPageHintCell);
    ASSERT_GT(hint.width * hint.height, 0) << "the page hint shows";
    const WindowRect plate = MenuManager::GetInstance().GetGuidePanel().GetBattlePlate();
    const engine::Rect plateArea{static_cast<float>(plate.x), static_cast<float>(plate.y),
                                 static_cast<float>(plate.width), static_cast<float>(plate.height)};
    ASSERT_GT(plateArea.width * plateArea.height, 0) << "the page hint stands on its plate";
    const int formations = StandInEveryFormation(
        [&](const std::vector<engine::Rect>& taken) {
            ExpectClearOfTheMembers("the page hint", hint, taken);
            // The plate is checked apart from the hint, since it is larger than the words and keys
            // on it and could reach a member where they do not.
            ExpectClearOfTheMembers("the page hint's plate", plateArea, taken);
        },
        [&] { RunFrames(1); });
    EXPECT_EQ(formations, 23);
}

TEST_F(BattleCommandMenuWalkTest, TheKeyGuidesPageHintReadsOnItsOwnPlateBesideTheHelpLineInEitherLanguage) {
    GameMain::Options().SetFlag(OptionData::kKeyGuide);
    WaitForPage(Page::PartyCommand);
    // Remembered so that the language in use before the loop can be set again after it.
    const int language = GameMain::Language();
    for (const int shown : {LanguageSetting::kJapanese, LanguageSetting::kEnglish}) {
        SCOPED_TRACE(shown == LanguageSetting::kEnglish ? "English" : "Japanese");
        GameMain::SetLanguage(shown);
        // Setting the language alone is not relied on to change words already made. The menu is
        // taken down, set up and started again, so that the hint is built in this language.
        Menu().Teardown();
        Menu().Setup();
        Menu().BeginRound();
        WaitForPage(Page::PartyCommand);
        RunFrames(5);
        const MenuGridPanel& guide = MenuManager::GetInstance().GetGuidePanel();
        const WindowRect plate = guide.GetBattlePlate();
        ASSERT_GT(plate.width * plate.height, 0) << "the page hint stands on its plate";
        EXPECT_GE(plate.x, MenuHelpLine::kX + MenuHelpLine::kWidth) << "beside the help line, not over it";
        EXPECT_LE(plate.x + plate.width, 960);
        EXPECT_EQ(plate.y, MenuHelpLine::kY) << "level with the help line";
        EXPECT_EQ(plate.height, MenuHelpLine::kHeight);
        // Inside the plate's border, where its dark inside lies.
        constexpr float kBorder = 6;
        // True only when an area keeps clear of the border on all four sides. On a plate from x
        // 700 to 900 it has to lie between 706 and 894.
        const auto inside = [&](const engine::Rect& area) {
            return area.x >= static_cast<float>(plate.x) + kBorder &&
                   area.MaxX() <= static_cast<float>(plate.x + plate.width) - kBorder &&
                   area.y >= static_cast<float>(plate.y) + kBorder &&
                   area.MaxY() <= static_cast<float>(plate.y + plate.height) - kBorder;
        };
        const std::shared_ptr<UiGroup> cell = guide.GetCell(MenuHelper::kPageHintCell);
        ASSERT_NE(cell, nullptr);
        // The words are the cell's last child, after the keys. If that order changed, the cast
        // would give null and the check below would stop the test.
        const auto words = std::dynamic_pointer_cast<UiLabel>(cell->GetChildren().back());
        ASSERT_NE(words, nullptr);
        ASSERT_FALSE(words->GetText().empty());
        // The height as drawn: the font's size times the label's own scale, not the height of the
        // label's box.
        const float height = words->GetTextScale() * static_cast<float>(ScreenManager::GetFontSize());
        EXPECT_GE(height, 18.0F) << "the words are drawn large enough to read";
        const engine::Rect box = words->GetRect();
        // With y going up, MaxY is the top edge of the box, so it gives the top on the screen. The
        // width is measured from the text, as the box may be wider than the words in it.
        const engine::Rect drawn{480.0F + box.x, 270.0F - box.MaxY(), words->MeasureWidth(), height};
        EXPECT_TRUE(inside(drawn)) << "the words at " << Describe(drawn);
        EXPECT_GT(words->GetColor().r, 0.9F) << "light words on the dark plate";
        int keys = 0;
        for (const auto& part : cell->GetChildren()) {
            if (const auto key = std::dynamic_pointer_cast<UiSprite>(part)) {
                const engine::Vec3 at = key->GetPosition();
                // A key's position is its middle, unlike the corner of the words' box, so half its
                // size is taken off both ways.
                const engine::Rect area{480.0F + at.x - key->GetWidth() / 2, 270.0F - at.y - key->GetHeight() / 2,
                                        key->GetWidth(), key->GetHeight()};
                EXPECT_TRUE(inside(area)) << "a key at " << Describe(area);
                EXPECT_LE(area.MaxY(), drawn.y) << "the keys above the words";
                ++keys;
            }
        }
        EXPECT_EQ(keys, 2) << "both page keys";
    }
    GameMain::SetLanguage(language);
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// Where a picture's visible pixels lie within it, outline included.
engine::Rect InkOf(std::string_view picture) {
    const std::optional<Bytes> bytes = FileUtil::ReadBytes(picture);
    EXPECT_TRUE(bytes.has_value()) << picture;
    if (!bytes) {
        return {};
    }
    const std::optional<engine::Image> image = engine::DecodeImage(*bytes);
    EXPECT_TRUE(image.has_value()) << picture;
    if (!image) {
        return {};
    }
    // The edges start reversed, so that the first visible pixel sets all four. The last two edges
    // lie one past the pixel: a lone pixel at x 5 gives 5 and 6, a width of 1.
    int left = image->width;
    int right = 0;
    int top = image->height;
    int bottom = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            // Pixels as faint as this or fainter do not count as ink, so a soft rim does not widen
            // the shape.
            if (image->At(x, y).a > 24) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
            static_cast<float>(bottom - top)};
}

/// Where a drawn sprite's ink stood on the screen.
engine::Rect InkOnScreen(const Sprite2D& sprite, const engine::Rect& ink) {
    const engine::Vec2 at = sprite.GetPosition();
    const engine::Vec2 scale = sprite.GetScale();
    // The ink's offset inside the picture shrinks with the sprite. At x 100 with a scale of 0.5,
    // ink from 4 with a width of 20 starts at 102 and is 10 wide.
    return {at.x + ink.x * scale.x, at.y + ink.y * scale.y, ink.width * scale.x, ink.height * scale.y};
}

TEST_F(BattleCommandMenuWalkTest, EachSlashStandsClearOfTheNumbersBesideItAndLevelWithThem) {
    WaitForPage(Page::PartyCommand);
    RunFrames(2);
    ASSERT_NE(GameMain::Preset().Gauges(), nullptr);
    const GaugeNumberDisplay& gauges = *GameMain::Preset().Gauges();
    const engine::Rect slashInk = InkOf("battle/gauge/slash.png");
    std::array<engine::Rect, 10> digitInk;
    // Each picture is read and decoded once here, and the lambda below only looks up the result.
    for (int digit = 0; digit < 10; ++digit) {
        digitInk.at(static_cast<std::size_t>(digit)) = InkOf("battle/gauge/digit" + std::to_string(digit) + ".png");
    }
    const auto inkOfDigit = [&](const Sprite2D& sprite) {
        for (int digit = 0; digit < 10; ++digit) {
            // The sprite does not say which digit it shows, so its texture is compared with those
            // of the ten digits.
            if (sprite.GetTexture() == gauges.GetDigitTexture(digit)) {
                return InkOnScreen(sprite, digitInk.at(static_cast<std::size_t>(digit)));
            }
        }
        // Adds a failure without leaving, because the lambda has to return an area.
        ADD_FAILURE() << "a digit sprite without a digit's picture";
        return engine::Rect{};
    };
    constexpr float kGap = 1;
    constexpr float kLevel = 2;
    int checked = 0;
    // Two lines, health and life, for three members give the six checks that are counted at the
    // end.
    for (const bool lifeLine : {false, true}) {
        const auto& current = lifeLine ? gauges.GetLifeDigits(false) : gauges.GetHpDigits(false);
        const auto& maximum = lifeLine ? gauges.GetLifeDigits(true) : gauges.GetHpDigits(true);
        const auto& slashes = gauges.GetSeparators(lifeLine);
        for (int place = 0; place < 3; ++place) {
            SCOPED_TRACE(std::string(lifeLine ? "Life" : "Health") + " of place " + std::to_string(place));
            const auto at = static_cast<std::size_t>(place);
            ASSERT_GT(slashes.size(), at);
            ASSERT_FALSE(current.at(at).empty());
            ASSERT_FALSE(maximum.at(at).empty());
            const engine::Rect slash = InkOnScreen(slashes.at(at), slashInk);
            // The current value ends with its least significant digit, the maximum starts with its most.
            const engine::Rect before = inkOfDigit(current.at(at).front());
            const engine::Rect after = inkOfDigit(maximum.at(at).back());
            EXPECT_LE(before.MaxX() + kGap, slash.x) << "the current value's last digit reaches the slash";
            EXPECT_LE(slash.MaxX() + kGap, after.x) << "the slash reaches the maximum's first digit";
            // The slash is measured against the taller reach of both neighbours, with 2 pixels of
            // play, since digits differ a little in where their ink begins and ends.
            const float top = std::min(before.y, after.y);
            const float bottom = std::max(before.MaxY(), after.MaxY());
            EXPECT_GE(slash.y, top - kLevel) << "the slash stands above the digits";
            EXPECT_LE(slash.MaxY(), bottom + kLevel) << "the slash runs below the digits";
            ++checked;
        }
    }
    EXPECT_EQ(checked, 6);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuWalkTest, AfterAKeyMovedToStartingOverItsAnswerTakesTwoTouches) {
    WaitForPage(Page::PartyCommand);
    PressKey("c");
    ASSERT_EQ(Menu().GetPage(), Page::PartyStatusView);
    const MenuHelper helper;
    // Opening the status view may leave this same sound playing. It has to end first, or the check
    // after the next key would hear the old sound and pass without a new one. The limit of 300
    // frames keeps the wait from running forever.
    for (int frame = 0; frame < 300 && helper.IsSePlaying(helper.GetSePath(17)); ++frame) {
        RunFrames(1);
    }
    ASSERT_FALSE(helper.IsSePlaying(helper.GetSePath(17)));
    PressKey("c");
    ASSERT_EQ(Menu().GetPage(), Page::PartyResetConfirm);
    EXPECT_TRUE(helper.IsSePlaying(helper.GetSePath(17))) << "the question opens with the menus' cursor sound";
    const auto touch = [this](std::string_view name) {
        const engine::Rect area = InputManager::GetButtonRect(name);
        // This leaves only the lambda, so the calls below are wrapped to stop the test as well.
        // Without the check, a missing button would turn into a click at the screen's corner.
        ASSERT_GT(area.width, 0) << name;
        Click(static_cast<int>(area.x + area.width / 2), static_cast<int>(area.y + area.height / 2));
        RunFrames(1);
    };
    // The key has to come before the touches, as the rule of two touches is tested after the
    // answer was moved by a key.
    PressKey("Up");
    ASSERT_NO_FATAL_FAILURE(touch("battle_leave_yes"));
    EXPECT_EQ(Menu().GetPage(), Page::PartyResetConfirm) << "the first touch only marks the answer";
    ASSERT_NO_FATAL_FAILURE(touch("battle_leave_yes"));
    EXPECT_EQ(Menu().GetPage(), Page::PartyResetFade);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuWalkTest, TheKeyGuideNamesThePageKeysAndInTheStatusViewTheKeyToStartOver) {
    WaitForPage(Page::PartyCommand);
    GameMain::Options().SetFlag(1);
    // The option changes after the menu was first set up, so the menu is built again before the
    // guide is read.
    Menu().Teardown();
    Menu().Setup();
    Menu().BeginRound();
    WaitForPage(Page::PartyCommand);
    RunFrames(1);
    const MenuGridPanel& guide = MenuManager::GetInstance().GetGuidePanel();
    // The lambda below uses both cells without looking for null, so they must be known to exist
    // first.
    ASSERT_NE(guide.GetCell(MenuHelper::kPageHintCell), nullptr);
    ASSERT_NE(guide.GetCell(MenuHelper::kMessageCell), nullptr);
    // Looks at the cell's last child, its words, as the cell itself may exist while its words are
    // hidden.
    const auto shown = [&guide](int slot) { return guide.GetCell(slot)->GetChildren().back()->IsVisible(); };
    EXPECT_TRUE(shown(MenuHelper::kPageHintCell));
    EXPECT_FALSE(shown(MenuHelper::kMessageCell));
    PressKey("c");
    ASSERT_EQ(Menu().GetPage(), Page::PartyStatusView);
    EXPECT_TRUE(shown(MenuHelper::kMessageCell)) << "message 1 while the status view is open";
    PressKey("Escape");
    ASSERT_EQ(Menu().GetPage(), Page::PartyCommand);
    EXPECT_FALSE(shown(MenuHelper::kMessageCell));
    Menu().Teardown();
    EXPECT_EQ(guide.GetCell(MenuHelper::kPageHintCell), nullptr) << "the guide is cleared";
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// Five in the party, standing in the second formation, which offers a joint action of three that aims at an enemy
/// and leaves the fourth member to be commanded.
class BattleCommandMenuJointActionTest : public CommandDrillTest {
protected:
    // Ids of party actions, not rows: the helper below searches the page's list for them.
    static constexpr int kTwinStrike = 5;
    static constexpr int kBeaconsGrace = 54;

    BattleCommandMenuJointActionTest() {
        EnterTheDrill({kHunter, 0, 1, 3, 4}, 1);
        // Marks every extra as learned, so that what the page offers depends on the formation, the
        // points and the flag set below.
        GameMain::Progress()._learnedExtras.fill(true);
    }
    static SceneStage& Stage() { return const_cast<SceneScriptPlayer&>(GameMain::Preset().Stage()).Stage(); }
    static int PoseOf(int slot) { return Stage()._unitStates.at(static_cast<std::size_t>(slot)); }
    /// A fresh round on the party's page, with the cursor on that party action.
    void ChooseFromTheFirstPage(int action) {
        // The page is awaited first and the state changed after it, then a new round begins,
        // because the list of actions is made from the formation, the points and the flag as they
        // stand at that moment.
        WaitForPage(Page::PartyCommand);
        GameMain::Progress()._formation = 1;
        GameState::SharedPoints = GameState::kMostSharedPoints;
        GameState::ExtraCommandAvailable = action == kBeaconsGrace;
        Menu().BeginRound();
        RunFrames(1);
        const std::vector<int>& actions = Menu().GetPartyLists().at(0);
        const auto found = std::ranges::find(actions, action);
        ASSERT_NE(found, actions.end()) << "action " << action << " is offered";
        // Presses Down once for each row before the wanted one. In a list of 65, 3, 4, 5 and 6,
        // action 5 is in row 3 and takes three presses.
        for (auto row = actions.begin(); row != found; ++row) {
            PressKey("Down");
        }
        ASSERT_EQ(Menu().GetCursor(), found - actions.begin());
        PressKey("Return");
    }
};

TEST_F(BattleCommandMenuJointActionTest, ThePerformersStepForwardTogetherAndThenWaitInLine) {
    ASSERT_NO_FATAL_FAILURE(ChooseFromTheFirstPage(kTwinStrike));
    ASSERT_EQ(Menu().GetPage(), Page::PartyCommandWait);
    // A copy, because the battle's own list may change once the target is confirmed, and the same
    // members are checked again afterwards.
    const std::vector<int> performers = GameState::ReadyUnits;
    ASSERT_EQ(performers, (std::vector<int>{0, 1, 2}));
    // Each frame gives every performer the same pose: a crouch, a lean, a push and the run, then a hold.
    const std::vector<int> steps{2, 10, 5, 19, 19, 19, 19, 19, 19, 19};
    // The poses are read before the frame runs, so entry 0 is what the key press itself left
    // behind. The tenth frame then ends the step and opens the aim.
    for (std::size_t frame = 0; frame < steps.size(); ++frame) {
        for (const int slot : performers) {
            EXPECT_EQ(PoseOf(slot), steps[frame]) << "frame " << frame << ", slot " << slot;
        }
        ASSERT_EQ(Menu().GetPage(), Page::PartyCommandWait) << "frame " << frame;
        RunFrames(1);
    }
    ASSERT_EQ(Menu().GetPage(), Page::PartyCommandTarget) << "the step is done on its eleventh count";
    PressKey("Return");
    ASSERT_EQ(Menu().GetPage(), Page::MemberStepIn) << "the fourth member is left to command";
    for (const int slot : performers) {
        const BattleUnit& unit = GameMain::Preset().AllyParty.GetMember(slot);
        // The second trait braces a member by itself, while the first does so only when the
        // battle's stance flag is up. Either one takes the place of the tired pose.
        const bool braced = unit._reactionTraitB || (unit._reactionTraitA && GameState::StanceFromUnits);
        EXPECT_EQ(PoseOf(slot), braced ? stage_poses::kBraced : stage_poses::kTired) << "slot " << slot;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuJointActionTest, BackFromTheAimOfAJointActionStandsItsPerformersAsBefore) {
    ASSERT_NO_FATAL_FAILURE(ChooseFromTheFirstPage(kTwinStrike));
    WaitForPage(Page::PartyCommandTarget, 30);
    const std::vector<int> performers = GameState::ReadyUnits;
    ASSERT_EQ(performers.size(), 3U);
    // The last performer keeps a counter stance: it stands braced again, the others ready.
    BattleUnit& guard = GameMain::Preset().AllyParty.GetMember(performers.back());
    guard._reactionTraitB = true;
    PressKey("Escape");
    ASSERT_EQ(Menu().GetPage(), Page::PartyCommand);
    for (const int slot : performers) {
        const int expected = slot == performers.back() ? stage_poses::kBraced : stage_poses::kReady;
        EXPECT_EQ(PoseOf(slot), expected) << "slot " << slot;
    }
    guard._reactionTraitB = false;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuJointActionTest, AJointActionTakenBackBeforeTheMembersAreAskedIsNotPerformed) {
    // The beacon's grace needs nobody to step forward and no aim: it is handed on before the members are asked.
    ASSERT_NO_FATAL_FAILURE(ChooseFromTheFirstPage(kBeaconsGrace));
    WaitForPage(Page::MemberCommand, 30);
    // Back from the first member to the party's page, and the salve instead.
    PressKey("Escape");
    ASSERT_EQ(Menu().GetPage(), Page::PartyCommand);
    // The -1 means that no decision is left, so the step back has to clear the action that was
    // already handed on.
    EXPECT_EQ(Menu().GetSelection()._decisionKind, -1);
    ASSERT_NO_FATAL_FAILURE(HandTheSalveToTheFirstAlly());
    std::vector<RoundDecision> handedOn;
    const auto watch = [&handedOn] {
        // Keeps the first list that is not empty and ignores later ones, as the battle may change
        // its decisions while the round goes on.
        if (handedOn.empty() && !GameMain::Preset()._roundDecisions.empty()) {
            handedOn = GameMain::Preset()._roundDecisions;
        }
    };
    for (int member = 0; member < 4 && Menu().GetPage() != Page::Idle; ++member) {
        ASSERT_TRUE(RunUntil([] { return OnPage(Page::MemberCommand); }, 30));
        PressKey("Return", watch);
        // A member whose action needs no aim is done after one key, so the second key is pressed
        // only when a target is asked for.
        if (Menu().GetPage() == Page::MemberTarget) {
            PressKey("Return", watch);
        }
    }
    ASSERT_EQ(Menu().GetPage(), Page::Idle);
    // One decision and no more: a joint action left over from before would stand here beside the
    // salve.
    ASSERT_EQ(handedOn.size(), 1U);
    EXPECT_EQ(handedOn.front()._decisionKind, RoundDecision::kItem);
    EXPECT_EQ(handedOn.front()._decisionId, kSalve);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleCommandMenuJointActionTest, AJointActionBeyondThePartysPointsShowsItsPointsInGreyToo) {
    WaitForPage(Page::PartyCommand);
    GameMain::Progress()._formation = 1;
    // The second formation's actions cost 0, 4, 5, 2 and 3: with 3 points the second and third are beyond reach.
    GameState::SharedPoints = 3;
    Menu().BeginRound();
    RunFrames(2);
    ASSERT_EQ(Menu().GetPartyLists().at(0), (std::vector<int>{65, 3, 4, 5, 6}));
    ASSERT_EQ(Menu().GetCursor(), 0);
    // The number stands right-aligned at x 580 on the row's line, rows 40 apart from y 128.
    const auto whiteInNumber = [this](int row) {
        int white = 0;
        for (int y = 128 + 40 * row - 12; y <= 128 + 40 * row + 12; ++y) {
            for (int x = 550; x <= 582; ++x) {
                white += ColorNear(VirtualPixel(x, y), {255, 255, 255, 255}, 40) ? 1 : 0;
            }
        }
        return white;
    };
    // This row also shows that the box really meets the number. Without it, the zeros expected for
    // the other rows could come from looking in the wrong place.
    EXPECT_GT(whiteInNumber(4), 0) << "3 points pay for the last";
    EXPECT_EQ(whiteInNumber(1), 0) << "4 points are beyond the party";
    EXPECT_EQ(whiteInNumber(2), 0) << "5 points are beyond the party";
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// The name under the cursor glows from white to lamplight and back; one that cannot be used does the same at half
/// the brightness, never brighter than a greyed row.
TEST(BattleCommandCursorColor, AnEntryThatCannotBeUsedPulsesAtHalfTheBrightnessOfOneThatCan) {
    struct Case {
        float level;
        engine::Color32 usable;
        engine::Color32 unusable;
    };
    // The middle case follows from the outer two: green is halfway from 199 to 255, so 227, and
    // blue halfway from 92 to 255, so 174 after rounding. Half of each gives the second colour,
    // 113 and 87.
    for (const Case& row :
         {Case{1.0F, {255, 255, 255, 255}, {127, 127, 127, 255}}, Case{0.5F, {255, 227, 174, 255}, {127, 113, 87, 255}},
          Case{0.0F, {255, 199, 92, 255}, {127, 99, 46, 255}}}) {
        // One step of play in each channel allows for rounding either way.
        EXPECT_TRUE(ColorNear(StatusPagesController::Parts::CursorNameColor(row.level, true), row.usable, 1))
            << row.level;
        EXPECT_TRUE(ColorNear(StatusPagesController::Parts::CursorNameColor(row.level, false), row.unusable, 1))
            << row.level;
    }
}

/// An aim at one enemy reaches only the enemies who act this round, by keys and by touch; an aim at an enemy's side
/// reaches every enemy who stands.
TEST_F(BattleCommandMenuTwoEnemiesTest, AnAimAtOneEnemyReachesOnlyTheEnemiesThatAct) {
    ASSERT_NO_FATAL_FAILURE(HandTheSalveToTheFirstAlly());
    WaitForPage(Page::MemberCommand, 30);
    BattleUnit& idle = GameMain::Preset().EnemyParty.GetMember(1);
    ASSERT_TRUE(StatusPagesController::Parts::IsEnemyTargetable(1));
    // The enemy still stands and is shown, but takes no part in the round; this is the one
    // difference between the two enemies.
    idle._participates = false;
    const BattleUnit& unit = GameMain::Preset().AllyParty.GetMember(Menu().GetSelectedSlot());
    const int attack =
        MenuCommandRows::EntryAt(MenuCommandRows::BuildCommandRows(unit), Menu().GetCategory(), Menu().GetCursor());
    CodedTextRow& entry = ListRegistry::Lists().actions.at(static_cast<std::size_t>(attack));
    const int kind = entry.valueB;
    struct Case {
        int kind;
        bool reachesTheIdle;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        entry.valueB = c.kind;
        PressKey("Return");
        ASSERT_EQ(Menu().GetPage(), Page::MemberTarget) << c.kind;
        ASSERT_EQ(Menu().GetTargetCursor(), 0) << c.kind;
        // An enemy that cannot be aimed at gets no touch area, and a name without one has a width
        // of 0.
        EXPECT_EQ(InputManager::GetButtonRect("battle_target_1").width > 0, c.reachesTheIdle) << c.kind;
        PressKey("Right");
        EXPECT_EQ(Menu().GetTargetCursor(), c.reachesTheIdle ? 1 : 0) << c.kind;
        // A touch where the idle enemy stands aims at it only where it may be aimed at.
        PressKey("Left");
        const engine::Vec2 place = BattleHelpers::GetPositionForMember(1);
        Click(static_cast<int>(place.x), static_cast<int>(place.y) - 10);
        RunFrames(1);
        EXPECT_EQ(Menu().GetTargetCursor(), c.reachesTheIdle ? 1 : 0) << c.kind;
        // Back to the member's list, because the next case has to open the target page again for
        // its changed row to count.
        PressKey("Escape");
        WaitForPage(Page::MemberCommand, 30);
    }
    entry.valueB = kind;
    // The areas walk the acting enemies alone, and count them; or every enemy.
    MenuTouchAreas areas;
    const std::array<std::string, 2> names{"area_0", "area_1"};
    for (const bool all : {false, true}) {
        // Starts at -1, a number that no walk over enemies gives, so the call must have written
        // the count.
        int count = -1;
        areas.AddEnemyAreas(count, all, names,
                            all ? MenuTouchAreas::kAllEnemyAreas : MenuTouchAreas::kActiveEnemyAreas);
        EXPECT_EQ(count, all ? 2 : 1);
        EXPECT_EQ(InputManager::GetButtonRect(names[1]).width > 0, all);
        // Both passes use the same names. An area left from one pass would be found by the next.
        areas.RemoveAreas(names);
    }
    idle._participates = true;
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// While the special-cost flag stands, the member in place 1 shows the second cost of the middle three of its own
/// actions; it still pays their first cost from its first gauge.
TEST_F(BattleCommandMenuWalkTest, TheSpecialCostChangesWhatTheSecondMemberSeesNotWhatItPays) {
    ASSERT_NO_FATAL_FAILURE(HandTheSalveToTheFirstAlly());
    WaitForPage(Page::MemberCommand, 30);
    ASSERT_EQ(Menu().GetSelectedSlot(), 0);
    BattleUnit& second = GameMain::Preset().AllyParty.GetMember(1);
    auto& actions = ListRegistry::Lists().actions;
    // A skill whose first cost is dearer than its second, and is not all that the member has.
    int skill = -1;
    const int points = second.GetPointsA();
    for (int candidate = 0; candidate < static_cast<int>(MasterData::AllySkills.size()) && skill < 0; ++candidate) {
        const int costA = second.GetActionCostA(candidate);
        // Five more points show whether the cost depends on what the member has. A skill that
        // takes everything would now cost more and is left out, since the points are changed again
        // further down.
        second.SetPointsA(points + 5);
        // The gap of more than 1 is needed at the end: with costs of 6 and 4, a member with 5
        // points cannot pay but still has more than the row shows.
        if (costA == second.GetActionCostA(candidate) && costA > second.GetActionCostB(candidate) + 1) {
            skill = candidate;
        }
        second.SetPointsA(points);
    }
    ASSERT_GE(skill, 0);
    // Three of the own actions join the second member's list, each naming that skill.
    std::vector<std::pair<int, int>> named;
    for (int action = 0; action < static_cast<int>(actions.size()) && named.size() < 3; ++action) {
        CodedTextRow& entry = actions.at(static_cast<std::size_t>(action));
        // Only the member's own kind of action counts. The three numbers left out are handled
        // apart by the rows, and an action already known would add no row.
        if (entry.valueA == 1 && action != 13 && action != 14 && action != 197 &&
            !second._skillList->Contains(action)) {
            // The row's old id is noted before it is changed, so that it can be put back at the
            // end.
            named.emplace_back(action, entry.id);
            entry.id = skill;
            second._skillList->Add(action);
        }
    }
    ASSERT_EQ(named.size(), 3U);
    const int costA = second.GetActionCostA(skill);
    const int costB = second.GetActionCostB(skill);
    // Exactly the first cost and no more, so the rows below are payable at the very limit.
    second.SetPointsA(costA);
    // Raised before the second member's page opens, so the page is already made with the flag
    // standing.
    GameState::SpecialMemberOne = true;
    Attack();
    WaitForPage(Page::MemberCommand, 30);
    ASSERT_EQ(Menu().GetSelectedSlot(), 1);
    const int basic = MenuCommandRows::kBasicRow;
    // Row 0 is passed over: the special cost concerns the three rows after it, which are filled by
    // the actions added above.
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(Menu().ShownCostOf(second, basic, row), costB) << row;
        EXPECT_EQ(Menu().CostOf(second, basic, row), costA) << row;
        EXPECT_TRUE(Menu().IsPayable(second, basic, row, false)) << row;
    }
    // With a point less than the first cost, the member cannot pay, though the row shows less.
    second.SetPointsA(costA - 1);
    // Whether a member can pay goes by the first cost, even though the row shows the lower second
    // one.
    EXPECT_FALSE(Menu().IsPayable(second, basic, 1, false));
    EXPECT_LE(Menu().ShownCostOf(second, basic, 1), second.GetPointsA());
    GameState::SpecialMemberOne = false;
    EXPECT_EQ(Menu().ShownCostOf(second, basic, 1), costA) << "without the flag the row shows what it costs";
    for (const auto& [action, id] : named) {
        actions.at(static_cast<std::size_t>(action)).id = id;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
