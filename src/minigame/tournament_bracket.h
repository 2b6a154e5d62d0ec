#pragma once

#include <array>
#include <utility>

namespace ember {

class ProgressRecord;

/// A knockout tournament of twelve entrants, one of them the player, over four rounds. Event scripts start and end it;
/// each opening of the bracket screen plays one round of the other entrants' matches and names the player's next
/// opponent. The player's own matches are fought elsewhere: in the bracket the player always goes through.
class TournamentBracket {
public:
    static constexpr int kSeats = 12;
    static constexpr int kMatches = 11;
    static constexpr int kRounds = 4;
    /// The round at which the tournament is decided.
    static constexpr int kDecided = 4;
    static constexpr int kEntrantIds = 16;
    static constexpr int kPlayer = 15;
    static constexpr int kPartySlots = 6;

    static TournamentBracket& GetInstance();

    /// Keeps the formation aside, makes the party the formation, and draws the seats.
    static void Start(ProgressRecord& progress);
    /// The formation that `Start` kept aside comes back.
    static void End(ProgressRecord& progress);
    /// Between `Start` and `End`: a bout lost then sends the party back to the story, not to the title.
    static bool IsUnderWay();
    /// A return to the title leaves the tournament behind without touching the progress record.
    static void Abandon();
    /// The first call after the start only names the first opponent; each later one plays a round.
    static void AdvanceRound();
    /// True when entrant `x` beats entrant `y` (random, except that the player always wins).
    static bool PlayerBeats(int x, int y);

    /// -1 after the start, then 0 to 4.
    static int GetRound();
    /// The entrant at each seat.
    static const std::array<int, kSeats>& GetSeats();
    /// The seat of each match's winner, -1 while it is unplayed; match 10 is the final.
    static const std::array<int, kMatches>& GetMatchWinners();
    static int GetNextOpponent();
    /// The matches that each round decides.
    static const std::array<int, 4>& RoundMatches(int round);
    /// The two sides of a match, as slots: 0-11 a seat, 12 + m the winner of match m.
    static std::pair<int, int> MatchSides(int match);
    static constexpr int kWinnerSlot = 12;
    static int CountRoundMatches(int round);
    /// The seats whose entrant has lost a match of the first `rounds` rounds.
    static std::array<bool, kSeats> SeatsOut(int rounds);
    static bool IsStrong(int entrant);

private:
    void Draw();
    void PlayRound();
    void FindOpponent();

    std::array<int, kPartySlots> _savedSlots{255, 255, 255, 255, 255, 255};
    int _round = 0;
    bool _underWay = false;
    std::array<int, kSeats> _seats{};
    std::array<int, kMatches> _matchWinners{};
    int _nextOpponent = 0;
};

}  // namespace ember
