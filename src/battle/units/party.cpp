/*
 * Answers questions about a row of battle units: who can act, who is in the front line, whom an
 * action hits and whom its area reaches. List queries filter the row through Select, and random
 * picks draw from such a list or walk the row by weight. The `_participates` flag that
 * ApplyFormation writes for enemies feeds the front-line lists, the leader search and the row
 * neighbours, so it must be current before those are asked. Picks by weight also depend on the
 * formation in the progress record and on whether its allies can all still act.
 */
#include "battle/units/party.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "battle/control/game_preset.h"
#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

/// Who covers each position of an enemy layout. An enemy that nobody covers is in the front line while it can act; a
/// covered one steps up when all who cover it have fallen.
struct LayoutCover {
    // ApplyFormation handles only the positions below this count and leaves the flags of later
    // ones as they are.
    int positionCount;
    std::array<std::string_view, slots::kFieldPositions> coveredBy;
};

// Indexed by `GameState::FormationIndex`; each digit in a string is a position in the enemy row.
// In the first layout, enemy 3 waits behind 0 and 1, and enemy 4 behind 0 and 2. If 0 and 1 fall,
// 3 steps up, while 4 stays back as long as 2 can act.
constexpr LayoutCover kLayoutCovers[] = {
    {5, {"", "", "", "01", "02"}},
    {5, {"12", "", "", "", "23"}},
    {5, {"", "", "01", "0", "1"}},
    {5, {"12", "", "", "1", "2"}},
    {3, {"", "", "01"}},
    {3, {"12", "", ""}},
    {3, {"", "0", "0"}},
    {2, {"", "0"}},
    {3, {"", "", ""}},
    {3, {"", "", ""}},
    {2, {"", ""}},
};

/// Who stands behind each position, by the number of allies on the field.
constexpr std::array<std::array<int, slots::kFieldPositions>, slots::kFieldPositions + 1> kPositionBehind = {{
    {0, 1, 2, 3, 4},
    {0, 1, 2, 3, 4},
    {1, 0, 2, 3, 4},
    {2, 1, 1, 3, 4},
    {3, 2, 2, 1, 4},
    {4, 3, 3, 2, 2},
}};

/// Formations whose point is not their first position. The next position seconds it.
struct FormationPoint {
    // Matched against the formation in the progress record; the position doubles as the ally's
    // slot id.
    int formation;
    int position;
};
constexpr FormationPoint kFormationPoints[] = {{18, 2}, {8, 3}, {3, 1}};

/// In the pair battle, all but so many of 1024 attacks go to the second ally.
constexpr int kPairBattleDraws = 1024;
// Draws 0 to 8 hit the first ally, which is less than one attack in a hundred.
constexpr int kDrawsForFirstOfPair = 9;

/// How many cells apart two units may be and still be in one line.
constexpr int kAllyReach = 3;
// Measured on the rows and columns of the enemy entries, a different grid from the allies' tiles,
// hence the separate limit.
constexpr int kEnemyReach = 6;
/// The party's formation of two separate columns, and where its second one starts.
constexpr int kTwoColumnFormation = 8;
constexpr int kSecondColumnStart = 3;
/// The enemy layout in which one stands right behind the other.
constexpr int kTandemLayout = 7;

// Says nothing about being able to act: a fallen unit still counts while its flag is set.
// GetParticipatingMembers adds that test.
bool InFrontLine(const BattleUnit& unit) {
    return unit.IsOnField() && unit._participates;
}

bool LeadsEnemies(const BattleUnit& unit) {
    return unit.IsPresent() && !unit._isAlly && unit._participates;
}

// Keeps the order of the list, so the result lines up with it index by index.
std::vector<int> Collect(const Party::UnitList& units, int BattleUnit::*field) {
    std::vector<int> values;
    values.reserve(units.size());
    for (const BattleUnit* unit : units) {
        values.push_back(unit->*field);
    }
    return values;
}

int PickSlot(const Party::UnitList& units) {
    return BattleHelpers::PickAtRandom(Collect(units, &BattleUnit::_slotId));
}

// Relies on lists being in position order, so the front entry is the lowest position.
int FirstSlot(const Party::UnitList& units) {
    return units.empty() ? slots::kNone : units.front()->_slotId;
}

int CurrentFormation() {
    return GameMain::Progress()._formation;
}

}  // namespace

// The test goes through std::invoke, so it may be a lambda or a pointer to a member function such
// as `&BattleUnit::CanAct`. Each entry is dereferenced, so the row must hold no null pointers. The
// result borrows raw pointers and is valid only while the units live.
template <typename Test>
Party::UnitList Party::Select(Test test) const {
    UnitList units;
    for (const std::shared_ptr<BattleUnit>& member : _members) {
        if (std::invoke(test, *member)) {
            units.push_back(member.get());
        }
    }
    return units;
}

// The preference is strict, not a matter of odds: if even one eligible unit meets it, the others
// have no chance. The excluded slot stays excluded in the fallback too. With slots 0 to 2
// eligible, 0 excluded and only 0 preferred, the pick is between 1 and 2.
template <typename Test>
int Party::PickPreferring(Test preferred, int excludedSlot) const {
    const auto eligible = [&](const BattleUnit& unit) {
        return unit.IsPresentAndTargetable() && unit._slotId != excludedSlot;
    };
    // Eligibility is tested first, so the preference never looks at a unit that is absent or
    // cannot be aimed at.
    const UnitList firstChoice = Select([&](const BattleUnit& unit) { return eligible(unit) && preferred(unit); });
    return PickSlot(firstChoice.empty() ? Select(eligible) : firstChoice);
}

BattleUnit& Party::GetMember(int position) const {
    return *GetSharedMember(position);
}

const std::shared_ptr<BattleUnit>& Party::GetSharedMember(int position) const {
    return At(_members, position);
}

// Writes through the view into the row it was given. The combined row holds its own pointer and
// needs its own call, or the two will disagree.
void Party::SetMember(int position, std::shared_ptr<BattleUnit> unit) {
    At(_members, position) = std::move(unit);
}

bool Party::AnyMatch() const {
    return std::ranges::any_of(_members, &BattleUnit::CanAct);
}

bool Party::AnySelectableInMenu() const {
    return std::ranges::any_of(_members, &BattleUnit::IsSelectableInMenu);
}

bool Party::AnyCommandable() const {
    return std::ranges::any_of(_members,
                               [](const auto& unit) { return unit->IsOnField() && unit->IsSelectableInMenu(); });
}

// Static: it looks at the preset's allies, not at the row it is called on, so the answer is the
// same for the enemy party.
bool Party::FirstMembersCanAct() {
    const int count = BattleHelpers::GetMemberCountForMode(CurrentFormation());
    // The count must be above zero because all_of is true for an empty range. It must also not
    // exceed the size of the ally array, as `first` does not check.
    return count > 0 && std::ranges::all_of(std::span(GameMain::Preset().AllyUnits).first(count), &BattleUnit::CanAct);
}

Party::UnitList Party::ToList() const {
    return Select([](const BattleUnit&) { return true; });
}

Party::UnitList Party::GetReadyMembers() const {
    return Select(&BattleUnit::IsReadyForCommand);
}

Party::UnitList Party::GetMembersNotRemoved() const {
    return Select([](const BattleUnit& unit) { return !unit._isRemoved; });
}

Party::UnitList Party::GetParticipants() const {
    return Select(InFrontLine);
}

Party::UnitList Party::GetParticipatingMembers() const {
    return Select([](const BattleUnit& unit) { return InFrontLine(unit) && unit.CanAct(); });
}

std::vector<int> Party::GetActiveSlotIds() const {
    return Collect(GetParticipants(), &BattleUnit::_slotId);
}

// The remainder turns a slot id into a position within its own side, so ally and enemy ids come
// out on the same scale.
std::vector<int> Party::GetActivePositions() const {
    std::vector<int> positions = GetActiveSlotIds();
    for (int& position : positions) {
        position %= slots::kPerSide;
    }
    return positions;
}

Party::UnitList Party::GetBenchMembers() const {
    return Select([](const BattleUnit& unit) { return unit.IsOnField() && !unit._participates; });
}

std::vector<int> Party::GetBenchCharacterIds() const {
    return Collect(GetBenchMembers(), &BattleUnit::_characterId);
}

// The unit itself is in the result if it is on the field. Both lists ask for that, so a unit off
// the field gets the others of its line without itself.
Party::UnitList Party::GetMembersWithSameParticipation(int slotId) const {
    const auto member = std::ranges::find(_members, slotId, &BattleUnit::_slotId);
    if (member == _members.end()) {
        return {};
    }
    return (*member)->_participates ? GetParticipants() : GetBenchMembers();
}

std::vector<int> Party::GetSlotIdsWithSameParticipation(int slotId) const {
    return Collect(GetMembersWithSameParticipation(slotId), &BattleUnit::_slotId);
}

int Party::PickAnyTargetable() const {
    return PickSlot(Select(&BattleUnit::IsPresentAndTargetable));
}

int Party::PickAnyStandingTargetable() const {
    return PickSlot(Select(&BattleUnit::IsStandingAndTargetable));
}

// No unit sits in slot kNone, so passing it excludes nobody.
int Party::PickRandomTargetable() const {
    return PickRandomAllyExcept(slots::kNone);
}

int Party::PickRandomAllyExcept(int excludedSlot) const {
    return PickPreferring(InFrontLine, excludedSlot);
}

int Party::PickTargetWithStatusBit2() const {
    return PickPreferring(
        [](const BattleUnit& unit) { return unit._subState->HasStatusBit(UnitSubState::kSunbornBit); }, slots::kNone);
}

int Party::PickTargetWithStatusBit4() const {
    return PickPreferring(
        [](const BattleUnit& unit) { return unit._subState->HasStatusBit(UnitSubState::kMoonbornBit); }, slots::kNone);
}

// No chance involved: among equal HP the lowest position wins, here and in PickHighestHpTarget.
// The empty check has to come first, since min and max of an empty range are undefined.
int Party::PickLowestHpTarget() const {
    const UnitList targets = Select(&BattleUnit::IsPresentAndTargetable);
    return targets.empty() ? slots::kNone : std::ranges::min(targets, {}, &BattleUnit::GetHp)->_slotId;
}

int Party::PickHighestHpTarget() const {
    const UnitList targets = Select(&BattleUnit::IsPresentAndTargetable);
    return targets.empty() ? slots::kNone : std::ranges::max(targets, {}, &BattleUnit::GetHp)->_slotId;
}

int Party::PickDownedMember() const {
    return PickSlot(
        Select([](const BattleUnit& unit) { return unit.IsDown() && !unit._isHidden && !unit.IsLifeEmpty(); }));
}

// Vacant and removed members are skipped and do not advance the count. An empty row counts as
// standing.
bool Party::AllCountedMembersCanAct() const {
    // The size is checked before GetMember, which throws for a position outside the row.
    const bool excusesSixth = (GameState::ProgressModeOne || GameState::TemporaryParty) && Size() > slots::kReserve &&
                              !GetMember(slots::kReserve)._isVacant;
    int counted = 0;
    for (const std::shared_ptr<BattleUnit>& member : _members) {
        if (member->_isVacant || member->_isRemoved) {
            continue;
        }
        // Goes by the running count, not by the position. If one of the members ahead has been
        // removed, the reserve arrives with a lower count and must be able to act like the rest.
        const bool excused = excusesSixth && counted == slots::kFieldPositions;
        if (!excused && !member->CanAct()) {
            return false;
        }
        ++counted;
    }
    return true;
}

// Overwrites the flag in both directions and leaves the limit and the resistance marks alone,
// unlike the recheck.
void Party::StoreAllAlliesCanAct() const {
    GameState::BattleFlagA = AllCountedMembersCanAct();
}

void Party::InitAllAlliesCanAct() const {
    GameState::BattleLimitA = GameState::kNoLimit;
    // Must be set before the recheck, which returns at once when the flag is already false.
    GameState::BattleFlagA = true;
    RecheckAllAlliesCanAct();
}

// A one-way latch: once the flag has dropped, later calls do nothing, even if everybody can act
// again. The limit therefore keeps the number of scene participants at the first break.
void Party::RecheckAllAlliesCanAct() const {
    if (!GameState::BattleFlagA || AllCountedMembersCanAct()) {
        return;
    }
    GameState::BattleFlagA = false;
    GameState::BattleLimitA = static_cast<int>(GameState::SceneParticipants.size());
    for (const std::shared_ptr<BattleUnit>& member : _members) {
        member->_resistanceMark = false;
    }
}

int Party::PickByWeight(bool standingOnly) const {
    // Drawn before the early returns, so each call uses up this random number even when the
    // weights are not consulted.
    int draw = GameUtil::RandomRange(0, ElementRates::kTotalWeight);
    if (!FirstMembersCanAct()) {
        return standingOnly ? PickAnyStandingTargetable() : PickRandomTargetable();
    }
    // Returns one of the first two outright, without the targetable tests that the weighted walk
    // makes.
    if (GameState::EventCode21) {
        return GetMember(GameUtil::RandomRange(0, kPairBattleDraws) < kDrawsForFirstOfPair ? 0 : 1)._slotId;
    }
    int lastEligible = slots::kNone;
    for (const std::shared_ptr<BattleUnit>& member : _members) {
        // Ineligible members use up their weight as well, so their share passes to the next
        // eligible one behind them. With weights 50, 30 and 20, a draw of 60 goes to 10 and then
        // -20, which picks the second. If the second is not eligible, the third is picked at -40.
        draw -= member->_resistance._rates._targetWeight;
        if (standingOnly ? member->IsStandingAndTargetable() : member->IsPresentAndTargetable()) {
            if (draw < 0) {
                return member->_slotId;
            }
            lastEligible = member->_slotId;
        }
    }
    // Reached when no eligible member was left once the draw fell below zero, or when it never
    // did. Only the wider pick falls back on the last eligible member.
    return standingOnly ? slots::kNone : lastEligible;
}

int Party::PickWeightedStandingTarget() const {
    return PickByWeight(true);
}

int Party::PickWeightedTarget() const {
    return PickByWeight(false);
}

// Uses the slot as an index into the table row for the formation's member count. With five allies
// a pick of 0 becomes 4; with three it becomes 2. A pick of kNone has no index there and is
// returned unchanged, as is any pick once the formation is broken.
int Party::PickWeightedTargetBehind() const {
    const int slot = PickWeightedStandingTarget();
    const auto& behind = At(kPositionBehind, BattleHelpers::GetMemberCountForMode(CurrentFormation()));
    return FirstMembersCanAct() && HasIndex(behind, slot) ? behind[slot] : slot;
}

// Tries the listed points first, then the living allies on front-line cells, then any living ally
// in position order, and gives kNone if there is none. In formation 8 that means position 3, then
// 4, before the grid is consulted.
int Party::GetFrontMemberSlot() const {
    const int formation = CurrentFormation();
    for (const FormationPoint& point : kFormationPoints) {
        for (int position : {point.position, point.position + 1}) {
            if (point.formation == formation && !GetMember(position).IsLifeEmpty()) {
                return position;
            }
        }
    }
    const auto& cells = MasterData::FormationGrid[formation];
    const UnitList living = Select([](const BattleUnit& unit) { return unit.IsOnField() && !unit.IsLifeEmpty(); });
    for (const BattleUnit* unit : living) {
        if (HasIndex(cells, unit->_slotId) && cells[unit->_slotId].IsFrontLine()) {
            return unit->_slotId;
        }
    }
    return FirstSlot(living);
}

// Must run again whenever an enemy falls or is raised, as the flags are stored and not computed on
// demand. An unknown layout leaves them untouched.
void Party::ApplyFormation() const {
    if (!HasIndex(kLayoutCovers, GameState::FormationIndex)) {
        return;
    }
    const LayoutCover& layout = kLayoutCovers[GameState::FormationIndex];
    const auto canAct = [this](char digit) { return GetMember(digit - '0').CanAct(); };
    for (int position = 0; position < layout.positionCount; ++position) {
        BattleUnit& enemy = GetMember(position);
        const std::string_view cover = layout.coveredBy[position];
        // Cover depends on whether the covering enemies can act, not on their own flags. For a
        // covered enemy its own state is not part of the test.
        enemy._participates = cover.empty() ? enemy.CanAct() : std::ranges::none_of(cover, canAct);
    }
}

int Party::FindFallenEnemySlot() const {
    for (int position = 0; position < GameState::EnemySlotPlaces[0].MaxCount; ++position) {
        if (!GetMember(position).CanAct()) {
            return position;
        }
    }
    return -1;
}

int Party::FindFormationLeader() const {
    if (!HasIndex(BattleStaticTables::_formationOrder, GameState::FormationIndex)) {
        return slots::kNone;
    }
    // The positions are in order of precedence and -1 ends the list early.
    for (int position : BattleStaticTables::_formationOrder[GameState::FormationIndex]) {
        if (position == -1) {
            break;
        }
        if (LeadsEnemies(GetMember(position))) {
            return GetMember(position)._slotId;
        }
    }
    return slots::kNone;
}

// Falls back from the layout's order to plain position order and finally to the first enemy slot,
// which is returned even if that enemy does not qualify. Callers must not take the result as proof
// that a leader exists.
int Party::PickEnemyLeaderSlot() const {
    if (const int leader = FindFormationLeader(); leader != slots::kNone) {
        return leader;
    }
    for (int position = 0; position < slots::kFieldPositions; ++position) {
        if (LeadsEnemies(GetMember(position))) {
            return GetMember(position)._slotId;
        }
    }
    return slots::kFirstEnemy;
}

Party::UnitList Party::GetRowNeighbours(const BattleUnit& target) const {
    return target._isAlly ? GetAllyNeighbours(target, Line::Row) : GetEnemyNeighbours(target, Line::Row);
}

Party::UnitList Party::GetColumnNeighbours(const BattleUnit& target) const {
    return target._isAlly ? GetAllyNeighbours(target, Line::Column) : GetEnemyNeighbours(target, Line::Column);
}

// Works on the combined row, where position and slot id agree. Units share a row when their tile Y
// values differ by at most 3, and a column when their X values do: 4 and 7 are in line, 4 and 8
// are not.
Party::UnitList Party::GetAllyNeighbours(const BattleUnit& target, Line line) const {
    const auto& cells = MasterData::FormationGrid[CurrentFormation()];
    if (!HasIndex(cells, target._slotId)) {
        return {};
    }
    const auto axis = line == Line::Row ? &FormationCell::_tileY : &FormationCell::_tileX;
    const bool keepsColumnsApart = line == Line::Column && CurrentFormation() == kTwoColumnFormation;

    UnitList neighbours;
    for (int position = 0; position < slots::kFieldPositions; ++position) {
        BattleUnit& unit = GetMember(position);
        // In this formation positions 0 to 2 and 3 onwards are separate columns, so closeness in X
        // must not join them. Rows may still cross.
        if (keepsColumnsApart && (position < kSecondColumnStart) != (target._slotId < kSecondColumnStart)) {
            continue;
        }
        // The target is left out by address, so it must be the very object in this row, not a
        // copy.
        if (unit.IsPresent() && unit._isAlly && &unit != &target &&
            std::abs(cells[unit._slotId].*axis - cells[target._slotId].*axis) <= kAllyReach) {
            neighbours.push_back(&unit);
        }
    }
    return neighbours;
}

// Special cases come first: the escort battle has fixed lists, and the tandem layout links its
// front enemy to the one behind without measuring. Otherwise distances come from the enemy
// entries, and a target without an entry reaches nobody.
Party::UnitList Party::GetEnemyNeighbours(const BattleUnit& target, Line line) const {
    if (GameState::EventCode28) {
        return GetEscortNeighbours(target, line);
    }
    const int targetPosition = target._slotId - slots::kFirstEnemy;
    if (line == Line::Row && GameState::FormationIndex == kTandemLayout && targetPosition == 0) {
        BattleUnit& behind = GetMember(slots::kFirstEnemy + 1);
        return behind.IsPresent() ? UnitList{&behind} : UnitList{};
    }
    const std::vector<EnemyEntry>& entries = GameState::EnemyEntries;
    if (!HasIndex(entries, targetPosition)) {
        return {};
    }
    const auto axis = line == Line::Row ? &EnemyEntry::Row : &EnemyEntry::Column;

    UnitList neighbours;
    for (int position = 0; position < slots::kFieldPositions && HasIndex(entries, position); ++position) {
        BattleUnit& unit = GetMember(slots::kFirstEnemy + position);
        // Along a row, a blow carries on only to those behind the front line.
        const bool inPath = line == Line::Column || !unit._participates;
        if (inPath && unit.IsPresent() && !unit._isAlly && &unit != &target &&
            std::abs(entries[position].*axis - entries[targetPosition].*axis) <= kEnemyReach) {
            neighbours.push_back(&unit);
        }
    }
    return neighbours;
}

// Fixed by position instead of distance, and not symmetric: a row action on 2 reaches 0, a column
// action on 2 reaches 1, while 0 reaches both others on either line.
Party::UnitList Party::GetEscortNeighbours(const BattleUnit& target, Line line) const {
    const auto enemy = [this](int position) { return &GetMember(slots::kFirstEnemy + position); };
    switch (target._slotId - slots::kFirstEnemy) {
        case 0:
            return {enemy(1), enemy(2)};
        case 1:
            return {enemy(0)};
        case 2:
            return {enemy(line == Line::Row ? 0 : 1)};
        default:
            return {};
    }
}

// `opponents` matters only in the default case. Rule 3 and the weighted default read the allies'
// formation, so they make sense only on the ally row.
int Party::PickByStrategy(int strategy, bool opponents) const {
    switch (strategy) {
        case 1:
            return PickTargetWithStatusBit2();
        case 2:
            return PickTargetWithStatusBit4();
        case 3:
            return PickWeightedTargetBehind();
        case 4:
            return PickAnyTargetable();
        case 5:
            return PickLowestHpTarget();
        case 6:
            return PickHighestHpTarget();
        default:
            return opponents ? PickWeightedStandingTarget() : PickAnyTargetable();
    }
}

// Holds references, so the party must outlive the collector, and each lookup sees the assignments
// as they are at the time of Collect.
MemberValueCollector::MemberValueCollector(const Party& party) : _state(GameState::EffectTargets), _party(party) {}

// Appends and never clears, so the values follow the order of the calls. Use a new collector for a
// new scene.
void MemberValueCollector::Collect(int position) {
    const auto found = _state._assigned.find(_party.GetMember(position).GetSlotId());
    _values.push_back(found == _state._assigned.end() ? 0 : found->second);
}

}  // namespace ember
