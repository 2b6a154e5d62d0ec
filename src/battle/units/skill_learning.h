#pragma once

namespace ember {

class BattleUnit;

/// The flashes of insight by which the party learns actions in the middle of a battle. In each, `reference` is the
/// rank of the opponent: the higher it is against the action's difficulty, the better the chance.
struct SkillLearning {
    /// No more actions than this are learned in one battle.
    static constexpr int kMostPerBattle = 8;

    /// Without `eased`, any chance at all is one in 256. `firstRow` is for those who devote themselves to weapons.
    static bool RollChance(bool eased, bool firstRow, int value, int reference);

    /// While performing an action with the weapon in that slot. Gives the action learned, or -1.
    static int LearnFromAction(int actionId, int slot, BattleUnit& unit, int reference);
    /// The same, but only for what the weapon itself grants, which needs no place in the unit's list.
    static int LearnGrantedFromAction(int actionId, int slot, BattleUnit& unit, int reference);
    /// From being hit with an enemy's skill. Gives the action learned, or -1.
    static int LearnFromEntry(int enemySkill, BattleUnit& unit, int reference);
    /// A plan that the party could perform in this formation and does not know yet, or -1. The caller records it.
    static int TryLearnLineupPlan(int formation, int reference);
};

/// Using a technique may master it, so that anybody in the party can be taught it.
struct ActionUnlock {
    /// Adds it to `GameState::IdList` on success.
    static bool TryUnlock(int actionId, int cost, bool boosted);
    static bool RollUnlockChance(int cost, bool boosted);
};

}  // namespace ember
