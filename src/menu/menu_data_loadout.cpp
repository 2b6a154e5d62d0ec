// MenuData: the bag's housekeeping, the icons of entries and the army's loadout.

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "battle/rules/battle_records.h"
#include "battle/rules/battle_tables.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/variable_id.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

/// The icon of each class code. The code is the kind that an entry's table gives it: a weapon's kind (1-8, 16-25),
/// a guard's (12, 14, 15), a battle item's kind + 1 (9-11, 13), 0 for an item used from the menu and 13 for no entry.
constexpr std::array<int, 26> kIconByClass{
    11,                         // used from the menu
    1,  1,  1,  2, 3, 4, 5, 1,  // swords, sabres, blades, dirks, axes, hammers, staves, the moth's edge
    10, 10, 10,                 // thrown
    2,                          // a parrying blade
    9,                          // salves, and anything without a table
    8,  8,                      // shields and bucklers
    1,  1,  2,  6, 6, 6, 7, 1,  // great blades, reed blades, half-hands, spears, glaives, forks, bows, the reaver
    17, 4,                      // a keepsake, a snuffer
};
/// The icon of each kind of worn equipment: mail, coats, plate, clothes, head, hands, feet, accessories, outfits.
constexpr std::array<int, 10> kIconByWornKind{13, 12, 13, 12, 13, 14, 15, 16, 17, 18};
constexpr int kMenuItemClass = 0;
constexpr int kNoEntryClass = 13;

/// Formation settings that name no picture of their own show the first.
constexpr int kLastSettingPicture = 10;

constexpr int kArmyWord = 1140;

}  // namespace

int MenuData::FindActiveEntry(int id) {
    if (id < 0) {
        return -1;
    }
    const ProgressRecord& progress = GameMain::Progress();
    for (int slot = 0; slot < ProgressRecord::kBagSize; ++slot) {
        if (progress._bagItems[slot] == id && progress._bagCounts[slot] > 0) {
            return slot;
        }
    }
    return -1;
}

void MenuData::CompactInventory() {
    ProgressRecord& progress = GameMain::Progress();
    int write = 0;
    for (int read = 0; read < ProgressRecord::kBagSize; ++read) {
        if (progress._bagCounts[read] > 0) {
            progress._bagItems[write] = progress._bagItems[read];
            progress._bagCounts[write] = progress._bagCounts[read];
            ++write;
        }
    }
    for (; write < ProgressRecord::kBagSize; ++write) {
        progress._bagItems[write] = 0;
        progress._bagCounts[write] = 0;
    }
}

bool MenuData::MoveSlotToStorage(int slot) {
    return MoveToStorage(slot, false, kMaxCount);
}

int MenuData::GetPartyValueFor(int partySlot, int id) {
    return FindEquipSlot(GetPartyMemberId(partySlot), id);
}

int MenuData::SetPartyValueByType(int partySlot, int type, int value) {
    return SetValueByType(GetPartyMemberId(partySlot), type, value);
}

int MenuData::GetItemClassCode(int id) {
    int code = kNoEntryClass;
    switch (GetBand(id)) {
        case 0:
            code = MasterData::FindRecoveryItem(id).ItemKind + 1;
            break;
        case 1:
            if (const WeaponData* weapon = MasterData::FindRow72(id)) {
                code = weapon->_kind;
            }
            break;
        case 2:
            if (const GuardData* guard = MasterData::FindRow16(id)) {
                code = guard->_kind;
            }
            break;
        case 3: {
            const int kind = MasterData::FindRow132(id)._kind;
            return HasIndex(kIconByWornKind, kind) ? At(kIconByWornKind, kind) : At(kIconByWornKind, 0);
        }
        case 4:
            code = kMenuItemClass;
            break;
        default:
            break;
    }
    return HasIndex(kIconByClass, code) ? At(kIconByClass, code) : At(kIconByClass, kNoEntryClass);
}

bool MenuData::IsValue13(int value) {
    return value == kNoEntryClass;
}

std::string MenuData::GetIconTextureName(int id) {
    return fmt::format("menu/item_{:02}.png", GetItemClassCode(id));
}

int MenuData::GetSetting(int which) {
    const ProgressRecord& progress = GameMain::Progress();
    switch (which) {
        case 0:
            return progress._commandCursor;
        case 1:
            return progress._commandCount;
        default:
            return 0;
    }
}

void MenuData::SetSetting(int which, int value) {
    ProgressRecord& progress = GameMain::Progress();
    if (which == 0) {
        progress._commandCursor = value;
    } else if (which == 1) {
        progress._commandCount = value;
    }
}

int MenuData::GetSlotId(int slot) {
    return GameMain::Progress()._commandList[slot];
}

void MenuData::SetSlotId(int slot, int id) {
    GameMain::Progress()._commandList[slot] = id;
}

bool MenuData::GetPoolFlag(int id) {
    return GameMain::Progress()._flagSet96[id];
}

int MenuData::CountFreePoolIds() {
    const ProgressRecord& progress = GameMain::Progress();
    int free = 0;
    for (int id = 1; id < static_cast<int>(progress._flagSet96.size()); ++id) {
        if (progress._flagSet96[id] && std::ranges::find(progress._commandList, id) == progress._commandList.end()) {
            ++free;
        }
    }
    return free;
}

int MenuData::GetVariableTextId() {
    return GameMain::GetVariable(VariableId::kFormation) + 1;
}

std::string MenuData::GetSettingPictureName(int value) {
    const int number = value > kLastSettingPicture ? 1 : value + 1;
    return fmt::format("menu/army_formation_{:02}.png", number);
}

int MenuData::GetSlotIdDigit(int id) {
    const int limit = BattleTables::ActionUseLimit(id);
    return limit == kUnlimitedUses ? 0 : limit;
}

std::string MenuHeaderText() {
    const ProgressRecord& progress = GameMain::Progress();
    // The title of the largest title value; the first wins a tie.
    const auto largest = std::ranges::max_element(progress._battleValues8, std::less<>{});
    const int title = static_cast<int>(largest - progress._battleValues8.begin());
    const std::string titleText = MessageTable::GetText(MessageCategory::ArmyTitle, title + 1);
    const std::string army = MessageTable::GetText(MessageCategory::System, kArmyWord);
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        return fmt::format("{} {}'s {}", titleText, progress._heroName, army);
    }
    return fmt::format("{}{}の{}", titleText, progress._heroName, army);
}

}  // namespace ember
