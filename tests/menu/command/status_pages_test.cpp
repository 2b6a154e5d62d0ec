#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/option_data.h"
#include "data/battle/game_state.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"
#include "input/input_manager.h"
#include "menu/command/battle_status_display.h"
#include "menu/command/gauge_number_display.h"
#include "menu/command/menu_command_rows.h"
#include "menu/command/menu_help_line.h"
#include "menu/command/menu_helper.h"
#include "menu/command/menu_selection_helper.h"
#include "menu/command/menu_touch_areas.h"
#include "menu/command/status_pages_controller.h"
#include "menu/command/status_pages_parts.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "render/screen_manager.h"
#include "render/sprite_2d.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_stage.h"
#include "storage/named_tables.h"
#include "support/battle_setup.h"
#include "support/game_test.h"
#include "support/scripted_fight_test.h"
#include "text/panels/menu_page_buttons.h"
#include "text/panels/menu_page_parts.h"

namespace ember::test {
namespace {

/// An ordinary fight: every member takes its own command through the status pages.
class StatusPagesTest : public ScriptedFightTest {
protected:
    explicit StatusPagesTest(const std::vector<int>& party = {0, 1}, const std::vector<int>& enemies = {0}) {
        EnterWithParty(party, enemies);
    }

    static SceneStage& Stage() { return const_cast<SceneScriptPlayer&>(GameMain::Preset().Stage()).Stage(); }
    static engine::Vec2 HpSlash(int position) {
        return StatusPages()
            .GetStatusDisplay()
            .GetGauges()
            .GetSeparators(false)
            .at(static_cast<std::size_t>(position))
            .GetPosition();
    }
    /// However long the command list grows, it covers no member's numbers, and the numbers stay on the screen.
    void ExpectNumbersClearOfTheCommandList(int members) {
        // The enemy view lays out its copies of the numbers as the stage does.
        PressKey("c");
        ASSERT_EQ(StatusPages().GetState(), StatusPagesState::EnemyInfo);
        RunFrames(1);
        // The list at its tallest: 155 to 605 across, 106 to 366 down. The numbers reach three digits (16 pixels each,
        // centred) either side of the slash, and from the Health line 26 pixels above the slash down to the Life line.
        const WindowRect& list = MenuPageFrame::kLargestRect;
        ASSERT_EQ(list.x + list.width, 605);
        ASSERT_EQ(list.y + list.height, 366);
        int shown = 0;
        for (int position = 0; position < members; ++position) {
            const engine::Vec2 slash = HpSlash(position);
            if (slash.x < 0) {
                continue;
            }
            ++shown;
            const float left = slash.x - 48;
            const float right = slash.x + 56;
            const float top = slash.y - 12;
            const float bottom = slash.y + 26 + 12;
            const bool clear = left >= 605 || right <= 155 || top >= 366 || bottom <= 106;
            EXPECT_TRUE(clear) << "member " << position << " numbers from (" << left << ", " << top << ")";
            EXPECT_LE(right, 960) << position;
        }
        EXPECT_EQ(shown, members);
        EXPECT_EQ(TakeErrorCount(), 0);
    }
};

/// A key that goes down while the member steps forward, before its list takes keys, and is held on, as by a player
/// turning pages as the fight starts, turns nothing there until it is let go and pressed again.
TEST_F(StatusPagesTest, AKeyHeldIntoTheFightTurnsNoPageUntilPressedAgain) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    RunFrames(4);
    ASSERT_FALSE(StatusPages().IsPoseDone()) << "the member is still stepping forward";
    engine::InjectedInput::SetKey("Right", true);
    engine::InjectedInput::SetKey("e", true);
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    const int first = StatusPages().GetCurrentRow();
    RunFrames(60);
    EXPECT_EQ(StatusPages().GetCurrentRow(), first) << "the held keys turn no page";
    engine::InjectedInput::SetKey("Right", false);
    engine::InjectedInput::SetKey("e", false);
    RunFrames(1);
    PressKey("e");
    EXPECT_NE(StatusPages().GetCurrentRow(), first) << "a fresh press turns the page";
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// A member who steps out to strike, or lies fallen out of line, leaves its numbers at its place, where they run into
/// neither the foe nor the next member's; a change of formation moves the place, and the numbers go with it.
TEST_F(StatusPagesTest, AMembersNumbersStayAtItsPlaceWhileItsFigureStepsAbout) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    // The enemy view draws the members' numbers with its own copies.
    PressKey("c");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::EnemyInfo);
    RunFrames(1);
    const engine::Vec2 before = HpSlash(1);
    const engine::Vec2 other = HpSlash(0);
    Stage()._slotPositions[1] += engine::Vec2(-120.0F, 12.0F);
    RunFrames(1);
    EXPECT_EQ(HpSlash(1), before) << "the figure stepped out";
    EXPECT_EQ(HpSlash(0), other);

    Stage()._slotBasePositions[1] += glm::ivec2(-30, 12);
    RunFrames(1);
    EXPECT_EQ(HpSlash(1), before + engine::Vec2(-30.0F, 12.0F)) << "the place moved";
    EXPECT_EQ(HpSlash(0), other);
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// The word after a line's numbers stands clear of a maximum of three digits, as of a shorter one: "180/180Health"
/// ran together while "93/93 Health" did not.
TEST_F(StatusPagesTest, TheWordAfterAThreeDigitMaximumStandsClearOfIt) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    // The word is one picture drawn after each member's numbers in turn, so it is read after the last member's.
    BattleUnit& last = *GameMain::Preset().AllyUnits[1];
    last.SetMaxHp(180);
    last.SetHp(180);
    PressKey("c");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::EnemyInfo);
    RunFrames(1);
    const GaugeNumberDisplay& gauges = StatusPages().GetStatusDisplay().GetGauges();
    const auto& maximum = gauges.GetHpDigits(true).at(1);
    ASSERT_EQ(maximum.size(), 3U);
    // The ones digit is the last one drawn on the line; a digit's picture is 40 pixels wide, drawn at half size.
    const float digitsEnd = maximum.front().GetPosition().x + 20.0F;
    const auto& caption = gauges.GetCaption(false);
    ASSERT_TRUE(caption.has_value());
    EXPECT_EQ(caption->GetPosition().y, maximum.front().GetPosition().y);
    EXPECT_GE(caption->GetPosition().x - digitsEnd, 10.0F);
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// Whether a light letter or digit covers some pixel of that column between the two heights.
bool InkInColumn(const std::function<engine::Color32(int, int)>& pixel, int x, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
        const engine::Color32 colour = pixel(x, y);
        if (colour.r > 150 && colour.g > 150 && colour.b > 150) {
            return true;
        }
    }
    return false;
}

TEST_F(StatusPagesTest, EachRowsCostCaptionEndsWellBeforeItsFigureHoweverManyDigitsItHas) {
    // The first member knows eight sword arts, which fill its weapon's list past its six lines.
    CharacterRecord::SetListA(0, GameMain::Characters(), {15, 17, 18, 19, 20, 21, 22, 23});
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    ASSERT_EQ(StatusPages().GetCurrentRow(), 0);
    const auto pixel = [this](int x, int y) { return VirtualPixel(x, y); };
    const auto ink = [&](int x, int row) { return InkInColumn(pixel, x, 114 + 40 * row, 140 + 40 * row); };
    auto& actions = ListRegistry::Lists().actions;
    const std::vector<CodedTextRow> kept = actions;
    // Costs doubled thrice reach two digits, doubled six times three.
    constexpr std::array<int, 3> kCostShifts{0, 3, 6};
    constexpr int kCaptionX = 465;
    constexpr int kFiguresRight = 594;
    constexpr int kApart = 6;
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        GameMain::SetLanguage(language);
        for (const int shift : kCostShifts) {
            SCOPED_TRACE("language " + std::to_string(language) + ", costs shifted by " + std::to_string(shift));
            for (const std::shared_ptr<BattleUnit>& unit : GameMain::Preset().AllyUnits) {
                if (unit != nullptr) {
                    unit->_costShift = shift;
                }
            }
            // Without the captions, each row's figure shows where it starts.
            for (CodedTextRow& action : actions) {
                action.fixedText1.clear();
                action.fixedText2.clear();
            }
            RunFrames(1);
            std::array<int, StatusPagesController::Parts::kVisibleRows> figuresLeft{};
            int widest = 0;
            for (int row = 0; row < std::ssize(figuresLeft); ++row) {
                int left = kFiguresRight;
                for (int x = kCaptionX; x <= kFiguresRight; ++x) {
                    left = ink(x, row) ? std::min(left, x) : left;
                }
                figuresLeft.at(static_cast<std::size_t>(row)) = left;
                widest = std::max(widest, kFiguresRight - left);
            }
            EXPECT_GE(widest, shift == kCostShifts.back() ? 30 : 0) << "a figure of three digits";
            actions = kept;
            RunFrames(1);
            for (int row = 0; row < std::ssize(figuresLeft); ++row) {
                const int figure = figuresLeft.at(static_cast<std::size_t>(row));
                bool caption = false;
                for (int x = kCaptionX; x < figure; ++x) {
                    caption = caption || ink(x, row);
                    EXPECT_FALSE(x >= figure - kApart && ink(x, row))
                        << "row " << row << ": the caption reaches " << x << ", its figure starts at " << figure;
                }
                EXPECT_TRUE(caption) << "row " << row << ": no caption";
            }
            Screenshot("battle_cost_captions_" + std::to_string(language) + "_" + std::to_string(shift));
        }
    }
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    EXPECT_EQ(TakeErrorCount(), 0);
}

class FullPartyStatusPagesTest : public StatusPagesTest {
protected:
    FullPartyStatusPagesTest() : StatusPagesTest({0, 1, 2, 3, 4}) {}
};

TEST_F(FullPartyStatusPagesTest, TheCommandListCoversNoMembersNumbers) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    RunFrames(1);
    Screenshot("battle_numbers_full_party");
    ExpectNumbersClearOfTheCommandList(5);
}

/// The first formation of two stands its top member under the list's corner: its numbers go to the figure's right.
TEST_F(StatusPagesTest, TheCommandListCoversNoNumbersOfAPairInItsFirstFormation) {
    ASSERT_EQ(GameMain::Progress()._formation, 29);
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    ExpectNumbersClearOfTheCommandList(2);
}

class TrioStatusPagesTest : public StatusPagesTest {
protected:
    TrioStatusPagesTest() : StatusPagesTest({0, 1, 2}) {}
};

/// So does the first formation of three, whose second member stands there.
TEST_F(TrioStatusPagesTest, TheCommandListCoversNoNumbersOfATrioInItsFirstFormation) {
    ASSERT_EQ(GameMain::Progress()._formation, 24);
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    ExpectNumbersClearOfTheCommandList(3);
}

/// When the list sends one member's numbers to the far side of its figure, the others' go there too, so that the
/// three read alike: the third member's no longer stand left of her while the first two stand right of theirs.
TEST_F(TrioStatusPagesTest, EveryMembersNumbersStandOnTheSameSideOfItsFigure) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    RunFrames(1);
    Screenshot("battle_numbers_trio");
    // The enemy view lays out its copies of the numbers as the stage does.
    PressKey("c");
    ASSERT_TRUE(RunUntil(
        [] {
            const auto& slashes = StatusPages().GetStatusDisplay().GetGauges().GetSeparators(false);
            return slashes.size() >= 3 && slashes[0].GetPosition().x >= 0 && slashes[1].GetPosition().x >= 0 &&
                   slashes[2].GetPosition().x >= 0;
        },
        60));
    for (int position = 0; position < 3; ++position) {
        const engine::Vec2 slash = HpSlash(position);
        const engine::Vec2 figure = Stage()._slotPositions.at(static_cast<std::size_t>(position));
        EXPECT_GT(slash.x, figure.x) << "member " << position << " at " << figure.x << ", its slash at " << slash.x;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StatusPagesTest, ASpellBeyondTheMembersPointsIsRefusedAndTheMemberKeepsItsTurn) {
    // Odile knows four spells; the battle sets her up on its first frame.
    GameMain::Progress()._members[0] = 10;
    GameMain::Progress()._formationSlots = GameMain::Progress()._members;
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    BattleUnit& odile = *GameMain::Preset().AllyUnits[0];
    odile._commandActionId = -1;
    odile.SetPointsB(0);
    PressKey("Left");
    PressKey("Left");
    ASSERT_EQ(StatusPages().GetCurrentRow(), MenuCommandRows::kGearRow);
    const int spell = MenuCommandRows::EntryAt(StatusPages().GetCommandRows(), MenuCommandRows::kGearRow, 0);
    ASSERT_GT(odile.GetActionCostB(spell), 0);
    PressKey("Return");
    EXPECT_EQ(StatusPages().GetState(), StatusPagesState::CommandList) << "no target is asked for";
    EXPECT_EQ(StatusPages().GetMemberIndex(), 0);
    EXPECT_EQ(odile._commandActionId, -1);
    // With the points back, the same spell is taken.
    odile.SetPointsB(odile.GetMaxPointsB());
    PressKey("Return");
    if (StatusPages().GetState() == StatusPagesState::TargetSelect) {
        PressKey("Return");
    }
    EXPECT_EQ(odile._commandActionId, spell);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StatusPagesTest, ARestrictedMemberKeepsOnlyTheFirstEntryOfItsRows) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    RunFrames(2);
    BattleUnit& hero = *GameMain::Preset().AllyUnits[0];
    const int row = StatusPages().GetCurrentRow();
    ASSERT_GE(StatusPages().GetCommandRows().at(static_cast<std::size_t>(row)).size(), 2U)
        << "the weapon's row and a skill";
    hero._commandActionId = -1;
    hero._conditionA = true;
    PressKey("Down");
    ASSERT_EQ(StatusPages().GetCursorColumn(), 1);
    PressKey("Return");
    EXPECT_EQ(StatusPages().GetState(), StatusPagesState::CommandList);
    EXPECT_EQ(hero._commandActionId, -1);
    PressKey("Up");
    PressKey("Return");
    EXPECT_EQ(hero._commandActionId, MenuCommandRows::EntryAt(StatusPages().GetCommandRows(), row, 0));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StatusPagesTest, ARememberedArtThatTheMemberCanNoLongerPayForGivesWayToTheRowsFirstEntry) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    RunFrames(2);
    BattleUnit& hero = *GameMain::Preset().AllyUnits[0];
    const int row = StatusPages().GetCurrentRow();
    // The hero learns Feint, a sword art of two points, and the rows are built anew.
    constexpr int kFeint = 17;
    hero._skillList->Add(kFeint);
    StatusPages().Begin();
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    // The first art of the weapon's row that costs more than one point.
    const auto costOf = [&](int column) {
        const int action = MenuCommandRows::EntryAt(StatusPages().GetCommandRows(), row, column);
        return action == MenuCommandRows::kEmpty
                   ? 0
                   : hero.GetActionCostA(ListRegistry::Lists().actions.at(static_cast<std::size_t>(action)).id);
    };
    int column = 1;
    while (column < 8 && costOf(column) <= 1) {
        ++column;
    }
    const int cost = costOf(column);
    ASSERT_GT(cost, 1) << "the weapon's row and a costly art";
    // The art was the member's last choice; a new round begins with some points left, but fewer than it costs.
    const auto beginTurnWith = [&](int points) {
        hero._commandValue2 = row;
        hero._commandValue1 = column;
        hero._commandValue3 = -1;
        hero.SetPointsA(points);
        StatusPages().Begin();
        ASSERT_TRUE(RunUntil(TakesKeys, 600));
        RunFrames(2);
    };
    beginTurnWith(cost - 1);
    EXPECT_EQ(StatusPages().GetCurrentRow(), row);
    EXPECT_EQ(StatusPages().GetCursorColumn(), 0);
    PressKey("Return");
    EXPECT_NE(StatusPages().GetState(), StatusPagesState::CommandList) << "the plain blow is taken";
    // While the points last, the cursor comes back to the art.
    beginTurnWith(cost);
    EXPECT_EQ(StatusPages().GetCursorColumn(), column);
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// Each member's list opens, round after round, on the entry that member chose last, whoever it is and however many
/// members chose before it.
TEST_F(StatusPagesTest, EveryMembersListReopensOnItsOwnLastChoice) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    std::array<int, 2> chosenRow{-1, -1};
    std::array<int, 2> chosenColumn{-1, -1};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (int member = 0; member < 2; ++member) {
            SCOPED_TRACE("member " + std::to_string(member));
            ASSERT_TRUE(RunUntil(TakesKeys, 1200)) << "in battle " << InBattle();
            RunFrames(2);
            for (const std::shared_ptr<BattleUnit>& enemy : GameMain::Preset().EnemyUnits) {
                if (enemy != nullptr) {
                    enemy->SetMaxHp(9999);
                    enemy->SetHp(9999);
                }
            }
            ASSERT_EQ(StatusPages().GetMemberIndex(), member);
            BattleUnit& unit = *GameMain::Preset().AllyUnits.at(static_cast<std::size_t>(member));
            unit.SetPointsA(unit.GetMaxPointsA());
            const auto m = static_cast<std::size_t>(member);
            if (round == 0) {
                // The last entry of the row that opens: a skill past the plain blow.
                const int row = StatusPages().GetCurrentRow();
                const auto length =
                    std::ranges::count_if(StatusPages().GetCommandRows().at(static_cast<std::size_t>(row)),
                                          [](int entry) { return entry != MenuCommandRows::kEmpty; });
                ASSERT_GE(length, 2) << "a skill past the plain blow";
                while (StatusPages().GetCursorColumn() < length - 1) {
                    PressKey("Down");
                }
                chosenRow.at(m) = row;
                chosenColumn.at(m) = StatusPages().GetCursorColumn();
            } else {
                EXPECT_EQ(StatusPages().GetCurrentRow(), chosenRow.at(m));
                EXPECT_EQ(StatusPages().GetCursorColumn(), chosenColumn.at(m));
            }
            PressKey("Return");
            if (StatusPages().GetState() == StatusPagesState::TargetSelect) {
                PressKey("Return");
            }
            ASSERT_FALSE(StatusPages().GetState() == StatusPagesState::CommandList &&
                         StatusPages().GetMemberIndex() == member)
                << "the entry is taken";
        }
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// The second fixed command takes the party out of the fight: at once while the battle allows it, else a notice
/// says no and any key returns to the list.
TEST_F(StatusPagesTest, TheSecondFixedCommandEndsTheInputAtOnceOnlyWhileTheBattleAllowsIt) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    while (StatusPages().GetCurrentRow() != MenuCommandRows::kFixedRow) {
        PressKey("Right");
    }
    PressKey("Down");
    ASSERT_EQ(StatusPages().GetCursorColumn(), 1);
    GameState::CharacterInactive = false;
    PressKey("Return");
    EXPECT_EQ(StatusPages().GetState(), StatusPagesState::Refused);
    RunFrames(2);
    PressKey("Return");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::CommandList);
    EXPECT_EQ(StatusPages().GetMemberIndex(), 0);

    GameState::CharacterInactive = true;
    PressKey("Return");
    EXPECT_EQ(StatusPages().GetState(), StatusPagesState::Idle) << "no other member is asked";
    EXPECT_EQ(GameMain::Preset().AllyUnits[0]->_commandActionId, MenuCommandRows::kSpecialCommand);
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// A player with a mouse alone turns the member's rows with the buttons beside the list and scrolls a row longer than
/// the six lines that show, and the line at the foot describes the action under the cursor.
TEST_F(StatusPagesTest, TheMouseAloneTurnsTheRowsAndScrollsALongOne) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    BattleUnit& hero = *GameMain::Preset().AllyUnits[0];
    // The hero learns seven sword arts: the weapon's row grows to eight entries.
    for (int art = 17; art <= 23; ++art) {
        hero._skillList->Add(art);
    }
    hero._commandValue2 = -1;
    StatusPages().Begin();
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    RunFrames(2);
    const int row = StatusPages().GetCurrentRow();
    const int length = static_cast<int>(StatusPages().GetCommandRows().at(static_cast<std::size_t>(row)).size());
    ASSERT_GE(length, 8) << "the blow and seven arts";
    const auto clickButton = [this](std::string_view name) {
        const engine::Rect area = InputManager::GetButtonRect(name);
        ASSERT_GT(area.width, 0) << name;
        Click(static_cast<int>(area.x + area.width / 2), static_cast<int>(area.y + area.height / 2));
        RunFrames(1);
    };
    clickButton(MenuPageButtons::kNextName);
    EXPECT_NE(StatusPages().GetCurrentRow(), row);
    clickButton(MenuPageButtons::kPreviousName);
    ASSERT_EQ(StatusPages().GetCurrentRow(), row);
    ASSERT_EQ(StatusPages().GetFirstVisible(), 0);
    // Each scroll moves the window one entry down; the cursor above it comes along, and the window wraps at the end.
    for (int first = 1; first <= length - 6; ++first) {
        clickButton(MenuPageButtons::kScrollName);
        EXPECT_EQ(StatusPages().GetFirstVisible(), first);
        EXPECT_EQ(StatusPages().GetCursorColumn(), first);
    }
    clickButton(MenuPageButtons::kScrollName);
    EXPECT_EQ(StatusPages().GetFirstVisible(), 0);
    EXPECT_EQ(StatusPages().GetCursorColumn(), length - 6) << "the cursor stays where the window still shows it";
    const int action = MenuCommandRows::EntryAt(StatusPages().GetCommandRows(), row, length - 6);
    EXPECT_FALSE(MenuHelpLine::GetActionDescription(action).empty());
    EXPECT_EQ(StatusPages().GetActionHelp().Text(), MenuHelpLine::GetActionDescription(action));
    EXPECT_TRUE(StatusPages().GetActionHelp().IsVisible());
    // The command panel's first borrowed button opens the enemy view.
    clickButton(MenuCommandPanel::kCommandButton3);
    EXPECT_EQ(StatusPages().GetState(), StatusPagesState::EnemyInfo);
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// With the key guide on, the list names the page keys, and the enemy view the key that asks to give the battle up.
TEST_F(StatusPagesTest, TheKeyGuideNamesThePageKeysAndInTheEnemyViewTheLeaveKey) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    // The guide shows only while the player has it on; the battle sets its hints up when it opens the pages.
    GameMain::Options().SetFlag(1);
    StatusPages().Close();
    StatusPages().Open();
    StatusPages().Begin();
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    RunFrames(2);
    const MenuGridPanel& guide = MenuManager::GetInstance().GetGuidePanel();
    ASSERT_NE(guide.GetCell(6), nullptr);
    ASSERT_NE(guide.GetCell(2), nullptr);
    // A hint shows through its label.
    const auto shown = [&guide](int slot) { return guide.GetCell(slot)->GetChildren().back()->IsVisible(); };
    EXPECT_TRUE(shown(6)) << "the page keys beside the list";
    EXPECT_FALSE(shown(2));
    EXPECT_FALSE(MenuManager::GetInstance().GetCommandPanel().GetButton(3)->IsVisible()) << "the guide stands for it";
    PressKey("c");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::EnemyInfo);
    RunFrames(1);
    EXPECT_TRUE(shown(2)) << "the key that asks whether to give up";
    EXPECT_FALSE(shown(6));
    PressKey("Escape");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::CommandList);
    RunFrames(1);
    EXPECT_FALSE(shown(2));
    EXPECT_TRUE(shown(6));
    StatusPages().Close();
    EXPECT_EQ(guide.GetCell(6), nullptr) << "closing clears the guide";
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// Giving the battle up fades the screen out, and the game leaves for its title only once the fade is done and the
/// answer's sound has ended.
TEST_F(StatusPagesTest, ACursorKeyOnARowOfOneEntryMovesNothingAndIsSilent) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    const auto rowLength = [] { return StatusPages().GetCommandRows().at(StatusPages().GetCurrentRow()).size(); };
    for (int turn = 0; turn < 7 && rowLength() != 1; ++turn) {
        PressKey("Right");
    }
    ASSERT_EQ(rowLength(), 1U);
    const MenuHelper helper;
    const std::string cursorSound = helper.GetSePath(17);
    ASSERT_TRUE(RunUntil([&] { return !helper.IsSePlaying(cursorSound); }, 300));
    for (const char* key : {"Down", "Up"}) {
        PressKey(key);
        EXPECT_EQ(StatusPages().GetCursorColumn(), 0) << key;
        EXPECT_FALSE(helper.IsSePlaying(cursorSound)) << key;
    }
    PressKey("Right");
    EXPECT_TRUE(helper.IsSePlaying(cursorSound)) << "the row key still sounds";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StatusPagesTest, GivingUpLeavesOnlyAfterTheFadeAndTheAnswersSound) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    PressKey("c");
    PressKey("c");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::LeaveConfirm);
    PressKey("Up");
    PressKey("Return");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::Leaving);
    const MenuHelper helper;
    const std::string sound = helper.GetSePath(5);
    bool heardAfterFade = false;
    for (int frame = 0; frame < 600 && !GameMain::Flags().resetRequested; ++frame) {
        const bool faded = ScreenManager::IsFadeDone();
        heardAfterFade = heardAfterFade || (faded && helper.IsSePlaying(sound));
        RunFrames(1);
        if (GameMain::Flags().resetRequested) {
            EXPECT_TRUE(faded);
            EXPECT_FALSE(helper.IsSePlaying(sound)) << "frame " << frame;
        }
    }
    EXPECT_TRUE(heardAfterFade) << "the sound outlasts the fade";
    EXPECT_TRUE(GameMain::Flags().resetRequested);
}

/// The developer's view of the target areas paints each one white where it lies.
TEST_F(StatusPagesTest, TheDrawnTargetAreasCoverTheAreasThatTouchesReach) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    MenuTouchAreas areas;
    const std::array<std::string, 11> names{"area_0", "area_1", "area_2", "area_3", "area_4", "area_5",
                                            "area_6", "area_7", "area_8", "area_9", "area_10"};
    int count = 0;
    areas.AddEnemyAreas(count, false, names, MenuTouchAreas::kActiveEnemyAreas);
    const engine::Rect enemy = InputManager::GetButtonRect(names[0]);
    ASSERT_GT(enemy.width, 0);
    RunFrames(1, [&areas] { areas.DrawAreas(); });
    // A corner of the area, clear of the enemy's figure, which stands in front.
    const int x = static_cast<int>(enemy.x) + 2;
    const int y = static_cast<int>(enemy.y) + 2;
    Screenshot("drawn_target_areas");
    EXPECT_TRUE(ColorNear(VirtualPixel(x, y), {255, 255, 255, 255})) << x << ", " << y;
    RunFrames(1);
    EXPECT_FALSE(ColorNear(VirtualPixel(x, y), {255, 255, 255, 255})) << "nothing is painted unasked";
    areas.RemoveAreas(names);
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// The same fight against two enemies.
class StatusPagesTwoEnemiesTest : public ScriptedFightTest {
protected:
    StatusPagesTwoEnemiesTest() { EnterWithParty({0, 1}, {0, 0}); }
};

/// A blow at one enemy reaches the enemies who act this round: its aim starts on the first of them when the last aim
/// stood on an enemy out of reach, and keeps the last aim when it is in reach; the enemy out of reach takes no touch.
TEST_F(StatusPagesTwoEnemiesTest, AnAimAtOneEnemyStartsWhereTheBlowCanReach) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    BattleUnit& idle = GameMain::Preset().EnemyParty.GetMember(0);
    idle._participates = false;
    const int row = StatusPages().GetCurrentRow();
    ASSERT_EQ(
        MenuSelectionHelper::GetActionTargetKind(MenuCommandRows::EntryAt(StatusPages().GetCommandRows(), row, 0)), 0)
        << "the first entry strikes one enemy";
    PressKey("Return");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::TargetSelect);
    EXPECT_EQ(StatusPages().GetTargetCursor(), 1) << "the first enemy sits the round out";
    EXPECT_EQ(InputManager::GetButtonRect("battle_target_0").width, 0) << "and has no area";
    PressKey("Right");
    EXPECT_EQ(StatusPages().GetTargetCursor(), 1) << "the keys reach no further";
    // With both acting, the second member's blow keeps the first one's aim.
    idle._participates = true;
    PressKey("Return");
    ASSERT_TRUE(RunUntil([] { return TakesKeys() && StatusPages().GetMemberIndex() == 1; }, 60));
    PressKey("Return");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::TargetSelect);
    EXPECT_EQ(StatusPages().GetTargetCursor(), 1);
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// The hero carries a second weapon of the kind of the first, in the slot beside it.
class TwoLikeWeaponsStatusPagesTest : public StatusPagesTest {
protected:
    TwoLikeWeaponsStatusPagesTest() : StatusPagesTest({0}) {
        CharacterRecord& hero = GameMain::Character(0);
        hero.Equip(1) = hero.Equip(0);
    }

    /// What the box over the list names, as the next draw shows it.
    std::string PageName() {
        RunFrames(1);
        return StatusPages().GetPageName();
    }
};

TEST_F(TwoLikeWeaponsStatusPagesTest, EachOfTwoPagesOfOneNameShowsItsPlaceAndAPageOfItsOwnNameShowsNone) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    const BattleUnit& hero = *GameMain::Preset().AllyUnits[0];
    ASSERT_EQ(StatusPages().GetCurrentRow(), 0);
    ASSERT_EQ(StatusPagesController::Parts::HelpCategory(hero, 0, 0),
              StatusPagesController::Parts::HelpCategory(hero, 1, 0))
        << "both pages are of one kind";
    const std::string first = PageName();
    PressKey("e");
    ASSERT_EQ(StatusPages().GetCurrentRow(), 1);
    const std::string second = PageName();
    Screenshot("battle_second_like_weapon");
    EXPECT_NE(first, second) << "turning the page shows";
    EXPECT_TRUE(first.ends_with(" (1)")) << first;
    EXPECT_TRUE(second.ends_with(" (2)")) << second;
    // A page that no other shares keeps its plain name.
    for (int turns = 0; turns < 8 && StatusPages().GetCurrentRow() < MenuCommandRows::kBasicRow; ++turns) {
        PressKey("e");
    }
    ASSERT_GE(StatusPages().GetCurrentRow(), MenuCommandRows::kBasicRow);
    EXPECT_EQ(PageName().find(" ("), std::string::npos);
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    PressKey("q");
    while (StatusPages().GetCurrentRow() > 1) {
        PressKey("q");
    }
    const std::string japanese = PageName();
    Screenshot("battle_second_like_weapon_ja");
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    EXPECT_TRUE(japanese.ends_with("（2）")) << japanese;
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// A foe whose name in Japanese begins with a letter of many strokes.
class StatusPagesDenseNameTest : public StatusPagesTest {
protected:
    static constexpr int kFogHexer = 114;
    StatusPagesDenseNameTest() : StatusPagesTest({0}, {kFogHexer}) {
        GameMain::SetLanguage(LanguageSetting::kJapanese);
    }
    ~StatusPagesDenseNameTest() override { GameMain::SetLanguage(LanguageSetting::kEnglish); }
};

TEST_F(StatusPagesDenseNameTest, TheAimedFoesNameKeepsTheGapsBetweenItsStrokes) {
    ASSERT_TRUE(RunUntil(TakesKeys, 600));
    PressKey("Return");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::TargetSelect);
    RunFrames(2);
    Screenshot("battle_target_name_ja");
    // The name stands centred at the top; its light letters are found by their colour, and the share of their box
    // that they fill tells open strokes from letters run together into one blot.
    int left = 960;
    int right = 0;
    int top = 540;
    int bottom = 0;
    const auto light = [](engine::Color32 colour) { return colour.r > 225 && colour.g > 225 && colour.b > 225; };
    for (int y = 15; y < 66; ++y) {
        for (int x = 280; x < 680; ++x) {
            if (light(VirtualPixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    ASSERT_GT(right - left, 60) << "the name is drawn";
    int lit = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            lit += light(VirtualPixel(x, y)) ? 1 : 0;
        }
    }
    const double filled = static_cast<double>(lit) / ((right - left) * (bottom - top));
    EXPECT_LT(filled, 0.5) << "the name's letters fill " << filled << " of their box";
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
