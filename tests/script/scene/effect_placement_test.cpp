// Which side an action plays on, which effect objects belong to it, and where its effects go about the target.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/id_name_table.h"
#include "script/scene/action_type_helper.h"
#include "script/scene/command_args.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_script_table.h"
#include "script/scene/scene_stage.h"
#include "support/game_test.h"

namespace ember {
namespace {

/// Four enemies of known picture sizes: 64 x 56, 88 x 64, 128 x 136 and 40 x 40.
class EffectPlacementTest : public ::testing::Test {
protected:
    // Slots 10 to 13 stand for these entries in order, so target 12 is the enemy of 128 x 136.
    // Slots below 10 are members and have no entry here.
    EffectPlacementTest() {
        GameState::EnemyEntries = {{0}, {3}, {92}, {16}};
        GameState::EventCode9Or10 = false;
    }
    // Both values are static, so they are cleared for the tests that follow, even when a check has
    // failed.
    ~EffectPlacementTest() override {
        GameState::EnemyEntries.clear();
        GameState::EventCode9Or10 = false;
    }

    static SceneRequest Request(SceneKind kind, int code, int actor, int target) {
        SceneRequest request;
        request._kind = kind;
        request._code = code;
        request._actorSlots = {actor};
        request._targetSlots = {target};
        return request;
    }

    // The actor is fixed at member 0, so the cases differ only in kind, code, target and key.
    EffectPlacement Build(SceneKind kind, int code, int target, std::string_view key = "") const {
        return EffectPlacementHelper::BuildResult(_stage, Request(kind, code, 0, target), key);
    }

    SceneStage _stage;
};

// One action with the layout and the two bands it should get; -1 stands for a layout or band that
// is not set.
struct BandCase {
    SceneKind kind;
    int code;
    int target;
    int layout;
    int bandA;
    int bandB;
};

TEST_F(EffectPlacementTest, EachLayoutChoosesItsBandsByTheFirstTargetsSize) {
    // Kind and code together choose the layout, and the target's size then chooses the bands. For
    // code 44 the widths 64, 88 and 128 give bands 0, 1 and 2. Layout 4 goes by the width on the
    // stage, which is 2.25 times the picture: 64 becomes 144 and 88 becomes 198. The two bands may
    // differ, as for code 55 on target 10, which gets 2 and 1.
    const BandCase cases[] = {
        {SceneKind::AllySkill, 44, 10, 0, 0, 0},      // width 64 is still the first band
        {SceneKind::AllySkill, 44, 11, 0, 1, 1},      //
        {SceneKind::AllySkill, 44, 12, 0, 2, 2},      //
        {SceneKind::AllySkill, 44, 2, 0, 0, 0},       // an ally reads no table
        {SceneKind::AllySkill, 55, 13, 1, 0, 0},      // within enemy 71's size
        {SceneKind::AllySkill, 55, 10, 1, 2, 1},      //
        {SceneKind::AllySkill, 55, 12, 1, 4, 2},      // beyond enemy 141's in both directions
        {SceneKind::AllySkill, 49, 10, 3, 1, 1},      //
        {SceneKind::AllySkill, 81, 11, 5, 0, 1},      //
        {SceneKind::AllySkill, 137, 11, 6, 0, 0},     // not 65 high
        {SceneKind::AllySkill, 137, 12, 6, 1, 1},     //
        {SceneKind::Plan, 1, 10, 4, 0, 0},            // 144 pixels wide on the stage
        {SceneKind::Plan, 7, 11, 4, 1, 1},            // 198
        {SceneKind::Plan, 3, 12, 7, 0, -1},           // the second band stays unset
        {SceneKind::Plan, 22, 10, 8, 0, 0},           //
        {SceneKind::Plan, 36, 11, 8, 1, 1},           //
        {SceneKind::Plan, 22, 12, 8, 2, 2},           //
        {SceneKind::AllySkill, 50, 10, -1, -1, -1},   // no rule for the code
        {SceneKind::EnemySkill, 44, 10, -1, -1, -1},  // nor for the enemies' table
    };
    for (const BandCase& c : cases) {
        const EffectPlacement placement = Build(c.kind, c.code, c.target);
        EXPECT_EQ(placement._layout, c.layout) << c.code << " on " << c.target;
        EXPECT_EQ(placement._bandA, c.bandA) << c.code << " on " << c.target;
        EXPECT_EQ(placement._bandB, c.bandB) << c.code << " on " << c.target;
    }
}

TEST_F(EffectPlacementTest, OffsetsAndScaleFollowTheBandAndTheKey) {
    // Target 11 is 88 wide and falls in band 1, whose two offsets are read here.
    EffectPlacement placement = Build(SceneKind::AllySkill, 44, 11);
    EXPECT_EQ(placement._offsetA, engine::Vec2(160, 15));
    EXPECT_EQ(placement._offsetB, engine::Vec2(-150, -20));
    placement = Build(SceneKind::AllySkill, 49, 3);
    EXPECT_EQ(placement._offsetA, engine::Vec2(118, -3));
    EXPECT_EQ(placement._offsetB, engine::Vec2(-122, -3));
    // This layout answers a large target with a scale of 2 and leaves the offset at zero.
    placement = Build(SceneKind::AllySkill, 81, 12);
    EXPECT_EQ(placement._scale, engine::Vec2(2, 2));
    EXPECT_EQ(placement._offsetA, engine::Vec2(0, 0));

    // The flip key negates y and keeps x: (80, 95) becomes (80, -95), and (-75, -75) becomes (-75,
    // 75).
    placement = Build(SceneKind::Plan, 1, 2, EffectPlacementHelper::kFlipKey);
    EXPECT_EQ(placement._offsetA, engine::Vec2(80, -95));
    EXPECT_EQ(placement._offsetB, engine::Vec2(-75, 75));
    placement = Build(SceneKind::Plan, 1, 2, "other");
    EXPECT_EQ(placement._offsetA, engine::Vec2(80, 95));
    EXPECT_EQ(placement._offsetB, engine::Vec2(-75, -75));

    EXPECT_EQ(Build(SceneKind::Plan, 3, 10)._offsetA, engine::Vec2(0, 0));
    placement = Build(SceneKind::Plan, 3, 10, EffectPlacementHelper::kPointKeys[1]);
    EXPECT_EQ(placement._offsetA, engine::Vec2(-133, -77));
    EXPECT_EQ(placement._offsetB, engine::Vec2(-6, 145));
    // The keys chain together: the second offset of key 1, (-6, 145), is the first offset of key
    // 2.
    placement = Build(SceneKind::Plan, 3, 10, EffectPlacementHelper::kPointKeys[2]);
    EXPECT_EQ(placement._offsetA, engine::Vec2(-6, 145));
    EXPECT_EQ(placement._offsetB, engine::Vec2(116, -77));
}

TEST_F(EffectPlacementTest, TheLargeEnemyLayoutPutsWideEnemiesInTheLastBand) {
    // The fixture's destructor takes the flag back.
    GameState::EventCode9Or10 = true;
    // Slot 13 holds the smallest enemy, 40 x 40, and still gets the last band, so this rule
    // ignores the size while the flag is set.
    EXPECT_EQ(Build(SceneKind::AllySkill, 137, 13)._bandA, 2) << "whatever its size";
    EXPECT_EQ(Build(SceneKind::AllySkill, 137, 1)._bandA, 0);
    EXPECT_EQ(Build(SceneKind::Plan, 1, 10)._bandA, 0) << "a narrow slot stays in the first band";
    // At 198 on the stage this slot was in band 1 without the flag and moves to band 2 with it.
    EXPECT_EQ(Build(SceneKind::Plan, 1, 11)._bandA, 2);
    // A width of 184.9 is still narrow even with the flag set; slot 11 at 198 is not.
    EXPECT_EQ(EffectPlacementHelper::ClassifySlotWidth(184.9F), 0);
}

TEST_F(EffectPlacementTest, ARuleThatReadsATargetNeedsOne) {
    SceneRequest request = Request(SceneKind::AllySkill, 44, 0, 10);
    request._targetSlots.clear();
    // Code 44 has to read the first target, and an empty list makes that an exception rather than
    // a default placement.
    EXPECT_THROW(EffectPlacementHelper::BuildResult(_stage, request, ""), std::out_of_range);
    // Code 50 has no rule, so the same empty list is never read and the result simply stays unset.
    request._code = 50;
    EXPECT_EQ(EffectPlacementHelper::BuildResult(_stage, request, "")._layout, -1);
}

TEST(EffectObjectRules, OnlyAMembersListedSkillOnAMemberOwnsItsEffectObject) {
    EXPECT_TRUE(EffectObjectRules::MatchesSkill(94, 5));
    EXPECT_TRUE(EffectObjectRules::MatchesSkill(19, 53));
    // The two numbers count as a pair: 19 goes with 53 and 5 goes with 94, but 19 and 5 do not
    // belong together.
    EXPECT_FALSE(EffectObjectRules::MatchesSkill(19, 5));
    EXPECT_FALSE(EffectObjectRules::MatchesSkill(24, 55)) << "that pair has its own test only";
    EXPECT_TRUE(EffectObjectRules::IsSkill24Effect55(24, 55));

    SceneRequest request;
    request._kind = SceneKind::AllySkill;
    request._code = 5;
    request._actorSlots = {1};
    request._targetSlots = {2};
    // This request meets all the conditions. The steps below spoil one at a time and restore it
    // before the next, so each refusal has a single cause.
    EXPECT_TRUE(EffectObjectRules::AppliesTo(request, 5));
    request._targetSlots = {10};
    EXPECT_FALSE(EffectObjectRules::AppliesTo(request, 5)) << "aimed at an enemy";
    request._targetSlots = {2};
    request._kind = SceneKind::EnemySkill;
    EXPECT_FALSE(EffectObjectRules::AppliesTo(request, 5));
    request._kind = SceneKind::AllySkill;
    request._actorSlots.clear();
    // An empty actor list gives false here and does not throw.
    EXPECT_FALSE(EffectObjectRules::IsAllySkillOnAlly(request)) << "without an actor";
}

TEST(ActionTypeHelper, TheFacingScaleMirrorsForAMember) {
    SceneRequest request;
    // Slots 9 and 10 lie on either side of the border between members and enemies. Only x changes
    // sign; the size stays 2.25 on both axes.
    request._actorSlots = {9};
    EXPECT_EQ(ActionTypeHelper::GetFacingScale(request), engine::Vec2(-2.25F, 2.25F));
    request._actorSlots = {10};
    EXPECT_EQ(ActionTypeHelper::GetFacingScale(request), engine::Vec2(2.25F, 2.25F));
    request._kind = SceneKind::Plan;
    request._targetSlots = {12};
    EXPECT_FALSE(ActionTypeHelper::MatchesRule(request));
    request._kind = SceneKind::AllySkill;
    request._code = 59;
    EXPECT_FALSE(ActionTypeHelper::MatchesRule(request)) << "a listed skill aimed at an enemy";
    // Only the target changes, from enemy 12 to member 3, and the answer turns to true. The actor
    // is still slot 10, so the rule does not ask who acts.
    request._targetSlots = {3};
    EXPECT_TRUE(ActionTypeHelper::MatchesRule(request));
}

/// The party's shipped scenes, read by skill: each skill's commands over all the scripts that show it.
class ShippedSameSideTest : public test::GameTest {
protected:
    ShippedSameSideTest() { BootIdle(); }

    // One kind of scene command that counts as turning, with the effects for which it does so.
    struct Part {
        std::string_view command;
        int effectField;  ///< The argument field that names the effect, or -1 where any effect turns.
        std::vector<int> effects;
    };

    static bool Turns(const SceneCellCommand& command, const Part& part) {
        const std::string_view name = command.name;
        // A command may carry a prefix that ends in an underscore. Requiring that underscore keeps
        // a longer name that merely ends in the same letters from matching, and ThrowShotLow does
        // not count as ThrowShot, so it needs its own row.
        const std::string suffix = "_" + std::string(part.command);
        if (name != part.command && !name.ends_with(suffix)) {
            return false;
        }
        // Settled before the arguments are parsed, since -1 is no field that could be read.
        if (part.effectField < 0) {
            return true;
        }
        const CommandArgs args(command.name, command.argument);
        // IsInt comes first so that Int is asked only for a field that holds a number; a word or a
        // missing field counts as no match.
        return args.IsInt(part.effectField) &&
               std::ranges::find(part.effects, args.Int(part.effectField)) != part.effects.end();
    }

    /// The commands of every script that shows the skill.
    std::vector<SceneCellCommand> CommandsOf(int skill) const {
        std::vector<SceneCellCommand> commands;
        for (const int script : IdNameTable::Entry(skill)._animationNum) {
            // A negative number marks a place without a script and would give a wrong row below.
            if (script < 0) {
                continue;
            }
            // Script numbers start at 0 beneath the headings, so the heading rows are added to
            // reach the row in the table.
            const std::vector<std::string> cells = _scripts.GetRowCells(script + SceneScriptTable::kHeadingRows);
            // Column 0 is passed over, as the commands begin in the next one.
            for (std::size_t column = 1; column < cells.size(); ++column) {
                // One cell can hold several commands. They are moved out because the split result
                // is not used again.
                for (SceneCellCommand& command : SplitSceneCell(cells[column])) {
                    commands.push_back(std::move(command));
                }
            }
        }
        return commands;
    }

    // Member 0 acts, so the target alone decides whether the action stays on its own side.
    static SceneRequest OnMember(int skill, int target) {
        SceneRequest request;
        request._kind = SceneKind::AllySkill;
        request._code = skill;
        request._actorSlots = {0};
        request._targetSlots = {target};
        return request;
    }

    // A member initialiser runs after the base class is built but before the constructor body, so
    // loading the table cannot count on BootIdle having run.
    const SceneScriptTable _scripts = SceneScriptPlayer::LoadScriptTable(kSceneScriptTableNames[0]);
};

// Holds the hand-written skill list against the shipped scenes, so a change to either one without
// the other fails here.
TEST_F(ShippedSameSideTest, APartySkillPlaysOnItsOwnSideExactlyWhereItsSceneHasAPartThatTurns) {
    // The parts of a scene that, on a same-side action, turn to face the actor's side or land beyond the member.
    const Part parts[] = {
        {"ThrowShot", -1, {}},
        {"ThrowShotLow", -1, {}},
        {"CachedEffectA", -1, {}},
        {"RunSpriteEffect", -1, {}},
        {"SlotLargeArcShotLow", -1, {}},
        {"SlotLargeArcShot", 5, {8}},
        {"LargeEffectArcShot", 5, {8, 45, 119}},
        {"AnimationArcShot", 5, {90}},
        {"LargeEffectShow", 0, {8}},
        {"LargeEffectShowChained", 0, {8}},
        {"SetupScene", 0, {161, 182}},
    };
    std::set<int> turning;
    for (int skill = 0; skill < IdNameTable::kCount; ++skill) {
        // The commands of all the skill's scripts are pooled, so one turning part in a single
        // script is enough for the whole skill.
        const std::vector<SceneCellCommand> commands = CommandsOf(skill);
        const bool turns = std::ranges::any_of(commands, [&](const SceneCellCommand& command) {
            return std::ranges::any_of(parts, [&](const Part& part) { return Turns(command, part); });
        });
        if (turns) {
            turning.insert(skill);
        }
        // Compared as equal and not merely as implied, so both a skill missing from the list and a
        // needless one fail.
        EXPECT_EQ(ActionTypeHelper::MatchesRule(OnMember(skill, 1)), turns) << "skill " << skill;
        EXPECT_FALSE(ActionTypeHelper::MatchesRule(OnMember(skill, 10))) << "skill " << skill << " on a foe";

        // A listed skill owns its effect object 1 on a member, where its scene shows that object.
        const bool showsFirstObject = std::ranges::any_of(commands, [](const SceneCellCommand& command) {
            // Reuses the same matching with a part made on the spot: SetupScene with effect 1 in
            // its first field.
            return Turns(command, {"SetupScene", 0, {1}});
        });
        EXPECT_EQ(EffectObjectRules::AppliesTo(OnMember(skill, 1), 1), showsFirstObject) << "skill " << skill;
    }
    // Chop, Knock, Ember Toss, Boulder and Sunbeam.
    EXPECT_EQ(turning, (std::set<int>{59, 73, 88, 187, 198}));
    // The loop above stops at kCount, so this also catches a listed number outside that range,
    // which it would never try.
    for (const int skill : ActionTypeHelper::kSameSideSkills) {
        EXPECT_TRUE(turning.contains(skill)) << "skill " << skill << " is listed but its scene has no part that turns";
    }
}

TEST(FormationOffsets, EachCountHasItsRowAndTheMirrorFlipsX) {
    // The arguments are the count, the place within it and the side. For place 2 of 4 the side
    // changes only the sign of x, from 72 to -72, while y stays -16.
    EXPECT_EQ(FormationOffsets::GetOffset(4, 2, true), engine::Vec2(-72, -16));
    EXPECT_EQ(FormationOffsets::GetOffset(4, 2, false), engine::Vec2(72, -16));
    EXPECT_EQ(FormationOffsets::GetOffset(1, 0, false), engine::Vec2(-72, 0));
    EXPECT_EQ(FormationOffsets::GetOffset(5, 4, false), engine::Vec2(48, 38));
    EXPECT_EQ(FormationOffsets::GetOffset(2, 1, false), engine::Vec2(-48, 38));
    // Counts 6 and 0 have no row and give a zero offset instead of an error.
    EXPECT_EQ(FormationOffsets::GetOffset(6, 0, false), engine::Vec2(0, 0));
    EXPECT_EQ(FormationOffsets::GetOffset(0, 0, false), engine::Vec2(0, 0));
    // Count 3 does have a row, with places 0 to 2, so place 3 runs past its end and throws.
    EXPECT_THROW(FormationOffsets::GetOffset(3, 3, false), std::out_of_range);
}

}  // namespace
}  // namespace ember
