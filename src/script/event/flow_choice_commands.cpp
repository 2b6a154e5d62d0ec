// Flow commands for choices, the text column, text conditions and random sections.

#include <algorithm>
#include <cctype>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/data_error.h"
#include "core/util/game_util.h"
#include "core/util/utf8.h"
#include "data/master/enemy_rows.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "script/event/flow_commands.h"
#include "storage/text_line_tables.h"
#include "text/panels/text_overlay.h"
#include "text/widgets/picture_quad.h"
#include "text/windows/message_window.h"

namespace ember::FlowCommands {
namespace {

using namespace EventOperands;
using WindowState = EventScriptEngine::WindowState;
using InputState = EventScriptEngine::InputState;

/// Choices stand this far right of the window's other lines: the room of the pointer, which leaves a gap before
/// its row's first letter.
constexpr int kChoiceIndent = 30;
constexpr float kPointerGap = 4.0f;
constexpr std::string_view kPointerPicture = "window/choice_cursor.png";

void BeginChoiceList(EventScriptEngine& engine) {
    MessageWindow& window = engine.Window(engine._activeWindow);
    window.revealSpeed = MessageWindow::kInstant;
    window.choiceFirst = window.lineIndex;
    window.lineIndent = kChoiceIndent;
}

/// Before the selected row's first letter, on the middle of its text.
void PlaceChoicePointer(PictureQuad& pointer, const MessageWindow& window) {
    const int line = window.choiceFirst + window.ownerState;
    if (line < 0 || line >= std::ssize(window.lines)) {
        return;
    }
    const TextOverlay& overlay = window.Overlay();
    const WindowRect& panel = overlay.GetRect();
    const int textLeft =
        panel.x + overlay.textOffsetX + window.leftMargin + window.lines[static_cast<std::size_t>(line)].indent;
    const int textTop = panel.y + overlay.textOffsetY + window.topMargin + line * window.linePitch;
    const float middle = static_cast<float>(textTop) + static_cast<float>(TextUnit()) / 2.0f;
    pointer.SetPosition(static_cast<float>(textLeft) - kPointerGap - pointer.GetWidth(),
                        middle - pointer.GetHeight() / 2.0f);
    pointer.Draw();
}

void Choose(EventScriptEngine& engine, bool noCancel) {
    MessageWindow& window = engine.Window(engine._activeWindow);
    if (engine._inputState == InputState::None) {
        if (noCancel) {
            engine._cancelDisabled = 1;
        }
        engine._inputState = InputState::Choosing;
        engine.EnterChoice(engine._activeWindow);
        engine._lineDone = 0;
        engine.AddChoiceButtons(window.choiceLast - window.choiceFirst + 1, window.windowX + window.leftMargin + 10,
                                window.windowY + 35 * window.choiceFirst + 30, window.windowWidth - window.rightMargin);
        engine._choiceCursor = std::make_unique<PictureQuad>();
        engine._choiceCursor->Create(kPointerPicture);
        return;
    }
    if (engine._inputState == InputState::Choosing &&
        engine.GetWindowState(engine._activeWindow) == WindowState::Complete) {
        engine._choiceResult = engine.GetChoiceCursor(engine._activeWindow);
        if (noCancel) {
            engine._cancelDisabled = 0;
        }
        engine._inputState = InputState::None;
        engine._lineDone = 1;
        engine.RemoveChoiceButtons();
        engine._choiceCursor.reset();
        return;
    }
    engine._lineDone = 0;
    if (engine._choiceCursor) {
        PlaceChoicePointer(*engine._choiceCursor, window);
    }
}

void FollowChoice(EventScriptEngine& engine, bool call) {
    engine._lineOffset += engine._choiceResult + 1;
    // A break on the row that the choice lands on stops the stepping there, before a link on it is followed.
    engine.CheckBreakpoint();
    const int row = engine.CurrentRow();
    engine._lineDone = 0;
    if (row < 0 || row >= engine.RowCount()) {
        return;
    }
    engine._commandCell = engine.Cell(row, 1);
    engine._textCell = engine.Cell(row, GameMain::Language() == 1 ? 3 : 2);
    if (!engine._commandCell.empty() && engine._commandCell.front() == EventSyntax::kLinkOpen) {
        const bool moved = call ? engine.EnterLinkedSection() : engine.JumpToLinkedSection();
        if (!moved) {
            // The link led nowhere and the position has moved past it.
            return;
        }
    }
}

void RunTextColumn(EventScriptEngine& engine) {
    const std::string text = engine._textCell;
    if (text.empty() || text.front() == EventSyntax::kComment) {
        return;
    }
    if (text.front() == EventSyntax::kTextCommand) {
        engine.ExecuteLine({}, text);
        return;
    }
    engine._lineDone = engine.ShowMessageText(engine._activeWindow, engine._messageObject, text) ? 1 : 0;
}

/// A condition word is a variable named in `EventSyntax::kConditionVariables`; it holds at 12.
bool ConditionHolds(EventScriptEngine& engine, int number) {
    return engine.TestVariable(At(EventSyntax::kConditionVariables, number), EventSyntax::kConditionHolds);
}

void TestConditions(EventScriptEngine& engine, int first, int count) {
    bool any = false;
    for (int i = first; i < first + count; ++i) {
        any = any || ConditionHolds(engine, i);
    }
    engine._messagesEnabled = any ? 1 : 0;
}

/// The row of the label that word 1 names, before its first ','; -1 when there is none.
int LabelRow(const EventScriptEngine& engine) {
    const std::string& word = engine._arguments[0];
    return engine.FindScript(word.substr(0, word.find(',')));
}

// ---- Text conditions on the subject and random sections.

/// While texts are shown, goes on after a random number (0 to n - 1) of the `end` lines that follow.
void SkipRandomSections(EventScriptEngine& engine) {
    constexpr int kExamineLimit = 30000;
    if (engine._messagesEnabled == 0) {
        return;
    }
    const int count = Pieces(engine._arguments[0]).WholeHex(1);
    int left = GameUtil::RandomRange(0, count);
    int examined = 0;
    while (left >= 1 && engine.CurrentRow() + 1 < engine.RowCount()) {
        ++engine._lineOffset;
        ++examined;
        if (engine.Cell(engine.CurrentRow(), 1) == "end" || examined > kExamineLimit) {
            --left;
        }
    }
}

/// Texts are shown only when the subject's figure has no graphic, or only when it has one.
void TestSubjectGraphic(EventScriptEngine& engine, bool wantsNone) {
    const int subject = engine._subjectObject;
    const CharacterSprite* sprite = subject >= 0 ? GameMain::GetFieldObject(subject) : nullptr;
    if (sprite != nullptr) {
        engine._messagesEnabled = (sprite->_graphic == 0) == wantsNone ? 1 : 0;
    }
}

}  // namespace

bool RunChoiceCommand(EventScriptEngine& engine, int command) {
    switch (command) {
        case kBeginChoiceList:
            BeginChoiceList(engine);
            return true;
        case kChoose:
        case kChooseNoCancel:
            Choose(engine, command == kChooseNoCancel);
            return true;
        case kJumpByChoice:
        case kCallByChoice:
            FollowChoice(engine, command == kCallByChoice);
            return true;
        case kRunTextColumn:
            RunTextColumn(engine);
            return true;
        case kTestConditionGroupA:
            TestConditions(engine, 0, 4);
            return true;
        case kTestConditionGroupB:
            TestConditions(engine, 4, 4);
            return true;
        case kSetRangeStart:
            engine._titleCardStartRow = LabelRow(engine);
            return true;
        case kSetRangeEnd:
            engine._titleCardEndRow = LabelRow(engine);
            return true;
        case kSkipRandomSections:
            SkipRandomSections(engine);
            return true;
        case kTestSubjectKindZero:
        case kTestSubjectKindNonZero:
            TestSubjectGraphic(engine, command == kTestSubjectKindZero);
            return true;
        default:
            if (command >= kTestCondition1 && command <= kTestCondition8) {
                TestConditions(engine, command - kTestCondition1, 1);
                return true;
            }
            return false;
    }
}

}  // namespace ember::FlowCommands
