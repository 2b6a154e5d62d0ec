/*
 * Plays one step of an action sequence against a party member and compares two ways to miss: a
 * target out of sight, and a strike rate too low to land. Both give the same result record, but
 * only the second clears the target's mark bits.
 */
#include <memory>

#include "battle/action/action_sequence.h"
#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "battle/units/unit_sub_state.h"
#include "data/battle/battle_action_record.h"
#include "support/battle_test.h"

namespace ember::test {
namespace {

using HitCheckTest = BattleTest;

TEST_F(HitCheckTest, OnlyAMissOfTheRollsMakesTheTargetForgetItsWeakPoint) {
    struct Case {
        const char* name;
        bool outOfSight;
        ActionStep check;
        bool weakPointKept;
    };
    for (const Case& c : {Case{"a blow at a unit out of sight", true, ActionStep::HitCheck, true},
                          Case{"a blow whose every strike misses", false, ActionStep::HitRateA, false}}) {
        SetUpParty({0});
        SetUpEnemies({0});
        BattleUnit& member = Ally(0);
        member._isUntargetable = c.outOfSight;
        // Set beforehand, since a mark that started at zero could not show whether the step kept
        // or cleared it.
        member._subState->_markBits = 1;

        auto blow = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, 1));
        blow->_linkIndexA = 0;
        blow->_paramG = 0;
        blow->_coefB = 1;
        // No roll lands at a rate this low.
        blow->_code = -1000;
        ActionSequence sequence;
        sequence.Init();
        sequence.Result = std::make_shared<BattleActionRecord>();
        sequence.Actor = &Enemy(0);
        sequence.Target = &member;
        sequence.Skill = blow;
        // The checked step stands alone before the end, so the record and the mark show its effect
        // only.
        sequence.Add(c.check);
        sequence.Add(ActionStep::End);
        sequence.PlayOnTarget();
        // These two expectations hold in both cases; only the mark below tells them apart.
        EXPECT_TRUE(sequence.Result->_markA) << c.name << " misses";
        EXPECT_FALSE(sequence.Result->_hit) << c.name;
        EXPECT_EQ(member._subState->_markBits != 0, c.weakPointKept) << c.name;
    }
}

}  // namespace
}  // namespace ember::test
