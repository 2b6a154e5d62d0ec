#pragma once

#include <array>

/// The ids by which scripts address the game's state; see GameMain::GetVariable. Scripts hold the numbers, so they are
/// fixed.
namespace ember::VariableId {

/// Ids from `first` to `last`, both included.
struct Range {
    int first;
    int last;

    constexpr bool Contains(int id) const { return id >= first && id <= last; }
};

constexpr int kOverlayValue = 0x1317;   ///< Write only.
constexpr int kLeaderGraphic = 0xF001;  ///< The figure that leads the party. A write also sets it in the hero's record.
constexpr int kLocation = 0xF30E;
constexpr int kMemberCount = 0xF319;
constexpr int kScore = 0xF31A;
constexpr int kMoney = 0xF31C;
constexpr int kFormation = 0xF322;
constexpr int kSpareA = 0xF54C;
constexpr int kSpareB = 0xF550;

/// Eight flags to a byte, the first in bit 7. A write only ever sets flags.
constexpr int kFlagsA24 = 0xFAE1;
constexpr int kFlagsA32 = 0xFAE2;
constexpr int kFlagsA40 = 0xFAE3;
constexpr int kFlagsB0 = 0xFAEA;

/// The set-up bits of the next army battle.
constexpr int kRulesBattleFlagsLow = 0xFAD9;
constexpr int kRulesBattleFlagsHigh = 0xFADA;
/// The leader of the player's side in the next army battle. A listed battle takes it from the first general value,
/// so it has that place to itself: a leader id read as set-up bits, or set-up bits as a leader, would be wrong.
constexpr int kArmyLeader = 0xFADB;

/// The general variables, in the order of their places in the progress record.
constexpr std::array<int, 5> kGeneral{kArmyLeader, kRulesBattleFlagsLow, kRulesBattleFlagsHigh, 0xFADC, 0xFADD};

constexpr Range kRegisters{0xEF00, 0xEFFF};   ///< The event scripts' work values.
constexpr Range kPartyStats{0xF000, 0xF2FF};  ///< Read only: 128 stat codes for each party slot.
constexpr Range kStorage{0xF36A, 0xF469};     ///< How many of each item are in storage.
constexpr Range kEventBytes{0xF46A, 0xF4EA};  ///< Two neighbouring event values as the nibbles of a byte.

}  // namespace ember::VariableId
