// The command menu of a battle directed from the reserve: its set-up, the round's restart, the pages' dispatch, the
// commit of the commands, the six-row list that the list pages share, and the status view with its question.

#include "menu/command/battle_command_menu.h"

#include <algorithm>

#include "battle/control/battle_audio.h"
#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/menu_selection_helper.h"
#include "menu/command/status_pages_parts.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "render/screen_manager.h"
#include "storage/named_tables.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

constexpr int kRowPitch = 40;
constexpr int kFrameWidth = 450;
// Six rows of 40 and the margin of 20. SizeFrame relies on the match, so change the pitch and this
// together.
constexpr int kFrameMostHeight = 260;
constexpr int kFrameMargin = 20;
constexpr int kCursorTextX = 200;
constexpr float kNameScale = 0.9F;
constexpr float kNumberScale = 0.8F;
constexpr engine::Color32 kWhite{255, 255, 255, 255};
constexpr engine::Color32 kGrey{128, 128, 128, 255};

}  // namespace

BattleCommandMenu::BattleCommandMenu() : _parts(std::make_unique<StatusPagesController::Parts>()) {}

BattleCommandMenu::~BattleCommandMenu() {
    // Teardown returns at once if the menu is not set up, so an earlier call by the owner does no
    // harm.
    Teardown();
}

// Setup, BeginRound and Update do nothing while this is false. Teardown does not ask it, so a menu
// that was set up can still be taken down after the flag has gone.
bool BattleCommandMenu::IsActive() {
    return GameState::TemporaryParty;
}

BattleUnit& BattleCommandMenu::Member() const {
    return GameMain::Preset().AllyParty.GetMember(_memberSlot);
}

int BattleCommandMenu::GetSelectedSlot() const {
    // The member's reset question, its fade and MemberStart are not in the list and give
    // slots::kNone, as the party's pages do.
    const bool members = _page == Page::MemberCommand || _page == Page::MemberTarget || _page == Page::MemberStepIn ||
                         _page == Page::MemberStatusView || _page == Page::MemberNotice;
    return members ? _memberSlot : slots::kNone;
}

void BattleCommandMenu::Setup() {
    if (!IsActive()) {
        return;
    }
    InputManager::RemoveFlaggedButtons();
    ListRegistry::ReloadIfEnabled();
    _parts->Load();
    _cursorSet.Load();
    _statusOverlay.Open();
    _infoWindow.Create();
    _pageStack.clear();
    _selection = {-1, -1, -1};
    // Four members give {0, 3}. Restart puts {-1, -1} in its place at the start of a round.
    _partyOrder = {0, GameMain::Progress()._memberCount - 1};
    ResetState();
    MenuManager& menus = MenuManager::GetInstance();
    menus.ShowBattleCommandButtons();
    _helper.SetUpKeyGuide();
    // From here on BeginRound, Update and Teardown take effect, so it is set after everything they
    // use has been loaded.
    _setUp = true;
    _page = Page::PartyCommand;
}

void BattleCommandMenu::SetFinishedCallback(std::function<void()> callback) {
    _onFinished = std::move(callback);
    // Leaves the menu hidden until BeginRound. Call this after Setup, which would set the page
    // back to PartyCommand.
    _page = Page::Idle;
}

// Sets the working state for a whole battle, while Restart does the smaller job for a round. The
// slot count is taken from the progress record here, and Restart does not read it again.
void BattleCommandMenu::ResetState() {
    InputManager::RemoveFlaggedButtons();
    _topRow = 0;
    _itemCount = 0;
    _cursor = 0;
    _category = 0;
    _targetCursor = 0;
    _targetCount = 0;
    _membersDone = 0;
    _memberSlot = 0;
    _touchedRowName.clear();
    _selectedRowName.clear();
    _cursorRowText.clear();
    _targetKind = 0;
    _choiceCursor = 1;
    _pulse = 1.0F;
    _pulseStep = -0.1F;
    _confirmArmed = false;
    _fixedFirstChosen = false;
    _pointsBChosen = false;
    _memberReady = false;
    _slotCount = GameMain::Progress()._memberCount;
    BuildPartyLists();
}

void BattleCommandMenu::BuildPartyLists() {
    _partyLists = MenuPagesController::BuildPartyLists(_itemCounts);
    _orderIds = MenuCommandRows::GetFifthTableIds();
    _planIds = MenuCommandRows::GetModeCharacterIds();
}

void BattleCommandMenu::BeginRound() {
    if (!IsActive() || !_setUp) {
        return;
    }
    // A direction still held from the walk into the fight, or from the round before, would turn the pages.
    InputManager::ReleaseHeldButtons();
    Restart();
}

// Clears what the last round chose and builds the lists afresh. It does not touch the pulse or the
// question's cursor, and it leaves the list position to RestoreCursor.
void BattleCommandMenu::Restart() {
    _pageStack.clear();
    _memberLists.clear();
    RemoveRows();
    RemoveTargets();
    _touchedRowName.clear();
    _selectedRowName.clear();
    _selection = {-1, -1, -1};
    _partyOrder = {-1, -1};
    _statusOverlay.Reset();
    _fixedFirstChosen = false;
    _pointsBChosen = false;
    _memberReady = false;
    BuildPartyLists();
    RestoreCursor();
    _page = Page::PartyCommand;
}

void BattleCommandMenu::RestoreCursor() {
    ProgressRecord& progress = GameMain::Progress();
    if (progress._menuCursor1 == ProgressRecord::kNoCursor) {
        progress._menuCursor1 = 0;
        progress._menuCursor3 = 0;
    }
    _targetCursor = MenuSelectionHelper::GetMemberAtPosition(_targetCursor, true);
    RestorePartyPosition();
    // Row names belong to the places on the screen, not to the entries: cursor 7 with top row 3 is
    // the fifth place, index 4. The clamp keeps the index valid if the restored pair does not fit
    // together.
    _touchedRowName = At(_parts->rowNames, std::clamp(_cursor - _topRow, 0, kVisibleRows - 1));
}

void BattleCommandMenu::Update() {
    if (!IsActive() || !_setUp) {
        return;
    }
    RunPage();
}

void BattleCommandMenu::RunPage() {
    // The page is chosen once per call, so when a handler sets _page, this switch runs the new
    // page's handler in the next frame.
    switch (_page) {
        case Page::PartyCommand:
            UpdatePartyPage();
            break;
        case Page::PartyOrder:
            UpdateOrderPage();
            break;
        case Page::PartyPlan:
            UpdatePlanPage();
            break;
        case Page::PartyNotice:
            UpdateNotice(Page::PartyCommand);
            break;
        case Page::MemberNotice:
            UpdateNotice(Page::MemberCommand);
            break;
        case Page::PartyStatusView:
        case Page::MemberStatusView:
            UpdateStatusView();
            break;
        case Page::PartyResetConfirm:
        case Page::MemberResetConfirm:
            UpdateResetConfirm();
            break;
        case Page::PartyResetFade:
        case Page::MemberResetFade:
            UpdateResetFade();
            break;
        case Page::PartyCommandTarget:
        case Page::PartyOrderTarget:
        case Page::PlanTarget:
        case Page::MemberTarget:
            UpdateTargetPage();
            break;
        case Page::MemberCommand:
            UpdateMemberPage();
            break;
        case Page::MemberStepIn:
            UpdateStepIn();
            break;
        case Page::MemberStart:
            StartMembers();
            break;
        case Page::PlanWait:
            UpdatePlanWait();
            break;
        case Page::PartyCommandWait:
            UpdatePartyCommandWait();
            break;
        case Page::Idle:
            // Repeated in each idle frame, so parts that something else showed in the meantime are
            // hidden again.
            ShowAll(false);
            break;
    }
    // Each page's drawing ends with the shared panels: the key guide and the command bar.
    MenuManager::GetInstance().Update();
}

bool BattleCommandMenu::IsLeaveQuestionShown() const {
    return _parts && _parts->choiceWindow.IsVisible();
}

void BattleCommandMenu::ShowAll(bool visible) {
    _parts->listFrame.SetVisible(visible);
    _parts->points.SetVisible(visible);
    _parts->title.SetVisible(visible);
    _parts->helpBox.SetVisible(visible);
    _parts->backButton.SetVisible(visible);
    _parts->leaveButton.SetVisible(visible);
    _parts->choiceWindow.SetVisible(visible);
    // Hidden in both cases; a page that wants the caption has to show it after this call.
    _parts->captionWindow.SetVisible(false);
    _infoWindow.SetVisible(visible);
    _buttons.SetAllEnabled(visible);
    ShowBarButtons(visible, visible);
    if (!visible) {
        // AdvanceAndDrawCursorRow draws this text, so after hiding, a page must set it again or
        // the old row's name would be gone from the cursor.
        _cursorRowText.clear();
    }
}

void BattleCommandMenu::ShowBarButtons(bool status, bool partyLists) const {
    MenuManager& menus = MenuManager::GetInstance();
    menus.SetPanelState(kStatusButton, status);
    menus.SetPanelState(kOrdersButton, partyLists);
    menus.SetPanelState(kFormationButton, partyLists);
}

void BattleCommandMenu::HideParts() {
    ShowAll(false);
}

engine::Rect BattleCommandMenu::GetPointsArea() const {
    return _parts->points.GetPlaqueArea();
}

// More than drawing: the page buttons and the back button get their Update here, so a list page
// calls it once a frame.
void BattleCommandMenu::DrawCommonParts(bool showPoints) {
    _parts->listFrame.Draw();
    if (showPoints) {
        _parts->points.Draw();
    }
    _parts->helpBox.Draw();
    _infoWindow.Draw();
    _buttons.Update();
    _parts->title.Draw();
    _parts->backButton.Update();
}

void BattleCommandMenu::ShowPageButtons(bool categories) {
    _buttons.RestoreTouchAreas();
    _buttons.SetFirstTwoEnabled(categories);
    // The scroll button appears under the same condition under which ScrollOneRow moves the list,
    // so _itemCount must be up to date before this call.
    _buttons.SetThirdEnabled(_itemCount > kVisibleRows);
    _infoWindow.SetVisible(true);
}

// Returns true if the touch was used up, and the caller then need not look for a row under it.
// Scrolling works on any page that asks; previous and next work on the two command pages.
bool BattleCommandMenu::RunPageButton(const std::string& touched) {
    const bool categories = _page == Page::PartyCommand || _page == Page::MemberCommand;
    const bool partyPage = _page == Page::PartyCommand;
    if (touched == MenuPageButtons::kScrollName) {
        if (partyPage) {
            _helper.PlayCursorSound();
        } else {
            BattleAudio::PlayUiSound(BattleAudio::kDecide);
        }
        ScrollOneRow();
        return true;
    }
    const bool previous = touched == MenuPageButtons::kPreviousName;
    // Once past this test the name is one of the two arrows, so what is not previous must be next.
    if (!categories || (!previous && touched != MenuPageButtons::kNextName)) {
        return false;
    }
    if (partyPage) {
        ChangePartyCategory(previous ? -1 : 1);
    } else {
        ChangeMemberCategory(previous ? -1 : 1);
    }
    return true;
}

// Keeps the page being left. From PartyCommand through the status view to the reset question, the
// stack holds the first two, and two calls of PopPage lead back to the list.
void BattleCommandMenu::PushPage(Page next) {
    _pageStack.push_back(_page);
    _page = next;
}

void BattleCommandMenu::PopPage() {
    // Restart and Teardown empty the stack, so going back without a remembered page has to end
    // somewhere: the party's first page.
    if (_pageStack.empty()) {
        _page = Page::PartyCommand;
        return;
    }
    _page = _pageStack.back();
    _pageStack.pop_back();
}

void BattleCommandMenu::RemoveRows() const {
    _parts->RemoveRowButtons();
}

void BattleCommandMenu::RemoveTargets() const {
    _parts->RemoveTargetButtons();
}

void BattleCommandMenu::CommitCommands() {
    GamePreset& preset = GameMain::Preset();
    // Both limits hold, so a party larger than one side's places is cut off at kPerSide.
    for (int slot = 0; slot < _slotCount && slot < slots::kPerSide; ++slot) {
        BattleUnit& unit = preset.AllyParty.GetMember(slot);
        // Units without a mark, automatic ones and those the menu cannot select get no entry, so
        // the result list may be shorter than the party. Its entries carry their slot for that
        // reason.
        if (!GameState::PositionMarks[slot] || unit._isAutomatic || !unit.IsSelectableInMenu()) {
            continue;
        }
        const int action = unit._commandActionId;
        // Done before the entry is built, so the unit and its entry agree that there is no target.
        if (MenuCommandRows::DropsChosenTarget(action)) {
            unit._commandTarget = slots::kNone;
        }
        GameState::ResultListA.push_back({slot, unit._commandTarget, action, unit._commandValue1, unit._commandValue2});
    }
    PostRecords();
    _targetSide = kTargetNone;
    _targetCursor = 0;
}

// A repeated call changes nothing until the decisions are empty again. CommitCommands can
// therefore call it whether or not the records went ahead of the members' commands.
void BattleCommandMenu::PostRecords() {
    GamePreset& preset = GameMain::Preset();
    // A party action whose members step forward first hands its records on before the others are commanded.
    if (!preset._roundDecisions.empty()) {
        return;
    }
    preset._roundDecisions.push_back(_selection);
    preset._roundTactics.push_back(_partyOrder);
}

// Empties both lists together. PostRecords tests the decisions alone, so a tactic left behind
// would be joined by a second one at the next posting.
void BattleCommandMenu::WithdrawRecords() {
    GamePreset& preset = GameMain::Preset();
    preset._roundDecisions.clear();
    preset._roundTactics.clear();
}

// The way out when no member is to be commanded: it posts the party's records but adds nothing to
// the result list. FinishAfterMembers is the way out with members' commands.
void BattleCommandMenu::FinishWithRecords() {
    RemoveRows();
    RemoveTargets();
    PostRecords();
    _page = Page::Idle;
    ShowAll(false);
    if (_onFinished) {
        // Comes last, so the callback finds the records posted, and a round that it begins is not
        // overwritten by the change to Idle.
        _onFinished();
    }
}

void BattleCommandMenu::FinishAfterMembers() {
    RemoveRows();
    RemoveTargets();
    _memberReady = false;
    _memberLists.clear();
    _page = Page::Idle;
    ShowAll(false);
    // Runs before the callback, which can then read the members' entries and the party's records.
    CommitCommands();
    if (_onFinished) {
        _onFinished();
    }
}

// Undoes Setup and clears _setUp, so a second call does nothing and the menu needs a new Setup
// before it runs again. The finished callback is kept.
void BattleCommandMenu::Teardown() {
    if (!_setUp) {
        return;
    }
    _pageStack.clear();
    RemoveRows();
    RemoveTargets();
    _statusOverlay.Close();
    _infoWindow.Release();
    _buttons.Release();
    _parts->Release();
    _cursorSet.Release();
    MenuPagePanelSwitch::ResetItems();
    // The command panel and the info panel belong to MenuManager and outlive this menu, so they
    // are put back by hand.
    MenuManager::GetInstance().GetCommandPanel().SetBattleColumn(false);
    MenuManager::GetInstance().ClearInfoPanel();
    _partyLists.clear();
    _planIds.clear();
    _orderIds.clear();
    _itemCounts.clear();
    _setUp = false;
    _page = Page::Idle;
}

// ---- The six-row list.

void BattleCommandMenu::KeepCursorVisible() {
    // The last full window sets the limit: with ten entries and six places the top row is at most
    // 4. A list shorter than the window starts at 0.
    _topRow = _itemCount >= kVisibleRows ? std::min(_topRow, _itemCount - kVisibleRows) : 0;
    _topRow = std::max(_topRow, 0);
    if (_cursor < _topRow) {
        _topRow = _cursor;
    }
    if (_cursor >= _topRow + kVisibleRows) {
        // Moves just far enough to bring the cursor to the last place: cursor 8 with top row 0
        // gives top row 3.
        _topRow = _cursor - (kVisibleRows - 1);
    }
}

void BattleCommandMenu::ScrollOneRow() {
    if (_itemCount <= kVisibleRows) {
        return;
    }
    // Wraps to the start after the last window. With eight entries and six places the top row goes
    // 0, 1, 2 and back to 0.
    _topRow = _topRow + 1 > _itemCount - kVisibleRows ? 0 : _topRow + 1;
    if (_cursor < _topRow) {
        _cursor = _topRow;
    }
    // Happens after the wrap: cursor 7 with top row 2 lies outside once the top row is 0. It then
    // moves up to 5, the last place, or to 0 on the plan page.
    if (_cursor >= _topRow + kVisibleRows) {
        if (_page == Page::PartyPlan) {
            _cursor = 0;
            _topRow = 0;
        } else {
            _cursor = _topRow + kVisibleRows - 1;
        }
    }
    // The same place now shows another entry, so the selected name is worked out again; otherwise
    // TouchRow could confirm an entry that the cursor is not on.
    _selectedRowName = At(_parts->rowNames, _cursor - _topRow);
}

void BattleCommandMenu::SizeFrame() {
    // Three entries give 3 * 40 + 20 = 140. Six give 260, the same as the fixed height that longer
    // lists get.
    const int height = _itemCount < kVisibleRows + 1 ? _itemCount * kRowPitch + kFrameMargin : kFrameMostHeight;
    _parts->listFrame.SetSize(kFrameWidth, height);
}

// Returns true when the touch confirms. The first touch of a row selects it and the second, on the
// same row, confirms it.
bool BattleCommandMenu::TouchRow(const std::string& touched) {
    const int position = _parts->RowOfName(touched);
    // The names exist for every place, so a short list must refuse the places below its end: with
    // three entries, positions 3 to 5 are not rows.
    if (position < 0 || position >= std::min(_itemCount, kVisibleRows)) {
        return false;
    }
    // MoveCursor and ScrollOneRow set this name too, so a row reached by keys is confirmed by its
    // first touch.
    if (touched == _selectedRowName) {
        _confirmArmed = true;
    } else {
        _cursorSet.SelectByName(_cursor, _parts->rowNames, touched, _topRow);
        // The party's page answers a row's touch with the menu's cursor sound, the other lists with the battle's.
        if (_page == Page::PartyCommand) {
            _helper.PlayCursorSound();
        } else {
            BattleAudio::PlayUiSound(BattleAudio::kDecide);
        }
        _touchedRowName = touched;
        _selectedRowName = touched;
        _confirmArmed = false;
    }
    KeepCursorVisible();
    if (_confirmArmed) {
        // Disarmed before returning, so one confirmation cannot carry over to the next touch or
        // page.
        _confirmArmed = false;
        return true;
    }
    return false;
}

void BattleCommandMenu::MoveCursor(int code) {
    if (_itemCount <= 0 || (code & (CommandCode::kUp | CommandCode::kDown)) == 0) {
        return;
    }
    const int before = _cursor;
    // Just one direction is passed on; if the code holds both, up wins.
    const int direction = (code & CommandCode::kUp) != 0 ? CommandCode::kUp : CommandCode::kDown;
    // A cursor that stays where it was, as in a list of one entry, makes no sound and leaves the
    // selected name alone.
    if (!MenuCursorSet::MoveGridCursor(_cursor, direction, 1, _itemCount) || _cursor == before) {
        return;
    }
    BattleAudio::PlayUiSound(BattleAudio::kDecide);
    KeepCursorVisible();
    _selectedRowName = At(_parts->rowNames, _cursor - _topRow);
}

void BattleCommandMenu::AdvanceAndDrawCursorRow(bool available) {
    // The pulse moves on by calls, not by time, so a second call in a frame would double its
    // speed.
    StatusPagesController::Parts::AdvancePulse(_pulse, _pulseStep);
    _parts->DrawCursorName(_cursorRowText, _cursor - _topRow, _pulse, available, _cursorSet);
}

void BattleCommandMenu::DrawRowText(const std::string& text, int x, int y, bool grey, bool number) const {
    // Names start at 200 or further right: an x of 150 becomes 200, and 240 stays. A number is
    // right-aligned, so its x is the right edge and is used as given.
    ScreenManager::DrawText(text, number ? x : std::max(x, kCursorTextX), y, grey ? kGrey : kWhite, TextFlags::kAppend,
                            number ? TextAlign::Right : TextAlign::Left, number ? kNumberScale : kNameScale,
                            TextAnchor::Middle);
}

void BattleCommandMenu::DrawSecondText(const std::string& text, int y, float figuresLeft, bool grey) const {
    // At the names' size, or smaller where it would run into the widest figure of the column beside it.
    constexpr int kSecondTextX = 465;
    if (text.empty()) {
        return;
    }
    ScreenManager::DrawText(text, kSecondTextX, y, grey ? kGrey : kWhite, TextFlags::kAppend, TextAlign::Left,
                            StatusPagesController::Parts::SecondTextScale(text, figuresLeft), TextAnchor::Middle);
}

// ---- The status view and the question of starting over.

void BattleCommandMenu::DrawStatusOverlay() {
    if (!IsActive() || !_setUp || GameState::EnemyInfoSuppressed) {
        return;
    }
    _statusOverlay.Draw();
}

// Brings the gauges and texts up to date without drawing. DrawStatusOverlay draws, under the same
// conditions.
void BattleCommandMenu::ShowStatusOverlay() {
    if (!IsActive() || !_setUp || GameState::EnemyInfoSuppressed) {
        return;
    }
    _statusOverlay.RefreshGauges();
    _statusOverlay.UpdateTexts();
}

void BattleCommandMenu::OpenStatusView(Page statusPage) {
    // The list is not shown under the status view, so its touch rows go before the page changes.
    RemoveRows();
    ShowStatusOverlay();
    _helper.SetGuideSlot2Visible(true);
    PushPage(statusPage);
}

void BattleCommandMenu::UpdateStatusView() {
    using Answer = StatusPagesController::Parts::LeaveAnswer;
    switch (_parts->UpdateStatusView(_helper, _statusOverlay)) {
        case Answer::Back:
            BattleAudio::PlayUiSound(BattleAudio::kBack);
            _helper.SetGuideSlot2Visible(false);
            _statusOverlay.Reset();
            // Comes before the tests below, since the page uncovered by it decides which saved
            // position is read back. The member's page has no branch here and keeps the position
            // it had.
            PopPage();
            if (_page == Page::PartyCommand) {
                RestorePartyPosition();
            } else if (_page == Page::PartyOrder) {
                const ProgressRecord& progress = GameMain::Progress();
                _cursor = std::clamp(progress._menuCursor4, 0, kOrderCount - 1);
                // The largest top row still fills the window. KeepCursorVisible then settles a
                // saved pair in which the cursor lies outside it.
                _topRow = std::clamp(progress._menuCursor5, 0, kOrderCount - kVisibleRows);
                KeepCursorVisible();
            } else if (_page == Page::PartyPlan) {
                const ProgressRecord& progress = GameMain::Progress();
                _itemCount = static_cast<int>(_planIds.size());
                // For an empty list the upper bound would be -1, below the lower one, which
                // std::clamp does not allow; the inner max keeps it at 0.
                _cursor = std::clamp(progress._menuCursor6, 0, std::max(_itemCount - 1, 0));
                _topRow = std::max(progress._menuCursor7, 0);
                KeepCursorVisible();
            }
            return;
        case Answer::Ask:
            _helper.SetGuideSlot2Visible(false);
            // The question opens with the menus' cursor sound.
            _helper.PlayCursorSound();
            _parts->OpenLeaveQuestion(_choiceCursor);
            // Pushed on top of the status view, so that staying returns there and not to the list.
            PushPage(_page == Page::PartyStatusView ? Page::PartyResetConfirm : Page::MemberResetConfirm);
            return;
        default:
            break;
    }
    // Reached while there is no answer; the two branches above return without drawing the view
    // they have just left.
    HideParts();
    _parts->DrawStatusView(_statusOverlay);
}

void BattleCommandMenu::UpdateResetConfirm() {
    using Answer = StatusPagesController::Parts::LeaveAnswer;
    // Hides the choice window along with the rest, so it has to come before UpdateLeaveQuestion;
    // placed after it, it would hide the open question.
    HideParts();
    switch (_parts->UpdateLeaveQuestion(_choiceCursor, _helper, true)) {
        case Answer::Back:
        case Answer::Stay:
            // The party's status view names its key again; the member's keeps the guide as the question left it.
            if (_page == Page::PartyResetConfirm) {
                _helper.SetGuideSlot2Visible(true);
            }
            PopPage();
            break;
        case Answer::Leave:
            _parts->StartLeaving(_helper);
            // Assigned, not pushed: the question does not go on the stack, so nothing can lead
            // back to it once the fade has begun.
            _page = _page == Page::PartyResetConfirm ? Page::PartyResetFade : Page::MemberResetFade;
            break;
        default:
            break;
    }
}

void BattleCommandMenu::UpdateResetFade() {
    // The list parts stay hidden during the fade as well, since UpdateLeaving runs in each frame
    // of this page.
    HideParts();
    _parts->UpdateLeaving(_helper);
}

}  // namespace ember
