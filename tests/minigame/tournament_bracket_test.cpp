/*
 * Drives the tournament bracket through its static calls and checks the draw, the four rounds, the
 * odds of a single match and the formation set aside meanwhile. The bracket is shared state, so a
 * test calls Start before it reads seats or winners, and AdvanceRound before it asks for an
 * opponent. Tests that check the draw, the rounds or the odds seed the shared random generator
 * first, so that a run can be repeated.
 */
#include <algorithm>
#include <set>

#include "data/progress/progress_record.h"
#include "engine/platform/random.h"
#include "minigame/match/match_controller.h"
#include "minigame/tournament_bracket.h"

namespace ember {
namespace {

constexpr int kPlayer = TournamentBracket::kPlayer;

TEST(TournamentBracket, TheDrawSeatsTwelveDifferentEntrantsWithThePlayerInTheFirstRound) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::Shared().Seed(seed);
        ProgressRecord progress;
        // Start runs twenty times here with no End between, so each draw must fully replace the
        // one before it.
        TournamentBracket::Start(progress);
        const auto& seats = TournamentBracket::GetSeats();
        const std::set<int> distinct(seats.begin(), seats.end());
        EXPECT_EQ(distinct.size(), 12U);
        const auto player = std::ranges::find(seats, kPlayer) - seats.begin();
        // The seeded seats wait for the first round's winners.
        EXPECT_TRUE(player != 0 && player != 5 && player != 6 && player != 11) << player;
        for (const int seat : {0, 5, 6, 11}) {
            EXPECT_TRUE(TournamentBracket::IsStrong(seats[static_cast<std::size_t>(seat)]));
        }
        // -1 stands both for a round not yet opened and for a match without a winner; the first
        // AdvanceRound opens round 0.
        EXPECT_EQ(TournamentBracket::GetRound(), -1);
        EXPECT_EQ(TournamentBracket::GetMatchWinners()[0], -1);
    }
}

TEST(TournamentBracket, ThePlayerMeetsFourOpponentsAndWinsTheFinal) {
    engine::Random::Shared().Seed(7);
    ProgressRecord progress;
    TournamentBracket::Start(progress);
    std::vector<int> opponents;
    for (int showing = 0; showing < 4; ++showing) {
        // The first advance only opens round 0; each later one plays the open round and moves on.
        // Four advances thus name four opponents, and a fifth is needed to play the final.
        TournamentBracket::AdvanceRound();
        EXPECT_EQ(TournamentBracket::GetRound(), showing);
        opponents.push_back(TournamentBracket::GetNextOpponent());
    }
    TournamentBracket::AdvanceRound();
    EXPECT_EQ(TournamentBracket::GetRound(), TournamentBracket::kDecided);
    const auto& seats = TournamentBracket::GetSeats();
    // Winners are kept as seat numbers, not entrants, so the seat must be looked up to learn who
    // won. Index 10 is the final, the last of 4 + 4 + 2 + 1 = 11 matches.
    EXPECT_EQ(seats[static_cast<std::size_t>(TournamentBracket::GetMatchWinners()[10])], kPlayer);
    EXPECT_EQ(std::set<int>(opponents.begin(), opponents.end()).size(), 4U);
    for (const int opponent : opponents) {
        EXPECT_NE(opponent, kPlayer);
        EXPECT_GE(opponent, 0);
    }

    // A further advance has no round left to play.
    const auto winners = TournamentBracket::GetMatchWinners();
    TournamentBracket::AdvanceRound();
    EXPECT_EQ(TournamentBracket::GetRound(), TournamentBracket::kDecided);
    EXPECT_EQ(TournamentBracket::GetMatchWinners(), winners);
}

/// Each match puts one entrant out: four after the first round, eight after the second, ten after the third and all
/// but the champion after the final, who is never among them.
TEST(TournamentBracket, EveryPlayedMatchPutsItsLoserOutAndTheChampionStaysIn) {
    engine::Random::Shared().Seed(3);
    ProgressRecord progress;
    TournamentBracket::Start(progress);
    TournamentBracket::AdvanceRound();
    const auto countOut = [](int rounds) {
        const auto out = TournamentBracket::SeatsOut(rounds);
        return static_cast<int>(std::ranges::count(out, true));
    };
    // Even when asked about all the rounds, SeatsOut marks only the losers of matches already
    // played.
    EXPECT_EQ(countOut(TournamentBracket::kRounds), 0) << "nothing is played yet";
    const std::array<int, TournamentBracket::kRounds> outAfter{4, 8, 10, 11};
    for (int round = 0; round < TournamentBracket::kRounds; ++round) {
        TournamentBracket::AdvanceRound();
        EXPECT_EQ(countOut(round + 1), outAfter[static_cast<std::size_t>(round)]) << round;
    }
    const int champion = TournamentBracket::GetMatchWinners()[TournamentBracket::kMatches - 1];
    EXPECT_FALSE(TournamentBracket::SeatsOut(TournamentBracket::kRounds)[static_cast<std::size_t>(champion)]);
}

TEST(TournamentBracket, StrongEntrantsWinEightInTenAgainstOthersAndHalfAmongThemselves) {
    engine::Random::Shared().Seed(3);
    int strongOverOther = 0;
    int strongOverStrong = 0;
    int otherOverStrong = 0;
    constexpr int kTries = 4000;
    for (int n = 0; n < kTries; ++n) {
        strongOverOther += TournamentBracket::PlayerBeats(0, 9) ? 1 : 0;
        strongOverStrong += TournamentBracket::PlayerBeats(0, 1) ? 1 : 0;
        otherOverStrong += TournamentBracket::PlayerBeats(9, 0) ? 1 : 0;
    }
    // The counts should lie near 3200, 2000 and 800. Their standard deviation is about 25 to 32,
    // so a margin of 120 is nearly four of them or more.
    EXPECT_NEAR(strongOverOther, kTries * 8 / 10, 120);
    EXPECT_NEAR(strongOverStrong, kTries / 2, 120);
    EXPECT_NEAR(otherOverStrong, kTries * 2 / 10, 120);
    // The player wins from either side of the call, even against a strong entrant.
    EXPECT_TRUE(TournamentBracket::PlayerBeats(kPlayer, 0));
    EXPECT_FALSE(TournamentBracket::PlayerBeats(0, kPlayer));
}

TEST(TournamentBracket, TheEndPutsBackTheFormationThatTheStartKeptAside) {
    ProgressRecord progress;
    progress._members = {{3, 1, 4, 1, 5, 9}};
    progress._formationSlots = {{9, 5, 1, 4, 1, 3}};
    TournamentBracket::Start(progress);
    EXPECT_EQ(progress._formationSlots, progress._members);
    // The slots are overwritten so that End can pass only by restoring what Start kept, not by
    // leaving them alone.
    progress._formationSlots = {{0, 0, 0, 0, 0, 0}};
    TournamentBracket::End(progress);
    EXPECT_EQ(progress._formationSlots, (CheckedArray<int, 6>{{9, 5, 1, 4, 1, 3}}));
}

}  // namespace
}  // namespace ember
