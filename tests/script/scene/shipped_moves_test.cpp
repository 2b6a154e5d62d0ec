/*
 * Plays shipped battle scripts on one stage, one after another, and expects them to end in time,
 * report no errors and put the figures back. A table row becomes a scene request, which is started
 * and stepped frame by frame until the update result is 1, with pictures taken on chosen frames.
 * The rows share the stage, so whatever a scene leaves behind is carried into the next, and the
 * checks on positions and sizes come once, after the last scene. A second fixture enters the stage
 * with a single foe and plays a squashing script on it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "battle/units/battle_skill.h"
#include "data/battle/game_state.h"
#include "field/models/map_model.h"
#include "stage_test.h"

namespace ember::test {
namespace {

/// The shipped skills, attacks and plans that move their targets, walk, move as a group, change an enemy's model or
/// glow over their actor, played on the road.
class ShippedMovesTest : public StageTest {
protected:
    ShippedMovesTest() { Enter(); }

    /// The action of that skill, with its name, on two targets of the other side.
    std::shared_ptr<SceneRequest> Skill(SceneKind kind, int actor, int skill, int script) {
        const bool enemy = kind == SceneKind::EnemySkill;
        // Members stand in slots from 0 and foes in slots from 10, so an enemy's skill is aimed at
        // slot 0 first and the other kinds at slot 10.
        auto scene = Action(kind, actor, enemy ? 0 : 10, script, 5);
        scene->_targetSlots = enemy ? std::vector<int>{0, 1} : std::vector<int>{10, 11};
        // One mark for each target, in the order of the target slots: false is a target that is
        // hit, true one that is missed.
        scene->_targetMarkA = {false, false};
        scene->_targetReactions.assign(2, ReactionCode::None);
        scene->_code = skill;
        const SkillSource source = kind == SceneKind::Plan         ? SkillSource::Plan
                                   : kind == SceneKind::EnemySkill ? SkillSource::Enemy
                                                                   : SkillSource::Ally;
        // The row is looked up in the table of the acting side, so one number can name different
        // skills for a plan, a foe and a member.
        scene->_skillName = BattleSkill::FromRow(source, skill).GetName(skill);
        return scene;
    }

    /// Plays the scene, taking a picture on each of these frames; false when it is still running after 600 frames.
    bool PlayShowing(const std::shared_ptr<SceneRequest>& scene, const std::map<int, std::string>& pictures) {
        Start({scene});
        for (int frame = 0; frame < 600; ++frame) {
            StageFrame();
            // The picture comes before the end check, so one asked for on the closing frame is
            // still taken. One asked for after the end is dropped without a failure.
            if (const auto found = pictures.find(frame); found != pictures.end()) {
                Screenshot(found->second);
            }
            if (_lastUpdate == 1) {
                return true;
            }
        }
        return false;
    }

    void PlayEveryOne() {
        struct Shown {
            SceneKind kind;
            int actor;
            int skill;
            int script;
            // Counted from 0 for the first frame after the start. It only chooses the picture; the
            // scene is played to its end whatever stands here.
            int frame;
            const char* picture;
        };
        const std::vector<Shown> shown{
            {SceneKind::AllySkill, 0, 150, 190, 32, "move_kick"},
            {SceneKind::AllySkill, 0, 154, 194, 36, "move_shoulder_toss"},
            {SceneKind::AllySkill, 1, 158, 198, 38, "move_pile_driver"},
            {SceneKind::AllySkill, 2, 130, 220, 24, "glow_aimed_shot"},
            {SceneKind::AllySkill, 1, 199, 43, 28, "side_glare"},
            {SceneKind::EnemySkill, 10, 32, 32, 28, "move_tongue_lash"},
            {SceneKind::EnemySkill, 10, 44, 44, 26, "move_roll"},
            {SceneKind::EnemySkill, 11, 144, 144, 34, "move_mudslide"},
            {SceneKind::EnemySkill, 10, 103, 103, 30, "model_body_slam"},
            {SceneKind::EnemySkill, 11, 117, 117, 24, "glow_howl"},
            {SceneKind::EnemySkill, 10, 220, 220, 40, "model_snuffing_hand"},
            {SceneKind::AllySkill, 0, 114, 174, 60, "orbit_windmill"},
            {SceneKind::AllySkill, 1, 118, 178, 50, "orbit_spiral"},
            {SceneKind::AllySkill, 2, 136, 226, 36, "stream_fire_arrow"},
            {SceneKind::AllySkill, 2, 137, 227, 30, "stream_frost_arrow"},
            {SceneKind::AllySkill, 1, 122, 182, 20, "burst_lightning_rod"},
            {SceneKind::AllySkill, 1, 175, 15, 66, "burst_tempest"},
            {SceneKind::AllySkill, 0, 182, 24, 30, "burst_fire_wall"},
            {SceneKind::EnemySkill, 10, 38, 38, 48, "dash_dive"},
            {SceneKind::AllySkill, 1, 98, 155, 30, "sequence_needle_rain"},
            {SceneKind::AllySkill, 0, 96, 153, 30, "sequence_double_sting"},
            {SceneKind::AllySkill, 0, 119, 179, 26, "sequence_heron_strike"},
            {SceneKind::AllySkill, 0, 27, 81, 40, "timeline_flurry"},
            {SceneKind::AllySkill, 2, 203, 47, 40, "burst_solar_flare"},
            {SceneKind::AllySkill, 0, 113, 173, 22, "approach_charge"},
            {SceneKind::AllySkill, 1, 116, 176, 26, "approach_vault"},
            {SceneKind::AllySkill, 0, 160, 200, 26, "approach_palm_strike"},
            {SceneKind::AllySkill, 2, 162, 202, 26, "approach_comet_kick"},
            {SceneKind::EnemySkill, 10, 58, 58, 24, "approach_low_blow"},
            {SceneKind::EnemySkill, 11, 60, 60, 24, "approach_cheap_shot"},
            {SceneKind::EnemySkill, 10, 80, 80, 20, "approach_lancet"},
            {SceneKind::EnemySkill, 10, 61, 61, 28, "approach_twin_cut"},
            {SceneKind::AllySkill, 2, 140, 230, 20, "sweep_rapid_fire"},
            {SceneKind::AllySkill, 0, 18, 72, 12, "shadow_wick_trim"},
        };
        for (const Shown& one : shown) {
            std::map<int, std::string> pictures{{one.frame, std::string(one.picture)}};
            // With the variable set, a row also gets a strip of 22 pictures, on frames 0, 6, 12
            // and so on up to 126, as far as the scene lasts.
            if (std::getenv("EMBERROAD_FILMSTRIP") != nullptr) {
                for (int f = 0; f < 132; f += 6) {
                    pictures[f] = std::string(one.picture) + "_strip_" + std::to_string(f);
                }
            }
            // An expectation, not an assertion: a failing row is named by its picture and the
            // remaining rows still play.
            EXPECT_TRUE(PlayShowing(Skill(one.kind, one.actor, one.skill, one.script), pictures)) << one.picture;
            // Taking the count also resets it, so an error is charged to the row that caused it.
            EXPECT_EQ(TakeErrorCount(), 0) << one.picture;
        }
        auto plan = Skill(SceneKind::Plan, 0, 16, 16);
        plan->_actorSlots = {0, 1, 2};
        EXPECT_TRUE(PlayShowing(plan, {{26, "group_battering_ram"}}));
        for (int slot = 0; slot < 3; ++slot) {
            // Compared exactly. The base positions are whole numbers turned into floats, so a
            // member left a fraction of a pixel away fails.
            EXPECT_EQ(Stage()._slotPositions[static_cast<std::size_t>(slot)],
                      engine::Vec2(Stage()._slotBasePositions[static_cast<std::size_t>(slot)]))
                << "every member is home again";
        }
        for (int slot = 10; slot < 12; ++slot) {
            // A foe at rest is drawn at 2.25. Another value here means that a scene changed the
            // size and did not undo it.
            EXPECT_EQ(Stage().Model(slot)->GetScale().x, 2.25F) << "every foe has its own size again";
        }
        EXPECT_EQ(Stage()._actorEffects[0], nullptr);
        EXPECT_EQ(TakeErrorCount(), 0);
    }
};

TEST_F(ShippedMovesTest, TheShippedMovesPlayToTheirEndAndLeaveTheStageAsItWas) {
    PlayEveryOne();
}

/// The road with a single foe on it.
class LoneFoeTest : public StageTest {
protected:
    LoneFoeTest() {
        // Cut before Enter, so that the stage is entered with one foe on the list.
        GameState::EnemyEntries.resize(1);
        Enter();
    }
};

TEST_F(LoneFoeTest, BoneCrackSquashesTheOnlyFoeWithoutReachingForASecond) {
    constexpr int kBoneCrack = 76;
    constexpr int kBoneCrackScript = 133;
    // Slot 10 is the only target. shipped_shots_test.cpp plays the same script on slots 10 and 11,
    // so here it has to manage without the second one.
    auto scene = Action(SceneKind::AllySkill, 0, 10, kBoneCrackScript, 5);
    scene->_code = kBoneCrack;
    scene->_skillName = BattleSkill::FromRow(SkillSource::Ally, kBoneCrack).GetName(kBoneCrack);
    EXPECT_TRUE(Play({scene}));
    EXPECT_EQ(TakeErrorCount(), 0);
    EXPECT_EQ(Stage().Model(10)->GetScale().x, 2.25F) << "the foe has its own size again";
}

}  // namespace
}  // namespace ember::test
