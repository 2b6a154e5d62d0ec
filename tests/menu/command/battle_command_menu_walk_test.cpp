#include <gtest/gtest.h>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/battle_command.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "menu/command/battle_command_menu.h"
#include "support/game_test.h"

namespace ember::test {
namespace {

using Page = BattleCommandPage;

constexpr int kHunter = 2;
constexpr int kDrill = 255;
constexpr int kSalve = 1;

/// Bram calls the moves of the drill from behind the line; the hero and Wren take their commands one by one.
class BattleCommandMenuWalkTest : public GameTest {
protected:
    BattleCommandMenuWalkTest() {
        BootIdle();
        TakeErrorCount();
        ProgressRecord& progress = GameMain::Progress();
        progress._members.fill(kNoCharacter);
        progress._formationSlots.fill(kNoCharacter);
        progress._memberCount = 0;
        for (const int character : {kHunter, 0, 1}) {
            progress.AddMember(character);
        }
        progress._formation = ProgressRecord::GetFormationForCount(progress._memberCount);
        progress.AddItem(kSalve);
        GameState::FormationIndex = 0;
        GameState::EnemySlotPlaces = MasterData::EncounterFormations[0];
        const EncounterSlot& slot = GameState::EnemySlotPlaces[0];
        GameState::EnemyEntries = {{0, slot.Column, slot.Row}};
        GameState::EventBattleCode = kDrill;
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
    }

    static BattleCommandMenu& Menu() { return GameMain::Preset().CommandMenu(); }
    static bool OnPage(Page page) {
        return GameMain::State() == MainState::Battle &&
               GameMain::Preset().IsInState(&GamePreset::PrepareCommandInput) && Menu().GetPage() == page;
    }
    void WaitForPage(Page page, int frames = 600) {
        ASSERT_TRUE(RunUntil([page] { return OnPage(page); }, frames)) << "page " << static_cast<int>(Menu().GetPage());
    }
    /// The member on its page attacks the enemy under the marker.
    void Attack() {
        WaitForPage(Page::MemberCommand, 30);
        PressKey("Return");
        ASSERT_EQ(Menu().GetPage(), Page::MemberTarget);
        PressKey("Return");
    }
};

TEST_F(BattleCommandMenuWalkTest, APartyItemThenEachMemberWithOneBackOnTheWayGivesOneCommandEach) {
    WaitForPage(Page::PartyCommand);
    PressKey("Right");
    ASSERT_EQ(Menu().GetCategory(), 1);
    PressKey("Return");
    ASSERT_EQ(Menu().GetPage(), Page::PartyCommandTarget);
    PressKey("Return");
    // The first member's page opens on the twelfth frame after the member start.
    ASSERT_EQ(Menu().GetPage(), Page::MemberStepIn);
    RunFrames(11);
    EXPECT_EQ(Menu().GetPage(), Page::MemberStepIn);
    RunFrames(1);
    ASSERT_EQ(Menu().GetPage(), Page::MemberCommand);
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

}  // namespace
}  // namespace ember::test
