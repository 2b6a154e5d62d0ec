/*
 * Draws a question of three heading lines and two answers, with a cursor sprite beside the chosen
 * answer and a pulsing glow on it. Create has to run before Draw, which does nothing while the
 * window is hidden or the cursor has no sprite. The static helpers work on the caller's own index
 * and names, so a step by MoveCursor shows only after SetCursorToItem has been called with the new
 * name.
 */
#include "text/windows/choice_list_window.h"

#include <algorithm>

#include "core/util/checked.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "render/screen_manager.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

// The positions below all follow from this rectangle: headings start at (280, 167), answers at
// (440, 297) and (440, 347), and the cursor stands at x 390. The second answer's touch area ends
// at y 377, inside the window's lower edge at 405.
constexpr WindowRect kWindow{240, 135, 480, 270};
constexpr int kHeadingX = kWindow.x + 40;
constexpr int kHeadingY = kWindow.y + 32;
constexpr int kHeadingPitch = 36;
constexpr int kChoiceX = kHeadingX + 160;
constexpr int kChoiceY = kHeadingY + 130;
constexpr int kChoicePitch = 50;
constexpr int kCursorX = kChoiceX - 50;
constexpr int kTouchWidth = 80;
constexpr int kTouchHeight = 30;
constexpr float kTextScale = 0.9f;
constexpr float kPulseStep = 0.1f;
/// The lamplight that the chosen answer glows towards, with full red.
constexpr float kGlowGreen = 0.78f;
constexpr float kGlowBlue = 0.36f;

/// The three heading lines, and then the two answers.
constexpr int kFirstMessage = 1601;

// Text, cursor and touch areas all take their y from here, which keeps them on the same row.
int RowY(int choice) {
    return kChoiceY + kChoicePitch * choice;
}

int IndexOf(std::span<const std::string> names, std::string_view name) {
    // If a name occurs twice, the first one counts.
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

void DrawLine(std::string_view text, int x, int y, engine::Color32 color = kWindowTextColor) {
    ScreenManager::DrawText(text, x, y, color, TextFlags::kAppend, TextAlign::Left, kTextScale);
}

}  // namespace

void ChoiceListWindow::Create() {
    _frame.SetStyle(FrameStyle::Dusk);
    // The question stands in front of the battle's figures and their numbers.
    _frame.SetRenderQueue(RenderQueue::kWindowFill);
    _frame.SetRect(kWindow);
    _cursorSprite.Init(LoadWindowTexture("window/choice_cursor"));
    _cursorSprite.SetPosition(kWindow.x, kWindow.y);
    SetVisible(false);

    // One counter runs through both loops, so the headings take messages 1601 to 1603 and the
    // answers 1604 and 1605. Changing the number of headings shifts the answers' messages.
    int message = kFirstMessage;
    for (std::string& heading : _headings) {
        heading = MessageTable::GetText(MessageCategory::System, message++);
    }
    for (std::string& choice : _choices) {
        choice = MessageTable::GetText(MessageCategory::System, message++);
    }
}

void ChoiceListWindow::Destroy() {
    // Hiding comes first, so that a later Draw returns before it reaches the destroyed parts.
    SetVisible(false);
    _frame.Destroy();
    _cursorSprite.Destroy();
}

void ChoiceListWindow::SetVisible(bool visible) {
    _visible = visible;
    _frame.SetVisible(visible);
    _cursorSprite.SetVisible(visible);
}

void ChoiceListWindow::Draw() {
    if (!_visible || _cursorSprite.GetSprite() == nullptr) {
        return;
    }
    _frame.Draw();
    for (int line = 0; line < std::ssize(_headings); ++line) {
        DrawLine(_headings.at(line), kHeadingX, kHeadingY + kHeadingPitch * line);
    }
    for (int choice = 0; choice < std::ssize(_choices); ++choice) {
        DrawLine(_choices.at(choice), kChoiceX, RowY(choice));
    }
    // Advances once per drawn frame, so the glow stands still while the window is hidden.
    AdvancePulse();
    // The cursor is -1 after a name that was not found, and then no answer glows.
    if (HasIndex(_choices, _cursor)) {
        // From white to lamplight and back: the chosen answer never dims like one out of use.
        const float towardsGlow = 1.0f - _pulseBrightness;
        // At a brightness of 0.5 green is 1 - 0.5 * 0.22 = 0.89 and blue 1 - 0.5 * 0.64 = 0.68; at
        // 0 both reach the lamplight values.
        const engine::Color glow(1.0f, 1.0f - towardsGlow * (1.0f - kGlowGreen),
                                 1.0f - towardsGlow * (1.0f - kGlowBlue));
        // Goes over the white copy that the loop above has drawn in the same place.
        DrawLine(_choices.at(_cursor), kChoiceX, RowY(_cursor), engine::ToColor32(glow));
    }
    _cursorSprite.Draw();
}

void ChoiceListWindow::SetCursorToItem(std::span<const std::string> names, std::string_view name) {
    // Draw uses this index on the answers' texts, so the names must come in the same order as
    // those.
    _cursor = IndexOf(names, name);
    _cursorSprite.SetVisible(true);
    _cursorSprite.SetPosition(kCursorX, RowY(_cursor));
}

bool ChoiceListWindow::FindItem(int& index, std::span<const std::string> names, std::string_view name) {
    // An empty list leaves the caller's index untouched.
    if (names.empty()) {
        return false;
    }
    index = IndexOf(names, name);
    return true;
}

bool ChoiceListWindow::MoveCursor(int& index, int command, int count) {
    if (count == 0) {
        return false;
    }
    if (command == CommandCode::kDown) {
        // With two answers, down from 1 goes to 0 and up from 0 goes to 1. An index of -1 also
        // lands in the list: down gives the first entry, up the last.
        index = index + 1 < count ? index + 1 : 0;
        return true;
    }
    if (command == CommandCode::kUp) {
        index = index > 0 ? index - 1 : count - 1;
        return true;
    }
    return false;
}

void ChoiceListWindow::RegisterItemTouchAreas(std::span<const std::string> names) {
    for (int choice = 0; choice < std::ssize(names); ++choice) {
        // The name is the button's key, so RemoveItemTouchAreas needs the same names again.
        InputManager::AddButton(kChoiceX, RowY(choice), kTouchWidth, kTouchHeight, names[choice], true, true, 0);
    }
}

void ChoiceListWindow::RemoveItemTouchAreas(std::span<const std::string> names) {
    for (const std::string& name : names) {
        InputManager::RemoveButton(name);
    }
}

void ChoiceListWindow::AdvancePulse() {
    _pulseBrightness += _pulseRising ? kPulseStep : -kPulseStep;
    // The direction turns on the step that passes a limit. The clamp puts the value back on that
    // limit, so the next step cannot be out of range again and reverse the direction at once.
    if (_pulseBrightness > 1.0f || _pulseBrightness < 0.0f) {
        _pulseBrightness = engine::Clamp01(_pulseBrightness);
        _pulseRising = !_pulseRising;
    }
}

}  // namespace ember
