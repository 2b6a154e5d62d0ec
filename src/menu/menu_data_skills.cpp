/*
 * Edits the two lists of eight places in a character's record and answers what the menus show
 * about skills. AddSkill writes at the count of skills held, so it relies on ListB having no gaps
 * before that place; CompactSkills closes them after a removal. Adding a skill first drops those
 * of a conflicting type, and then starts the level of its own type, which later conflict tests
 * read instead of the list. Methods whose names end in At turn a party position into a character
 * id and hand on to their namesake. Texts and pictures come from the skill's master row, and an
 * unknown skill gives an empty string.
 */
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "menu/help_text_wrap.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "render/screen_manager.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

// Skill ids below this are left out of GetFlaggedSkillsOfKind, whatever their flags say.
constexpr int kFirstListedSkill = 11;
// Types 9 to 14 have a level in the record. Of these, 9 to 12 shut one another out, and 13 and 14
// shut each other out.
constexpr int kFirstSchool = 9;
constexpr int kLastSchool = 12;
constexpr int kFirstPairType = 13;
constexpr int kLastPairType = 14;
constexpr int kEvasionType = 15;
constexpr int kNightArtType = 16;
// Both lists of a record are walked up to this length, and the place checks, the packing and the
// test for a full list rest on it too.
constexpr int kSkillListLength = 8;
/// The rate level that a member's first learned skill starts.
constexpr int kFirstRateLevel = 5;

/// The picture of each skill type from 1: the weapons, the schools, evasions, night arts and item uses.
constexpr std::array<std::string_view, 17> kTypePictures{
    "skill_type_fists", "skill_type_sword",  "skill_type_greatsword", "skill_type_axe",
    "skill_type_club",  "skill_type_rapier", "skill_type_spear",      "skill_type_bow",
    "school_wind",      "school_fire",       "school_earth",          "school_water",
    "school_sun",       "school_moon",       "skill_type_evasion",    "skill_type_night",
    "skill_type_item"};
/// The names of the schools, system messages by type from 9.
constexpr std::array<int, 6> kSchoolNames{801, 802, 803, 804, 805, 806};
/// The cost shown for an evasion, and for a skill that takes all the points.
constexpr int kNoCostText = 807;
constexpr int kAllPointsText = 809;

// A bad id comes back as a null record, so callers test the pointer instead of checking the range
// themselves.
CharacterRecord* RecordOf(int character) {
    return character >= 0 && character < kCharacterCount ? &GameMain::Character(character) : nullptr;
}

CharacterRecord* RecordAt(int position) {
    return RecordOf(MenuManager::GetPartyMemberId(position));
}

int MemberAt(int position) {
    return MenuManager::GetPartyMemberId(position);
}

const AllySkillRow* Row(int skill) {
    return HasIndex(MasterData::AllySkills, skill) ? &MasterData::AllySkills[skill] : nullptr;
}

// An unknown skill gets type 0, which lies below the first picture and the first school, so
// lookups by type find nothing for it.
int TypeOf(int skill) {
    const AllySkillRow* row = Row(skill);
    return row ? row->_skillType : 0;
}

/// The mastery of a school or of one of the two last types, which is above 0 while the member holds such a skill.
int* TypeLevel(CharacterRecord& record, int type) {
    // These point into the caller's record, so a level can be raised or cleared through the
    // result. Their order must follow the types from 9: type 11 gives place 2, which is LevelB3.
    // Types outside 9 to 14 give null.
    const std::array<int*, 6> levels{&record.LevelB1, &record.LevelB2, &record.LevelB3,
                                     &record.LevelB4, &record.LevelB5, &record.LevelB6};
    const int place = type - kFirstSchool;
    return HasIndex(levels, place) ? levels.at(place) : nullptr;
}

// Moves the skills to the front in their old order and fills the rest with `kNoSkill`: 20, empty,
// 35 becomes 20, 35, empty.
void CompactSkills(CharacterRecord& record) {
    std::array<int, kSkillListLength> kept{};
    kept.fill(kNoSkill);
    auto* next = kept.begin();
    for (int place = 0; place < kSkillListLength; ++place) {
        if (record.ListB[place] >= 0) {
            *next++ = record.ListB[place];
        }
    }
    for (int place = 0; place < kSkillListLength; ++place) {
        record.ListB[place] = kept.at(place);
    }
}

void RemoveSkillsOfKind(CharacterRecord& record, int type) {
    for (int place = 0; place < kSkillListLength; ++place) {
        if (record.ListB[place] >= 0 && TypeOf(record.ListB[place]) == type) {
            record.ListB[place] = kNoSkill;
        }
    }
    // The gaps must be closed before AddSkill counts the skills, or the new one would be written
    // over a skill that stays.
    CompactSkills(record);
    // GetConflictingKind reads this level and not the list, so without the reset the removed type
    // would go on counting as held.
    if (int* level = TypeLevel(record, type)) {
        *level = 0;
    }
}

// The mark for all points is tested before the cost is turned into a number. Other costs below 0
// are shown as 0.
std::string CostText(int cost) {
    return cost == AllySkillRow::kCostAll ? MessageTable::GetText(MessageCategory::System, kAllPointsText)
                                          : fmt::format("{}", std::max(cost, 0));
}

}  // namespace

// An empty place is handed back as it is stored, so the caller must be ready for a negative value.
int MenuData::GetMemberListValue(int position, int slot) {
    const CharacterRecord* record = RecordAt(position);
    return record && slot >= 0 && slot < kSkillListLength ? record->ListA[slot] : MenuManager::kNoMember;
}

int MenuData::CountListA(int character) {
    const CharacterRecord* record = RecordOf(character);
    if (!record) {
        return 0;
    }
    int count = 0;
    for (int slot = 0; slot < kSkillListLength; ++slot) {
        // Counts the filled places wherever they lie, so the result holds even if the list has
        // gaps.
        count += record->ListA[slot] >= 0 ? 1 : 0;
    }
    return count;
}

bool MenuData::ListAContains(int character, int skill) {
    const CharacterRecord* record = RecordOf(character);
    if (!record) {
        return false;
    }
    for (int slot = 0; slot < kSkillListLength; ++slot) {
        if (record->ListA[slot] == skill) {
            return true;
        }
    }
    return false;
}

// Takes the first empty place, so a gap is filled before the end of the list. A full list stays as
// it is and the caller is not told. Nothing here stops a skill from being entered twice;
// ListAContains can be asked beforehand.
void MenuData::AddToListA(int character, int skill) {
    CharacterRecord* record = RecordOf(character);
    if (!record) {
        return;
    }
    for (int slot = 0; slot < kSkillListLength; ++slot) {
        if (record->ListA[slot] < 0) {
            record->ListA[slot] = skill;
            return;
        }
    }
}

// Removes by place, not by skill. The later entries each move up by one, so removing place 5
// brings 6 to 5 and 7 to 6.
void MenuData::RemoveFromListA(int character, int slot) {
    CharacterRecord* record = RecordOf(character);
    if (!record || slot < 0 || slot >= kSkillListLength) {
        return;
    }
    for (int next = slot; next + 1 < kSkillListLength; ++next) {
        record->ListA[next] = record->ListA[next + 1];
    }
    // After the shift the last place still holds the entry that was copied to the one before it.
    // When the last place itself is removed, the loop does nothing and this line does all the
    // work.
    record->ListA[kSkillListLength - 1] = kNoSkill;
}

void MenuData::SwapListA(int position, int first, int second) {
    CharacterRecord* record = RecordAt(position);
    const auto inList = [](int slot) { return slot >= 0 && slot < kSkillListLength; };
    if (record && inList(first) && inList(second)) {
        std::swap(record->ListA[first], record->ListA[second]);
    }
}

// Empty places are left out, so an index into the result matches a place in ListB only while no
// gap comes before it.
std::vector<int> MenuData::GetSkills(int character) {
    std::vector<int> skills;
    if (const CharacterRecord* record = RecordOf(character)) {
        for (int place = 0; place < kSkillListLength; ++place) {
            if (record->ListB[place] >= 0) {
                skills.push_back(record->ListB[place]);
            }
        }
    }
    return skills;
}

// Gives the place in ListB itself, or -1 when the character is out of range or the skill is not
// held.
int MenuData::IndexOfSkill(int character, int skill) {
    if (character < 0 || character >= kCharacterCount) {
        return -1;
    }
    const CharacterRecord& record = GameMain::Character(character);
    for (int place = 0; place < kSkillListLength; ++place) {
        if (record.ListB[place] == skill) {
            return place;
        }
    }
    return -1;
}

int MenuData::CountSkills(int character) {
    return static_cast<int>(GetSkills(character).size());
}

// Returns the type that must go before the skill can be learned, or 0 for none. With a level above
// 0 in type 9, a skill of type 10 answers 9, while another of type 9 answers 0. Types outside 9 to
// 14 conflict with nothing.
int MenuData::GetConflictingKind(int character, int skill) {
    CharacterRecord* record = RecordOf(character);
    if (!record) {
        return 0;
    }
    const int type = TypeOf(skill);
    // TypeLevel gives null outside types 9 to 14 and the result is read at once, so this may be
    // asked only about those types, as the calls below do.
    const auto held = [record](int other) { return *TypeLevel(*record, other) > 0; };
    if (type >= kFirstSchool && type <= kLastSchool) {
        for (int other = kFirstSchool; other <= kLastSchool; ++other) {
            if (other != type && held(other)) {
                return other;
            }
        }
        return 0;
    }
    if (type == kLastPairType && held(kFirstPairType)) {
        return kFirstPairType;
    }
    if (type == kFirstPairType && held(kLastPairType)) {
        return kLastPairType;
    }
    return 0;
}

// False means an unknown character or skill, or a full list. Example: a member with two skills of
// type 9 and one of type 3 learns one of type 10. Both of type 9 go and their level drops to 0,
// the skill of type 3 moves to place 0, the new one takes place 1, and the level of type 10
// becomes 1.
bool MenuData::AddSkill(int character, int skill) {
    CharacterRecord* record = RecordOf(character);
    if (!record || !Row(skill)) {
        return false;
    }
    // This has to run before the count, since the removal frees places and moves the rest up.
    if (const int conflict = GetConflictingKind(character, skill); conflict > 0) {
        RemoveSkillsOfKind(*record, conflict);
    }
    const int count = CountSkills(character);
    if (count >= kSkillListLength) {
        return false;
    }
    // With the list packed, the count is also the first free place: three skills fill 0 to 2, and
    // the new one goes to 3.
    record->ListB[count] = skill;
    // Only a level of 0 is started, so a further skill of the same type does not throw back a
    // level already raised.
    if (int* level = TypeLevel(*record, TypeOf(skill)); level && *level == 0) {
        *level = 1;
    }
    // Set with the first skill only; once it is above 0, later skills leave it alone.
    if (record->Misc19 == 0) {
        record->Misc19 = kFirstRateLevel;
    }
    return true;
}

void MenuData::RemoveSkill(int character, int skill) {
    CharacterRecord* record = RecordOf(character);
    if (!record) {
        return;
    }
    // Stops at the first match. The packing afterwards keeps the order of the rest and puts the
    // free place at the end, where AddSkill expects it.
    for (int place = 0; place < kSkillListLength; ++place) {
        if (record->ListB[place] == skill) {
            record->ListB[place] = kNoSkill;
            break;
        }
    }
    CompactSkills(*record);
}

void MenuData::SwapSkills(int character, int first, int second) {
    CharacterRecord* record = RecordOf(character);
    const auto inList = [](int place) { return place >= 0 && place < kSkillListLength; };
    if (record && first != second && inList(first) && inList(second)) {
        std::swap(record->ListB[first], record->ListB[second]);
    }
}

int MenuData::CountListAAt(int position) {
    return CountListA(MemberAt(position));
}

bool MenuData::ListAContainsAt(int position, int skill) {
    return ListAContains(MemberAt(position), skill);
}

void MenuData::AddToListAAt(int position, int skill) {
    AddToListA(MemberAt(position), skill);
}

void MenuData::RemoveFromListAAt(int position, int slot) {
    RemoveFromListA(MemberAt(position), slot);
}

std::vector<int> MenuData::GetSkillsAt(int position) {
    return GetSkills(MemberAt(position));
}

int MenuData::IndexOfSkillAt(int position, int skill) {
    return IndexOfSkill(MemberAt(position), skill);
}

int MenuData::CountSkillsAt(int position) {
    return CountSkills(MemberAt(position));
}

int MenuData::GetConflictingKindAt(int position, int skill) {
    return GetConflictingKind(MemberAt(position), skill);
}

bool MenuData::AddSkillAt(int position, int skill) {
    return AddSkill(MemberAt(position), skill);
}

void MenuData::RemoveSkillAt(int position, int skill) {
    RemoveSkill(MemberAt(position), skill);
}

void MenuData::SwapSkillsAt(int position, int first, int second) {
    SwapSkills(MemberAt(position), first, second);
}

// The flags come from the progress record, not from a member, so the list is the same whoever is
// being shown. Skills come in rising id order, and those bound to a weapon are left out.
std::vector<int> MenuData::GetFlaggedSkillsOfKind(int type) {
    std::vector<int> skills;
    const ProgressRecord& progress = GameMain::Progress();
    for (int skill = kFirstListedSkill; skill < kAllySkillCount; ++skill) {
        const AllySkillRow& row = MasterData::AllySkills[skill];
        if (progress.GetArrayValue(skill) && row._skillType == type && !row._optionFlags[AllySkillRow::kWeaponBound]) {
            skills.push_back(skill);
        }
    }
    return skills;
}

// Types count from 1 and the pictures from 0: type 9 takes place 8 and gives menu/school_wind.png.
// A type without a picture gives an empty string.
std::string MenuData::GetSkillKindName(int type) {
    const int place = type - 1;
    return HasIndex(kTypePictures, place) ? fmt::format("menu/{}.png", kTypePictures.at(place)) : std::string();
}

std::string MenuData::GetAllySkillTypeName(int skill) {
    return Row(skill) ? GetSkillKindName(TypeOf(skill)) : std::string();
}

// Type 10 takes place 1 and gives message 802; a type outside 9 to 14 gives 0.
int MenuData::GetLookupValue(int type) {
    const int place = type - kFirstSchool;
    return HasIndex(kSchoolNames, place) ? kSchoolNames.at(place) : 0;
}

// Evasions show a fixed text whatever their costs. Otherwise the first cost is shown unless it is
// negative: costs 12 and 30 show 12, and costs -1 and 30 show 30.
std::string MenuData::GetAllySkillValueText2(int skill) {
    const AllySkillRow* row = Row(skill);
    if (!row) {
        return {};
    }
    if (row->_skillType == kEvasionType) {
        return MessageTable::GetText(MessageCategory::System, kNoCostText);
    }
    return CostText(row->_costA >= 0 ? row->_costA : row->_costB);
}

// Here the type decides which cost is shown, not the sign: night arts show the first cost and all
// others the second, evasions among them.
std::string MenuData::GetAllySkillValueText(int skill) {
    const AllySkillRow* row = Row(skill);
    if (!row) {
        return {};
    }
    return CostText(row->_skillType == kNightArtType ? row->_costA : row->_costB);
}

// Compares with the maximum of the gauge, not with what is left in it now, so false means that
// even a full gauge would not do. An unknown skill or character answers true.
bool MenuData::CanEverPayForSkill(int character, int skill) {
    const AllySkillRow* row = Row(skill);
    if (!row || character < 0 || character >= kCharacterCount) {
        return true;
    }
    const bool nightArt = row->_skillType == kNightArtType;
    const int cost = nightArt ? row->_costA : row->_costB;
    const CharacterRecord& record = GameMain::Character(character);
    // Each cost belongs to its own gauge, so the choice here must match the one made for the cost
    // above. A cost equal to the maximum can be paid.
    return cost <= (nightArt ? record.Gauge3Max : record.Gauge4Max);
}

std::string MenuData::GetWrappedText(int skill) {
    if (!Row(skill)) {
        return {};
    }
    // The texts count from 1, so skill 11 reads text 12.
    const std::string text = MessageTable::GetText(MessageCategory::SkillInfo, skill + 1);
    // English lines are broken by their measured width on the screen, while the Japanese wrap is
    // given the skill id and no measure.
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        return help_text::WrapEnglish(text,
                                      [](std::string_view line) { return ScreenManager::MeasureTextFitted(line); });
    }
    return help_text::WrapJapanese(text, skill);
}

}  // namespace ember
