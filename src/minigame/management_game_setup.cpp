// A match's set-up: the funds and both sides' holdings, flags and groups.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/game_main.h"
#include "core/util/ranges.h"
#include "data/progress/progress_record.h"
#include "engine/platform/random.h"
#include "menu/menu_data.h"
#include "minigame/management_game.h"
#include "minigame/management_rows.h"

namespace ember {

// The caller must pass at least count flags. The indices come out in ascending order: false, true,
// true gives 1 and 2.
ManagementGame::List ManagementGame::FlaggedIndices(const bool* flags, int count) {
    List indices;
    for (int n = 0; n < count; ++n) {
        if (flags[n]) {
            indices.push_back(n);
        }
    }
    return indices;
}

void ManagementGame::PrepareMatchOnState() {
    GetState().PrepareMatch();
}

// The match's entry and rival must be set before this runs, since the holdings and the rival's
// funds are built from them. The groups come after the rival's holdings because they count members
// in that list.
void ManagementGame::PrepareMatch() {
    const ProgressRecord& progress = GameMain::Progress();
    // The match spends this copy. The record keeps the old amount until SettleMatch, which
    // compares the two to measure the loss.
    _match.funds = progress._funds;
    BuildPlayerHoldings();
    BuildItemList();
    BuildMoveList();
    RollRivalFunds();
    BuildRivalHoldings();
    BuildRivalGroups();
    _match.level = 0;
    _cursors = {};
    ResetMatchStatics();
}

void ManagementGame::BuildItemList() {
    const ProgressRecord& progress = GameMain::Progress();
    _itemList = FlaggedIndices(progress._itemFlags.data(), progress._itemFlags.kLength);
}

void ManagementGame::BuildMoveList() {
    const ProgressRecord& progress = GameMain::Progress();
    _moveList = FlaggedIndices(progress._moveFlags.data(), progress._moveFlags.kLength);
}

void ManagementGame::BuildPlayerHoldings() {
    const ProgressRecord& progress = GameMain::Progress();
    _player = {};
    // The slot list is the way back from an entry to its position in entries and status, with -1
    // for one not held. Holding 4 and 9 gives slot[4] = 0 and slot[9] = 1.
    _player.slot.assign(kEntrySlots, -1);
    for (int entry = 0; entry < kEntrySlots; ++entry) {
        // The entry that the match is about stays out of the player's holdings, even when the
        // player owns it.
        if (!progress._ownedEntries[entry] || entry == _match.entry) {
            continue;
        }
        _player.slot[static_cast<std::size_t>(entry)] = static_cast<int>(_player.entries.size());
        _player.entries.push_back(entry);
        _player.status.push_back(ManagementRows::Entry(entry).startStatus);
    }
}

void ManagementGame::RollRivalFunds() {
    if (_match.rival == kNoRival) {
        _match.rivalFunds = 0;
        _match.code = 0;
        return;
    }
    const RivalRecord& rival = ManagementRows::Rival(_match.rival);
    const std::int64_t scaled = GetScaledValue(_match.entry);
    const std::int64_t price = GetMemberPrice(_match.entry);
    const int r = engine::Random::Shared().Range(0, 129);
    // The factor is in 128ths. With r = 64 and a targetRate of 128 it is 192, or one and a half
    // times; a price of 1000, a scaled value of 100 and a targetBase of 2 then give (1200 * 192)
    // >> 7 = 1800.
    const int factor = ((r + 128) * rival.targetRate) >> 7;
    const std::int64_t funds = ((price + scaled * rival.targetBase) * factor) >> 7;
    _match.rivalFunds = std::max<std::int64_t>(funds, 0);
    _match.code = rival.matchCode;
}

void ManagementGame::BuildRivalHoldings() {
    _rival = {};
    // A rival outside the competitors holds nothing. Its slot list is then empty as well, not
    // filled with -1, so it must not be indexed by entry.
    if (_match.rival >= kCompetitors || _match.rival < 0) {
        return;
    }
    _rival.slot.assign(kEntrySlots, -1);
    // The table stores the entry plus one, with 0 for none; that becomes -1 here and matches no
    // entry.
    const int guarded = ManagementRows::Rival(_match.rival).guardedEntry - 1;
    for (const int entry : MenuData::GetEntriesOfCategory(_match.rival)) {
        if (entry == guarded || entry == _match.entry) {
            continue;
        }
        _rival.slot[static_cast<std::size_t>(entry)] = static_cast<int>(_rival.entries.size());
        _rival.entries.push_back(entry);
        _rival.status.push_back(ManagementRows::Entry(entry).startStatus);
    }
    // The rival's turns list what it still holds: at its largest that is all of it, so a running match allocates
    // nothing, whichever of its moves the dice choose first.
    _openHoldings.reserve(_rival.entries.size());
}

void ManagementGame::BuildRivalGroups() {
    _rivalGroups.clear();
    if (_match.rival >= kCompetitors || _match.rival < 0) {
        return;
    }
    for (const std::uint8_t group : ManagementRows::Rival(_match.rival).groupList) {
        if (group == 0) {
            continue;
        }
        int held = 0;
        for (const std::uint8_t member : ManagementRows::Group(group - 1).members) {
            held += member != 0 && Contains(_rival.entries, member - 1) ? 1 : 0;
        }
        // A group counts only when the rival holds two or more of its members. Members 5, 8 and 0
        // name entries 4 and 7, so holding both gives 2. The guarded and the contested entry were
        // left out of the holdings and add nothing.
        if (held >= 2) {
            _rivalGroups.push_back(group - 1);
        }
    }
    _openGroups.reserve(_rivalGroups.size());
    _groupMembers.reserve(std::size(ManagementRows::Group(0).members));
}

void ManagementGame::SettleMatch() {
    ManagementGame& state = GetState();
    ProgressRecord& progress = GameMain::Progress();
    // Entries taken during the match leave the player in either mode, whether the match was won or
    // lost.
    for (std::size_t n = 0; n < state._player.status.size(); ++n) {
        if (state._player.status[n] != kTakenStatus) {
            continue;
        }
        const int entry = state._player.entries[n];
        progress._ownedEntries[entry] = false;
        const EntryRecord& row = ManagementRows::Entry(entry);
        if (row.kind >= 1 && row.kind <= progress._kindShares.kLength) {
            std::uint8_t& share = progress._kindShares[row.kind - 1];
            // The subtraction runs in int and is clamped before it is stored: a share of 5 less a
            // gain of 8 becomes 0, where a bare byte would wrap to 253.
            share = static_cast<std::uint8_t>(std::clamp(share - row.shareGain, 0, 100));
        }
    }
    const std::int64_t before = progress._funds;
    const std::int64_t after = state._match.funds;
    // In a non-zero mode the reputation stays as it is, and a lost match leaves the recorded funds
    // untouched.
    if (state._match.mode != 0) {
        if (state._match.won) {
            progress._funds = after;
        }
    } else {
        // In 64 bits, and stored within an int: a long career of losses stops at the lowest reputation.
        std::int64_t reputation = progress._careerStats[1];
        if (state._match.won) {
            reputation += 70;
            reputation += before == after ? 25 : 0;
        } else {
            reputation -= 50;
        }
        // Without funds at the start there is no fraction to take, and the division would be by
        // zero.
        if (before >= 1) {
            // Falling from 1000 to 600 loses 0.4, which costs 25, so a win nets 70 - 25 = 45. A
            // gain makes the fraction negative and costs nothing.
            const float lost = 1.0f - static_cast<float>(after) / static_cast<float>(before);
            if (lost >= 0.5f) {
                reputation -= state._match.won ? 30 : 50;
            } else if (lost >= 0.25f) {
                reputation -= 25;
            } else if (lost >= 0.1f) {
                reputation -= 15;
            }
        }
        progress._careerStats[1] = static_cast<int>(
            std::clamp<std::int64_t>(reputation, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        progress._funds = after;
    }
    // CheckRecord refuses a record with funds above this limit, so the cap applies after both
    // modes.
    progress._funds = std::min(progress._funds, kMoneyLimit);
}

}  // namespace ember
