/*
 * Shows the filled skill slots of one member and lets the player swap or empty them or, as the
 * removing screen with id 26, only empty them. Input goes from OnUpdate through Decide, Action or
 * Back to SwapStep and QuestionStep, whose first call marks a slot or asks and whose second call
 * acts. _swapMode and _questionMode tell which second step is pending and are not both set at
 * once. While a question is open, _cursor stands for an answer and _savedCursor for the slot. The
 * skills themselves stay in MenuData, and BuildList reads them again after a change.
 */
#include <fmt/format.h>

#include "core/game_main.h"
#include "data/master/action_rows.h"
#include "data/progress/progress_record.h"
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
constexpr int kRemoveCaption = 14;
constexpr auto kRemoveSlots = static_cast<ScreenId>(26);
constexpr auto kCategories = static_cast<ScreenId>(23);

constexpr std::string_view kDetailIcon = "pic_none_DetailIcon";
constexpr std::string_view kValue = "msg_system_none_Value_right";
constexpr std::string_view kDescription = "msg_skillInfo_none_Detail";
constexpr std::string_view kWarning = "msg_system_591_Warning";
/// Stands where the details would while no slot holds a skill.
constexpr std::string_view kNoSkills = "msg_system_1617_NoSkills_center";
constexpr std::array<std::string_view, 2> kDecorations{"pic_help_frame", "msg_system_810_ValueCaption"};
constexpr std::string_view kQuestion = "msg_system_592_Question_center";
constexpr std::array<std::string_view, 2> kAnswers{"msg_system_53_Yes", "msg_system_54_No"};
// The answers are cursor positions and follow the order of kAnswers.
constexpr int kYes = 0;
constexpr int kNo = 1;
constexpr float kRowShift = 27;
/// The mark of the slot chosen for a swap or a question.
constexpr int kMarkSlot = 1;
constexpr float kMarkOffset = 40;
constexpr int kArrangeIcon = 13;
constexpr int kRemoveIcon = 14;

std::string SlotName(int slot) {
    return fmt::format("msg_skill_none_Slot{}", slot + 1);
}

void SetVisible(const MenuScreen& screen, std::string_view name, bool visible) {
    if (const auto widget = screen.FindChildWidget(name)) {
        widget->SetVisible(visible);
    }
}

}  // namespace

SkillSlotScreen::SkillSlotScreen(ScreenId id) : SkillMemberScreen(id) {
    _prefabName = kPrefab;
    std::vector<std::string> slots;
    for (int slot = 0; slot < kSlots; ++slot) {
        slots.push_back(SlotName(slot));
    }
    // Set 0 is the slots and set 1 the answers, matching the group numbers that SelectClickGroup
    // is given.
    _touchNameSets = {slots, {kAnswers.begin(), kAnswers.end()}};
    _touchNames = slots;
}

bool SkillSlotScreen::Removes() const {
    return GetScreenId() == kRemoveSlots;
}

void SkillSlotScreen::OnOpen() {
    if (_memberSelect) {
        _memberSlot = _memberSelect->GetMemberSlot();
    }
    // BuildList sets the cursor limit only with no question open, so the modes are cleared before
    // Refresh runs.
    _cursor = 0;
    _swapMode = false;
    _questionMode = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        MoveChildLocalX(SlotName(slot), kRowShift);
    }
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, Removes() ? kRemoveCaption : kSkillsCaption, 2);
    SetCommandButtons(1, 0, 3, true);
    SelectClickGroup(0);
    Refresh();
}

void SkillSlotScreen::Refresh() {
    ShowMember();
    SetVisible(*this, kWarning, false);
    for (const std::string_view name : {kQuestion, kAnswers[0], kAnswers[1]}) {
        if (const auto label = FindChild<UiLabel>(name)) {
            label->SetVisible(false);
            label->SetColorByIndex(LabelColor::Red);
        }
    }
    BuildList();
    // With no skill the limit is 0, so even cursor 0 fails the test and nothing is selected.
    if (_cursor < _cursorLimit) {
        ShowDetail();
        SetItemByName(_touchNames.at(_cursor), true, true);
        if (Removes()) {
            SetCommandButton(1, kRemoveIcon);
        }
    } else {
        HideSelection();
        if (Removes()) {
            SetCommandButton(1, 0);
        }
    }
    // Kept even with no skill, since Action leads from here to the categories.
    if (!Removes()) {
        SetCommandButton(1, kArrangeIcon);
    }
}

// Counts the filled slots and takes the count as cursor limit, which relies on filled slots
// standing before empty ones: skills in slots 0 to 4 give the limit 5. The flag of an empty slot
// keeps its old value; outside this method flags are read only under the cursor.
void SkillSlotScreen::BuildList() {
    _slotCount = 0;
    const ProgressRecord& progress = GameMain::Progress();
    for (int slot = 0; slot < kSlots; ++slot) {
        const int skill = MenuData::GetMemberListValue(_memberSlot, slot);
        const auto label = FindChild<UiLabel>(SlotName(slot));
        const bool used = skill >= 0 && skill < kAllySkillCount;
        if (used) {
            _slotFlags.at(slot) = progress.GetArrayValue(skill);
            ++_slotCount;
        }
        if (!label) {
            continue;
        }
        label->SetVisible(used);
        label->SetTouchAreaEnabled(used);
        if (used) {
            label->SetColorByIndex(_slotFlags.at(slot) ? LabelColor::Black : LabelColor::Red);
            label->SetMessageId(skill + 1);
        }
    }
    const bool any = _slotCount > 0;
    for (const std::string_view name : {kDetailIcon, kDescription, kValue}) {
        SetVisible(*this, name, any);
    }
    for (const std::string_view name : kDecorations) {
        SetVisible(*this, name, any);
    }
    SetVisible(*this, kNoSkills, !any);
    // An open question has its own limit, the two answers.
    if (!_questionMode) {
        _cursorLimit = _slotCount;
    }
}

void SkillSlotScreen::ShowDetail() {
    // During a question the cursor is an answer, and would otherwise bring up the skill of slot 0
    // or 1.
    if (_slotCount == 0 || _questionMode) {
        return;
    }
    const int skill = MenuData::GetMemberListValue(_memberSlot, _cursor);
    if (const auto value = FindChild<UiLabel>(kValue)) {
        value->SetText(MenuData::GetAllySkillValueText2(skill));
    }
    if (const auto description = FindChild<UiLabel>(kDescription)) {
        description->SetText(MenuData::GetWrappedText(skill));
    }
    if (const auto icon = FindChild<UiSprite>(kDetailIcon)) {
        icon->SetTextureFromCache(MenuData::GetAllySkillTypeName(skill), false);
    }
}

void SkillSlotScreen::OnUpdate() {
    _clickInput = true;
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .back = [this] { Back(); },
        .close = [this] { CloseMenu(); },
        .other =
            [this](int code) {
                if (code == CommandCode::kFourth) {
                    Action();
                } else if (code == CommandCode::kNextPage || code == CommandCode::kPreviousPage) {
                    StepMemberIfFree(code == CommandCode::kNextPage ? 1 : -1);
                } else if (MoveGridCursor(_cursor, code, 2, _cursorLimit)) {
                    PlaySe17();
                    SetItemByName(_touchNames.at(_cursor), true, true);
                    ShowDetail();
                }
            },
        .touch =
            [this](std::string_view name) {
                if (TouchEntry(_cursor, name)) {
                    Decide();
                } else {
                    ShowDetail();
                }
            },
        // The confirm button gives the slot's action; the confirm key opens the slot.
        .confirmButtonCode = CommandCode::kFourth,
    });
}

void SkillSlotScreen::StepMemberIfFree(int direction) {
    // _markedSlot and _savedCursor belong to the member shown; a change of member now would swap
    // or empty another member's slots.
    if (_swapMode || _questionMode) {
        return;
    }
    StepMember(direction);
    _cursor = 0;
    Refresh();
}

void SkillSlotScreen::Decide() {
    if (!Removes() && !_questionMode) {
        _clickInput = false;
        SwapStep(false);
    } else {
        QuestionStep();
    }
}

// The first call marks the slot under the cursor, the second acts on it. With slot 2 marked, a
// choice of slot 5 swaps the two; a choice of slot 2 opens the question instead, unless cancel is
// set, which only takes the mark away.
void SkillSlotScreen::SwapStep(bool cancel) {
    if (_slotCount == 0) {
        return;
    }
    if (!_swapMode) {
        SlotPanel().SetSlotValue(kMarkSlot, kMarkOffset);
        SlotPanel().ShowSlot(FindChildWidget(_touchNames.at(_cursor)), kMarkSlot, MenuSlotPanel::kKeepStyle);
        SetPageButtonsEnabled(false, true);
        _swapMode = true;
        _markedSlot = _cursor;
        PlaySe17();
        return;
    }
    _swapMode = false;
    SetPageButtonsEnabled(true, true);
    if (_cursor != _markedSlot) {
        PlaySe5();
        MenuData::SwapListA(_memberSlot, _markedSlot, _cursor);
    } else if (!cancel) {
        // Returns with the mark still up, for the question is about the same slot.
        QuestionStep();
        return;
    }
    // Goes back to the marked slot, which after a swap holds the other skill.
    _cursor = _markedSlot;
    Refresh();
    ShowDetail();
    SlotPanel().ClearSlot(kMarkSlot);
}

void SkillSlotScreen::QuestionStep() {
    if (_slotCount == 0) {
        return;
    }
    if (!_questionMode) {
        PlaySe17();
        SetQuestion(true);
        return;
    }
    if (_cursor != kYes) {
        PlaySe3();
    } else {
        PlaySe6();
        // The cursor is the answer by now, so the slot comes from _savedCursor.
        MenuData::RemoveFromListAAt(_memberSlot, _savedCursor);
    }
    SetQuestion(false);
}

void SkillSlotScreen::SetQuestion(bool open) {
    if (open == _questionMode) {
        return;
    }
    if (open) {
        // A false flag, the same that turns the slot's label red, puts the warning in place of the
        // description.
        if (!_slotFlags.at(_cursor)) {
            SetVisible(*this, kDescription, false);
            if (const auto warning = FindChild<UiLabel>(kWarning)) {
                warning->SetVisible(true);
                warning->SetColorByIndex(LabelColor::Red);
            }
        }
        // The mark and _savedCursor take the slot from _cursor, so both come before it turns to
        // the answer No.
        SlotPanel().SetSlotValue(kMarkSlot, kMarkOffset);
        SlotPanel().ShowSlot(FindChildWidget(_touchNames.at(_cursor)), kMarkSlot, MenuSlotPanel::kKeepStyle);
        _savedCursor = _cursor;
        _questionMode = true;
        SelectClickGroup(1);
        _cursor = kNo;
        _cursorLimit = 2;
        SetItemByName(kAnswers[kNo], true, true);
        SetCommandButton(1, 0);
    } else {
        SetVisible(*this, kDescription, true);
        SetVisible(*this, kWarning, false);
        SlotPanel().ClearSlot(kMarkSlot);
        // Has to be cleared before BuildList and ShowDetail, which hold back while a question is
        // open.
        _questionMode = false;
        SelectClickGroup(0);
        _cursor = _savedCursor;
        BuildList();
        // When the last of five skills goes, cursor 4 becomes 3; with none left, the -1 is raised
        // to 0.
        _cursor = std::max(std::min(_cursor, _slotCount - 1), 0);
        if (!Removes()) {
            SetCommandButton(1, kArrangeIcon);
        }
        if (_slotCount > 0) {
            SetItemByName(_touchNames.at(_cursor), true, true);
            if (Removes()) {
                SetCommandButton(1, kRemoveIcon);
            }
        } else {
            HideSelection();
            if (Removes()) {
                SetCommandButton(1, 0);
            }
        }
        ShowDetail();
        _cursorLimit = _slotCount;
    }
    SetPageButtonsEnabled(!open, true);
    for (const std::string_view name : {kQuestion, kAnswers[0], kAnswers[1]}) {
        SetVisible(*this, name, open);
    }
    _clickInput = false;
}

// Does nothing during a question. The removing screen asks at once; the arranging screen drops a
// pending mark without swapping and goes to the categories, telling the member selection first
// which member is shown.
void SkillSlotScreen::Action() {
    if (_questionMode) {
        return;
    }
    if (Removes()) {
        QuestionStep();
        return;
    }
    _swapMode = false;
    SlotPanel().ClearSlot(kMarkSlot);
    SetPageButtonsEnabled(true, true);
    PlaySe17();
    if (_memberSelect) {
        _memberSelect->SetMemberSlot(_memberSlot);
    }
    RequestScreen(kCategories, false);
}

// A pending mark or question is dropped first, and only with neither is the screen left. Putting
// the cursor on the marked slot keeps SwapStep from swapping, and kNo makes QuestionStep close
// without emptying the slot.
void SkillSlotScreen::Back() {
    if (!Removes() && _swapMode) {
        _cursor = _markedSlot;
        SwapStep(true);
        return;
    }
    if (!Removes() && _questionMode) {
        _cursor = kNo;
        QuestionStep();
        return;
    }
    PlaySe3();
    if (_questionMode) {
        SetQuestion(false);
        return;
    }
    ReturnWithMember();
}

}  // namespace ember
