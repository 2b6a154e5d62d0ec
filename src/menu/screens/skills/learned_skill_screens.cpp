/*
 * Lets the player reorder a member's learned skills, forget one, or confirm learning a new one.
 * One list screen serves arranging and forgetting by its screen id; for forgetting it passes on to
 * the confirm screen, which searches the stack for the list that holds the chosen skill. The
 * forget screen instead keeps list and question together and switches between them with a mode.
 * All of them read and change the skills through MenuData by party slot and keep at most a copy,
 * so each change must be followed by reading the list again before the rows are drawn.
 */
#include <fmt/format.h>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/characters/character_record.h"
#include "data/master/action_rows.h"
#include "data/master/master_data.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/party/party_screens.h"
#include "menu/screens/skills/skill_screens.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kSkillsCaption = 2;
constexpr int kForgetCaption = 14;
constexpr auto kArrangeList = static_cast<ScreenId>(19);
constexpr auto kForgetConfirm = static_cast<ScreenId>(66);
constexpr auto kShopConfirm = static_cast<ScreenId>(62);
constexpr int kTeacherCaption = 11;
constexpr int kMostSkills = 8;

constexpr std::string_view kDetailIcon = "pic_none_DetailIcon";
constexpr std::string_view kValue = "msg_system_none_Value_right";
constexpr std::string_view kDescription = "msg_skillInfo_none_Detail";
/// Holds the skill's icon, cost and description; it goes with them once the skill is learned.
constexpr std::string_view kDetailFrame = "pic_help_frame";
constexpr std::string_view kKindLabel = "msg_system_874_Kind";
constexpr std::array<std::string_view, 2> kPointLabels{"val_pointsB_0_right", "val_maxPointsB_0_right"};
constexpr std::string_view kMessage = "msg_system_831_Message_right";
constexpr std::string_view kQuestion = "msg_system_832_Question_center";
// The order fixes the meaning of the choice: 0 is yes and 1 is no wherever the answers are used.
constexpr std::array<std::string_view, 2> kAnswers{"msg_system_53_Yes", "msg_system_54_No"};
constexpr std::string_view kResult = "msg_system_843_Result_center";
constexpr std::string_view kValueCaption = "msg_system_810_ValueCaption";
constexpr std::string_view kPrice = "msg_system_none_Price_right";
constexpr std::string_view kPriceCaption = "msg_system_816_PriceCaption";
/// The price is headed by a coin before its caption, which English reads as the lesson's price.
constexpr std::string_view kPriceCoin = "pic_coin";
constexpr std::string_view kEnglishPricePrefix = "Lesson ";
constexpr int kForgetQuestion = 832;
constexpr int kLearnQuestion = 808;
constexpr int kListFull = 594;
/// Says which school the new skill drives out, in place of its token.
constexpr int kDrivesOut = 830;
constexpr std::string_view kSchoolToken = "{school}";
constexpr int kThanks = 840;
constexpr int kCannotAfford = 841;
/// What the teacher's question says of a skill that the member's points could never pay for.
constexpr int kNeverPayable = 1493;
constexpr float kRowShift = 27;
constexpr int kMarkSlot = 1;
constexpr float kMarkOffset = 40;
/// While a yes or no is asked, the key guide's first hint names the key that answers, though no button stands there.
constexpr int kAnswerHint = 9;

/// The member whose points are those of night arts, and the texts of the two kinds of points.
constexpr int kNightArtsMember = 8;
constexpr int kSpellPointsText = 874;
// The position in this array is the school's number and has to match the order of the levels that
// BuildList gathers.
constexpr int kNightPointsText = 875;
/// The first skill of each school, which a member with that school's mastery always has at the head of the list.
constexpr std::array<int, 6> kSchoolSkills{170, 177, 184, 191, 198, 205};
constexpr int kMostFixedSkills = 2;
constexpr int kNightArtType = 16;

std::string RowName(int row) {
    // The rows of the prefab are counted from one, so row 0 is "msg_skill_none_Skill1".
    return fmt::format("msg_skill_none_Skill{}", row + 1);
}

void SetVisible(const MenuScreen& screen, std::string_view name, bool visible) {
    if (const auto widget = screen.FindChildWidget(name)) {
        widget->SetVisible(visible);
    }
}

/// A learned skill's cost, description and kind.
void ShowSkillDetails(const MenuScreen& screen, int skill) {
    if (const auto value = screen.FindChild<UiLabel>(kValue)) {
        value->SetText(MenuData::GetAllySkillValueText(skill));
    }
    if (const auto description = screen.FindChild<UiLabel>(kDescription)) {
        description->SetText(MenuData::GetWrappedText(skill));
    }
    if (const auto icon = screen.FindChild<UiSprite>(kDetailIcon)) {
        icon->SetTextureFromCache(MenuData::GetAllySkillTypeName(skill), false);
    }
}

}  // namespace

LearnedSkillListScreen::LearnedSkillListScreen(ScreenId id) : SkillMemberScreen(id) {
    _prefabName = kPrefab;
    // The names are added in row order, which lets the cursor serve as an index into _touchNames.
    for (int row = 0; row < kRows; ++row) {
        _touchNames.push_back(RowName(row));
    }
}

// Any other id makes this the list for forgetting, which leaves out the fixed skills and leads to
// a question.
bool LearnedSkillListScreen::Arranges() const {
    return GetScreenId() == kArrangeList;
}

int LearnedSkillListScreen::GetSelectedSkill() const {
    // An empty list yields 0, which is also a possible value for a skill, so callers that act on
    // the result have to check for rows first, as Confirm does.
    return _cursor < static_cast<int>(_skillIds.size()) ? _skillIds.at(_cursor) : 0;
}

void LearnedSkillListScreen::OnOpen() {
    if (_memberSelect) {
        // The member may have changed on another screen, so the slot is taken over before anything
        // is read for it.
        _memberSlot = _memberSelect->GetMemberSlot();
    }
    for (int row = 0; row < kRows; ++row) {
        MoveChildLocalX(RowName(row), kRowShift);
    }
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, Arranges() ? kSkillsCaption : kForgetCaption, 2);
    // Refresh draws from _skillIds and _fixedCount, so BuildList has to run first.
    BuildList();
    Refresh();
}

void LearnedSkillListScreen::BuildList() {
    _skillIds.clear();
    _fixedCount = 0;
    const int member = MenuData::GetPartyMemberId(_memberSlot);
    // The fixed skills appear only while arranging; they are not part of the stored list and so
    // cannot be forgotten.
    if (Arranges() && IsCharacter(member)) {
        const CharacterRecord& record = GameMain::Character(member);
        const std::array<int, 6> levels{record.LevelB1, record.LevelB2, record.LevelB3,
                                        record.LevelB4, record.LevelB5, record.LevelB6};
        // The schools are taken in order until two are found. With levels in the second and fifth
        // school the list begins with 177 and 198, _fixedCount is 2, and the first stored skill
        // stands at index 2. A third school with a level is passed over.
        for (std::size_t school = 0; school < levels.size() && _fixedCount < kMostFixedSkills; ++school) {
            if (levels.at(school) > 0) {
                _skillIds.push_back(kSchoolSkills.at(school));
                ++_fixedCount;
            }
        }
    }
    for (const int skill : MenuData::GetSkillsAt(_memberSlot)) {
        _skillIds.push_back(skill);
    }
}

void LearnedSkillListScreen::Refresh() {
    ShowMember();
    const int member = MenuData::GetPartyMemberId(_memberSlot);
    const bool nightArts = member == kNightArtsMember;
    SetLabelMessageId(kKindLabel, nightArts ? kNightPointsText : kSpellPointsText);
    // The night arts are paid from the other points, and their figures are those.
    const std::array<ValueKind, 2> kinds = nightArts ? std::array{ValueKind::PointsA, ValueKind::MaxPointsA}
                                                     : std::array{ValueKind::PointsB, ValueKind::MaxPointsB};
    for (std::size_t place = 0; place < kPointLabels.size(); ++place) {
        if (const auto label = FindChild<UiLabel>(kPointLabels.at(place))) {
            label->SetValue(kinds.at(place), member);
        }
    }
    _rowCount = 0;
    for (int row = 0; row < kRows; ++row) {
        const auto label = FindChild<UiLabel>(RowName(row));
        // Rows beyond the list are hidden and their touch areas switched off, so neither a touch
        // nor the cursor can reach a row without a skill.
        const bool used = row < static_cast<int>(_skillIds.size());
        if (!label) {
            continue;
        }
        label->SetVisible(used);
        label->SetTouchAreaEnabled(used);
        if (!used) {
            continue;
        }
        const int skill = _skillIds.at(row);
        // The id is checked against the table before its type is read, so an id outside the table
        // just counts as no night art.
        const bool nightArt =
            HasIndex(MasterData::AllySkills, skill) && MasterData::AllySkills[skill]._skillType == kNightArtType;
        // Blue wins over red: a fixed skill stays blue even if it is a night art.
        label->SetColorByIndex(row < _fixedCount ? LabelColor::Blue : nightArt ? LabelColor::Red : LabelColor::Black);
        // Message ids run one ahead of skill ids, so skill 170 shows message 171.
        label->SetMessageId(skill + 1);
        ++_rowCount;
    }
    const bool any = _rowCount > 0;
    for (const std::string_view name : {kDetailIcon, kValue, kDescription}) {
        SetVisible(*this, name, any);
    }
    // The list may have become shorter since the cursor was set. With 3 rows a cursor of 5 falls
    // back to 2. The inner maximum covers the empty list, where the upper bound would otherwise be
    // -1 and lie below the lower one, which std::clamp does not allow.
    _cursor = std::clamp(_cursor, 0, std::max(_rowCount - 1, 0));
    if (any) {
        SetItemByName(_touchNames.at(_cursor), true, true);
        ShowSkillDetails(*this, GetSelectedSkill());
        SetCommandButtons(Arranges() ? 1 : 9, Arranges() ? 8 : 19, 3, true);
    } else {
        HideSelection();
        // With no rows the confirm picture gives way to 0, matching Confirm and Pick, which both
        // ignore an empty list.
        SetCommandButtons(Arranges() ? 1 : 9, 0, 3, true);
    }
}

void LearnedSkillListScreen::OnUpdate() {
    // Raised again at every update. Confirm lowers it before it picks, whereas a pick through
    // kFourth leaves it raised.
    _clickInput = true;
    HandleListCommands({
        .confirm = [this] { Confirm(); },
        .back = [this] { Back(); },
        .close = [this] { CloseMenu(); },
        .other =
            [this](int code) {
                if (code == CommandCode::kFourth) {
                    if (Arranges()) {
                        Pick();
                    }
                } else if (code == CommandCode::kNextPage || code == CommandCode::kPreviousPage) {
                    // Next page steps forward and previous page back, unless a skill is being
                    // moved.
                    StepIfFree(code == CommandCode::kNextPage ? 1 : -1);
                } else if (MoveGridCursor(_cursor, code, 2, _rowCount)) {
                    SetItemByName(_touchNames.at(_cursor), true, true);
                    ShowSkillDetails(*this, GetSelectedSkill());
                    PlaySe17();
                }
            },
        .touch =
            [this](std::string_view name) {
                if (TouchEntry(_cursor, name)) {
                    Confirm();
                } else {
                    // The touch only moved the cursor here, so the details have to follow it to
                    // the new row.
                    ShowSkillDetails(*this, GetSelectedSkill());
                }
            },
        // While arranging, the confirm button picks a skill up; otherwise it confirms as the key does.
        .confirmButtonCode = Arranges() ? CommandCode::kFourth : CommandCode::kConfirm,
    });
}

void LearnedSkillListScreen::StepIfFree(int direction) {
    // _pickedIndex belongs to the list of the member shown. Changing members in the middle of a
    // move would apply it to another member's skills.
    if (IsReordering()) {
        return;
    }
    StepMember(direction);
    // The new member's list has nothing to do with the old position, so the cursor starts at the
    // top.
    _cursor = 0;
    BuildList();
    Refresh();
}

void LearnedSkillListScreen::Confirm() {
    if (Arranges()) {
        _clickInput = false;
        Pick();
        return;
    }
    if (_rowCount == 0) {
        return;
    }
    PlaySe5();
    if (_memberSelect) {
        // Paging may have led to another member than the one first chosen, so the slot is handed
        // back before the question opens.
        _memberSelect->SetMemberSlot(_memberSlot);
    }
    RequestScreen(kForgetConfirm, false);
}

// Works in two presses. The first remembers the row and marks it; the second either swaps the two
// skills or, on the same row, puts the skill back. Afterwards the list is rebuilt and the mark is
// gone.
void LearnedSkillListScreen::Pick() {
    if (_rowCount == 0) {
        return;
    }
    // Tested before both presses, so a fixed skill can be neither picked up nor chosen as the
    // place to swap with. It also keeps the indices for the swap from falling below zero.
    if (_cursor < _fixedCount) {
        PlaySe2();
        return;
    }
    if (!IsReordering()) {
        // The page buttons are off for as long as a skill is picked up, in step with StepIfFree.
        SetPageButtonsEnabled(false, true);
        _pickedIndex = _cursor;
        PlaySe17();
        SlotPanel().SetSlotValue(kMarkSlot, kMarkOffset);
        SlotPanel().ShowSlot(FindChildWidget(_touchNames.at(_cursor)), kMarkSlot, MenuSlotPanel::kKeepStyle);
        SetCommandButton(1, 4);
        return;
    }
    SetPageButtonsEnabled(true, true);
    if (_cursor == _pickedIndex) {
        PlaySe3();
    } else {
        PlaySe5();
        // The stored list does not contain the fixed skills, so their number is taken off both
        // rows. With 2 fixed skills, picking row 2 and dropping on row 5 swaps the stored places 3
        // and 0.
        MenuData::SwapSkillsAt(_memberSlot, _cursor - _fixedCount, _pickedIndex - _fixedCount);
    }
    // The cursor goes back to the row where the skill was picked up, not to where it was dropped.
    _cursor = _pickedIndex;
    _pickedIndex = -1;
    SlotPanel().ClearSlot(kMarkSlot);
    // _skillIds is a copy and still has the old order after a swap, so it is filled again before
    // drawing.
    BuildList();
    Refresh();
}

void LearnedSkillListScreen::Back() {
    if (Arranges() && IsReordering()) {
        // Moving the cursor onto the picked row turns the next call into a drop on the same place.
        // Pick then changes no order, plays the cancel sound and clears the mark, and the list
        // stays open.
        _cursor = _pickedIndex;
        Pick();
        return;
    }
    PlaySe3();
    ReturnWithMember();
}

SkillChangeConfirmScreen::SkillChangeConfirmScreen(ScreenId id) : SkillMemberScreen(id) {
    _prefabName = kPrefab;
    _touchNames.assign(kAnswers.begin(), kAnswers.end());
    // The list need not lie directly beneath, so the search goes down the stack from depth 1 and
    // takes the first match. A learned list counts only when forgetting, so a lesson passes over
    // it and goes on to the list of learnable skills.
    for (int depth = 1; GetStackedScreen(depth); ++depth) {
        if (const auto* list = dynamic_cast<const LearnedSkillListScreen*>(GetStackedScreen(depth));
            list && Forgets()) {
            _skill = list->GetSelectedSkill();
            break;
        }
        if (const auto* list = dynamic_cast<const LearnableSkillListScreen*>(GetStackedScreen(depth)); list) {
            _skill = list->GetSelectedSkill();
            // Only the shop's lesson has a price. Elsewhere it is 0, so Confirm can compare and
            // pay in the same way without a case of its own.
            _price = id == kShopConfirm ? list->GetSelectedPrice() : 0;
            break;
        }
    }
}

bool SkillChangeConfirmScreen::Forgets() const {
    return GetScreenId() == kForgetConfirm;
}

void SkillChangeConfirmScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, GetScreenId() == kShopConfirm ? kTeacherCaption : kForgetCaption, 2);
    // Reset before OpenLearning, which may set either of them.
    _warning = false;
    _done = false;
    PlaceHeader(kPriceCaption, kPriceCoin);
    for (int row = 0; row < SkillForgetScreen::kRows; ++row) {
        MoveChildLocalX(RowName(row), kRowShift);
    }
    ShowMember();
    ShowRows();
    // Since OnUpdate closes once the count falls below zero, starting one lower makes the closing
    // update number kShownFor. It has to be set before OpenLearning, which can start the countdown
    // at once.
    _countdown = kShownFor - 1;
    if (const auto result = FindChild<UiLabel>(kResult)) {
        result->SetVisible(false);
        result->SetColorByIndex(LabelColor::Red);
    }
    if (const auto name = FindChild<UiLabel>("msg_skill_none_SkillName")) {
        name->SetMessageId(_skill + 1);
    }
    // Fills the description with the skill's own text first; OpenLearning may then write a warning
    // or a refusal over it.
    ShowSkillDetails(*this, _skill);
    const bool priced = GetScreenId() == kShopConfirm;
    // Shown or hidden before OpenLearning, which hides the price again when the lesson is refused.
    SetVisible(*this, kPrice, priced);
    SetVisible(*this, kPriceCaption, priced);
    SetVisible(*this, kPriceCoin, priced);
    if (const auto caption = FindChild<UiLabel>(kPriceCaption);
        caption && GameMain::Language() == LanguageSetting::kEnglish) {
        caption->SetText(std::string(kEnglishPricePrefix) + caption->GetText());
    }
    if (const auto price = FindChild<UiLabel>(kPrice); price && priced) {
        price->SetText(fmt::format("{}", _price));
    }
    if (Forgets()) {
        SetLabelMessage(kQuestion, static_cast<int>(MessageCategory::System), kForgetQuestion);
    } else if (!OpenLearning()) {
        return;
    }
    SetItemByName(kAnswers.at(_choice), true, true);
    if (_warning) {
        SetCommandButtons(9, 0, 3, true);
    } else {
        SetCommandButtons(0, 0, 3, true);
        GuidePanel().SetCellMapped(0, kAnswerHint);
    }
}

bool SkillChangeConfirmScreen::OpenLearning() {
    const int conflict = MenuData::GetConflictingKindAt(_memberSlot, _skill);
    const auto message = FindChild<UiLabel>(kDescription);
    // A full list alone does not refuse the lesson, as a skill that drives out others makes its
    // own room. With 8 skills, a conflict of 0 is refused but one above 0 leads to the warning;
    // with 7 skills and no conflict the plain question is asked.
    if (MenuData::CountSkillsAt(_memberSlot) >= kMostSkills && conflict == 0) {
        // No room, and nothing that the skill would drive out to make some: the answer stands at once.
        if (message) {
            message->SetMessage(MessageCategory::System, kListFull);
            message->SetColorByIndex(LabelColor::Red);
        }
        for (const std::string_view name :
             {kDetailIcon, std::string_view("msg_skill_none_SkillName"), kValue, kValueCaption, kPrice, kPriceCaption,
              kPriceCoin, kQuestion, kAnswers[0], kAnswers[1]}) {
            SetVisible(*this, name, false);
        }
        // Nothing is left to answer, so OnUpdate goes straight to the countdown and the screen
        // closes by itself.
        _done = true;
        HideSelection();
        SetCommandButtons(0, 0, 0, true);
        return false;
    }
    if (conflict > 0) {
        // The warning in the description takes the place of the question, while the two answers
        // remain.
        SetVisible(*this, kQuestion, false);
        if (message) {
            std::string text = MessageTable::GetText(MessageCategory::System, kDrivesOut);
            const std::string school =
                MessageTable::GetText(MessageCategory::System, MenuData::GetLookupValue(conflict));
            // Only the first token is replaced, and a text without one is shown as it is.
            if (const std::size_t at = text.find(kSchoolToken); at != std::string::npos) {
                text.replace(at, kSchoolToken.size(), school);
            }
            message->SetText(text);
            message->SetColorByIndex(LabelColor::Red);
        }
        // Read by OnOpen after the return to choose the buttons that suit the warning.
        _warning = true;
    } else {
        SetLabelMessage(kQuestion, static_cast<int>(MessageCategory::System), kLearnQuestion);
        if (message) {
            message->SetText(MenuData::GetWrappedText(_skill));
        }
        // A lesson in a skill that the member could never pay for is still sold, but not in silence: the line above
        // the question says so in red, as the list marks its cost.
        if (!MenuData::CanEverPayForSkill(MenuData::GetPartyMemberId(_memberSlot), _skill)) {
            if (message) {
                message->SetMessage(MessageCategory::System, kNeverPayable);
                message->SetColorByIndex(LabelColor::Red);
            }
        }
    }
    return true;
}

void SkillChangeConfirmScreen::ShowRows() {
    // Read afresh at each call, so calling this again after Confirm shows the list as it has
    // become. The fixed skills do not appear, as they are not in the stored list.
    const std::vector<int> skills = MenuData::GetSkillsAt(_memberSlot);
    for (int row = 0; row < SkillForgetScreen::kRows; ++row) {
        if (const auto label = FindChild<UiLabel>(RowName(row))) {
            const bool used = row < static_cast<int>(skills.size());
            label->SetVisible(used);
            if (used) {
                label->SetMessageId(skills.at(row) + 1);
            }
        }
    }
}

void SkillChangeConfirmScreen::OnUpdate() {
    // Once an answer has been given, or none was possible, input is no longer read and only the
    // countdown runs.
    if (_done) {
        if (--_countdown < 0) {
            RequestScreenObject(ScreenId::None);
        }
        return;
    }
    HandleListCommands({
        .confirm = [this] { Confirm(); },
        .close = [this] { CloseMenu(); },
        .other =
            [this](int code) {
                if (MoveGridCursor(_choice, code, 2, 2)) {
                    SetItemByName(kAnswers.at(_choice), true, true);
                    PlaySe17();
                }
            },
        .touch =
            [this](std::string_view name) {
                if (TouchEntry(_choice, name)) {
                    Confirm();
                }
            },
    });
}

void SkillChangeConfirmScreen::Confirm() {
    if (_choice == 1) {
        PlaySe3();
        RequestScreenObject(ScreenId::None);
        return;
    }
    // Shown for each outcome of a yes. The lesson branches below give it a message of their own;
    // forgetting sets none, so the label keeps the text it already has.
    const auto result = FindChild<UiLabel>(kResult);
    if (result) {
        result->SetVisible(true);
        result->SetColorByIndex(LabelColor::Red);
    }
    if (!Forgets()) {
        // The answer to a lesson stands alone: the back button goes with the question.
        SetCommandButton(2, 0);
    }
    if (Forgets()) {
        PlaySe5();
        MenuData::RemoveSkillAt(_memberSlot, _skill);
        for (const std::string_view name : {kQuestion, kAnswers[0], kAnswers[1]}) {
            SetVisible(*this, name, false);
        }
    } else if (GameMain::Progress()._points < _price || !MenuData::AddSkillAt(_memberSlot, _skill)) {
        // The purse falls short; nothing is learned and nothing paid.
        for (const std::string_view name : {kDescription, kQuestion, kAnswers[0], kAnswers[1]}) {
            SetVisible(*this, name, false);
        }
        PlaySe2();
        if (result) {
            result->SetMessage(MessageCategory::System, kCannotAfford);
        }
    } else {
        MenuData::SpendPoints(_price);
        // After a successful lesson the details, price and question all go, so that the thanks
        // stand without them.
        for (const std::string_view name :
             {kDetailIcon, std::string_view("msg_skill_none_SkillName"), kValue, kValueCaption, kPrice, kPriceCaption,
              kPriceCoin, kDescription, kQuestion, kAnswers[0], kAnswers[1], kDetailFrame}) {
            SetVisible(*this, name, false);
        }
        PlaySe5();
        if (result) {
            result->SetMessage(MessageCategory::System, kThanks);
        }
    }
    // The rows still show the list from before the answer, so they are drawn again whether a skill
    // was added or removed.
    ShowRows();
    _done = true;
    HideSelection();
}

SkillForgetScreen::SkillForgetScreen(ScreenId id) : SkillMemberScreen(id) {
    _prefabName = kPrefab;
    std::vector<std::string> rows;
    for (int row = 0; row < kRows; ++row) {
        rows.push_back(RowName(row));
    }
    // The position of each set is the mode it belongs to: 0 for the rows, 1 for the answers.
    // SetMode relies on this when it selects a group by the mode's number.
    _touchNameSets = {rows, {kAnswers.begin(), kAnswers.end()}};
    _touchNames = rows;
}

void SkillForgetScreen::OnOpen() {
    for (int row = 0; row < kRows; ++row) {
        MoveChildLocalX(RowName(row), kRowShift);
    }
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kForgetCaption, 2);
    // Has to match the mode, because Refresh looks up the selected name in _touchNames by that
    // mode's cursor.
    SelectClickGroup(0);
    Refresh(true);
}

// Rebuilds the whole view from the stored skills and the current mode, so it follows every change
// of either. The cursor is reset for a new member or after a removal, and kept when only the mode
// changes.
void SkillForgetScreen::Refresh(bool resetCursor) {
    _skills = MenuData::GetSkillsAt(_memberSlot);
    if (resetCursor) {
        _cursors[0] = 0;
    }
    // Keeps the cursor on an existing row after the list has shrunk; for an empty list both bounds
    // are 0.
    _cursors[0] = std::clamp(_cursors[0], 0, std::max(static_cast<int>(_skills.size()) - 1, 0));
    ShowMember();
    const bool any = !_skills.empty();
    if (const auto message = FindChild<UiLabel>(kMessage)) {
        message->SetVisible(!any);
        message->SetColorByIndex(LabelColor::Red);
    }
    for (const std::string_view name : {kDetailIcon, kValueCaption, kValue, kDescription}) {
        SetVisible(*this, name, any);
    }
    for (const std::string_view name : {kQuestion, kAnswers[0], kAnswers[1]}) {
        if (const auto label = FindChild<UiLabel>(name)) {
            label->SetVisible(_mode == 1);
            label->SetColorByIndex(LabelColor::Red);
        }
    }
    if (_mode == 1) {
        SlotPanel().SetSlotValue(kMarkSlot, kMarkOffset);
        // The selection moves to the answers while the question is open, so the mark keeps showing
        // which skill is meant.
        SlotPanel().ShowSlot(FindChildWidget(RowName(_cursors[0])), kMarkSlot, MenuSlotPanel::kKeepStyle);
    } else {
        SlotPanel().ClearSlot(kMarkSlot);
    }
    // Paging is possible only in the list; SwitchMember refuses it in the other mode as well.
    SetPageButtonsEnabled(_mode == 0, false);
    for (int row = 0; row < kRows; ++row) {
        if (const auto label = FindChild<UiLabel>(RowName(row))) {
            const bool used = row < static_cast<int>(_skills.size());
            label->SetVisible(used);
            // While the question is open the rows stay visible but take no touches, so the skill
            // in question cannot change.
            label->SetTouchAreaEnabled(used && _mode == 0);
            if (used) {
                label->SetMessageId(_skills.at(row) + 1);
            }
        }
    }
    if (any) {
        ShowSkillDetails(*this, _skills.at(_cursors[0]));
        SetItemByName(_touchNames.at(_cursors.at(_mode)), true, true);
    } else {
        HideSelection();
    }
    if (_mode == 1) {
        SetCommandButtons(0, 0, 3, false);
        GuidePanel().SetCellMapped(0, kAnswerHint);
    } else {
        SetCommandButtons(9, any ? 19 : 0, 3, true);
    }
}

void SkillForgetScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .back = [this] { Cancel(); },
        .close = [this] { CloseMenu(); },
        .other =
            [this](int code) {
                if (code == CommandCode::kNextPage || code == CommandCode::kPreviousPage) {
                    SwitchMember(code == CommandCode::kNextPage ? 1 : -1);
                    return;
                }
                // The cursor and its limit both belong to the mode: two answers, or as many rows
                // as there are skills.
                const int count = _mode == 1 ? 2 : static_cast<int>(_skills.size());
                if (MoveGridCursor(_cursors.at(_mode), code, 2, count)) {
                    SetItemByName(_touchNames.at(_cursors.at(_mode)), true, true);
                    PlaySe17();
                    if (_mode == 0) {
                        ShowSkillDetails(*this, _skills.at(_cursors[0]));
                    }
                }
            },
        .touch =
            [this](std::string_view name) {
                if (TouchEntry(_cursors.at(_mode), name)) {
                    Decide();
                } else if (_mode == 0 && !_skills.empty()) {
                    ShowSkillDetails(*this, _skills.at(_cursors[0]));
                }
            },
    });
}

void SkillForgetScreen::SwitchMember(int direction) {
    // The question refers to a row of the member shown, so the member must not change while it is
    // open.
    if (_mode != 0) {
        return;
    }
    // The member shown at the start may be chosen, so the search ends at the latest back with that member.
    const int start = _memberSlot;
    // Takes at least one step, then passes over slots that lie outside the selectable list or are
    // marked 0. With marks 1, 0, 1 and a start at slot 0, going forward skips slot 1 and stops at
    // slot 2. Without a member selection a single step is enough.
    do {
        _memberSlot = direction > 0 ? MenuManager::NextPartySlot(_memberSlot) : MenuManager::PrevPartySlot(_memberSlot);
    } while (_memberSelect && _memberSlot != start &&
             (_memberSlot >= static_cast<int>(_memberSelect->GetSelectableSlots().size()) ||
              _memberSelect->GetSelectableSlots().at(static_cast<std::size_t>(_memberSlot)) == 0));
    PlaySe17();
    Refresh(true);
}

// Changes the mode and its touch names together but draws nothing, so a Refresh has to follow.
void SkillForgetScreen::SetMode(int mode) {
    _mode = mode;
    SelectClickGroup(mode);
}

void SkillForgetScreen::Decide() {
    if (_skills.empty()) {
        return;
    }
    if (_mode == 0) {
        PlaySe17();
        SetMode(1);
        // The question opens on "No", so pressing confirm twice in a row forgets nothing.
        _cursors[1] = 1;
        Refresh(false);
    } else if (_cursors[1] == 1) {
        PlaySe3();
        SetMode(0);
        Refresh(false);
    } else {
        // _skills still holds the list from before the removal and the row cursor has not moved
        // since the question opened, so this is the marked skill. Refresh then reads the shortened
        // list and starts at the top.
        MenuData::RemoveSkillAt(_memberSlot, _skills.at(_cursors[0]));
        PlaySe6();
        SetMode(0);
        Refresh(true);
    }
}

void SkillForgetScreen::Cancel() {
    PlaySe3();
    // From the question this goes back to the list on the same row; only from the list does it
    // leave the screen.
    if (_mode == 1) {
        SetMode(0);
        Refresh(false);
        return;
    }
    ReturnWithMember();
}

}  // namespace ember
