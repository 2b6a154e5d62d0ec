#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/battle/battle_command.h"
#include "engine/math/rect.h"
#include "menu/command/battle_status_display.h"
#include "menu/command/menu_command_rows.h"
#include "menu/command/menu_cursor_set.h"
#include "menu/command/menu_help_line.h"
#include "menu/command/menu_helper.h"
#include "menu/command/status_pages_controller.h"
#include "text/panels/menu_page_buttons.h"

namespace ember {

class BattleUnit;
class SceneScriptPlayer;

/// The pages of the command menu of a battle that its leader directs from the reserve. The values are fixed: any
/// other value is the idle state.
enum class BattleCommandPage {
    PartyCommand = 0,
    PartyStatusView = 1,
    PartyResetConfirm = 2,
    PartyResetFade = 3,
    PartyOrder = 4,
    PartyPlan = 5,
    PartyNotice = 6,
    PartyCommandTarget = 7,
    PartyOrderTarget = 8,
    PlanTarget = 9,
    MemberCommand = 10,
    MemberTarget = 11,
    MemberStatusView = 12,
    MemberResetConfirm = 13,
    MemberResetFade = 14,
    MemberNotice = 15,
    MemberStepIn = 16,
    MemberStart = 17,
    PlanWait = 18,
    PartyCommandWait = 19,
    Idle = 20
};

/// The command menu of a battle whose leader stepped back to direct the others. Each round begins on the party's
/// page: a party action, a party item, the special command, the standing order or another formation. A party
/// command that leaves members free then walks them one by one through their own command lists and targets, and
/// back goes to the member before. Once the round's commands are complete they go to the battle, and the callback
/// runs.
///
/// It runs only in the battles that rearrange the party so (`GameState::TemporaryParty`); the other two command
/// menus serve the rest. The party pages and the waits while members step forward are in
/// battle_command_menu_party.cpp, the members' pages and the choice of a target in battle_command_menu_members.cpp.
class BattleCommandMenu {
public:
    /// Target sides: a position among the registered targets, the member itself or a whole side, a group, none.
    static constexpr int kTargetPosition = 0;
    static constexpr int kTargetSelfOrSide = 1;
    static constexpr int kTargetGroup = 2;
    static constexpr int kTargetNone = 4;
    /// Kinds of the party's choice, as the battle reads them.
    static constexpr int kSelectionItem = RoundDecision::kItem;
    static constexpr int kSelectionAction = RoundDecision::kPlan;
    static constexpr int kSelectionPlan = RoundDecision::kLineup;
    static constexpr int kSelectionPartyWide = RoundDecision::kLeave;
    static constexpr int kVisibleRows = 6;
    static constexpr int kOrderCount = 7;
    /// The buttons of the menu manager's command bar that the pages borrow.
    static constexpr int kStatusButton = 3;
    static constexpr int kOrdersButton = 4;
    static constexpr int kFormationButton = 5;
    /// The party's categories: its actions, its items and the special command.
    static constexpr int kPartyCategories = 3;

    BattleCommandMenu();
    ~BattleCommandMenu();
    BattleCommandMenu(const BattleCommandMenu&) = delete;
    BattleCommandMenu& operator=(const BattleCommandMenu&) = delete;

    /// Whether this menu serves the battle.
    static bool IsActive();

    void Setup();
    void SetScenePlayer(SceneScriptPlayer* player) { _scenePlayer = player; }
    void SetFinishedCallback(std::function<void()> callback);
    /// Starts the command input of a round on the party's page.
    void BeginRound();
    void Update();
    void ShowAll(bool visible);
    /// The status view over the field; and the view filled anew with the members' numbers. Neither runs while
    /// another menu serves the battle or the battle keeps the view hidden.
    void DrawStatusOverlay();
    void ShowStatusOverlay();
    void Teardown();
    const RoundTactic& GetPartyOrder() const { return _partyOrder; }
    const MenuHelpLine& GetInfoWindow() const { return _infoWindow; }
    /// Where the plaque of the acting side's points covers the screen.
    engine::Rect GetPointsArea() const;

    BattleCommandPage GetPage() const { return _page; }
    int GetCategory() const { return _category; }
    /// Whether the question of giving up the battle stands on the screen.
    bool IsLeaveQuestionShown() const;
    int GetCursor() const { return _cursor; }
    int GetTopRow() const { return _topRow; }
    int GetMemberSlot() const { return _memberSlot; }
    int GetTargetCursor() const { return _targetCursor; }
    const RoundDecision& GetSelection() const { return _selection; }
    const std::vector<std::vector<int>>& GetPartyLists() const { return _partyLists; }
    const std::vector<int>& GetPlanIds() const { return _planIds; }
    /// The slot of the member being commanded, or -1.
    int GetSelectedSlot() const;

    /// Whether the member may pay for the entry at that place of its lists. For the grey of a row, an entry that
    /// needs some points left counts as unpayable while the paying gauge is empty.
    bool IsPayable(const BattleUnit& unit, int category, int row, bool forGrey) const;
    /// What the member pays for the entry at that place of its lists, and the cost that its row shows.
    int CostOf(const BattleUnit& unit, int category, int row) const;
    int ShownCostOf(const BattleUnit& unit, int category, int row) const;

private:
    using Page = BattleCommandPage;

    BattleUnit& Member() const;
    void ResetState();
    void BuildPartyLists();
    void Restart();
    void RestoreCursor();
    void RunPage();
    void PushPage(Page next);
    void PopPage();
    void RemoveRows() const;
    void RemoveTargets() const;
    void CommitCommands();
    /// The party's choice and order go to the battle, once a round.
    void PostRecords();
    /// Takes back what `PostRecords` handed on: the party's command was cancelled before the round began.
    void WithdrawRecords();
    void FinishWithRecords();
    void FinishAfterMembers();

    // The six-row list and its input, shared by the list pages.
    void KeepCursorVisible();
    void ScrollOneRow();
    void SizeFrame();
    /// A touch on a row: moves the cursor there, or confirms the row that holds it. True when it confirmed.
    bool TouchRow(const std::string& touched);
    void MoveCursor(int code);
    void AdvanceAndDrawCursorRow(bool available);
    void DrawRowText(const std::string& text, int x, int y, bool grey, bool number) const;
    /// A row's second text, between its name and its number, ending a clear gap before `figuresLeft`, where the
    /// widest number of the page starts.
    void DrawSecondText(const std::string& text, int y, float figuresLeft, bool grey) const;
    /// The previous and next category buttons (on the pages with categories) and the scroll button (while the list
    /// is longer than its window).
    void ShowPageButtons(bool categories);
    /// A touch on one of them: true when it ran.
    bool RunPageButton(const std::string& touched);

    // The party pages.
    void UpdatePartyPage();
    void ConfirmPartyEntry();
    void ChangePartyCategory(int step);
    void DrawPartyList();
    /// The information line describes the entry under the cursor.
    void ShowPartyEntryInfo(const std::vector<int>& list);
    void RememberPartyPosition() const;
    void RestorePartyPosition();
    void OpenOrderPage();
    void UpdateOrderPage();
    void ConfirmOrder();
    void DrawOrderList();
    void OpenPlanPage();
    void UpdatePlanPage();
    void ConfirmPlan();
    void DrawPlanList();
    void UpdateNotice(Page back);
    void RoutePartyCommand(int targetKind);
    static bool IsPartyActionAvailable(int id);
    /// The performers of the party's command wait in line for action `id`.
    void MarkAffectedSlots(int id) const;
    /// The party's command was taken back: its performers stand as they stood before.
    void ResetAffectedSlots() const;
    /// The formation was taken back: its performers stand ready, or fallen, weak or braced by their state.
    void ReadyAffectedSlots() const;

    // The choice of a target, and the waits while the members of a party command step forward.
    /// Side 0 the enemies, 1 the allies, 2 the allies who do not fall for good at Hp 0; the cursor starts on the first
    /// enemy on the field with `activeFirst`, else where it stood when that one may still be chosen (for a member's
    /// own aim, from the first place).
    /// The target pages for an action of that target kind: side 0 the enemies, 1 the allies, 2 the living allies.
    void StartTargets(int side, bool activeFirst, int targetKind);
    bool IsTargetChoosable(int position) const;
    void UpdateTargetPage();
    void ConfirmTarget();
    void CancelTarget();
    void ConfirmPartyCommandTarget();
    void DrawTargetMarker();
    void UpdatePartyCommandWait();
    void UpdatePlanWait();
    bool StepAffectedSlots();

    // The members' pages.
    void StartMembers();
    void UpdateStepIn();
    void UpdateMemberPage();
    void ConfirmMemberEntry();
    void ChangeMemberCategory(int step);
    void TargetStep(int targetKind);
    void NextMemberWithoutTarget();
    void NextMember();
    void CancelMember();
    void LoadMember();
    void DrawMemberList();
    /// The name of the entry in that row of the member's list shown.
    std::string MemberEntryName(const BattleUnit& unit, int row) const;

    // The status view and the question of starting over.
    void OpenStatusView(Page statusPage);
    void UpdateStatusView();
    void UpdateResetConfirm();
    void UpdateResetFade();

    void HideParts();
    /// The command bar's status button, and its buttons of the orders and the formations.
    void ShowBarButtons(bool status, bool partyLists) const;
    void DrawCommonParts(bool showPoints);

    std::unique_ptr<StatusPagesController::Parts> _parts;
    MenuHelper _helper;
    BattleStatusDisplay _statusOverlay;
    /// The description of the entry under the cursor, at the foot of the screen.
    MenuHelpLine _infoWindow;
    MenuPageButtons _buttons;
    SceneScriptPlayer* _scenePlayer = nullptr;
    /// The pointers at the row under the cursor and at the target.
    MenuCursorSet _cursorSet;
    std::function<void()> _onFinished;
    bool _setUp = false;

    Page _page = Page::Idle;
    std::vector<Page> _pageStack;
    int _targetSide = kTargetNone;
    int _topRow = 0;
    int _itemCount = 0;
    int _cursor = 0;
    int _category = 0;
    int _targetCursor = 0;
    int _targetCount = 0;
    std::string _touchedRowName;
    std::string _selectedRowName;
    int _memberSlot = 0;
    int _membersDone = 0;
    int _slotCount = 0;
    int _targetKind = 0;
    /// The aim is at one enemy, among those who act this round.
    bool _aimsOneEnemy = false;
    int _choiceCursor = 1;
    std::string _cursorRowText;
    float _pulse = 1.0F;
    float _pulseStep = -0.1F;
    /// The row or target that already held the cursor was touched again: the touch confirms it.
    bool _confirmArmed = false;
    /// The member chose the guard of the fixed row, or paid from its second gauge; it steps back braced.
    bool _fixedFirstChosen = false;
    bool _pointsBChosen = false;
    /// The member has stepped forward to take its command.
    bool _memberReady = false;
    /// The frames that the members of a party command have stepped forward.
    int _waitSteps = 0;

    std::vector<std::vector<int>> _partyLists;
    std::vector<int> _planIds;
    std::vector<int> _orderIds;
    std::vector<int> _itemCounts;
    CommandRowSet _memberLists;
    RoundDecision _selection{-1, -1, -1};
    RoundTactic _partyOrder{-1, -1};
};

}  // namespace ember
