#pragma once

// The pieces that the battle's command pages show, and the names of their touch areas. Only the pages include this.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/math/vector.h"
#include "menu/command/battle_status_display.h"
#include "menu/command/menu_caption_panels.h"
#include "menu/command/menu_cursor_set.h"
#include "menu/command/menu_touch_areas.h"
#include "menu/command/status_help_box.h"
#include "menu/command/status_pages_controller.h"
#include "text/panels/menu_page_buttons.h"
#include "text/panels/menu_page_parts.h"
#include "text/windows/choice_list_window.h"
#include "text/windows/window_frame.h"

namespace ember {

struct StatusPagesController::Parts {
    static constexpr int kVisibleRows = 6;
    static constexpr int kTargetAreas = 11;

    std::array<std::string, kVisibleRows> rowNames;
    std::array<std::string, kTargetAreas> targetNames;
    MenuPageFrame listFrame;
    MenuPagePoints points;
    MenuPageTitle title;
    StatusHelpBox helpBox;
    MenuTouchAreas touchAreas;
    MenuPageHighlight backButton;
    MenuPageWidgetSlot leaveButton;
    ChoiceListWindow choiceWindow;
    std::array<std::string, 2> choiceNames{"battle_leave_yes", "battle_leave_no"};
    /// The notice that the special command is barred, and the caption of the formation pages.
    MenuHeaderPanel noticePanel;
    MenuCaptionWindow captionWindow;
    bool loaded = false;
    /// Whether the members' numbers showed when the question opened; they come back as they were when it closes.
    bool numbersShownBeforeQuestion = false;
    /// The answer that a touch last went to, or that the question opened on; keys do not change it.
    std::string touchedChoiceName;

    Parts();
    bool IsLoaded() const { return loaded; }
    void Load();
    void Release();

    void RemoveAllButtons() const;
    void RemoveTargetButtons() const;
    void RemoveRowButtons() const;
    void HideBack();
    void ShowRefusal(bool visible) { noticePanel.SetVisible(visible); }
    void DrawRefusal();
    /// -1 when the name is none of them.
    int RowOfName(std::string_view name) const;
    int TargetOfName(std::string_view name) const;

    /// Whether the enemy in that position stands on the field and may be aimed at.
    static bool IsEnemyTargetable(int index);
    /// The next position from `cursor`, one way round the field, that `choosable` accepts; `cursor` when none does.
    static int StepTargetCursor(int cursor, int step, const std::function<bool(int)>& choosable);
    /// The ally next above (`step` -1) or below `cursor` on the stage that `choosable` accepts, round from the bottom
    /// to the top; `cursor` when none does.
    static int StepAllyOnScreen(int cursor, int step, const std::function<bool(int)>& choosable);
    /// Whom a target choice offers: the enemies, the allies, or the allies who do not fall for good at Hp 0.
    enum class TargetSide { Enemies, Allies, LivingAllies };
    /// The touch areas of a target choice, over the enemies' pictures or where the stage shows the allies; `count`
    /// is the number of places offered.
    void AddTargetAreas(TargetSide side, bool allEnemies, const SceneScriptPlayer* stage, int& count);
    /// The pointer beside that enemy, and its name in the line at the top.
    void DrawEnemyMarker(int index, MenuCursorSet& markers) const;

    /// What a frame of the status view, or of the question whether to give the battle up, asks of the menu.
    enum class LeaveAnswer { None, Back, Ask, Stay, Leave };
    /// The status view: the back button or the cancel key closes it, the leave button or the third key asks.
    LeaveAnswer UpdateStatusView(const MenuHelper& helper, BattleStatusDisplay& display);
    /// The enemies' names and ailments, with the back and leave buttons.
    void DrawStatusView(BattleStatusDisplay& display);
    /// The question starts on its second answer, to stay; its owner plays the sound that opens it. The members'
    /// numbers, which the battle draws beside their figures, would stick out past its edges, so they are hidden until
    /// it closes.
    void OpenLeaveQuestion(int& choiceCursor);
    /// Back, to stay, to leave, or nothing yet. The question stands alone: the view's names would lie over it.
    /// A touch takes the answer that it touches again: with `byLastTouch` the one that the last touch went to, so that
    /// a touch after a key moved the cursor only marks its answer; otherwise the one under the cursor.
    LeaveAnswer UpdateLeaveQuestion(int& choiceCursor, const MenuHelper& helper, bool byLastTouch = false);
    /// Back to the status view, with the members' numbers as they were.
    void CloseLeaveQuestion(const MenuHelper& helper);
    /// The player gave up: the screen fades out, and the game then goes back to its title.
    void StartLeaving(const MenuHelper& helper) const;
    /// Once the fade is done and the answer's sound has ended, the game is asked to go back to its title.
    void UpdateLeaving(const MenuHelper& helper);
    static constexpr int kLeaveYes = 0;
    static constexpr int kLeaveNo = 1;

    /// What the unit pays for an action: the cost of the skill that the action's row names, in PointsB or PointsA.
    /// The row's cost text is only what the list shows; the unit's own cost takes in what halves or waives it.
    static int UnitCost(const BattleUnit& unit, int actionId, bool pointsB);
    /// An action's name in the current language, and the text of its cost column; empty and "0" for none.
    static std::string ActionName(int actionId);
    /// The name of a member's entry as its list shows it: the weapon's plain blow takes the name of its row's
    /// category, and the first art of the member with name id 29 a message of its own.
    static std::string MemberEntryName(const BattleUnit& unit, int nameId, const CommandRowSet& rows, int row,
                                       int column);
    /// The text of an action's second column in the current language.
    static std::string SecondText(int actionId);
    static std::string_view CostText(int actionId);
    /// How large a row's second column is drawn from its usual x: at the names' size, or smaller where at that size
    /// it would not end a clear gap before `figuresLeft`, where the widest figure of the column beside it starts.
    static float SecondTextScale(std::string_view text, float figuresLeft);
    /// Where a row's figure starts, drawn at the figures' size and right-aligned at `right`.
    static float FigureLeft(std::string_view figure, int right);
    /// The name of a formation (a party mode) in the current language.
    static std::string ModeName(int mode);
    /// The row of the category table that names a member's command row in the help box.
    static int HelpCategory(const BattleUnit& unit, int row, int memberIndex);
    /// Where two of a member's pages would bear one name (two weapons of a kind, one in each hand): the page's place
    /// among them, from 1, so that turning from one to the other shows; 0 for a page whose name is its own.
    static int NamesakePage(const BattleUnit& unit, const CommandRowSet& rows, int row, int memberIndex);
    /// The pointer beside an ally, with its name.
    void DrawAllyMarker(int index, MenuCursorSet& markers) const;

    /// How far below its row's line the name of a fixed command, a plan or a formation stands. Both languages
    /// share the rows' heights, so that no name touches the top of its list.
    static constexpr int kRowTextDrop = 6;

    /// The cursor's name pulses between bright and dark in steps of a tenth.
    static void AdvancePulse(float& value, float& step);
    /// The colour of the name under the cursor at that level of the pulse: from white (1) to lamplight (0), so that
    /// the chosen entry glows rather than fades. An entry that cannot be used pulses at half of that brightness, as
    /// dim as a greyed row at its brightest.
    static engine::Color32 CursorNameColor(float level, bool usable);
    /// The name under the cursor in the colour of the pulse over the row `position` of the list, with the pointer
    /// left of it.
    void DrawCursorName(std::string_view name, int position, float level, bool usable, MenuCursorSet& markers) const;
};

}  // namespace ember
