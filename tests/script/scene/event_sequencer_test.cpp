/*
 * Checks what the scene player does around a scene's script: captions, markers, messages, results,
 * closing poses and the end of the battle. The fixture swaps in scripts that end almost at once,
 * so the frames counted here belong to the player and not to an animation. A test sets fields on
 * shared SceneRequest objects, plays them with PlayEach and samples the player and the stage after
 * each frame. The player writes back into the same requests, so script numbers and values can be
 * read from them afterwards. GameState and the language are global, and a test that changes them
 * sets them back at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/scene_scripts.h"
#include "core/game_main.h"
#include "data/battle/battle_action_record.h"
#include "data/battle/game_state.h"
#include "render/display/display_object.h"
#include "stage_test.h"
#include "text/sources/message_table.h"
#include "text/windows/window_pool.h"

namespace ember::test {
namespace {

class EventSequencerTest : public StageTest {
protected:
    EventSequencerTest() {
        // Every script ends at once, except script 2, which holds its actor in pose 14 for a moment.
        const std::string source =
            "scripts 258\ndefault done\nscript done 0\n0: EndScript\nscript held 2\n0: SetActorPose:14\n"
            "3: EndScript\n";
        // The source is compiled, written out as text and parsed back, since Parse takes the
        // formatted table and not the source lines.
        const SceneScriptTable table = SceneScriptTable::Parse(
            SceneScriptTable::Format(content::CompileSceneScripts(content::SplitLines(source, "test"))), "test");
        // The same table goes into all three places, so whichever one the player picks for a
        // scene, the script number means the same. It is set before Enter.
        Player().SetScriptTables({table, table, table});
        Enter();
    }

    /// Runs the frames until the list has been shown, calling `each` after every frame.
    bool PlayEach(const std::vector<std::shared_ptr<SceneRequest>>& scenes, const std::function<void()>& each,
                  int maxFrames = 900) {
        Start(scenes);
        for (int frame = 0; frame < maxFrames; ++frame) {
            StageFrame();
            // Called before the check for the end, so `each` also sees the frame on which the list
            // finishes. It is called without a test for emptiness, so callers with nothing to do
            // pass an empty lambda.
            each();
            if (_lastUpdate == 1) {
                return true;
            }
        }
        // A list that never ends gives false after maxFrames, and the ASSERT_TRUE around each call
        // turns that into a failure instead of a hang.
        return false;
    }

    // An ally's skill from slot 0 on slot 10 with script 0, which ends at once. Each call makes a
    // new request, so a test can change one without touching the others.
    static std::shared_ptr<SceneRequest> Strike() { return Action(SceneKind::AllySkill, 0, 10, 0, 12); }
};

TEST_F(EventSequencerTest, ACaptionStaysFourPassesAndAFullTaggedOneNineteen) {
    // A member's ordinary action carries the standard tag, so that a nameless strike passes quickly; any other tag
    // holds even an empty caption.
    const std::string standard(scene_tags::kStandard);
    const std::string commanded(scene_tags::kForced);
    struct Case {
        std::string tag;
        const char* caption;
        int passes;
    };
    // The tag decides first: none gives 4 passes whatever the caption, the forced tag gives 19
    // even without one, and under the standard tag only a caption makes it 19.
    for (const Case& c : std::vector<Case>{{"", "Slash", 4},
                                           {"", "", 4},
                                           {commanded, "Slash", 19},
                                           {commanded, "", 19},
                                           {standard, "", 4},
                                           {standard, "Slash", 19}}) {
        auto scene = Strike();
        scene->_actorName = c.tag;
        scene->_skillName = c.caption;
        int passes = 0;
        std::string shown;
        ASSERT_TRUE(PlayEach({scene}, [&] {
            passes += Player().State() == SceneState::Caption ? 1 : 0;
            // Only the first text seen is kept, because the window may be empty again by the time
            // the list ends.
            if (shown.empty()) {
                shown = WindowPool::GetShownText(9);
                if (!shown.empty() && c.tag == standard) {
                    Screenshot("caption_member");
                }
            }
        }));
        // A member's caption calls out its action.
        EXPECT_EQ(shown, std::string(c.caption).empty() ? "" : std::string(c.caption) + "!");
        // The state is looked at after each frame: the frame that enters it is seen, the pass that leaves it is not.
        EXPECT_EQ(passes, c.passes) << "tag '" << c.tag << "', caption '" << c.caption << "'";
    }
}

TEST_F(EventSequencerTest, AnEnemysCaptionStandsWholeInItsWindowInBothLanguages) {
    constexpr int kCaptionWindow = 9;
    // The top left, where an enemy's caption stands, with room to the right; nothing else there is white.
    const auto countWhite = [this] {
        int count = 0;
        for (int y = 5; y < 60; ++y) {
            for (int x = 145; x < 600; ++x) {
                const engine::Color32 pixel = VirtualPixel(x, y);
                // A pixel counts as white only when all three channels are above 240, which leaves
                // out the dimmer edges of the letters.
                count += pixel.r > 240 && pixel.g > 240 && pixel.b > 240 ? 1 : 0;
            }
        }
        return count;
    };
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        GameMain::SetLanguage(language);
        const std::string caption = language == LanguageSetting::kJapanese ? "羽ばたき" : "Wing Beat";
        auto scene = Action(SceneKind::EnemySkill, 10, 0, 0, 5);
        scene->_actorName = "Ash Moth";
        scene->_skillName = caption;
        int shown = -1;
        ASSERT_TRUE(PlayEach({scene}, [&] {
            // The -1 marks that nothing has been counted yet, so the count is taken once, on the
            // first frame that has the caption.
            if (shown < 0 && !WindowPool::GetShownText(kCaptionWindow).empty()) {
                shown = countWhite();
                Screenshot(fmt::format("caption_enemy_{}", language));
            }
        }));
        StageFrame();
        // The count with the caption gone; the text must add to it, or the comparison further down
        // would prove nothing.
        const int bare = countWhite();
        // The same text in a roomy window: whatever the caption's own frame cut off now shows.
        WindowPool::ShowListItemPx(kCaptionWindow, 145, 5, 440, 2, caption);
        // The window has to be drawn by a frame before its pixels can be counted.
        StageFrame();
        const int whole = countWhite();
        // Left open, its text would be taken for the next language's caption on the very first
        // frame.
        WindowPool::HideWindow(kCaptionWindow);
        EXPECT_GT(whole, bare) << language;
        // Up to 8 white pixels of difference are allowed; a caption cut off by its window would
        // lose more than that.
        EXPECT_NEAR(shown, whole, 8) << language << ": the caption is cut off by its window";
    }
    GameMain::SetLanguage(LanguageSetting::kEnglish);
}

TEST_F(EventSequencerTest, WhileItsCaptionStandsAnActingEnemysNameHangsBelowItsPointWithAShadow) {
    // The names stand by a fixed point on the road, well away from the figures.
    GameState::EnemyNamesAtAnchor = true;
    const engine::Vec2 point(820, 330);
    // Reads a patch of 200 by 80 pixels around the point, row by row from the top. The arithmetic
    // on the index further down depends on this order and width.
    const auto look = [&] {
        std::vector<engine::Color32> pixels;
        for (int y = static_cast<int>(point.y) - 40; y < static_cast<int>(point.y) + 40; ++y) {
            for (int x = static_cast<int>(point.x) - 100; x < static_cast<int>(point.x) + 100; ++x) {
                pixels.push_back(VirtualPixel(x, y));
            }
        }
        return pixels;
    };
    auto scene = Action(SceneKind::EnemySkill, 10, 0, 0, 5);
    scene->_actorName = "Ash Moth";
    scene->_skillName = "Wing Beat";
    std::vector<engine::Color32> named;
    ASSERT_TRUE(PlayEach({scene}, [&] {
        // Puts slot 18 at (880, 195), from which the name is expected at (820, 330). This runs
        // after the frame was drawn, so the position first counts on the next one; writing it
        // every frame keeps it in place.
        Stage()._slotPositions[18] = point - engine::Vec2(-60, 135);
        if (named.empty() && Player().State() == SceneState::Caption && Stage()._line > 2) {
            named = look();
            Screenshot("caption_enemy_name");
        }
    }));
    GameState::EnemyNamesAtAnchor = false;
    ASSERT_FALSE(named.empty());
    // One more frame without the name gives the bare background that the shadow is measured
    // against.
    StageFrame();
    const std::vector<engine::Color32> bare = look();
    const auto sum = [](engine::Color32 pixel) { return pixel.r + pixel.g + pixel.b; };
    int topWhite = -1;
    int white = 0;
    int shaded = 0;
    for (std::size_t i = 0; i < named.size(); ++i) {
        const bool isWhite = named[i].r > 240 && named[i].g > 240 && named[i].b > 240;
        // Turns the index back into a screen row: index 8000 is row 40 of the patch, which is y
        // 330, the point itself.
        const int y = static_cast<int>(point.y) - 40 + static_cast<int>(i) / 200;
        // The patch is read from the top down, so the first white pixel is also the highest. With
        // none found, -1 stays and fails the check below.
        topWhite = isWhite && topWhite < 0 ? y : topWhite;
        white += isWhite ? 1 : 0;
        // A pixel is in shadow when its brightness is under two thirds of the bare one: against a
        // bare sum of 300, 199 counts and 200 does not. Multiplying both sides avoids rounding.
        shaded += !isWhite && sum(named[i]) * 3 < sum(bare[i]) * 2 ? 1 : 0;
    }
    EXPECT_GT(white, 50) << "the name shows";
    EXPECT_GE(topWhite, static_cast<int>(point.y)) << "its first line hangs from the point";
    EXPECT_GT(shaded, 50) << "and casts a shadow";
}

TEST_F(EventSequencerTest, MarkersStandBesideTheirSlotsBeforeAndAfterTheCaption) {
    auto scene = Strike();
    // The target saw through the blow, and two members learned something by it.
    scene->_flaggedTargetsA = {10};
    scene->_flaggedTargetsB = {0, 1};
    std::vector<SceneState> order;
    int postMarkers = 0;
    int waitedOnMarkers = 0;
    bool besideTarget = false;
    ASSERT_TRUE(PlayEach({scene}, [&] {
        const SceneState state = Player().State();
        // Notes a state only when it changes, so one that lasts many frames appears once in the
        // order.
        if (order.empty() || order.back() != state) {
            order.push_back(state);
        }
        if (state == SceneState::WaitPreMarkers) {
            const DisplayObject* marker = Stage().Slot(0);
            // ASSERT_NE returns from the lambda only. The test plays on, but is marked as failed.
            ASSERT_NE(marker, nullptr);
            const engine::Vec2 place = Stage()._slotPositions[10];
            // Markers fill the stage's slots from 0 whatever unit they belong to, so the one for
            // target 10 is in Slot(0) but placed by the position of slot 10.
            besideTarget = marker->GetScreenPosition() == place + engine::Vec2(9, -22);
        }
        if (state == SceneState::WaitPostMarkers) {
            if (++waitedOnMarkers == 4) {
                Screenshot("stage_markers");
            }
            // Overwritten on every frame of the wait, so the value from the last one is checked.
            postMarkers = (Stage().Slot(0) != nullptr ? 1 : 0) + (Stage().Slot(1) != nullptr ? 1 : 0);
        }
    }));
    const std::vector<SceneState> expected{SceneState::PreMarkers,  SceneState::WaitPreMarkers,  SceneState::Caption,
                                           SceneState::PostMarkers, SceneState::WaitPostMarkers, SceneState::Script};
    // Must hold before the next line, which would otherwise step past the end of `order`. Only the
    // first six states are compared; what follows the script is left open.
    ASSERT_GE(order.size(), expected.size());
    EXPECT_EQ(std::vector<SceneState>(order.begin(), order.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_TRUE(besideTarget);
    EXPECT_EQ(postMarkers, 2);
    // The end of the script takes the markers off the stage.
    EXPECT_EQ(Stage().Slot(0), nullptr);
}

// The player rewrites the number in the request itself: an ally's 241 on one target becomes 240,
// while an enemy's, or one on two targets, stays 241.
TEST_F(EventSequencerTest, TheGroupBlowOnASingleTargetPlaysTheSingleBlowUnlessAnEnemyDealsIt) {
    auto ally = Action(SceneKind::AllySkill, 0, 10, 241, 12);
    auto enemy = Action(SceneKind::EnemySkill, 10, 0, 241, 12);
    auto group = Action(SceneKind::AllySkill, 0, 10, 241, 12);
    group->_targetSlots = {10, 11};
    ASSERT_TRUE(Play({ally, enemy, group}));
    EXPECT_EQ(ally->_scriptNumber, 240);
    EXPECT_EQ(enemy->_scriptNumber, 241);
    EXPECT_EQ(group->_scriptNumber, 241);
}

TEST_F(EventSequencerTest, TheEndOfAScenePutsTheListedMembersInThePosesThatTheirFlagsGive) {
    auto scene = Strike();
    // The guarded: slot 0 acted and so stands guard; 11 is member 1, weak; member 2 holds nothing and rests.
    scene->_flaggedTargetsD = {0, 11, 2};
    ASSERT_TRUE(Play({scene}));
    EXPECT_EQ(Stage()._unitStates[0], stage_poses::kReady);
    EXPECT_EQ(Stage()._unitStates[1], stage_poses::kWeak);
    EXPECT_EQ(Stage()._unitStates[2], stage_poses::kTired);
}

TEST_F(EventSequencerTest, ResultsHeldBackForAMessageAreShownOnceItHasBeenRead) {
    QueueWindow("The ground shakes!");
    auto strike = Strike();
    // The wait code stands among the values and holds the results back; _targetHit has one entry
    // for each value, the code included.
    strike->_targetValues = {12, value_codes::kWait};
    strike->_targetHit = {true, true};
    bool resolvedAfterMessage = false;
    bool messageRead = false;
    ASSERT_TRUE(PlayEach({strike, MessageScene()}, [&] {
        // Latched, and updated before the line that uses it: results count as late only once the
        // message queue has been seen empty.
        messageRead = messageRead || Player()._messageQueue.empty();
        resolvedAfterMessage = resolvedAfterMessage ||
                               (messageRead && Player().ParticipantIndex() == 0 &&
                                (Player().State() == SceneState::Results || Player().State() == SceneState::Resolve));
    }));
    EXPECT_TRUE(resolvedAfterMessage) << "the strike's results came after the message";
    EXPECT_EQ(strike->_targetValues, std::vector<int>{12}) << "the wait code is taken out";
    EXPECT_FALSE(GameState::MessagePending);
}

TEST_F(EventSequencerTest, AnActionThatStrikesAgainPlaysItsFollowUpScriptOnce) {
    auto scene = Strike();
    scene->_code = 48;
    // A target with a weak point set it off; the first of the third event's slots names the follow-up script.
    scene->_targetSubStateBits = 1;
    scene->_flaggedTargetsC = {2};
    bool held = false;
    // Pose 14 is set only by script 2, so seeing it on the actor proves that the follow-up ran.
    ASSERT_TRUE(PlayEach({scene}, [&] { held = held || Stage()._unitStates[0] == 14; }));
    EXPECT_TRUE(held) << "the follow-up script ran";
    EXPECT_EQ(scene->_scriptNumber, 2);
    // The bits that set off the follow-up are used up by it, so they can't call for another.
    EXPECT_EQ(scene->_targetSubStateBits, 0);

    // Any other action ends with its own script. It starts from the ready pose, whatever the first one left.
    Stage()._unitStates[0] = stage_poses::kReady;
    auto other = Strike();
    // The same bits and slots as before, but without code 48: no second script may follow, and
    // only the wait for the timer remains of their effect.
    other->_targetSubStateBits = 1;
    other->_flaggedTargetsC = {2};
    held = false;
    bool timed = false;
    ASSERT_TRUE(PlayEach({other}, [&] {
        held = held || Stage()._unitStates[0] == 14;
        timed = timed || Player().State() == SceneState::WaitTimer;
    }));
    EXPECT_FALSE(held);
    EXPECT_TRUE(timed) << "its results wait for the stage's timer";
    timed = false;
    ASSERT_TRUE(PlayEach({Strike()}, [&] { timed = timed || Player().State() == SceneState::WaitTimer; }));
    EXPECT_FALSE(timed) << "a plain action goes straight on to its results";
}

TEST_F(EventSequencerTest, TheRepeatOfTheChallengeEndsWithItsFirstScriptAndABattleWithoutResultsWithItsLastScenes) {
    GameState::EventBattleCode = SceneStage::kRepeatedChallengeBattle;
    GameState::BattleOutcome = BattleResult::Undecided;
    int frames = 0;
    auto second = Strike();
    ASSERT_TRUE(PlayEach({Strike(), second}, [&] { ++frames; }));
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::EndedByRule);
    EXPECT_TRUE(Stage()._tween.IsBusy()) << "the stage lingers on its first action";
    EXPECT_TRUE(Player().ExtraFade(0).IsShown()) << "while the title fades in";
    EXPECT_EQ(second->_scriptNumber, 0);
    for (int frame = 0; frame < 105; ++frame) {
        StageFrame();
    }
    EXPECT_FALSE(Stage()._tween.IsPlaying()) << "for 105 frames";

    // Ended by a later scene, it does not linger.
    auto opening = std::make_shared<SceneRequest>();
    // With this scene in front, the ending comes from a later place in the list, which is what the
    // lingering depends on.
    opening->SetKind19();
    ASSERT_TRUE(PlayEach({opening, Strike(), Strike()}, [] {}));
    EXPECT_FALSE(Stage()._tween.IsPlaying());
    GameState::EventBattleCode = 0;

    // Without results, a scene among the last five ends the battle in victory, and every scene still plays.
    GameState::SkipResolve = true;
    std::vector<std::shared_ptr<SceneRequest>> scenes;
    for (int i = 0; i < 7; ++i) {
        scenes.push_back(Strike());
    }
    // Set back to undecided so that a victory seen below can only come from this list.
    GameState::BattleOutcome = BattleResult::Undecided;
    int victoryAt = -1;
    ASSERT_TRUE(PlayEach(scenes, [&] {
        if (victoryAt < 0 && GameState::BattleOutcome == BattleResult::Victory) {
            // Keeps the scene index at the first sight of victory. Of seven scenes, indices 2 to 6
            // are the last five, so 2 is expected.
            victoryAt = Player().ParticipantIndex();
        }
    }));
    EXPECT_EQ(victoryAt, 2) << "the third of seven is among the last five";
    GameState::SkipResolve = false;
    GameState::BattleOutcome = BattleResult::Undecided;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(EventSequencerTest, AFinalMessageEndsTheListAtOnceAndItsWindowGoesWithTheBattle) {
    QueueWindow("Farewell.");
    QueueWindow("Never shown.");
    auto last = std::make_shared<SceneRequest>();
    last->SetKind22();
    int frames = 0;
    ASSERT_TRUE(PlayEach({last, Strike()}, [&] { ++frames; }));
    EXPECT_LE(frames, 2);
    // Still at scene 0: the strike behind the final message was never begun.
    EXPECT_EQ(Player().ParticipantIndex(), 0);
    EXPECT_EQ(Player()._messageQueue.size(), 2U) << "the window speaks on as the battle moves on";
    // Neither message was taken from the queue while the list ran; Release is what drops them.
    Player().Release();
    EXPECT_TRUE(Player()._messageQueue.empty());
}

TEST_F(EventSequencerTest, TheInitiativeSceneSaysWhoMovesFirst) {
    struct Case {
        int kind;
        int line;
    };
    for (const Case& c : std::vector<Case>{{1, 46}, {2, 47}}) {
        GameState::ClosingKind = c.kind;
        auto scene = std::make_shared<SceneRequest>();
        scene->_kind = SceneKind::Initiative;
        std::string shown;
        ASSERT_TRUE(PlayEach({scene}, [&] {
            const std::string text = WindowPool::GetShownText(9);
            if (!text.empty()) {
                // Keeps the latest text that isn't empty, so the line is still known after its
                // window has closed.
                shown = text;
            }
        }));
        EXPECT_EQ(shown, MessageTable::GetText(MessageCategory::BattleLine, c.line)) << "kind " << c.kind;
    }
    GameState::ClosingKind = 0;
}

TEST_F(EventSequencerTest, TheStartCuesOfABattleWithoutMenusSettleTheGroupsAndStepTheFirstActorsForward) {
    // Without PresetActive the cues report themselves done on the first call.
    EXPECT_TRUE(Player().UpdateStartCues(SceneScriptPlayer::kFirstActorsStep)) << "other battles have no cues";
    GameState::PresetActive = true;
    // The actor stands in slot 1, so that is the unit watched for the step forward, pose 19,
    // below.
    GameState::SceneParticipants = {Action(SceneKind::AllySkill, 1, 10, 0, 12)};
    for (const int slot : {0, 1, 2}) {
        Stage()._unitStates[static_cast<std::size_t>(slot)] = stage_poses::kReady;
    }
    struct Case {
        int mode;
        int battle;
        int calls;
        bool stepsForward;
    };
    // Only the first case asks for the step forward and gets it. Mode 0 takes the same 34 calls
    // without it, and battle 241 leaves it out even when asked and ends after 30.
    for (const Case& c : std::vector<Case>{{SceneScriptPlayer::kFirstActorsStep, 0, 34, true},
                                           {0, 0, 34, false},
                                           {SceneScriptPlayer::kFirstActorsStep, 241, 30, false}}) {
        GameState::EventBattleCode = c.battle;
        Stage()._line = 0;
        int calls = 0;
        bool done = false;
        bool steppedForward = false;
        // The limit of 60 ends a run that never finishes, which then fails on the number of calls.
        while (!done && calls < 60) {
            done = Player().UpdateStartCues(c.mode);
            ++calls;
            steppedForward = steppedForward || Stage()._unitStates[1] == 19;
            // Steps count from 0, so the fourth call is step 3.
            if (calls == 4) {
                EXPECT_EQ(Stage()._unitStates[0], stage_poses::kTired) << "the first group settles on step 3";
            }
        }
        EXPECT_EQ(calls, c.calls) << "battle " << c.battle << " mode " << c.mode;
        EXPECT_EQ(steppedForward, c.stepsForward) << "battle " << c.battle << " mode " << c.mode;
        // The step counter must be back at 0, since the next case starts from it without a reset
        // of its own.
        EXPECT_EQ(Player().CueStep(), 0);
        EXPECT_EQ(Stage()._unitStates[2], stage_poses::kTired);
    }
    GameState::PresetActive = false;
    GameState::EventBattleCode = 0;
    GameState::SceneParticipants.clear();
}

TEST_F(EventSequencerTest, ABattleBegunFromBehindSaysSoUntilTheCommandsBegin) {
    GameState::ScenarioFlagB = true;
    Player().ShowOpeningMessage();
    // Compared with the message table and not with a literal, so the wording can change without
    // breaking the test.
    EXPECT_EQ(WindowPool::GetShownText(0), MessageTable::GetText(MessageCategory::System, 295));
    EXPECT_EQ(WindowPool::GetRect(0).x, 145);
    EXPECT_EQ(WindowPool::GetRect(0).y, 5);
    Player().HideOpeningMessage();
    EXPECT_EQ(WindowPool::GetShownText(0), "");
    GameState::ScenarioFlagB = false;
}

}  // namespace
}  // namespace ember::test
