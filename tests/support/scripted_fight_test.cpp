/*
 * Both ways into the fight boot, arrange the party before the enemies, and enter the battle flow
 * from the field state.
 */
#include "support/scripted_fight_test.h"

#include "data/battle/game_state.h"
#include "support/battle_setup.h"

namespace ember::test {

void ScriptedFightTest::EnterWithParty(const std::vector<int>& characters, const std::vector<int>& enemies) {
    BootIdle();
    TakeErrorCount();
    ArrangeParty(characters);
    ArrangeEnemies(enemies);
    GameMain::SetState(MainState::Field);
    GameMain::EnterBattleFlow(battle_origins::kScripted);
}

void ScriptedFightTest::EnterWithHeroInReserve(const std::vector<int>& characters, const std::vector<int>& enemies,
                                               const std::function<void(ProgressRecord&)>& stock) {
    BootIdle();
    TakeErrorCount();
    ArrangeHeroInReserve(characters);
    // The default `stock` is an empty function and would throw if called. It runs after the party
    // is arranged and before the fight starts.
    if (stock) {
        stock(GameMain::Progress());
    }
    ArrangeEnemies(enemies);
    GameMain::SetState(MainState::Field);
    GameMain::EnterBattleFlow(battle_origins::kScripted);
}

}  // namespace ember::test
