// The market ranking and the kind ranking that the turn screens show.

#include <algorithm>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "minigame/management_game.h"
#include "minigame/management_rows.h"

namespace ember {
namespace {

/// Below every weight that the tables can sum to.
constexpr int kLowestWeight = -1000;
// The highest state code, inclusive, with which an entry can still rank.
constexpr int kLastListedCode = 22;

// An entry must pass each test in turn: it has a kind and is not the player's, it carries the flag
// for the current turn and stage, and its state code allows it. Flag 0 counts in turn 1, flag 1
// from turn 2 at stage 1, flag 2 at stage 3 and flag 3 at stage 5. Other stages need no flag after
// turn 1.
bool IsRanked(int entry) {
    const ProgressRecord& progress = GameMain::Progress();
    const EntryRecord& row = ManagementRows::Entry(entry);
    const int stage = progress._careerStats[0];
    if (row.kind == 0 || progress._ownedEntries[entry]) {
        return false;
    }
    if (progress._turnCount == 1 && row.stageFlags[0] == 0) {
        return false;
    }
    if (stage == 1 && progress._turnCount >= 2 && row.stageFlags[1] == 0) {
        return false;
    }
    if ((stage == 3 && row.stageFlags[2] == 0) || (stage == 5 && row.stageFlags[3] == 0)) {
        return false;
    }
    const int code = MenuData::GetEntryState(entry, false);
    // Codes below kCompetitors rank only while a free slot is found, so the fixed limit below
    // decides just for the codes from kCompetitors up.
    if (code >= 0 && code < ManagementGame::kCompetitors) {
        return MenuData::FindFreeSlotFor(entry) != -1;
    }
    // As an unsigned number, -1 lies above every fixed code.
    return code >= 0 && code <= kLastListedCode;
}

}  // namespace

// Orders from high to low: values of 300 for a and 500 for b give 1, which puts b first. Comparing
// avoids a 64-bit difference that might not fit the int result.
int ManagementGame::CompareByValue(int a, int b) {
    const std::int64_t valueA = GetValueOrTotal(a);
    const std::int64_t valueB = GetValueOrTotal(b);
    if (valueB > valueA) {
        return 1;
    }
    return valueB == valueA ? 0 : -1;
}

void ManagementGame::BuildRankingList() {
    List ranking;
    for (int entry = 0; entry < ManagementRows::CountEntries(); ++entry) {
        if (IsRanked(entry)) {
            ranking.push_back(entry);
        }
    }
    // The player goes in last, and the stable sort keeps that order on ties, so the player stands
    // below entries of equal value.
    ranking.push_back(kPlayerMarker);
    // Each value is fetched once and kept beside its id, so the sort need not compute totals again
    // for every comparison.
    std::vector<std::pair<std::int64_t, int>> valued;
    for (const int id : ranking) {
        valued.emplace_back(GetValueOrTotal(id), id);
    }
    std::ranges::stable_sort(valued, [](const auto& x, const auto& y) { return x.first > y.first; });
    for (std::size_t n = 0; n < ranking.size(); ++n) {
        ranking[n] = valued[n].second;
    }
    GetState()._rankingList = std::move(ranking);
}

void ManagementGame::BuildKindRanking() {
    const int kinds = static_cast<int>(ManagementGameTables::GetKindPairs().size());
    std::vector<List> weights(kCompetitors, List(static_cast<std::size_t>(kinds), 0));
    for (int competitor = 0; competitor < kCompetitors; ++competitor) {
        const MenuData::CategoryTotals totals = MenuData::BuildCategoryTotals(competitor, false);
        for (std::size_t n = 0; n < totals.kinds.size(); ++n) {
            const int kind = totals.kinds[n];
            // Only the ranked kinds have a column in the weights; a higher kind number would write
            // past the row.
            if (kind < kinds) {
                weights[static_cast<std::size_t>(competitor)][static_cast<std::size_t>(kind)] = totals.sums[n];
            }
        }
    }
    std::vector<List> ranking(static_cast<std::size_t>(kinds));
    for (int kind = 0; kind < kinds; ++kind) {
        List left(kCompetitors);
        for (int competitor = 0; competitor < kCompetitors; ++competitor) {
            left[static_cast<std::size_t>(competitor)] = competitor;
        }
        List& order = ranking[static_cast<std::size_t>(kind)];
        // Each pass moves the heaviest remaining competitor to the order. The strict comparison
        // lets the lower number win a tie: weights 5, 9, 9 give the order 1, 2, 0.
        while (!left.empty()) {
            std::size_t best = 0;
            int bestWeight = kLowestWeight;
            for (std::size_t n = 0; n < left.size(); ++n) {
                const int weight = weights[static_cast<std::size_t>(left[n])][static_cast<std::size_t>(kind)];
                if (weight > bestWeight) {
                    bestWeight = weight;
                    best = n;
                }
            }
            order.push_back(left[best]);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(best));
        }
    }
    GetState()._kindRanking = std::move(ranking);
}

}  // namespace ember
