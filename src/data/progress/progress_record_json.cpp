/*
 * Turns a progress record into JSON text and back, with one list of fields serving both
 * directions. ToJson runs the list with a writer over the const record; FromJson runs it with a
 * reader over a newly made record and then has Validate check the result. Validate looks at the
 * ranges of counts, ids and the formation number, not at whether the fields agree with each other.
 */
#include "data/progress/progress_record.h"
#include "data/record_json.h"

namespace ember {
namespace {

/// The one list of what a save holds, for writing and for reading.
template <typename Record, typename Visitor>
void VisitFields(Record& record, Visitor& visit) {
    // Writing passes a const record and reading a mutable one, and the template takes both.
    // RECORD_FIELD is given only the member, so it relies on the parameter names `record` and
    // `visit`. A new member of the record is not saved until it is listed here.
    RECORD_FIELD(_optionFlag0);
    RECORD_FIELD(_optionFlag1);
    RECORD_FIELD(_optionFlag2);
    RECORD_FIELD(_optionFlag3);
    RECORD_FIELD(_systemValues);
    RECORD_FIELD(_saveInfo);
    RECORD_FIELD(_resumeMode);
    RECORD_FIELD(_heroName);
    RECORD_FIELD(_profileA);
    RECORD_FIELD(_profileB);
    RECORD_FIELD(_playSeconds);
    RECORD_FIELD(_locationName);
    RECORD_FIELD(_locationIndex);
    RECORD_FIELD(_overlayValue);
    RECORD_FIELD(_autoDash);
    RECORD_FIELD(_mapId);
    RECORD_FIELD(_fieldState1);
    RECORD_FIELD(_positionX);
    RECORD_FIELD(_positionY);
    RECORD_FIELD(_fieldState2);
    RECORD_FIELD(_fieldState3);
    RECORD_FIELD(_direction);
    RECORD_FIELD(_auxTriple);
    RECORD_FIELD(_memberCount);
    RECORD_FIELD(_points);
    RECORD_FIELD(_money);
    // A bit mask of the known formations, in which formation 10 is bit 10, or 1024; _formation is
    // the number of the one in use.
    RECORD_FIELD(_formations);
    RECORD_FIELD(_formation);
    // FindPartyFault expects _members and _formationSlots to name the same characters, and
    // _memberCount to be their number.
    RECORD_FIELD(_members);
    RECORD_FIELD(_formationSlots);
    RECORD_FIELD(_mode);
    // The two bag arrays are read slot by slot as pairs, so neither makes sense without the other.
    RECORD_FIELD(_bagItems);
    RECORD_FIELD(_bagCounts);
    RECORD_FIELD(_storage);
    RECORD_FIELD(_pendingItems);
    RECORD_FIELD(_progressValues);
    RECORD_FIELD(_fieldValues);
    RECORD_FIELD(_learnedSkills);
    RECORD_FIELD(_learnedExtras);
    // Characters who join are grown by the distance between this rank and the one noted in their
    // own record.
    RECORD_FIELD(_battleRank);
    RECORD_FIELD(_areaRanks);
    RECORD_FIELD(_tacticMode);
    RECORD_FIELD(_auxValue1);
    RECORD_FIELD(_auxValue2);
    RECORD_FIELD(_auxValue3);
    RECORD_FIELD(_savedMusic);
    RECORD_FIELD(_currentMusic);
    RECORD_FIELD(_auxPair);
    RECORD_FIELD(_auxValue4);
    RECORD_FIELD(_auxValue5);
    RECORD_FIELD(_auxValue6);
    RECORD_FIELD(_auxValue7);
    RECORD_FIELD(_auxValue8);
    RECORD_FIELD(_auxValues12);
    RECORD_FIELD(_auxValue9);
    RECORD_FIELD(_memberQueue);
    RECORD_FIELD(_drawnCharacter);
    RECORD_FIELD(_libraryUnlocked);
    RECORD_FIELD(_libraryNew);
    RECORD_FIELD(_libraryList);
    RECORD_FIELD(_menuCursor1);
    RECORD_FIELD(_menuCursor2);
    RECORD_FIELD(_menuCursor3);
    RECORD_FIELD(_menuCursor4);
    RECORD_FIELD(_menuCursor5);
    RECORD_FIELD(_menuCursor6);
    RECORD_FIELD(_menuCursor7);
    // Decides which of the two forms may be in the party: FindPartyFault rejects the first form
    // when this is set and the second when it is not.
    RECORD_FIELD(_swapped16and41);
    RECORD_FIELD(_auxFlag);
    RECORD_FIELD(_markerA);
    RECORD_FIELD(_markerB);
    RECORD_FIELD(_markerC);
    RECORD_FIELD(_markerD);
    RECORD_FIELD(_markerE);
    RECORD_FIELD(_markerF);
    RECORD_FIELD(_ownedEntries);
    RECORD_FIELD(_itemFlags);
    RECORD_FIELD(_moveFlags);
    RECORD_FIELD(_managementValueA);
    RECORD_FIELD(_kindLevels);
    RECORD_FIELD(_rivalValues);
    RECORD_FIELD(_funds);
    RECORD_FIELD(_managementValueB);
    RECORD_FIELD(_turnCount);
    RECORD_FIELD(_listingTurns);
    RECORD_FIELD(_careerStats);
    RECORD_FIELD(_rivalFlags);
    RECORD_FIELD(_entryPrices);
    RECORD_FIELD(_entryValues);
    RECORD_FIELD(_kindShares);
    RECORD_FIELD(_listedEntries);
    RECORD_FIELD(_announcedEntries);
    RECORD_FIELD(_offeredEntries);
    RECORD_FIELD(_marketPhase);
    RECORD_FIELD(_boomRun);
    RECORD_FIELD(_slumpRun);
    RECORD_FIELD(_marketEventA);
    RECORD_FIELD(_marketEventB);
    RECORD_FIELD(_auxValues16);
    RECORD_FIELD(_battleCounters);
    RECORD_FIELD(_flagSet96);
    RECORD_FIELD(_flagSet32);
    RECORD_FIELD(_commandCursor);
    RECORD_FIELD(_commandCount);
    RECORD_FIELD(_commandList);
    RECORD_FIELD(_battleValues8);
    RECORD_FIELD(_fieldObjectCount);
    RECORD_FIELD(_objValue1);
    RECORD_FIELD(_objValue2);
    RECORD_FIELD(_objValue3);
    RECORD_FIELD(_objValue4);
    RECORD_FIELD(_objValue5);
    RECORD_FIELD(_objFlag);
    RECORD_FIELD(_objValue6);
    RECORD_FIELD(_objValue7);
    RECORD_FIELD(_objValue8);
    RECORD_FIELD(_objScriptPos);
    RECORD_FIELD(_objValue9);
}

void RequireCharacters(std::string_view field, std::span<const int> characters) {
    for (const int character : characters) {
        // An empty place is allowed, so its mark is let through before the range is tested.
        if (character != kNoCharacter) {
            RequireInRange(field, character, 0, kCharacterCount - 1);
        }
    }
}

}  // namespace

void ProgressRecord::Validate() const {
    // Zero members pass here, while FindPartyFault asks for at least one.
    RequireInRange("_memberCount", _memberCount, 0, kPartySize);
    RequireInRange("_formation", _formation, 0, kFormationCount - 1);
    RequireInRange("_fieldObjectCount", _fieldObjectCount, 0, kMaxFieldObjects);
    RequireCharacters("_members", _members);
    RequireCharacters("_formationSlots", _formationSlots);
    RequireCharacters("_memberQueue", _memberQueue);
    // Free slots are checked too, whatever their count. They pass because CompactBag fills with 0
    // and CanAddItem writes only ids that it has checked.
    for (const int item : _bagItems) {
        RequireInRange("_bagItems", item, 0, kItemIdCount - 1);
    }
}

std::string ProgressRecord::ToJson() const {
    RecordWriter writer;
    VisitFields(*this, writer);
    return writer.Finish();
}

ProgressRecord ProgressRecord::FromJson(std::string_view text) {
    ProgressRecord record;
    const RecordReader reader(text);
    VisitFields(record, reader);
    // Runs after the whole list has been read, so the checks see the values from the text.
    record.Validate();
    return record;
}

}  // namespace ember
