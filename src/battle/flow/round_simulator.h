#pragma once

#include <memory>
#include <span>
#include <vector>

#include "data/battle/battle_command.h"

namespace ember {

class BattleUnit;
class ProgressRecord;
struct SceneRequest;

/// Fights a round the quick way, for battles that are only shown: every blow does damage from a fixed range, at once,
/// and leaves a scene for the stage. The round's scenes replace `GameState::SceneParticipants`.
class RoundSimulator {
public:
    static RoundSimulator& GetInstance();

    /// The rows of allies and enemies, by position; they must outlive the simulator's use.
    void Init(std::span<std::shared_ptr<BattleUnit>> allies, std::span<std::shared_ptr<BattleUnit>> enemies,
              ProgressRecord& progress);
    void Run();
    void SimulateRound();
    /// The hero in reserve decides; the others attack by themselves.
    void SimulateDirectedRound(int memberCount, int enemyCount);
    /// Each command of the list becomes a blow.
    void SimulateCommandRound(int memberCount, int enemyCount);

private:
    void HitEnemy(SceneRequest& scene, int position, int targetSlot, int amount);
    void HitMember(SceneRequest& scene, int position, int amount);
    /// A foe for a blow aimed at `slot`: the first of the random picks that still stands.
    int PickStandingEnemy(int slot, int enemyCount) const;
    void ApplyPlanDecision(const RoundDecision& decision, int enemyCount);
    void ApplyItemDecision(const RoundDecision& decision, int last, int enemyCount);

    ProgressRecord* _progress = nullptr;
    std::span<std::shared_ptr<BattleUnit>> _allies;
    std::span<std::shared_ptr<BattleUnit>> _enemies;
    std::vector<BattleCommand> _commands;
    std::vector<RoundDecision> _decisions;
    std::vector<RoundTactic> _tactics;
    std::vector<std::shared_ptr<SceneRequest>> _results;
};

}  // namespace ember
