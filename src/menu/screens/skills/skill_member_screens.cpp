/*
 * Holds what the skill screens for a single member share, the category screen built on it, and the
 * table that ties screen numbers to classes. The party slot belongs to the member selection lower
 * in the stack; each screen works on its own copy and writes it back when it returns or opens the
 * next step. The category screen turns its cursor into a skill type, which the skill list reads
 * from it when constructed.
 */
#include <fmt/format.h>

#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/party/party_screens.h"
#include "menu/screens/skills/skill_screens.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kSkillsCaption = 2;

constexpr auto kSkillList = static_cast<ScreenId>(24);
constexpr auto kRemoveSlots = static_cast<ScreenId>(26);

/// The skill type that each entry lists: the eight weapons and the evasions; the last entry empties slots instead.
constexpr std::array<int, SkillCategoryScreen::kEntries> kCategoryTypes{1, 2, 3, 4, 5, 6, 7, 8, 15, 0};
// Caption numbers run on from here in entry order: entry 0 is "msg_system_861_Category", entry 8
// is 869.
constexpr int kFirstCategoryMessage = 861;
constexpr std::string_view kCategoryImage = "pic_none_CategoryImage";
/// The entries' touch areas take in the icons on their left.
constexpr int kIconMargin = 48;
constexpr int kRightMargin = 32;
constexpr float kPointerOffset = 40;

std::string CategoryName(int entry) {
    return fmt::format("msg_system_{}_Category", kFirstCategoryMessage + entry);
}

std::string CategoryIconName(int entry) {
    return fmt::format("pic_none_CategoryIcon{}", entry + 1);
}

}  // namespace

// Tries the screen directly below first, then goes deeper until a member selection turns up or the
// stack ends. The pointer may stay null, so each use tests it; the slot then keeps its initial
// value.
SkillMemberScreen::SkillMemberScreen(ScreenId id) : MenuScreen(id) {
    _memberSelect = dynamic_cast<MemberSelectScreen*>(GetStackedScreen(1));
    // The member selection lies under the screens that these open too.
    for (int depth = 2; !_memberSelect && GetStackedScreen(depth); ++depth) {
        _memberSelect = dynamic_cast<MemberSelectScreen*>(GetStackedScreen(depth));
    }
    if (_memberSelect) {
        _memberSlot = _memberSelect->GetMemberSlot();
    }
}

void SkillMemberScreen::ShowMember() const {
    ShowMemberSlot(_memberSlot);
}

// Changes only this screen's copy. The member selection learns of it through ReturnWithMember or
// SkillCategoryScreen::Decide.
void SkillMemberScreen::StepMember(int direction) {
    PlaySe17();
    _memberSlot = direction > 0 ? MenuManager::NextPartySlot(_memberSlot) : MenuManager::PrevPartySlot(_memberSlot);
}

// Stores the slot before asking to leave, so the screen below finds the member last shown here.
void SkillMemberScreen::ReturnWithMember() {
    if (_memberSelect) {
        _memberSelect->SetMemberSlot(_memberSlot);
    }
    RequestScreenObject(ScreenId::None);
}

// Unlike ReturnWithMember, this doesn't write the slot back.
void SkillMemberScreen::CloseMenu() {
    PlaySe3();
    Manager().Call5(true);
}

SkillCategoryScreen::SkillCategoryScreen(ScreenId id) : SkillMemberScreen(id) {
    _prefabName = kPrefab;
    for (int entry = 0; entry < kEntries; ++entry) {
        _touchNames.push_back(CategoryName(entry));
        SetTouchMargin(_touchNames.back(), 0, kRightMargin, 0, kIconMargin);
    }
}

// Follows the cursor at the time of the call: entry 0 gives type 1, entry 8 gives 15. The skill
// list calls this while it is being constructed, so the cursor must stand on the chosen entry by
// then.
int SkillCategoryScreen::GetCategoryType() const {
    return kCategoryTypes.at(_cursor);
}

void SkillCategoryScreen::OnOpen() {
    // Leaves out the last entry, whose type 0 stands for no skill type.
    for (int entry = 0; entry < kEntries - 1; ++entry) {
        if (const auto icon = FindChild<UiSprite>(CategoryIconName(entry))) {
            icon->SetTextureFromCache(MenuData::GetSkillKindName(kCategoryTypes.at(entry)), false);
        }
    }
    // Read again on each opening, because a screen opened from here may have stepped to another
    // member and stored that slot; the copy from the constructor would be out of date.
    if (_memberSelect) {
        _memberSlot = _memberSelect->GetMemberSlot();
    }
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kSkillsCaption, 2);
    ShowMember();
    ShowCategoryImage();
    SlotPanel().SetSlotValue(0, kPointerOffset);
    SetItemByName(_touchNames.at(_cursor), true, true);
    SetCommandButtons(1, 4, 3, true);
}

// The entry that empties slots has no picture, so the sprite is hidden there and its texture left
// as it was.
void SkillCategoryScreen::ShowCategoryImage() {
    const auto image = FindChild<UiSprite>(kCategoryImage);
    if (!image) {
        return;
    }
    image->SetVisible(_cursor != kRemoveEntry);
    if (_cursor != kRemoveEntry) {
        image->SetTextureFromCache(MenuData::GetSkillKindName(GetCategoryType()), false);
    }
}

void SkillCategoryScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .back =
            [this] {
                PlaySe3();
                ReturnWithMember();
            },
        .close = [this] { CloseMenu(); },
        .other =
            [this](int code) {
                // Paging changes the member and leaves the category alone; cursor moves do the
                // reverse, so each branch redraws only its own part.
                if (code == CommandCode::kNextPage || code == CommandCode::kPreviousPage) {
                    StepMember(code == CommandCode::kNextPage ? 1 : -1);
                    ShowMember();
                } else if (MoveGridCursor(_cursor, code, 2, kEntries)) {
                    PlaySe17();
                    ShowCategoryImage();
                    SetItemByName(_touchNames.at(_cursor), true, true);
                }
            },
        .touch =
            [this](std::string_view name) {
                if (TouchEntry(_cursor, name)) {
                    Decide();
                } else {
                    // The touch only selected, so the picture has to follow the cursor.
                    ShowCategoryImage();
                }
            },
    });
}

// The slot is stored before the request because the next member screen takes it from the member
// selection, not from this screen.
void SkillCategoryScreen::Decide() {
    PlaySe17();
    if (_memberSelect) {
        _memberSelect->SetMemberSlot(_memberSlot);
    }
    RequestScreen(_cursor == kRemoveEntry ? kRemoveSlots : kSkillList, false);
}

// One class can serve several numbers, as SkillSlotScreen does for 22 and 26. The numbers passed
// to RequestScreen elsewhere must match these: 25, for one, is what the skill list asks for on
// confirm. A number changed here has to change there too.
void RegisterSkillScreens(ScreenFactory& factory) {
    factory.Register<SkillSlotScreen>({static_cast<ScreenId>(22), kRemoveSlots});
    factory.Register<SkillMenuScreen>({static_cast<ScreenId>(21)});
    factory.Register<SkillCategoryScreen>({static_cast<ScreenId>(23)});
    factory.Register<SkillChoiceScreen>({kSkillList});
    factory.Register<SkillSetScreen>({static_cast<ScreenId>(25)});
    factory.Register<LearnedSkillListScreen>({static_cast<ScreenId>(19), static_cast<ScreenId>(65)});
    factory.Register<SkillForgetScreen>({static_cast<ScreenId>(64)});
    factory.Register<SkillChangeConfirmScreen>(
        {static_cast<ScreenId>(62), static_cast<ScreenId>(66), static_cast<ScreenId>(71)});
    factory.Register<SkillTypeListScreen>({static_cast<ScreenId>(59), static_cast<ScreenId>(68)});
    factory.Register<LearnableSkillListScreen>({static_cast<ScreenId>(61), static_cast<ScreenId>(70)});
}

}  // namespace ember
