/*
 * Builds an enemy group in steps that share the builder's fields. The last rolled level and the
 * gap to the party's rank steer how many join, while the first slot of the layout limits their
 * number and size, so a layout has to be chosen before anyone is tested for room. Random battles
 * start from a leader of the area's table, numbered battles from their record. Both then pair the
 * collected enemies with slots in order, write them to `GameState`, and shift some entries last.
 */
#include "battle/units/encounter_builder.h"

#include <algorithm>
#include <span>

#include "battle/units/encounter_rosters.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

constexpr int kLevelsPerBand = 16;
constexpr int kMaxEncounterLevel = 255;
constexpr std::array kRandomCeilings = {11, 11, 10, 11, 11, 10, 9, 9, 11, 11, 8, 9, 10, 10, 11, 11};
/// Areas 1 and 3 keep their last leader for numbered battles.
constexpr std::array kEventCeilings = {11, 12, 10, 12, 11, 10, 9, 9, 11, 11, 8, 9, 10, 10, 11, 11};

/// What is added to the chance, in sixteenths, that a copy of the leader or another leader joins, and a follower.
constexpr int kLeaderEase = -1;
constexpr int kFollowerEase = 3;
constexpr int kMostJoiners = 4;
constexpr int kMostKinds = 3;
constexpr int kAttemptsPerPlace = 8;

/// The encounter kind whose followers are further leaders of the area.
constexpr int kLeadersKind = 15;
/// Two ladders end in enemies that never come as followers, so a roll that reaches them is made again, lower.
constexpr std::array kCappedLadders = {6, 14};
constexpr int kHighestCappedLevel = 183;
constexpr int kRankDropPerReroll = 8;
constexpr int kMostRerolls = 32;

constexpr int kSingleEnemyLayout = 1;
constexpr int kDefaultEventLayout = 5;
constexpr int kLoneEnemyLayout = 15;

/// Enemies so long that they stand further back in a random battle.
struct LongEnemy {
    int enemyId;
    int columns;
};
constexpr LongEnemy kLongEnemies[] = {{6, 4}, {39, 4}, {40, 4}, {42, 5}};

// An id outside the size table becomes enemy 0, because `Fits` uses the id as an index without a
// check.
int KnownEnemy(int enemyId) {
    return HasIndex(MasterData::EnemySizes, enemyId) ? enemyId : 0;
}

int AreaRank(int area) {
    return GameMain::Progress()._areaRanks[area];
}

}  // namespace

void EncounterBuilder::Init() {
    const ProgressRecord& progress = GameMain::Progress();
    _baseRank = progress._battleRank;
    _memberCount = progress._memberCount;
    _area = GameState::BattleSettingA;
    _floor = std::max(GameState::BattleSettingC, 0);
    _kind = GameState::BattleSettingD;
    // The bonus has to be in before the first roll, since event levels and the gap both start from
    // `_baseRank`.
    if (GameState::BattleOrigin == battle_origins::kScripted) {
        _baseRank += RankBonusOfBattle(GameState::EventBattleCode);
    }
}

// Rank 80 with draws of 4 and 6 gives 4 + 70 + 6 = 80; three members and a last draw of 5 make it
// 78. The floor is applied before those last two, so a floor of 6 lifts the 80 to 96 first, and
// the result is 94.
int EncounterBuilder::RollLevel(int rank) const {
    const int first = GameUtil::RandomRange(0, rank / 8 + 1);
    const int second = GameUtil::RandomRange(0, rank / 8 + 1);
    const int level = std::max(first + rank * 7 / 8 + second, _floor * kLevelsPerBand);
    return std::clamp(_memberCount + level - GameUtil::RandomRange(0, 9), 0, kMaxEncounterLevel);
}

// The ceiling is inclusive and depends on the area: level 255 lies in band 15, but area 6 holds it
// at 9.
int EncounterBuilder::BandOf(int level, Ceiling ceiling) const {
    return std::min(level / kLevelsPerBand, At(ceiling == Ceiling::Random ? kRandomCeilings : kEventCeilings, _area));
}

// A party of rank 120 facing level 70 has a gap of 50 / 16 = 3. A level above the rank gives 0,
// not a negative gap.
int EncounterBuilder::GapBelowRank() const {
    return std::max(_baseRank - _level, 0) / kLevelsPerBand;
}

// Keeps the layout, its first slot and the published index in step. `FreePlaces` and `Fits` read
// the first slot, so they mean nothing for the group until this has run.
void EncounterBuilder::ChooseLayout(int layout) {
    _layout = layout;
    _firstSlot = MasterData::EncounterFormations[layout][0];
    GameState::FormationIndex = layout;
}

int EncounterBuilder::FreePlaces() const {
    return _firstSlot.MaxCount - _count;
}

bool EncounterBuilder::JoinChance(int index, int ease) const {
    // Three bits of the last level serve as a little luck.
    const int luck = (_level >> 1) & 7;
    // With a gap of 2, index 1, an ease of 3 and level 45, the luck is 6 and the draw must be 10
    // or less. Later places have a lower limit. Equality counts, so a draw of 0 succeeds even
    // where the sum is negative.
    return GameUtil::RandomRange(0, 16) <= std::max(_gap - index + ease + luck, 0);
}

// Each place is tested on its own, so a failure doesn't stop the later ones. Zero or negative
// `places` yields no joiners.
int EncounterBuilder::CountJoiners(int places, int ease) const {
    int joiners = 0;
    for (int index = 0; index < places; ++index) {
        joiners += JoinChance(index, ease) ? 1 : 0;
    }
    return joiners;
}

bool EncounterBuilder::Fits(int enemyId) const {
    return _firstSlot.CanHold(MasterData::EnemySizes[enemyId]);
}

void EncounterBuilder::AddEnemy(int enemyId) {
    if (std::ranges::count(_enemies, enemyId) == 0) {
        ++_kindCount;
    }
    _enemies.push_back(enemyId);
    ++_count;
}

// The limit on kinds binds only enemies that come through here; leaders and listed enemies go
// straight to `AddEnemy`. Once three kinds are present, a new kind is refused but a further copy
// of one of them may still join.
bool EncounterBuilder::TryAdd(int enemyId) {
    const bool kindAllowed = _kindCount < kMostKinds || std::ranges::count(_enemies, enemyId) > 0;
    if (!kindAllowed || !Fits(enemyId)) {
        return false;
    }
    AddEnemy(enemyId);
    return true;
}

// Each place gets up to eight draws. If all are refused, the place is given up and the next one
// starts with eight of its own, so the group can end smaller than `count`. The draw receives the
// attempt's number and may react to it.
template <typename Draw>
void EncounterBuilder::FillPlaces(int count, Draw draw) {
    for (int place = 0; place < count; ++place) {
        int attempt = 0;
        while (attempt < kAttemptsPerPlace && !TryAdd(KnownEnemy(draw(attempt)))) {
            ++attempt;
        }
    }
}

// Whoever stands first in the list counts as the leader, so the enemy to be copied must be added
// before this call.
void EncounterBuilder::AddLeaderCopies(int places) {
    if (_enemies.empty()) {
        return;
    }
    const int leader = KnownEnemy(_enemies.front());
    for (int index = 0; index < places; ++index) {
        if (JoinChance(index, kLeaderEase) && Fits(leader)) {
            AddEnemy(leader);
        }
    }
}

void EncounterBuilder::AddLeaderPicks(int places, int rank, Ceiling ceiling) {
    // The number of joiners is settled before the first draw runs, so it still rests on the level
    // rolled earlier. Each draw then overwrites `_level` and `_band`.
    FillPlaces(CountJoiners(places, kLeaderEase), [&](int) {
        _level = RollLevel(rank);
        _band = BandOf(_level, ceiling);
        return MasterData::EncounterTable[_area][_band].EnemyNumber;
    });
}

// A kind without a ladder falls back to ladder 0, and the field keeps that value for later picks.
int EncounterBuilder::PickFromLadder() {
    if (_kind < 0 || _kind >= kLadderCount) {
        _kind = 0;
    }
    return MasterData::FindLadderEnemy(_kind, _level);
}

void EncounterBuilder::FillByLevelTable() {
    AddLeaderCopies(std::min(FreePlaces(), kMostJoiners));
    const bool capped = std::ranges::count(kCappedLadders, _kind) > 0;
    int rerolls = 0;
    FillPlaces(CountJoiners(std::min(FreePlaces(), kMostJoiners), kFollowerEase), [&](int attempt) {
        // The lowered rank carries over to further attempts at the same place and is reset for the
        // next place.
        if (attempt == 0) {
            rerolls = 0;
        }
        _level = RollLevel(_baseRank - kRankDropPerReroll * rerolls);
        // Each reroll takes 8 more off the rank: 200 becomes 192, then 184. After 32 of them the
        // level is set to 183 itself, which isn't above the limit, so the loop is sure to end.
        while (capped && _level > kHighestCappedLevel) {
            // A high floor keeps every roll up, however low the rank.
            _level =
                rerolls < kMostRerolls ? RollLevel(_baseRank - kRankDropPerReroll * ++rerolls) : kHighestCappedLevel;
        }
        return PickFromLadder();
    });
}

void EncounterBuilder::BuildRandom() {
    // Corrected first, because `AreaRank` and the encounter table both use the area as an index.
    if (!HasIndex(MasterData::EncounterTable, _area)) {
        _area = 0;
    }
    _level = RollLevel(AreaRank(_area));
    // The leader's level is rolled from the area's rank, but the gap is measured from the party's
    // own, so a strong party in a weak area meets larger groups.
    _gap = GapBelowRank();
    _band = BandOf(_level, Ceiling::Random);
    const EncounterCell& cell = MasterData::EncounterTable[_area][_band];
    ChooseLayout(cell.FormationNumber);
    AddEnemy(cell.EnemyNumber);

    if (GameState::BattleOrigin == battle_origins::kLeadersOnly || _kind == kLeadersKind) {
        AddLeaderPicks(std::min(FreePlaces(), kMostJoiners), AreaRank(_area), Ceiling::Random);
    } else {
        FillByLevelTable();
    }
    PlaceRandom();
    // Leader picks move `_band`, so after them this is the band of the last draw, which can differ
    // from the first enemy's.
    GameState::EncounterBand = _band;
    GameState::SetupValueB = AreaRank(_area);
}

// Needs `EnemySlotPlaces` filled beforehand. Enemies beyond `kEncounterSlotCount` get no entry.
void EncounterBuilder::PlaceInSlots() const {
    GameState::EnemyEntries.clear();
    const int count = std::min(static_cast<int>(_enemies.size()), kEncounterSlotCount);
    for (int position = 0; position < count; ++position) {
        const EncounterSlot& slot = GameState::EnemySlotPlaces[position];
        GameState::EnemyEntries.push_back({_enemies[position], slot.Column, slot.Row});
    }
}

void EncounterBuilder::PlaceRandom() const {
    // A lone enemy takes other places, while `FormationIndex` keeps the layout chosen earlier.
    GameState::EnemySlotPlaces = MasterData::EncounterFormations[_enemies.size() == 1 ? kLoneEnemyLayout : _layout];
    PlaceInSlots();
    for (EnemyEntry& entry : GameState::EnemyEntries) {
        if (const auto row = std::ranges::find(kLongEnemies, entry.KindId, &LongEnemy::enemyId);
            row != std::end(kLongEnemies)) {
            entry.Column -= row->columns;
        }
    }
}

void EncounterBuilder::BuildSingle(int enemyId) {
    GameState::EnemySlotPlaces = MasterData::EncounterFormations[kSingleEnemyLayout];
    const EncounterSlot& slot = GameState::EnemySlotPlaces[0];
    GameState::EnemyEntries = {{enemyId, slot.Column, slot.Row}};
}

// Must follow `Init`, whose area and kind it replaces; the ranks and the floor stay in use.
void EncounterBuilder::SetupFromRecord(const BattleDefinition& record) {
    const ScriptedGroup group = ApplyScriptedRoster(record);
    _record = group.record;
    _area = group.area;
    _kind = group.kind;
    _layout = group.layout;
    _count = 0;
    _kindCount = 0;
}

void EncounterBuilder::BuildEvent() {
    _level = RollLevel(_baseRank);
    // The listed enemies go in first so that they get the first slots and the first of them is the
    // one copied later. The band must be known before the layout, which may come from the table
    // cell of that band.
    AddFixedEnemies();
    ChooseEventBand();
    ChooseLeaderAndLayout();
    FillSlots();
    if (_record._ladderRow == BattleDefinition::kDrawFromGroup) {
        _area = std::max(_area, 0);
        AddLeaderPicks(FreePlaces(), _baseRank, Ceiling::Event);
    } else {
        if (_area >= 0) {
            AddLeaderCopies(FreePlaces());
        }
        AddLevelPicks();
    }
    PlaceEvent();
}

void EncounterBuilder::AddFixedEnemies() {
    const int leader = _record._enemies[0];
    if (leader < 0) {
        return;
    }
    // Negative entries are skipped, and copies of the first enemy then fill up to the record's
    // count: 5 and 7 with a count of 4 give 5, 7, 5, 5.
    for (int enemyId : std::span(_record._enemies).first(kEncounterSlotCount)) {
        if (enemyId >= 0) {
            AddEnemy(enemyId);
        }
    }
    while (_count < _record._enemyCount) {
        AddEnemy(leader);
    }
    // Values for a battle without an area; `ChooseEventBand` overwrites them if there is one.
    GameState::EncounterBand = 0;
    GameState::SetupValueB = 0;
}

void EncounterBuilder::ChooseEventBand() {
    if (_area < 0) {
        return;
    }
    if (_area >= kEncounterGroupCount) {
        _area = 0;
    }
    _gap = GapBelowRank();
    _band = BandOf(_level, Ceiling::Event);
    GameState::EncounterBand = _band;
    GameState::SetupValueB = AreaRank(_area);
}

void EncounterBuilder::ChooseLeaderAndLayout() {
    // A layout already given wins, and without an area there is no table cell to ask. Only when
    // the cell decides does its enemy join the group.
    if (_layout >= 0 || _area < 0) {
        ChooseLayout(_layout >= 0 ? _layout : kDefaultEventLayout);
        return;
    }
    const EncounterCell& cell = MasterData::EncounterTable[_area][_band];
    ChooseLayout(cell.FormationNumber);
    // The cell's enemy joins those that the battle lists.
    AddEnemy(cell.EnemyNumber);
}

void EncounterBuilder::FillSlots() const {
    // The layout's places go in first, as the record replaces only those numbers that are 0 or
    // more. Its list runs row, column, slot by slot, so 20, 10, -1, -1 moves slot 0 and leaves
    // slot 1 alone.
    GameState::EnemySlotPlaces = MasterData::EncounterFormations[_layout];
    for (int i = 0; i < std::ssize(_record._slotPositions); ++i) {
        EncounterSlot& slot = GameState::EnemySlotPlaces[i / 2];
        if (_record._slotPositions[i] >= 0) {
            (i % 2 == 0 ? slot.Row : slot.Column) = _record._slotPositions[i];
        }
    }
}

void EncounterBuilder::AddLevelPicks() {
    if (_record._ladderRow < 0) {
        return;
    }
    FillPlaces(CountJoiners(FreePlaces(), kFollowerEase), [this](int) {
        _level = RollLevel(_baseRank);
        return PickFromLadder();
    });
}

void EncounterBuilder::PlaceEvent() const {
    const bool hasOwnPlace = _record._slotPositions[0] != -1 && _record._slotPositions[1] != -1;
    const bool standsAlone = _record._formation < 0 && _record._enemies[0] == -1 && _enemies.size() <= 1;
    // This would overwrite places that `FillSlots` took from the record, so a battle with its own
    // place for slot 0 is left out.
    if (standsAlone && !hasOwnPlace && !IsShiftedBattle(_record._id)) {
        GameState::EnemySlotPlaces[0] = MasterData::EncounterFormations[kLoneEnemyLayout][0];
    }
    PlaceInSlots();
    // Works on the finished entries, so it has to come after `PlaceInSlots`, which clears them.
    AdjustEventPlacements(_record._id, GameState::EnemyEntries);
}

}  // namespace ember
