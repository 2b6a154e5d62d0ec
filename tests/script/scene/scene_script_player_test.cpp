/*
 * Plays small scripts through the scene player and checks what the stage holds frame by frame,
 * from single commands to the party's entrance and the battle's closing. Most tests install tables
 * with UseScripts, start a scene and step StageFrame until _lastUpdate becomes 1, sampling
 * positions, poses or the queue on the way. The entrance and the results are polled directly
 * through UpdateEntrance and UpdateBattleResults. Game state is static, so tests that change it
 * mostly put it back by hand. The last tests compile script sources or dispatch commands by name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

#include <fmt/format.h>

#include "battle/units/battle_unit.h"
#include "content/scene_scripts.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/built_scene_commands.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_table.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "sound/sound_player.h"
#include "sound/sound_player_pool.h"
#include "stage_test.h"
#include "text/styles/text_style_tables.h"

namespace ember::test {
namespace {

/// A table whose script 0 is given cell by cell, unchecked, as a broken table would hold it.
SceneScriptTable RawTable(const std::vector<std::string>& cells) {
    // Two heading rows come first, one column wider than the cells because the row of the script
    // begins with its label. Script 0 is therefore the third row.
    std::vector<std::vector<std::string>> rows(2, std::vector<std::string>(cells.size() + 1, "-"));
    std::vector<std::string> row{"test"};
    row.insert(row.end(), cells.begin(), cells.end());
    rows.push_back(row);
    // Going through Format and Parse gives a table read the usual way, but past the content
    // builder, which would refuse such scripts.
    return SceneScriptTable::Parse(SceneScriptTable::Format(rows), "test");
}

class ScenePlayerTest : public StageTest {
protected:
    void UseScripts(const SceneScriptTable& ally, const SceneScriptTable& enemy) {
        // The ally table is given a second time to fill the third place. The tables are set before
        // Enter, so the battle is entered with them already in the player.
        Player().SetScriptTables({ally, enemy, ally});
        Enter();
    }

    /// Runs the scene, and calls `each` on every frame of its script.
    bool PlayWatching(const std::shared_ptr<SceneRequest>& scene, const std::function<void()>& each) {
        Start({scene});
        // The limit turns a scene that never ends into a plain false for the caller.
        for (int frame = 0; frame < 600; ++frame) {
            StageFrame();
            // Frames in other states are left out, so a list filled by the callback counts script
            // frames: entry 0 belongs to the first frame in which the script runs.
            if (Player().State() == SceneState::Script) {
                each();
            }
            if (_lastUpdate == 1) {
                return true;
            }
        }
        return false;
    }

    /// How far the member in place 1 stands from its own place, and its pose, on each frame of the enemy's action.
    struct StruckMember {
        std::vector<float> offsets;
        std::vector<int> poses;
    };
    StruckMember WatchTheStruckMember() {
        // The place is read before the scene starts, since the shake moves the very value it is
        // measured against.
        const float home = Stage()._slotPositions[1].x;
        StruckMember seen;
        // Enemy 10 acts on member 1 with script 0. EXPECT is used because a fatal assertion cannot
        // stand in a function that returns a value.
        EXPECT_TRUE(PlayWatching(Action(SceneKind::EnemySkill, 10, 1, 0, 5), [&] {
            seen.offsets.push_back(Stage()._slotPositions[1].x - home);
            seen.poses.push_back(Stage()._unitStates[1]);
        }));
        return seen;
    }
};

TEST_F(ScenePlayerTest, AnAttackArcsToItsTargetInEightFramesAndComesExactlyHome) {
    // The move takes 8 frames to a point 80 pixels right of the target. The way back starts in
    // column 20, well after the arrival, so the standstill between the two can be checked.
    UseScripts(Table("0: MoveActor:target_8_80_0_30\n20: MoveActor:self_8_0_0_30\n40: EndScript\n"),
               Table("0: EndScript\n"));
    const engine::Vec2 home = Stage()._slotPositions[0];
    const engine::Vec2 there = engine::Vec2(Stage()._slotBasePositions[10]) + engine::Vec2(80, 0);
    std::vector<engine::Vec2> path;
    ASSERT_TRUE(
        PlayWatching(Action(SceneKind::AllySkill, 0, 10, 0, 5), [&] { path.push_back(Stage()._slotPositions[0]); }));
    ASSERT_GE(path.size(), 30U);
    // Entry k is the point after the script's k-th frame. The move starts in the frame of its fetch, and its eighth
    // step lands on the point, where the actor stays until it is sent home.
    EXPECT_NE(path[7], there);
    EXPECT_EQ(path[8], there);
    // Screen y grows downwards, so a smaller value is higher. Entry 4 is halfway through the eight
    // steps, near the top of the arc.
    EXPECT_LT(path[4].y, there.y - 20) << "the arc lifts the actor";
    EXPECT_EQ(path[20], there);
    // The move home is fetched in frame 20, so its eighth step falls in frame 28.
    EXPECT_EQ(path[28], home);
    EXPECT_EQ(Stage()._slotPositions[0], home);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScenePlayerTest, AStruckMemberShakesWithHalvingSwingsAndEndsWhereItBegan) {
    UseScripts(Table("0: EndScript\n"), Table("0: HitShake:12_0\n20: EndScript\n"));
    const StruckMember seen = WatchTheStruckMember();
    ASSERT_GE(seen.offsets.size(), 10U);
    // The swings 12, 6, 4 and 3 are 12 divided by 1, 2, 3 and 4, with a frame at home between
    // them. After the fourth the member stays at 0.
    EXPECT_EQ(std::vector<float>(seen.offsets.begin(), seen.offsets.begin() + 10),
              (std::vector<float>{0, 12, 0, 6, 0, 4, 0, 3, 0, 0}));
    EXPECT_EQ(seen.poses[1], 18) << "the struck member flinches";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScenePlayerTest, OnlyTheEnemyOfRow258SkipsTheShakeThatItsGuardHolds) {
    UseScripts(Table("0: EndScript\n"), Table("0: IfNotSpecialFoe_HitShake:12_0\n20: EndScript\n"));
    BattleUnit* enemy = Stage().Unit(10);
    ASSERT_NE(enemy, nullptr);
    // The unit's own row is kept and put back at the end, because the loop writes into the unit
    // that the stage is using.
    const int ownRow = enemy->_characterId;
    const float home = Stage()._slotPositions[1].x;
    // The neighbours 257 and 259 show that exactly row 258 is held back, not a range that happens
    // to include it.
    for (const auto& [row, shakes] : {std::pair{257, true}, std::pair{258, false}, std::pair{259, true}}) {
        enemy->_characterId = row;
        bool moved = false;
        ASSERT_TRUE(PlayWatching(Action(SceneKind::EnemySkill, 10, 1, 0, 5),
                                 [&] { moved = moved || Stage()._slotPositions[1].x != home; }));
        EXPECT_EQ(moved, shakes) << row;
    }
    enemy->_characterId = ownRow;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScenePlayerTest, OneStruckMemberFlinchesByTheTableOrToAndFroAndIsPutBack) {
    for (const std::string mode : {"", "_table"}) {
        UseScripts(Table("0: EndScript\n"), Table("0: HitReaction:0_0_1" + mode + "\n20: EndScript\n"));
        const StruckMember seen = WatchTheStruckMember();
        ASSERT_GE(seen.offsets.size(), 11U);
        // Without the extra word the member jumps 10 pixels to one side on every other frame, four
        // times. With "_table" the swings change sides and shrink from 8 to 1. Both lists end in
        // zeros, so the member is back in its place.
        const std::vector<float> expected = mode.empty() ? std::vector<float>{0, -10, 0, -10, 0, -10, 0, -10, 0, 0, 0}
                                                         : std::vector<float>{0, 8, -6, 5, -4, 3, -2, 1, 1, 0, 0};
        EXPECT_EQ(std::vector<float>(seen.offsets.begin(), seen.offsets.begin() + 11), expected) << mode;
        EXPECT_EQ(seen.poses[1], 18) << mode;
    }
}

TEST_F(ScenePlayerTest, TheActorsOwnSwingRaisesThenStrikesAndEndsOnItsSixthPass) {
    UseScripts(Table("0: ActorSwing:plain\n20: EndScript\n"), Table("0: EndScript\n"));
    std::vector<int> poses;
    std::vector<bool> shown;
    ASSERT_TRUE(PlayWatching(Action(SceneKind::AllySkill, 0, 10, 0, 5), [&] {
        poses.push_back(Stage()._unitStates[0]);
        // The swing is the one command this script leaves waiting, so a queue of exactly one means
        // that it is still running.
        shown.push_back(Player().Queue().Pending().size() == 1);
    }));
    ASSERT_GE(poses.size(), 8U);
    // Which slash is random, and slash 4 swaps the two poses.
    const bool swapped = poses[2] == 24;
    // The first pose seen decides which order is expected, so the test holds for any slash: two
    // frames of one pose and then two of the other.
    const std::vector<int> raised = swapped ? std::vector<int>{24, 24, 23, 23} : std::vector<int>{23, 23, 24, 24};
    EXPECT_EQ(std::vector<int>(poses.begin() + 2, poses.begin() + 6), raised);
    EXPECT_TRUE(shown[5]);
    EXPECT_FALSE(shown[6]) << "the swing ends on its sixth pass";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScenePlayerTest, TheLargeFlashFacesAsAskedOnTheActorIsHalvedOnTheTargetAndIsPutAwayAtItsEnd) {
    struct Case {
        std::string argument;
        engine::Vec2 offset;
        engine::Vec2 scale;
    };
    // Offsets from the unit's place, worked out by hand: 22 up, and 15 right when mirrored on the actor.
    const std::vector<Case> cases{
        {"self_facing", {0, -22}, {1, 1}},
        {"self_other", {15, -22}, {-1, 1}},
        {"self", {15, -22}, {-1, 1}},
        {"target_facing", {5, -22}, {1.125F, 1.125F}},
    };
    for (const Case& c : cases) {
        UseScripts(Table("0: LargeFlash:" + c.argument + "\n90: EndScript\n"), Table("0: EndScript\n"));
        // The flash is measured from the unit that the argument names: the actor in slot 0 or the
        // target in slot 10.
        const int unit = c.argument.starts_with("target") ? 10 : 0;
        const engine::Vec2 place = Stage()._slotPositions[static_cast<std::size_t>(unit)];
        std::optional<engine::Vec2> shownAt;
        engine::Vec3 scale{};
        int framesShown = 0;
        ASSERT_TRUE(PlayWatching(Action(SceneKind::AllySkill, 0, 10, 0, 5), [&] {
            // The cache entry is empty before the flash is made and again after it is put away, so
            // it is tested before the model is asked anything.
            const auto& flash = TextStyleTables::ModelCacheA[18];
            if (flash && flash->IsVisible()) {
                ++framesShown;
                // Place and scale are taken from the first visible frame alone; the later ones are
                // merely counted.
                if (!shownAt) {
                    shownAt = flash->GetScreenPosition();
                    scale = flash->GetScale();
                }
            }
        })) << c.argument;
        ASSERT_TRUE(shownAt.has_value()) << c.argument;
        EXPECT_EQ(*shownAt, place + c.offset) << c.argument;
        EXPECT_EQ(engine::Vec2(scale.x, scale.y), c.scale) << c.argument;
        EXPECT_GT(framesShown, 1) << c.argument;
        // The script runs to column 90, so a count below 90 means that the flash went by itself
        // and not because the scene ended.
        EXPECT_LT(framesShown, 90) << c.argument << ": the flash plays once and is put away";
        EXPECT_FALSE(TextStyleTables::ModelCacheA[18]) << c.argument;
        EXPECT_EQ(TakeErrorCount(), 0) << c.argument;
    }
}

TEST_F(ScenePlayerTest, PutAsideSoundPairsWaitInFiveSlotsAndPlayAtTheTargetOneByNumberOrTheFirstFreeingAll) {
    using Pair = SceneScriptPlayer::SoundPair;
    // The number is turned into the full sound name first, because the audio manager is asked by
    // name.
    const auto started = [](int number) {
        return AudioManager::WasSeStarted(SoundNames::SeFullName(AudioManager::MakeSoundName(0, number)));
    };
    const auto play = [&](const std::string& argument) { EXPECT_TRUE(Player().Dispatch("PlaySoundPair", argument)); };
    UseScripts(Table("0: WaitFrames:3\n10: EndScript\n"), Table("0: EndScript\n"));
    bool checked = false;
    // The checks need a scene that is running, since the pairs sound at its target, so they are
    // made inside the first script frame.
    ASSERT_TRUE(PlayWatching(Action(SceneKind::AllySkill, 0, 10, 0, 5), [&] {
        if (checked) {
            return;
        }
        // The flag is set before the checks. A failed ASSERT leaves just this lambda, and the next
        // frame would otherwise run them all again on slots already changed.
        checked = true;
        SceneScriptPlayer& player = Player();
        // A slot holding -1 is free. The first and second sounds are kept in two arrays, and the
        // same index in both makes a pair.
        EXPECT_EQ(player._soundPairFirst, (std::array<int, 5>{-1, -1, -1, -1, -1})) << "a new battle has none";
        player.AddSoundPairA();
        player.AddSoundPairC();
        player.AddSoundPairD();
        player.AddSoundPairE();
        player.AddSoundPairF();
        player.AddSoundPairG();
        // The pairs fill the slots in the order in which they were added, A, C, D, E and F; G
        // finds no free slot and changes nothing.
        EXPECT_EQ(player._soundPairFirst, (std::array<int, 5>{69, 67, 66, 71, 72})) << "the sixth pair is lost";
        EXPECT_EQ(player._soundPairSecond, (std::array<int, 5>{61, 62, 63, 60, 59}));

        ASSERT_FALSE(started(66));
        // Slot 2 holds the pair 66 and 63, added by D. Playing it by number starts both sounds and
        // empties that slot alone.
        play("2");
        EXPECT_TRUE(started(66));
        EXPECT_TRUE(started(63));
        EXPECT_EQ(player._soundPairFirst, (std::array<int, 5>{69, 67, -1, 71, 72})) << "only pair 2 is freed";
        player.AddSoundPairB();
        EXPECT_EQ(player._soundPairFirst[2], 70) << "the first free slot takes the next pair";

        // While this flag is set, the command still finishes but neither plays nor frees the pair.
        // It is taken back below so that the next calls can play.
        GameState::PresetActive = true;
        play("0");
        EXPECT_FALSE(started(69)) << "without command menus the pairs stay";
        EXPECT_EQ(player._soundPairFirst[0], 69);
        GameState::PresetActive = false;

        play("");
        EXPECT_TRUE(started(69));
        EXPECT_TRUE(started(61));
        EXPECT_EQ(player._soundPairFirst, (std::array<int, 5>{-1, -1, -1, -1, -1})) << "no number frees them all";

        player.AddSoundPair(Pair::C);
        player.AddSoundPair(Pair::D);
        // Slots 0 and 1 now hold C and D, and D loses its second sound. Asking for slot 1 then
        // empties slot 0 as well, though the pair there was whole.
        player._soundPairSecond[1] = -1;
        play("1");
        EXPECT_EQ(player._soundPairFirst, (std::array<int, 5>{-1, -1, -1, -1, -1})) << "half a pair frees them all";
    }));
    EXPECT_TRUE(checked);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScenePlayerTest, AMissedMemberStandsStill) {
    UseScripts(Table("0: EndScript\n"), Table("0: HitShake:12_0\n20: EndScript\n"));
    const engine::Vec2 home = Stage()._slotPositions[1];
    bool moved = false;
    // The last argument makes the scene a miss; apart from that it is the scene in which the same
    // script makes the member shake.
    ASSERT_TRUE(PlayWatching(Action(SceneKind::EnemySkill, 10, 1, 0, 5, false),
                             [&] { moved = moved || Stage()._slotPositions[1] != home; }));
    EXPECT_FALSE(moved);
}

TEST_F(ScenePlayerTest, AGuardedHitAndALabelJumpFollowTheOutcome) {
    // On a hit the script goes on through column 1 to pose 24 and ends in column 2. When all were
    // missed it jumps to the column that carries the label "dodged", which leads to pose 26.
    const SceneScriptTable ally = Table(
        "0: IfHit_SetNearTargetsPose:19 / JumpIfAllMissed:dodged\n1: SetActorPose:24\n2: EndScript\n"
        "3: Nop2:dodged\n4: SetActorPose:26\n5: EndScript\n");
    UseScripts(ally, Table("0: EndScript\n"));
    for (const bool hit : {true, false}) {
        // All poses start at 6, so a 19, 24 or 26 seen later was set in this round and is not left
        // from the one before.
        Stage()._unitStates.fill(6);
        bool cheered = false;
        ASSERT_TRUE(PlayWatching(Action(SceneKind::AllySkill, 0, 2, 0, 5, hit),
                                 [&] { cheered = cheered || Stage()._unitStates[2] == 19; }));
        EXPECT_EQ(Stage()._unitStates[0], hit ? 24 : 26) << hit;
        EXPECT_EQ(cheered, hit) << hit;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScenePlayerTest, AMemberWhoTookTheBlowForAnotherShowsTheGuardMarkAndTheScriptWaitsForIt) {
    UseScripts(Table("0: EndScript\n"), Table("0: GuardMarks\n1: EndScript\n"));
    const auto scene = Action(SceneKind::EnemySkill, 10, 1, 0, 5);
    // The list names member 1, the target of the blow, as one who took it for another.
    scene->_flaggedTargetsD = {1};
    int frames = 0;
    bool braced = true;
    bool clanged = false;
    const std::string guardSound = SoundNames::SeFullName(AudioManager::MakeSoundName(0, 222));
    ASSERT_TRUE(PlayWatching(scene, [&] {
        ++frames;
        // The first frame is let off; from the second on, a single frame without pose 8 makes the
        // result false for good.
        braced = braced && (frames < 2 || Stage()._unitStates[1] == 8);
        // The pool is searched on each script frame and a find is remembered, so it does not
        // matter in which frame the sound begins.
        for (const auto& player : AudioManager::SePool()->Players()) {
            clanged = clanged || player->Name() == guardSound;
        }
    }));
    EXPECT_TRUE(braced) << "the member braces while the mark shows";
    EXPECT_TRUE(clanged) << "the mark sounds as it shows";
    // EndScript stands in column 1, so without the wait the scene would be over after a few
    // frames.
    EXPECT_GT(frames, 28) << "the mark holds its first frame for 28 passes, and the end waits for it";
    EXPECT_TRUE(Player().Queue().Empty());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScenePlayerTest, AfterAGuardHoldsTheLaterHitsOfTheBattleAreStillHeard) {
    // The mark silences the sounds queued with it; a hit a few frames on, and the next scene's, sound again.
    UseScripts(Table("0: SePlayAtUnit:16_self\n1: EndScript\n"),
               Table("0: GuardMarks\n1: SePlayAtUnit:15_self\n6: SePlayAtUnit:14_self\n7: EndScript\n"));
    const auto heard = [](int number) {
        const std::string name = SoundNames::SeFullName(AudioManager::MakeSoundName(0, number));
        const auto& players = AudioManager::SePool()->Players();
        return std::ranges::any_of(players, [&](const auto& player) { return player->Name() == name; });
    };
    // The enemy's scene runs first and the ally's second, on the same player. That order shows
    // that the silence does not reach into the next scene.
    const auto guarded = Action(SceneKind::EnemySkill, 10, 1, 0, 5);
    guarded->_flaggedTargetsD = {1};
    bool silencedOnce = false;
    bool hitHeard = false;
    ASSERT_TRUE(PlayWatching(guarded, [&] {
        // The silence may last a single frame, so it is caught while the scene runs; after the
        // scene it has to be off again.
        silencedOnce = silencedOnce || Player().IsSeSilenced();
        hitHeard = hitHeard || heard(14);
    }));
    EXPECT_TRUE(silencedOnce) << "the mark silences the frame it starts in";
    EXPECT_TRUE(hitHeard) << "the hit five frames after the mark";
    EXPECT_FALSE(Player().IsSeSilenced());
    bool nextHeard = false;
    ASSERT_TRUE(PlayWatching(Action(SceneKind::AllySkill, 0, 10, 0, 5), [&] { nextHeard = nextHeard || heard(16); }));
    EXPECT_TRUE(nextHeard) << "the next scene's hit";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScenePlayerTest, AnEnemysQuakeSoundsTheGuardButShowsNoMarkAndHoldsNothingUp) {
    UseScripts(Table("0: EndScript\n"), Table("0: GuardMarks\n1: EndScript\n"));
    for (const int action : TextStyleTables::kMarkExemptSubjects) {
        const auto scene = Action(SceneKind::EnemySkill, 10, 1, 0, 5);
        // The action's code decides here. The flagged member and the script are the same as in the
        // test where the mark shows and holds the script for 28 frames.
        scene->_code = action;
        scene->_flaggedTargetsD = {1};
        int frames = 0;
        bool braced = false;
        ASSERT_TRUE(PlayWatching(scene, [&] {
            ++frames;
            braced = braced || Stage()._unitStates[1] == 8;
        }));
        EXPECT_FALSE(braced) << action;
        EXPECT_LT(frames, 28) << action;
        // An empty cache entry shows that the mark's model was not even made, which says more than
        // that it was hidden.
        EXPECT_EQ(TextStyleTables::ModelCacheA[103], nullptr) << action;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScenePlayerTest, TheGuardMarkShowsTheGuardingMembersCondition) {
    UseScripts(Table("0: EndScript\n"), Table("0: GuardMarks\n1: EndScript\n"));
    BattleUnit* member = Stage().Unit(1);
    ASSERT_NE(member, nullptr);
    struct Case {
        const char* what;
        bool status2;
        bool status3;
        int animation;
    };
    // The last row sets both conditions and still expects animation 0, so the second status has to
    // be asked before the third.
    const Case cases[]{
        {"healthy", false, false, 2},
        {"second status", true, false, 0},
        {"third status", false, true, 1},
        {"second status shuts out the third", true, true, 0},
    };
    for (const Case& c : cases) {
        member->_status2 = c.status2;
        member->_status3 = c.status3;
        const auto scene = Action(SceneKind::EnemySkill, 10, 1, 0, 5);
        scene->_flaggedTargetsD = {1};
        std::optional<int> shown;
        ASSERT_TRUE(PlayWatching(scene, [&] {
            const auto& mark = TextStyleTables::ModelCacheA[103];
            // Just the first visible frame counts. Once an index is stored, later frames leave it
            // alone.
            if (!shown && mark && mark->IsVisible()) {
                shown = mark->GetAnimationIndex();
            }
        })) << c.what;
        // If the mark never shows, the optional stays empty and is unequal to any number, so that
        // case fails too.
        EXPECT_EQ(shown, c.animation) << c.what;
    }
    member->_status2 = member->_status3 = false;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScenePlayerTest, ABrokenScriptIsReportedOnceAndTheBattleGoesOn) {
    struct Case {
        std::string what;
        SceneScriptTable table;
        int script;
        int reports;
    };
    // The number at the end of each row is how many reports are expected. The bad arguments give
    // 2, one for each of the two broken commands, and "no row" asks for script 7 of a table that
    // holds script 0 alone.
    const std::vector<Case> cases{
        {"no end", RawTable({"SetActorPose:24", "", "", ""}), 0, 1},
        {"bad arguments", RawTable({"MoveActor:target_eight_0_0_0", "WaitFrames:x", "", "EndScript"}), 0, 2},
        {"no row", RawTable({"EndScript"}), 7, 1},
        {"a command the stage cannot run", RawTable({"ModelPause:1", "", "EndScript"}), 0, 1},
    };
    for (const Case& test : cases) {
        Player().SetScriptTables({test.table, test.table, test.table});
        Enter();
        // Reports made while the tables were set and the battle entered are dropped, so the count
        // below belongs to the scene.
        TakeErrorCount();
        // Play has to come to its end within 300 frames, so a broken script cannot hold the battle
        // up.
        EXPECT_TRUE(Play({Action(SceneKind::AllySkill, 0, 10, test.script, 5)}, 300)) << test.what;
        EXPECT_TRUE(Player().Queue().Empty()) << test.what;
        EXPECT_EQ(TakeErrorCount(), test.reports) << test.what << ": each fault is reported once, not every frame";
        // A fault already reported is not reported again. Forgetting the earlier ones lets the
        // next case count its own, even if the text is the same.
        engine::ClearReportedErrors();
    }
}

TEST_F(ScenePlayerTest, AnEmptyListEndsAtOnceAndSetsTheEndCodeUnlessTheGameIsInModeSix) {
    Enter();
    // The mode has to be set before the list runs out, as the end code is decided at that moment:
    // it stays 0 here and becomes 13 in mode 0 below.
    GameState::ModeCode = 6;
    Start({});
    StageFrame();
    EXPECT_EQ(_lastUpdate, 1);
    EXPECT_FALSE(Player().IsActive());
    EXPECT_EQ(Player().EndCode(), 0) << "mode 6 keeps the end code";
    StageFrame();
    EXPECT_EQ(_lastUpdate, 0) << "the end is reported once";
    GameState::ModeCode = 0;
    Start({});
    StageFrame();
    EXPECT_EQ(_lastUpdate, 1);
    EXPECT_EQ(Player().EndCode(), 13);
}

TEST_F(ScenePlayerTest, AWaitOfNoFramesEndsOnItsFirstPoll) {
    UseScripts(Table("0: WaitFrames:0\n5: WaitFrames:30\n40: EndScript\n"), Table("0: EndScript\n"));
    std::vector<std::size_t> pending;
    ASSERT_TRUE(PlayWatching(Action(SceneKind::AllySkill, 0, 10, 0, 5),
                             [&] { pending.push_back(Player().Queue().Pending().size()); }));
    ASSERT_GE(pending.size(), 37U);
    EXPECT_EQ(pending[1], 0U) << "the wait of no frames is gone in the frame that fetched it";
    // The second wait is fetched in column 5. Entry 6 follows its first poll, so entry 35 follows
    // the thirtieth: 35 - 6 + 1 = 30.
    EXPECT_EQ(pending[6], 1U);
    EXPECT_EQ(pending[34], 1U);
    EXPECT_EQ(pending[35], 0U) << "the wait of 30 ends on its thirtieth poll";
}

TEST_F(ScenePlayerTest, ThePartyRunsInAndTheEnemiesSlideToTheirPlaces) {
    Player().Initialize();
    const auto enemyHome = static_cast<float>(Stage()._slotBasePositions[10].x);
    std::vector<bool> shown;
    std::vector<float> enemy;
    for (int frame = 0; frame < 40; ++frame) {
        // The entrance is polled before the frame is drawn, so what is noted after StageFrame
        // belongs to that poll.
        Player().UpdateEntrance();
        StageFrame();
        shown.push_back(Stage()._unitsVisible);
        enemy.push_back(Stage()._slotPositions[10].x);
    }
    EXPECT_TRUE(Player().UpdateEntrance());
    EXPECT_FALSE(shown[4]);
    EXPECT_TRUE(shown[5]) << "the figures show once five frames have passed";
    // The first enemy waits ten frames off to the left, then slides 480 pixels in sixteen.
    EXPECT_EQ(enemy[9], enemyHome - 480);
    // Sixteen frames for 480 pixels make 30 a frame on average. After ten frames of waiting the
    // slide is over by about frame 26, so entry 12 is on the way and entry 30 is at home.
    EXPECT_GT(enemy[12], enemyHome - 480);
    EXPECT_LT(enemy[20], enemyHome);
    EXPECT_EQ(enemy[30], enemyHome);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(Stage()._slotPositions[slot], engine::Vec2(Stage()._slotBasePositions[slot])) << slot;
        EXPECT_EQ(Stage()._unitStates[slot], 6) << slot;
    }
}

TEST_F(ScenePlayerTest, TheGuestsFigureRisesBesideTheActorTheScriptPlaysAgainAndTheFigureSinksAway) {
    UseScripts(Table("0: Nop\n4: EndScript\n"), Table("0: EndScript\n"));
    auto scene = Action(SceneKind::AllySkill, 0, 10, 0, 12);
    // The actor was charged up.
    scene->_actorFlag = 1;
    // The figure is measured against the actor's own place, because it comes to stand exactly
    // there.
    const engine::Vec2 home = engine::Vec2(Stage()._slotBasePositions[0]);
    std::vector<SceneState> states;
    float lowest = 0;
    bool shownAtHome = false;
    // A point inside the target's box, on the road below the enemy.
    const glm::ivec2 boxPoint = Stage()._slotBasePositions[10] + glm::ivec2(12, 100);
    StageFrame();
    // This colour is read from a frame drawn before the scene starts, so it is the ground without
    // the box over it.
    const engine::Color32 unshaded = VirtualPixel(boxPoint.x, boxPoint.y);
    std::optional<engine::Color32> shaded;
    Start({scene});
    for (int frame = 0; frame < 600 && _lastUpdate != 1; ++frame) {
        StageFrame();
        states.push_back(Player().State());
        if (Player().IsCursorShown()) {
            // Slot 9 holds the figure's position, which counts just while the figure is shown.
            const engine::Vec2 point = Stage()._slotPositions[9];
            // Larger y is lower on the screen, so the maximum is the deepest point that the figure
            // reached.
            lowest = std::max(lowest, point.y - home.y);
            shownAtHome = shownAtHome || point == home;
            // The picture and the colour are taken about halfway up, 30 of the 60 pixels below
            // home. The margin of 1.5 allows for steps that do not land on 30 exactly.
            if (Player().State() == SceneState::CursorEntry && std::abs(point.y - home.y - 30) < 1.5F) {
                Screenshot("stage_guest_figure");
                shaded = VirtualPixel(boxPoint.x, boxPoint.y);
            }
        }
    }
    ASSERT_EQ(_lastUpdate, 1);
    EXPECT_EQ(scene->_actorFlag, 0);
    EXPECT_FALSE(Player().IsCursorPresent()) << "the figure has gone again";
    EXPECT_FALSE(Player().IsCursorShown());
    EXPECT_TRUE(shownAtHome) << "the figure stands where the actor stands";
    EXPECT_NEAR(lowest, 60, 0.01) << "it rises from, and sinks to, 60 pixels below";
    ASSERT_TRUE(shaded.has_value());
    const auto half = [](std::uint8_t channel) { return static_cast<std::uint8_t>(channel / 2); };
    // The expected colour is the earlier one with each channel halved, and a difference of 4 is
    // allowed for rounding while drawing.
    EXPECT_TRUE(ColorNear(*shaded, {half(unshaded.r), half(unshaded.g), half(unshaded.b)}, 4))
        << "the target's box darkens what lies under it by half";
    const auto count = [&](SceneState state) { return std::ranges::count(states, state); };
    // 28 frames of rise and 37 of hold; 17 of hold and 28 of sinking, whose last update is its 29th.
    EXPECT_GE(count(SceneState::CursorEntry), 28 + 37);
    EXPECT_LE(count(SceneState::CursorEntry), 28 + 37 + 3);
    EXPECT_GE(count(SceneState::CursorExit), 17 + 29);
    EXPECT_LE(count(SceneState::CursorExit), 17 + 29 + 3);
    // Four columns before the end, then the label column and the same four again.
    EXPECT_GE(count(SceneState::Script), 4 + 5) << "the script played twice";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScenePlayerTest, AMemberInEitherStanceComesOnBracedWhateverTheBattleAsks) {
    // The battle's own stance rule is off: the entrance takes either stance by itself.
    GameState::StanceFromUnits = false;
    for (const bool alternative : {false, true}) {
        // The mode is set just for Initialize and put back right after it, so both kinds of
        // entrance are tried while the frames themselves run in mode 0.
        GameMain::Progress()._mode = alternative ? 1 : 0;
        Player().Initialize();
        GameMain::Progress()._mode = 0;
        ASSERT_NE(Stage().Unit(0), nullptr);
        ASSERT_NE(Stage().Unit(1), nullptr);
        // Member 0 gets one trait, member 1 the other, and member 2 neither. The third is the
        // control: it has to end ready while the other two end braced. The traits are set after
        // Initialize, so the entrance reads them as it runs.
        Stage().Unit(0)->_reactionTraitB = true;
        Stage().Unit(1)->_reactionTraitA = true;
        bool done = false;
        for (int frame = 0; frame < 200 && !done; ++frame) {
            done = Player().UpdateEntrance();
            StageFrame();
        }
        ASSERT_TRUE(done) << alternative;
        EXPECT_EQ(Stage()._unitStates[0], stage_poses::kBraced) << alternative;
        EXPECT_EQ(Stage()._unitStates[1], stage_poses::kBraced) << alternative;
        EXPECT_EQ(Stage()._unitStates[2], stage_poses::kReady) << alternative;
        Stage().Unit(0)->_reactionTraitB = false;
        Stage().Unit(1)->_reactionTraitA = false;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScenePlayerTest, APartyLedFromBehindComesInShortOfItsPlacesStepsBackAndItsLeaderRunsOffToTheReserve) {
    // With a place in the line the leader runs off to the reserve; without one the whole line steps back in.
    for (const bool leaderInLine : {false, true}) {
        GameMain::Progress()._mode = 1;
        // Unlike the mode, this flag stays set until the entrance is over, and is cleared before
        // the first assertion that could leave the test.
        GameState::ProgressMismatch = leaderInLine;
        Player().Initialize();
        GameMain::Progress()._mode = 0;
        std::vector<float> lead;
        bool done = false;
        for (int frame = 0; frame < 200 && !done; ++frame) {
            done = Player().UpdateEntrance();
            StageFrame();
            // The whole course of the first member's x is kept, as its lowest value, 160 left of
            // home, is passed on the way and gone at the end.
            lead.push_back(Stage()._slotPositions[0].x);
        }
        GameState::ProgressMismatch = false;
        ASSERT_TRUE(done) << leaderInLine;
        const auto home = static_cast<float>(Stage()._slotBasePositions[0].x);
        EXPECT_EQ(std::ranges::min(lead), home - 160) << "the first run stops short";
        EXPECT_EQ(lead.back(), home) << "and the step back ends at home";
        // Sixteen frames of the run, nine counts of the pause, then one frame apart each steps back in twenty.
        EXPECT_GE(lead.size(), 16U + 9 + 20);
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(Stage()._unitStates[slot], stage_poses::kReady) << slot;
        }
        // Slot 2 is the leader's. When the leader runs off, just slots 0 and 1 are checked for
        // standing at home, and slot 2 is checked apart.
        const int standing = leaderInLine ? 2 : 3;
        for (int slot = 0; slot < standing; ++slot) {
            EXPECT_EQ(Stage()._slotPositions[slot], engine::Vec2(Stage()._slotBasePositions[slot])) << slot;
            EXPECT_FALSE(Stage().Sprite(slot)->IsGone()) << slot;
        }
        if (leaderInLine) {
            // The position and the sprite are tested separately: the leader is past x 960 and its
            // sprite counts as gone.
            EXPECT_GT(Stage()._slotPositions[2].x, 960) << "the leader has run off beyond the right edge";
            EXPECT_TRUE(Stage().Sprite(2)->IsGone()) << "and is no longer drawn";
        }
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScenePlayerTest, AfterAVictoryThePartyCheersAndJumpsAndAfterAnEscapeItRunsOff) {
    // A row holds how the battle ended, how far right of its place the first member ends, the most
    // frames the closing may take, and whether the party jumps.
    struct Case {
        BattleResult outcome;
        float endOffset;
        int longestFrames;
        bool jumps;
        /// With nothing to tell, whether the closing still waits for one answer after the cheer.
        bool waits;
    };
    // A limit of 199 lies below the loop's bound of 200, so those closings have to end by
    // themselves. The rows that wait run into the bound and are then ended by a key.
    const std::vector<Case> cases{
        {BattleResult::Victory, 0, 200, true, true},      {BattleResult::Undecided, 0, 200, true, true},
        {BattleResult::EndedByRule, 0, 199, true, false}, {BattleResult::RoundLimit, 0, 199, true, false},
        {BattleResult::Left, 480, 40, false, false},      {BattleResult::Defeat, 0, 1, false, false},
    };
    for (const Case& test : cases) {
        const int which = static_cast<int>(test.outcome);
        Enter();
        GameState::BattleOutcome = test.outcome;
        // The highest point is the smallest y. It has to be followed frame by frame, because the
        // jump ends where it began.
        float highest = Stage()._slotPositions[0].y;
        int frames = 0;
        std::vector<int> steps;
        while (frames < 200 && !Player().UpdateBattleResults()) {
            // A step is noted when it differs from the last one noted, so the list is the order of
            // the steps and not how long they took.
            if (steps.empty() || steps.back() != Stage()._resultsStep) {
                steps.push_back(Stage()._resultsStep);
            }
            StageFrame();
            highest = std::min(highest, Stage()._slotPositions[0].y);
            ++frames;
        }
        EXPECT_LE(frames, test.longestFrames) << which;
        if (test.waits) {
            // The empty messages pass within one call, and the last step waits for the answer.
            EXPECT_EQ(frames, 200) << which;
            EXPECT_EQ(steps, (std::vector<int>{2, 3, 11})) << which;
            bool finished = false;
            // The closing is polled while the key is handled, and one poll that reports the end is
            // enough, so the results are joined with "or".
            PressKey("Return", [&] { finished = finished || Player().UpdateBattleResults(); });
            EXPECT_TRUE(finished) << which;
        }
        EXPECT_EQ(Stage()._slotPositions[0].x - static_cast<float>(Stage()._slotBasePositions[0].x), test.endOffset)
            << which;
        if (test.jumps) {
            // More than 90 pixels above home tells a jump from a change of pose.
            EXPECT_LT(highest, static_cast<float>(Stage()._slotBasePositions[0].y) - 90) << which << ": they jump";
            EXPECT_EQ(Stage()._slotPositions[0], engine::Vec2(Stage()._slotBasePositions[0])) << which;
        }
        Screenshot(fmt::format("stage_results_{}", which));
    }
    // The outcome is static and would otherwise reach the tests that follow.
    GameState::BattleOutcome = BattleResult::Undecided;
}

TEST_F(ScenePlayerTest, AnEscapeRunsFourHundredAndEightyPixelsRightInThirtyFramesAndAsksForNoAnswer) {
    Enter();
    GameState::BattleOutcome = BattleResult::Left;
    // The flag is set by hand so that the last check can show that the closing clears it.
    Stage()._entrancePhase2 = true;
    const engine::Vec2 home(Stage()._slotBasePositions[0]);
    std::vector<engine::Vec2> path;
    int calls = 0;
    bool ended = false;
    while (calls < 60 && !ended) {
        ended = Player().UpdateBattleResults();
        ++calls;
        // The position is noted right after the poll, so entry 0 belongs to the setup call and
        // entry n to the n-th step of the run.
        path.push_back(Stage()._slotPositions[0]);
        StageFrame();
    }
    GameState::BattleOutcome = BattleResult::Undecided;
    ASSERT_TRUE(ended) << "no key was pressed";
    // The first call sets the run up; then a straight line of 16 pixels a frame lands on the 30th step.
    ASSERT_GE(path.size(), 32U);
    EXPECT_EQ(path[0], home);
    for (std::size_t step = 1; step <= 30; ++step) {
        // Step n stands 16 * n pixels right of home: 16 after the first and 480 after the
        // thirtieth.
        EXPECT_EQ(path[step], home + engine::Vec2(16.0F * static_cast<float>(step), 0)) << step;
    }
    for (std::size_t call = 31; call < path.size(); ++call) {
        EXPECT_EQ(path[call], home + engine::Vec2(480, 0)) << call;
    }
    // The run ends once the frame counter, restarted by the setup call, has reached 36; the next call closes.
    EXPECT_EQ(calls, 1 + 36 + 1);
    EXPECT_EQ(Stage()._unitStates[0], stage_poses::kReady);
    EXPECT_FALSE(Stage()._entrancePhase2);
}

TEST_F(ScenePlayerTest, AnEscapeTakesTheFirstMemberAlongWhenTheBattleSaysSoThoughItIsHidden) {
    Enter();
    BattleUnit* first = Stage().Unit(0);
    ASSERT_NE(first, nullptr);
    // A hidden member stands in for one who would not take part by itself, so that the flag below
    // is what makes it run.
    first->_isHidden = true;
    GameState::BattleOutcome = BattleResult::Left;
    const auto ran = [&] {
        const engine::Vec2 home(Stage()._slotBasePositions[0]);
        // The member is put back in its place first, as the result is whether it has left that
        // place by the end.
        Stage()._slotPositions[0] = home;
        bool ended = false;
        for (int calls = 0; calls < 60 && !ended; ++calls) {
            ended = Player().UpdateBattleResults();
            StageFrame();
        }
        EXPECT_TRUE(ended);
        return Stage()._slotPositions[0] != home;
    };
    GameState::ForceFirstUnit = true;
    EXPECT_TRUE(ran()) << "the hidden first member runs too";
    GameState::ForceFirstUnit = false;
    GameState::BattleOutcome = BattleResult::Undecided;
    first->_isHidden = false;
}

TEST_F(ScenePlayerTest, AMemberWhoIsDownOrPetrifiedNeitherJumpsAfterAVictoryNorRunsOffAfterAnEscape) {
    for (const BattleResult outcome : {BattleResult::Victory, BattleResult::Left}) {
        Enter();
        BattleUnit* down = Stage().Unit(1);
        BattleUnit* petrified = Stage().Unit(2);
        ASSERT_NE(down, nullptr);
        ASSERT_NE(petrified, nullptr);
        // Down with life left, so not out; and petrified on its feet.
        down->_diesAtZeroHp = false;
        down->_hp.SetCurrent(0);
        ASSERT_FALSE(down->IsOut());
        petrified->_status1 = true;
        GameState::BattleOutcome = outcome;
        std::array<bool, 3> moved{};
        bool ended = false;
        for (int frame = 0; frame < 300 && !ended; ++frame) {
            ended = Player().UpdateBattleResults();
            StageFrame();
            for (int slot = 0; slot < 3; ++slot) {
                const auto index = static_cast<std::size_t>(slot);
                // Movement is gathered over all frames. After a victory the first member lands
                // where it started, so the final position alone would look as if it had not moved.
                moved.at(index) =
                    moved.at(index) || Stage()._slotPositions[index] != engine::Vec2(Stage()._slotBasePositions[index]);
            }
            // After a victory, step 11 waits for an answer that nobody gives here, and the jumps
            // are over by then, so the loop is left.
            if (outcome == BattleResult::Victory && Stage()._resultsStep == 11) {
                break;
            }
        }
        const int which = static_cast<int>(outcome);
        EXPECT_TRUE(moved[0]) << which << ": the first member jumps or runs";
        EXPECT_FALSE(moved[1]) << which << ": the member who is down stays where it lies";
        EXPECT_FALSE(moved[2]) << which << ": the petrified member stays put";
        // A -1 stands in the place of a member who is left out, so the list keeps one entry for
        // each of the three slots.
        EXPECT_EQ(Stage()._resultUnits, (std::vector<int>{0, -1, -1})) << which << ": only the first member takes part";
        down->_hp.SetCurrent(down->_hp.GetMax());
        petrified->_status1 = false;
    }
    GameState::BattleOutcome = BattleResult::Undecided;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScenePlayerTest, AnEscapeWithNobodyOnTheirFeetToRunEndsAtOnce) {
    Enter();
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(Stage().Unit(slot), nullptr);
        // All three members are petrified, so the escape has no runner left.
        Stage().Unit(slot)->_status1 = true;
    }
    GameState::BattleOutcome = BattleResult::Left;
    int frames = 0;
    bool ended = false;
    while (!ended && frames < 300) {
        ended = Player().UpdateBattleResults();
        StageFrame();
        ++frames;
    }
    EXPECT_TRUE(ended) << "nothing runs, so nothing is waited for";
    // A run would take more than 30 frames; three calls at most show that none was started or
    // waited for.
    EXPECT_LE(frames, 3);
    EXPECT_EQ(Stage()._resultUnits, (std::vector<int>{-1, -1, -1}));
    for (int slot = 0; slot < 3; ++slot) {
        Stage().Unit(slot)->_status1 = false;
    }
    GameState::BattleOutcome = BattleResult::Undecided;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScenePlayerTest, TheStaggerOfThePartysMovesCountsTheRecordsMembersOneFewerWithTheExtraMember) {
    Enter();
    ProgressRecord& progress = GameMain::Progress();
    const int members = progress._memberCount;
    // The counter and the number of units stay the same for all rows, so what differs between the
    // results comes from the member count and the flag.
    Stage()._frameCounter = 4;
    Stage()._unitCount = 5;
    const std::vector<std::tuple<int, bool, int>> cases{{3, false, 3}, {3, true, 2},  {2, false, 2},
                                                        {1, false, 1}, {5, false, 4}, {1, true, 1}};
    for (const auto& [count, extra, moving] : cases) {
        progress._memberCount = count;
        GameState::ExtraMemberFlag = extra;
        // With the extra member 3 becomes 3 - 1 = 2, but 1 stays 1 and does not fall to 0. Five
        // members give 4, with the frame counter standing at 4.
        EXPECT_EQ(Stage().StaggerCount(5), moving) << count << (extra ? " with the extra member" : "");
    }
    GameState::ExtraMemberFlag = false;
    // The record belongs to the whole game, so its member count is put back.
    progress._memberCount = members;
}

TEST(SceneScriptSources, TheBuilderRefusesWhatTheStageCannotPlay) {
    struct Case {
        std::string source;
        std::string message;
    };
    // A good opening shared by most cases: two script rows, script a as the default and given for
    // row 0. What follows it is the faulty part.
    const std::string head = "scripts 2\ndefault a\nscript a 0\n";
    std::vector<Case> cases{
        {head + "0: NoSuchCommand\n1: EndScript\n", "there is no scene command 'NoSuchCommand'"},
        {head + "0: SetActorPose:6\n", "never reaches EndScript"},
        {head + "4: SetActorPose:6\n2: EndScript\n", "the frames of a script go up"},
        {head + "0: IfHit_NoSuchCommand\n1: EndScript\n", "there is no scene command 'IfHit_NoSuchCommand'"},
        {"scripts 2\ndefault b\nscript a 0\n0: EndScript\n", "does not exist"},
        {head + "0: EndScript\nscript b 0\n0: EndScript\n", "given twice"},
    };
    // A command that the game has a name for but no handler yet, while there is one.
    for (int number = 0; number < kSceneCommandCount; ++number) {
        const auto command = static_cast<SceneCommand>(number);
        if (!IsSceneCommandBuilt(command)) {
            const std::string name(SceneCommandText(command));
            // At most one such case is added. If every command has been built, none is, and the
            // fixed cases stand alone.
            cases.push_back({head + "0: " + name + "\n1: EndScript\n", "cannot run the scene command '" + name + "'"});
            break;
        }
    }
    for (const Case& test : cases) {
        try {
            content::CompileSceneScripts(content::SplitLines(test.source, "test.scene"));
            // This line is reached only if the compiler threw nothing, so a faulty source that is
            // accepted fails the test.
            ADD_FAILURE() << "accepted: " << test.source;
        } catch (const content::ContentError& error) {
            // The message is searched for a fragment, so the place of the fault or other words
            // around it may change freely.
            EXPECT_NE(std::string(error.what()).find(test.message), std::string::npos) << error.what();
        }
    }
}

TEST(SceneScriptSources, EveryRowOfATableEndsAndUnclaimedRowsTakeTheDefault) {
    const auto rows = content::CompileSceneScripts(content::SplitLines(
        "scripts 3\ndefault a\nscript a 0\n0: EndScript\nscript b 2\n0: SetActorPose:6 / Nop\n3: EndScript\n",
        "test.scene"));
    // Two heading rows and three scripts make five rows, so script n is row n + 2.
    ASSERT_EQ(rows.size(), 5U);
    EXPECT_EQ(rows[3], rows[2]) << "script 1 is the default";
    // The cells follow the frame numbers: frame 0 holds both commands, joined without spaces,
    // frames 1 and 2 are blank, and the end stands in frame 3. The label comes before them.
    EXPECT_EQ(rows[4], (std::vector<std::string>{"b", "SetActorPose:6/Nop", "", "", "EndScript"}));
    for (const auto& row : rows) {
        EXPECT_EQ(row.size(), rows.front().size());
    }
}

using SceneDispatchTest = CurrentActionTest;

TEST_F(SceneDispatchTest, AnAlternativePairRunsTheHalfThatBelongsToTheFirstTargetsSide) {
    struct Case {
        std::vector<int> targets;
        bool image;
        bool slots;
    };
    StageSilhouettes& silhouettes = Stage()._silhouettes;
    // The two mixed lists hold the same targets in another order, which shows that the first one
    // decides: enemy 12 runs the left command, member 3 the right one.
    for (const auto& [targets, image, slots] :
         {Case{{12, 3}, true, false}, Case{{3, 12}, false, true}, Case{{}, false, false}}) {
        // The commands switch their flag over, so both flags are cleared first; otherwise a flag
        // left on would be turned off and read as not run.
        silhouettes.imageBackdrop = false;
        silhouettes.slotImageBackdrops = false;
        _scene->_targetSlots = targets;
        // With no targets the joined name is looked up as it stands, finds nothing and finishes.
        EXPECT_TRUE(Player().Dispatch("ToggleImageBackdrop|ToggleSlotImageBackdrops", "a|b"));
        EXPECT_EQ(silhouettes.imageBackdrop, image) << targets.size();
        EXPECT_EQ(silhouettes.slotImageBackdrops, slots) << targets.size();
    }
    // The handler reads the argument's half of the same side.
    for (const auto& [target, pose] : {std::pair{3, 26}, std::pair{12, 24}}) {
        _scene->_targetSlots = {target};
        // Both halves name the same command, so the pose tells which half of the argument was
        // read: 24 for an enemy, 26 for a member.
        EXPECT_TRUE(Player().Dispatch("SetActorPose|SetActorPose", "24|26"));
        EXPECT_EQ(Stage()._unitStates[0], pose) << target;
    }
    // Only a marker in both texts chooses; a text with two markers stays whole.
    _scene->_targetSlots = {12};
    silhouettes.imageBackdrop = false;
    // The argument has no marker, so the name is not split either. The joined name matches no
    // command, and the call finishes without touching the flag.
    EXPECT_TRUE(Player().Dispatch("ToggleImageBackdrop|ToggleSlotImageBackdrops", "a"));
    EXPECT_FALSE(silhouettes.imageBackdrop);
    EXPECT_EQ(Player().ChooseAlternative("a|b|c"), "a|b|c");
    EXPECT_EQ(Player().ChooseAlternative("a|b"), "a");
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SceneDispatchTest, UnknownNamesAndSwitchesFinishAtOnceWhileTheHoldsAndACountedWaitStayPending) {
    for (const char* name : {"NoSuchCommand", "", "Nop", "Nop2", "DebugNoteA", "DebugNoteB", "DebugNoteC",
                             "ReleaseFocusSprite", "ReleaseFocusSprite"}) {
        // A finished command is dropped, so neither an unknown name nor an empty one can hold a
        // script up. One name stands in the list twice to show that repeating it finishes as well.
        EXPECT_TRUE(Player().Dispatch(name, "")) << name;
    }
    for (const char* name : {"DebugHoldA", "DebugHoldB", "DebugHoldC"}) {
        EXPECT_FALSE(Player().Dispatch(name, "")) << name;
        // The second call shows that a hold does not let go after its first poll.
        EXPECT_FALSE(Player().Dispatch(name, "")) << name;
    }
    StageSilhouettes& silhouettes = Stage()._silhouettes;
    const bool before = silhouettes.imageBackdrop;
    EXPECT_TRUE(Player().Dispatch("ToggleImageBackdrop", ""));
    EXPECT_NE(silhouettes.imageBackdrop, before);
    EXPECT_TRUE(Player().Dispatch("ToggleImageBackdrop", ""));
    EXPECT_EQ(silhouettes.imageBackdrop, before);
    Player().Motion()._holdActive = true;
    EXPECT_TRUE(Player().Dispatch("ReleaseHold", ""));
    EXPECT_FALSE(Player().Motion()._holdActive);
    // The counted wait compares its target with a count that nothing raises.
    for (const auto& [target, finishes] : {std::pair{"0", false}, std::pair{"5", false}, std::pair{"-1", true}}) {
        // Each round starts with an empty queue, so the one command found there is the wait that
        // this call queued.
        Player().Queue().Clear();
        EXPECT_TRUE(Player().Dispatch("CaptureLayerD", target));
        ASSERT_EQ(Player().Queue().Pending().size(), 1U);
        EXPECT_EQ(Player().Queue().Pending().front().name, "CountWaitStep");
        // Targets 0 and 5 keep waiting while -1 ends at once, which fits a count at 0 that has to
        // go past its target and not just reach it. The second call gives the same answer because
        // the count has not moved.
        EXPECT_EQ(Player().Dispatch("CountWaitStep", ""), finishes) << target;
        EXPECT_EQ(Player().Dispatch("CountWaitStep", ""), finishes) << target;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
TEST_F(ScenePlayerTest, EachMessageSceneShowsTheNextQueuedWindowUntilItCloses) {
    UseScripts(Table("0: EndScript\n"), Table("0: EndScript\n"));
    QueueWindow("First words");
    QueueWindow("Second words");
    // The third scene finds the queue empty and passes at once.
    Start({MessageScene(), MessageScene(), MessageScene()});
    int shown = 0;
    bool done = false;
    std::optional<engine::Color32> inBox;
    for (int frame = 0; frame < 600 && !done; ++frame) {
        StageFrame();
        // A frame counts while the player is in the message state and a window is still in the
        // queue, so the third scene, which finds none, adds nothing.
        shown += Player().State() == SceneState::EndEvent && !Player()._messageQueue.empty() ? 1 : 0;
        // The picture is taken on the twentieth counted frame, when the first text of 11
        // characters has had time to be typed. The second condition keeps it to one sample if the
        // count stands still.
        if (shown == 20 && !inBox) {
            Screenshot("battle_message");
            inBox = VirtualPixel(200, 90);
        }
        done = _lastUpdate == 1;
    }
    ASSERT_TRUE(done);
    // One more frame is drawn after the end, so the pixel read below comes from a picture without
    // the box.
    StageFrame();
    ASSERT_TRUE(inBox.has_value());
    EXPECT_NE(*inBox, VirtualPixel(200, 90)) << "the box stood there while it spoke, and is gone after";
    EXPECT_TRUE(Player()._messageQueue.empty());
    // Each window types a letter a frame and then pauses before it closes.
    EXPECT_GE(shown, static_cast<int>(std::string("First words").size() + std::string("Second words").size()));
}

}  // namespace ember::test
