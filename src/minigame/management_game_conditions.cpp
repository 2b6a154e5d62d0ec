// Whether an entry may be bought, the numbered conditions over the progress, and the score.

#include "core/game_main.h"
#include "core/util/ranges.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "minigame/management_game.h"
#include "minigame/management_rows.h"

namespace ember {
namespace {

// Answers numbered yes-or-no questions about the player's progress and works out the score that
// some of them need. An entry's own condition starts in CheckEntryCondition, which takes the type
// from the entry's row and hands it to TestEntryCondition; TestCondition gets its code from the
// caller and looks at rank, turn and ownership instead. The score is summed afresh at each call,
// so it can fall again. Two entry types therefore leave a lasting mark in the progress record when
// first met, which means that asking can change the record.
constexpr std::array<int, 4> kConditionEntriesA{12, 13, 14, 15};
constexpr std::array<int, 8> kConditionEntriesB{30, 31, 32, 33, 34, 35, 36, 37};
/// Like the lists before them, rows of the entry table that no other list or rule names.
constexpr std::array<int, 3> kConditionEntriesC{70, 71, 72};
constexpr std::array<int, 9> kConditionEntriesD{80, 81, 82, 83, 84, 85, 86, 87, 88};
constexpr int kTypeSevenEntry = 103;
constexpr int kFirstSetEntry = 155;
constexpr int kLastSetEntry = 167;
/// One-time marks among the rival flags.
constexpr int kScoreTwentyMark = 23;
constexpr int kScoreSeventyMark = 24;
constexpr int kStageThree = 3;
// Must be exceeded: funds of 99,999,999 are not enough, 100,000,000 are.
constexpr std::int64_t kStageOneGoal = 99'999'999;

ProgressRecord& Progress() {
    return GameMain::Progress();
}

// The range test comes first, so -1 or 256 counts as not owned instead of reading outside the
// flags.
bool Owned(int entry) {
    return entry >= 0 && entry < ManagementGame::kEntrySlots && Progress()._ownedEntries[entry];
}

template <std::size_t Size>
bool AnyOwned(const std::array<int, Size>& entries) {
    return std::ranges::any_of(entries, Owned);
}

/// A mark that a score sets once and that stays set.
bool ScoreMark(int mark, int score) {
    // A reference, so that setting it below writes into the progress record.
    bool& set = Progress()._rivalFlags[mark];
    if (set) {
        return true;
    }
    // The stage is tested first, which spares the sum over the owned entries before stage three.
    if (Progress()._careerStats[0] >= kStageThree && ManagementGame::GetScore() >= score) {
        set = true;
    }
    return set;
}

}  // namespace

int ManagementGame::GetScore() {
    float score = 0;
    for (const int entry : MenuData::GetOwnedIndices()) {
        // An owned index may have no table row, so this check must precede the read of its weight.
        if (ManagementRows::HasEntry(entry)) {
            score += ManagementRows::Entry(entry).scoreWeight;
        }
    }
    score += static_cast<float>(Progress()._careerStats[1]) * 0.01f;
    return static_cast<int>(score);
}

bool ManagementGame::CheckEntryCondition(int entry) {
    return TestEntryCondition(ManagementRows::Entry(entry).conditionType, entry);
}

bool ManagementGame::TestEntryCondition(int type, int entry) {
    const ProgressRecord& progress = Progress();
    const EntryRecord& row = ManagementRows::Entry(entry);
    const int stage = progress._careerStats[0];
    // Kinds count from 1 and shares from 0, so kind 3 reads share 2. A kind of 0 or past the array
    // fails before the read. A share equal to the condition value is enough.
    const auto shareHolds = [&] {
        return stage >= kStageThree && row.kind >= 1 && row.kind <= progress._kindShares.kLength &&
               progress._kindShares[row.kind - 1] >= row.conditionValue;
    };
    switch (type) {
        case 0:
            return true;
        case 1:
            return stage >= kStageThree;
        case 2:
            return shareHolds();
        case 3:
            return ScoreMark(kScoreSeventyMark, 70);
        case 4:
            return progress._itemFlags[14];
        case 5:
            // Stage three belongs to the share test alone; owning one of the listed entries passes
            // at any stage.
            return shareHolds() || AnyOwned(kConditionEntriesA);
        case 6:
            return shareHolds() || AnyOwned(kConditionEntriesB);
        case 7:
            return shareHolds() || Owned(kTypeSevenEntry);
        case 8:
            return ScoreMark(kScoreTwentyMark, 20);
        case 9:
            return progress._moveFlags[14];
        case 10: {
            // Owning all three passes whatever the score; otherwise one entry from 155 to 167,
            // both included, and a score of 30 are needed.
            if (std::ranges::all_of(kConditionEntriesC, Owned)) {
                return true;
            }
            bool anySet = false;
            for (int n = kFirstSetEntry; n <= kLastSetEntry; ++n) {
                anySet = anySet || Owned(n);
            }
            return GetScore() >= 30 && anySet;
        }
        case 11:
            return GetScore() >= 50 && AnyOwned(kConditionEntriesD);
        // An unknown type refuses the entry, unlike TestCondition, where many unnamed codes pass.
        default:
            return false;
    }
}

bool ManagementGame::TestCondition(int code, int entry) {
    const int rank = MenuData::IndexOf255();
    const int turn = Progress()._turnCount;
    const auto held = [&] {
        const int state = MenuData::GetEntryState(entry, false);
        return state >= 0 && state != kOwnedCode;
    };
    constexpr std::array<int, 12> kRankLimits{36, 30, 25, 22, 18, 16, 14, 12, 10, 9, 2, 1};
    // These codes hold while the rank number is above their limit: code 17 is true at rank 37 and
    // false at 36, code 28 is true from rank 2.
    if (code >= 17 && code <= 28) {
        return rank > kRankLimits[static_cast<std::size_t>(code - 17)];
    }
    switch (code) {
        case 0:
            return false;
        case 2:
            return !Owned(entry);
        case 3:
            return Owned(entry);
        case 4:
            return held();
        case 10:
            return turn < 2;
        case 11:
            return turn < 3;
        case 12:
            return turn < 10;
        // Bit 1 changes every two turns: true on turns 2, 3, 6 and 7, false on 0, 1, 4 and 5. Code
        // 14 is the exact opposite.
        case 13:
            return (turn & 2) != 0;
        case 14:
            return (turn & 2) == 0;
        case 29:
            return rank > 0;
        case 150:
        case 153:
        case 155:
        case 156:
        case 162:
        case 165:
        case 167:
            return held();
        case 157:
        case 164:
            return rank <= 20 && held();
        case 158:
            return rank <= 10 && held();
        default:
            break;
    }
    if (code >= 174 && code <= 184) {
        return true;
    }
    // Codes that no case names end here: 1 and 186 pass, while 151 and 185 fail.
    return code < 150 || code > 185;
}

bool ManagementGame::IsStageOneGoalMet() {
    return Progress()._careerStats[0] == 1 && Progress()._funds > kStageOneGoal;
}

}  // namespace ember
