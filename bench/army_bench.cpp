#include <benchmark/benchmark.h>

#include <memory>

#include "battle/rules/battle_state.h"
#include "battle/rules/battle_tables.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "support/event_engine.h"

namespace ember {
namespace {

/// Two armies of forty, four groups of ten each, that advance in order into each other and fight where they meet.
std::unique_ptr<BattleState> MeetingArmies() {
    auto battle = std::make_unique<BattleState>();
    for (RuleSide side : {RuleSide::A, RuleSide::B}) {
        const bool a = side == RuleSide::A;
        BattleSide& s = battle->SideOf(side);
        s.exitLine = a ? 8 : 200;
        s.frontLimit = a ? 200 : 8;
        s.frontReset = a ? 192 : 12;
        SideRecord& r = s.record;
        r.leaderId = kNoLeader;
        r.attackRollLimit = 30;
        r.holdBonus = 2;
        r.moveRollLimit = 3;
        r.attackFactorLimit = 40;
        r.attackFactorBase = 80;
        r.defenseFactorLimit = 40;
        r.defenseFactorBase = 80;
        r.moveFactorLimit = 20;
        r.moveFactorBase = 90;
        for (int g = 0; g < 4; ++g) {
            CombatantGroup& group = s.groups[static_cast<std::size_t>(g)];
            group.slotCount = 1;
            group.slotIndices[0] = g;
            FormationEntry& entry = s.slots[static_cast<std::size_t>(g)];
            entry.first = 10 * g;
            entry.liveCount = 10;
            for (int k = 0; k < 10; ++k) {
                const int index = 10 * g + k;
                CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
                c = CombatantRecord{};
                c.slot = g;
                c.x = a ? 120 + 16 * g : 70 - 16 * g;
                c.y = 72 + 12 * k;
                c.homeY = c.y;
                c.hp = c.hpMax = 255;
                c.gaugeB = c.gaugeBMax = 50;
                c.gaugeC = c.gaugeCMax = 30;
                c.gaugeD = c.gaugeDMax = 3;
                c.gaugeE = c.gaugeEMax = 255;
                c.attributes = 0xFF;
                c.facing = a ? 1 : 0;
                s.memberIndex[static_cast<std::size_t>(index)] = index;
            }
        }
        s.groupCount = 4;
        s.slotCount = 4;
        s.liveCount = 40;
        s.recordCount = 40;
        battle->requestedAction = 12;
        // Taken up without presentation: the rules alone are measured.
        battle->actionFlags = 0x80;
        battle->PrepareAction(12, SideIndex(side));
    }
    return battle;
}

/// The rules of one battle step for each side of two armies of forty in motion and contact: the contact passes, the
/// terrain passes, the settlements and the orders, nothing drawn.
void RulesStep(benchmark::State& state) {
    std::unique_ptr<BattleState> battle = MeetingArmies();
    int steps = 0;
    for ([[maybe_unused]] auto step : state) {
        if (++steps == 200) {
            state.PauseTiming();
            battle = MeetingArmies();
            steps = 0;
            state.ResumeTiming();
        }
        battle->ContactPassA();
        battle->ContactPassB();
        battle->stepFlags = 1 | 4;
        battle->ApplyTerrainA();
        battle->SettleAndApplyA();
        battle->stepFlags = 1;
        battle->ApplyTerrainA();
        battle->stepFlags = 2 | 4;
        battle->ApplyTerrainB();
        battle->SettleAndApplyB();
        battle->stepFlags = 2;
        battle->ApplyTerrainB();
        benchmark::DoNotOptimize(battle->SideOf(RuleSide::A).combatants.data());
    }
}
BENCHMARK(RulesStep)->Name("Rules/ArmyStep")->Unit(benchmark::kMicrosecond);

/// The reed causeway's own script and the marsh bandits' troop script over the two armies of forty.
std::unique_ptr<BattleState> MeetingArmiesWithScripts() {
    constexpr int kCausewayRecord = 2;
    constexpr int kMarshBandits = 17;
    std::unique_ptr<BattleState> battle = MeetingArmies();
    const BattleTableData& tables = BattleTables::Data();
    battle->battleRecordOffset = tables.battleRecordOffsets[kCausewayRecord];
    const TroopPattern& troop = tables.troopPatterns[kMarshBandits];
    SideRecord& b = battle->SideOf(RuleSide::B).record;
    b.scriptAddress = troop.scriptAddress;
    for (std::size_t place = 0; place < kActionPlaces; ++place) {
        b.actionList[place] = troop.actions[place];
        b.actionUses[place] = kEmptyAction;
    }
    return battle;
}

/// A frame of the rules of an army battle whose eighty combatants march and fight: the timers, the battle's own
/// script, the enemy troop's script, both sides' contact passes, terrain passes, settlements and orders.
void UpdateArmyRules(benchmark::State& state) {
    test::RegisterEventEngine();
    GameMain::NewGame();
    std::unique_ptr<BattleState> battle = MeetingArmiesWithScripts();
    int frames = 0;
    for ([[maybe_unused]] auto frame : state) {
        if (++frames == 200) {
            state.PauseTiming();
            battle = MeetingArmiesWithScripts();
            frames = 0;
            state.ResumeTiming();
        }
        battle->TickTimers();
        battle->RunBattleScript();
        battle->RunTroopScript();
        battle->ContactPassA();
        battle->ContactPassB();
        battle->stepFlags = 1 | 4;
        battle->ApplyTerrainA();
        battle->SettleAndApplyA();
        battle->stepFlags = 2 | 4;
        battle->ApplyTerrainB();
        battle->SettleAndApplyB();
        benchmark::DoNotOptimize(battle->SideOf(RuleSide::A).combatants.data());
    }
    if (GameMain::Progress()._progressValues[BattleState::kOutcomeValue] != 0) {
        state.SetLabel("a battle was decided");
    }
    GameMain::ClearRegistry();
}
BENCHMARK(UpdateArmyRules)->Name("Update/ArmyRules")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ember
