#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "menu/command/battle_status_display.h"
#include "menu/command/menu_command_rows.h"
#include "menu/command/menu_cursor_set.h"
#include "menu/command/menu_help_line.h"
#include "menu/command/menu_helper.h"
#include "text/panels/menu_page_buttons.h"

namespace ember {

class BattleUnit;
class MenuPageFrame;
class MenuPageHighlight;
class MenuPagePoints;
class MenuPageTitle;
class SceneScriptPlayer;

/// The states of the battle's command pages. The values are fixed: the battle asks after them.
enum class StatusPagesState {
    CommandList = 0,
    TargetSelect = 1,
    Refused = 2,
    EnemyInfo = 3,
    LeaveConfirm = 4,
    Leaving = 5,
    Idle = 6
};

/// The command menu of a battle turn while the hero leads. Each ally who can act steps forward, the player picks one
/// of its seven command rows and an entry, and a target when the action needs one; back returns to the previous ally
/// and takes back its choice. Once every ally has a command, the commands go to the round and the callback runs.
///
/// The list page is in status_pages_list.cpp, the choice of a target in status_pages_target.cpp.
class StatusPagesController {
public:
    /// Where the commands of one ally go while the player chooses them.
    static constexpr int kNoTarget = -1;
    /// Input modes: the page shows and takes input; the page has just been entered and stays hidden this frame.
    static constexpr int kInputNormal = 0;
    static constexpr int kInputEntered = 2;
    /// Target sides.
    static constexpr int kEnemySide = 0;
    static constexpr int kAllySide = 1;
    static constexpr int kLivingAllySide = 2;
    static constexpr int kNoSide = 3;

    StatusPagesController();
    ~StatusPagesController();
    StatusPagesController(const StatusPagesController&) = delete;
    StatusPagesController& operator=(const StatusPagesController&) = delete;

    void Open();
    void SetScenePlayer(SceneScriptPlayer* player) { _scenePlayer = player; }
    void SetFinishCallback(std::function<void()> callback);
    /// Starts the command input of a battle turn.
    void Begin();
    void Update();
    void Close();
    /// The status view over the field, and its members' numbers taken anew; neither in the formation with the
    /// hero in reserve, nor while the battle keeps the view hidden.
    void DrawEnemyInfo();
    void RefreshEnemyGauges();

    StatusPagesState GetState() const { return _state; }
    const BattleStatusDisplay& GetStatusDisplay() const { return _statusDisplay; }
    int GetMemberIndex() const { return _memberIndex; }
    int GetCurrentRow() const { return _currentRow; }
    /// What the box over the list names: the page being shown.
    const std::string& GetPageName() const;
    int GetCursorColumn() const { return _cursorColumn; }
    int GetTargetCursor() const { return _targetCursor; }
    int GetFirstVisible() const { return _firstVisible; }
    const StatusHelpLine& GetActionHelp() const { return _actionHelp; }
    bool IsPoseDone() const { return _poseDone; }
    const CommandRowSet& GetCommandRows() const { return _commandRows; }
    /// The slot of the ally being commanded, or -1.
    int GetSelectedSlot() const;

    /// The pieces that the pages show; status_pages_parts.h holds them.
    struct Parts;

private:
    /// The command panel's items that the pages borrow: the first opens the enemy view, the other two stay hidden.
    static constexpr int kEnemyInfoItem = 3;
    static constexpr int kSecondItem = 4;
    static constexpr int kThirdItem = 5;

    BattleUnit& Unit() const;
    void Reset();
    void RunState();
    void LoadMemberRows();
    void FinishMember();
    void BackToPreviousMember();
    void Commit();
    void CompleteInput();
    void UpdateRefused();

    // The enemy status view and the question of leaving (status_pages_info.cpp).
    void OpenEnemyInfo();
    void UpdateEnemyInfo();
    void CloseEnemyInfo();
    void OpenLeaveConfirm();
    void UpdateLeaveConfirm();
    void UpdateLeaving();

    // The list page.
    void UpdateCommandList();
    void HandleListTouch(std::string_view touched);
    void HandleListCode(int code);
    void NextRow();
    void PreviousRow();
    /// The scroll button: the window one entry down, back to the top after the last, and the cursor kept in it.
    void ScrollDown();
    void ClampScroll();
    void ConfirmEntry();
    int CostOfEntry(int row, int column) const;
    bool IsEntryUsable(int row, int column) const;
    /// Whether the entry is paid with PointsB rather than PointsA.
    bool PaysInPointsB(int row, int column) const;
    void DrawListPage();
    void DrawRows();
    /// An entry's name as the list shows it: the category's own for the weapon's plain blow, and a message of its
    /// own for the first art of the member whose name id asks for it.
    std::string EntryName(int row, int column) const;
    void DrawCursorName();
    void HideParts();
    /// The list's own parts, the command panel's buttons and the key guide's hint for the page buttons.
    void ShowListParts(bool listing);

    // The choice of a target.
    void StartTargetSelection(int targetKind);
    void UpdateTargetSelect();
    void MoveTargetCursor(int code);
    bool IsTargetChoosable(int index) const;
    void ConfirmTarget();
    void BackToCommandList();
    void DrawTargetMarker();

    std::unique_ptr<Parts> _parts;
    MenuHelper _helper;
    BattleStatusDisplay _statusDisplay;
    SceneScriptPlayer* _scenePlayer = nullptr;
    /// The pointers at the row under the cursor and at the target.
    StatusCursorSet _cursorSet;
    /// The previous and next command row, and the scroll of a long row.
    MenuPageButtons _pageButtons;
    /// The description of the action under the cursor.
    StatusHelpLine _actionHelp;
    std::function<void()> _finishCallback;

    CommandRowSet _commandRows;
    int _firstVisible = 0;
    int _entryCount = 0;
    int _allyCount = 0;
    int _cursorColumn = 0;
    int _currentRow = 0;
    int _targetCursor = 0;
    int _targetCount = 0;
    int _targetKind = 0;
    std::string _cursorRowName;
    std::string _lastTouchedName;
    std::string _cursorActionName;
    float _pulseValue = 1.0F;
    float _pulseStep = -0.1F;
    int _memberIndex = 0;
    int _membersDone = 0;
    bool _poseDone = false;
    /// The chosen entry is the guard of the fixed row, or an allowed gear action; the ally steps back braced.
    bool _fixedRowChosen = false;
    bool _gearRowChosen = false;
    StatusPagesState _state = StatusPagesState::Idle;
    int _inputMode = kInputEntered;
    int _targetSide = kNoSide;
    bool _refusalShown = false;
    bool _enemyInfoAllowed = true;
    /// The input mode that the status view put aside.
    int _savedInputMode = kInputNormal;
    /// 0 leaves, 1 stays.
    int _choiceCursor = 1;
};

}  // namespace ember
