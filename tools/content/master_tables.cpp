// The columns of the master tables under content/tables.

#include "content/formats.h"
#include "content/tables.h"
#include "data/master/master_data.h"

namespace content {
namespace {

using namespace schema;
using ember::MessageCategory;

// Serves two purposes below: an extra value that a field accepts besides its range, and the filler
// for lists that are not full.
constexpr int kNone = -1;
// Item ids run from 0 to 255. Several tables cover a stretch of them: recovery items 0 to 7,
// weapons 8 to 79, guards 80 to 95 and usable items 224 to 255.
constexpr int kItemCount = 256;
// Ally skills stop at this kind; enemy skills and party actions may go one higher, to 52.
constexpr int kLastActionKind = 51;
// Accepted for ally skills alone, beside their range of 0 to 51.
constexpr int kNoActionKind = 255;
// Language numbers for the name lists in PlanMasterTables: enemies are listed in both languages,
// the other names in Japanese.
constexpr int kJapanese = 0;
constexpr int kEnglish = 1;

// The range has no room for -1, so a field that may be unset adds it with Or(kNone).
Value Byte() {
    return Int(0, 255);
}

// Keeps the order of the groups and of the fields inside them: {a, b} and {c} give a, b, c. The
// fields are copied, as an initializer list gives const access to its elements.
std::vector<Field> Join(std::initializer_list<std::vector<Field>> groups) {
    std::vector<Field> fields;
    for (const std::vector<Field>& group : groups) {
        fields.insert(fields.end(), group.begin(), group.end());
    }
    return fields;
}

// Gives a run of fields the same rule, in the order of the names. Width and Height with Int(1, 20)
// become two separate fields, each from 1 to 20.
std::vector<Field> Each(std::initializer_list<const char*> members, const Value& value) {
    std::vector<Field> fields;
    for (const char* member : members) {
        fields.push_back(One(member, value));
    }
    return fields;
}

// Encounters.

Table Leaders() {
    // One cell for each pair of group and tier. Column takes its value from the file's tier
    // column, which is also the second dimension, so a cell repeats its own place in the row.
    return {.file = "tables/encounters/leaders.csv",
            .variable = "MasterData::EncounterTable",
            .rowType = "EncounterCell",
            .dimensions = {{"group", ember::kEncounterGroupCount}, {"tier", ember::kEncounterTierCount}},
            .fields = {One("Column", Int()).From("tier"), One("EnemyNumber", Ref(rows::kEnemy)),
                       One("FormationNumber", Ref(rows::kEnemyFormation))}};
}

// Defines the formation rows that Leaders and Battles refer to. Leaders stores the plain reference
// and Battles the reference plus one, so the same formation is one higher there.
Table EnemyFormations() {
    return {.file = "tables/encounters/formations.csv",
            .variable = "MasterData::EncounterFormations",
            .rowType = "EncounterSlot",
            .dimensions = {{"formation", ember::kEncounterFormationCount}, {"slot", ember::kEncounterSlotCount}},
            .fields = Join({{One("MaxCount", Int(1, ember::kEncounterSlotCount))},
                            Each({"SlotWidth", "SlotHeight", "Row", "Column"}, Byte())}),
            .defines = rows::kEnemyFormation};
}

// The enemy reference has no -1 beside it, so each step of a ladder must name an enemy, even one
// that is not meant to be reached.
Table Ladders() {
    return {.file = "tables/encounters/ladders.csv",
            .variable = "MasterData::EnemyLadders",
            .rowType = "EnemyLadderStep",
            .dimensions = {{"ladder", ember::kLadderCount}, {"step", ember::kLadderStepCount}},
            .fields = {One("Threshold", Byte()), One("Tier", Byte()), One("EnemyNumber", Ref(rows::kEnemy))}};
}

// The length of GroupChance follows the number of encounter groups, so one more group means one
// more chance in each of the eight rows.
Table LevelGains() {
    return {.file = "tables/encounters/level_gains.csv",
            .variable = "MasterData::LevelGainChances",
            .rowType = "LevelGainRow",
            .dimensions = {{"step", 8}},
            .fields = {One("GlobalChance", Byte()), List("GroupChance", ember::kEncounterGroupCount, Byte())}};
}

// Battles are numbered from 1, the third value of the dimension. The row ties together enemies,
// formations, battle events and battle maps, each defined by a table of its own, so renumbering
// any of those reaches into this one.
Table Battles() {
    // Two forms let -1 in, and they differ at 0. Int(1, 6).Or(kNone) takes -1 or 1 to 6 but not 0,
    // while Int(kNone, 100) takes 0 as well. Enemy references differ too: _enemies holds the
    // enemy's number and _reinforcements one more, so enemy 12 is 12 in the first and 13 in the
    // second. Short lists are filled up with -1.
    return {.file = "tables/encounters/battles.csv",
            .variable = "MasterData::BattleDefinitionTable",
            .rowType = "BattleDefinition",
            .dimensions = {{"battle", ember::kBattleDefinitionCount, 1}},
            .fields = {One("_id", Int()),
                       One("_leaderHpFactor", Int(1, 9)),
                       One("_followerHpFactor", Int(1, 9)),
                       Flags("_flags", 16),
                       One("_ladderRow", Int(1, ember::BattleDefinition::kDrawFromGroup).Or(kNone)),
                       One("_encounterGroup", Int(1, ember::kEncounterGroupCount).Or(kNone)),
                       One("_valueA", Int()),
                       One("_enemyCount", Int(1, 6).Or(kNone)),
                       List("_enemies", 6, Ref(rows::kEnemy)).PaddedWith(kNone),
                       One("_formation", RefPlusOne(rows::kEnemyFormation).Or(kNone)),
                       List("_valuesB", 3, Int()).PaddedWith(kNone),
                       List("_reinforcements", 5, RefPlusOne(rows::kEnemy)).PaddedWith(kNone),
                       One("_reinforcementCount", Int(kNone, ember::kEncounterSlotCount)),
                       One("_reinforcementChance", Int(kNone, 100)),
                       One("_battleEvent", Ref(rows::kBattleEvent).Or(kNone)),
                       One("_valueC", Int()),
                       One("_enemyStatBase", Int(kNone, 99)),
                       List("_slotPositions", 6, Byte().Or(kNone)).PaddedWith(kNone),
                       One("_battleMap", Ref(rows::kBattleMap).Or(kNone)),
                       One("_ruleRound", Byte().Or(kNone)),
                       One("_valueD", Int())},
            .defines = rows::kBattle};
}

// Nine events, numbered from 1; Battles refers to them, or holds -1 for none. Each has three
// options, and an option is a tuple of six values: a party action or -1, then five flags.
Table BattleEvents() {
    // A plain number limited to 0 and 1, shared by the five flags of an option.
    const Value flag = Int(0, 1);
    return {.file = "tables/encounters/battle_events.csv",
            .variable = "MasterData::BattleEventTable",
            .rowType = "BattleEventData",
            .dimensions = {{"event", 9, 1}},
            .fields = {One("_conditionType", Int(0, 3)), One("_chanceClass", Int(1, 5)),
                       Tuples("_options", 3, {Ref(rows::kPartyAction).Or(kNone), flag, flag, flag, flag, flag})},
            .defines = rows::kBattleEvent};
}

// Enemies. One file feeds the three tables that are indexed by enemy number.

Table PerEnemy(std::string variable, std::string rowType, std::vector<Field> fields) {
    // The three callers share this file and its dimension, so row n is the same enemy in each of
    // their tables. What the rows define is left unset here; Enemies adds it to its own table.
    return {.file = "tables/enemies/enemies.csv",
            .variable = std::move(variable),
            .rowType = std::move(rowType),
            .dimensions = {{"number", ember::kEnemyCount}},
            .fields = std::move(fields)};
}

// The main table of the three that read the enemies file. Its fields are put together from four
// groups, and the Join near the end decides their order, not the order in which the groups are
// declared here.
Table Enemies() {
    // One rule for both weapon slots, with -1 for an empty one.
    const Value weapon = Ref(rows::kWeapon).Or(kNone);
    const std::vector<Field> nature = {
        One("_orderInGroup", Int()),    One("_categoryBit1", Int(0, 20)), One("_categoryBit2", Int(0, 20)),
        One("_attribute", Int(0, 7)),   One("_traitBit1", Int(0, 5)),     One("_traitBit2", Int(0, 5)),
        One("_traitPreset", Int(0, 7)), One("_hp", Int(1, 99999)),        List("_stats", 7, Int(0, 99))};
    // _listRule takes 0 to 9 or the single value 31; 10 to 30 are refused.
    const std::vector<Field> behaviour = {One("_targetChance", Int(1, 4)),
                                          One("_actionListA", Ref(rows::kActionSet)),
                                          One("_actionListB", Ref(rows::kActionSet)),
                                          One("_listRule", Int(0, 9).Or(31)),
                                          One("_actionLevel", Int(0, 7)),
                                          One("_actsTwice", Bool())};
    // The guard is stored as its reference plus one, unlike the weapons and equipment, so the two
    // kinds of number must not be mixed. The first piece of equipment is required, while the
    // second may be -1.
    const std::vector<Field> gear = {One("_weapon0", weapon),
                                     One("_stealable0", Bool()),
                                     One("_weapon1", weapon),
                                     One("_stealable1", Bool()),
                                     One("_guardItem", RefPlusOne(rows::kGuard).Or(kNone)),
                                     One("_equipment0", Ref(rows::kEquipment)),
                                     One("_equipment1", Ref(rows::kEquipment).Or(kNone)),
                                     One("_rewardSet", Ref(rows::kSpoils))};
    const std::vector<Field> levels = Each({"_levelA", "_levelB", "_defence", "_level"}, Int(0, 50));
    // The levels are declared last but joined second, between nature and behaviour.
    Table table = PerEnemy("MasterData::EnemyTable", "EnemyData", Join({nature, levels, behaviour, gear}));
    // Set on this table and not in PerEnemy, so the enemy rows that other tables refer to are
    // defined once and not three times.
    table.defines = rows::kEnemy;
    return table;
}

// Enemies names two of these rows, one for each of its action lists. The _id can take 257 values,
// -1 and 0 to 255, fewer than the 286 rows, so it can't tell every row apart.
Table ActionSets() {
    return {.file = "tables/enemies/action_sets.csv",
            .variable = "MasterData::ValueRows",
            .rowType = "ValueRow",
            .dimensions = {{"", 286}},
            .fields = {One("_id", Byte().Or(kNone)), List("_slots", 8, Ref(rows::kEnemySkill))},
            .defines = rows::kActionSet,
            .keyColumn = "id"};
}

Table Spoils() {
    // Shared by the four drops. An item is stored as its id plus one, so item 0 becomes 1 and 0
    // stays free for a drop that names no item. The two hand values are accepted beside these.
    const Value drop = RefPlusOne(rows::kItem).Or(0).Or(ember::SpoilsRow::kDropHand0).Or(ember::SpoilsRow::kDropHand1);
    return {.file = "tables/enemies/spoils.csv",
            .variable = "MasterData::EnemySpoils",
            .rowType = "SpoilsRow",
            .dimensions = {{"row", 64}},
            .fields = Join({Each({"Drop0", "Drop1", "Drop2", "Drop3"}, drop), {One("RewardBase", Byte())}}),
            .defines = rows::kSpoils};
}

// Actions.

std::vector<Field> SkillFormula() {
    // Shared by ally and enemy skills. Party actions spell out their own version, which has no
    // _powerScale.
    return Join({Each({"_accuracy", "_power", "_powerScale", "_statScale", "_parameter"}, Byte()),
                 {Flags("_attributeFlags", 8)}});
}

// Shared by the ally skill, enemy skill and party action tables, so a change here reaches all
// three row types.
std::vector<Field> Targeting() {
    return Join({{One("_targetScope", Keyword({"default", "own", "opposing", "none", "self"})).As("TargetScope{{}}"),
                  One("_area", Keyword({"single", "lineA", "lineB", "side"})).As("ActionArea{{}}")},
                 Each({"_autoTarget", "_userStateFlag", "_roundStartCommit"}, Bool())});
}

// Takes as parameters the two rules in which the skill tables differ. Ally skills accept action
// kinds 0 to 51 or 255 and a cost of -1; enemy skills accept 0 to 52 and no -1. The one cost rule
// goes to both _costA and _costB.
std::vector<Field> SkillRules(const Value& actionKind, const Value& cost) {
    return {One("_procScaleHigh", Bool()),
            One("_procScaleLow", Bool()),
            One("_conditionNumber", Int(0, 6)),
            One("_actionKind", actionKind),
            One("_fieldEffect", Int(0, 8)),
            Flags("_optionFlags", 5),
            One("_orderRule", Int(0, 3)),
            One("_category", Int(0, 13)),
            One("_levelValueKind", Int(0, 15)),
            One("_costA", cost),
            One("_costB", cost),
            One("_resolverFlag", Bool())};
}

Table AllySkills() {
    // Weapons, recovery items, enemy skills and the learning tables refer to these rows, and the
    // aptitude table has one row for each of the same ids, so moving a skill to another id touches
    // them all.
    return {.file = "tables/actions/ally_skills.csv",
            .variable = "MasterData::AllySkills",
            .rowType = "AllySkillRow",
            .dimensions = {{"id", ember::kAllySkillCount}},
            .fields = Join({{One("_skillType", Int(kNone, 17))},
                            SkillFormula(),
                            Targeting(),
                            Each({"_spareFlag", "_stepFlagA", "_stepFlagB", "_stepFlagC"}, Bool()),
                            SkillRules(Int(0, kLastActionKind).Or(kNoActionKind), Byte().Or(kNone))}),
            .defines = rows::kAllySkill,
            .messages = {MessageCategory::Skill, MessageCategory::SkillInfo}};
}

Table EnemySkills() {
    // Not the same layout as an ally skill: there is no _skillType, and the flag beside the three
    // step flags comes after them instead of before. _learnableSkill holds the ally skill plus
    // one, so ally skill 0 is stored as 1, and 0 names none.
    return {.file = "tables/actions/enemy_skills.csv",
            .variable = "MasterData::EnemySkills",
            .rowType = "EnemySkillRow",
            .dimensions = {{"id", ember::kEnemySkillCount}},
            .fields = Join({SkillFormula(),
                            Targeting(),
                            Each({"_stepFlagA", "_stepFlagB", "_stepFlagC", "_reservedFlag"}, Bool()),
                            SkillRules(Int(0, kLastActionKind + 1), Byte()),
                            {One("_aiTargetRule", Int(0, 6))},
                            {One("_learnableSkill", RefPlusOne(rows::kAllySkill).Or(0))}}),
            .defines = rows::kEnemySkill};
}

Table PartyActions() {
    // One rule for four lists: the roles by position and by member, and the needs by weapon group
    // and by school.
    const Value role = Int(0, 2);
    // Close to SkillRules but not interchangeable with it: there is one _partyCost in place of two
    // costs, and four option flags in place of five. The two _procScale flags are added in the
    // table below.
    const std::vector<Field> rules = {One("_conditionNumber", Int(0, 6)),
                                      Flags("_optionFlags", 4),
                                      One("_actionKind", Int(0, kLastActionKind + 1)),
                                      One("_fieldEffect", Int(0, 8)),
                                      One("_levelValueKind", Int(0, 15)),
                                      One("_partyCost", Byte()),
                                      List("_positionRoles", 5, role),
                                      List("_memberRoles", 5, role),
                                      Flags("_extraFlags", 2),
                                      List("_weaponGroupNeeds", 8, role),
                                      List("_schoolNeeds", 6, role),
                                      Flags("_selectionFlags", 2),
                                      One("_chanceRate", Real()),
                                      One("_rateFlag", Int(0, 1)),
                                      One("_needsWeaponTest", Bool()),
                                      One("_needsSchoolTest", Bool())};
    return {.file = "tables/actions/party_actions.csv",
            .variable = "MasterData::PartyActions",
            .rowType = "PartyActionRow",
            .dimensions = {{"id", ember::kPartyActionCount}},
            .fields = Join({Each({"_accuracy", "_power", "_statScale", "_parameter"}, Byte()),
                            {Flags("_attributeFlags", 8), Flags("_partyFlags", 8)},
                            Targeting(),
                            Each({"_stepFlagA", "_stepFlagB", "_stepFlagC", "_procScaleHigh", "_procScaleLow"}, Bool()),
                            rules}),
            .defines = rows::kPartyAction,
            .messages = {MessageCategory::PartyAction}};
}

Table Effects() {
    // Effects are numbered 1 to 48, with no row for 0. The spare fields stand between the others,
    // so they belong to the row's layout like the rest.
    return {.file = "tables/actions/effects.csv",
            .variable = "MasterData::ActionEffectTable",
            .rowType = "ActionEffectRow",
            .dimensions = {{"effect", 48, 1}},
            .fields = Join({{Flags("_maskFlags", 19), Flags("_conditionRequests", 10)},
                            Each({"_spareRequest1", "_announceOnly", "_spareRequest2", "_markActor"}, Bool()),
                            {List("_statModifiers", 8, Byte()), List("_statBonuses", 4, Byte())},
                            {One("_spareValue", Int())}})};
}

Table EnemyCombos() {
    // A combo hangs from an enemy skill and holds up to four more. With two steps, the list ends
    // in -1, -1. The 18 rows are counted by place, as the dimension names no column.
    return {
        .file = "tables/actions/enemy_combos.csv",
        .variable = "MasterData::EnemyComboTable",
        .rowType = "EnemyComboRow",
        .dimensions = {{"", 18}},
        .fields = {One("_id", Ref(rows::kEnemySkill)), List("_steps", 4, Ref(rows::kEnemySkill)).PaddedWith(kNone)}};
}

// The party's formations.

Table Formations() {
    // Each position is a tuple of three numbers: 0 to 8, 0 to 6, and 0 to the total weight.
    // Positions left unfilled hold -1. The numbers are handed to ElementRates::Loaded, which is
    // why PlanMasterTables puts the battle tables first.
    const Field positions = Tuples("_positions", ember::kFormationPositionCount,
                                   {Int(0, 8), Int(0, 6), Int(0, ember::ElementRates::kTotalWeight)});
    // Commands are party actions stored as the reference plus one, up to 14 of them, with -1 after
    // the last. _actionEntry accepts both 0 and -1 beside such a reference, so code that reads it
    // has two values that name no action.
    return {.file = "tables/party/formations.csv",
            .variable = "MasterData::FormationTable",
            .rowType = "FormationData",
            .dimensions = {{"formation", ember::kFormationCount}},
            .fields = {positions.PaddedWith(kNone).As("ElementRates::Loaded({})"), One("_specialFlag", Int(kNone, 3)),
                       One("_levelFactor", Int(kNone, 2)),
                       List("_commandIds", 14, RefPlusOne(rows::kPartyAction)).PaddedWith(kNone),
                       One("_actionEntry", RefPlusOne(rows::kPartyAction).Or(0).Or(kNone))},
            .defines = rows::kFormation,
            .messages = {MessageCategory::Formation, MessageCategory::FormationInfo}};
}

Table FormationGrid() {
    // Has one position more for each formation than the _positions list of the Formations table,
    // so the two can't share a loop bound. The tiles are bytes with no -1, so each cell needs both
    // coordinates.
    return {.file = "tables/party/formation_grid.csv",
            .variable = "MasterData::FormationGrid",
            .rowType = "FormationCell",
            .dimensions = {{"formation", ember::kFormationCount}, {"position", ember::kFormationPositionCount + 1}},
            .fields = Each({"_tileX", "_tileY"}, Byte())};
}

// Items.

Table Catalog() {
    // Defines the item rows that Spoils and Equipment refer to. The messages tied to it here are
    // the descriptions; the items' names come from the name lists in PlanMasterTables.
    return {.file = "tables/items/catalog.csv",
            .variable = "MasterData::ItemCatalog",
            .rowType = "ItemCatalogEntry",
            .dimensions = {{"id", kItemCount}},
            .fields = {One("_category", Int(1, 5).Or(kNone)), One("_price", Int(1, 99999))},
            .defines = rows::kItem,
            .messages = {MessageCategory::ItemInfo}};
}

Table RecoveryItems() {
    // Covers the first eight item ids; the weapons follow at 8. Each row names an ally skill as
    // its effect, and has no -1 to leave it out.
    return {.file = "tables/items/recovery.csv",
            .variable = "MasterData::RecoveryItems",
            .rowType = "RecoveryItemRow",
            .dimensions = {{"id", 8}},
            .fields = {One("Id", Int(0, 7)), One("ItemKind", Int(8, 12)), One("EffectSkill", Ref(rows::kAllySkill)),
                       One("Amount", Byte()), Flags("CureFlags", 6), One("Reserved", Int())}};
}

Table Weapons() {
    // 72 ids starting at 8, so 8 to 79, right before the guards. The two granted actions hold an
    // ally skill plus one, or 0 for none.
    return {.file = "tables/items/weapons.csv",
            .variable = "MasterData::WeaponTable",
            .rowType = "WeaponData",
            .dimensions = {{"id", 72, 8}},
            .fields = Join({{One("_id", Int()), One("_kind", Int(1, 25)), One("_fixed", Bool()), One("_power", Byte())},
                            Each({"_grantedAction1", "_grantedAction2"}, RefPlusOne(rows::kAllySkill).Or(0)),
                            {One("_secondValue", Byte())},
                            Each({"_extraFlag1", "_extraFlag2", "_noLearning"}, Bool())}),
            .defines = rows::kWeapon};
}

Table Guards() {
    // 16 ids starting at 80, so 80 to 95. Enemies refers to these rows with one added.
    return {.file = "tables/items/guards.csv",
            .variable = "MasterData::GuardTable",
            .rowType = "GuardData",
            .dimensions = {{"id", 16, 80}},
            .fields = {One("_id", Int()), One("_kind", Int(12, 15)), One("_fixed", Bool()), One("_guardValueA", Byte()),
                       One("_guardFlag", Bool()), One("_guardValueB", Byte()), Flags("_attributes", 8),
                       One("_listedValue", Byte()), One("_extraFlag", Bool())},
            .defines = rows::kGuard};
}

Table Equipment() {
    // The 132 rows are counted by place, not by item id as weapons and guards are; _id names the
    // item instead. The value of _attribute replaces the inner {}, so 3 becomes {._value = 3}.
    return {.file = "tables/items/equipment.csv",
            .variable = "MasterData::EquipmentTable",
            .rowType = "MasterRow132",
            .dimensions = {{"", 132}},
            .fields = Join({{One("_id", Ref(rows::kItem)), One("_kind", Int(1, 9)), One("_locked", Bool())},
                            Each({"_listedValue1", "_listedValue2"}, Byte()),
                            {List("_combatValues", 8, Byte()), Flags("_protectionFlags", 8), Flags("_traitFlags", 6),
                             One("_attribute", Int(0, 7)).As("{._value = {}}"), List("_statBonuses", 7, Byte()),
                             One("_extraValue", Byte())},
                            Each({"_flagA", "_flagB", "_flagC"}, Bool())}),
            .defines = rows::kEquipment,
            .keyColumn = "id"};
}

Table UsableItems() {
    // 32 ids starting at 224, so the last is 255, the highest item id. If kItemCount changed, this
    // range would not follow it by itself.
    return {.file = "tables/items/usable.csv",
            .variable = "MasterData::ItemTable",
            .rowType = "ItemData",
            .dimensions = {{"id", 32, 224}},
            .fields = Join({{One("_id", Int())},
                            Each({"_usableInMenu", "_extraFlag"}, Bool()),
                            {One("_scope", Int(0, 2))},
                            Each({"_restoresLife", "_restoresPointsB", "_restoresPointsA"}, Bool()),
                            {One("_amount", Byte())}})};
}

// The tables of a column or two, each as file, variable, row type, dimensions and fields.

std::vector<Table> GrowthTables() {
    using ember::kGrowthKindCount;
    // The values go by position, and the file, variable and row type are all strings, so two of
    // them swapped would still compile. Level values have 51 rows because levels run from 0 to 50,
    // the same range that Enemies allows. The learning tables hold pairs of an action and a byte,
    // up to 20 for a skill and 5 for a formation, with -1 after the last pair.
    return {
        {"tables/growth/bonuses.csv",
         "MasterData::GrowthBonuses",
         "GrowthValues",
         {{"character", 42}},
         {List("_bonuses", kGrowthKindCount, Int(-10, 10))}},
        {"tables/growth/orders.csv",
         "MasterData::GrowthOrders",
         "GrowthOrder",
         {{"order", 8, 1}},
         {List("_kinds", kGrowthKindCount, Int(0, kGrowthKindCount - 1))}},
        {"tables/growth/level_values.csv",
         "MasterData::LevelValueTable",
         "LevelValues",
         {{"level", 51}},
         {Whole(List("values", 15, Byte()))}},
        {"tables/growth/aptitudes.csv",
         "MasterData::SkillAptitudeTable",
         "SkillAptitudeRow",
         {{"skill", ember::kAllySkillCount}},
         {Flags("_aptitude", 16)}},
        {"tables/growth/action_learning.csv",
         "MasterData::ActionLearningTable",
         "ActionLearningRow",
         {{"", 67}},
         {One("_id", Ref(rows::kAllySkill)),
          Tuples("_candidates", 20, {Ref(rows::kAllySkill), Byte()}).PaddedWith(kNone)}},
        {"tables/growth/formation_learning.csv",
         "MasterData::FormationLearningTable",
         "FormationLearningRow",
         {{"formation", 11}},
         {Tuples("_candidates", 5, {Ref(rows::kPartyAction), Byte()}).PaddedWith(kNone)}},
        {"tables/growth/observed_learning.csv",
         "MasterData::ObservedSkillTable",
         "ObservedSkillRow",
         {{"", 45}},
         {One("_id", Ref(rows::kEnemySkill)), One("_learnedAction", Ref(rows::kAllySkill)),
          One("_difficulty", Byte())}},
    };
}

std::vector<Table> SpareTables() {
    // Used by both modifier tables, A and B, so a wider range here widens both.
    const std::vector<Field> modifiers = {List("_stats", 7, Int(-3, 3)), One("_hp", Int(-15, 15))};
    // A row of the first table is a bare string_view with no members, so Whole makes the one field
    // stand for the entire row. Its 257 numbers run from 0 to 256.
    return {
        {"tables/spare/texts.csv",
         "MasterData::TextList",
         "std::string_view",
         {{"number", 257}},
         {Whole(One("text", Text()))}},
        {"tables/spare/id_lists.csv",
         "MasterData::SixIdRows",
         "SixIdRow",
         {{"row", 15}},
         {List("_ids", 6, Byte()).PaddedWith(kNone)}},
        {"tables/spare/modifiers_a.csv", "MasterData::ModifierSetsA", "ModifierRow", {{"row", 5}}, modifiers},
        {"tables/spare/modifiers_b.csv", "MasterData::ModifierSetsB", "ModifierRow", {{"row", 9}}, modifiers},
    };
}

// Builds the path and the variable from short names: position_rates and _profileTableA give
// tables/battle/position_rates.csv and BattleStaticTables::_profileTableA. It sets a single
// dimension, so a table with two has to add the second afterwards.
Table BattleTable(const std::string& file, const std::string& member, std::string rowType, Dimension dimension,
                  std::vector<Field> fields) {
    return {.file = "tables/battle/" + file + ".csv",
            .variable = "BattleStaticTables::" + member,
            .rowType = std::move(rowType),
            .dimensions = {std::move(dimension)},
            .fields = std::move(fields)};
}

std::vector<Table> BattleTables() {
    // Makes the field list of a table whose row is one value read from one named column, such as a
    // float or an int.
    const auto column = [](const char* name, const Value& value) { return std::vector{Whole(One(name, value))}; };
    // Kept in a variable because it needs a row definition and a key column, which BattleTable has
    // no parameters for. Battles refers to these rows through _battleMap.
    Table backgrounds = BattleTable("backgrounds", "_presetNames", "PresetNameRow", {"", 41},
                                    {One("_key", Int()), One("_name", Text())});
    backgrounds.defines = rows::kBattleMap;
    backgrounds.keyColumn = "key";
    Table banners =
        BattleTable("duel_banners", "_scriptedTexts", "std::string_view", {"step", 6}, column("text", Text()));
    // Added after step, so the table is six steps of two languages each, 12 texts in all.
    banners.dimensions.push_back({"language", 2});
    // The three position_rates tables read the same file, each taking its own column. The growth
    // chances start at a difference of -10 and end at 10, which makes 21 rows with 0 in the
    // middle. The formation power and layout order are written out because their variables belong
    // to MasterData, while BattleTable puts BattleStaticTables in front of the name. A leader
    // order lists up to five members, numbered 0 to 4, with -1 for the places left over.
    return {
        BattleTable("position_rates", "_profileTableA", "float", {"kind", 9}, column("rateA", Real())),
        BattleTable("position_rates", "_profileTableB", "float", {"kind", 9}, column("rateB", Real())),
        BattleTable("position_rates", "_profileTableC", "float", {"kind", 9}, column("rateC", Real())),
        BattleTable("position_bonuses", "_profileTableD", "int", {"bonus", 7}, column("speed", Int())),
        BattleTable("growth_chances", "_levelDiffTable", "int", {"difference", 21, -10}, column("chance", Byte())),
        BattleTable("starting_skills", "_progressDefaultsA", "int", {"", 16}, column("skill", Ref(rows::kAllySkill))),
        BattleTable("starting_party_actions", "_progressDefaultsB", "int", {"", 12},
                    column("action", Ref(rows::kPartyAction))),
        BattleTable(
            "signature_actions", "_actionKeyTable", "ActionKeyRow", {"", 14},
            {One("_key", Ref(rows::kEnemy)).From("enemy"), One("_actionId", Ref(rows::kEnemySkill)).From("skill")}),
        {.file = "tables/battle/formation_power.csv",
         .variable = "MasterData::FormationPower",
         .rowType = "FormationPowerRow",
         .dimensions = {{"level", 51}},
         .fields = column("power", Int(0, 999))},
        {.file = "tables/battle/layout_order.csv",
         .variable = "MasterData::LayoutOrder",
         .rowType = "CheckedArray<int, 5>",
         .dimensions = {{"layout", 32}},
         .fields = {Whole(List("keys", 5, Int(0, 9)))}},
        BattleTable("marked_skills", "_specialSkills", "int", {"", 23}, column("kind", Int(0, 51))),
        BattleTable("leader_order", "_formationOrder", "CheckedArray<int, 5>", {"formation", 11},
                    {Whole(List("members", 5, Int(0, 4)).PaddedWith(kNone))}),
        backgrounds,
        banners,
        BattleTable("preset_parties", "_presetParties", "PresetPartyRow", {"table", 19},
                    {List("_members", 6, Byte()), List("_formationSlots", 6, Byte())}),
    };
}

std::vector<Table> MainTables() {
    // The order does not follow the references: Leaders names enemies, whose table comes later.
    // The enemy sizes and placement rules are declared right here, and a placement rule is a bare
    // int from -1 to 22 for each enemy.
    return {Leaders(),
            EnemyFormations(),
            Ladders(),
            LevelGains(),
            Battles(),
            BattleEvents(),
            Enemies(),
            PerEnemy("MasterData::EnemySizes", "EnemySize", Each({"Width", "Height"}, Int(1, 20))),
            PerEnemy("MasterData::EnemyPlacementRules", "int", {Whole(One("placementRule", Int(kNone, 22)))}),
            ActionSets(),
            Spoils(),
            AllySkills(),
            EnemySkills(),
            PartyActions(),
            Effects(),
            EnemyCombos(),
            Formations(),
            FormationGrid(),
            Catalog(),
            RecoveryItems(),
            Weapons(),
            Guards(),
            Equipment(),
            UsableItems()};
}

}  // namespace

// Collects the tables of the four groups and the name lists into one TableFile for PlanTableFile.
// A new table takes part once one of the four group functions returns it.
void PlanMasterTables(Builder& builder) {
    TableFile file{.name = "master_tables.cpp", .headers = {"data/master/master_data.h"}};
    // The battle tables come first: the formations are computed from their rates.
    for (const std::vector<Table>& group : {BattleTables(), MainTables(), GrowthTables(), SpareTables()}) {
        // Appending keeps the order of the groups, so the battle tables stay ahead of Formations,
        // which is in the second group.
        file.tables.insert(file.tables.end(), group.begin(), group.end());
    }
    // These names are taken by message category and language instead of from a table's column. The
    // counts must stay in step with the tables indexed by the same numbers: enemies, items and
    // enemy skills share their constants, and the 42 characters match the rows of the growth
    // bonuses.
    file.nameLists = {
        {"MasterData::EnemyNamesPrimary", MessageCategory::Enemy, kJapanese, ember::kEnemyCount},
        {"MasterData::EnemyNamesSecondary", MessageCategory::Enemy, kEnglish, ember::kEnemyCount},
        {"MasterData::ItemNames", MessageCategory::Item, kJapanese, kItemCount},
        {"MasterData::EnemySkillNames", MessageCategory::EnemySkill, kJapanese, ember::kEnemySkillCount},
        {"MasterData::CharacterTexts", MessageCategory::Character, kJapanese, 42},
    };
    PlanTableFile(builder, file);
}

}  // namespace content
