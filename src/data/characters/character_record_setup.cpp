/*
 * Builds character records from the master table, either one at a time or for the whole cast. A
 * set-up first blanks the record, then takes over identity, abilities and equipment, and last adds
 * the few values that have no column. The steps share one record inside the array and must keep
 * this order, since blanking wipes what was written before it and several fields are copied from
 * others set just above them.
 */
#include <algorithm>

#include "core/game_main.h"
#include "data/characters/character_master_table.h"
#include "data/characters/character_record.h"
#include "script/event/event_script_engine.h"

namespace ember {
namespace {

/// The figure that all guests wear.
constexpr int kGuestFigure = 18;
/// The one character whose extra piece of equipment is held, not worn.
constexpr int kHeldExtraCharacter = 17;

/// The few characters who start with a value that the master rows have no column for.
struct Peculiarity {
    int character;
    int CharacterRecord::*field;
    int value;
};

// A character may stand in several rows, as 29 does.
constexpr Peculiarity kPeculiarities[] = {
    {5, &CharacterRecord::Misc19, 5},   {13, &CharacterRecord::Misc38, 5},  {14, &CharacterRecord::Misc38, 5},
    {20, &CharacterRecord::Misc38, 11}, {29, &CharacterRecord::Misc38, 11}, {29, &CharacterRecord::Misc39, 4},
    {31, &CharacterRecord::Misc39, 4},  {16, &CharacterRecord::Misc39, 2},  {41, &CharacterRecord::Misc39, 2},
    {24, &CharacterRecord::Misc39, 1},  {8, &CharacterRecord::Misc39, 7},
};

// Names are resolved through the event engine, which therefore has to be usable before any set-up
// runs; guests skip it.
int FigureOf(const CharacterMasterRow& row) {
    if (IsGuest(row._id)) {
        return kGuestFigure;
    }
    return GameMain::Events().ResolveResourceName(row._name);
}

// Level and hero choice value are stored twice, so that the starting number survives when the
// current one changes.
void TakeIdentity(CharacterRecord& record, const CharacterMasterRow& row) {
    record.CharacterId = row._id;
    record.Name = row._name;
    record.ResourceIndex = FigureOf(row);
    record.Level = row._level;
    record.InitialLevel = row._level;
    record.PersonNo = row._personNo;
    record.KindNo = row._kindNo;
    record.FormationNo = row._formationNo;
    record.ChoiceA = row._choiceA;
    record.ChoiceB = row._choiceB;
    record.ParamA = row._paramA;
    record.HeroChoiceValue = row._heroChoiceValue;
    record.InitialHeroChoiceValue = row._heroChoiceValue;
    record.ExtraParam = row._extraParam;
}

void TakeAbilities(int index, CharacterArray& characters, const CharacterMasterRow& row) {
    CharacterRecord::SetGauge1(index, characters, row._gauge1, row._gauge1);
    CharacterRecord::SetGauge2(index, characters, row._gauge2, row._gauge2);
    CharacterRecord::SetStats(index, characters, row._stats);
    CharacterRecord::SetLevelsA(index, characters, row._levelsA);
    CharacterRecord::SetLevelsB(index, characters, row._levelsB);

    CharacterRecord& record = characters[index];
    // Copied from the record, so `SetStats` has to come first.
    for (int stat = 0; stat < CharacterRecord::kStatCount; ++stat) {
        record.BaseStat(stat) = record.Stat(stat);
    }
    // Both take no arguments: what they derive from must already be in the record.
    record.DeriveGauge3();
    record.DeriveGauge4();
    // The copies below write only as many places as the row has; the fill makes any places after
    // them empty.
    record.ListA.fill(kNoSkill);
    record.ListB.fill(kNoSkill);
    std::ranges::copy(row._skillsA, record.ListA.begin());
    std::ranges::copy(row._skillsB, record.ListB.begin());
}

void TakeEquipment(int index, CharacterArray& characters, const CharacterMasterRow& row) {
    CharacterRecord::SetEquipA(index, characters, row._equipA);
    CharacterRecord::SetEquipB(index, characters, row._equipB);

    CharacterRecord& record = characters[index];
    // These remember the equipment just put on, so they must follow `SetEquipA`.
    record.InitialEquipA1 = record.EquipA1;
    record.InitialEquipA2 = record.EquipA2;
    record.InitialEquipA3 = record.EquipA3;
    record.InitialEquipA4 = record.EquipA4;
    // One field takes the row's piece and the other is emptied: `ExtraEquipAlt` for index 17,
    // `ExtraEquip` for the rest.
    const bool held = index == kHeldExtraCharacter;
    record.ExtraEquipAlt = held ? row._extraEquip : kNoItem;
    record.ExtraEquip = held ? kNoItem : row._extraEquip;
}

/// All at their starting values, but for the three fields that a set-up leaves alone.
CharacterRecord Blank(const CharacterRecord& old) {
    CharacterRecord record;
    record.Marker = old.Marker;
    record.Misc46 = old.Misc46;
    record.ArrayF = old.ArrayF;
    record.Misc29 = -1;
    record.Misc41 = -1;
    record.Misc42 = -1;
    record.Misc43 = -1;
    record.Misc44 = -1;
    record.Misc47 = CharacterRecord::kNeverJoined;
    return record;
}

}  // namespace

// Everything the record has gained is lost, except what `Blank` carries over. The index picks both
// the master row and the record.
void CharacterRecord::InitFromMaster(int index, CharacterArray& characters) {
    const CharacterMasterRow& row = CharacterMasterTable::Rows[index];
    CharacterRecord& record = characters[index];
    // `Blank` returns a new record, so the old one is read before it is replaced.
    record = Blank(record);
    TakeIdentity(record, row);
    TakeAbilities(index, characters, row);
    TakeEquipment(index, characters, row);
    // The search does not stop at the first match: 29 gets `Misc38` = 11 and then `Misc39` = 4.
    for (const Peculiarity& peculiarity : kPeculiarities) {
        if (peculiarity.character == index) {
            record.*peculiarity.field = peculiarity.value;
        }
    }
}

CharacterArray CharacterArray::FromMaster() {
    CharacterArray characters;
    for (int index = 0; index < kCharacterCount; ++index) {
        // Guests keep a default record here, though `InitFromMaster` can set one up when called
        // for it.
        if (!IsGuest(index)) {
            CharacterRecord::InitFromMaster(index, characters);
        }
    }
    return characters;
}

}  // namespace ember
