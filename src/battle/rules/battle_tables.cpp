/*
 * Keeps one shared set of battle tables behind a function-local pointer and answers lookups into
 * it. The first call of Data reads and decodes the file; Install puts a copy in its place, and
 * Reset empties the pointer, so that the next Data reads again. Both free the old tables, which
 * ends any reference that Data gave out before.
 */
#include "battle/rules/battle_tables.h"

#include <memory>
#include <string>

#include "battle/rules/battle_text_state.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "storage/file_util.h"

namespace ember {
namespace {

constexpr int kFirstChainAction = 34;
constexpr int kChainColumns = 3;
constexpr int kLargestUseLimit = 9;

std::unique_ptr<BattleTableData>& Installed() {
    static std::unique_ptr<BattleTableData> data;
    return data;
}

BattleTableData ReadTablesFile() {
    const std::unique_ptr<ByteStream> file = FileUtil::OpenStream(kBattleTablesFile);
    if (!file) {
        throw engine::DataError(std::string(kBattleTablesFile) + " is missing");
    }
    return BattleTableData::Decode(file->ReadToEnd());
}

bool HasRow(int actionId) {
    return actionId >= 0 && actionId < kActionCount;
}

}  // namespace

const BattleTableData& BattleTables::Data() {
    std::unique_ptr<BattleTableData>& data = Installed();
    // A read that throws leaves the pointer empty, so the next call tries again.
    if (!data) {
        data = std::make_unique<BattleTableData>(ReadTablesFile());
    }
    return *data;
}

void BattleTables::Install(const BattleTableData& data) {
    Installed() = std::make_unique<BattleTableData>(data);
}

void BattleTables::Reset() {
    Installed().reset();
    randomIndex = 0;
    battleRequestArg = 0;
    battleKind = 0;
    leaderIdA = 0;
    soundMuteFlags = 0;
    carryCountsA = {};
    carryCountsB = {};
}

int BattleTables::ReadU16(ByteView bytes, int position) {
    return bytes[static_cast<std::size_t>(position)] + 256 * bytes[static_cast<std::size_t>(position + 1)];
}

int BattleTables::ScaleBy256(int a, int b) {
    // Gives b as a percentage of a in whole numbers: a = 50 and b = 30 make a divisor of 128, and
    // 7680 / 128 = 60. The floor of 1 avoids a division by zero when a is 0.
    const int divisor = std::max((a * 256) / 100, 1);
    return (b * 256) / divisor;
}

bool BattleTables::IsPartyMember(int id) {
    const ProgressRecord& progress = GameMain::Progress();
    const int count = std::min(progress._memberCount, static_cast<int>(progress._members.size()));
    for (int i = 0; i < count; ++i) {
        if (progress._members[i] == id) {
            return true;
        }
    }
    return false;
}

int BattleTables::GetU16(int column, int actionId) {
    // Column 2 of action 35 gives 2 + 105 - 102 = 5. The column needs its own check, because
    // column 3 of action 34 would land on index 3, which is column 0 of action 35.
    const int index = column + kChainColumns * actionId - kChainColumns * kFirstChainAction;
    const auto& numbers = Data().chainActionNumbers;
    if (column < 0 || column >= kChainColumns || index < 0 || index >= std::ssize(numbers)) {
        return BattleTextState::kNoMessage;
    }
    return numbers[static_cast<std::size_t>(index)];
}

int BattleTables::ActionRow(int actionId) {
    return HasRow(actionId) ? Data().actionRowMap[static_cast<std::size_t>(actionId)] : 0;
}

int BattleTables::ActionUseLimit(int actionId) {
    // Bits 4 to 7 hold the limit, so flags of 0x50 mean 5 uses; 10 to 15 all mean unlimited.
    const int limit = (ActionParams(actionId).flags >> 4) & 15;
    return limit > kLargestUseLimit ? kUnlimitedUses : limit;
}

ActionParamRow BattleTables::ActionParams(int actionId) {
    return HasRow(actionId) ? Data().actionParams[static_cast<std::size_t>(actionId)] : ActionParamRow{};
}

ActionGaugeRow BattleTables::ActionGauge(int actionId) {
    return HasRow(actionId) ? Data().actionGauge[static_cast<std::size_t>(actionId)] : ActionGaugeRow{};
}

ActionCostRow BattleTables::ActionCosts(int actionId) {
    return HasRow(actionId) ? Data().actionCosts[static_cast<std::size_t>(actionId)] : ActionCostRow{};
}

int BattleTables::ActionRankMap(int actionId) {
    return HasRow(actionId) ? Data().actionRankMap[static_cast<std::size_t>(actionId)] : 0;
}

}  // namespace ember
