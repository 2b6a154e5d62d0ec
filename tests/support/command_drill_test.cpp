/*
 * Puts a chosen party into the scripted fight and walks the battle command menu by key presses.
 * EnterTheDrill rebuilds the party, bag and enemy layout in the game's global state and then
 * enters the battle flow, so it comes before the other helpers. The event battle code outlives the
 * test, so the destructor clears it.
 */
#include "support/command_drill_test.h"

#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember::test {
namespace {

/// The fight that the drill's code starts.
constexpr int kDrill = 255;
/// A salve, which the party hands to one ally.
constexpr int kSalve = 1;

}  // namespace

CommandDrillTest::~CommandDrillTest() {
    GameState::EventBattleCode = 0;
}

void CommandDrillTest::EnterTheDrill(std::initializer_list<int> party, int salves, int enemies) {
    BootIdle();
    // Drops the errors reported up to here, so that EngineTest's destructor does not count them.
    TakeErrorCount();
    ProgressRecord& progress = GameMain::Progress();
    progress._members.fill(kNoCharacter);
    progress._formationSlots.fill(kNoCharacter);
    progress._memberCount = 0;
    for (const int character : party) {
        progress.AddMember(character);
    }
    // The formation follows from the member count, so it is chosen after the last AddMember.
    progress._formation = ProgressRecord::GetFormationForCount(progress._memberCount);
    for (int salve = 0; salve < salves; ++salve) {
        progress.AddItem(kSalve);
    }
    GameState::FormationIndex = 0;
    GameState::EnemySlotPlaces = MasterData::EncounterFormations[0];
    GameState::EnemyEntries.clear();
    for (int place = 0; place < enemies; ++place) {
        // `enemies` must not exceed the places of the layout, since each one indexes into it.
        const EncounterSlot& slot = GameState::EnemySlotPlaces[static_cast<std::size_t>(place)];
        GameState::EnemyEntries.push_back({0, slot.Column, slot.Row});
    }
    GameState::EventBattleCode = kDrill;
    GameMain::SetState(MainState::Field);
    GameMain::EnterBattleFlow(battle_origins::kScripted);
}

void CommandDrillTest::HandTheSalveToTheFirstAlly() {
    WaitForPage(BattleCommandPage::PartyCommand);
    PressKey("Right");
    ASSERT_EQ(Menu().GetCategory(), 1) << "the items";
    PressKey("Return");
    ASSERT_EQ(Menu().GetPage(), BattleCommandPage::PartyCommandTarget);
    PressKey("Return");
}

// Counts from the moment of the call: one frame run beforehand would have the page open within the
// eleven.
void CommandDrillTest::ExpectTheMembersPageOnTheTwelfthFrame() {
    ASSERT_EQ(Menu().GetPage(), BattleCommandPage::MemberStepIn);
    RunFrames(11);
    EXPECT_EQ(Menu().GetPage(), BattleCommandPage::MemberStepIn);
    RunFrames(1);
    ASSERT_EQ(Menu().GetPage(), BattleCommandPage::MemberCommand);
}

}  // namespace ember::test
