#include <algorithm>

#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

/// The highest rank of each area: the country near home never grows as wild as the far end of the road.
constexpr CheckedArray<int, ProgressRecord::kAreaCount> kAreaRankLimits{
    {95, 111, 127, 143, 158, 158, 158, 158, 158, 158, 158, 158, 158, 158, 158, 158}};

constexpr int kRollRange = 256;
constexpr int kLastGlobalRoll = 31;
constexpr int kLastAreaRoll = 71;
constexpr int kCatchUpDivisor = 16;
/// The column of the step table that is no area's holds the battle rank's thresholds.
constexpr int kGlobalColumn = ProgressRecord::kAreaCount;

/// Draws a number, and counts the leading rows of the step table whose threshold it does not pass.
int RollSteps(int column, int lastRoll) {
    const int roll = GameUtil::RandomRange(0, kRollRange);
    if (roll > lastRoll) {
        return 0;
    }
    int steps = 0;
    for (const LevelGainRow& row : MasterData::LevelGainChances) {
        if (row.GetGroupChance(column) < roll) {
            break;
        }
        ++steps;
    }
    return steps;
}

int CatchUp(int rank, int leader) {
    return std::max((leader - rank) / kCatchUpDivisor, 0);
}

}  // namespace

void ProgressRecord::AdvanceRanks() {
    const int area = GameState::BattleSettingA;
    int& areaRank = _areaRanks[area];

    _battleRank += RollSteps(kGlobalColumn, kLastGlobalRoll);
    ClampBattleRank();
    _battleRank += CatchUp(_battleRank, areaRank);
    ClampBattleRank();
    if (GameState::BattleOrigin == battle_origins::kScripted) {
        return;
    }

    areaRank += RollSteps(area, kLastAreaRoll);
    ClampAreaRank(area);
    areaRank += CatchUp(areaRank, _battleRank);
    ClampAreaRank(area);
}

void ProgressRecord::ClampBattleRank() {
    _battleRank = std::clamp(_battleRank, 0, kMaxBattleRank);
}

void ProgressRecord::ClampAreaRank(int area) {
    _areaRanks[area] = std::clamp(_areaRanks[area], 0, kAreaRankLimits[area]);
}

}  // namespace ember
