#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/game_main.h"
#include "data/battle/scene_request.h"
#include "stage_test.h"
#include "text/sources/message_category.h"
#include "text/sources/message_table.h"

namespace ember::test {
namespace {

/// The shipped scripts that show the shots, trails, blinks and copies, each played to its end in both languages, with
/// a picture on the frames that show them.
class ShippedShotsTest : public StageTest {
protected:
    ShippedShotsTest() { Enter(); }
    ~ShippedShotsTest() override { GameMain::SetLanguage(LanguageSetting::kEnglish); }

    struct Shown {
        SceneKind kind;
        int action;
        int script;
        std::vector<int> actors;
        std::vector<int> targets;
        std::string picture;
        std::vector<int> frames;
    };

    /// Plays the scene in each language, taking the pictures; false when one is still running after 600 frames.
    void PlayShown(const Shown& shown, std::vector<bool> missed = {}) {
        for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
            GameMain::SetLanguage(language);
            auto scene = Action(shown.kind, shown.actors.front(), shown.targets.front(), shown.script, 5);
            scene->_actorSlots = shown.actors;
            scene->_code = shown.action;
            scene->_targetSlots = shown.targets;
            scene->_targetMarkA = missed.empty() ? std::vector<bool>(shown.targets.size(), false) : missed;
            const MessageCategory category = shown.kind == SceneKind::EnemySkill ? MessageCategory::EnemySkill
                                             : shown.kind == SceneKind::Plan     ? MessageCategory::PartyAction
                                                                                 : MessageCategory::Skill;
            scene->_skillName = MessageTable::GetTextInCurrentLanguage(category, shown.action + 1);
            if (shown.kind == SceneKind::EnemySkill) {
                scene->_actorName = "Gloom Bat";
            }
            Start({scene});
            bool ended = false;
            for (int frame = 0; frame < 600 && !ended; ++frame) {
                StageFrame();
                for (const int at : shown.frames) {
                    if (frame == at) {
                        Screenshot(fmt::format("{}_{}_{}", shown.picture, at, language));
                    }
                }
                ended = _lastUpdate == 1;
            }
            EXPECT_TRUE(ended) << shown.picture << " " << language;
            EXPECT_EQ(TakeErrorCount(), 0) << shown.picture << " " << language;
        }
    }
};

TEST_F(ShippedShotsTest, TheWeaponArtsThrowTheirShotsOnArcs) {
    PlayShown({SceneKind::AllySkill, 151, 191, {0}, {10}, "shot_throw", {4, 18, 24}});
    PlayShown({SceneKind::AllySkill, 59, 113, {0}, {10}, "shot_chop", {36, 70}});
    PlayShown({SceneKind::AllySkill, 73, 130, {0}, {10}, "shot_knock", {44}});
    PlayShown({SceneKind::AllySkill, 131, 221, {1}, {10}, "shot_volley", {38}});
    PlayShown({SceneKind::AllySkill, 132, 222, {1}, {11}, "shot_shadow_pin", {34}});
    PlayShown({SceneKind::AllySkill, 49, 99, {0}, {10}, "shot_crescent", {38}});
}

TEST_F(ShippedShotsTest, TheSpellsFlyTheirEffectsAndChainTheirTargets) {
    PlayShown({SceneKind::AllySkill, 174, 14, {2}, {10, 11}, "shot_thunderbolt", {4, 24}});
    PlayShown({SceneKind::AllySkill, 181, 23, {2}, {10}, "shot_bonfire", {44}});
    PlayShown({SceneKind::AllySkill, 187, 30, {2}, {10}, "shot_boulder", {26, 44}});
    PlayShown({SceneKind::AllySkill, 195, 57, {2}, {10, 11}, "shot_hailstorm", {44, 60}});
}

TEST_F(ShippedShotsTest, TrailsAndRowsOfPiecesFollowTheirShots) {
    PlayShown({SceneKind::AllySkill, 156, 196, {0}, {10}, "trail_spin_kick", {4, 16, 38}});
    PlayShown({SceneKind::AllySkill, 152, 192, {0}, {10}, "burst_high_kick", {38}});
    PlayShown({SceneKind::AllySkill, 93, 150, {1}, {10}, "trail_flick", {40}});
    PlayShown({SceneKind::AllySkill, 133, 223, {1}, {10, 11}, "trail_quick_shot", {42}}, {true, false});
    PlayShown({SceneKind::Plan, 5, 5, {0, 1}, {10}, "trail_wedge_drive", {40}});
    PlayShown({SceneKind::Plan, 7, 7, {0, 1, 2}, {10}, "trail_three_lamps", {48}});
}

TEST_F(ShippedShotsTest, FiguresBlinkFadeAndHopAcrossTheStage) {
    PlayShown({SceneKind::AllySkill, 18, 72, {0}, {10, 11}, "blink_wick_trim", {4, 34, 50}});
    PlayShown({SceneKind::AllySkill, 178, 19, {2}, {0}, "ghost_warm_heart", {60}});
    PlayShown({SceneKind::AllySkill, 211, 55, {2}, {2}, "hide_shadow_twin", {40}});
}

TEST_F(ShippedShotsTest, TheEnemiesAttacksUseThemOnTheParty) {
    PlayShown({SceneKind::EnemySkill, 52, 52, {10}, {0}, "enemy_back_stab", {4, 28}});
    PlayShown({SceneKind::EnemySkill, 100, 100, {10}, {1}, "enemy_needle_flick", {26}});
    PlayShown({SceneKind::EnemySkill, 123, 123, {10}, {0}, "enemy_acid_spit", {28}});
    PlayShown({SceneKind::EnemySkill, 146, 146, {10}, {0}, "enemy_leech", {60}});
}

TEST_F(ShippedShotsTest, TheEnemiesChainsTrailsAndTremblesReachTheParty) {
    PlayShown({SceneKind::EnemySkill, 115, 115, {10}, {0, 1, 2}, "enemy_sonic_cry", {30}});
    PlayShown({SceneKind::EnemySkill, 127, 127, {10}, {1}, "enemy_static", {28}});
    PlayShown({SceneKind::EnemySkill, 235, 235, {10}, {0}, "enemy_shadow_bolt", {30}}, {true});
    PlayShown({SceneKind::EnemySkill, 140, 140, {10}, {0}, "enemy_swoop", {26}});
    PlayShown({SceneKind::EnemySkill, 141, 141, {10}, {0, 1}, "enemy_gust", {34}});
    PlayShown({SceneKind::EnemySkill, 139, 139, {10}, {0, 1, 2}, "enemy_lure", {24}});
}

}  // namespace
}  // namespace ember::test
