#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/battle_command.h"
#include "data/battle/game_state.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"

namespace ember::test {

/// Gives each test a new game in English, with the shipped tables, a fixed seed and twenty vacant units. Nothing is
/// drawn and no window opens.
///
///     SetUpParty({0, 1, 2});
///     SetUpEnemies({0, 0});
///     Enemy(1).TakeHpDamage(30);
class BattleTest : public ::testing::Test {
public:
    /// A new game with nothing of the last one left: no services but the event engine, the random numbers seeded,
    /// and no battle.
    static void StartAgain(int seed);
    /// What the stage would be shown of `GameState::SceneParticipants`, as text, so that two fights can be compared.
    static std::string DescribeScenes();
    /// Resolves one command on its own, as the round would, and leaves what the stage is to show of it in
    /// `GameState::SceneParticipants`. False when the resolver cancelled it.
    static bool ResolveCommand(const BattleCommand& command, std::shared_ptr<BattleSkill> skill);

protected:
    BattleTest();
    ~BattleTest() override;

    /// Makes these characters (up to five) the party, in its plain formation, and sets their units up from their
    /// records. Change `GameMain::Character(n)` first to give them something else.
    static void SetUpParty(const std::vector<int>& characters);
    /// Sets these enemies (up to five) up in one of the enemy layouts.
    static void SetUpEnemies(const std::vector<int>& enemyIds, int layout = 0);
    /// Sets up whatever an `EncounterBuilder` has left in `GameState`.
    static void SetUpEncounter();

    static GamePreset& Battle() { return GameMain::Preset(); }
    static BattleUnit& Ally(int position) { return Battle().AllyParty.GetMember(position); }
    static BattleUnit& Enemy(int position) { return Battle().EnemyParty.GetMember(position); }
};

}  // namespace ember::test
