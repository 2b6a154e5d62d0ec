/*
 * Fills a unit slot for battle, either from a party member's record or from a row of the enemy
 * table. Both ways start with BeginSetup, which clears what the slot held, and end with
 * FinishSetup, which needs the finished stats and traits. In between, base stats and status bits
 * must be in place before equipment is applied, because worn items add to the stats, may halve one
 * of them, and check the bits. Equipment effects add up over the items, so they rely on the
 * cleared start.
 */
#include <algorithm>

#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/characters/character_master_table.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

// A member with this id gets _diesAtZeroHp, which makes ApplyKnockOutEffect pass over the guard
// against fatal blows.
constexpr int kLifelessCharacter = 8;
constexpr int kDecoyCharacter = 29;
constexpr int kUndeadKind = 4;

/// One kind of points must outweigh the other so much to make a specialist.
constexpr int kSpecialistFactor = 10;
constexpr int kSpecialistMargin = 45;
constexpr int kEnemyPointsPerLevelA = 7;
constexpr int kEnemyPointsPerLevelB = 8;
constexpr int kEnemyShieldSlot = 2;

constexpr int kFirstShield = 80;
constexpr int kLastShield = 95;
/// The shield that answers blows by itself, at the price of doubled costs.
constexpr int kLivingShield = 87;

/// The items with an effect of their own.
namespace items {

constexpr int kCostlyWeapon = 37;
constexpr int kCostlyArmour = 102;
/// These halve the charm of the sunborn, of the moonborn, and of anybody.
constexpr int kSunBane = 169;
constexpr int kMoonBane = 173;
constexpr int kUnsightly = 221;
constexpr int kFirstRelic = 246;
constexpr int kLastRelic = 249;

}  // namespace items

// Ties an item to a flag of UnitTraits through a member pointer, so a new item with a plain flag
// needs a table row and no code.
struct ItemTrait {
    int itemId;
    bool UnitTraits::*trait;
};

// Checked for the items in the slot table; worn equipment has its own table below, and an id
// listed in one has no effect through the other.
constexpr ItemTrait kHeldItemTraits[] = {
    {27, &UnitTraits::_reactionTraitA},
    {73, &UnitTraits::_cannotBeHealed},
};

constexpr ItemTrait kWornItemTraits[] = {
    {135, &UnitTraits::_targetFlag9},      {215, &UnitTraits::_targetFlag9},    {155, &UnitTraits::_targetFlag10},
    {156, &UnitTraits::_targetFlag11},     {201, &UnitTraits::_targetFlag11},   {136, &UnitTraits::_reactionTraitB},
    {191, &UnitTraits::_equipmentFlag191}, {217, &UnitTraits::_cannotBeHealed}, {247, &UnitTraits::_halfCostB},
    {248, &UnitTraits::_halfCostA},        {249, &UnitTraits::_specialItem249},
};

/// In the order of an equipment row's protection flags.
constexpr std::array kImmunities = {
    &UnitImmunities::_immuneKnockOut, &UnitImmunities::_immuneStatus1,     &UnitImmunities::_immuneStatus2,
    &UnitImmunities::_immuneStatus34, &UnitImmunities::_immuneExtraStatus, &UnitImmunities::_immuneConditions,
    &UnitImmunities::_immunePoison,   &UnitImmunities::_immuneStatus5,
};

/// Held by an ally, this gives back a point every round.
constexpr int kRefreshingItem = 79;
constexpr int kUnholyAffinity = 7;
constexpr int kCharmStat = 6;

/// The stat that each relic raises.
constexpr std::array kRelicStats = {5, 4, 0, 1};
constexpr int kRelicStatBonus = 5;
constexpr int kRelicArmour = 3;
/// The first relic also adds to this character's charm.
constexpr int kRelicHeir = 4;

/// An affinity (0 leaves it) and attribute bits that go together.
struct EnemyKind {
    int affinity;
    int attributeBits;
};
// Indexed by the row's preset. Preset 5, for example, gives affinity 4 and the bits of 40, which
// are bits 3 and 5.
constexpr EnemyKind kEnemyKinds[] = {{0, 0}, {7, 8}, {1, 26}, {2, 8}, {3, 8}, {4, 40}, {7, 62}, {0, 12}};

/// The battles whose enemies keep up with the party.
constexpr std::array kScaledBattles = {8, 15, 18, 20, 21, 26, 30, 81, 82, 83, 93, 94, 95, 96};

// Goes through all rows without stopping at a match, so one item may grant several traits. It sets
// flags and clears none.
void GrantTraits(UnitTraits& unit, std::span<const ItemTrait> traits, int itemId) {
    for (const ItemTrait& row : traits) {
        if (row.itemId == itemId) {
            unit.*row.trait = true;
        }
    }
}

/// Which of the three shield pictures the stage draws.
int ShieldLook(const GuardData& shield) {
    // Kinds 12 and 14 share look 1, except for the living shield, which gets 3; the remaining
    // kinds get 2.
    if (shield._kind != 12 && shield._kind != 14) {
        return 2;
    }
    return shield._id == kLivingShield ? 3 : 1;
}

}  // namespace

// Must run before anything else is filled in, since it creates the parts that the later steps
// write to and wipes bonuses and immunities that would otherwise add to the new unit's.
void BattleUnit::BeginSetup() {
    CreateParts();
    _pendingCommands.clear();
    _affinity = {};
    _affinity.Reset();
    ResetBattleState();

    // A reinforcement must not inherit what its predecessor in the slot wore.
    for (Stat& stat : _stats) {
        stat._bonus = 0;
    }
    static_cast<UnitImmunities&>(*this) = {};
    _equipmentValueSum = 0;
    _isVacant = false;
}

// Runs last: the order roll reads the stats, PrepareForAction reads the reaction traits, and the
// name depends on id, side, decoy flag and vacancy.
void BattleUnit::FinishSetup() {
    RollOrderBase();
    PrepareForAction();
    _displayName = GetDisplayName();
}

void BattleUnit::SetupFromMember(const CharacterRecord& record) {
    BeginSetup();
    _characterId = record.CharacterId;
    _autoMode = record.InitialLevel;
    _isAlly = true;
    _isDecoy = _characterId == kDecoyCharacter;
    _diesAtZeroHp = _characterId == kLifelessCharacter;

    const CharacterMasterRow& row = CharacterMasterTable::Rows[_characterId];
    // Moves the row's two lowest kind bits to kSunbornBit and the bit above it. This has to happen
    // before the equipment, as two worn items ask for these bits.
    _subState->AddStatusBits((row._kindBits & 0b11) << UnitSubState::kSunbornBit);
    if (row._kindNo == kUndeadKind) {
        _subState->AddStatusBit(UnitSubState::kUndeadBit);
    }

    // No current value is passed for HP, so a member enters with full HP, while the other three
    // gauges start from the record.
    SetGauges(record.Gauge1Max, record.Gauge2Max, record.Gauge3Max, record.Gauge4Max, record.Gauge2Current,
              record.Gauge3Current, record.Gauge4Current);
    for (int i = 0; i < kStatCount; ++i) {
        _stats[i].SetBase(record.Stat(i));
    }
    _rewardA = 0;
    _rewardB = 0;
    _rewardC = record.ParamA;
    _rewardD = record.HeroChoiceValue;
    SetSkillLevelsA(record.LevelsA());
    SetSkillLevelsB(record.LevelsB());
    _skillList->CopyFrom(record.ListA);
    _secondSkillList->CopyFrom(record.ListB);
    ApplyTraits({record.EquipA1, record.EquipA2, record.EquipA3, record.EquipA4});
    ApplyEquipmentSet({record.EquipB1, record.EquipB2, record.EquipB3, record.EquipB4});
    // Read after both item passes, because one trait comes from held items and the other from worn
    // ones.
    _reaction->_stage = _reactionTraitA || _reactionTraitB ? 1 : 0;

    // Everybody fights at the level of the one who leads from the reserve.
    const ProgressRecord& progress = GameMain::Progress();
    _progressModeOne = progress.IsModeOne();
    const bool led = GameState::ProgressMismatch;
    // The leader is the last member of the formation, so _memberCount must be at least 1 here.
    // Without a leader the level is 0 and the rate 1.0.
    SetRateLevel(led ? GameMain::Character(progress._formationSlots[progress._memberCount - 1]).Misc19 : 0);

    _commandValue1 = record.Misc43;
    _commandValue2 = record.Misc44;
    _commandValue3 = record.ExtraParam;
    _commandValue4 = record.Misc46;
    FinishSetup();
}

// enemyId indexes the table directly and has to be a valid row.
void BattleUnit::SetupFromEnemy(int enemyId) {
    const EnemyData& row = MasterData::EnemyTable[enemyId];
    BeginSetup();
    _characterId = enemyId;
    _enemyParam = row._targetChance;
    _actsTwice = row._actsTwice;

    // An enemy has no stored points; they follow from its two levels, so levels 20 and 3 give 140
    // and 24.
    const int pointsA = kEnemyPointsPerLevelA * row._levelA;
    const int pointsB = kEnemyPointsPerLevelB * row._levelB;
    SetGauges(row._hp, 1, pointsA, pointsB, 1, pointsA, pointsB);
    SetStatBases(row._stats);
    _rewardA = row._levelA;
    _rewardB = row._levelB;
    _rewardC = row._defence;
    _rewardD = row._level;
    _skillLevelsA._levels.fill(row._levelA);
    _skillLevelsB._groupA._levels.fill(row._levelB);
    _skillLevelsB._groupB._levels.fill(row._levelB);

    _subState->AddStatusBit(row._categoryBit1);
    _subState->AddStatusBit(row._categoryBit2);
    _affinity.Apply(row._attribute, PriorityValue::kOverride);
    _subState->AddAttributeBit(row._traitBit1);
    _subState->AddAttributeBit(row._traitBit2);
    // Comes after the row's own attribute and overrides it when the preset names an affinity.
    ApplyEnemyKind(row._traitPreset);
    SetEnemySlotEntries(row._weapon0, row._stealable0, row._weapon1, row._stealable1);
    ApplyEnemyShield(row._guardItem);
    ApplyEnemyEquipment(row._equipment0, row._equipment1);

    _resistance.ResetRates();
    SetRateLevel(0);
    // Needs the gauges that SetGauges filled, since it raises the maximum found there.
    ScaleBossHp();
    FinishSetup();
}

void BattleUnit::SetEnemySlotEntries(int firstId, bool firstTakeable, int secondId, bool secondTakeable) {
    _slotTable->SetEntryWithFlag(0, firstId, firstTakeable);
    _slotTable->SetEntryWithFlag(1, secondId, secondTakeable);
    ApplyHeldItemTraits(firstId);
    ApplyHeldItemTraits(secondId);
}

// The row stores the shield's id plus one, so 88 stands for shield 87. The id is lowered before it
// reaches the slot table.
void BattleUnit::ApplyEnemyShield(int shieldIdPlusOne) {
    if (shieldIdPlusOne != kNoItem) {
        _slotTable->SetEntry(kEnemyShieldSlot, shieldIdPlusOne - 1);
        ApplyShield(shieldIdPlusOne - 1);
    }
}

void BattleUnit::ApplyEnemyEquipment(int firstItem, int secondItem) {
    // Enemies wear two items; the rest of the set is padded so that both sides go through the same
    // code.
    ApplyEquipmentSet({firstItem, secondItem, kNoItem, kNoItem});
}

void BattleUnit::ApplyEnemyKind(int kind) {
    // A preset outside the table is ignored.
    if (HasIndex(kEnemyKinds, kind)) {
        _affinity.Apply(kEnemyKinds[kind].affinity, PriorityValue::kOverride);
        _subState->AddAttributeBits(kEnemyKinds[kind].attributeBits);
    }
}

void BattleUnit::ScaleBossHp() {
    if (std::ranges::count(kScaledBattles, GameState::EventBattleCode) > 0) {
        // With 3200 HP and a rank of 50, the gain is 100 * 6 = 600. Both divisions truncate, so a
        // rank below 8 changes nothing. The gauge is then refilled to match the new maximum.
        SetMaxHp(GetMaxHp() + GetMaxHp() / 32 * (GameMain::Progress()._battleRank / 8));
        _hp.Fill();
    }
}

void BattleUnit::SetGauges(int maxHp, int maxLife, int maxPointsA, int maxPointsB, int life, int pointsA, int pointsB) {
    _hp = {maxHp, maxHp};
    _life = {maxLife, life};
    _pointsA = {maxPointsA, pointsA};
    _pointsB = {maxPointsB, pointsB};
    // An enemy with 140 and 8 points passes, as 140 is at least 10 * 8 + 45 = 125. The margin
    // keeps a unit without either kind of points from counting as a specialist.
    _pointsASpecialist = maxPointsA >= kSpecialistFactor * maxPointsB + kSpecialistMargin;
    _pointsBSpecialist = maxPointsB >= kSpecialistFactor * maxPointsA + kSpecialistMargin;
}

void BattleUnit::SetStatBases(const std::array<int, kStatCount>& bases) {
    for (int i = 0; i < kStatCount; ++i) {
        _stats[i].SetBase(bases[i]);
    }
}

void BattleUnit::SetSkillLevelsA(const std::array<int, 5>& levels) {
    std::ranges::copy(levels, _skillLevelsA._levels.begin());
}

void BattleUnit::SetSkillLevelsB(const std::array<int, 6>& levels) {
    for (int i = 0; i < std::ssize(levels); ++i) {
        _skillLevelsB[i] = levels[i];
    }
}

void BattleUnit::SetRateLevel(int level) {
    _level = level;
    // Cuts the rate to whole hundredths: level 50 gives 1.390625, then 139, then 1.39.
    const int hundredths = static_cast<int>((static_cast<float>(level) / 128.0F + 1.0F) * 100.0F);
    _levelRate = static_cast<float>(hundredths) / 100.0F;
}

// Handles held items, slot by slot. Each id is tried as a refreshing item, as a trait item and as
// a shield; ids that match none of these are just stored.
void BattleUnit::ApplyTraits(const std::array<int, 4>& heldItems) {
    for (int slot = 0; slot < UnitSlotTable::kSlotCount; ++slot) {
        const int itemId = heldItems[slot];
        _slotTable->SetEntry(slot, itemId);
        _regainsPointsA = _regainsPointsA || itemId == kRefreshingItem;
        ApplyHeldItemTraits(itemId);
        ApplyShield(itemId);
    }
}

void BattleUnit::ApplyHeldItemTraits(int itemId) {
    GrantTraits(*this, kHeldItemTraits, itemId);
    if (itemId == items::kCostlyWeapon) {
        _costShift = 1;
    }
}

void BattleUnit::ApplyShield(int itemId) {
    // The range test keeps other items from being looked up as shields, and a shield without a row
    // is ignored as well.
    const GuardData* shield = itemId >= kFirstShield && itemId <= kLastShield ? MasterData::FindRow16(itemId) : nullptr;
    if (shield == nullptr) {
        return;
    }
    if (itemId == kLivingShield) {
        _costShift = 1;
        _reaction->SetState219(true);
    }
    _subState->SetBonus(shield->_guardValueA, shield->_guardValueB, shield->_guardFlag, shield->_attributes);
    // Set after the bonus; with two shields held, the look of the later slot remains.
    _subState->_bonus._kind = ShieldLook(*shield);
}

void BattleUnit::ApplyEquipmentSet(const std::array<int, 4>& wornItems) {
    for (int itemId : wornItems) {
        // Relics get fixed bonuses instead of an equipment row, but still pass through
        // ApplyWornItemTraits, where 247 to 249 have rows.
        if (itemId >= items::kFirstRelic && itemId <= items::kLastRelic) {
            ApplySpecialItem(itemId);
        } else if (itemId != kNoItem) {
            ApplyEquipment(itemId);
        }
        ApplyWornItemTraits(itemId);
    }
    _equipment = wornItems;
}

void BattleUnit::ApplyEquipment(int itemId) {
    const MasterRow132 row = MasterData::FindRow132(itemId);
    for (int i = 0; i < UnitSubState::kAttributeCount; ++i) {
        _subState->_equipmentValues[i] += row._combatValues[i];
    }
    for (int i = 0; i < std::ssize(kImmunities); ++i) {
        // Immunities are joined over all items, so an item without a flag cannot take away what
        // another one gave.
        this->*kImmunities[i] |= row._protectionFlags[i];
    }
    for (int i = 0; i < kStatCount; ++i) {
        _stats[i].AddBonus(row._statBonuses[i]);
    }
    _equipmentValueSum += row._extraValue;
    _affinity.Apply(row._attribute.GetValue(), row._kind);
    // Looks at the item's own affinity, not at the one the unit ends up with, so the flag stays
    // even if another affinity prevails.
    _equipmentType7 = _equipmentType7 || row._attribute.GetValue() == kUnholyAffinity;
    _subState->AddAttributeBits(row.GetTraitMask());
    _regenerates = _regenerates || row._flagA;
}

void BattleUnit::ApplyWornItemTraits(int itemId) {
    GrantTraits(*this, kWornItemTraits, itemId);
    if (itemId == items::kCostlyArmour) {
        _costShift = 1;
    }
    if (itemId == items::kUnsightly ||
        (itemId == items::kSunBane && _subState->HasStatusBit(UnitSubState::kSunbornBit)) ||
        (itemId == items::kMoonBane && _subState->HasStatusBit(UnitSubState::kMoonbornBit))) {
        // Halves the base and leaves bonuses whole. Two such items halve it twice: 60 becomes 30,
        // then 15. Setting the base after this would undo it.
        _stats[kCharmStat]._base /= 2;
    }
}

// The id must lie between 246 and 249, as it indexes kRelicStats unchecked; ApplyEquipmentSet
// makes sure of that. Character 4 with relic 246 gains 5 in stat 5 and 5 in stat 6.
void BattleUnit::ApplySpecialItem(int itemId) {
    for (int& armour : _subState->_equipmentValues) {
        armour += kRelicArmour;
    }
    _stats[kRelicStats[itemId - items::kFirstRelic]].AddBonus(kRelicStatBonus);
    if (itemId == items::kFirstRelic && _characterId == kRelicHeir) {
        _stats[kCharmStat].AddBonus(kRelicStatBonus);
    }
}

}  // namespace ember
