// The order that an effect's result prepares, for the side that the effect names.

#include <gtest/gtest.h>

#include "battle/rules/combat_fixture.h"

namespace ember {
namespace {

using test::CombatTest;

TEST_F(CombatTest, AnEffectsResultPreparesItsOrderForTheSideItNamesInItsOwnNumbering) {
    AddGroup(RuleSide::A, {{150, 100}, {150, 120}});
    AddGroup(RuleSide::B, {{60, 100}, {60, 120}});
    state->PrepareActionFromEffect(12, EffectSide::A);
    EXPECT_EQ(state->requestedAction, 12);
    EXPECT_EQ(state->requestedActionIndex, 12);
    EXPECT_EQ(SideA().action, 12) << "effect side 1 is side A";
    EXPECT_NE(SideB().action, 12);
    state->PrepareActionFromEffect(12, EffectSide::B);
    EXPECT_EQ(SideB().action, 12);
}

}  // namespace
}  // namespace ember
