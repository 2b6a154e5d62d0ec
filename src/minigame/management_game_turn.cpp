// One turn of the mini-game: income, prices, the market's phase and events, and the kinds' standing.

#include <cmath>
#include <limits>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "engine/platform/random.h"
#include "menu/menu_data.h"
#include "minigame/management_game.h"
#include "minigame/management_rows.h"

namespace ember {
namespace {

constexpr std::uint8_t kNoEvent = 255;
constexpr int kCalmPhase = 3;
constexpr int kShareLimit = 100;
constexpr std::int64_t kPriceLimit = 10'000'000'000;
constexpr std::int64_t kStoredLimit = ManagementGame::kStoredPriceLimit;
/// Market events name kinds from 0, as stored bytes.
constexpr bool kExcludeEventKinds = true;

ProgressRecord& Progress() {
    return GameMain::Progress();
}

/// A draw from 0 to 100 inclusive.
int Draw() {
    return engine::Random::Shared().Range(0, 101);
}

// Casting a float outside the 64-bit range is undefined, so anything near that edge, infinite or
// NaN throws first. The fraction is cut toward zero.
std::int64_t Truncate(float value) {
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18f) {
        throw engine::DataError("a mini-game price is out of range");
    }
    return static_cast<std::int64_t>(value);
}

/// Below 100 (every negative amount too) as it is; otherwise down to a multiple of 1,000.
std::int64_t RoundDown(std::int64_t amount) {
    return amount < 100 ? amount : amount / 1000 * 1000;
}

// Followed by `RoundDown`, this rounds a positive amount up to a whole thousand: 12,300 becomes
// 13,300 and then 13,000. A negative remainder is never 1 or more, so negative amounts pass
// unchanged.
std::int64_t AddThousandOnRemainder(std::int64_t amount) {
    return amount % 1000 >= 1 ? amount + 1000 : amount;
}

/// One stored price or value after a turn, in hundreds.
int Reprice(int stored, std::uint64_t floor, float growth, float rate, int phase, int phaseRate) {
    // With 123 stored, growth 1.5, rate 10, phase 3 and a phase rate of 5, the old amount 12,300
    // grows to 18,450, `base` is 19,450 and `grown` 19,000. The adjustment is 1,945 rounded up to
    // 2,000, and 21,000 times 1.05 is 22,050, stored as 220.
    const std::int64_t old = std::int64_t{stored} * 100;
    std::int64_t grown = old;
    std::int64_t base = old;
    if (growth > 0) {
        base = AddThousandOnRemainder(Truncate(growth * static_cast<float>(old)));
        grown = RoundDown(base);
    }
    const std::int64_t adjustment =
        RoundDown(AddThousandOnRemainder(Truncate(static_cast<float>(base) * rate * 0.01f)));
    std::int64_t change = adjustment;
    // In phases up to 2 the adjustment is dropped, and a negative rate drops the growth too, which
    // leaves just the phase factor at work.
    if (phase <= 2) {
        change = 0;
        if (rate < 0) {
            grown = old;
        }
    }
    const float factor = 1.0f + static_cast<float>(phaseRate) * 0.01f;
    const std::int64_t amount = Truncate(static_cast<float>(grown + change) * factor);
    std::int64_t result = 0;
    if (amount >= kPriceLimit) {
        result = kStoredLimit;
    } else if (amount <= -kPriceLimit) {
        result = -kStoredLimit;
    } else {
        result = amount / 100;
    }
    // The floor comes in full units while the store counts hundreds. It is applied last, so it
    // also lifts negative results.
    const std::uint64_t lowest = floor / 100;
    if (lowest > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        throw engine::DataError("a mini-game price floor does not fit its store");
    }
    return static_cast<int>(std::max(result, static_cast<std::int64_t>(lowest)));
}

// `boom` and `slump` lengthen their own run and clear it when false; `keepRun` decides whether the
// count of turns goes on or restarts from 0.
struct Outcome {
    int phase;
    bool boom;
    bool slump;
    bool keepRun;
};

Outcome Calm() {
    return {kCalmPhase, false, false, true};
}
Outcome Boom(int phase) {
    return {phase, true, false, true};
}
Outcome Cooling() {
    return {2, false, false, false};
}
Outcome Slump(int phase) {
    return {phase, false, true, false};
}

// The order of the tests matters: the first five turns follow a fixed course, and after them
// phases 0 and 6 end without a draw.
Outcome NextPhase(int phase, int run, int turn) {
    ProgressRecord& progress = Progress();
    if (turn == 1) {
        return Calm();
    }
    if (turn >= 2 && turn <= 4) {
        return Boom(4);
    }
    if (turn == 5) {
        return Boom(5);
    }
    if (phase == 0) {
        return Calm();
    }
    if (phase == 6) {
        return Boom(4);
    }
    // A crash clears both events and drops straight to phase 1. Phase 6 has returned above, so it
    // starts from phases 3 to 5.
    if (phase >= kCalmPhase && run >= 8 && turn >= 10) {
        progress._marketEventA = kNoEvent;
        progress._marketEventB = kNoEvent;
        ManagementGame::CountCrash();
        return Slump(1);
    }
    if (phase >= kCalmPhase) {
        // Without an event the phase rises on 10 of 101 draws, and otherwise a second draw lowers
        // it on 25 of 101. A standing event rules out a fall.
        int step = 0;
        if (progress._marketEventA == kNoEvent && progress._marketEventB == kNoEvent) {
            if (Draw() < 10) {
                step = 1;
            } else if (Draw() < 25) {
                step = -1;
            }
        } else if (Draw() < 25) {
            step = 1;
        }
        const int next = phase + step;
        if (next >= 4) {
            return Boom(next);
        }
        return next == kCalmPhase ? Calm() : Cooling();
    }
    // Phases 1 and 2 get here. Phase 2 falls on 50 of 101 draws, and failing that a second draw
    // recovers on 20 of 101 and falls on the rest, about 90% in all.
    const int chance = phase == 2 ? 50 : 30;
    const int lower = phase - 1;
    if (Draw() < chance) {
        return Slump(lower);
    }
    return Draw() <= 19 ? Calm() : Slump(lower);
}

}  // namespace

void ManagementGame::AdvanceTurn() {
    GetState().ApplyTurn();
}

// Income is drawn from the values before repricing, and prices use the phase that is ending. The
// phase must then change before events are drawn, as they depend on the new one, and before
// standings, which read the run counts. `NextPhase` sees the turn number before it goes up.
void ManagementGame::ApplyTurn() {
    ProgressRecord& progress = Progress();

    std::int64_t income = 0;
    for (int entry = 0; entry < kEntrySlots; ++entry) {
        if (progress._ownedEntries[entry]) {
            income += GetEntryIncome(entry);
        }
    }
    progress._funds = std::min(progress._funds + income, kMoneyLimit);
    _lastIncome = income;

    const int phase = GetMarketPhase();
    const int phaseRate = GetPhasePriceRate(phase);
    for (int entry = 0; entry < ManagementRows::CountEntries(); ++entry) {
        const EntryRecord& row = ManagementRows::Entry(entry);
        const float growth = GetGrowthRate(entry);
        progress._entryPrices[entry] =
            Reprice(progress._entryPrices[entry], row.basePrice, growth, row.valueRate, phase, phaseRate);
        progress._entryValues[entry] =
            Reprice(progress._entryValues[entry], row.baseValue, growth, row.valueRate, phase, phaseRate);
    }

    UpdateMarketPhase();
    DrawMarketEvents();
    UpdateKindStandings();
    progress._turnCount = std::min(progress._turnCount, kTurnLimit - 1) + 1;
}

float ManagementGame::GetGrowthRate(int entry) {
    const EntryRecord& row = ManagementRows::Entry(entry);
    return Progress()._ownedEntries[entry] ? row.growthOwned : row.growthIdle;
}

void ManagementGame::UpdateMarketPhase() {
    ProgressRecord& progress = Progress();
    const int run = GetPhaseTurns();
    const Outcome outcome = NextPhase(GetMarketPhase(), run, progress._turnCount);
    progress._boomRun = outcome.boom ? static_cast<std::uint8_t>(progress._boomRun + 1) : 0;
    progress._slumpRun = outcome.slump ? static_cast<std::uint8_t>(progress._slumpRun + 1) : 0;
    SetPhaseTurns(outcome.keepRun ? run + 1 : 0);
    SetMarketPhase(outcome.phase);
}

void ManagementGame::DrawMarketEvents() {
    ProgressRecord& progress = Progress();
    // `NextPhase` reads last turn's events, so they are cleared only after it has run.
    progress._marketEventA = kNoEvent;
    progress._marketEventB = kNoEvent;
    const List candidates = MenuData::GetListFor19(kExcludeEventKinds);
    const int phase = GetMarketPhase();
    if (phase < kCalmPhase || candidates.empty()) {
        return;
    }
    // One draw settles it: two events on 40 of 101 in phase 5, one on 25 in phase 4, one on 5 in
    // phase 3, none in phase 6.
    const int u = Draw();
    int events = 0;
    if (phase == 5 && u <= 39) {
        events = 2;
    } else if ((phase == 4 && u <= 24) || (phase == kCalmPhase && u <= 4)) {
        events = 1;
    }
    if (events == 0) {
        return;
    }
    engine::Random& random = engine::Random::Shared();
    const int count = static_cast<int>(candidates.size());
    const int first = random.Range(0, count);
    progress._marketEventA = static_cast<std::uint8_t>(candidates[static_cast<std::size_t>(first)]);
    // A second event needs a second kind to name.
    if (events == 2 && count >= 2) {
        // Drawing from one place fewer and stepping over the first keeps the two apart: with four
        // candidates and `first` 1, draws 0, 1 and 2 give places 0, 2 and 3.
        int second = random.Range(0, count - 1);
        if (second >= first) {
            ++second;
        }
        progress._marketEventB = static_cast<std::uint8_t>(candidates[static_cast<std::size_t>(second)]);
    }
}

void ManagementGame::UpdateKindStandings() {
    ProgressRecord& progress = Progress();
    int step = 0;
    if (progress._boomRun == kBoomRunLength) {
        progress._boomRun = 0;
        step = 1;
    }
    if (progress._slumpRun == kBoomRunLength) {
        progress._slumpRun = 0;
        step = -1;
    }
    const int kinds = static_cast<int>(ManagementGameTables::GetKinds().size());
    for (const int kind : MenuData::GetOwnedKinds()) {
        if (kind < 1 || kind > kinds || kind > progress._kindLevels.kLength) {
            continue;
        }
        const KindRecord& row = ManagementRows::Kind(kind - 1);
        int& level = progress._kindLevels[kind - 1];
        level = std::max(std::min(level + step, int{row.maxLevel}), int{row.minLevel});
        std::uint8_t& share = progress._kindShares[kind - 1];
        // Clamping after each entry keeps the cast to a byte from wrapping: 95 with two gains of 4
        // goes to 99 and then 100.
        for (const int entry : MenuData::GetOwnedIndicesOfKind(kind)) {
            share =
                static_cast<std::uint8_t>(std::clamp(share + ManagementRows::Entry(entry).shareGain, 0, kShareLimit));
        }
    }
}

}  // namespace ember
