/*
 * Turns short rows into battle scenes and plays each one twice, in English and in Japanese, saving
 * pictures on the frames the row names. PlayShown does the work: it sets the language, fills a
 * scene request from the row, steps the stage until the update result is 1 or 600 frames have
 * gone, then checks the end and the error count. The tests are little more than lists of rows,
 * grouped by what their scripts show. Rows of a test share one stage, while the language is global
 * and has to be put back when the test is over.
 */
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

/// The shipped scripts that show the shots, trails, blinks, copies, doubles and streams, each played to its end in both
/// languages, with a picture on the frames that show them.
class ShippedShotsTest : public StageTest {
protected:
    ShippedShotsTest() { Enter(); }
    // The language outlives the fixture, and PlayShown finishes in Japanese, the second of its
    // two. Without this the tests that run later would start in that language.
    ~ShippedShotsTest() override { GameMain::SetLanguage(LanguageSetting::kEnglish); }

    struct Shown {
        SceneKind kind;
        int action;
        int script;
        // The request is built with the first actor and the first target, so neither list may be
        // empty.
        std::vector<int> actors;
        std::vector<int> targets;
        std::string picture;
        // Counted from 0. A frame that the scene does not reach gives no picture and no failure.
        std::vector<int> frames;
    };

    /// Plays the scene in each language, taking the pictures; false when one is still running after 600 frames.
    void PlayShown(const Shown& shown, std::vector<bool> missed = {}) {
        for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
            // Set before the request is filled, because the skill's name is read from the texts of
            // the current language.
            GameMain::SetLanguage(language);
            auto scene = Action(shown.kind, shown.actors.front(), shown.targets.front(), shown.script, 5);
            // Action takes a single actor and a single target. The whole lists replace them here,
            // so that a plan has its members and a spell its further targets.
            scene->_actorSlots = shown.actors;
            scene->_code = shown.action;
            scene->_targetSlots = shown.targets;
            // With no list given, as many false marks are made as there are targets. A list that
            // is given holds one mark for each target: {true, false} on slots 10 and 11 misses the
            // first foe and hits the second.
            scene->_targetMarkA = missed.empty() ? std::vector<bool>(shown.targets.size(), false) : missed;
            if (shown.kind == SceneKind::Plan) {
                // The members' effect kinds: a plan's shimmer shows each in the palette of its kind.
                scene->_targetExtras = {2, 3, 5};
            }
            const MessageCategory category = shown.kind == SceneKind::EnemySkill ? MessageCategory::EnemySkill
                                             : shown.kind == SceneKind::Plan     ? MessageCategory::PartyAction
                                                                                 : MessageCategory::Skill;
            // The text rows run one ahead of the action numbers: action 151 reads row 152.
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
                        // Row, frame and language make up the name, so the second language does
                        // not overwrite the pictures of the first. Frame 4 of shot_throw gives
                        // shot_throw_4_ followed by the number of the language.
                        Screenshot(fmt::format("{}_{}_{}", shown.picture, at, language));
                    }
                }
                // Noted after the pictures, so the closing frame can still be shown; the loop then
                // stops before another frame is played.
                ended = _lastUpdate == 1;
            }
            EXPECT_TRUE(ended) << shown.picture << " " << language;
            EXPECT_EQ(TakeErrorCount(), 0) << shown.picture << " " << language;
        }
    }
};

TEST_F(ShippedShotsTest, TheWeaponArtsThrowTheirShotsOnArcs) {
    // Three frames in two languages make six pictures from this one row.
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
    // The first foe is missed and the second hit, so one run shows the shot going past a target
    // and reaching one.
    PlayShown({SceneKind::AllySkill, 133, 223, {1}, {10, 11}, "trail_quick_shot", {42}}, {true, false});
    PlayShown({SceneKind::Plan, 5, 5, {0, 1}, {10}, "trail_wedge_drive", {40}});
    PlayShown({SceneKind::Plan, 7, 7, {0, 1, 2}, {10}, "trail_three_lamps", {48}});
}

TEST_F(ShippedShotsTest, FiguresBlinkFadeAndHopAcrossTheStage) {
    PlayShown({SceneKind::AllySkill, 18, 72, {0}, {10, 11}, "blink_wick_trim", {4, 34, 50}});
    // Not aimed at a foe: member 2 acts on member 0, and in the next row on itself, with actor and
    // target in the same slot.
    PlayShown({SceneKind::AllySkill, 178, 19, {2}, {0}, "ghost_warm_heart", {60}});
    PlayShown({SceneKind::AllySkill, 211, 55, {2}, {2}, "hide_shadow_twin", {40}});
}

TEST_F(ShippedShotsTest, TheEnemiesAttacksUseThemOnTheParty) {
    // From here the sides are turned round: a foe acts from slot 10 and the targets are member
    // slots.
    PlayShown({SceneKind::EnemySkill, 52, 52, {10}, {0}, "enemy_back_stab", {4, 28}});
    PlayShown({SceneKind::EnemySkill, 100, 100, {10}, {1}, "enemy_needle_flick", {26}});
    PlayShown({SceneKind::EnemySkill, 123, 123, {10}, {0}, "enemy_acid_spit", {28}});
    PlayShown({SceneKind::EnemySkill, 146, 146, {10}, {0}, "enemy_leech", {60}});
}

TEST_F(ShippedShotsTest, TheEnemiesChainsTrailsAndTremblesReachTheParty) {
    PlayShown({SceneKind::EnemySkill, 115, 115, {10}, {0, 1, 2}, "enemy_sonic_cry", {30}});
    PlayShown({SceneKind::EnemySkill, 127, 127, {10}, {1}, "enemy_static", {28}});
    // The only target is missed, so the script has nobody to strike and must still come to its
    // end.
    PlayShown({SceneKind::EnemySkill, 235, 235, {10}, {0}, "enemy_shadow_bolt", {30}}, {true});
    PlayShown({SceneKind::EnemySkill, 140, 140, {10}, {0}, "enemy_swoop", {26}});
    PlayShown({SceneKind::EnemySkill, 141, 141, {10}, {0, 1}, "enemy_gust", {34}});
    PlayShown({SceneKind::EnemySkill, 139, 139, {10}, {0, 1, 2}, "enemy_lure", {24}});
}

TEST_F(ShippedShotsTest, TheArtsStretchTheirFoesCircleThemAndThrowThem) {
    PlayShown({SceneKind::AllySkill, 76, 133, {0}, {10, 11}, "model_bone_crack", {20, 26, 34}});
    PlayShown({SceneKind::AllySkill, 159, 199, {0}, {10}, "circle_giant_swing", {24, 28, 32}});
    PlayShown({SceneKind::AllySkill, 125, 185, {1}, {10}, "circle_wyrm_coil", {20, 30}});
    PlayShown({SceneKind::AllySkill, 214, 208, {2}, {10, 11}, "pull_beckon", {24, 32, 44, 60}});
    // Positions stay on the stage when a scene is over, so a foe that was pulled away and not
    // brought back would still be displaced here. Slot 10 stands for both.
    EXPECT_EQ(Stage()._slotPositions[10], engine::Vec2(Stage()._slotBasePositions[10])) << "the flung foes are home";
}

TEST_F(ShippedShotsTest, TheArtsSendTheirDoublesAndStreamsAndMarkTheirFoes) {
    PlayShown({SceneKind::AllySkill, 23, 77, {0}, {10}, "figure_dusk_cut", {14, 24, 32}});
    PlayShown({SceneKind::AllySkill, 60, 114, {0}, {10, 11}, "figure_wheel", {12, 20}});
    PlayShown({SceneKind::AllySkill, 100, 157, {1}, {10, 11}, "double_heart_seek", {12, 26, 32}});
    PlayShown({SceneKind::AllySkill, 157, 197, {0}, {10}, "double_bellows_punch", {14, 30, 44}});
    PlayShown({SceneKind::AllySkill, 139, 229, {2}, {10}, "stream_comet_shot", {16, 24}});
    PlayShown({SceneKind::AllySkill, 207, 51, {2}, {10}, "stream_moth_kiss", {20, 36}});
    PlayShown({SceneKind::AllySkill, 141, 235, {1}, {10, 11}, "marker_hawks_eye", {14, 28, 40, 64}}, {true, false});
}

TEST_F(ShippedShotsTest, TheWispFansItsFlameAcrossTheLine) {
    // Action 177 plays script 248. In the other enemy rows of these tests the two numbers are
    // equal, but they are separate values.
    PlayShown({SceneKind::EnemySkill, 177, 248, {10}, {0, 1}, "enemy_flame_fan", {12, 20}});
}

TEST_F(ShippedShotsTest, TheRainSendsTheOthersBackAndThePlansShimmer) {
    PlayShown({SceneKind::AllySkill, 193, 38, {0}, {1}, "order_clear_rain", {16, 30}});
    // PlayShown hands over three effect kinds, enough for the pair here and for the trio in the
    // next row.
    PlayShown({SceneKind::Plan, 55, 55, {0, 1}, {10}, "shimmer_morning_gale", {12, 24}});
    PlayShown({SceneKind::Plan, 53, 53, {0, 1, 2}, {10, 11}, "shimmer_last_sunset", {12, 24}});
}

}  // namespace
}  // namespace ember::test
