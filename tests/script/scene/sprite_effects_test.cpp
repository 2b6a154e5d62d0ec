/*
 * Drives the sprite effects of battle scenes frame by frame and checks when their shots launch,
 * where they land and how the effects finish. Volley builds a scene with a chosen number of
 * targets and makes it current; an effect built on it is then updated inside Frame until IsDone.
 * Shots are looked up by slot after a frame, and the first sighting of a started shot is recorded
 * against the effect's own fire clock. The last two tests run effects through scripts with
 * StageFrame, where the effect also has to end the script. The loops have frame limits, so an
 * effect that never finishes fails its test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "data/battle/game_state.h"
#include "script/scene/effects/effect_sprites.h"
#include "script/scene/effects/sprite_effect_player.h"
#include "script/scene/effects/step_in_sequences.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "stage_test.h"

namespace ember::test {
namespace {

/// The enemies and members of the fixture, as targets.
const std::vector<int> kFiveTargets{10, 11, 0, 1, 2};

class SpriteEffectsTest : public StageTest {
protected:
    SpriteEffectsTest() {
        Enter();
        // Home is the base position of slot 0, not its current one, so it stays a fixed point to
        // compare with while the actor moves.
        _home = engine::Vec2(Stage()._slotBasePositions[0]);
    }

    /// An action of member 0 on the first `count` of five targets.
    std::shared_ptr<SceneRequest> Volley(int count) {
        auto scene = Action(SceneKind::AllySkill, 0, 10, 0, 5);
        // Takes targets from the front of the list: Volley(3) aims at 10, 11 and 0. The count must
        // lie between 0 and 5, or the end iterator leaves the list.
        scene->_targetSlots.assign(kFiveTargets.begin(), kFiveTargets.begin() + count);
        // The marks run parallel to the targets; false means that the target is not missed.
        scene->_targetMarkA.assign(static_cast<std::size_t>(count), false);
        Stage().SetCurrent(scene.get());
        // SetCurrent receives a bare pointer, so the fixture shares ownership to keep the scene
        // alive even if the caller drops the result. A later call switches the current scene first
        // and only then lets go of the old one.
        _scene = scene;
        return scene;
    }

    /// The frame on which each shot of a sequence was first seen started, by slot.
    template <typename Sequence>
    std::map<int, int> LaunchFrames(Sequence& sequence, int slots, int maxFrames, int& framesTaken) {
        std::map<int, int> launched;
        // Counts from 1 and adds one after the last update as well, so a sequence done after n
        // updates leaves n + 1 here.
        for (framesTaken = 1; framesTaken <= maxFrames && !sequence.IsDone(); ++framesTaken) {
            Frame([&] { sequence.Update(); });
            for (int slot = 0; slot < slots; ++slot) {
                const auto& shot = sequence.Shot(slot);
                // A slot may be empty, before its shot is spawned or after it is freed. The
                // contains test keeps the first sighting, since a started shot is seen again on
                // later frames.
                if (shot && shot->IsStarted() && !launched.contains(slot)) {
                    launched[slot] = sequence.FireFrame();
                }
            }
        }
        return launched;
    }

    engine::Vec2 ActorPlace() { return Stage()._slotPositions[0]; }

    engine::Vec2 _home{};
    std::shared_ptr<SceneRequest> _scene;
};

TEST_F(SpriteEffectsTest, AShotLaunchesOnceLandsWhereItAimsAndDoesNothingOnceReleased) {
    Volley(1);
    EffectProjectile shot(Player(), 1);
    shot.MoveTo(700, 300);
    shot.Launch();
    shot.SetStarted(true);
    shot.Launch();
    EXPECT_TRUE(shot.IsStarted());

    // Without a target nothing is ever reached, wherever the shot stands.
    shot.SetVelocity({-54, 0});
    EXPECT_FALSE(shot.ReachesTarget(100, false));
    EXPECT_FALSE(shot.StepToTarget(false, 100).has_value());

    // The target lies left of the actor: reached once x is at or past it. The look-ahead counts the velocity.
    shot.SetTarget(10, 300, 320);
    EXPECT_FALSE(shot.ReachesTarget(7, false));
    EXPECT_TRUE(shot.ReachesTarget(8, false));
    // The call with false before this one did not use up the single report, so this one still
    // succeeds and the next does not.
    EXPECT_TRUE(shot.ReachesTarget(8, true));
    EXPECT_FALSE(shot.ReachesTarget(8, true)) << "the once-only look-ahead reports a single time";

    shot.MoveTo(320, 310);
    // The result is empty without a target, as above, and holds true on the step that lands.
    // Landing moves the shot from (320, 310) onto the exact target point.
    EXPECT_EQ(shot.StepToTarget(false, 10), std::optional<bool>(true));
    EXPECT_TRUE(shot.HasLanded());
    EXPECT_EQ(shot.GetScreenPosition(), engine::Vec2(300, 320));
    shot.MoveTo(10, 10);
    EXPECT_EQ(shot.GetScreenPosition(), engine::Vec2(300, 320)) << "a landed shot stays where it landed";

    // Off the screen, a young shot is not yet gone.
    EffectProjectile stray(Player(), 0);
    stray.MoveTo(-20, 100);
    EXPECT_TRUE(stray.IsOffScreen());
    stray.SetAge(25);
    EXPECT_FALSE(stray.IsGone());
    // The limit lies between 25 and 26: a shot off the screen counts as gone only when its age
    // exceeds 25.
    stray.SetAge(26);
    EXPECT_TRUE(stray.IsGone());

    // A missed target is not taken.
    _scene->_targetMarkA = {true};
    EffectProjectile missed(Player(), 1);
    missed.SetTarget(10, 300, 320);
    EXPECT_EQ(missed.GetTargetId(), -1);

    // After its release a shot ignores the move, does not age when updated and reports the origin
    // as its position.
    shot.Release();
    shot.MoveTo(500, 500);
    shot.UpdateAndDraw();
    EXPECT_EQ(shot.GetAge(), 0);
    EXPECT_EQ(shot.GetScreenPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SpriteEffectsTest, ABurstStepsOutLaunchesItsPatternEverySixFramesAndEndsAtHomeStanding) {
    // Lists, for one number of targets, the slots expected to launch in each of the burst's three
    // groups of shots.
    struct Case {
        int targets;
        std::vector<int> aimed;
        std::vector<int> scattered;
        std::vector<int> extra;
    };
    // Shot slots by the pattern of each target count; a slot launches on fire frame 2 + 6 x slot.
    const std::vector<Case> cases{
        {0, {}, {}, {}},
        {1, {1}, {0}, {}},
        {3, {2, 3, 4}, {0, 1}, {2}},
        {5, {2, 3, 4, 5, 6}, {0, 1}, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        // Puts the actor back so that each case measures its step from the same point, even if the
        // case before it failed.
        Stage()._slotPositions[0] = _home;
        SpriteEffectPlayer burst(Player(), 0, Volley(c.targets));
        std::map<int, int> aimedAt;
        std::map<int, int> scatteredAt;
        std::map<int, int> extraAt;
        std::optional<engine::Vec2> steppedTo;
        int frames = 0;
        for (; frames < 400 && !burst.IsDone(); ++frames) {
            Frame([&] { burst.Update(); });
            // Read after the update of index 6, the seventh, when the six-frame step is complete.
            if (frames == 6) {
                steppedTo = ActorPlace();
            }
            for (int slot = 0; slot < SpriteEffectPlayer::kShotSlots; ++slot) {
                // Runs after the update, so FireClock still shows the frame on which the shot was
                // started.
                auto note = [&](const std::unique_ptr<EffectProjectile>& shot, std::map<int, int>& seen) {
                    if (shot && shot->IsStarted() && !seen.contains(slot)) {
                        seen[slot] = burst.FireClock();
                    }
                };
                note(burst.AimedShot(slot), aimedAt);
                note(burst.ScatterShot(slot), scatteredAt);
                note(burst.ExtraShot(slot), extraAt);
            }
        }
        ASSERT_TRUE(burst.IsDone()) << c.targets;
        EXPECT_EQ(steppedTo, _home + engine::Vec2(-50, 0)) << c.targets << ": six frames take it 50 pixels left";
        auto expectSlots = [&](const std::vector<int>& slots, const std::map<int, int>& seen, const char* what) {
            // Comparing sizes first catches launches from slots that are not listed. An ASSERT in
            // here leaves only the lambda, so the checks of the other groups still run.
            ASSERT_EQ(seen.size(), slots.size()) << c.targets << " " << what;
            for (const int slot : slots) {
                ASSERT_TRUE(seen.contains(slot)) << c.targets << " " << what << " " << slot;
                EXPECT_EQ(seen.at(slot), 2 + 6 * slot) << c.targets << " " << what << " " << slot;
            }
        };
        expectSlots(c.aimed, aimedAt, "aimed");
        expectSlots(c.scattered, scatteredAt, "scattered");
        expectSlots(c.extra, extraAt, "extra");
        EXPECT_EQ(ActorPlace(), _home) << c.targets;
        EXPECT_EQ(Stage()._unitStates[0], 6) << c.targets;
        // The shots and the marker must be gone while the burst itself still exists, not merely
        // once it is destroyed.
        for (int slot = 0; slot < SpriteEffectPlayer::kShotSlots; ++slot) {
            EXPECT_FALSE(burst.AimedShot(slot) || burst.ScatterShot(slot) || burst.ExtraShot(slot)) << slot;
        }
        EXPECT_EQ(burst.Marker(), nullptr) << c.targets;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SpriteEffectsTest, TheStepInSequencesLaunchOnTheirFramesAndHopHome) {
    // One target for the landing volley: slot 0 at the end of the spawn, then every four fire frames.
    {
        LandingVolleySequence sequence(Player(), Volley(1));
        int frames = 0;
        const std::map<int, int> launched = LaunchFrames(sequence, 15, 400, frames);
        ASSERT_TRUE(sequence.IsDone());
        // One target gets three shots here, and two targets get six from the plain volley below;
        // the aimed sequence fires one per target.
        EXPECT_EQ(launched, (std::map<int, int>{{0, 0}, {1, 4}, {2, 8}}));
        EXPECT_EQ(ActorPlace(), _home);
        EXPECT_EQ(Stage()._unitStates[0], 6);
    }
    // Three aimed shots: fire frames 2, 8 and 14, and the fire step lasts past 8 x 3 + 18 frames.
    {
        AimedShotSequence sequence(Player(), Volley(3));
        int frames = 0;
        int fireEnded = 0;
        std::map<int, int> launched;
        for (frames = 0; frames < 400 && !sequence.IsDone(); ++frames) {
            Frame([&] { sequence.Update(); });
            for (int slot = 0; slot < 5; ++slot) {
                if (sequence.Shot(slot) && sequence.Shot(slot)->IsStarted() && !launched.contains(slot)) {
                    launched[slot] = sequence.FireFrame();
                }
            }
            // A state above 5 means the fire step is over. Zero stands for not yet seen, so only
            // the first such frame is kept.
            if (fireEnded == 0 && sequence.GetState() > 5) {
                fireEnded = sequence.FireFrame();
            }
        }
        ASSERT_TRUE(sequence.IsDone());
        EXPECT_EQ(launched, (std::map<int, int>{{0, 2}, {1, 8}, {2, 14}}));
        // For three shots 8 x 3 + 18 is 42, and the first frame past that is 43.
        EXPECT_GE(fireEnded, 43);
        EXPECT_EQ(ActorPlace(), _home);
        EXPECT_EQ(Stage()._unitStates[0], 6);
    }
    // The plain volley is done only once the scene's fade has run out.
    {
        // The fade outlasts the 150 frames allowed below. By then the shots have launched and the
        // actor is home, so the fade alone holds the sequence open.
        Player().ScreenFade().InitFrom(128, 400, false);
        VolleySequence sequence(Player(), Volley(2));
        int frames = 0;
        const std::map<int, int> launched = LaunchFrames(sequence, 15, 150, frames);
        EXPECT_FALSE(sequence.IsDone()) << "the fade still runs";
        EXPECT_EQ(launched.size(), 6U);
        EXPECT_EQ(ActorPlace(), _home);
        // An empty fade counts as run out, and a single further update must then finish the
        // sequence.
        Player().ScreenFade() = {};
        Frame([&] { sequence.Update(); });
        EXPECT_TRUE(sequence.IsDone());
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SpriteEffectsTest, APlainVolleysFirstShotSoundsInItsFirstFrameOfFlightAfterItsLaunch) {
    const std::string launchSound = SoundNames::SeFullName(AudioManager::MakeSoundName(0, 68));
    VolleySequence sequence(Player(), Volley(1));
    int launched = -1;
    int sounded = -1;
    for (int frame = 0; frame < 200 && sounded < 0; ++frame) {
        Frame([&] {
            sequence.Update();
            if (AudioManager::WasSeStarted(launchSound)) {
                sounded = frame;
            }
        });
        // Checked after the frame and even when the sound has just started, so a sound in the
        // launch frame itself would give equal numbers and fail the test.
        if (launched < 0 && sequence.Shot(0) && sequence.Shot(0)->IsStarted()) {
            launched = frame;
        }
    }
    ASSERT_GE(launched, 0);
    EXPECT_EQ(sounded, launched + 1) << "a shot begins to age in the frame after its launch";
}

TEST_F(SpriteEffectsTest, InTheBattlesThatSkipTheirScenesTheActorStaysWhileTheShotsFly) {
    GameState::EventCode21 = true;
    const engine::Vec2 place = ActorPlace();
    AimedShotSequence sequence(Player(), Volley(1));
    int frames = 0;
    bool moved = false;
    for (; frames < 400 && !sequence.IsDone(); ++frames) {
        Frame([&] { sequence.Update(); });
        // Remembers a move on any frame; comparing places at the end alone would miss a step out
        // and back.
        moved = moved || ActorPlace() != place;
    }
    // This fixture does not clear the flag itself, so it is reset before the checks.
    GameState::EventCode21 = false;
    EXPECT_TRUE(sequence.IsDone());
    EXPECT_FALSE(moved);
}

TEST_F(SpriteEffectsTest, ShotsThatLoseTheirModelsHoldUpNoEffect) {
    // Taking the models of an effect's shots away as soon as they are spawned must not leave the effect waiting for
    // shots that can neither launch nor leave the screen.
    auto run = [&](auto& effect, auto shotAt, int slots, const char* name) {
        int frames = 0;
        int taken = 0;
        // Stops after the first frame that yields shots, and releases those found in that frame.
        // They stay in their slots, so the effect still has to deal with them.
        for (; frames < 40 && taken == 0; ++frames) {
            Frame([&] { effect.Update(); });
            for (int slot = 0; slot < slots; ++slot) {
                if (const auto& shot = shotAt(slot)) {
                    shot->Release();
                    ++taken;
                }
            }
        }
        EXPECT_GT(taken, 0) << name;
        // Goes on with the same counter, so the limit of 400 covers the whole effect.
        for (; frames < 400 && !effect.IsDone(); ++frames) {
            Frame([&] { effect.Update(); });
        }
        EXPECT_TRUE(effect.IsDone()) << name;
        EXPECT_EQ(ActorPlace(), _home) << name;
    };
    {
        SpriteEffectPlayer burst(Player(), 0, Volley(3));
        run(
            burst,
            [&](int slot) -> const std::unique_ptr<EffectProjectile>& {
                // Tries the aimed shot of a slot first and the scattered one otherwise; extra
                // shots are not reached this way. The explicit return type keeps this a reference,
                // since a unique_ptr cannot be copied.
                return burst.AimedShot(slot) ? burst.AimedShot(slot) : burst.ScatterShot(slot);
            },
            SpriteEffectPlayer::kShotSlots, "burst");
    }
    {
        LandingVolleySequence landing(Player(), Volley(2));
        run(
            landing, [&](int slot) -> const auto& { return landing.Shot(slot); }, 15, "landing");
    }
    {
        VolleySequence volley(Player(), Volley(2));
        run(
            volley, [&](int slot) -> const auto& { return volley.Shot(slot); }, 15, "volley");
    }
    {
        AimedShotSequence aimed(Player(), Volley(2));
        run(
            aimed, [&](int slot) -> const auto& { return aimed.Shot(slot); }, 5, "aimed");
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SpriteEffectsTest, TheBattlesSilenceSilencesTheBurstsShotCuesButNotItsActorCues) {
    // Plays a whole burst under the two switches and counts the queued commands by name.
    const auto cues = [&](bool battleMuted, bool stageSilenced) {
        GameState::MuteActionSounds = battleMuted;
        Player().Motion()._seSilenced = stageSilenced;
        Stage()._slotPositions[0] = _home;
        Player().Queue().Clear();
        SpriteEffectPlayer burst(Player(), 0, Volley(1));
        std::map<std::string, int> queued;
        for (int frame = 0; frame < 400 && !burst.IsDone(); ++frame) {
            Frame([&] { burst.Update(); });
            for (const PendingCommand& command : Player().Queue().Pending()) {
                ++queued[command.name];
            }
            // Emptying the queue after each frame keeps a command that is still pending from being
            // counted twice.
            Player().Queue().Clear();
        }
        // Both switches go back to off here, so the calls do not affect each other and the next
        // test starts with sound.
        GameState::MuteActionSounds = false;
        Player().Motion()._seSilenced = false;
        return queued;
    };
    const std::string shotCue = sprite_effect_names::kShotCueCommand;
    const std::string actorCue = sprite_effect_names::kBurstCommand;
    // One target: a scattered and an aimed shot, each cued at its launch, and the aimed one at its impact.
    EXPECT_EQ(cues(false, false)[shotCue], 3);
    EXPECT_EQ(cues(false, true)[shotCue], 3) << "the stage's silence of its hit sounds is another switch";
    const std::map<std::string, int> muted = cues(true, false);
    // Asks with contains because the map is const, and operator[] would add the missing name.
    EXPECT_FALSE(muted.contains(shotCue));
    EXPECT_EQ(muted.at(actorCue), 3);
}

TEST_F(SpriteEffectsTest, TheShippedShotScriptsRunEveryLineBeforeTheirEffectEndsThem) {
    struct Case {
        const char* name;
        std::shared_ptr<SceneRequest> scene;
        // The line number that the script has to pass; the bow script, for example, must be seen
        // beyond 16 but below 240.
        int lastLine;
    };
    const std::vector<Case> cases{
        {"bow", Action(SceneKind::AllySkill, 0, 10, 67, 20), 16},
        {"fire", Action(SceneKind::AllySkill, 2, 11, 17, 41), 30},
        {"light", Action(SceneKind::AllySkill, 1, 10, 42, 30), 24},
    };
    for (const Case& c : cases) {
        Start({c.scene});
        int lines = 0;
        bool finished = false;
        for (int frame = 0; frame < 600 && !finished; ++frame) {
            StageFrame();
            // Line numbers count only while a script is running, and the maximum keeps the
            // furthest one if the line is reset afterwards.
            if (Player().State() == SceneState::Script) {
                lines = std::max(lines, Stage()._line);
            }
            finished = _lastUpdate == 1;
        }
        EXPECT_TRUE(finished) << c.name;
        EXPECT_GT(lines, c.lastLine) << c.name << ": the script's last line was fetched before the effect ended it";
        EXPECT_LT(lines, 240) << c.name << ": the effect, not the closing line, ends the script";
        EXPECT_EQ(TakeErrorCount(), 0) << c.name;
    }
}

TEST_F(SpriteEffectsTest, EveryEffectCommandPlaysToItsEndAndEndsTheScript) {
    for (const char* command : {"SpawnActorSequences", "RunSpriteEffect", "RunModelEffect", "RunParticleEffect"}) {
        Player().SetScriptTables({Table(std::string("0: ") + command + "\n590: EndScript\n"), Table("0: EndScript\n"),
                                  Table("0: EndScript\n")});
        // Enters again after the tables are replaced, so each command starts on a newly entered
        // stage.
        Enter();
        auto scene = Action(SceneKind::AllySkill, 0, 10, 0, 5);
        scene->_targetSlots = {10, 11};
        scene->_targetMarkA = {false, false};
        int scriptFrames = 0;
        Start({scene});
        bool finished = false;
        for (int frame = 0; frame < 900 && !finished; ++frame) {
            StageFrame();
            // Counts only frames spent in the script, so the scene's other states do not use up
            // the limit of 300.
            scriptFrames += Player().State() == SceneState::Script ? 1 : 0;
            finished = _lastUpdate == 1;
            if (frame == 30 || frame == 44) {
                Screenshot(fmt::format("stage_{}_{}", command, frame));
            }
        }
        EXPECT_TRUE(finished) << command;
        EXPECT_LT(scriptFrames, 300) << command << ": the effect ends the script itself";
        EXPECT_EQ(ActorPlace(), _home) << command;
        // The player must have let go of its sequences by the end, or one could remain when the
        // next command starts.
        EXPECT_FALSE(Player()._landingVolley || Player()._volley || Player()._aimedShot) << command;
        EXPECT_TRUE(Player().Queue().Empty()) << command;
        EXPECT_EQ(TakeErrorCount(), 0) << command;
    }
}

}  // namespace
}  // namespace ember::test
