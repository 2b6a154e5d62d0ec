#include <gtest/gtest.h>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/battle_command.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"
#include "menu/command/battle_command_menu.h"
#include "support/command_drill_test.h"

namespace ember::test {
namespace {

using Page = BattleCommandPage;

constexpr int kHunter = 2;
constexpr int kSalve = 1;

/// Bram calls the moves of the drill from behind the line; the hero and Wren take their commands one by one.
class BattleCommandMenuWalkTest : public CommandDrillTest {
protected:
    BattleCommandMenuWalkTest() { EnterTheDrill({kHunter, 0, 1}, 1); }
    /// The member on its page attacks the enemy under the marker.
    void Attack() {
        WaitForPage(Page::MemberCommand, 30);
        PressKey("Return");
        ASSERT_EQ(Menu().GetPage(), Page::MemberTarget);
        PressKey("Return");
    }
};

TEST_F(BattleCommandMenuWalkTest, APartyItemThenEachMemberWithOneBackOnTheWayGivesOneCommandEach) {
    ASSERT_NO_FATAL_FAILURE(HandTheSalveToTheFirstAlly());
    ASSERT_NO_FATAL_FAILURE(ExpectTheMembersPageOnTheTwelfthFrame());
    const int first = Menu().GetSelectedSlot();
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
    EXPECT_EQ(chosen(first), firstAction);
    Attack();
    EXPECT_GE(chosen(second), 0);
    EXPECT_EQ(Menu().GetPage(), Page::Idle);
    EXPECT_EQ(Menu().GetSelection(), (RoundDecision{RoundDecision::kItem, kSalve, first}));
    EXPECT_FALSE(GameMain::Preset().IsInState(&GamePreset::PrepareCommandInput)) << "the round runs";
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
        pageTurns += Menu().GetCategory() != category ? 1 : 0;
    }
    EXPECT_EQ(pageTurns, 0);
    engine::InjectedInput::SetKey("Right", false);
    RunFrames(1);
    PressKey("Right");
    EXPECT_EQ(Menu().GetCategory(), 1) << "a fresh press turns the page";
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
