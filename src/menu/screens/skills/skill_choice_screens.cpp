/*
 * Runs the last two steps of giving a member a skill: a paged list of the skills of one type, and
 * a question that puts the chosen one into the member's list. Each screen's constructor searches
 * the screen stack for the one it continues from: the list takes its type from the category
 * screen, and the question takes its skill from the list. The list keeps cursor, page and selected
 * index in step, since GetSelectedSkill is read from outside. The question redraws through Refresh
 * after each change of member or list, and the flags set there decide what input may do.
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
#include "menu/screens/skills/skill_screens.h"
#include "render/screen_manager.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kSkillsCaption = 2;
constexpr auto kSetSkill = static_cast<ScreenId>(25);

constexpr std::string_view kPageLabel = "msg_system_none_Page_center";
constexpr std::string_view kPageCountLabel = "msg_system_none_PageCount_center";
constexpr std::string_view kPageSlash = "msg_system_none_PageSlash_center";
constexpr std::string_view kDetailIcon = "pic_none_DetailIcon";
constexpr std::string_view kValue = "msg_system_none_Value_right";
constexpr std::string_view kDescription = "msg_skillInfo_none_Detail";
constexpr std::array<std::string_view, 2> kDecorations{"pic_help_frame", "msg_system_810_ValueCaption"};
constexpr int kPageRed = 93;
constexpr int kPageGreen = 227;
constexpr int kPageBlue = 247;
constexpr float kRowShift = 27;
constexpr int kOkIcon = 4;

// The question of the last step.
constexpr std::string_view kSkillName = "msg_skill_none_SkillName";
constexpr std::string_view kWarning = "msg_system_none_Warning";
constexpr std::string_view kQuestion = "msg_system_593_Question_center";
constexpr std::array<std::string_view, 2> kAnswers{"msg_system_596_Yes", "msg_system_597_No"};
constexpr int kQuestionText = 593;
constexpr int kYesText = 596;
constexpr int kNoText = 597;
constexpr int kFullText = 594;
constexpr int kHeldText = 595;
constexpr int kJustSetText = 598;
// Serves both as the number of slot rows drawn and as the list size at which ShowSkill reports the
// member as full.
constexpr int kSlots = 8;
/// The flash over the screen when a skill goes in.
constexpr int kFlashQueue = 8000;
constexpr engine::Color32 kFlash{255, 255, 255, 150};

// Slots count from 0 in code and from 1 in widget names, so slot 0 is "msg_skill_none_Slot1".
std::string SlotName(int slot) {
    return fmt::format("msg_skill_none_Slot{}", slot + 1);
}

std::string SlotIconName(int slot) {
    return fmt::format("pic_none_SlotIcon{}", slot + 1);
}

void SetVisible(const MenuScreen& screen, std::string_view name, bool visible) {
    if (const auto widget = screen.FindChildWidget(name)) {
        widget->SetVisible(visible);
    }
}

}  // namespace

// Walks down the stack and stops at the nearest category screen; if there is none, _skillType
// keeps its initial value. The skills are fetched once, here, so the list stays the same for as
// long as this screen object lives.
SkillChoiceScreen::SkillChoiceScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    for (int depth = 1; GetStackedScreen(depth); ++depth) {
        if (const auto* categories = dynamic_cast<const SkillCategoryScreen*>(GetStackedScreen(depth))) {
            _skillType = categories->GetCategoryType();
            break;
        }
    }
    _skills = MenuData::GetFlaggedSkillsOfKind(_skillType);
    // Index of the last page, counted from 0. The minus one keeps a full page from opening an
    // empty one after it: exactly kPerPage skills give 0, one more gives 1. The empty list is
    // handled apart and also gives 0.
    _lastPage = _skills.empty() ? 0 : (static_cast<int>(_skills.size()) - 1) / kPerPage;
    for (int row = 0; row < kPerPage; ++row) {
        _touchNames.push_back(SlotName(row));
    }
}

// Gives 0 when the list is empty or the index lies past its end, so a caller can't tell that case
// from skill 0 by the value alone.
int SkillChoiceScreen::GetSelectedSkill() const {
    return _selectedIndex < static_cast<int>(_skills.size()) ? _skills.at(_selectedIndex) : 0;
}

void SkillChoiceScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kSkillsCaption, 2);
    for (const std::string_view name : {kPageLabel, kPageCountLabel, kPageSlash}) {
        if (const auto label = FindChild<UiLabel>(name)) {
            label->SetColor(kPageRed, kPageGreen, kPageBlue);
        }
    }
    // The last page never changes while the screen lives, so the count is written once; an empty
    // list still reads 1. The current page number is left to ShowPage.
    if (const auto count = FindChild<UiLabel>(kPageCountLabel)) {
        count->SetText(fmt::format("{}", _lastPage + 1));
    }
    if (const auto slash = FindChild<UiLabel>(kPageSlash)) {
        slash->SetText("/");
    }
    for (int row = 0; row < kPerPage; ++row) {
        MoveChildLocalX(SlotName(row), kRowShift);
    }
    if (const auto icon = FindChild<UiSprite>(kDetailIcon)) {
        icon->SetTextureFromCache(MenuData::GetSkillKindName(_skillType), false);
    }
    ShowPage();
    if (_skills.empty()) {
        HideSelection();
    } else {
        SetItemByName(_touchNames.at(_cursor), true, true);
    }
    ShowDetail();
    SetCommandButtons(1, 0, 3, true);
    // The icon goes on only when there is something to confirm, in line with Decide, which ignores
    // an empty list.
    if (!_skills.empty()) {
        SetCommandButton(1, kOkIcon);
    }
}

// Rewrites the page number and all rows from _page. Rows past the end of the list, as on a
// part-filled last page, are hidden and also lose their touch area, so that a touch can't select a
// skill that isn't there.
void SkillChoiceScreen::ShowPage() {
    if (const auto page = FindChild<UiLabel>(kPageLabel)) {
        page->SetText(fmt::format("{}", _page + 1));
    }
    for (int row = 0; row < kPerPage; ++row) {
        const int index = _page * kPerPage + row;
        const bool used = index < static_cast<int>(_skills.size());
        if (const auto label = FindChild<UiLabel>(SlotName(row))) {
            label->SetVisible(used);
            label->SetTouchAreaEnabled(used);
            if (used) {
                // Name messages lie one above the skill number: skill 4 uses message 5.
                label->SetMessageId(_skills.at(index) + 1);
            }
        }
    }
}

// Shows or hides the whole detail block first, then leaves early for an empty list; otherwise the
// 0 from GetSelectedSkill would be described as if it had been chosen.
void SkillChoiceScreen::ShowDetail() {
    const bool any = !_skills.empty();
    for (const std::string_view name : {kDescription, kValue, kDetailIcon}) {
        SetVisible(*this, name, any);
    }
    for (const std::string_view name : kDecorations) {
        SetVisible(*this, name, any);
    }
    if (!any) {
        return;
    }
    const int skill = GetSelectedSkill();
    if (const auto value = FindChild<UiLabel>(kValue)) {
        value->SetText(MenuData::GetAllySkillValueText2(skill));
    }
    if (const auto description = FindChild<UiLabel>(kDescription)) {
        description->SetText(MenuData::GetWrappedText(skill));
    }
}

void SkillChoiceScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .other = [this](int code) { Move(code); },
        .touch =
            [this](std::string_view name) {
                // A true result counts as a decision on the entry under the cursor. Otherwise the
                // index and detail are brought in line with the cursor, as Move does after a key.
                if (TouchEntry(_cursor, name)) {
                    Decide();
                    return;
                }
                _selectedIndex = _cursor + _page * kPerPage;
                ShowDetail();
            },
    });
}

// The helper changes _cursor and _page itself, so the old page has to be saved before the call.
// When it reports no move, nothing is redrawn and no sound plays.
void SkillChoiceScreen::Move(int code) {
    const int oldPage = _page;
    if (!MovePagedGridCursor(_cursor, _page, code, kPerPage, static_cast<int>(_skills.size()), 2,
                             paged_cursor_flags::kFreePages)) {
        return;
    }
    PlaySe17();
    SetItemByName(_touchNames.at(_cursor), true, true);
    // Must precede ShowDetail, which reads the skill through this index. Cursor 2 on page 1 gives
    // kPerPage + 2.
    _selectedIndex = _cursor + _page * kPerPage;
    ShowDetail();
    // Row texts depend only on the page, so a move within it leaves them alone.
    if (_page != oldPage) {
        ShowPage();
    }
}

// Passes no skill along: the next screen finds this one on the stack and calls GetSelectedSkill,
// so _selectedIndex must already be right here.
void SkillChoiceScreen::Decide() {
    if (_skills.empty()) {
        return;
    }
    PlaySe17();
    RequestScreen(kSetSkill, false);
}

// The base class has picked the member by now. The skill is copied once, so it stays fixed while
// the player steps through the members.
SkillSetScreen::SkillSetScreen(ScreenId id) : SkillMemberScreen(id) {
    _prefabName = kPrefab;
    _touchNames.assign(kAnswers.begin(), kAnswers.end());
    for (int depth = 1; GetStackedScreen(depth); ++depth) {
        if (const auto* list = dynamic_cast<const SkillChoiceScreen*>(GetStackedScreen(depth))) {
            _chosenSkill = list->GetSelectedSkill();
            break;
        }
    }
}

void SkillSetScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kSkillsCaption, 2);
    for (int slot = 0; slot < kSlots; ++slot) {
        MoveChildLocalX(SlotName(slot), kRowShift);
    }
    SetLabelMessageId(kQuestion, kQuestionText);
    SetLabelMessageId(kAnswers[0], kYesText);
    SetLabelMessageId(kAnswers[1], kNoText);
    Refresh();
    SetCommandButtons(0, 0, 3, true);
}

// The order matters: ShowSkill reads _hasSkill and sets _canSet, which then decides whether an
// answer may be highlighted. The cursor returns to the first answer, Yes, after each change.
void SkillSetScreen::Refresh() {
    _hasSkill = MenuData::ListAContainsAt(_memberSlot, _chosenSkill);
    ShowMember();
    ShowSkill();
    ShowSlots();
    _cursor = 0;
    if (_canSet) {
        SetItemByName(kAnswers[0], true, true);
    } else {
        HideSelection();
    }
}

void SkillSetScreen::ShowSkill() {
    _canSet = false;
    if (const auto name = FindChild<UiLabel>(kSkillName)) {
        name->SetMessageId(_chosenSkill + 1);
    }
    if (const auto icon = FindChild<UiSprite>(kDetailIcon)) {
        icon->SetTextureFromCache(MenuData::GetAllySkillTypeName(_chosenSkill), false);
    }
    if (const auto value = FindChild<UiLabel>(kValue)) {
        value->SetText(MenuData::GetAllySkillValueText2(_chosenSkill));
    }
    const auto warning = FindChild<UiLabel>(kWarning);
    int warningText = 0;
    // Possession is tested before the count. When a member with 7 skills gets the eighth, both
    // conditions hold, and the player should read that the skill was just set, not that the slots
    // are full.
    if (_hasSkill) {
        warningText = _justSet ? kJustSetText : kHeldText;
    } else if (MenuData::CountListAAt(_memberSlot) == kSlots) {
        warningText = kFullText;
    } else {
        _canSet = true;
    }
    // Warning and description take turns: one is visible exactly when the other is not. While
    // setting is possible warningText is still 0, so it is not sent to the label.
    if (warning) {
        warning->SetVisible(!_canSet);
        warning->SetColorByIndex(LabelColor::Red);
        if (!_canSet) {
            warning->SetMessage(MessageCategory::System, warningText);
        }
    }
    if (const auto description = FindChild<UiLabel>(kDescription)) {
        description->SetVisible(_canSet);
        description->SetText(MenuData::GetWrappedText(_chosenSkill));
        // The box stands beside the slots, narrower than a long description.
        description->WrapToWidth();
    }
    // Question and answers lose their touch areas along with their visibility, so hidden answers
    // can't be touched.
    for (const std::string_view name : {kQuestion, kAnswers[0], kAnswers[1]}) {
        if (const auto widget = FindChild<UiLabel>(name)) {
            widget->SetVisible(_canSet);
            widget->SetTouchAreaEnabled(_canSet);
        }
    }
}

void SkillSetScreen::ShowSlots() {
    const ProgressRecord& progress = GameMain::Progress();
    for (int slot = 0; slot < kSlots; ++slot) {
        const int skill = MenuData::GetMemberListValue(_memberSlot, slot);
        // Here the first skill of the table counts as an empty slot.
        const bool used = skill >= 1 && skill < kAllySkillCount;
        if (const auto label = FindChild<UiLabel>(SlotName(slot))) {
            label->SetVisible(used);
            if (used) {
                label->SetMessageId(skill + 1);
                // A nonzero progress entry for the skill gives black text, zero gives red.
                label->SetColorByIndex(progress.GetArrayValue(skill) ? LabelColor::Black : LabelColor::Red);
            }
        }
        if (const auto icon = FindChild<UiSprite>(SlotIconName(slot))) {
            icon->SetVisible(used);
            if (used) {
                icon->SetTextureFromCache(MenuData::GetAllySkillTypeName(skill), false);
            }
        }
    }
}

void SkillSetScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .back =
            [this] {
                PlaySe3();
                // The member may have been changed by paging here, so leaving hands the current
                // slot back to the member selection.
                ReturnWithMember();
            },
        // Setting a skill has no close command.
        .close = [] {},
        .other =
            [this](int code) {
                if (code == CommandCode::kNextPage || code == CommandCode::kPreviousPage) {
                    StepAndRefresh(code == CommandCode::kNextPage ? 1 : -1);
                } else if (_canSet && MoveGridCursor(_cursor, code, 2, 2)) {
                    PlaySe17();
                    SetItemByName(_touchNames.at(_cursor), true, true);
                }
            },
        .touch =
            [this](std::string_view name) {
                if (TouchEntry(_cursor, name)) {
                    Decide();
                }
            },
    });
}

// _justSet has to be cleared before Refresh. Left on, the next member who already holds the skill
// would be shown the message for a skill just set.
void SkillSetScreen::StepAndRefresh(int direction) {
    StepMember(direction);
    _justSet = false;
    Refresh();
}

// Answer 0 is Yes, the other one leaves without a change. After Yes the screen stays open, and
// Refresh finds the skill in the list and clears _canSet, so a second confirm adds nothing.
void SkillSetScreen::Decide() {
    if (!_canSet) {
        return;
    }
    if (_cursor != 0) {
        PlaySe3();
        ReturnWithMember();
        return;
    }
    PlaySe5();
    MenuData::AddToListAAt(_memberSlot, _chosenSkill);
    // Set before Refresh, which picks the warning text by it.
    _justSet = true;
    ScreenManager::FillScreenColor(kFlashQueue, kFlash);
    Refresh();
}

}  // namespace ember
