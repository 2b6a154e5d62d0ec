/*
 * Turns a leader, a battle record and a layout into a side ready to fight. For side A,
 * BuildFormationA creates the combatants and LayOutSideA then runs the steps in a fixed order:
 * side record, groups and entries, headcount per entry, member list, leader. Each step reads what
 * the one before it left in the side, so none can be moved. Small arguments and results travel in
 * shared battle fields: walkCount carries the formation number or a headcount, workAmount the
 * number to place or the leader's member number. Side B's record has its own set-up, which picks
 * its troop pattern by a roll.
 */
#include <algorithm>
#include <string>

#include "battle/rules/battle_state.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"

// How an army is laid out: its side record from the leader and troop tables, its groups and formation entries from the
// formation layout, the share of combatants that each entry takes, and where the leader stands in its entry.

namespace ember {
namespace {

// Kinds 0 to 3 pick gaugeB, gaugeC, gaugeD and gaugeE in FillSlot; FillEntries seats nobody in an
// entry whose kind is 4 or more.
constexpr int kFillKinds = 4;
constexpr int kLeaderGraphicFallback = 32;
constexpr int kPlayerProgressEmpty = 0;  // the progress record's empty order place
// Six factor bytes, the leader placement and the group count; the group masks start right after
// them.
constexpr int kLayoutHeader = 8;
constexpr int kOrderOfKind16 = 23;
constexpr int kOrderOfKinds18To20 = 24;
constexpr int kOpeningOrderB = 12;

// The no-leader id is tested before the range, so a side without a leader gets the default record
// instead of an error.
const LeaderRecord& LeaderOf(int leaderId) {
    const BattleTableData& data = BattleTables::Data();
    if (leaderId == kNoLeader) {
        return data.defaultLeader;
    }
    if (leaderId < 0 || leaderId >= kLeaderCount) {
        throw engine::DataError("an army battle names leader " + std::to_string(leaderId) + ", which does not exist");
    }
    return data.leaders[static_cast<std::size_t>(leaderId)];
}

// Throws for a number outside the table, so callers replace a second pattern of kNoLeader with the
// first one before they come here.
const TroopPattern& PatternOf(int pattern, int leaderId) {
    if (pattern < 0 || pattern >= kTroopPatternCount) {
        throw engine::DataError("leader " + std::to_string(leaderId) + " has no troop pattern " +
                                std::to_string(pattern));
    }
    return BattleTables::Data().troopPatterns[static_cast<std::size_t>(pattern)];
}

/// Side record fields 5 to 13 from leader record fields 1 to 9.
void TakeLeaderValues(SideRecord& record, const LeaderRecord& leader) {
    record.attackRollLimit = leader.fields[1];
    record.holdBonus = leader.fields[2];
    record.moveRollLimit = leader.fields[3];
    record.levelWeight = leader.fields[4];
    record.leaderGraphic = leader.fields[5];
    record.patternNumber0 = leader.fields[6];
    record.patternNumber1 = leader.fields[7];
    record.messageNumber = leader.fields[8];
    record.fallMessage = leader.fields[9];
}

void ClearModifiers(SideRecord& record) {
    record.modifierB = 0;
    record.modifierC = 0;
    record.modifierD = 0;
    record.modifierE = 0;
}

/// A formation setting of the progress record as a layout: one that is none or out of range takes setting A's.
int PlayerLayout(int setting, int settingA) {
    const auto valid = [](int layout) { return layout >= 0 && layout < kLayoutCount; };
    if (valid(setting)) {
        return setting;
    }
    // When neither setting is usable the army still gets a layout, number 0.
    return valid(settingA) ? settingA : 0;
}

}  // namespace

std::span<const std::uint8_t> BattleState::Records() {
    return BattleTables::Data().battleRecords;
}

// Reads relative to battleRecordOffset without a range check, so that offset must already point at
// the current battle's record.
int BattleState::RecordByte(int offset) const {
    return Records()[static_cast<std::size_t>(battleRecordOffset + offset)];
}

// Clears both sides, not just the one being built, so whatever side B's combatants held is gone
// after BuildFormationA.
void BattleState::ResetCombatantTables() {
    for (BattleSide& side : sides) {
        for (CombatantRecord& c : side.combatants) {
            // The draw rank is the one value that outlives the reset; it is saved because the
            // fresh record overwrites it.
            const int drawRank = c.drawRank;
            c = CombatantRecord{};
            c.state = combatant_state::kRemoved;
            c.leaderId = kNoLeader;
            // FillSlot seats only combatants that carry this mark, so without it the new formation
            // would find nobody to place.
            c.slot = kUnassignedSlot;
            c.facing = side.id == RuleSide::A ? 1 : 0;
            c.motionState = 2;
            c.drawRank = drawRank;
        }
    }
}

void BattleState::BuildFormationA() {
    // walkCount comes in as the formation number but holds the number of combatants after
    // CreateCombatants. It is saved here and put back before LayOutSideA, because SetUpSideRecordA
    // reads it to choose between the first and second formation.
    const int formation = walkCount;
    BattleSide& a = SideOf(RuleSide::A);
    ResetCombatantTables();
    workAmount = RecordByte(26);
    CreateCombatants(0);
    a.combatants[0].leaderId = a.record.leaderId;
    const int created = walkCount;
    // Ids up to 254 mean that the side has a leader; the same test guards each later step that
    // gives him a place.
    if (a.record.leaderId <= 254) {
        ApplyLeaderType(RecordByte(25), 0);
    }
    // Must be set before the layout: ShareOutCombatants divides this number among the entries and
    // FillSlot searches only that many combatants.
    a.liveCount = created;
    a.recordCount = created;
    // The leader is combatant 0. leaderMember is the number that InsertLeader writes into the
    // member list, leaderIndex the combatant whose slot LayOutGroupsAndEntries sets.
    a.record.leaderMember = 0;
    a.record.leaderIndex = 0;
    walkCount = formation;
    LayOutSideA();
    PlaceCombatantsA();
    CompactGroupsA();
    MeasureFormationA();
    MeasureMembersA();
}

// Copies the actions with their use limits. With replace set, the first stopId is exchanged for
// the replacement and the copy ends there: 5, 255, 7 with stop 255 and replacement 23 gives 5, 23
// and then empty places. A list without stopId gets no replacement, and with replace off stopId
// has no effect.
void BattleState::FillActionList(SideRecord& record, const std::array<std::uint16_t, kActionPlaces>& actions,
                                 int stopId, int replacement, bool replace) {
    // A list that stops early has empty places after it, whatever the record held before.
    record.actionList.fill(kEmptyAction);
    record.actionUses.fill(0);
    for (std::size_t k = 0; k < actions.size(); ++k) {
        const int action = actions[k];
        record.actionList[k] = action;
        record.actionUses[k] = BattleTables::ActionUseLimit(action);
        if (action == stopId && replace) {
            record.actionList[k] = replacement;
            record.actionUses[k] = BattleTables::ActionUseLimit(replacement);
            return;
        }
    }
}

// Expects the leader id in the record and the formation number in walkCount. Leaders of kind 4 or
// 5 take layout and orders from the progress record, all others from a troop pattern; only the
// pattern path sets scriptAddress.
void BattleState::SetUpSideRecordA() {
    const int formation = walkCount;
    SideRecord& record = SideOf(RuleSide::A).record;
    ClearModifiers(record);
    const int leader = record.leaderId;
    TakeLeaderValues(record, LeaderOf(leader));
    if (BattleTables::IsKind4Or5(leader)) {
        // The player's own army: formations and orders as the player set them.
        const ProgressRecord& progress = GameMain::Progress();
        const int settingA = progress._commandCursor;
        const int settingB = progress._commandCount;
        record.layoutId = PlayerLayout(formation == 0 ? settingA : settingB, settingA);
        // A negative setting B is noted as no second pattern, although the layout itself still
        // falls back to setting A.
        if (settingB < 0) {
            formationPattern1 = kNoLeader;
        }
        std::array<std::uint16_t, kActionPlaces> orders{};
        for (std::size_t k = 0; k < orders.size(); ++k) {
            // Only 1 to 254 pass unchanged, so the narrowing to 16 bits cannot alter an order.
            // Empty places stay where they are and are not closed up.
            const int order = progress._commandList[static_cast<int>(k)];
            // The progress record marks an empty place with 0; the battle lists use 255.
            orders[k] = static_cast<std::uint16_t>(
                order == kPlayerProgressEmpty || order < 0 || order > 254 ? kEmptyAction : order);
        }
        // In this case order 23 takes the first empty place, and orders behind that gap are
        // dropped.
        const bool replace = GameMain::GetProgressValue(202) == 1 && BattleTables::battleKind == 16;
        FillActionList(record, orders, kEmptyAction, kOrderOfKind16, replace);
    } else {
        int pattern = record.patternNumber0;
        if (formation == 1) {
            pattern = record.patternNumber1;
            // Stored before the fallback below, so formationPattern1 still shows that the leader
            // has no second pattern, while patternNumber1 is overwritten with the first.
            formationPattern1 = pattern;
            if (pattern == kNoLeader) {
                pattern = record.patternNumber0;
                record.patternNumber1 = pattern;
            }
        }
        if (formation == 0) {
            effectMode = pattern;
        }
        const TroopPattern& troop = PatternOf(pattern, leader);
        record.layoutId = troop.layoutId;
        record.scriptAddress = troop.scriptAddress;
        const int kind = BattleTables::battleKind;
        const bool replace = GameMain::GetProgressValue(203) == 1 && kind >= 18 && kind <= 20;
        FillActionList(record, troop.actions, kEmptyAction, kOrderOfKinds18To20, replace);
    }
    // The top bit of byte 23 lets byte 24 override the leader's graphic. This has to follow
    // TakeLeaderValues, which would otherwise write the table's graphic over it.
    if ((RecordByte(23) & 0x80) != 0) {
        record.leaderGraphic = RecordByte(24) < kAppearanceCount ? RecordByte(24) : kLeaderGraphicFallback;
    }
}

void BattleState::SetUpSideRecordB() {
    SideRecord& record = SideOf(RuleSide::B).record;
    ClearModifiers(record);
    TakeLeaderValues(record, LeaderOf(record.leaderId));
    RollScaled(100);
    int pattern = record.patternNumber0;
    // A roll of 59 keeps the first pattern, 60 takes the second; a leader without a second pattern
    // gets the first either way.
    if (rollResult >= 60) {
        pattern = record.patternNumber1;
        if (pattern == kNoLeader) {
            pattern = record.patternNumber0;
            record.patternNumber1 = pattern;
        }
    }
    const TroopPattern& troop = PatternOf(pattern, record.leaderId);
    record.layoutId = troop.layoutId;
    record.scriptAddress = troop.scriptAddress;
    // Every troop opens with the side advance. The shared pattern stays as it is, so that side A, which reads the same
    // table, meets the troop as it was built.
    std::array<std::uint16_t, kActionPlaces> orders = troop.actions;
    orders[0] = kOpeningOrderB;
    // An action is unsigned and can never equal -1, so the whole list is copied, with its empty
    // places.
    FillActionList(record, orders, -1, 0, false);
    if ((RecordByte(23) & 0x80) != 0) {
        record.leaderGraphic = RecordByte(24) < kAppearanceCount ? RecordByte(24) : kLeaderGraphicFallback;
    }
}

// Walks a record of variable length: header, two mask bytes per group, the entry count, two bytes
// per entry. The weights and fill kinds behind them are read by ShareOutCombatants and
// FillEntries, which work out their offsets from groupCount and slotCount, so both counts must
// stay unchanged until those have run.
void BattleState::LayOutGroupsAndEntries(BattleSide& side, int layoutOffset) {
    const BattleTableData& data = BattleTables::Data();
    const auto byte = [&](int at) {
        return static_cast<int>(data.layoutBytes.at(static_cast<std::size_t>(layoutOffset + at)));
    };
    SideRecord& record = side.record;
    record.attackFactorLimit = byte(0);
    record.attackFactorBase = byte(1);
    record.defenseFactorLimit = byte(2);
    record.defenseFactorBase = byte(3);
    record.moveFactorLimit = byte(4);
    record.moveFactorBase = byte(5);
    record.leaderPlacement = byte(6);
    side.groupCount = std::min(byte(7), kGroupCapacity);
    int at = kLayoutHeader;
    for (int g = 0; g < side.groupCount; ++g) {
        // The low byte comes first, and each set bit names an entry of the group. Bytes 5 and 1
        // give 0x0105, so the group holds entries 0, 2 and 8, in rising order.
        const int mask = byte(at) + 256 * byte(at + 1);
        at += 2;
        CombatantGroup& group = side.groups[static_cast<std::size_t>(g)];
        group.slotCount = 0;
        for (int bit = 0; bit < kGroupSlotCapacity; ++bit) {
            if ((mask & (1 << bit)) != 0) {
                group.slotIndices[static_cast<std::size_t>(group.slotCount++)] = bit;
            }
        }
        group.exitedCount = 0;
        group.passedCount = 0;
    }
    side.pushTotal = 0;
    side.shiftDelta = 0;
    // One slot is kept free because FillEntries writes the start of the entry after the last one.
    side.slotCount = std::min(byte(at), kSlotCapacity - 1);
    ++at;
    for (int s = 0; s < side.slotCount; ++s) {
        FormationEntry& entry = side.slots[static_cast<std::size_t>(s)];
        const int a = byte(at + 2 * s);
        const int b = byte(at + 2 * s + 1);
        // Each byte packs a point in steps of 8, x in the high half and y in the low half: 0x3A
        // gives x 24 and y 80.
        entry.lineX0 = (a >> 1) & 0x78;
        entry.lineY0 = (a & 15) * 8;
        entry.lineX1 = (b >> 1) & 0x78;
        entry.lineY1 = (b & 15) * 8;
        if (side.id == RuleSide::A) {
            entry.kindCounts = {};
        }
    }
    // The leader takes his slot before the entries are filled, so FillSlot passes over him. The
    // low four bits of leaderPlacement name the entry, the high bits his position within it.
    if (record.leaderId <= 254) {
        side.combatants.at(static_cast<std::size_t>(record.leaderIndex)).slot = record.leaderPlacement & 15;
    }
}

// Splits liveCount by weight. Ten combatants over weights 1, 1, 2 give a share of 640, so the
// entries get 2, 2 and 5, and the one left over goes to the heaviest: 2, 2, 6.
void BattleState::ShareOutCombatants(BattleSide& side) {
    const std::span<const std::uint8_t> layout = BattleTables::Data().layoutBytes;
    const int layoutOffset = BattleTables::Data().layoutOffsets.at(static_cast<std::size_t>(side.record.layoutId));
    const int weightsAt = layoutOffset + kLayoutHeader + 2 * side.groupCount + 1 + 2 * side.slotCount;
    int weights = 0;
    for (int s = 0; s < side.slotCount; ++s) {
        weights += layout[static_cast<std::size_t>(weightsAt + s)];
    }
    // The share per weight unit is kept in 256ths to limit rounding loss; the lower bound of 1
    // avoids a division by zero when all weights are 0.
    const int share = (side.liveCount * 256) / std::max(weights, 1);
    int total = 0;
    int heaviest = 0;
    int heaviestWeight = 0;
    for (int s = 0; s < side.slotCount; ++s) {
        const int weight = layout[static_cast<std::size_t>(weightsAt + s)];
        FormationEntry& entry = side.slots[static_cast<std::size_t>(s)];
        // Among equal weights the last entry counts as heaviest and receives the remainder.
        if (weight >= heaviestWeight) {
            heaviest = s;
            heaviestWeight = weight;
        }
        entry.liveCount = ((share * weight) >> 8) & 0xFF;
        if (entry.liveCount == 0) {
            entry.liveCount = 1;
        }
        total += entry.liveCount;
        // An entry that would overdraw the side gets nobody. Two combatants over three equal
        // weights give 1, 1, 0, since each share is first raised to 1.
        if (total > side.liveCount) {
            total -= entry.liveCount;
            entry.liveCount = 0;
        }
    }
    if (total < side.liveCount) {
        side.slots[static_cast<std::size_t>(heaviest)].liveCount += side.liveCount - total;
    }
    side.slots[0].first = 0;
    const int leaderEntry = side.record.leaderPlacement & 15;
    // InsertLeader needs a place in the leader's entry, so an empty one is given a place taken
    // from entry 0.
    if (side.record.leaderId <= 254 && side.slots.at(static_cast<std::size_t>(leaderEntry)).liveCount <= 0) {
        side.slots[static_cast<std::size_t>(leaderEntry)].liveCount += 1;
        side.slots[0].liveCount = std::max(side.slots[0].liveCount - 1, 0);
    }
}

// Fills the entries in order, so earlier ones have first pick of the strongest combatants.
void BattleState::FillEntries(BattleSide& side) {
    const std::span<const std::uint8_t> layout = BattleTables::Data().layoutBytes;
    const int layoutOffset = BattleTables::Data().layoutOffsets.at(static_cast<std::size_t>(side.record.layoutId));
    const int fillsAt = layoutOffset + kLayoutHeader + 2 * side.groupCount + 1 + 3 * side.slotCount;
    const bool hasLeader = side.record.leaderId <= 254;
    const int leaderEntry = side.record.leaderPlacement & 15;
    for (int s = 0; s < side.slotCount; ++s) {
        FormationEntry& entry = side.slots[static_cast<std::size_t>(s)];
        if (entry.liveCount >= 1) {
            // The leader's place is left out of the count here and taken by InsertLeader
            // afterwards.
            const int places = entry.liveCount - (s == leaderEntry && hasLeader ? 1 : 0);
            const int kind = layout[static_cast<std::size_t>(fillsAt + s)];
            if (places >= 1 && kind < kFillKinds) {
                workAmount = places;
                FillSlot(side, kind, s);
            }
        }
        // Computed after FillSlot, which may lower liveCount. An empty entry still uses up one
        // place: counts 3, 0, 2 start at 0, 3 and 4.
        side.slots[static_cast<std::size_t>(s + 1)].first =
            entry.first + (entry.liveCount < 1 ? entry.liveCount + 1 : entry.liveCount);
    }
}

void BattleState::InsertLeader(BattleSide& side) {
    if (side.record.leaderId > 254) {
        return;
    }
    const FormationEntry& entry = side.slots.at(static_cast<std::size_t>(side.record.leaderPlacement & 15));
    const int others = std::max(entry.liveCount - 1, 0);
    const int side01 = side.id == RuleSide::A ? 0 : 1;
    workAmount = side.record.leaderMember;
    // Middle, front or end of the entry. With first at 4 and five others, the middle is place 6,
    // and the members at 6 to 8 move to 7 to 9.
    switch (side.record.leaderPlacement >> 4) {
        case 0:
            InsertLeaderMember(side01, entry.first + (others >> 1), others - (others >> 1));
            break;
        case 1:
            InsertLeaderMember(side01, entry.first, others);
            break;
        case 2:
            InsertLeaderMember(side01, entry.first + others, 0);
            break;
        default:
            break;
    }
}

void BattleState::LayOutSideA() {
    SetUpSideRecordA();
    BattleSide& a = SideOf(RuleSide::A);
    LayOutGroupsAndEntries(a, BattleTables::Data().layoutOffsets.at(static_cast<std::size_t>(a.record.layoutId)));
    ShareOutCombatants(a);
    FillEntries(a);
    InsertLeader(a);
}

// Seats workAmount combatants one by one, each time the unassigned one with the highest gauge for
// the kind, and writes them into memberIndex from the entry's first place.
void BattleState::FillSlot(BattleSide& side, int kind, int slot) {
    FormationEntry& entry = side.slots.at(static_cast<std::size_t>(slot));
    int place = entry.first;
    const int wanted = workAmount;
    int placed = 0;
    for (; placed < wanted && place < kMemberIndexCapacity; ++placed) {
        int best = -1;
        int bestValue = 0;
        for (int u = 0; u < side.liveCount && u < kCombatantCapacity; ++u) {
            const CombatantRecord& c = side.combatants[static_cast<std::size_t>(u)];
            if (c.slot != kUnassignedSlot) {
                continue;
            }
            const int value = kind == 0 ? c.gaugeB : kind == 1 ? c.gaugeC : kind == 2 ? c.gaugeD : c.gaugeE;
            // Accepting equal values lets a gauge of 0 qualify and makes the later combatant win a
            // tie: gauges 7, 9, 9 are seated as 2, 1, 0.
            if (value >= bestValue) {
                best = u;
                bestValue = value;
            }
        }
        if (best < 0) {
            break;
        }
        // Marks the combatant as taken, so neither the next round nor a later entry can seat him
        // again.
        side.combatants[static_cast<std::size_t>(best)].slot = slot;
        side.memberIndex[static_cast<std::size_t>(place++)] = best;
    }
    // Nobody was left to take the rest of the places: the entry holds only those it got, so that no walk reaches a
    // place that still names somebody else.
    entry.liveCount -= wanted - placed;
}

// Writes the member held in workAmount at the position and pushes the next ones back by one. With
// position 1 and shift 2, a list 3, 5, 8, x becomes 3, 0, 5, 8 for member 0; x is dropped, so the
// shift must reach as far as the entry's spare place.
void BattleState::InsertLeaderMember(int side, int position, int shift) {
    std::array<int, kMemberIndexCapacity>& list = SideOf(RuleSideOf(side)).memberIndex;
    int carry = list.at(static_cast<std::size_t>(position));
    list[static_cast<std::size_t>(position)] = workAmount;
    for (int j = 1; j <= shift && position + j < kMemberIndexCapacity; ++j) {
        std::swap(carry, list[static_cast<std::size_t>(position + j)]);
    }
}

}  // namespace ember
