#pragma once

#include <string_view>

#include "core/util/checked_array.h"
#include "data/master/action_rows.h"
#include "data/master/encounter_rows.h"
#include "data/master/enemy_rows.h"
#include "data/master/formation_rows.h"
#include "data/master/growth_rows.h"
#include "data/master/item_rows.h"
#include "engine/math/vector.h"

namespace ember {

/// The game's fixed data: constant tables that the content builder writes from content/tables.
///
/// An index outside a table throws std::out_of_range. A lookup by id gives the first row with that id.
class MasterData {
public:
    template <typename Cell, int Rows, int Columns>
    using Grid = CheckedArray<CheckedArray<Cell, Columns>, Rows>;

    // Encounters.
    static const Grid<EncounterCell, kEncounterGroupCount, kEncounterTierCount> EncounterTable;
    static const Grid<EncounterSlot, kEncounterFormationCount, kEncounterSlotCount> EncounterFormations;
    static const Grid<EnemyLadderStep, kLadderCount, kLadderStepCount> EnemyLadders;
    static const CheckedArray<LevelGainRow, 8> LevelGainChances;
    static const CheckedArray<BattleDefinition, kBattleDefinitionCount> BattleDefinitionTable;  ///< By number - 1.
    static const CheckedArray<BattleEventData, 9> BattleEventTable;                             ///< By number - 1.

    // Enemies.
    static const CheckedArray<EnemyData, kEnemyCount> EnemyTable;
    static const CheckedArray<EnemySize, kEnemyCount> EnemySizes;
    static const CheckedArray<int, kEnemyCount> EnemyPlacementRules;  ///< -1 stands for rule 0.
    static const CheckedArray<SpoilsRow, 64> EnemySpoils;
    static const CheckedArray<ValueRow, 286> ValueRows;

    // Actions.
    static const CheckedArray<AllySkillRow, kAllySkillCount> AllySkills;
    static const CheckedArray<EnemySkillRow, kEnemySkillCount> EnemySkills;
    static const CheckedArray<PartyActionRow, kPartyActionCount> PartyActions;
    static const CheckedArray<ActionEffectRow, 48> ActionEffectTable;  ///< By an action's parameter - 1.
    static const CheckedArray<EnemyComboRow, 18> EnemyComboTable;

    // The party's formations.
    static const CheckedArray<FormationData, kFormationCount> FormationTable;
    static const Grid<FormationCell, kFormationCount, kFormationPositionCount + 1> FormationGrid;

    // Items.
    static const CheckedArray<ItemCatalogEntry, 256> ItemCatalog;
    static const CheckedArray<RecoveryItemRow, 8> RecoveryItems;
    static const CheckedArray<WeaponData, 72> WeaponTable;
    static const CheckedArray<GuardData, 16> GuardTable;
    static const CheckedArray<MasterRow132, 132> EquipmentTable;
    static const CheckedArray<ItemData, 32> ItemTable;

    // Growth and learning.
    static const CheckedArray<GrowthValues, 42> GrowthBonuses;  ///< By character.
    static const CheckedArray<GrowthOrder, 8> GrowthOrders;
    static const CheckedArray<LevelValues, 51> LevelValueTable;
    /// By level, 0 to 50.
    static const CheckedArray<FormationPowerRow, 51> FormationPower;
    /// By party layout, a key for each position: when one action strikes several members, the highest is shown
    /// first.
    static const CheckedArray<CheckedArray<int, kFormationPositionCount>, kFormationCount> LayoutOrder;
    static const CheckedArray<SkillAptitudeRow, kAllySkillCount> SkillAptitudeTable;
    static const CheckedArray<ActionLearningRow, 67> ActionLearningTable;
    static const CheckedArray<FormationLearningRow, 11> FormationLearningTable;
    static const CheckedArray<ObservedSkillRow, 45> ObservedSkillTable;

    // Names, taken from the messages. Only the secondary enemy names are English.
    static const CheckedArray<std::string_view, kEnemyCount> EnemyNamesPrimary;
    static const CheckedArray<std::string_view, kEnemyCount> EnemyNamesSecondary;
    static const CheckedArray<std::string_view, 256> ItemNames;
    static const CheckedArray<std::string_view, kEnemySkillCount> EnemySkillNames;
    static const CheckedArray<std::string_view, 42> CharacterTexts;

    // Spare tables, which nothing reads.
    static const CheckedArray<std::string_view, 257> TextList;
    static const CheckedArray<SixIdRow, 15> SixIdRows;
    static const CheckedArray<ModifierRow, 5> ModifierSetsA;
    static const CheckedArray<ModifierRow, 9> ModifierSetsB;

    // These give an all-zero row for an id without one.
    static ValueRow FindValueRow(int id);
    static RecoveryItemRow FindRecoveryItem(int id);
    static MasterRow132 FindRow132(int id);

    // These give null.
    static const WeaponData* FindRow72(int id);
    static const GuardData* FindRow16(int id);
    static const ItemData* FindRow32(int id);
    static const ActionLearningRow* FindRow67(int allySkill);
    static const ObservedSkillRow* FindRow45(int enemySkill);
    static const EnemyComboRow* FindRow18(int enemySkill);

    /// The cell with a running number of 0 to 187; 161 and 162 have none, and give zeros.
    static EncounterCell GetEncounterByNumber(int number);

    /// The enemy of the highest step of the group's ladder that the roll passes, or else of its first step.
    static int FindLadderEnemy(int group, int roll);

    /// Where a party position stands on the virtual screen; zero outside the grid.
    static engine::Vec2 GetGridCell(int formation, int position);

    /// An ally must keep a point in hand; an enemy may spend its last.
    static bool CanAffordAllySkill(int skill, int pointsA, int pointsB);
    static bool CanAffordEnemySkill(int skill, int pointsA, int pointsB);
};

}  // namespace ember
