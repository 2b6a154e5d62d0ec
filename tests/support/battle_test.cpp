/*
 * Gives a test a newly started game with a fixed random seed, sets up units without running a
 * fight, resolves single commands and renders the resulting scenes as text. The state is global,
 * so the constructor builds it afresh and the destructor clears it again. Party and enemies are
 * set up before a command is resolved, because the resolver works on them.
 */
#include "support/battle_test.h"

#include <sstream>

#include "battle/action/action_resolver.h"
#include "battle/flow/queued_action.h"
#include "core/util/game_util.h"
#include "data/battle/scene_request.h"
#include "data/master/master_data.h"
#include "support/battle_setup.h"
#include "support/event_engine.h"

namespace ember::test {

BattleTest::BattleTest() {
    StartAgain(1);
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    GameState::BattleOrigin = battle_origins::kFieldContact;
}

// The seed is set before NewGame, so that random numbers drawn while it starts repeat as well.
void BattleTest::StartAgain(int seed) {
    GameMain::ClearRegistry();
    GameUtil::Seed(seed);
    GameState::Reset();
    RegisterEventEngine();
    GameMain::NewGame();
    GameState::ActionSubjectIndex = -1;
}

bool BattleTest::ResolveCommand(const BattleCommand& command, std::shared_ptr<BattleSkill> skill) {
    GamePreset& preset = GameMain::Preset();
    ActionResolver resolver;
    resolver.Init();
    resolver.BuildHandlerTable();
    resolver.SetParties(preset.AllParty, preset.AllyParty, preset.EnemyParty);
    resolver.SetCommand(QueuedAction::From(command, std::move(skill)));
    // Drops the scenes of an earlier command, so that DescribeScenes shows those of this one
    // alone.
    GameState::SceneParticipants.clear();
    resolver.Resolve();
    return !resolver.Cancelled;
}

BattleTest::~BattleTest() {
    GameState::Reset();
    GameMain::ClearRegistry();
}

void BattleTest::SetUpParty(const std::vector<int>& characters) {
    ArrangeParty(characters);
    const ProgressRecord& progress = GameMain::Progress();
    GameState::ScenarioStep = progress._memberCount;

    for (int position = 0; position < progress._memberCount; ++position) {
        BattleUnit& ally = Ally(position);
        ally._resistance.Load(progress._formation, position);
        ally.SetupFromMember(GameMain::Character(characters[position]));
        // A member placed outside the front line is set up too, but does not take part.
        ally._participates = MasterData::FormationGrid[progress._formation][position].IsFrontLine();
        GameState::PositionMarks[position] = true;
    }
}

void BattleTest::SetUpEnemies(const std::vector<int>& enemyIds, int layout) {
    ArrangeEnemies(enemyIds, layout);
    SetUpEncounter();
}

void BattleTest::SetUpEncounter() {
    for (int position = 0; position < std::ssize(GameState::EnemyEntries); ++position) {
        Enemy(position).SetupFromEnemy(GameState::EnemyEntries[position].KindId);
        Enemy(position)._participates = true;
        GameState::PositionEnabled[position] = true;
    }
    // Comes after the loop, when the enemies have been set up.
    Battle().EnemyParty.ApplyFormation();
}

std::string BattleTest::DescribeScenes() {
    std::ostringstream text;
    for (const auto& scene : GameState::SceneParticipants) {
        // A scene of kind 2 and code 5 that gives slot 0 the value 30 reads "2:5:0=30,;".
        // _targetValues must hold a value for each slot.
        text << static_cast<int>(scene->_kind) << ':' << scene->_code << ':';
        for (std::size_t i = 0; i < scene->_targetSlots.size(); ++i) {
            text << scene->_targetSlots[i] << '=' << scene->_targetValues[i] << ',';
        }
        text << ';';
    }
    return text.str();
}

}  // namespace ember::test
