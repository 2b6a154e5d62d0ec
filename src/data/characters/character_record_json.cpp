/*
 * Turns a record into JSON and back. Both directions run through `VisitFields`, so writer and
 * reader cannot disagree about which fields exist. Writing takes the record as it stands, while
 * reading ends with `Validate`, so a text with a bad character id or equipment slot throws instead
 * of yielding a record.
 */
#include "data/characters/character_record.h"
#include "data/characters/item_ids.h"
#include "data/record_json.h"

namespace ember {
namespace {

/// The one list of what a save holds, for writing and for reading.
template <typename Record, typename Visitor>
void VisitFields(Record& record, Visitor& visit) {
    // `Record` is a template parameter because `ToJson` passes a const record and `FromJson` one
    // that can be filled.
    RECORD_FIELD(Marker);
    RECORD_FIELD(CharacterId);
    RECORD_FIELD(Name);
    RECORD_FIELD(ResourceIndex);
    RECORD_FIELD(Level);
    RECORD_FIELD(PersonNo);
    RECORD_FIELD(KindNo);
    RECORD_FIELD(Misc3);
    RECORD_FIELD(Misc4);
    RECORD_FIELD(Misc5);
    RECORD_FIELD(Misc6);
    RECORD_FIELD(Misc7);
    RECORD_FIELD(Misc8);
    RECORD_FIELD(Misc9);
    RECORD_FIELD(Misc10);
    RECORD_FIELD(Misc11);
    RECORD_FIELD(Misc12);
    RECORD_FIELD(Misc13);
    RECORD_FIELD(Misc14);
    RECORD_FIELD(Misc15);
    RECORD_FIELD(Misc16);
    RECORD_FIELD(Misc17);
    RECORD_FIELD(Gauge1Current);
    RECORD_FIELD(Gauge1Max);
    RECORD_FIELD(Gauge2Current);
    RECORD_FIELD(Gauge2Max);
    // Maxima are saved as plain values. `FromJson` does not call the `Derive` methods, so a
    // maximum that differs from what the levels would give survives a load.
    RECORD_FIELD(Gauge3Current);
    RECORD_FIELD(Gauge3Max);
    RECORD_FIELD(Gauge4Current);
    RECORD_FIELD(Gauge4Max);
    RECORD_FIELD(Stat1);
    RECORD_FIELD(Stat2);
    RECORD_FIELD(Stat3);
    RECORD_FIELD(Stat4);
    RECORD_FIELD(Stat5);
    RECORD_FIELD(Stat6);
    RECORD_FIELD(Stat7);
    RECORD_FIELD(LevelA1);
    RECORD_FIELD(LevelA2);
    RECORD_FIELD(LevelA3);
    RECORD_FIELD(LevelA4);
    RECORD_FIELD(LevelA5);
    RECORD_FIELD(LevelB1);
    RECORD_FIELD(LevelB2);
    RECORD_FIELD(LevelB3);
    RECORD_FIELD(LevelB4);
    RECORD_FIELD(LevelB5);
    RECORD_FIELD(LevelB6);
    RECORD_FIELD(Misc18);
    RECORD_FIELD(Misc19);
    RECORD_FIELD(Misc20);
    RECORD_FIELD(Misc21);
    RECORD_FIELD(Misc22);
    RECORD_FIELD(InitialHeroChoiceValue);
    RECORD_FIELD(ListA);
    RECORD_FIELD(ListB);
    RECORD_FIELD(EquipA1);
    RECORD_FIELD(EquipA2);
    RECORD_FIELD(EquipA3);
    RECORD_FIELD(EquipA4);
    RECORD_FIELD(EquipB1);
    RECORD_FIELD(EquipB2);
    RECORD_FIELD(EquipB3);
    RECORD_FIELD(EquipB4);
    RECORD_FIELD(Misc24);
    RECORD_FIELD(FormationNo);
    RECORD_FIELD(ChoiceA);
    RECORD_FIELD(Misc26);
    RECORD_FIELD(ChoiceB);
    RECORD_FIELD(ExtraEquipAlt);
    RECORD_FIELD(ExtraEquip);
    RECORD_FIELD(Misc29);
    RECORD_FIELD(Misc30);
    RECORD_FIELD(Misc31);
    RECORD_FIELD(ArrayC);
    RECORD_FIELD(ArrayD);
    RECORD_FIELD(Misc32);
    RECORD_FIELD(Misc33);
    RECORD_FIELD(Misc34);
    RECORD_FIELD(Misc35);
    // These starting values are saved too, since loading does not go back to the master row for
    // them.
    RECORD_FIELD(BaseStat1);
    RECORD_FIELD(BaseStat2);
    RECORD_FIELD(BaseStat3);
    RECORD_FIELD(BaseStat4);
    RECORD_FIELD(BaseStat5);
    RECORD_FIELD(BaseStat6);
    RECORD_FIELD(BaseStat7);
    RECORD_FIELD(InitialEquipA1);
    RECORD_FIELD(InitialEquipA2);
    RECORD_FIELD(InitialEquipA3);
    RECORD_FIELD(InitialEquipA4);
    RECORD_FIELD(ArrayE);
    RECORD_FIELD(Misc36);
    RECORD_FIELD(InitialLevel);
    RECORD_FIELD(ParamA);
    RECORD_FIELD(HeroChoiceValue);
    RECORD_FIELD(Misc38);
    RECORD_FIELD(Misc39);
    RECORD_FIELD(Misc40);
    RECORD_FIELD(Misc41);
    RECORD_FIELD(Misc42);
    RECORD_FIELD(Misc43);
    RECORD_FIELD(Misc44);
    RECORD_FIELD(ExtraParam);
    RECORD_FIELD(Misc46);
    RECORD_FIELD(ArrayF);
    RECORD_FIELD(Misc47);
    RECORD_FIELD(Active);
}

}  // namespace

// Covers just the character id, 0 to 41, and the eight equipment slots. Levels, gauges and skill
// lists are not looked at, nor is whether an item suits the group of its slot.
void CharacterRecord::Validate() const {
    RequireInRange("CharacterId", CharacterId, 0, kCharacterCount - 1);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // The lower bound is `kNoItem`, that is -1, so that empty slots pass.
        RequireInRange("an equipment slot", Equip(slot), kNoItem, kItemIdCount - 1);
    }
}

std::string CharacterRecord::ToJson() const {
    RecordWriter writer;
    VisitFields(*this, writer);
    return writer.Finish();
}

CharacterRecord CharacterRecord::FromJson(std::string_view text) {
    CharacterRecord record;
    // `Visitor` is deduced as a const type here, which is how a const reader binds to the
    // `Visitor&` parameter.
    const RecordReader reader(text);
    VisitFields(record, reader);
    // Has to come after the fields are read: before that the record holds only its defaults, and
    // the check would say nothing about the text.
    record.Validate();
    return record;
}

}  // namespace ember
