/*
 * Runs a knockout as a fixed tree over 22 slots: the twelve seats, then the winners of matches 0
 * to 9, so that a later match can name an earlier winner as its side. One shared instance holds
 * the seats, the winners and the round, and the static calls work on it. Start has to come first,
 * as it clears the winners and draws the seats; AdvanceRound then settles the current round and
 * looks up the opponent for the next. Winners are stored as seats while slots hold entrants, so
 * each pass converts between the two.
 */
#include "minigame/tournament_bracket.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "data/progress/progress_record.h"
#include "engine/platform/random.h"

namespace ember {
namespace {

// Seats 0, 5, 6 and 11 wait for the first round's winners; the eight drawn entrants fight that round.
constexpr std::array<int, 5> kStrongEntrants{0, 1, 2, 3, 4};
// Eight of these are drawn and the player replaces one, so seven of the ten take part.
constexpr std::array<int, 10> kOtherEntrants{5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr std::array<int, 4> kSeededSeats{0, 5, 6, 11};
// Runs parallel to the drawn entrants: the one at index 5 sits in seat 8.
constexpr std::array<int, 8> kOpenSeats{1, 2, 3, 4, 7, 8, 9, 10};

// Twelve seats and ten winners. The final's winner has no slot, since no match follows it.
constexpr int kSlots = 22;
/// The first slot of the match winners: slot 12 + m holds the winner of match m.
constexpr int kWinnerSlots = TournamentBracket::kWinnerSlot;

// The two sides of a match as slot numbers, not as entrants.
struct MatchSlots {
    int first;
    int second;
};
// The index is the match number. A match may name only winners of earlier rounds: match 5 sets
// slot 13, the winner of match 1, against seat 5.
constexpr std::array<MatchSlots, TournamentBracket::kMatches> kMatchSlots{{
    {1, 2},
    {3, 4},
    {7, 8},
    {9, 10},
    {0, 12},
    {13, 5},
    {6, 14},
    {15, 11},
    {16, 17},
    {18, 19},
    {20, 21},
}};

// The -1 entries are padding; loops must stop at the count in kRoundSizes, or they would index the
// match table with -1.
constexpr std::array<std::array<int, 4>, TournamentBracket::kRounds> kRoundMatches{{
    {0, 1, 2, 3},
    {4, 5, 6, 7},
    {8, 9, -1, -1},
    {10, -1, -1, -1},
}};
constexpr std::array<int, TournamentBracket::kRounds> kRoundSizes{4, 4, 2, 1};

std::unique_ptr<TournamentBracket>& Instance() {
    static std::unique_ptr<TournamentBracket> instance;
    return instance;
}

/// Picks `count` of the ids without repeats, each pick uniform among those left.
template <std::size_t Size>
std::vector<int> Pick(const std::array<int, Size>& ids, int count) {
    // Works on a copy and erases each pick, which rules out repeats. The count must not exceed the
    // number of ids, or the draw would run on an empty list.
    std::vector<int> left(ids.begin(), ids.end());
    std::vector<int> picked;
    for (int n = 0; n < count; ++n) {
        const int at = engine::Random::Shared().Range(0, static_cast<int>(left.size()));
        picked.push_back(left[static_cast<std::size_t>(at)]);
        left.erase(left.begin() + at);
    }
    return picked;
}

}  // namespace

// The instance is made on first use and never replaced here, so references to its arrays stay
// valid while their contents change.
TournamentBracket& TournamentBracket::GetInstance() {
    std::unique_ptr<TournamentBracket>& instance = Instance();
    if (!instance) {
        instance = std::make_unique<TournamentBracket>();
    }
    return *instance;
}

void TournamentBracket::Start(ProgressRecord& progress) {
    TournamentBracket& bracket = GetInstance();
    bracket._round = -1;
    bracket._underWay = true;
    // -1 marks a match as unplayed; 0 would name seat 0 as the winner.
    bracket._matchWinners.fill(-1);
    for (int slot = 0; slot < kPartySlots; ++slot) {
        // Each slot is saved before it is overwritten, as End has no other source for the old
        // formation.
        bracket._savedSlots[static_cast<std::size_t>(slot)] = progress._formationSlots[slot];
        progress._formationSlots[slot] = progress._members[slot];
    }
    bracket.Draw();
}

// The seats, the winners and the round stay as they are, so the final bracket can still be read.
void TournamentBracket::End(ProgressRecord& progress) {
    TournamentBracket& bracket = GetInstance();
    bracket._underWay = false;
    for (int slot = 0; slot < kPartySlots; ++slot) {
        progress._formationSlots[slot] = bracket._savedSlots[static_cast<std::size_t>(slot)];
    }
}

bool TournamentBracket::IsUnderWay() {
    return GetInstance()._underWay;
}

void TournamentBracket::Abandon() {
    GetInstance()._underWay = false;
}

void TournamentBracket::Draw() {
    _seats.fill(-1);
    const std::vector<int> seeded = Pick(kStrongEntrants, static_cast<int>(kSeededSeats.size()));
    std::vector<int> drawn = Pick(kOtherEntrants, static_cast<int>(kOpenSeats.size()));
    // The player takes the place of a random drawn entrant, who drops out. This puts the player
    // always in an open seat, and so in a first-round match.
    drawn[static_cast<std::size_t>(engine::Random::Shared().Range(0, static_cast<int>(drawn.size())))] = kPlayer;
    for (std::size_t g = 0; g < kSeededSeats.size(); ++g) {
        _seats[static_cast<std::size_t>(kSeededSeats[g])] = seeded[g];
    }
    for (std::size_t t = 0; t < kOpenSeats.size(); ++t) {
        _seats[static_cast<std::size_t>(kOpenSeats[t])] = drawn[t];
    }
}

// The round goes from -1 to 0 without a match, and four further calls play rounds 0 to 3 and end
// at 4. Calls after that change nothing.
void TournamentBracket::AdvanceRound() {
    TournamentBracket& bracket = GetInstance();
    if (bracket._round >= kDecided) {
        // There is no fifth round to play.
        return;
    }
    if (bracket._round < 0) {
        bracket._round = 0;
    } else {
        bracket.PlayRound();
        ++bracket._round;
    }
    // A decided bracket has no next match, and the round tables would throw for round 4.
    if (bracket._round < kDecided) {
        bracket.FindOpponent();
    }
}

namespace {

// Turns winning seats into entrants: if match 0 was won from seat 2 and entrant 9 sits there, slot
// 12 holds 9. Unplayed matches give -1.
std::array<int, kSlots> BuildSlots(const std::array<int, TournamentBracket::kSeats>& seats,
                                   const std::array<int, TournamentBracket::kMatches>& winners) {
    std::array<int, kSlots> slots{};
    std::ranges::copy(seats, slots.begin());
    for (int m = 0; m < kSlots - kWinnerSlots; ++m) {
        const int seat = winners[static_cast<std::size_t>(m)];
        slots[static_cast<std::size_t>(kWinnerSlots + m)] = seat < 0 ? -1 : seats[static_cast<std::size_t>(seat)];
    }
    return slots;
}

}  // namespace

void TournamentBracket::PlayRound() {
    std::array<int, kSlots> slots = BuildSlots(_seats, _matchWinners);
    // The reverse of _seats, to get from a winning entrant back to its seat. It works because no
    // entrant sits in two seats.
    std::array<int, kEntrantIds> seatOf{};
    seatOf.fill(-1);
    for (int seat = 0; seat < kSeats; ++seat) {
        const int entrant = _seats[static_cast<std::size_t>(seat)];
        if (entrant >= 0 && entrant < kEntrantIds) {
            seatOf[static_cast<std::size_t>(entrant)] = seat;
        }
    }
    for (int n = 0; n < CountRoundMatches(_round); ++n) {
        const int m = RoundMatches(_round)[static_cast<std::size_t>(n)];
        const MatchSlots& pair = kMatchSlots[static_cast<std::size_t>(m)];
        const int x = slots[static_cast<std::size_t>(pair.first)];
        const int y = slots[static_cast<std::size_t>(pair.second)];
        // The sides are compared as entrants, because strength and the player are known by id and
        // not by seat.
        const int winner = PlayerBeats(x, y) ? x : y;
        _matchWinners[static_cast<std::size_t>(m)] =
            winner >= 0 && winner < kEntrantIds ? seatOf[static_cast<std::size_t>(winner)] : -1;
        // Keeps the final out: match 10 would write to slot 22, one past the end.
        if (kWinnerSlots + m < kSlots) {
            slots[static_cast<std::size_t>(kWinnerSlots + m)] = winner;
        }
    }
}

// Needs the round already moved on and the previous winners stored, since these fill the slots of
// the new pairs. A player in seat 8 meets seat 7 in round 0 and seat 6 in round 1. If no pair
// holds the player, the last opponent stays.
void TournamentBracket::FindOpponent() {
    const std::array<int, kSlots> slots = BuildSlots(_seats, _matchWinners);
    for (int n = 0; n < CountRoundMatches(_round); ++n) {
        const MatchSlots& pair =
            kMatchSlots[static_cast<std::size_t>(RoundMatches(_round)[static_cast<std::size_t>(n)])];
        const int x = slots[static_cast<std::size_t>(pair.first)];
        const int y = slots[static_cast<std::size_t>(pair.second)];
        if (x == kPlayer) {
            _nextOpponent = y;
            return;
        }
        if (y == kPlayer) {
            _nextOpponent = x;
            return;
        }
    }
}

bool TournamentBracket::IsStrong(int entrant) {
    return std::ranges::find(kStrongEntrants, entrant) != kStrongEntrants.end();
}

bool TournamentBracket::PlayerBeats(int x, int y) {
    if (x == kPlayer) {
        return true;
    }
    if (y == kPlayer) {
        return false;
    }
    // Ten equally likely rolls: 5 win between equals, 8 win for a strong entrant against another,
    // and 2 win the other way round. The odds thus don't depend on which side is x.
    const int r = engine::Random::Shared().Range(0, 10);
    const bool strongX = IsStrong(x);
    const bool strongY = IsStrong(y);
    if (strongX == strongY) {
        return r <= 4;
    }
    return strongX ? r <= 7 : r < 2;
}

int TournamentBracket::GetRound() {
    return GetInstance()._round;
}

const std::array<int, TournamentBracket::kSeats>& TournamentBracket::GetSeats() {
    return GetInstance()._seats;
}

const std::array<int, TournamentBracket::kMatches>& TournamentBracket::GetMatchWinners() {
    return GetInstance()._matchWinners;
}

int TournamentBracket::GetNextOpponent() {
    return GetInstance()._nextOpponent;
}

// Follows both sides of each played match back to seats and marks the one that isn't the winner.
// If seat 2 won match 0 and seat 0 then won match 4, seat 2 is out.
std::array<bool, TournamentBracket::kSeats> TournamentBracket::SeatsOut(int rounds) {
    const std::array<int, kMatches>& winners = GetMatchWinners();
    // A slot below the winners' names a seat; one past them, the seat that won that match.
    const auto seatIn = [&winners](int slot) {
        if (slot < kWinnerSlots) {
            return slot;
        }
        const int match = slot - kWinnerSlots;
        return match < kMatches ? winners[static_cast<std::size_t>(match)] : -1;
    };
    std::array<bool, kSeats> out{};
    // A count above four is cut down, so the round tables are never asked for a missing round; 0
    // marks no seat.
    for (int round = 0; round < std::min(rounds, kRounds); ++round) {
        for (int n = 0; n < CountRoundMatches(round); ++n) {
            const int match = RoundMatches(round)[static_cast<std::size_t>(n)];
            const int winner = winners[static_cast<std::size_t>(match)];
            // Without this skip an unplayed match would mark both of its sides as out, as neither
            // equals -1.
            if (winner < 0) {
                continue;
            }
            const MatchSlots& pair = kMatchSlots[static_cast<std::size_t>(match)];
            for (const int seat : {seatIn(pair.first), seatIn(pair.second)}) {
                if (seat >= 0 && seat < kSeats && seat != winner) {
                    out[static_cast<std::size_t>(seat)] = true;
                }
            }
        }
    }
    return out;
}

const std::array<int, 4>& TournamentBracket::RoundMatches(int round) {
    // Throws std::out_of_range outside 0 to 3, so the round right after Start (-1) and the decided
    // round (4) can't be passed on.
    return kRoundMatches.at(static_cast<std::size_t>(round));
}

std::pair<int, int> TournamentBracket::MatchSides(int match) {
    const MatchSlots& pair = kMatchSlots.at(static_cast<std::size_t>(match));
    return {pair.first, pair.second};
}

int TournamentBracket::CountRoundMatches(int round) {
    return kRoundSizes.at(static_cast<std::size_t>(round));
}

}  // namespace ember
