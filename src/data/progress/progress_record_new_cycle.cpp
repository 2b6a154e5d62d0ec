// Starting another play-through from a save: growth and storage stay, and the story begins again.

#include <algorithm>

#include "core/game_main.h"
#include "core/game_registry.h"
#include "data/characters/character_master_table.h"
#include "data/characters/character_record.h"
#include "data/characters/new_game_setup.h"
#include "data/progress/packed_list.h"
#include "data/progress/progress_record.h"
#include "minigame/management_game.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"

namespace ember {
namespace {

/// Holds 1 once the story has been played to its end, through every new play-through.
constexpr std::string_view kStoryClearedVariable = "story_cleared";

/// Spells that the story grants, and will grant again.
constexpr int kCycleDroppedSkills[] = {208, 209, 210, 211};
/// Keys, heirlooms and other things that the story hands out.
constexpr int kCycleDroppedItems[] = {19,  29,  37,  52,  56,  65,  76,  77,  78,  158, 167, 172,
                                      183, 190, 191, 238, 240, 241, 242, 243, 244, 245, 254};

/// The characters above this one are stand-ins and guests, but for the second form.
constexpr int kLastRegularCharacter = 31;
/// The hero who may have ended the story in disguise.
constexpr int kDisguisedHero = 6;
/// The one progress value that outlives a play-through.
constexpr int kLastingProgressValue = 218;

/// Both forms start again from the values of one of them.
void JoinForms(CharacterArray& characters) {
    if (characters[kFirstForm].HasEquipped(kFormChangeItem)) {
        characters[kFirstForm] = characters[kSecondForm];
    } else {
        characters[kSecondForm] = characters[kFirstForm];
    }
}

void Rest(CharacterRecord& record, const CharacterMasterRow& row) {
    record.Gauge1Current = row._gauge1;
    record.Gauge1Max = row._gauge1;
    record.RestoreGauges();
    for (const int skill : kCycleDroppedSkills) {
        RemoveAll(record.ListB, skill, kNoSkill);
    }
    RemoveAll(record.ListB, kNoSkill, kNoSkill);
}

/// What is part of the character, and was from the start, is not stored.
void StoreEquipment(ProgressRecord& progress, const CharacterRecord& record, const CharacterMasterRow& row) {
    constexpr int kGroup = CharacterRecord::kSlotsPerGroup;
    for (int slot = 0; slot < CharacterRecord::kSlotCount; ++slot) {
        const int item = record.Equip(slot);
        const int startingItem = slot < kGroup ? row._equipA[slot] : row._equipB[slot - kGroup];
        if (item >= 0 && !(item == startingItem && IsFixedItem(item))) {
            ++progress._storage[item];
        }
    }
}

void Reequip(CharacterArray& characters, const CharacterMasterRow& row) {
    CharacterRecord::SetEquipA(row._id, characters, row._equipA);
    CharacterRecord::SetEquipB(row._id, characters, row._equipB);
    CharacterRecord::SkillList& skills = characters[row._id].ListA;
    skills.fill(kNoSkill);
    std::ranges::copy(row._skillsA, skills.begin());
}

void RestartCharacter(ProgressRecord& progress, CharacterArray& characters, int character) {
    const CharacterMasterRow& row = CharacterMasterTable::Rows[character];
    CharacterRecord& record = characters[character];
    if (IndexOf(progress._members, character) < 0) {
        ProgressRecord::CatchUpMember(character);
    }
    Rest(record, row);

    if (character == kSecondForm && !characters[kFirstForm].Active) {
        return;
    }
    if (character == kDisguisedHero) {
        record.ResourceIndex = 0;
    }
    if (!record.Active && character != progress._members[0]) {
        return;
    }
    // The second form wears a copy of what the first has already handed in.
    if (character != kSecondForm) {
        StoreEquipment(progress, record, row);
    }
    Reequip(characters, row);
}

void MoveBagToStorage(ProgressRecord& progress) {
    for (int slot = 0; slot < ProgressRecord::kBagSize; ++slot) {
        if (progress._bagCounts[slot] > 0) {
            progress._storage[progress._bagItems[slot]] += progress._bagCounts[slot];
            progress._bagItems[slot] = 0;
            progress._bagCounts[slot] = 0;
        }
    }
    for (const int item : kCycleDroppedItems) {
        progress._storage[item] = 0;
    }
    for (int item = 0; item < kItemIdCount; ++item) {
        progress._storage[item] = std::min(progress._storage[item], ProgressRecord::ItemLimit(item));
    }
}

}  // namespace

void ProgressRecord::StartNewCycle() {
    _playSeconds = 0;

    CharacterArray& characters = GameMain::Characters();
    JoinForms(characters);
    for (int character = 0; character <= kLastRegularCharacter; ++character) {
        RestartCharacter(*this, characters, character);
    }
    RestartCharacter(*this, characters, kSecondForm);
    MoveBagToStorage(*this);
    NewGameSetup::CopyMasterCore();

    EmptyParty();
    ForgetMenuCursors();
    ClearStory();
    ManagementGame::ResetKeepingFunds(*this);
    _auxValues16 = {};
    _battleCounters = {};
    _commandList = {};
    _money = 0;
    _points = std::max(_points, kStartingPoints);
    _swapped16and41 = false;
    InitDefaults();
}

void ProgressRecord::ClearStory() {
    // Whether the story was cleared outlasts the clearing; this record may not be the live one, so it is read here.
    const int clearedIndex =
        GameRegistry::Get().events ? GameMain::Events().Tables().IndexOf(kStoryClearedVariable) : -1;
    const bool cleared = clearedIndex >= 0 && _progressValues[clearedIndex] == 1;
    const int lasting = _progressValues[kLastingProgressValue];
    _progressValues = {};
    _progressValues[kLastingProgressValue] = lasting;
    _fieldValues = {};
    if (cleared) {
        _progressValues[clearedIndex] = 1;
    }

    _battleRank = 0;
    _areaRanks = {};
    for (int* value : {&_auxValue2, &_auxValue3, &_auxValue5, &_auxValue7, &_auxValue8, &_auxValue9}) {
        *value = 0;
    }
    _auxValues12 = {};
    _auxPair = {};
    _libraryUnlocked = {};
    _libraryNew = {};
    _libraryList = {};
}

}  // namespace ember
