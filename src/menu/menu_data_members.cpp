// What the menus ask about single members: their figures, names, accessories and the totals of what they wear.

#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_master_table.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "text/sources/message_table.h"
#include "text/sources/text_spec.h"

namespace ember {
namespace {

// The halving and the totals both walk from this slot to the last one, so whatever is in the slots
// before it counts in neither.
constexpr int kFirstWornSlot = 4;

/// Whether an accessory halves the last stat of a member of that master-row kind.
bool HalvesLastStat(int item, int memberKind) {
    constexpr int kTravelCloak = 169;
    constexpr int kSilkShirt = 173;
    constexpr int kUglyMask = 221;
    // Kind 0 is halved by all three items, kind 1 by the cloak and the mask, kind 2 by the shirt
    // and the mask, and kinds from 3 up by the mask alone.
    switch (item) {
        case kTravelCloak:
            return memberKind < 2;
        case kSilkShirt:
            return memberKind == 0 || memberKind == 2;
        case kUglyMask:
            return true;
        default:
            return false;
    }
}

/// The character at a party slot, or `kNoMember`.
int MemberAt(int slot) {
    return MenuManager::GetPartyMemberId(slot);
}

}  // namespace

int MenuData::GetMemberValue(int character) {
    return IsCharacter(character) ? GameMain::Character(character).ResourceIndex : MenuManager::kNoMember;
}

void MenuData::CopyCharacterRecord(CharacterRecord& destination, const CharacterRecord& source) {
    destination = source;
}

// Both ids must be characters, or nothing happens. The whole record is assigned, so what the
// target held before is lost.
void MenuData::CopyCharacter(int target, int source) {
    if (IsCharacter(target) && IsCharacter(source)) {
        CopyCharacterRecord(GameMain::Character(target), GameMain::Character(source));
    }
}

// The empty slot is sorted out before the lookup, so GetMemberValue is asked only about a real
// member.
int MenuData::GetPartyMemberInfo(int slot) {
    const int member = MemberAt(slot);
    return member == MenuManager::kNoMember ? MenuManager::kNoMember : GetMemberValue(member);
}

// The row's id is given counted from 1, so a row with id 4 answers 5.
int MenuData::GetMasterRowValue(int character) {
    return IsCharacter(character) ? CharacterMasterTable::Rows[character]._id + 1 : MenuManager::kNoMember;
}

int MenuData::GetMemberValueAtPosition(int slot) {
    const int member = MemberAt(slot);
    return member == MenuManager::kNoMember ? MenuManager::kNoMember : GetMasterRowValue(member);
}

// Slot 0 answers 0 whoever stands there, and the other slots answer the character id plus 1:
// character 3 in slot 2 gives 4. The test for an empty slot comes first, so an empty slot 0 still
// gives `kNoMember`.
int MenuData::GetPartyMemberNumber(int slot) {
    const int member = MemberAt(slot);
    if (member == MenuManager::kNoMember) {
        return MenuManager::kNoMember;
    }
    return slot == 0 ? 0 : member + 1;
}

std::string MenuData::GetCharacterName(int character) {
    const ProgressRecord& progress = GameMain::Progress();
    // The first member goes by the name kept in the progress record. The message table counts from
    // 1, so character 2 reads text 3.
    return character == progress._members[0] ? progress._heroName
                                             : MessageTable::GetText(MessageCategory::Character, character + 1);
}

// Stats 1 to 4 and 6 give 1, and other kinds except Stat7 give 0. Stat7 starts at 1 and is halved
// once for each accessory that applies, so two of them give 0.25.
float MenuData::GetAccessoryFactor(int character, int valueKind) {
    const auto kind = static_cast<ValueKind>(valueKind);
    if (kind != ValueKind::Stat7) {
        const bool isStat =
            (valueKind >= static_cast<int>(ValueKind::Stat1) && valueKind <= static_cast<int>(ValueKind::Stat4)) ||
            kind == ValueKind::Stat6;
        return isStat ? 1.0f : 0.0f;
    }
    const int memberKind = At(CharacterMasterTable::Rows, character)._kindBits;
    const CharacterRecord& record = GameMain::Character(character);
    float factor = 1.0f;
    for (int slot = kFirstWornSlot; slot < CharacterRecord::kSlotCount; ++slot) {
        if (HalvesLastStat(record.Equip(slot), memberKind)) {
            factor *= 0.5f;
        }
    }
    return factor;
}

// Only the slot is checked here; the character goes on as it came.
int MenuData::GetEntryValue(int character, int slot) {
    if (slot < 0 || slot >= CharacterRecord::kSlotCount) {
        return MenuManager::kNoMember;
    }
    return GameMain::Character(character).Equip(slot);
}

int MenuData::GetPartyEntryValue(int partySlot, int slot) {
    const int member = MemberAt(partySlot);
    return member == MenuManager::kNoMember ? MenuManager::kNoMember : GetEntryValue(member, slot);
}

void MenuData::GetEquipmentTotals(int character, int& first, int& second) {
    first = 0;
    second = 0;
    for (int slot = kFirstWornSlot; slot < CharacterRecord::kSlotCount; ++slot) {
        int addFirst = 0;
        int addSecond = 0;
        // The pair is overwritten by the call, not added to, so it lands in temporaries first.
        // Items with 3, 1 and 2, 0 bring the totals to 5 and 1.
        GetRecord132Pair(GetEntryValue(character, slot), addFirst, addSecond);
        first += addFirst;
        second += addSecond;
    }
}

void MenuData::GetPartyEquipmentTotals(int partySlot, int& first, int& second) {
    // Cleared before the member is looked up, so an empty party slot leaves 0 and 0 instead of the
    // caller's old values.
    first = 0;
    second = 0;
    if (const int member = MemberAt(partySlot); member != MenuManager::kNoMember) {
        GetEquipmentTotals(member, first, second);
    }
}

// Takes the first two of the record's three values; the third is dropped.
void MenuData::GetRecord132Pair(int id, int& first, int& second) {
    const std::array<int, 3> values = GetItemRecordValues(id);
    first = values[0];
    second = values[1];
}

int MenuData::GetRecord72Value(int id) {
    const WeaponData* row = MasterData::FindRow72(id);
    // An id without a row gives 0, which a caller can't tell from a row whose power is 0.
    return row ? row->_power : 0;
}

}  // namespace ember
