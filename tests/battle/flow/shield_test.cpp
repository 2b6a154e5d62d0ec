/*
 * Runs the shield step of a blow on its own. Each case seats one ally and one enemy, gives the
 * ally's sub-state a guarding bonus, and builds a blow by hand from skill row 0. An ActionSequence
 * that holds just ShieldCheck and End is then played on the ally. The outcome is read back from
 * two places: the blow's own strike count in _coefB, and the caught slot and reaction in the
 * Result record.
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

using ShieldTest = BattleTest;

// With three strikes in the blow, a guard that stops outright takes _coefB from 3 to 0 and ends
// the blow with Reaction6. A softening guard is still recorded as catching it, but leaves all 3
// strikes and lets it go on. The third case keeps stopsOutright true, which shows that a weak
// point overrides even the stronger guard.
TEST_F(ShieldTest, AShieldTriesEveryStrikeOfASeveralStrikeBlow) {
    struct Case {
        const char* name;
        bool stopsOutright;
        bool weakPointFound;
        int strikesLeft;
        bool caught;
        bool goesOn;
    };
    constexpr int kStrikes = 3;
    for (const Case& c : {Case{"a shield that stops blows", true, false, 0, true, false},
                          Case{"a shield that only softens them", false, false, kStrikes, true, true},
                          Case{"a strike at a weak point", true, true, kStrikes, false, true}}) {
        SetUpParty({0});
        SetUpEnemies({0});
        BattleUnit& member = Ally(0);
        UnitSubState& guard = *member._subState;
        guard._hasBonus = true;
        AttributeFlags everything;
        everything.SetFromByte(0xFF);
        // A rate this high catches every strike.
        guard._bonus.Set(5, 200, c.stopsOutright, everything);
        // Bit 0 of the mark is what tells the check that the weak point was found.
        guard._markBits = c.weakPointFound ? 1 : 0;

        auto blow = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Enemy, 0));
        // Blow and guard carry the same full attribute set, so attributes cannot account for a
        // difference between the cases.
        blow->_attributes = everything;
        blow->_coefB = kStrikes;
        blow->_switches[BattleSkill::kShieldFactorHigh] = true;
        ActionSequence sequence;
        sequence.Init();
        sequence.Result = std::make_shared<BattleActionRecord>();
        sequence.Actor = &Enemy(0);
        sequence.Target = &member;
        sequence.Skill = blow;
        sequence.Add(ActionStep::ShieldCheck);
        sequence.Add(ActionStep::End);
        sequence.PlayOnTarget();
        EXPECT_EQ(blow->_coefB, c.strikesLeft) << c.name;
        EXPECT_EQ(sequence.Result->_eventSlotD == member._slotId, c.caught) << c.name;
        EXPECT_EQ(sequence.Result->_reaction == ReactionCode::Reaction6, !c.goesOn) << c.name;
    }
}

TEST_F(ShieldTest, AShieldThatOnlySoftensBlowsCatchesTheKindsOfBlowItIsMadeFor) {
    struct Case {
        const char* name;
        SkillSource source;
        int handler;
        bool caught;
    };
    // A plan's row stores its kind one above the handler's number; an enemy's row too, but its set is of handlers.
    for (const Case& c : {Case{"a plan stored as kind 6", SkillSource::Plan, 5, true},
                          Case{"a plan stored as kind 5", SkillSource::Plan, 4, false},
                          Case{"a technique of kind 6", SkillSource::Ally, 6, true},
                          Case{"a technique of kind 5", SkillSource::Ally, 5, false},
                          Case{"an enemy's blow of kind 34", SkillSource::Enemy, 34, true},
                          Case{"an enemy's blow of kind 13", SkillSource::Enemy, 13, false}}) {
        SetUpParty({0});
        SetUpEnemies({0});
        BattleUnit& member = Ally(0);
        UnitSubState& guard = *member._subState;
        guard._hasBonus = true;
        AttributeFlags everything;
        everything.SetFromByte(0xFF);
        guard._bonus.Set(5, 200, false, everything);

        auto blow = std::make_shared<BattleSkill>(BattleSkill::FromRow(c.source, 0));
        // Replaces the number that came with row 0, so one row serves every case. The handler
        // decides, not the stored kind: a plan stored as kind 6 runs as handler 5 and is caught,
        // while a technique of kind 5 also has handler 5 and is not.
        blow->_linkIndexA = c.handler;
        blow->_attributes = everything;
        blow->_coefB = 1;
        blow->_switches[BattleSkill::kShieldFactorHigh] = true;
        ActionSequence sequence;
        sequence.Init();
        sequence.Result = std::make_shared<BattleActionRecord>();
        sequence.Actor = &Enemy(0);
        sequence.Target = &member;
        sequence.Skill = blow;
        sequence.Attributes = everything;
        sequence.Add(ActionStep::ShieldCheck);
        sequence.Add(ActionStep::End);
        sequence.PlayOnTarget();
        EXPECT_EQ(sequence.Result->_eventSlotD == member._slotId, c.caught) << c.name;
    }
}

}  // namespace
}  // namespace ember::test
