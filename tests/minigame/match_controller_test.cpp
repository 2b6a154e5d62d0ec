/*
 * Steps a MatchController frame by frame through whole matches, with a scripted world in place of
 * the screens, the music and the fades. A test writes the player's input into the world, calls
 * Update and reads back the state, the queue and what the world recorded. Pledges and actions
 * enter the queue through AddEvent; playing them out changes the totals, whose difference drives
 * the velocity and, through the drift, the gauge that ends the match at 256 or -256. Mode, entry,
 * rival and switches are static state of ManagementGame, so they are set around Open, and
 * rivalDecisions is turned off where the queue must hold only the test's own events. The last
 * fixture checks that a running match allocates nothing.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/platform/random.h"
#include "match_fixture.h"
#include "support/allocation_counter.h"

namespace ember {
namespace {

using M = ManagementGame;
using Match = test::MatchTest;
using Result = MatchScreenView::Result;

TEST_F(Match, TheRivalOpensWithSeventyPercentOfThePrice) {
    Open();
    EXPECT_EQ(world.requested.front(), 76);
    EXPECT_EQ(world.music.front(), 67);
    EXPECT_EQ(match.GetRivalTotal(), 7'000);
    EXPECT_EQ(match.GetRivalPile().GetTotal(), 7'000);
    EXPECT_EQ(match.GetPlayerTotal(), 0);
    EXPECT_EQ(match.GetBasePrice(), 10'000);
    // The gauge runs to 256 for the player and to -256 for the rival, so a stake of the rival
    // alone pulls it below zero.
    EXPECT_LT(match.GetVelocity(), 0);
    EXPECT_EQ(world.screen.rivalTotal, 7'000);
}

TEST_F(Match, AChallengeOpensWithThePlayersStake) {
    // The mode decides which side puts up the opening 70 %, so it must be set before the match
    // opens.
    M::SetMatchMode(1);
    Open();
    EXPECT_EQ(match.GetPlayerTotal(), 7'000);
    EXPECT_EQ(match.GetRivalTotal(), 0);
}

TEST_F(Match, ARetreatFromTheMiddleEndsAfterSixtyFourFramesAndShowsItsResultElevenFramesLater) {
    Open();
    M::Switches().rivalDecisions = false;
    world.screen.phase = 1;
    world.screen.retreat = true;
    match.Update();
    ASSERT_EQ(match.GetState(), MatchState::Retreat);
    // Read after the frame that enters the retreat, since the gauge may already have drifted a
    // little from 0.
    const float start = match.GetGauge();
    int frames = 0;
    while (match.GetState() == MatchState::Retreat) {
        match.Update();
        ++frames;
    }
    // The gauge falls by 4 a frame to -256, and adding 0.999 rounds a started step up. From 0 that
    // is 256 / 4 = 64 frames; from -0.5 it is 63.875, which also gives 64.
    EXPECT_EQ(frames, static_cast<int>((start + 256) / 4 + 0.999f));
    EXPECT_EQ(match.GetState(), MatchState::Result);
    EXPECT_EQ(world.music.back(), 0);
    frames = 0;
    while (match.GetState() == MatchState::Result) {
        match.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(world.screen.results, (std::vector<Result>{Result::Retreated}));
    EXPECT_EQ(world.music.back(), 74);

    // Closing the result settles the match and leads back to the menus.
    world.screen.commandChosen = true;
    ASSERT_TRUE(RunUntil(MatchState::Start, 5));
    EXPECT_EQ(world.leftFor, 96);
    // A lost match costs 50 when the purse is untouched, as it is here.
    EXPECT_EQ(Progress()._careerStats[1], -50);
    EXPECT_FALSE(Progress()._ownedEntries[5]);
}

TEST_F(Match, OutbiddingTheRivalWinsTheEntryAndAllThatItsRivalGuards) {
    Open();
    M::Switches().rivalDecisions = false;
    // 90,000 against the rival's 7,000 turns the velocity positive, and the drift then needs many
    // frames to reach the end, hence the wide limit below.
    match.AddEvent(true, MatchEventKind::Funds, 90'000, -1);
    ASSERT_TRUE(RunUntil(MatchState::ResultScreen, 3000));
    EXPECT_EQ(match.GetGauge(), 256);
    EXPECT_EQ(world.music.back(), 81);
    EXPECT_EQ(world.screen.results, (std::vector<Result>{Result::Won}));
    EXPECT_TRUE(Progress()._ownedEntries[5]);
    EXPECT_TRUE(Progress()._ownedEntries[6]);
    EXPECT_TRUE(Progress()._ownedEntries[7]);
    // Rival 0 goes by entry 5 and guards 6 and 7 as well; winning 5 marks it as beaten and hands
    // over the whole set.
    EXPECT_TRUE(Progress()._rivalFlags[0]);
    EXPECT_EQ(M::GetWonEntries(), (M::List{5, 6, 7}));
    EXPECT_EQ(match.GetUnlocked(), (std::vector<int>{5, 6, 7}));
    world.screen.commandChosen = true;
    ASSERT_TRUE(RunUntil(MatchState::Start, 5));
    EXPECT_EQ(world.leftFor, 96);
    EXPECT_EQ(Progress()._funds, 100'000);  // the pledge came from outside the match's funds
    EXPECT_EQ(Progress()._careerStats[1], 95);
}

TEST_F(Match, TheResultNamesTheHoldingsThatChangedHandsAndWhatThePurseGaveBeforeTheSettlementTakesThem) {
    using Line = MatchScreenView::ResultLine;
    // The purse is settled in each case but an opened match that was lost, where the record keeps
    // its funds.
    struct Case {
        const char* name;
        int mode;
        bool win;
        bool purseSettled;
    };
    const std::array kCases{Case{"defended and won", 0, true, true}, Case{"defended and lost", 0, false, true},
                            Case{"opened and won", 1, true, true}, Case{"opened and lost", 1, false, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The switches are static and outlive a match, so the win of an earlier case would end the
        // next one at once.
        M::Switches().win = false;
        M::SetMatchMode(c.mode);
        // Empties the recorded lines and the scripted input, or the checks below would find those
        // of the case before.
        world = {};
        // The settlement of the case before gave this holding up, so it has to be owned again
        // before the set-up lists it.
        Progress()._ownedEntries[1] = true;
        // Read anew for each case, because a settled case leaves the purse 30,000 lower for the
        // next.
        const std::int64_t funds = Progress()._funds;
        Open();
        M::Switches().rivalDecisions = false;
        // Holding 1 was called on and changed hands; 30,000 more went on the pile than its sale brought in.
        const M::List& entries = M::GetPlayerEntries();
        // The place is searched for, because the list changes with the entries won in earlier
        // cases. The assertion below keeps a missing entry from being written past the end.
        const auto place = std::ranges::find(entries, 1) - entries.begin();
        ASSERT_LT(place, std::ssize(entries));
        M::GetPlayerStatus()[static_cast<std::size_t>(place)] = M::kTakenStatus;
        M::SetMatchFunds(funds - 30'000);
        // A win is forced through the switch, a loss through the player's own retreat.
        if (c.win) {
            M::Switches().win = true;
        } else {
            world.screen.phase = 1;
            world.screen.retreat = true;
        }
        ASSERT_TRUE(RunUntil(MatchState::ResultScreen, 3000));
        const auto has = [&](Line line, std::int64_t value) {
            return std::ranges::find(world.screen.lines, std::pair{line, value}) != world.screen.lines.end();
        };
        EXPECT_TRUE(has(Line::HoldingGivenUp, 1));
        EXPECT_EQ(has(Line::PurseChanged, -30'000), c.purseSettled);
        // The projection compares only the kind of line, so this also catches a line for a holding
        // that did not change hands.
        EXPECT_EQ(std::ranges::count(world.screen.lines, Line::HoldingGivenUp, &std::pair<Line, std::int64_t>::first),
                  1);
        world.screen.commandChosen = true;
        ASSERT_TRUE(RunUntil(MatchState::Start, 5));
        // The loss shows in the record only after the result is closed; the lines above were
        // written while the entry was still owned.
        EXPECT_FALSE(Progress()._ownedEntries[1]);
        EXPECT_EQ(Progress()._funds, c.purseSettled ? funds - 30'000 : funds);
    }
}

TEST_F(Match, AWonChallengeShowsItsOwnResultAndGainsOnlyTheStake) {
    M::SetMatchMode(1);
    Open();
    M::Switches().win = true;
    ASSERT_TRUE(RunUntil(MatchState::ResultScreen));
    EXPECT_EQ(world.screen.results, (std::vector<Result>{Result::WonOpening}));
    EXPECT_EQ(match.GetUnlocked(), (std::vector<int>{5}));
    // Only the entry at stake is unlocked. The list of entries won along with a guarding rival
    // stays empty, unlike in mode 0.
    EXPECT_TRUE(M::GetWonEntries().empty());
    world.screen.commandChosen = true;
    ASSERT_TRUE(RunUntil(MatchState::Start, 5));
    EXPECT_EQ(world.leftFor, 97);
}

TEST_F(Match, TheFreeMatchCostsNothingNeverDriftsAndWinsNoMove) {
    M::SetMatchEntry(M::kFreeEntry);
    M::SetRivalIndex(M::kNoRival);
    // An award left waiting from elsewhere; the free match must neither hand it out nor use it up.
    M::Switches().pendingAwards[3] = true;
    Open();
    EXPECT_EQ(match.GetBasePrice(), 1);
    EXPECT_EQ(match.GetRivalTotal(), 0);
    M::Switches().rivalDecisions = false;
    match.AddEvent(true, MatchEventKind::Funds, 500, -1);
    for (int n = 0; n < 300; ++n) {
        match.Update();
    }
    // The pledge gives a positive velocity, but 300 frames do not move the gauge, so only the
    // switch below ends this match.
    EXPECT_EQ(match.GetGauge(), 0);
    EXPECT_GT(match.GetVelocity(), 0);
    EXPECT_TRUE(match.CheckMovesWon().empty());
    EXPECT_TRUE(M::Switches().pendingAwards[3]);
    M::Switches().win = true;
    ASSERT_TRUE(RunUntil(MatchState::ResultScreen));
    EXPECT_FALSE(Progress()._ownedEntries[M::kFreeEntry]);
}

TEST_F(Match, EqualEmptyTotalsGiveNoPullAndTheGaugeStillReachesAnEnd) {
    M::SetMatchEntry(M::kFreeEntry);
    Open();
    // Both totals are 0, so a share of one in the other would be 0 / 0. A NaN in the gauge would
    // compare false against both ends, and the match could not finish.
    match.RecomputeVelocity();
    EXPECT_EQ(match.GetVelocity(), 0);
    EXPECT_FALSE(std::isnan(match.GetGauge()));
    world.screen.phase = 1;
    world.screen.retreat = true;
    EXPECT_TRUE(RunUntil(MatchState::Result, 100));
}

TEST_F(Match, AnIdleMatchGainsALevelEveryFiveHundredAndOneCountedFrames) {
    Open();
    M::Switches().rivalDecisions = false;
    world.screen.holding = false;
    int frames = 0;
    // The bound of 1,000 makes a counter that has stopped fail the check below instead of hanging
    // the test.
    while (world.screen.levelUps == 0 && frames < 1000) {
        match.Update();
        ++frames;
    }
    // Queued on the 501st counted frame, it comes up on the next.
    EXPECT_EQ(frames, 502);
    // Gives the queued level-up time to play out before the level is read.
    for (int n = 0; n < 30; ++n) {
        match.Update();
    }
    EXPECT_EQ(M::GetMatchLevel(), 1);
}

TEST_F(Match, ThePullGrowsByTheLeadersTotalInBasePricesAndTheDriftTakesItInEverySecondFrame) {
    Open();
    M::Switches().rivalDecisions = false;
    // The rival's opening 7,000 against a base of 10,000, at level 0: -0.7 x 0.38.
    EXPECT_NEAR(match.GetVelocity(), -0.266f, 1e-6f);
    // At level 10 a settle pulls twice as hard.
    M::SetMatchLevel(10);
    match.RecomputeVelocity();
    // The settle adds to the velocity that is already there. The pull at level 10 is 0.7 x 0.76 =
    // 0.532, twice the 0.266 of level 0, which makes -0.798 together.
    EXPECT_NEAR(match.GetVelocity(), -0.266f - 0.532f, 1e-5f);
    // Two frames take the velocity in once, at 0.0009 and 0.0001 a level.
    const float drift = match.GetDrift();
    const float gauge = match.GetGauge();
    // Two steps cover one full turn of the every-second-frame rhythm, so the result does not
    // depend on which of the two frames comes first. The drift changes by about -0.0015.
    match.StepDrift();
    match.StepDrift();
    EXPECT_NEAR(match.GetDrift() - drift, -0.798f * 0.0019f, 1e-6f);
    EXPECT_LT(match.GetGauge(), gauge);
}

TEST_F(Match, APledgeOfNothingStillShowsItsMessageSettlesAndWaitsTwentyOneFrames) {
    Open();
    M::Switches().rivalDecisions = false;
    // The frame count below is only right if no other event stands in front of the pledge.
    ASSERT_TRUE(match.GetEvents().empty());
    match.AddEvent(true, MatchEventKind::Funds, 0, -1);
    int frames = 0;
    while (!match.GetEvents().empty() && frames < 100) {
        match.Update();
        ++frames;
    }
    // The message, the settle, then 21 frames of waiting.
    EXPECT_EQ(frames, 1 + 1 + 21);
    ASSERT_FALSE(world.screen.playerMessages.empty());
    EXPECT_EQ(world.screen.playerMessages.back().second, 0);
}

TEST_F(Match, ALevelUpKeepsALastingActionOfTheStayingKindTwiceInThreeAndBringsEveryOtherBack) {
    constexpr int kStaying = 8;
    constexpr int kReturning = 9;
    // The kinds are edited before the match opens: 4 may stay through a level-up, while 2 stands
    // for the kinds that are taken out and queued again.
    EditAction(kStaying, [](ActionRecord& row) { row.lastingKind = 4; });
    EditAction(kReturning, [](ActionRecord& row) { row.lastingKind = 2; });
    Open();
    M::Switches().rivalDecisions = false;
    M::Switches().levelFreeze = true;
    // Steps the queue by itself, without the rest of a frame, until nothing waits; the bound of
    // 400 ends the loop if an event never finishes.
    const auto drain = [&] {
        for (int n = 0; n < 400 && !match.GetEvents().empty(); ++n) {
            match.ProcessEvents();
        }
        ASSERT_TRUE(match.GetEvents().empty());
    };
    const auto isActive = [&](int action) {
        return std::ranges::any_of(match.GetActiveActions(),
                                   [action](const MatchEvent& e) { return e.amount == action; });
    };
    constexpr int kTrials = 300;
    int stayed = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        // Both actions must be active before each level-up. One that was taken out returns when
        // the queue drains, so only an action that is absent is queued here.
        for (const int action : {kStaying, kReturning}) {
            if (!isActive(action)) {
                match.AddEvent(true, MatchEventKind::Action, action, -1);
                drain();
            }
        }
        ASSERT_TRUE(isActive(kStaying) && isActive(kReturning));
        const int level = M::GetMatchLevel();
        match.AddEvent(true, MatchEventKind::LevelUp, 0, -1);
        // Stops in the very step that raises the level, before the actions taken out are played
        // again; later they would be active once more, and the two outcomes would look the same.
        while (M::GetMatchLevel() == level) {
            match.ProcessEvents();
        }
        const auto& events = match.GetEvents();
        const auto comesBack = [&](int action) {
            return std::ranges::any_of(events, [action](const MatchEvent& e) {
                // An action that comes back enters at step 5 and not at its beginning, which tells
                // it apart from a newly chosen one.
                return e.kind == MatchEventKind::Action && e.amount == action && e.step == 5;
            });
        };
        EXPECT_FALSE(isActive(kReturning));
        EXPECT_TRUE(comesBack(kReturning));
        // The staying kind is in exactly one place, either still active or back in the queue;
        // being in both or in neither fails.
        EXPECT_NE(isActive(kStaying), comesBack(kStaying));
        stayed += isActive(kStaying) ? 1 : 0;
        drain();
    }
    // Two in three of 300 is 200; a half would give 150.
    EXPECT_GT(stayed, 170);
    EXPECT_LT(stayed, 230);
}

TEST_F(Match, AResetCutsAnyStateShortAndReleasesOnlyWhatTheMatchMade) {
    // A fresh controller has nothing to release.
    world.reset = true;
    match.RequestEnd();
    EXPECT_EQ(match.GetState(), MatchState::FadeOut);
    ASSERT_TRUE(RunUntil(MatchState::Start, 3));
    EXPECT_TRUE(world.leftForReset);

    // Both flags are cleared so that the second half cannot pass on what the first one left
    // behind.
    world.reset = false;
    world.leftForReset = false;
    Open();
    world.reset = true;
    match.RequestEnd();
    match.RequestEnd();
    // One fade from the fresh controller and one from the open match: asking twice while the fade
    // runs does not start another.
    EXPECT_EQ(world.fadesOut, 2);
    ASSERT_TRUE(RunUntil(MatchState::Start, 3));
    EXPECT_TRUE(world.leftForReset);
    EXPECT_FALSE(world.matchScreenOpen);
}

TEST_F(Match, TheCommandsOpenTheirScreensAndAChoiceQueuesAnEvent) {
    Open();
    M::Switches().rivalDecisions = false;
    world.screen.phase = 1;
    world.screen.commandChosen = true;
    world.screen.command = 3;
    match.Update();
    EXPECT_EQ(match.GetState(), MatchState::FundsMenu);
    EXPECT_EQ(world.requested.back(), 81);
    // The scripted input stays until it is changed, so the old command is withdrawn before the
    // menu gets its choice.
    world.screen.commandChosen = false;
    world.choice.decided = true;
    world.choice.amount = 1'234;
    match.Update();
    EXPECT_EQ(match.GetState(), MatchState::Play);
    EXPECT_EQ(world.returns.back(), 113);
    ASSERT_EQ(match.GetEvents().size(), 1U);
    // The choice arrives as an event of its own kind and not as a plain Funds pledge, and it waits
    // in the queue while play resumes.
    EXPECT_EQ(match.GetEvents()[0].kind, MatchEventKind::FundsMenu);
    EXPECT_EQ(match.GetEvents()[0].amount, 1'234);

    // Cancelling the member list goes back to the groups.
    world.screen.phase = 1;
    world.screen.commandChosen = true;
    world.screen.command = 1;
    match.Update();
    world.screen.commandChosen = false;
    world.choice.decided = true;
    // The frame before opened the group menu; this one accepts the group and moves on to its
    // members.
    match.Update();
    EXPECT_EQ(match.GetState(), MatchState::GroupMemberMenu);
    world.choice.cancelled = true;
    match.Update();
    // Cancelling goes back one level only, not straight to play.
    EXPECT_EQ(match.GetState(), MatchState::GroupMenu);
}

TEST_F(Match, ThePlayersSpeedActionsHalveAndRestoreTheInterval) {
    Open();
    match.ApplyAction(6, true);
    EXPECT_EQ(match.GetPlayerInterval(), 35);
    match.ApplyAction(6, true);
    // 35 / 2 is cut to 17, so restoring cannot be done by doubling, which would give 68 after two
    // halvings. Action 10 goes back to the full 70 instead.
    EXPECT_EQ(match.GetPlayerInterval(), 17);
    match.ApplyAction(10, true);
    EXPECT_EQ(match.GetPlayerInterval(), 70);
    match.ApplyAction(7, false);
    // Used by the rival, action 7 slows the other side: the player's interval doubles from 70 to
    // 140.
    EXPECT_EQ(match.GetPlayerInterval(), 140);
    EXPECT_EQ(match.GetActionCount(true, 6), -1);
}

TEST_F(Match, HalvingKeepsTheBasePriceAboveZeroAndDoublingSaturates) {
    Open();
    // 10,000 is down to 1 after 13 halvings, and the 14th would give 0. The totals are measured in
    // base prices, so 0 would be a divisor, and no doubling could raise it again.
    for (int n = 0; n < 40; ++n) {
        match.ApplyAction(12, true);
    }
    EXPECT_EQ(match.GetBasePrice(), 1);
    // From 1, the 63rd doubling would pass the largest signed 64-bit value; from there on the
    // price stays at that limit.
    for (int n = 0; n < 80; ++n) {
        match.ApplyAction(11, true);
    }
    EXPECT_EQ(match.GetBasePrice(), std::numeric_limits<std::int64_t>::max());
}

TEST_F(Match, AStoredPriceOfNothingOpensAtOneAndADoubledIntervalStopsAtItsLargest) {
    // The opening stake is measured against the base price, so a base of 0 would spoil the
    // velocity from the first settle.
    Progress()._entryPrices[5] = 0;
    Open();
    EXPECT_EQ(match.GetBasePrice(), 1);
    EXPECT_FALSE(std::isnan(match.GetVelocity()));
    // The rival's slowing of the trader, again and again: the interval would pass 32 bits at the 25th.
    for (int n = 0; n < 40; ++n) {
        match.ApplyAction(7, false);
    }
    // 70 doubled 24 times is 1,174,405,120 and still fits; one more doubling would pass
    // 2,147,483,647, so the interval stays there.
    EXPECT_EQ(match.GetPlayerInterval(), std::numeric_limits<int>::max());
}

TEST_F(Match, AOnceOnlyActionIsRefusedTheSecondTimeForTheSameSide) {
    EditAction(2, [](ActionRecord& row) { row.oncePerMatch = true; });
    Open();
    M::Switches().rivalDecisions = false;
    const auto runOut = [&] {
        for (int n = 0; n < 80 && !match.GetEvents().empty(); ++n) {
            match.Update();
        }
    };
    match.AddEvent(true, MatchEventKind::Action, 2, -1);
    runOut();
    EXPECT_EQ(match.GetActionCount(true, 2), 1);
    match.AddEvent(true, MatchEventKind::Action, 2, -1);
    runOut();
    // The second use is played out as a refusal, with its sound and message, and leaves the count
    // at 1.
    EXPECT_EQ(match.GetActionCount(true, 2), 1);
    EXPECT_EQ(world.sounds[125], 1);
    EXPECT_EQ(world.screen.playerMessages.back().first, MatchScreenView::Message::ActionRefused);
    match.AddEvent(false, MatchEventKind::Action, 2, -1);
    runOut();
    // Uses are counted for each side, so the player's use does not spend the rival's.
    EXPECT_EQ(match.GetActionCount(false, 2), 1);
}

TEST_F(Match, AnActionOfTheEntrysCodeListIsBlocked) {
    Open();
    M::Switches().rivalDecisions = false;
    match.AddEvent(false, MatchEventKind::Action, 30, -1);  // the rival's twelve
    for (int n = 0; n < 80 && !match.GetEvents().empty(); ++n) {
        match.Update();
    }
    EXPECT_EQ(world.screen.rivalMessages.back(),
              (std::pair{MatchScreenView::Message::ActionBlocked, std::int64_t{12}}));
    // Action 12 halves the base price, so the unchanged 10,000 shows that the block stopped the
    // effect and not only the message.
    EXPECT_EQ(match.GetBasePrice(), 10'000);
    // A pass finishes in the frame that it comes up.
    match.AddEvent(true, MatchEventKind::Action, MatchController::kPassAction, -1);
    match.Update();
    EXPECT_TRUE(match.GetEvents().empty());
}

TEST_F(Match, TheRivalUsesOnlyActionsOfItsTable) {
    Open();
    // Ample funds, so the refusals below come from the table and not from the price. With 99 the
    // allowed action 3 is refused as well.
    M::SetRivalFunds(1'000'000);
    EXPECT_FALSE(match.CanRivalUseAction(-1));  // a row byte of 0
    EXPECT_FALSE(match.CanRivalUseAction(41));
    EXPECT_FALSE(match.CanRivalUseAction(63));
    EXPECT_FALSE(match.CanRivalUseAction(64));
    EXPECT_TRUE(match.CanRivalUseAction(3));
    M::SetRivalFunds(99);
    EXPECT_FALSE(match.CanRivalUseAction(3));

    // An action past the 64 counts, or the -1 of a row byte of 0, is played out without being counted: the trader's
    // counts stand right before the rival's.
    M::Switches().rivalDecisions = false;
    for (const int action : {64, 200, -1}) {
        match.AddEvent(true, MatchEventKind::Action, action, -1);
        for (int n = 0; n < 80 && !match.GetEvents().empty(); ++n) {
            match.Update();
        }
        EXPECT_TRUE(match.GetEvents().empty()) << action;
    }
    EXPECT_EQ(match.GetState(), MatchState::Play);
    // A count written for the player's action 64 would land in the rival's slot for action 0,
    // which must still be 0.
    EXPECT_EQ(match.GetActionCount(false, 0), 0);
}

TEST_F(Match, ARivalBehindPledgesItsShareOfItsFunds) {
    // With the other chances at zero the rival can only pledge plain funds. The row is edited
    // before the match opens, because the set-up takes its match code from there.
    EditRival(0, [](RivalRecord& row) {
        row.targetRate = 0;
        row.matchCode = 255;  // a ratio of 255 >> 7 = 1: 1/256 of the funds
        row.rollChance = {};
        row.bandActionChance = {};
        row.pledgeChance = {};
    });
    Open();
    M::SetRivalFunds(25'600);
    for (int n = 0; n < 100 && match.GetEvents().empty(); ++n) {
        match.Update();
    }
    ASSERT_FALSE(match.GetEvents().empty());
    const MatchEvent& pledge = match.GetEvents().back();
    EXPECT_FALSE(pledge.player);
    EXPECT_EQ(pledge.kind, MatchEventKind::Funds);
    // The rival leads by its opening stake: it first matches nothing and then gives its ratio of the rest.
    EXPECT_EQ(pledge.amount, (25'600 * 1) >> 8);
    // The amount leaves the rival's funds when the pledge is queued, before it has been played
    // out.
    EXPECT_EQ(M::GetRivalFunds(), 25'600 - 100);
}

TEST_F(Match, ARivalAheadMatchesTheDifferenceFirstAndThenGivesItsShareOfTheRest) {
    // The player's opening stake of 7,000 leads; a ratio of 1/256.
    struct Case {
        std::int64_t funds;
        std::int64_t pledge;
    };
    // With 17,000 the rival matches the 7,000 and adds 10,000 >> 8 = 39, together 7,039. With
    // 5,000 it cannot match the lead and puts in what it has, leaving 0.
    for (const Case c : {Case{17'000, 7'000 + (10'000 >> 8)}, Case{5'000, 5'000}}) {
        EditRival(0, [](RivalRecord& row) {
            row.targetRate = 0;
            row.matchCode = 255;
            row.rollChance = {};
            row.bandActionChance = {};
            row.pledgeChance = {};
        });
        // A new controller for each case, so that the totals start from the opening stake again.
        MatchController ahead{world};
        M::SetMatchMode(1);
        for (int n = 0; n < 2000 && ahead.GetState() != MatchState::Play; ++n) {
            ahead.Update();
        }
        ASSERT_EQ(ahead.GetPlayerTotal(), 7'000);
        // Set only once play has begun, because the set-up draws the rival's funds itself.
        M::SetRivalFunds(c.funds);
        for (int n = 0; n < 100 && ahead.GetEvents().empty(); ++n) {
            ahead.Update();
        }
        ASSERT_FALSE(ahead.GetEvents().empty());
        EXPECT_EQ(ahead.GetEvents().back().kind, MatchEventKind::Funds);
        EXPECT_EQ(ahead.GetEvents().back().amount, c.pledge) << c.funds;
        EXPECT_EQ(M::GetRivalFunds(), c.funds - c.pledge);
    }
}

TEST_F(Match, ARivalPledgesAHoldingAsItsWorthInFundsWithTheEntryAndNoHoldingMessage) {
    EditRival(0, [](RivalRecord& row) {
        row.rollChance = {};
        row.bandActionChance = {};
        // The highest pledge chance with group pledges at zero, so that a single holding is what
        // the rival puts in.
        row.pledgeChance = {255, 255, 255};
        row.groupChance = {};
    });
    Open();
    ASSERT_FALSE(M::GetHeldRivalEntries().empty()) << "the rival holds entries to pledge";
    for (int n = 0; n < 100 && match.GetEvents().empty(); ++n) {
        match.Update();
    }
    ASSERT_FALSE(match.GetEvents().empty());
    // A copy, because the loop below empties the queue and a reference into it would dangle.
    const MatchEvent pledge = match.GetEvents().back();
    EXPECT_FALSE(pledge.player);
    EXPECT_EQ(pledge.kind, MatchEventKind::Funds);
    EXPECT_GE(pledge.param, 0) << "the pledged entry";

    // The pledge message with its worth, then its coins settle: no holding sound or message.
    M::Switches().rivalDecisions = false;
    world.screen.rivalMessages.clear();
    int frames = 0;
    while (!match.GetEvents().empty() && frames < 100) {
        match.Update();
        ++frames;
    }
    EXPECT_LT(frames, 100);
    ASSERT_EQ(world.screen.rivalMessages.size(), 1U);
    // The single message carries the worth of the holding, the same amount as the event; the entry
    // travels only in param.
    EXPECT_EQ(world.screen.rivalMessages.front(), std::make_pair(MatchScreenView::Message::Pledge, pledge.amount));
    EXPECT_EQ(world.sounds[123], 0);
}

}  // namespace
}  // namespace ember

namespace ember {
namespace {

// Runs a match with a busy rival and counts allocations. The members are built before the
// constructor's body, so entry and rival are set after the controller exists but before its first
// Update, which is early enough for the set-up.
class QuietMatch : public test::ManagementTest {
protected:
    QuietMatch() {
        // A rival that pledges its holdings and groups and rolls actions that change statuses.
        EditRival(0, [](RivalRecord& row) {
            row.pledgeChance = {128, 128, 128};
            row.groupChance = {128, 128, 128};
            row.rollChance = {96, 96, 96};
            row.actionList = {14, 15, 14, 15};
            row.rollLowAction = {14, 15, 1};
        });
        M::SetMatchEntry(5);
        M::SetRivalIndex(0);
    }

    test::QuietSurroundings world;
    // Declared after world, because it is initialised from it.
    MatchController match{world};
};

TEST_F(QuietMatch, ARunningMatchMakesNoNewMemory) {
    while (match.GetState() != MatchState::Play) {
        match.Update();
    }
    // Enough for the rival to go on pledging through all 4,200 frames.
    M::SetRivalFunds(1'000'000'000);
    M::Switches().driftFreeze = true;  // so that the match runs on
    // A first round of pledges and a level-up settle the lists at their size.
    const auto play = [&](int frames) {
        for (int n = 0; n < frames; ++n) {
            // Refills an empty queue at once, so that events are played for the whole run and not
            // only when the rival acts.
            if (match.GetEvents().empty()) {
                match.AddEvent(true, MatchEventKind::Funds, 2'000 + n, -1);
            }
            match.Update();
        }
    };
    play(3000);
    // Taken after the first 3,000 frames: a list that has grown keeps its memory when emptied, so
    // from here on any allocation means that something is built anew while the match runs.
    const int before = test::AllocationCount();
    play(1200);
    EXPECT_EQ(test::AllocationCount() - before, 0);
    // Had the match ended early, the count above would say nothing about a running one.
    EXPECT_EQ(match.GetState(), MatchState::Play);
}

}  // namespace
}  // namespace ember
