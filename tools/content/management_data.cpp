// The management mini-game's data file. Only the kinds have rows: they are all that a new game reads.

#include "minigame/management_data.h"

#include "content/builder.h"
#include "content/formats.h"

namespace content {
namespace {

constexpr const char* kKindsFile = "minigame/kinds.csv";
constexpr int kLargestByte = 255;

std::uint8_t ReadByte(const CsvRow& row, std::string_view column) {
    const int value = row.Int(column);
    if (value < 0 || value > kLargestByte) {
        throw ContentError(row.where, std::string(column) + " must be 0 to 255");
    }
    return static_cast<std::uint8_t>(value);
}

ember::KindRecord ReadKind(const CsvRow& row) {
    ember::KindRecord kind;
    kind.minLevel = ReadByte(row, "minLevel");
    kind.maxLevel = ReadByte(row, "maxLevel");
    kind.startShare = ReadByte(row, "startShare");
    kind.shareSpread = ReadByte(row, "shareSpread");
    kind.iconNumber = ReadByte(row, "kind");
    if (kind.shareSpread > kind.startShare || kind.startShare + kind.shareSpread > kLargestByte) {
        throw ContentError(row.where, "the spread takes the share outside 0 to 255");
    }
    return kind;
}

}  // namespace

void PlanManagementData(Builder& builder) {
    builder.Add(kKindsFile, [](Job& job) {
        ember::ManagementData data;
        for (const CsvRow& row : job.ReadCsv(kKindsFile).rows) {
            data.kinds.push_back(ReadKind(row));
        }
        if (std::ssize(data.kinds) < ember::ManagementData::kMinimumKinds) {
            throw ContentError({kKindsFile}, "a new game needs 32 kinds");
        }
        job.WritePacked(ember::kManagementDataFile, data.Encode());
    });
}

}  // namespace content
