/*
 * Works the player's new-game choices into the hero's record, and takes them back when the player
 * chooses again. `ApplyChoices` reads the template index kept here and the two choices in the
 * progress record, so these have to be set first. The `applied` flag, shared by the methods,
 * decides whether levels are started afresh or kept from an earlier play-through.
 */
#include "data/characters/new_game_setup.h"

#include "core/game_main.h"
#include "data/characters/character_master_table.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

/// The weapon family of each favourite weapon; the choice after these is spells.
constexpr int kFamilyOfWeapon[] = {0, 0, 1, 1, 2, 2, 3, 4};
constexpr int kStartingSpellPoints = 5;

bool applied = false;
int templateIndex = 0;

int Hero() {
    return GameMain::Progress()._members[0];
}

// Sets values outright, with each gauge full, and so also clears bonuses added earlier.
void SetBody(int hero, int gauge1, int gauge2, const std::array<int, CharacterRecord::kStatCount>& stats) {
    CharacterArray& characters = GameMain::Characters();
    CharacterRecord::SetGauge1(hero, characters, gauge1, gauge1);
    CharacterRecord::SetGauge2(hero, characters, gauge2, gauge2);
    CharacterRecord::SetStats(hero, characters, stats);
}

// Adds to what is there, so each round of choices needs a `SetBody` before it.
void AddBonus(CharacterRecord& record, const ChoiceBonus& bonus) {
    record.Gauge1Current += bonus.gauge1;
    record.Gauge1Max += bonus.gauge1;
    for (int stat = 0; stat < CharacterRecord::kStatCount; ++stat) {
        record.Stat(stat) += bonus.stats[stat];
    }
}

/// A level that has already moved away from the master row's is not raised again.
void FavourWeapon(CharacterRecord& record, const CharacterMasterRow& row, int family) {
    // With a level of 1 in both, the first call makes the record's 2; a second call sees 2 against
    // 1 and leaves it.
    if (record.LevelA(family) == row._levelsA[family]) {
        ++record.LevelA(family);
    }
}

}  // namespace

void NewGameSetup::FavourSpells(CharacterRecord& record, int spellKind) {
    if (CharacterRecord::MaxOf(record.LevelsB()) > 0) {
        return;
    }
    // A kind that names no school raises none, but the hero still starts with spell points.
    if (spellKind >= 1 && spellKind <= CharacterRecord::kLevelBCount) {
        // Kinds count from 1 and schools from 0: kind 3 raises level 2.
        ++record.LevelB(spellKind - 1);
    }
    // A hero with a maximum already keeps it; only 0 becomes 5 of 5.
    if (record.Gauge4Max == 0) {
        record.Gauge4Current = kStartingSpellPoints;
        record.Gauge4Max = kStartingSpellPoints;
    }
}

bool NewGameSetup::IsApplied() {
    return applied;
}

void NewGameSetup::SetApplied(bool isApplied) {
    applied = isApplied;
}

int NewGameSetup::GetTemplateIndex() {
    return templateIndex;
}

// Has to be a valid index of the template table by the time `ApplyChoices` reads it.
void NewGameSetup::SetTemplateIndex(int index) {
    templateIndex = index;
}

std::span<const StartTemplate> NewGameSetup::GetTemplates() {
    return StartTemplateTable::Templates;
}

void NewGameSetup::ApplyChoices() {
    const int hero = Hero();
    const int sign = GameMain::Progress()._profileA;
    const int weapon = GameMain::Progress()._profileB;
    const StartTemplate& start = StartTemplateTable::Templates[templateIndex];
    const CharacterMasterRow& row = CharacterMasterTable::Rows[hero];
    CharacterArray& characters = GameMain::Characters();
    CharacterRecord& record = characters[hero];

    // The body comes first because it overwrites: a first gauge of 20 with bonuses of 3 and 2 ends
    // at 25 of 25.
    SetBody(hero, start.Gauge1, start.Gauge2, start.Stats);
    AddBonus(record, ChoiceABonus[sign]);
    // The progress record counts choices from 0, the character record from 1.
    record.ChoiceA = sign + 1;
    AddBonus(record, ChoiceBBonus[weapon]);
    record.ChoiceB = weapon + 1;
    record.HeroChoiceValue = ChoiceBHeroValue[hero][weapon];
    record.EquipA2 = ChoiceBEquip[weapon];

    // Clearing the schools and the fourth gauge matters for `FavourSpells` below, which does
    // nothing for a hero with a school level and gives points only to an empty gauge.
    if (!applied) {
        CharacterRecord::SetLevelsA(hero, characters, start.LevelsA);
        CharacterRecord::SetLevelsB(hero, characters, {});
        CharacterRecord::SetGauge4(hero, characters, 0, 0);
    }
    // Choices 0-7 have a family, such as 6 with family 3; choice 8 lies past the table and means
    // spells.
    if (HasIndex(kFamilyOfWeapon, weapon)) {
        FavourWeapon(record, row, kFamilyOfWeapon[weapon]);
    } else {
        FavourSpells(record, row._spellKind);
    }
    // Waits until the stats have their bonuses. A hero carried over keeps the third gauge as it
    // is.
    if (!applied) {
        record.DeriveGauge3();
    }
}

// Levels and gauges stay untouched. Setting `applied` at the end makes later calls of
// `ApplyChoices` and `RefreshHeroFromMaster` keep the levels too.
void NewGameSetup::CopyMasterCore() {
    // A record that nobody leads has no hero whose start could be copied; the hero chosen next is set up in full.
    if (!HasIndex(CharacterMasterTable::Rows, Hero())) {
        return;
    }
    const CharacterMasterRow& row = CharacterMasterTable::Rows[Hero()];
    CharacterRecord& record = GameMain::Character(row._id);
    record.HeroChoiceValue = row._heroChoiceValue;
    CharacterRecord::SetStats(row._id, GameMain::Characters(), row._stats);
    record.ChoiceA = row._choiceA;
    record.ChoiceB = row._choiceB;
    applied = true;
}

void NewGameSetup::RefreshHeroFromMaster() {
    const int hero = Hero();
    CharacterArray& characters = GameMain::Characters();
    // A new hero is simply set up again; one carried over gets back only body, hand equipment and
    // choices, because a full set-up would wipe the earned levels.
    if (!applied) {
        CharacterRecord::InitFromMaster(hero, characters);
        return;
    }
    const CharacterMasterRow& row = CharacterMasterTable::Rows[hero];
    SetBody(hero, row._gauge1, row._gauge2, row._stats);
    CharacterRecord::SetEquipA(hero, characters, row._equipA);
    characters[hero].ChoiceA = row._choiceA;
    characters[hero].ChoiceB = row._choiceB;
}

}  // namespace ember
