#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/battle/battle_command.h"
#include "menu/command/battle_status_display.h"
#include "menu/command/menu_cursor_set.h"
#include "menu/command/menu_help_line.h"
#include "menu/command/menu_helper.h"
#include "menu/command/status_pages_controller.h"
#include "text/panels/menu_page_buttons.h"
#include "text/windows/scrolling_lines.h"

namespace ember {

/// The states of the command pages of the hero in reserve. The values are fixed: the battle asks after them.
enum class MenuPagesState {
    CommandList = 0,
    EnemyInfo = 1,
    LeaveConfirm = 2,
    Leaving = 3,
    OrderList = 4,
    ModeList = 5,
    Refused = 6,
    TargetSelect = 7,
    OrderTarget = 8,
    ModeTarget = 9,
    ModeWait = 10,
    JointWait = 11,
    Idle = 12
};

/// The command menu of a battle turn while the hero stands in reserve and directs the party: one decision for the
/// whole party from three pages (the formation's own action and the plans it allows, the usable items, the special
/// command), and a target when the decision needs one. The pages show through the same pieces as the menu of the
/// turns in which the hero leads. The choice, remembered between turns in the progress record, goes to the battle's
/// decision lists, and then the callback runs.
class MenuPagesController {
public:
    static constexpr int kPageCount = 3;
    static constexpr int kVisibleRows = 6;
    /// The order list's rows, and the rows that may lie above the visible ones.
    static constexpr int kOrderRows = 7;
    static constexpr int kMostFirstOrderRow = kOrderRows - kVisibleRows;
    /// A page that offers nothing holds this alone.
    static constexpr int kEmptyEntry = 0xffff;
    static constexpr int kSpecialCommand = 258;
    /// The buttons of the menu manager's command bar that the pages borrow.
    static constexpr int kStatusButton = 3;
    static constexpr int kOrdersButton = 4;
    static constexpr int kModesButton = 5;

    MenuPagesController();
    ~MenuPagesController();
    MenuPagesController(const MenuPagesController&) = delete;
    MenuPagesController& operator=(const MenuPagesController&) = delete;

    /// Whether the turns of this battle go through these pages: the hero is in reserve and no other menu holds them.
    static bool IsActive();
    /// The three pages of the party's commands: the formation's own action and the plans it allows, the usable items
    /// (with their counts in `itemCounts`), and the special command. An empty page holds `kEmptyEntry` alone.
    static std::vector<std::vector<int>> BuildPartyLists(std::vector<int>& itemCounts);

    void Open();
    void SetScenePlayer(SceneScriptPlayer* player) { _scenePlayer = player; }
    void SetFinishCallback(std::function<void()> callback);
    void BeginIfActive();
    void Update();
    void CloseIfActive();
    /// The status view over the field, and its members' numbers taken anew; only while this menu serves the battle
    /// and the battle does not keep the view hidden.
    void DrawStatusOverlay();
    void RefreshStatusGauges();

    MenuPagesState GetState() const { return _state; }
    const MenuHelpLine& GetHelpLine() const { return _helpLine; }
    /// What the title window above the list shows.
    const std::string& GetTitleText() const;
    bool IsTitleShown() const;
    int GetTitleScrollOffset() const { return _titleWindow.GetScrollOffset(); }
    const std::vector<int>& GetModes() const { return _modes; }
    int GetPage() const { return _page; }
    int GetCursor() const { return _cursor; }
    int GetFirstRow() const { return _firstRow; }
    int GetTargetCursor() const { return _targetCursor; }
    const std::vector<std::vector<int>>& GetPages() const { return _pages; }
    const RoundDecision& GetCommandRecord() const { return _commandRecord; }
    const RoundTactic& GetOrderRecord() const { return _orderRecord; }
    /// The pointers at the row under the cursor and at the target.
    const MenuCursorSet& GetCursorSet() const { return _cursorSet; }

    /// Back from a target: the command list as the memory left it, or the order list over the same memory. A
    /// remembered cursor beyond the list's rows, or a first row beyond the one that shows the last of them, is
    /// brought back into the list, with the cursor in view.
    void RestoreFromMemory(bool intoOrderList = false);

private:
    void Begin();
    void Close();
    void BuildCommandPages();
    void RestoreCursor();
    void RunState();
    void UpdateCommandList();
    void MovePage(int step);
    void MoveCursor(int step);
    /// The entries of the list on screen: the command page's, the seven orders or the formations.
    int EntryCount() const;
    void ClampScroll();
    /// The scroll button: the window one entry down, back to the top after the last; the cursor stays in it, and in
    /// the formations goes back to the top with the window.
    void ScrollDown();
    /// The page buttons beside the list: the previous and next page on the command pages only, the scroll button
    /// while the list is longer than its window.
    void ShowPageButtons(bool pages);
    void ConfirmCommand();
    int TargetKindOfEntry(int entry) const;
    /// The target kind of a party action: what the command pages' first page and a formation's action aim at.
    static int ActionTargetKind(int action);
    /// The party's points that an entry of the action page costs.
    static int CostOfEntry(int entry);
    /// Lists the targets of one side; on the enemies' side the cursor goes to the first active enemy that may be
    /// chosen when `activeFirst` holds, else it stays where it was while that enemy may still be chosen. The keys then
    /// step through the targets of `targetKind` in the order of their places.
    void StartTargetSelection(bool enemies, bool activeFirst, int targetKind);
    bool IsTargetChoosable(int index) const;
    /// Whether a touch may aim there: a choosable target that the keys could reach too.
    bool IsTargetTouchable(int index) const;
    void MoveTargetCursor(int step);
    void UpdateTargetSelect();
    void BackFromTarget();
    void Finish(int target);
    /// A command that needs no target: the next aim starts again from the first target.
    void FinishWithoutTarget();
    void RememberCursor() const;
    void DrawCommandPage();
    /// The name of the entry under the cursor, pulsing over its row (dimmed unless `usable`), and the row's marker.
    void DrawCursorName(std::string_view name, bool usable);
    void DrawTargetMarker();
    void HideParts();
    /// The title window above the list (when `showTitle`) and the description at the foot.
    void DrawTitleAndHelp(bool showTitle);
    /// The command bar's status button, and its buttons of the orders and the formations.
    static void ShowBarButtons(bool status, bool lists);
    /// The special command while the battle allows no leaving: a refusal until a key.
    void UpdateRefused();
    /// The members of a party action step forward; then it may need an enemy.
    void UpdateJointWait();
    std::string EntryName(int entry) const;
    /// The word in the second column of the action and item pages: the cost's, or the count's.
    std::string SecondColumnLabel(int entry) const;
    // The party's orders (menu_pages_orders.cpp).
    void EnterOrderList();
    void UpdateOrderList();
    void MoveOrderCursor(int step);
    void ConfirmOrder();
    void DrawOrderList();
    void ConfirmOrderTarget();
    void BackFromOrderTarget();
    std::string OrderName(int row) const;
    // The formations (menu_pages_modes.cpp).
    void EnterModeList();
    void UpdateModeList();
    void ConfirmMode();
    void DrawModeList();
    void UpdateModeWait();
    /// One frame of the step forward of the members who perform the party's command; true once they stand ready.
    bool StepParticipants();
    /// The members who stepped forward for the command stand as they stood before, as it is taken back; for a
    /// formation they stand ready, or fallen, weak or braced by their state.
    void ResetParticipants(bool forMode) const;
    // The status view and the question of giving up, beside the command list.
    void EnterEnemyInfo();
    void UpdateEnemyInfo();
    /// The cursor and first row of the list that the enemy view returns to.
    void RestoreListLeftForEnemyInfo();
    void UpdateLeaveConfirm();
    /// Back to the state that opened the one shown now.
    void PopState();

    std::unique_ptr<StatusPagesController::Parts> _parts;
    MenuHelper _helper;
    SceneScriptPlayer* _scenePlayer = nullptr;
    /// The pointers at the row under the cursor and at the target.
    MenuCursorSet _cursorSet;
    std::function<void()> _finishCallback;
    MenuPagesState _state = MenuPagesState::Idle;
    /// The states to go back to.
    std::vector<MenuPagesState> _stateStack;
    BattleStatusDisplay _statusDisplay;
    /// The title above the list; one wider than its window scrolls through it.
    ScrollingTextWindow _titleWindow;
    /// The description of the entry under the cursor, at the foot of the screen.
    MenuHelpLine _helpLine;
    /// The previous and next page, and the scroll of a long list.
    MenuPageButtons _pageButtons;
    /// The answer under the cursor of the question of giving up.
    int _choiceCursor = 1;
    std::vector<std::vector<int>> _pages;
    std::vector<int> _itemCounts;
    /// The formations that the party may change to.
    std::vector<int> _modes;
    int _waitSteps = 0;
    int _page = 0;
    int _cursor = 0;
    int _firstRow = 0;
    int _targetCursor = 0;
    /// What the open target choice aims at, as the cursor set's target kinds.
    int _targetKind = 0;
    bool _targetsEnemies = true;
    float _pulseValue = 1.0F;
    float _pulseStep = -0.1F;
    RoundDecision _commandRecord{-1, -1, -1};
    RoundTactic _orderRecord{-1, -1};
    bool _opened = false;
};

}  // namespace ember
