// The rival's decisions: an action, a pledge of a holding or a group, or a share of its funds.

#include "engine/platform/random.h"
#include "minigame/management_game.h"
#include "minigame/management_rows.h"
#include "minigame/match/match_controller.h"

namespace ember {
namespace {

// A row with this code rolls its action over five bands, whatever the rival's index.
constexpr int kFiveBandCode = 25;
constexpr int kSubstituteRow = 24;
constexpr int kHighestGuardingRival = 19;

// The upper bound is exclusive: R(256) gives 0 to 255, so a chance of 0 never passes and one of
// 128 passes half the time.
int R(int count) {
    return engine::Random::Shared().Range(0, count);
}

/// The action (number + 1) that a roll of 0 to 10000 picks.
int RollAction(const RivalRecord& row, int band, bool fiveBands, int roll) {
    const std::size_t b = static_cast<std::size_t>(band);
    // About half the rolls take the action meant for the current band. The rest fall on the list
    // with shrinking odds: 5000 to 7499, 7500 to 8749, 8750 to 9374, and 9375 upwards.
    if (fiveBands) {
        if (roll <= 4999) {
            return row.rollLowAction[b];
        }
        if (roll <= 7499) {
            return row.actionList[0];
        }
        if (roll <= 8749) {
            return row.actionList[1];
        }
        return roll <= 9374 ? row.actionList[2] : row.actionList[3];
    }
    // Without the five bands the gauge has no say: 6000 picks the second action of the list and
    // 7000 the fourth.
    if (roll <= 4499) {
        return row.actionList[0];
    }
    return roll <= 6999 ? row.actionList[1] : row.actionList[3];
}

}  // namespace

// Makes at most one decision per interval, trying in order the row's own action, a rolled action,
// a pledge of a group or holding, and a share of the funds. A step that fails falls through to the
// next, and the first that succeeds returns.
void MatchController::RivalStep() {
    const ManagementGame::DeveloperSwitches& switches = ManagementGame::Switches();
    if (!switches.rivalDecisions) {
        return;
    }
    // The timer keeps falling while the rival is busy, so a decision that came due meanwhile is
    // made on the first call after.
    --_timers.rivalTimer;
    if (_timers.rivalTimer >= 0 || _rivalBusy) {
        return;
    }
    // Restarted before anything is decided, so a turn that ends without an event also costs a full
    // interval.
    _timers.rivalTimer = _timers.rivalInterval;
    // A forced move goes out without the cost or the checks of CanRivalUseAction.
    if (switches.forcedRivalMove >= 0) {
        AddEvent(false, MatchEventKind::Action, switches.forcedRivalMove, -1);
        return;
    }

    const int rivalIndex = ManagementGame::GetRivalIndex();
    const RivalRecord& row = ManagementRows::Rival(rivalIndex);
    // A high gauge favours the player. With a behindLine of 160 and an aheadLine of 96, a height
    // above 320 gives band 0, one of 192 or less gives band 2, and the rest gives band 1.
    const int height = static_cast<int>(_gauge) + 256;
    int band = 1;
    if (2 * row.behindLine < height) {
        band = 0;
    } else if (height <= 2 * row.aheadLine) {
        band = 2;
    }
    const std::size_t b = static_cast<std::size_t>(band);

    int action = -1;
    const RivalRecord* rollRow = &row;
    // The row stores its entry as number + 1, like its actions. On a match for that entry the
    // band's own action is tried first, and the substitute row is not considered.
    if (row.guardedEntry == ManagementGame::GetMatchEntry() + 1) {
        const int bandAction = row.bandAction[b] - 1;
        if (R(256) < row.bandActionChance[b] && CanRivalUseAction(bandAction)) {
            action = bandAction;
        }
    } else if (ManagementGame::GetUseSubstituteRow() && rivalIndex > kHighestGuardingRival) {
        rollRow = &ManagementRows::Rival(kSubstituteRow);
    }
    // The chance and the actions come from rollRow, but the band was measured with the rival's own
    // lines.
    if (action < 0 && R(256) < rollRow->rollChance[b]) {
        const bool fiveBands = rollRow->code == kFiveBandCode || rivalIndex < ManagementGame::kCompetitors;
        const int rolled = RollAction(*rollRow, band, fiveBands, R(10001)) - 1;
        if (CanRivalUseAction(rolled)) {
            action = rolled;
        }
    }
    if (action >= 0) {
        // The cost is paid when the action is announced; CanRivalUseAction has made sure that the
        // funds cover it.
        ManagementGame::SetRivalFunds(ManagementGame::GetRivalFunds() - ManagementRows::Action(action).cost);
        AddEvent(false, MatchEventKind::Action, action, -1);
        return;
    }

    if (R(256) < row.pledgeChance[b]) {
        if (R(256) < row.groupChance[b]) {
            const ManagementGame::List& groups = ManagementGame::GetIntactRivalGroups();
            // With no intact group to pledge, the rival goes on to a share of its funds; the
            // holdings below do the same.
            if (!groups.empty()) {
                const int group = groups[static_cast<std::size_t>(R(static_cast<int>(groups.size())))];
                const bool intact =
                    ManagementGame::RollGroup(MatchSide::Rival, group, _scratch.before, _scratch.after) > 1;
                // A group that fails the roll is still announced, with a value of 0.
                const std::int64_t value = intact ? ManagementGame::GetGroupValue(MatchSide::Rival, group, true) : 0;
                AddEvent(false, MatchEventKind::Group, value, group);
                return;
            }
        } else {
            const ManagementGame::List& holdings = ManagementGame::GetHeldRivalEntries();
            if (!holdings.empty()) {
                const int entry = holdings[static_cast<std::size_t>(R(static_cast<int>(holdings.size())))];
                const bool taken = ManagementGame::RollHolding(MatchSide::Rival, entry);
                AddEvent(false, MatchEventKind::Funds, taken ? 0 : ManagementGame::GetHoldingValue(entry), entry);
                return;
            }
        }
    }

    // A share of the funds: behind, a part of them; ahead, first the difference and then a part of the rest.
    const std::int64_t funds = ManagementGame::GetRivalFunds();
    if (funds < 1) {
        return;
    }
    // The player's lead: below zero the rival is ahead and pledges just a share, otherwise it
    // covers the lead first if it can.
    const std::int64_t difference = _playerTotal - _rivalTotal;
    // A targetRate of 64, a roll of 64 and a matchCode of 128 give 33 * 128 = 4224, then 33 after
    // the shift. The result is held to 1 to 255, a share in 256ths that stays below the whole.
    int ratio = ((row.targetRate * R(129) + 128) >> 7) * row.matchCode;
    ratio = ratio < 32768 ? ratio >> 7 : 255;
    ratio = std::max(ratio, 1);
    ManagementGame::SetMatchCode(ratio);
    std::int64_t pledge = 0;
    if (difference < 0) {
        pledge = (ratio * funds) >> 8;
    } else if (funds < difference) {
        pledge = funds;
    } else {
        // With funds of 1000, a lead of 200 and a ratio of 33, this is 200 + 103 = 303.
        pledge = difference + (((funds - difference) * ratio) >> 8);
    }
    pledge = std::clamp<std::int64_t>(pledge, 0, funds);
    // Small funds can round down to nothing: 255 at a ratio of 1 gives 0, and then no event is
    // sent.
    if (pledge < 1) {
        return;
    }
    ManagementGame::SetRivalFunds(funds - pledge);
    AddEvent(false, MatchEventKind::Funds, pledge, -1);
}

// Has a random part, so asking twice about the same action can give different answers.
bool MatchController::CanRivalUseAction(int action) {
    // A row byte of 0 names no action, and the counts have room for 64.
    const ActionRecord* row = ManagementRows::FindAction(action);
    if (row == nullptr || action >= kNoAction) {
        return false;
    }
    if (ManagementGame::GetRivalFunds() < std::int64_t{row->cost}) {
        return false;
    }
    switch (row->useCondition) {
        case 1:
            if (_timers.secondHalf) {
                return false;
            }
            break;
        case 2:
            if (!_timers.secondHalf) {
                return false;
            }
            break;
        case 3:
            // Condition 3 is open in the first half only, and then on half of the tries.
            if (R(2) != 0 || _timers.secondHalf) {
                return false;
            }
            break;
        default:
            break;
    }
    if (row->oncePerMatch && _rivalActionCounts[static_cast<std::size_t>(action)] > 0) {
        return false;
    }
    // The rival can't repeat an action of its own that is still active; the player's active ones
    // don't stand in its way.
    return std::ranges::none_of(
        _activeActions, [action](const MatchEvent& active) { return !active.player && active.amount == action; });
}

}  // namespace ember
