// The characters' starting rows, the tables of the hero set-up, and the skills' names and animations.

#include "content/formats.h"
#include "content/tables.h"
#include "data/characters/character_ids.h"
#include "data/characters/new_game_setup.h"
#include "data/master/id_name_table.h"

namespace content {
namespace {

using namespace schema;
using ember::MessageCategory;
using ember::NewGameSetup;

constexpr int kNone = -1;

Field Stats(std::string member, int least) {
    return List(std::move(member), 7, Int(least, 99));
}

Field Levels(std::string member, int count) {
    return List(std::move(member), count, Int(0, 50));
}

Field Slots(std::string member, int count, const Value& value) {
    return List(std::move(member), count, value.Or(kNone)).PaddedWith(kNone);
}

Table Characters() {
    const Value item = Ref(rows::kItem);
    const Value skill = Ref(rows::kAllySkill);
    return {.file = "tables/characters/characters.csv",
            .variable = "CharacterMasterTable::Rows",
            .rowType = "CharacterMasterRow",
            .dimensions = {{"id", ember::kCharacterCount}},
            .fields = {One("_id", Int()),
                       One("_name", Text()),
                       One("_personNo", Int(1, 27)),
                       One("_kindBits", Int(0, 3)),
                       One("_kindNo", Int(0, 4)),
                       One("_choiceA", Int(1, NewGameSetup::kChoiceACount)),
                       One("_choiceB", Int(1, NewGameSetup::kChoiceBCount)),
                       One("_spellKind", Int(1, 6)),
                       One("_paramA", Int()),
                       One("_heroChoiceValue", Int(1, 16)),
                       One("_level", Int()),
                       One("_gauge1", Int(1, 999)),
                       One("_gauge2", Int(0, 99)),
                       Stats("_stats", 0),
                       Levels("_levelsA", 5),
                       Levels("_levelsB", 6),
                       One("_gauge1Grows", Bool()),
                       Flags("_levelAGrows", 5),
                       Flags("_levelBGrows", 6),
                       One("_formationNo", Int(0, 31).Or(kNone)),
                       Slots("_equipA", 4, item),
                       Slots("_equipB", 4, item),
                       One("_extraEquip", item.Or(kNone)),
                       Slots("_skillsA", 3, skill),
                       Slots("_skillsB", 6, skill),
                       One("_extraParam", Int())},
            .messages = {MessageCategory::Character}};
}

Table StartTemplates() {
    return {.file = "tables/characters/start_templates.csv",
            .variable = "StartTemplateTable::Templates",
            .rowType = "StartTemplate",
            .dimensions = {{"cell", ember::kHeroCount}},
            .fields = {One("Gauge1", Int(1, 999)), One("Gauge2", Int(1, 99)), Stats("Stats", 0), Levels("LevelsA", 5)}};
}

Table Bonuses(std::string file, std::string variable, int count) {
    return {.file = std::move(file),
            .variable = std::move(variable),
            .rowType = "ChoiceBonus",
            .dimensions = {{"choice", count}},
            .fields = {One("gauge1", Int()), Stats("stats", -99)}};
}

std::vector<Table> CharacterTables() {
    const std::string weapons = "tables/characters/favourite_weapons.csv";
    return {Characters(),
            StartTemplates(),
            Bonuses("tables/characters/birth_signs.csv", "NewGameSetup::ChoiceABonus", NewGameSetup::kChoiceACount),
            Bonuses(weapons, "NewGameSetup::ChoiceBBonus", NewGameSetup::kChoiceBCount),
            {.file = weapons,
             .variable = "NewGameSetup::ChoiceBEquip",
             .rowType = "int",
             .dimensions = {{"choice", NewGameSetup::kChoiceBCount}},
             .fields = {Whole(One("weapon", Int(0, 95)))}},
            {.file = "tables/characters/hero_learners.csv",
             .variable = "NewGameSetup::ChoiceBHeroValue",
             .rowType = "CheckedArray<int, NewGameSetup::kChoiceBCount>",
             .dimensions = {{"hero", ember::kHeroCount}},
             .fields = {Whole(List("learners", NewGameSetup::kChoiceBCount, Int(1, 16)))}}};
}

/// `table` names a class that has `Rows`, `JapaneseNames` and `EnglishNames`.
void AddSkillTable(TableFile& file, const std::string& table, std::string source, MessageCategory names, int count) {
    using ember::SkillAnimationRow;
    const Field animations = List("animations", SkillAnimationRow::kMaxAnimations, Int(kNone, 255));
    file.tables.push_back(
        {.file = std::move(source),
         .variable = table + "::Rows",
         .rowType = "SkillAnimationRow",
         .dimensions = {{"skill", count}},
         .fields = {One("namedLanguages", Int(0, 2)), animations.PaddedWith(SkillAnimationRow::kEnd).AtLeast(1)}});
    file.nameLists.push_back({table + "::JapaneseNames", names, 0, count});
    file.nameLists.push_back({table + "::EnglishNames", names, 1, count});
}

}  // namespace

void PlanCharacterTables(Builder& builder) {
    PlanTableFile(builder, {.name = "character_tables.cpp",
                            .headers = {"data/characters/character_master_table.h", "data/characters/new_game_setup.h"},
                            .tables = CharacterTables()});

    TableFile skills{.name = "skill_name_tables.cpp", .headers = {"data/master/id_name_table.h"}};
    AddSkillTable(skills, "IdNameTable", "tables/actions/ally_skill_animations.csv", MessageCategory::Skill,
                  ember::IdNameTable::kCount);
    AddSkillTable(skills, "IdNameTable2", "tables/actions/enemy_skill_animations.csv", MessageCategory::EnemySkill,
                  ember::IdNameTable2::kCount);
    PlanTableFile(builder, skills);
}

}  // namespace content
