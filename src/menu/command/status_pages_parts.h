#pragma once

// The pieces that the battle's command pages show, and the names of their touch areas. Only the pages include this.

#include <array>
#include <functional>
#include <string>
#include <string_view>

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
    MenuPageHighlight backButton;
    MenuPageWidgetSlot leaveButton;
    ChoiceListWindow choiceWindow;
    std::array<std::string, 2> choiceNames{"battle_leave_yes", "battle_leave_no"};
    WindowFrame refusalFrame;
    bool loaded = false;
    bool refusalVisible = false;

    Parts();
    bool IsLoaded() const { return loaded; }
    void Load();
    void Release();

    void RemoveAllButtons() const;
    void RemoveTargetButtons() const;
    void RemoveRowButtons() const;
    void HideBack();
    void ShowRefusal(bool visible) { refusalVisible = visible; }
    void DrawRefusal();
    /// -1 when the name is none of them.
    int RowOfName(std::string_view name) const;
    int TargetOfName(std::string_view name) const;

    /// Whether the enemy in that position stands on the field and may be aimed at.
    static bool IsEnemyTargetable(int index);
    /// The next position from `cursor`, one way round the field, that `choosable` accepts; `cursor` when none does.
    static int StepTargetCursor(int cursor, int step, const std::function<bool(int)>& choosable);
    /// The touch area over the picture of the enemy in that position.
    void AddEnemyTargetArea(int index) const;
    /// The pointer over that enemy, raised by `bob` pixels, and its name in the line at the top.
    static void DrawEnemyMarker(int index, int bob);

    /// The cursor's name pulses between bright and dark in steps of a tenth.
    static void AdvancePulse(float& value, float& step);
    /// The name under the cursor in the warm light of the pulse, with its pointer, over the row `position` of the list.
    static void DrawCursorName(std::string_view name, int position, float level);
};

}  // namespace ember
