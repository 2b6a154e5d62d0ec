// The rules of play that a loaded game must keep, tried on saves that the game itself wrote.

#include <functional>
#include <limits>
#include <string>

#include "core/variable_id.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_master_table.h"
#include "field/tilemap/tile_map.h"
#include "menu/menu_data.h"
#include "minigame/management_game.h"
#include "storage/field_map_data.h"
#include "storage/save/save_file.h"
#include "storage/save/save_test.h"

namespace ember {
namespace {

// The ends of int go into a record to meet a range check with values at which careless arithmetic
// would overflow. kLargest is not a fault everywhere: money and the save stamp may stand there, as
// the tests of the edges and of the counters show.
constexpr int kLargest = std::numeric_limits<int>::max();
constexpr int kSmallest = std::numeric_limits<int>::min();

using Change = std::function<void(SavedGame&, SaveFileData&)>;

// Narrows a case to the progress record. The inner function is taken and captured by value because
// the returned Change sits in a table and runs long after this call has ended.
Change InProgress(std::function<void(ProgressRecord&)> change) {
    return [change](SavedGame& game, SaveFileData&) { change(game.progress); };
}

/// Character 3 is in the party.
Change InCharacter(std::function<void(CharacterRecord&)> change) {
    // The change is made in place on the restored game. Rewrite turns the records into text only
    // afterwards, so nothing has to be handed back.
    return [change](SavedGame& game, SaveFileData&) { change(game.characters[3]); };
}

// For cases about more than one record, or about a record other than character 3: swaps, copies,
// and the places of the guests and of the two forms.
Change InCharacters(std::function<void(CharacterArray&)> change) {
    return [change](SavedGame& game, SaveFileData&) { change(game.characters); };
}

// Carries a sound save through four steps: Save writes it, Rewrite changes the file, StartProcess
// has the manager scan the folder again, and Load or Summary then shows the verdict. The order
// matters, since Rewrite touches the file alone and neither the running game nor the manager is
// told of it. The tables lean on the party and the bag that the constructor sets up, so a change
// there can turn a case into a different fault.
class SaveRules : public test::SaveTest {
protected:
    /// A game that has been played a little: three in the party, three items in the bag, the party by the well.
    SaveRules() {
        // The chests that a save may name as opened are those of the maps.
        FieldMapData::Load();
        // The cases count on these three. InCharacter changes 3, the record of 9 stands for one
        // who is no hero, and 5 serves as the character who is not in the party.
        for (const int member : {0, 3, 9}) {
            Progress().AddMember(member);
        }
        // Three rows are needed for the case of a free row: emptying row 1 is a gap only because
        // row 2 still holds an item behind it.
        for (const int item : {10, 11, 12}) {
            Progress().AddItem(item);
        }
        // Without this a load would refuse the game for having nobody as its hero, and each case
        // would fail for the wrong reason. Save calls it again before it writes.
        GiveHero();
    }

    /// Reads the save in a slot as the game wrote it, changes its records and writes them back in the game's own form.
    void Rewrite(int slot, const Change& change) {
        // value() throws when the file cannot be decoded, so a slot that was never saved ends the
        // test here instead of passing as a refused save.
        SaveFileData data = SaveFileData::FromJson(DecodeSaveFile(FileOf(slot)).value());
        SavedGame game = data.Restore();
        // The guests' places hold copies of the record that they share, unless a change writes one of its own.
        const std::string shared = game.characters[kGuestRecord].ToJson();
        // This has to come after the shared text is taken. Were that text read later, a change to
        // the shared record would make the guests' untouched copies look different, and they would
        // stay as they were. A case may write to the game or to the texts, but what it writes to
        // the progress text, or to the text of a character who is no guest, is replaced below.
        change(game, data);
        for (int index = 0; index < kCharacterCount; ++index) {
            // A guest's text is written anew only while it still equals the shared record from
            // before the change. A text that the case replaced itself, such as the guest with
            // Stat1 at 77, differs and is kept.
            if (!IsGuest(index) || data.CharacterTexts[index] == shared) {
                data.CharacterTexts[index] = game.characters[index].ToJson();
            }
        }
        data.ProgressText = game.progress.ToJson();
        // The whole file is encoded again by the game's own functions, so the load is judged on
        // the content of the records and not on a damaged wrapping.
        SetFile(slot, EncodeSaveFile(data.ToJson()));
    }
};

/// Each case changes one field, or one relation between fields, of a sound save into what play never writes.
TEST_F(SaveRules, ASaveThatBreaksARuleOfPlayIsRefusedWithItsSlotNamed) {
    // Each case should break one rule and keep the others, or its refusal proves nothing about the
    // rule it names; that is why several set two fields together. Where a case must differ from an
    // unknown value it works from that value: x % 5 + 1 turns 2 into 3 and 5 into 1, so the choice
    // stays within 1 to 5 and is never the old one. The text of the fault is also the trace that a
    // failed check prints.
    const struct {
        const char* fault;
        Change change;
    } cases[] = {
        // The bag and the storage.
        {"a thousand of one item", InProgress([](ProgressRecord& p) { p._bagCounts[0] = 1000; })},
        {"a count below nothing", InProgress([](ProgressRecord& p) { p._bagCounts[0] = -5; })},
        {"the largest count there is", InProgress([](ProgressRecord& p) { p._bagCounts[0] = kLargest; })},
        {"one item in two rows", InProgress([](ProgressRecord& p) { p._bagItems[1] = p._bagItems[0]; })},
        {"an item after a free row", InProgress([](ProgressRecord& p) { p._bagCounts[1] = 0; })},
        {"a stored count past its limit", InProgress([](ProgressRecord& p) { p._storage[10] = 100; })},
        {"an item waiting below nothing", InProgress([](ProgressRecord& p) { p._pendingItems[10] = -1; })},
        {"an item waiting past its limit", InProgress([](ProgressRecord& p) { p._pendingItems[200] = 1000; })},
        // The party, its formation and the member queue.
        {"no character in the party", InProgress([](ProgressRecord& p) { p._members[1] = kNoCharacter; })},
        {"one character three times", InProgress([](ProgressRecord& p) {
             // Places 1 and 2 both take the character of place 0, so the party keeps its count of
             // three and every place names a real character.
             p._members[1] = p._members[0];
             p._members[2] = p._members[0];
         })},
        {"an empty party", InProgress([](ProgressRecord& p) { p._memberCount = 0; })},
        {"a formation that leaves out a member",
         InProgress([](ProgressRecord& p) { p._formationSlots[2] = kNoCharacter; })},
        {"a formation that holds one who is not in the party",
         InProgress([](ProgressRecord& p) { p._formationSlots[1] = 5; })},
        {"the second form in the party while the first stands in its place", InProgress([](ProgressRecord& p) {
             // The formation is given the second form as well. With the party alone changed, the
             // save could be refused for a formation that does not match its members.
             p._members[1] = kSecondForm;
             p._formationSlots[1] = kSecondForm;
         })},
        {"a member queue that holds one twice", InProgress([](ProgressRecord& p) {
             // Being queued while in the party is no fault, as the later case that queues 9 and
             // loads shows. Here it is the repetition that counts, and the two entries stand side
             // by side so that there is no gap.
             p._memberQueue[0] = 3;
             p._memberQueue[1] = 3;
         })},
        {"a member queue with a gap", InProgress([](ProgressRecord& p) { p._memberQueue[1] = 3; })},
        {"a member queue that holds nobody", InProgress([](ProgressRecord& p) { p._memberQueue[0] = 77; })},
        {"a forgotten first formation", InProgress([](ProgressRecord& p) { p._formations = 0; })},
        {"a forgotten plain attack", InProgress([](ProgressRecord& p) { p._learnedSkills[0] = false; })},
        {"a forgotten party action", InProgress([](ProgressRecord& p) { p._learnedExtras[63] = false; })},
        {"a mode past the guest's", InProgress([](ProgressRecord& p) { p._mode = 2; })},
        {"a drawn guest who is nobody", InProgress([](ProgressRecord& p) { p._drawnCharacter = -1; })},
        {"a drawn character who is no guest", InProgress([](ProgressRecord& p) { p._drawnCharacter = 41; })},
        // Where the party stands.
        {"a map that does not exist", InProgress([](ProgressRecord& p) { p._mapId = 9999; })},
        {"the leader far to the right", InProgress([](ProgressRecord& p) { p._positionX = 1'000'000'000; })},
        {"the leader above the map", InProgress([](ProgressRecord& p) { p._positionY = -100; })},
        {"the party inside a wall of the beacon tower", InProgress([](ProgressRecord& p) {
             // The map is looked up by name so that it is one that exists, and 0, 0 is neither
             // negative nor far out. What is left to refuse is the wall at that spot.
             p._mapId = TileMap::FindMapIdByName("tower");
             p._positionX = 0;
             p._positionY = 0;
         })},
        {"the leader facing no way", InProgress([](ProgressRecord& p) { p._direction = 9; })},
        {"a way back to a map that does not exist", InProgress([](ProgressRecord& p) { p._fieldState1 = 9999; })},
        {"a way back from outside the map", InProgress([](ProgressRecord& p) { p._fieldState2 = -7; })},
        {"the place of another map", InProgress([](ProgressRecord& p) { p._locationIndex = 9999; })},
        {"a place's name that no map has", InProgress([](ProgressRecord& p) { p._locationName = "Lamp Hill"; })},
        {"a place's name with an escape", InProgress([](ProgressRecord& p) { p._locationName += "\x1b[2J"; })},
        {"a field marker past the last", InProgress([](ProgressRecord& p) { p._markerC = 256; })},
        {"an opened chest that no map has", InProgress([](ProgressRecord& p) { p._markerE = 999; })},
        {"an opened chest of no content", InProgress([](ProgressRecord& p) { p._markerA = -1; })},
        {"a travel map's area past the last", InProgress([](ProgressRecord& p) { p._overlayValue = 19; })},
        {"a travel map's area below nothing", InProgress([](ProgressRecord& p) { p._overlayValue = -1; })},
        // Names, purses and counters.
        {"a hero's name of 100,000 characters",
         InProgress([](ProgressRecord& p) { p._heroName = std::string(100'000, 'a'); })},
        {"a hero with no name", InProgress([](ProgressRecord& p) { p._heroName.clear(); })},
        {"a hero's name with a NUL", InProgress([](ProgressRecord& p) { p._heroName = std::string("Wr\0en", 5); })},
        {"a hero's name with an escape", InProgress([](ProgressRecord& p) { p._heroName = "Wr\x1b" "en"; })},
        {"a tune's name with a line break", InProgress([](ProgressRecord& p) { p._currentMusic = "bgm\n"; })},
        {"the purse at the largest int", InProgress([](ProgressRecord& p) { p._points = kLargest; })},
        {"the purse one past its limit",
         InProgress([](ProgressRecord& p) { p._points = ProgressRecord::kPurseLimit + 1; })},
        {"money below nothing", InProgress([](ProgressRecord& p) { p._money = -1; })},
        {"the play time past the clock's end",
         InProgress([](ProgressRecord& p) { p._playSeconds = ProgressRecord::kPlaySecondsLimit + 1; })},
        {"the play time below nothing", InProgress([](ProgressRecord& p) { p._playSeconds = kSmallest; })},
        {"a save stamp below nothing", InProgress([](ProgressRecord& p) { p._saveInfo[0] = -1; })},
        {"a save value that nothing writes", InProgress([](ProgressRecord& p) { p._saveInfo[5] = 3; })},
        {"a value that nothing writes", InProgress([](ProgressRecord& p) { p._auxValue1 = 5; })},
        {"a game that resumes elsewhere than on the field", InProgress([](ProgressRecord& p) { p._resumeMode = 0; })},
        // Ranks, the journal and the menus' places.
        {"a battle rank past the highest", InProgress([](ProgressRecord& p) { p._battleRank = 159; })},
        {"an area rank below nothing", InProgress([](ProgressRecord& p) { p._areaRanks[2] = -1; })},
        {"an area rank past its area's highest", InProgress([](ProgressRecord& p) { p._areaRanks[0] = 96; })},
        {"a journal entry below nothing", InProgress([](ProgressRecord& p) { p._libraryList[0] = -1; })},
        {"a journal entry past the last", InProgress([](ProgressRecord& p) { p._libraryList[0] = 838; })},
        {"a journal entry that was never found", InProgress([](ProgressRecord& p) { p._libraryList[0] = 5; })},
        {"a new entry that was never found", InProgress([](ProgressRecord& p) { p._libraryNew[7] = true; })},
        {"a menu's place below none", InProgress([](ProgressRecord& p) { p._menuCursor1 = -2; })},
        {"a menu's place past its list", InProgress([](ProgressRecord& p) { p._menuCursor4 = 7; })},
        // The army.
        {"an army order of no action", InProgress([](ProgressRecord& p) { p._commandList[2] = 1'000'000'000; })},
        {"an army order below nothing", InProgress([](ProgressRecord& p) { p._commandList[7] = -5; })},
        {"an army formation past the last", InProgress([](ProgressRecord& p) { p._commandCursor = 65535; })},
        {"an army formation below nothing", InProgress([](ProgressRecord& p) { p._commandCount = -100; })},
        {"an army title counter at the largest int",
         InProgress([](ProgressRecord& p) { p._battleValues8[4] = kLargest; })},
        {"an army title counter at the smallest int",
         InProgress([](ProgressRecord& p) { p._battleValues8[0] = kSmallest; })},
        // The trading game.
        {"a market phase past the last", InProgress([](ProgressRecord& p) { p._marketPhase = 7; })},
        {"a market event of no trade", InProgress([](ProgressRecord& p) { p._marketEventB = 200; })},
        {"a market event one past the last trade", InProgress([](ProgressRecord& p) { p._marketEventA = 50; })},
        {"a trade's share above the whole", InProgress([](ProgressRecord& p) { p._kindShares[3] = 101; })},
        {"a holding on offer that does not exist", InProgress([](ProgressRecord& p) { p._offeredEntries[0] = 200; })},
        {"a trading purse past its limit", InProgress([](ProgressRecord& p) { p._funds = 1'000'000'000'000'000; })},
        {"a trading purse below nothing", InProgress([](ProgressRecord& p) { p._funds = -2147483648LL; })},
        {"a trade career of no kind", InProgress([](ProgressRecord& p) { p._careerStats[2] = -100; })},
        {"a companion that the list never offers", InProgress([](ProgressRecord& p) { p._careerStats[3] = 999; })},
        {"a companion at the largest int", InProgress([](ProgressRecord& p) { p._careerStats[3] = kLargest; })},
        {"a trading game before its first turn", InProgress([](ProgressRecord& p) { p._turnCount = 0; })},
        {"an entry's price at the largest int", InProgress([](ProgressRecord& p) { p._entryPrices[0] = kLargest; })},
        {"an entry's value at the largest int", InProgress([](ProgressRecord& p) { p._entryValues[3] = kLargest; })},
        {"an entry's price below its row's", InProgress([](ProgressRecord& p) { p._entryPrices[0] = 1; })},
        {"a price for an entry that does not exist",
         InProgress([](ProgressRecord& p) { p._entryPrices[255] = 5; })},
        {"a boom that should have moved the kinds", InProgress([](ProgressRecord& p) { p._boomRun = 3; })},
        {"a boom and a slump at once", InProgress([](ProgressRecord& p) {
             // Both runs are 1, short of the 3 that is refused for the boom just above, so the
             // case turns on the two standing together.
             p._boomRun = 1;
             p._slumpRun = 1;
         })},
        {"a rival's value that only the start writes", InProgress([](ProgressRecord& p) { p._rivalValues[4] = 9; })},
        // A character's ranges.
        {"a level past the highest", InCharacter([](CharacterRecord& c) { c.Level = kLargest; })},
        {"health past its limit", InCharacter([](CharacterRecord& c) {
             // The current value and the maximum rise together. With the current value alone
             // raised, the save would break the rule that life stays within its maximum, which has
             // its own case below.
             c.Gauge1Current = kLargest;
             c.Gauge1Max = kLargest;
         })},
        {"health below nothing", InCharacter([](CharacterRecord& c) {
             // The current value of -100 is still under the maximum of -1, so the relation between
             // the two holds and only the sign is wrong.
             c.Gauge1Current = -100;
             c.Gauge1Max = -1;
         })},
        {"more life than its maximum", InCharacter([](CharacterRecord& c) { c.Gauge2Current = c.Gauge2Max + 1; })},
        {"a stat below nothing", InCharacter([](CharacterRecord& c) { c.Stat4 = -1; })},
        {"a weapon level past the highest", InCharacter([](CharacterRecord& c) { c.LevelA2 = 51; })},
        {"a spell level below nothing", InCharacter([](CharacterRecord& c) { c.LevelB6 = -1; })},
        {"a figure below nothing", InCharacter([](CharacterRecord& c) { c.ResourceIndex = -1; })},
        {"a figure of 100,000", InCharacter([](CharacterRecord& c) { c.ResourceIndex = 100'000; })},
        {"a figure of 999", InCharacter([](CharacterRecord& c) { c.ResourceIndex = 999; })},
        {"a figure past the one that shows nothing", InCharacter([](CharacterRecord& c) { c.ResourceIndex = 254; })},
        {"a rate level past the highest", InCharacter([](CharacterRecord& c) { c.Misc19 = 51; })},
        {"victories past their count", InCharacter([](CharacterRecord& c) { c.Misc36 = 256; })},
        {"a battle rank at leaving below never", InCharacter([](CharacterRecord& c) { c.Misc47 = -2; })},
        {"a remembered command of 100,000", InCharacter([](CharacterRecord& c) { c.Misc43 = 100'000; })},
        // A character's skill lists.
        {"a skill of -2", InCharacter([](CharacterRecord& c) { c.ListA[3] = -2; })},
        {"a skill of 256", InCharacter([](CharacterRecord& c) { c.ListA[3] = 256; })},
        {"a spell of 1000", InCharacter([](CharacterRecord& c) { c.ListB[0] = 1000; })},
        {"a spell of 100,000", InCharacter([](CharacterRecord& c) { c.ListB[7] = 100'000; })},
        {"one skill twice", InCharacter([](CharacterRecord& c) { c.ListA[1] = c.ListA[0]; })},
        {"one spell twice", InCharacter([](CharacterRecord& c) {
             // The two equal spells take the first two places, so no empty place comes before them
             // and the repetition is the fault.
             c.ListB[0] = 40;
             c.ListB[1] = 40;
         })},
        {"a skill after an empty place", InCharacter([](CharacterRecord& c) {
             // Place 6 is emptied first, whatever the character had learned, so that skill 44 in
             // place 7 is sure to follow an empty one.
             c.ListA[6] = kNoSkill;
             c.ListA[7] = 44;
         })},
        {"a spell after an empty place", InCharacter([](CharacterRecord& c) {
             // Clearing the whole list makes the case independent of the spells that the character
             // knows: places 0 and 1 are empty and 40 stands behind them in place 2.
             c.ListB.fill(kNoSkill);
             c.ListB[2] = 40;
         })},
        // Who a record is.
        {"character 5 in place 1", InCharacters([](CharacterArray& c) { c[1].CharacterId = 5; })},
        {"character 41 in place 1", InCharacters([](CharacterArray& c) { c[1].CharacterId = kSecondForm; })},
        {"two records swapped", InCharacters([](CharacterArray& c) { std::swap(c[1], c[2]); })},
        {"one record the copy of another", InCharacters([](CharacterArray& c) { c[2] = c[1]; })},
        {"a copy that carries its own place's number", InCharacters([](CharacterArray& c) {
             // The number is put right after the copy, so a check that only compares each record's
             // number with its place would let this through. The rest of the record has to betray
             // it.
             c[2] = c[1];
             c[2].CharacterId = 2;
         })},
        {"an empty record of defaults", InCharacters([](CharacterArray& c) { c[1] = CharacterRecord{}; })},
        {"a guest's copy of the shared record that differs", [](SavedGame& game, SaveFileData& data) {
             // The altered copy goes straight into the text of one guest's place. Rewrite sees
             // that it no longer equals the shared record and leaves it there, while the other
             // guests keep sound copies.
             CharacterRecord guest = game.characters[kGuestRecord];
             guest.Stat1 = 77;
             data.CharacterTexts[kFirstGuest + 2] = guest.ToJson();
         }},
        {"a name of 100,000 characters",
         InCharacter([](CharacterRecord& c) { c.Name = std::string(100'000, 'x'); })},
        {"a name with a NUL", InCharacter([](CharacterRecord& c) { c.Name += std::string(1, '\0'); })},
        {"a name with an escape", InCharacter([](CharacterRecord& c) { c.Name = "\x1b" + c.Name; })},
        // What only the set-up gives a character.
        {"a marker of 9", InCharacter([](CharacterRecord& c) { c.Marker = 9; })},
        {"starting equipment of -2", InCharacter([](CharacterRecord& c) { c.InitialEquipA1 = -2; })},
        {"starting equipment of 256", InCharacter([](CharacterRecord& c) { c.InitialEquipA3 = 256; })},
        {"extra equipment of 9999", InCharacter([](CharacterRecord& c) { c.ExtraEquip = 9999; })},
        {"other extra equipment of -2", InCharacter([](CharacterRecord& c) { c.ExtraEquipAlt = -2; })},
        {"a base stat of -1", InCharacter([](CharacterRecord& c) { c.BaseStat1 = -1; })},
        {"a base stat of 60,000", InCharacter([](CharacterRecord& c) { c.BaseStat7 = 60'000; })},
        {"a kind of 999", InCharacter([](CharacterRecord& c) { c.KindNo = 999; })},
        {"a person of -1", InCharacter([](CharacterRecord& c) { c.PersonNo = -1; })},
        {"a formation of 100,000", InCharacter([](CharacterRecord& c) { c.FormationNo = 100'000; })},
        {"a birth sign of 999", InCharacter([](CharacterRecord& c) { c.ChoiceA = 999; })},
        {"a favourite weapon of -1", InCharacter([](CharacterRecord& c) { c.ChoiceB = -1; })},
        {"a birth sign chosen for one who is no hero",
         InCharacters([](CharacterArray& c) { c[9].ChoiceA = c[9].ChoiceA % 5 + 1; })},
        {"a favourite weapon chosen for one who is no hero",
         InCharacters([](CharacterArray& c) { c[9].ChoiceB = c[9].ChoiceB % 9 + 1; })},
        {"a parameter of 999", InCharacter([](CharacterRecord& c) { c.ParamA = 999; })},
        {"a first level of 100,000", InCharacter([](CharacterRecord& c) { c.InitialLevel = 100'000; })},
        {"a hero value of 999", InCharacter([](CharacterRecord& c) { c.HeroChoiceValue = 999; })},
        {"a first hero value of -1", InCharacter([](CharacterRecord& c) { c.InitialHeroChoiceValue = -1; })},
        {"an extra value of 100,000", InCharacter([](CharacterRecord& c) { c.ExtraParam = 100'000; })},
        {"a body item in a hand", InCharacter([](CharacterRecord& c) { c.EquipA2 = 144; })},
        {"a sword on the body", InCharacter([](CharacterRecord& c) { c.EquipB4 = 1; })},
        {"a value that nothing writes", InCharacter([](CharacterRecord& c) { c.Misc3 = 1; })},
        {"an array that nothing writes", InCharacter([](CharacterRecord& c) { c.ArrayD[4] = 2; })},
    };
    // Slot 1 is the control and is never changed; slot 2 is the one that each case spoils. The
    // purses of 7 and 8 tell which of them a load brought in.
    ASSERT_TRUE(Save(1, 7));
    ASSERT_TRUE(Save(2, 8));
    // The sound bytes are kept because Rewrite starts from whatever the slot holds. Each round
    // puts them back first; otherwise the faults of earlier cases would pile up and a later case
    // could be refused for an older one.
    const Bytes sound = FileOf(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        SetFile(2, sound);
        Rewrite(2, c.change);
        // Taken after the rewrite, as the yardstick for the check below that neither the scan nor
        // the refused load wrote to the slot.
        const Bytes written = FileOf(2);
        _messages.clear();
        // The scan has to follow the rewrite, so that the slot is judged by its changed file.
        StartProcess();
        EXPECT_EQ(SaveManager::Summary(2), nullptr);
        // A missing summary alone would also fit a slot with no save in it. This second check
        // tells a damaged save from an empty slot.
        EXPECT_TRUE(SaveManager::IsDamaged(2));
        EXPECT_NE(SaveManager::Summary(1), nullptr) << "the other slots stay";

        // Drops what the scan may have told the player, so that the comparison below counts the
        // message of the load alone, exactly one.
        _messages.clear();
        // 42 is the purse of neither slot. A load that copied the progress before it refused would
        // leave another number here.
        Progress()._points = 42;
        EXPECT_FALSE(Load(2));
        EXPECT_EQ(_messages, std::vector{SaveMessage::UnreadableSlot}) << "the player is told";
        EXPECT_EQ(Progress()._points, 42) << "the running game is left as it was";
        EXPECT_EQ(FileOf(2), written) << "nothing is mended behind the player's back";
        // A refusal must not block the next load: slot 1 still comes in, and its 7 replaces the
        // 42.
        EXPECT_TRUE(Load(1));
        EXPECT_EQ(Progress()._points, 7);
    }
    engine::ClearReportedErrors();
}

/// What play writes at the edges of its rules loads, and comes back as it was written.
TEST_F(SaveRules, WhatPlayWritesAtTheEdgesOfItsRulesLoads) {
    // The counterpart of the table of faults: these states look odd or stand on a limit, yet play
    // can reach them, so a rule drawn too tightly fails here. Many are the nearest sound neighbour
    // of a refused value, such as figure 253 beside 254. A rule that is changed should be tried
    // against both tables.
    const struct {
        const char* state;
        Change change;
    } cases[] = {
        {"a market in its calm phase after six turns in good phases",
         InProgress([](ProgressRecord& p) { p._marketPhase = 99; })},
        {"a market that has not opened yet, as the first chapter's game saved it", InProgress([](ProgressRecord& p) {
             // Prices and values are all cleared together. A single price below its row's is
             // refused in the first table, so zero is accepted as the state of the whole market
             // and not of one entry.
             p._entryPrices.fill(0);
             p._entryValues.fill(0);
         })},
        {"the market's events on the last trades, drawn for the holdings that count in them",
         InProgress([](ProgressRecord& p) {
             // The two holdings are owned because the events are drawn for holdings that count in
             // them. Event 49 is the last trade, one short of the 50 that is refused.
             p._ownedEntries[7] = true;
             p._ownedEntries[17] = true;
             p._marketPhase = 5;
             p._marketEventA = 49;
             p._marketEventB = 28;
         })},
        {"counters at their limits", InProgress([](ProgressRecord& p) {
             // Several of these have a refused neighbour in the first table: the purse and the
             // play time one past their limits, and area rank 96 beside the 95 here. The lower end
             // differs by field too: this career figure may fall to the smallest int, while the
             // one after it is refused at -100.
             p._playSeconds = ProgressRecord::kPlaySecondsLimit;
             p._saveInfo[0] = kLargest;
             p._points = ProgressRecord::kPurseLimit;
             p._money = kLargest;
             p._turnCount = ManagementGame::kTurnLimit;
             p._careerStats[1] = kSmallest;
             p._battleRank = ProgressRecord::kMaxBattleRank;
             p._areaRanks[0] = 95;
         })},
        {"the second form with the first form's record, as putting on the change of form leaves it",
         [](SavedGame& game, SaveFileData&) {
             // The record and the flag are set together, as the change of form leaves them.
             // Between two ordinary characters, one record being the copy of another is refused.
             game.characters[kSecondForm] = game.characters[kFirstForm];
             game.progress._swapped16and41 = true;
         }},
        {"the guests' record named for a guest", InCharacters([](CharacterArray& c) {
             // The number and the name change together so that the record agrees with itself.
             // Rewrite took the shared text before this change, so the guests' places still count
             // as copies and are written again from the game.
             c[kGuestRecord].CharacterId = 35;
             c[kGuestRecord].Name = CharacterMasterTable::Rows[35]._name;
         })},
        {"record 26 as the copying script leaves it", InCharacters([](CharacterArray& c) {
             // The copy is put together apart from the array because the target's own number, name
             // and figure must be read before the last line overwrites them. All else comes from
             // the source.
             CharacterRecord copy = c[kCopySourceRecord];
             copy.CharacterId = c[kCopyTargetRecord].CharacterId;
             copy.Name = c[kCopyTargetRecord].Name;
             copy.ResourceIndex = c[kCopyTargetRecord].ResourceIndex;
             c[kCopyTargetRecord] = copy;
         })},
        {"a character after its battles", InCharacter([](CharacterRecord& c) {
             // The rate level, the victories and the level stand at their highest. The extra value
             // of -1 is sound here, although most fields of a character are refused below zero.
             c.Misc19 = CharacterRecord::kMostRateLevel;
             c.Misc36 = CharacterRecord::kMostVictories;
             c.Misc47 = ProgressRecord::kMaxBattleRank;
             c.ExtraParam = -1;
             c.Level = CharacterRecord::kMaxLevel;
         })},
        {"a queued member and a drawn guest", InProgress([](ProgressRecord& p) {
             // Character 9 is in the party and in the queue at once, which is allowed. The drawn
             // character must be a guest, so the number is taken from the guests' range.
             p._memberQueue[0] = 9;
             p._drawnCharacter = kLastGuest - 1;
         })},
        {"the figure that shows nothing", InCharacter([](CharacterRecord& c) { c.ResourceIndex = 253; })},
        {"a companion from the list, the last travel area and the inn's chest opened",
         InProgress([](ProgressRecord& p) {
             // Area 18 is the last, as 19 is refused. The chest is read from the inn's own data
             // instead of being written as numbers, so it is one that a map has; at(0) throws
             // should the inn have no chest.
             p._careerStats[3] = 67;
             p._overlayValue = 18;
             p.StoreMarker(FieldMapData::Parse(TileMap::FindMapIdByName("inn")).sextets.at(0));
         })},
    };
    // Slot 2 is the source of each round and slot 3 takes the second save, so the sound bytes are
    // never mixed with what the round writes.
    ASSERT_TRUE(Save(2, 8));
    const Bytes sound = FileOf(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        SetFile(2, sound);
        Rewrite(2, c.change);
        StartProcess();
        ASSERT_TRUE(Load(2));
        // Both are copies, not references, because the second load below replaces the running
        // game. The characters must compare with what the first load brought in.
        const ProgressRecord loaded = Progress();
        const CharacterArray characters = GameMain::Characters();
        // Save sets the purse to the number it is given, so the loaded purse is handed back. Any
        // fixed number here would wipe out the case with the purse at its limit.
        ASSERT_TRUE(Save(3, loaded._points));
        StartProcess();
        // The second load shows that the game can read its own save of such a state, and not only
        // the file that Rewrite made.
        ASSERT_TRUE(Load(3));
        EXPECT_EQ(GameMain::Characters(), characters);
    }
}

/// Each counter that play counts up stops at its limit; a game saved there is saved again and loads.
TEST_F(SaveRules, ACounterAtItsLimitStaysThereAndItsSaveLoads) {
    ProgressRecord& progress = Progress();
    // Starts one second short: the first of the three calls reaches the limit, and the other two
    // must leave it there.
    progress._playSeconds = ProgressRecord::kPlaySecondsLimit - 1;
    for (int second = 0; second < 3; ++second) {
        progress.CountPlaySecond();
    }
    EXPECT_EQ(progress._playSeconds, ProgressRecord::kPlaySecondsLimit);

    // The purse and the money both start one short of their limits, so an addition of more than 1
    // has to be cut. The money's limit is the largest int itself, where a plain sum would overflow
    // instead of passing the limit.
    progress._points = ProgressRecord::kPurseLimit - 1;
    progress.SetMoney(kLargest - 1);
    GameMain::AddScore(kLargest);
    MenuData::AddPoints(500);
    EXPECT_EQ(progress._points, ProgressRecord::kPurseLimit);
    EXPECT_EQ(progress.GetMoney(), kLargest);
    // Setting a variable is another way to the same fields and must keep the same limits: 50,000
    // ends at the purse's limit.
    GameMain::SetVariable(VariableId::kScore, 50'000);
    EXPECT_EQ(progress._points, ProgressRecord::kPurseLimit);
    // The stored items are a range of variables, so first + 10 is the count of item 10. The 1000
    // is cut to that item's limit; a save holding even 100 of it is refused.
    GameMain::SetVariable(VariableId::kStorage.first + 10, 1000);
    EXPECT_EQ(progress._storage[10], ProgressRecord::ItemLimit(10));

    // The turn starts on the limit itself, so this one step would already write a count that a
    // load refuses if it were not held.
    progress._turnCount = ManagementGame::kTurnLimit;
    ManagementGame::AdvanceTurn();
    EXPECT_EQ(progress._turnCount, ManagementGame::kTurnLimit);

    CharacterRecord& member = Character(3);
    // The two names lead to LevelA1 and LevelA4. Both are cut to the highest level, since a weapon
    // level of 51 would have the save refused.
    member.SetValueByName("sword", 100'000);
    member.SetValueByName("weapon4", 999);
    EXPECT_EQ(member.LevelA1, CharacterRecord::kMaxLevel);
    EXPECT_EQ(member.LevelA4, CharacterRecord::kMaxLevel);
    // The same 100,000 is refused when a save holds it as a figure, so the setter has to bring it
    // down to the last figure before it can be stored.
    member.SetFigure(100'000);
    EXPECT_EQ(member.ResourceIndex, CharacterRecord::kLastFigure);

    // The second call must not add a second entry, since a queue holding 3 twice is refused by a
    // load. The check answers with an empty text when it finds no fault.
    progress.QueueMember(3);
    progress.QueueMember(3);
    EXPECT_EQ(progress.FindMemberQueueFault(), "");

    // The save stamp: a slot already at the largest stamp, and the next save after it.
    ASSERT_TRUE(Save(1, progress._points));
    // Only the file of slot 1 gets the largest stamp. The restart below lets the manager find it
    // by its scan, and the next save must then stay at that stamp instead of counting past the end
    // of int.
    Rewrite(1, InProgress([](ProgressRecord& p) { p._saveInfo[0] = kLargest; }));
    // The counters and the character are copied before the restart and put back after it, so the
    // next save holds them whatever the restart does to the running game.
    const ProgressRecord counted = Progress();
    const CharacterRecord grown = member;
    StartProcess();
    Progress() = counted;
    GameMain::Characters()[3] = grown;
    // The first round saves beside a slot that already has the largest stamp. The second saves a
    // game that was itself loaded with that stamp, so the limit must hold from both sides.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The purse is passed at its limit because Save overwrites it; a smaller number would take
        // that limit out of the test.
        ASSERT_TRUE(Save(4, ProgressRecord::kPurseLimit));
        StartProcess();
        ASSERT_TRUE(Load(4));
        EXPECT_EQ(Progress()._saveInfo[0], kLargest);
        EXPECT_EQ(Progress()._playSeconds, ProgressRecord::kPlaySecondsLimit);
        EXPECT_EQ(Progress()._turnCount, ManagementGame::kTurnLimit);
        EXPECT_EQ(Progress().GetMoney(), kLargest);
        EXPECT_EQ(Character(3).LevelA4, CharacterRecord::kMaxLevel);
    }
}

}  // namespace
}  // namespace ember
