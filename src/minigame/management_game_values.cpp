// What entries are worth, what they earn, and the holdings and groups of a match.

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/ranges.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "engine/platform/random.h"
#include "menu/menu_data.h"
#include "minigame/management_game.h"
#include "minigame/management_rows.h"

namespace ember {
namespace {

constexpr std::int64_t kPledgeLimit = 999'999'999;
constexpr std::int64_t kHundred = 100;
constexpr int kRoundingDigit = 3;
// A status above this means the holding is taken. `StepStatuses` clamps to it, so raising statuses
// never takes a holding by itself.
constexpr int kHighestStatus = 127;
/// A group of exactly two gives this much less bonus, in tenths.
constexpr int kPairPenalty = 10;
constexpr float kPercent = 0.01f;
constexpr float kEventBoost = 0.01f;

std::int64_t Truncate(float value) {
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18f) {
        throw engine::DataError("a mini-game amount is out of range");
    }
    return static_cast<std::int64_t>(value);
}

// In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
std::int64_t RoundEven(float value) {
    return Truncate(std::nearbyint(value));
}

std::int64_t ClampPledge(std::int64_t value) {
    return std::clamp(value, -kPledgeLimit, kPledgeLimit);
}

ProgressRecord& Progress() {
    return GameMain::Progress();
}

}  // namespace

std::int64_t ManagementGame::GetMemberValue(int entry) {
    return std::int64_t{Progress()._entryValues[entry]} * kHundred;
}

std::int64_t ManagementGame::GetMemberPrice(int entry) {
    return std::int64_t{Progress()._entryPrices[entry]} * kHundred;
}

std::int64_t ManagementGame::GetEntryFee(int entry) {
    return GetMemberPrice(entry) / 10;
}

// An entry without a row is worth 0. Otherwise the rate is a percentage: a value of 50,000 at rate
// 12 gives 6,000 before the rounding.
std::int64_t ManagementGame::GetScaledValue(int entry) {
    if (!ManagementRows::HasEntry(entry)) {
        return 0;
    }
    const float rate = ManagementRows::Entry(entry).valueRate * kPercent;
    const std::int64_t scaled = Truncate(rate * static_cast<float>(GetMemberValue(entry)));
    return MenuData::RoundAtDigit(scaled, kRoundingDigit);
}

std::int64_t ManagementGame::GetEntryIncome(int entry) {
    const std::int64_t scaled = GetScaledValue(entry);
    // Each call draws again, so a caller that shows and pays the same income must keep the result.
    // With 6,000 and a spread of 0.2 it lies between 4,800 and 7,200.
    const float spread = ManagementRows::Entry(entry).valueSpread;
    const float r = engine::Random::Shared().Range(-spread, spread);
    return RoundEven((r + 1) * static_cast<float>(scaled));
}

std::int64_t ManagementGame::GetPledgeValue(int entry) {
    const EntryRecord& row = ManagementRows::Entry(entry);
    const ProgressRecord& progress = Progress();
    float boost = 1.0f;
    for (const std::uint8_t kind : row.kindList) {
        // Kind numbers in a row start at 1 and events at 0. A 0 becomes -1 and the highest byte
        // 254, so neither matches 255, the mark for no event.
        const int code = kind - 1;
        if (code == progress._marketEventA) {
            boost += kEventBoost;
        }
        if (code == progress._marketEventB) {
            boost += kEventBoost;
        }
    }
    // With a member value of 50,000, one matching event and an income rate of 20, the worth is
    // 50,500 and the pledge 10,100.
    const std::int64_t worth = Truncate(boost * static_cast<float>(GetMemberValue(entry)));
    const float rate = static_cast<float>(row.incomeRate) * kPercent;
    return ClampPledge(RoundEven(rate * static_cast<float>(worth)));
}

// The spread is applied to the clamped pledge and the result is clamped again, since the random
// factor can carry it past the limit.
std::int64_t ManagementGame::GetHoldingValue(int entry) {
    const std::int64_t pledge = GetPledgeValue(entry);
    const float spread = ManagementRows::Entry(entry).incomeSpread;
    const float r = engine::Random::Shared().Range(-spread, spread);
    return ClampPledge(Truncate((r + 1) * static_cast<float>(pledge)));
}

std::int64_t ManagementGame::GetOwnedValueSum() {
    return MenuData::SumOwnedValues();
}

int ManagementGame::GetOwnedValueTotal() {
    constexpr std::int64_t kFundsShare = 100;
    const std::int64_t total = GetOwnedValueSum() + Progress()._funds / kFundsShare;
    return static_cast<int>(
        std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The player's marker gives the cached total, which is as old as the last `UpdateTotalAssets`. An
// entry whose slot number lies below `kCompetitors` gives the sum for that slot, and any other its
// own price.
std::int64_t ManagementGame::GetValueOrTotal(int entry) {
    if (entry == kPlayerMarker) {
        return GetState()._totalAssets;
    }
    const int slot = MenuData::FindFreeSlotFor(entry);
    if (slot >= 0 && slot < kCompetitors) {
        return MenuData::SumValuesForCategory(slot);
    }
    return GetMemberPrice(entry);
}

void ManagementGame::UpdateTotalAssets() {
    std::int64_t sum = Progress()._funds;
    for (const int entry : MenuData::GetOwnedIndices()) {
        sum += GetMemberValue(entry);
    }
    GetState()._totalAssets = std::min(sum, kMoneyLimit);
}

int ManagementGame::GetKindWeight(int entry, int position) {
    return At(ManagementRows::Entry(entry).kindWeights, position);
}

ManagementGame::Side& ManagementGame::SideOf(MatchSide side) {
    return side == MatchSide::Player ? _player : _rival;
}

// The entry leads to its slot and the slot to its status. Both lookups are checked, and the
// reference lets `RollHolding` change the status in place.
int& ManagementGame::StatusOf(MatchSide side, int entry) {
    Side& held = SideOf(side);
    return At(held.status, At(held.slot, entry));
}

int ManagementGame::GetHoldingStatus(MatchSide side, int entry) {
    return GetState().StatusOf(side, entry);
}

bool ManagementGame::IsHoldingTaken(MatchSide side, int entry) {
    return GetHoldingStatus(side, entry) > kHighestStatus;
}

bool ManagementGame::RollHolding(MatchSide side, int entry) {
    int& status = GetState().StatusOf(side, entry);
    // The factor is 1/128, so a status of 64 gives a 50% chance and 127 gives 99%; at 0 the
    // holding cannot be taken. A roll that fails to take it adds the entry's step, which alters
    // the odds of the next roll.
    const int chance = static_cast<int>(static_cast<float>(status) * 0.0078125f * 100.0f);
    if (engine::Random::Shared().Range(0, 100) < chance) {
        status = kTakenStatus;
        return true;
    }
    status += ManagementRows::Entry(entry).statusStep;
    return false;
}

namespace {

template <typename Step>
void StepStatuses(ManagementGame::List& statuses, ManagementGame::List& before, ManagementGame::List& after,
                  Step step) {
    // The two lists are rebuilt in the order of the statuses, so index n is the same holding in
    // each. Taken holdings are listed but not changed, which keeps a step from bringing them back.
    before.clear();
    after.clear();
    for (int& status : statuses) {
        before.push_back(status);
        if (status < ManagementGame::kTakenStatus) {
            status = std::clamp(step(status), 0, kHighestStatus);
        }
        after.push_back(status);
    }
}

}  // namespace

void ManagementGame::RaiseStatuses(MatchSide side, int amount, List& entries, List& before, List& after) {
    Side& held = GetState().SideOf(side);
    entries = held.entries;
    StepStatuses(held.status, before, after, [amount](int status) { return status + amount; });
}

void ManagementGame::HalveStatuses(MatchSide side, List& entries, List& before, List& after) {
    Side& held = GetState().SideOf(side);
    entries = held.entries;
    // Integer division cuts the half, so 5 becomes 2 and 1 becomes 0.
    StepStatuses(held.status, before, after, [](int status) { return status / 2; });
}

// The player's members are the entries owned in the progress record, whether or not they are in
// the match; the rival's are the entries of the match. `members` is cleared first and ends in the
// order of the group's row.
void ManagementGame::CollectGroup(MatchSide side, int group, bool skipTaken, List& members) {
    const Side& held = SideOf(side);
    members.clear();
    if (side == MatchSide::Rival && held.entries.empty()) {
        return;
    }
    for (const std::uint8_t member : ManagementRows::Group(group).members) {
        // A group's row stores each entry plus one, which leaves 0 for an empty place.
        if (member == 0) {
            continue;
        }
        const int entry = member - 1;
        const bool holds = side == MatchSide::Player ? Progress()._ownedEntries[entry] : Contains(held.entries, entry);
        if (!holds) {
            continue;
        }
        // Outside a match, and for the entry at stake, there is no status to test.
        const int slot = ValueAt(held.slot, entry);
        const bool counted = Contains(held.entries, entry) && slot >= 0 && slot < std::ssize(held.status);
        if (skipTaken && counted && held.status[static_cast<std::size_t>(slot)] == kTakenStatus) {
            continue;
        }
        members.push_back(entry);
    }
}

ManagementGame::List ManagementGame::BuildGroupList(MatchSide side, int group, bool skipTaken) {
    List list;
    GetState().CollectGroup(side, group, skipTaken, list);
    return list;
}

int ManagementGame::GetGroupBonus(MatchSide side, int group, bool skipTaken) {
    ManagementGame& state = GetState();
    // This overwrites `_groupMembers`, so a caller must not be walking that list. Bonuses are in
    // tenths: two members of 8 give 16 - 10 = 6, or 60% more, and three give 24.
    state.CollectGroup(side, group, skipTaken, state._groupMembers);
    const List& list = state._groupMembers;
    if (list.size() < 2) {
        return 0;
    }
    int bonus = 0;
    for (const int entry : list) {
        bonus += ManagementRows::Entry(entry).groupBonus;
    }
    if (list.size() == 2) {
        bonus -= kPairPenalty;
    }
    return std::max(bonus, 0);
}

int ManagementGame::GetGroupWeight(int group) {
    float weight = 0;
    for (const int entry : BuildGroupList(MatchSide::Player, group, false)) {
        weight += ManagementRows::Entry(entry).groupWeight;
    }
    // The fractions are summed first and cut once, so 1.5 and 1.5 make 3.
    return static_cast<int>(weight);
}

std::int64_t ManagementGame::GetGroupPledgeValue(MatchSide side, int group) {
    // A list of its own, since `GetGroupBonus` refills the shared one. A sum of 10,000 with bonus
    // 6 gives 16,000.
    const List list = BuildGroupList(side, group, false);
    const int bonus = GetGroupBonus(side, group, false);
    if (list.size() < 2) {
        return 0;
    }
    std::int64_t sum = 0;
    for (const int entry : list) {
        sum += GetPledgeValue(entry);
    }
    return sum + sum * bonus / 10;
}

std::int64_t ManagementGame::GetGroupValue(MatchSide side, int group, bool skipTaken) {
    // Unlike in `GetGroupPledgeValue`, a lone member still counts here, without a bonus. Each
    // member's value is drawn anew.
    const int bonus = GetGroupBonus(side, group, skipTaken);
    ManagementGame& state = GetState();
    state.CollectGroup(side, group, skipTaken, state._groupMembers);
    std::int64_t sum = 0;
    for (const int entry : state._groupMembers) {
        sum += GetHoldingValue(entry);
    }
    return bonus >= 1 ? sum + sum * bonus / 10 : sum;
}

int ManagementGame::RollGroup(MatchSide side, int group, List& before, List& after) {
    before.clear();
    after.clear();
    int stayed = 0;
    ManagementGame& state = GetState();
    const Side& held = state.SideOf(side);
    state.CollectGroup(side, group, false, state._groupMembers);
    // The shared list holds through the loop because neither `GetHoldingStatus` nor `RollHolding`
    // collects a group. `before` and `after` get a pair for each member in the match.
    for (const int entry : state._groupMembers) {
        if (!Contains(held.entries, entry)) {
            continue;  // The entry at stake is no holding of the match.
        }
        before.push_back(GetHoldingStatus(side, entry));
        if (!RollHolding(side, entry)) {
            ++stayed;
        }
        after.push_back(GetHoldingStatus(side, entry));
    }
    return stayed;
}

const ManagementGame::List& ManagementGame::GetIntactRivalGroups() {
    ManagementGame& state = GetState();
    List& open = state._openGroups;
    // The returned list belongs to the game state and lasts until the next call. A group is listed
    // while at least two of its members are not taken.
    open.clear();
    for (const int group : state._rivalGroups) {
        int held = 0;
        state.CollectGroup(MatchSide::Rival, group, false, state._groupMembers);
        for (const int entry : state._groupMembers) {
            held += state._rival.status[static_cast<std::size_t>(state._rival.slot[static_cast<std::size_t>(entry)])] <
                            kTakenStatus
                        ? 1
                        : 0;
        }
        if (held >= 2) {
            open.push_back(group);
        }
    }
    return open;
}

const ManagementGame::List& ManagementGame::GetHeldRivalEntries() {
    ManagementGame& state = GetState();
    const Side& rival = state._rival;
    List& open = state._openHoldings;
    open.clear();
    // `entries` and `status` run side by side, so one index serves both.
    for (std::size_t n = 0; n < rival.entries.size(); ++n) {
        if (rival.status[n] <= kHighestStatus) {
            open.push_back(rival.entries[n]);
        }
    }
    return open;
}

}  // namespace ember
