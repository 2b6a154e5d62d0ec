// The main command table: ending, jumping, waiting, variables and work values, and the one-line conditions.

#include <cstdint>

#include "core/game_main.h"
#include "core/main_state.h"
#include "core/util/data_error.h"
#include "core/util/debug_overlay.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "engine/scene/camera.h"
#include "field/field_manager.h"
#include "field/objects/field_object_script_runner.h"
#include "field/tilemap/tile_map.h"
#include "menu/menu_manager.h"
#include "render/screen_manager.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "storage/save/save_manager.h"
#include "storage/text_line_tables.h"
#include "text/windows/message_window.h"

namespace ember {
namespace {

using namespace EventOperands;

// Runs the event script commands that RunMainCommand is given by number, working on the
// EventScriptEngine passed in. Flow commands steer the engine through its flags: _lineDone tells
// whether the line has finished, _lineOffset moves the script, and _commandState keeps the
// progress of a command that takes several passes, with -1 meaning idle. Conditions work out a
// truth value and hand it to Branch, while value commands move numbers between variables, work
// slots, byte variables and game values. Commands that last longer, such as Wait, KeepJourney and
// ShowTitleCard, are called again on later passes and pick up from the state they stored.
constexpr int kVariableMax = 15;
// Inc and PutVar stop variables at 15, the largest single hex digit; Inc and AddByteVar stop at
// 255, the largest byte.
constexpr int kWorkMax = 255;
// The four letters of goto and one separator come before the label, so the label starts at
// character 5.
constexpr int kGotoLabelStart = 5;
constexpr int kShortLabelLength = 6;

// RunMainCommand compares these values with the plain int it receives, so renumbering an entry
// changes which command a given number runs.
enum MainCommand {
    kEnd = 0,
    kExit = 1,
    kReturn = 2,
    kExitEvent = 3,
    kGoto = 4,
    kSetVar = 5,
    kCheckHexPair = 6,
    kSetVarBits = 7,
    kSetWork = 8,
    kSetWorkWord = 9,
    kFillWork = 10,
    kSetGameValue = 11,
    kGetGameValue = 12,
    kInc = 13,
    kAddGameValue = 14,
    kDec = 15,
    kAddWork = 16,
    kSubWork = 17,
    kMulWork = 18,
    kNop = 19,
    kIfVarInRange = 20,
    kIfVarBits = 21,
    kIfGameValue = 22,
    kWait = 23,
    kBreakAtLink = 24,
    kIfPartyRestored = 25,
    kLogWork = 26,
    kIfThirdTime = 27,
    kIfCurrentMap = 28,
    kShowTitleCard = 29,
    kRestartGame = 30,
    kIfByteVarBelow = 31,
    kIfMoneyAtLeast = 32,
    kGetVar = 33,
    kPutVar = 34,
    kGetByteVar = 35,
    kIfWorkEqual = 36,
    kAddByteVar = 37,
    kMarkContainerOpened = 38,
    kCloseContainer = 39,
    kClearState = 40,
    kIfSameObject = 41,
    kKeepJourney = 42,
};

Pieces Operands(const EventScriptEngine& engine) {
    return Pieces(engine._arguments[0]);
}

// End and Exit both call this just before they start the end countdown.
void ClearEndWindows(EventScriptEngine& engine) {
    engine.Window(0).ResetIfPending();
    engine.Window(1).ResetIfPending();
}

/// `end` and `Return`: back to the caller, or, after the last message is confirmed, the end of the event.
void End(EventScriptEngine& engine) {
    // A countdown above zero means the end is already under way, so later passes neither restart
    // it nor return from a call.
    if (engine._eventRunning != 0 && engine._endCountdown <= 0) {
        // The empty branch is deliberate: when ReturnFromCall succeeds it has done all the work,
        // and neither the message wait nor the countdown may follow. Both apply only at the
        // outermost level.
        if (engine.ReturnFromCall()) {
        } else if (engine._afterMessage != 0) {
            engine.WaitForMessageConfirm();
            // WaitForMessageConfirm answers through _lineDone. Once it is set, _afterMessage is
            // dropped, so that the next pass reaches the countdown branch.
            if (engine._lineDone != 0) {
                engine._afterMessage = 0;
            }
        } else {
            ClearEndWindows(engine);
            engine._endCountdown = EventScriptEngine::kEndFrames;
        }
    }
    // _lineDone served above as the answer of the message wait. It is cleared on every path, so
    // the end command never reports its own line as finished.
    engine._lineDone = 0;
    engine._stepOnce = 0;
}

/// Ends the event from any depth of calls.
void Exit(EventScriptEngine& engine) {
    if (engine._eventRunning != 0 && engine._endCountdown <= 0) {
        // Unlike End, this never tries to return to a caller. A pending message is still confirmed
        // first, and the countdown starts on a later pass.
        if (engine._afterMessage == 0) {
            ClearEndWindows(engine);
            engine._endCountdown = EventScriptEngine::kEndFrames;
            // Dropping the stored calls is what makes this end the whole event rather than the
            // current call.
            engine.ClearCallStack();
        } else {
            engine.WaitForMessageConfirm();
            if (engine._lineDone != 0) {
                engine._afterMessage = 0;
            }
        }
    }
    engine._lineDone = 0;
    engine._stepOnce = 0;
}

// Works on the raw command cell instead of the split arguments. There are two forms: a link, which
// goes through JumpTo, and a label, which only moves the offset within the current section.
void Goto(EventScriptEngine& engine) {
    const std::string& cell = engine._commandCell;
    const std::size_t open = cell.find(EventSyntax::kLinkOpen);
    // Goto places _lineOffset itself, so the line must not count as finished as well. For the same
    // reason the branches for an unknown target step to the next row by hand.
    engine._lineDone = 0;
    // A link that opens within the first four characters is not taken as a target, because the
    // command word stands there.
    if (open != std::string::npos && open > 3) {
        const std::size_t close = cell.find(EventSyntax::kLinkClose, open);
        if (close == std::string::npos) {
            throw DataError("the link of goto is not closed");
        }
        const std::string name = cell.substr(open + 1, close - open - 1);
        const int row = engine.FindScript(name);
        if (row >= 0) {
            engine.JumpTo(name, row);
        } else {
            ++engine._lineOffset;
        }
        return;
    }
    if (cell.size() <= kGotoLabelStart) {
        throw DataError("goto needs a label");
    }
    // A label with the short prefix is cut to six characters and anything after it in the cell is
    // ignored. Any other label runs to the end of the cell, trailing text included.
    const bool isShort =
        cell.compare(kGotoLabelStart, EventSyntax::kShortLabelPrefix.size(), EventSyntax::kShortLabelPrefix) == 0;
    const std::string label = isShort ? cell.substr(kGotoLabelStart, kShortLabelLength) : cell.substr(kGotoLabelStart);
    const int row = engine.FindScript(label);
    if (row >= 0) {
        // FindScript gives a row of the table, while _lineOffset counts from the start of the
        // section. With the section at row 30 and the label at row 42, the offset becomes 12.
        engine._lineOffset = row - engine._sectionStart;
    } else {
        ++engine._lineOffset;
    }
}

// Has two uses, chosen by the text before the first semicolon: a keyword waits on object script
// runners and is tested afresh on each pass, while anything else is a frame count kept in
// _commandState.
void Wait(EventScriptEngine& engine) {
    const std::string_view mode = std::string_view(engine._arguments[0]).substr(0, engine._arguments[0].find(';'));
    if (mode == EventSyntax::kWaitEnd || mode == EventSyntax::kWaitRest || mode == EventSyntax::kWaitMove) {
        if (engine._arguments[1].empty()) {
            engine._lineDone =
                (mode == EventSyntax::kWaitRest ? engine.AllRunnersResting() : engine.AllRunnersFinished()) ? 1 : 0;
            return;
        }
        const int target = engine._arguments[1] == EventSyntax::kObjectKeyword
                               ? Decimal(engine._arguments[2])
                               : engine.FindObjectByGraphicName(engine._arguments[1]);
        // Covers both ways of naming the target, a number and a graphic name, before the value is
        // used to pick a runner.
        if (target < 0 || target >= EventScriptEngine::kRunnerCount) {
            throw DataError(fmt::format("there is no object script runner {}", target));
        }
        const FieldObjectScriptRunner& runner = engine.ObjectRunner(target);
        const bool done = mode == EventSyntax::kWaitEnd    ? runner.IsFinished()
                          : mode == EventSyntax::kWaitRest ? runner.IsResting()
                                                           : runner.IsWalking();
        engine._lineDone = done ? 1 : 0;
        return;
    }
    // A negative state means the wait has not started. The first pass only stores the count, and
    // the pass that finds 0 finishes the line. A count of 3 goes 3, 2, 1, 0, done, which is five
    // passes; a count of 0 takes two.
    if (engine._commandState < 0) {
        int frames = 0;
        // The count is hex after the hex marker and decimal without it; an empty argument counts
        // as 0.
        if (!mode.empty() && mode.front() == EventSyntax::kHex) {
            frames = Pieces(mode).WholeHex(1);
        } else if (!mode.empty()) {
            frames = Decimal(mode);
        }
        // A negative count has to become 0, since a negative state would read as not started and
        // the wait would begin again on every pass.
        engine._commandState = std::max(frames, 0);
        engine._lineDone = 0;
    } else if (engine._commandState == 0) {
        // Back to idle, so that the next command that uses _commandState starts from its
        // beginning.
        engine._commandState = -1;
        engine._lineDone = 1;
    } else {
        --engine._commandState;
        engine._lineDone = 0;
    }
}

/// A chapter's end keeps the journey with the party where the event has put it, so that a load goes on from there with
/// the event over: in the automatic slot, and then in the slot that the player picks from the save list, as the next
/// map change writes the automatic slot again. The line waits until the slot is written and the list is left.
void KeepJourney(EventScriptEngine& engine) {
    constexpr int kWriting = 0;
    constexpr int kChoosing = 1;
    constexpr int kListFade = 20;
    // The field state is captured before the save is requested, and this block runs once per
    // command because the state then leaves -1. The same pass goes on to the busy check below.
    if (engine._commandState < 0) {
        GameMain::CaptureFieldState();
        SaveManager::Save(SaveManager::kAutoSlot);
        engine._commandState = kWriting;
    }
    engine._lineDone = 0;
    if (engine._commandState == kWriting) {
        if (SaveManager::IsBusy()) {
            return;
        }
        MenuManager& menus = MenuManager::GetInstance();
        // If the save list cannot be built, the choice is skipped and the line finishes with the
        // automatic slot alone.
        if (menus.Factory().CanBuild(ScreenId::SaveList)) {
            menus.RequestScreen(ScreenId::SaveList, false);
            ScreenManager::FadeInFromBlack(kListFade);
            GameMain::SetState(MainState::Menu);
            engine.ResetMessageWindows();
            // From here on each pass only checks whether the main state is Field again, which is
            // the sign that the list has been left.
            engine._commandState = kChoosing;
            return;
        }
    } else if (GameMain::State() != MainState::Field) {
        return;
    }
    engine._commandState = -1;
    engine._lineDone = 1;
}

// Reads the rows strictly between the two label rows: the first is the title, the rest are the
// lines below it. With labels at rows 10 and 14, row 11 is the title and rows 12 and 13 are lines.
void LoadTitleCardLines(EventScriptEngine& engine) {
    const int first = engine._titleCardStartRow;
    const int last = engine._titleCardEndRow;
    // At least one row must lie between the labels. Labels at 10 and 12 are accepted and give a
    // title with no lines.
    if (first < 0 || last < first + 2 || last >= engine.RowCount()) {
        throw DataError("a title card needs its title between two labels");
    }
    const int column = GameMain::Language() == 1 ? 3 : 2;
    engine._titleCardTitle = engine.Cell(first + 1, column);
    // The lines are appended below, so those of an earlier card have to go first.
    engine._titleCardLines.clear();
    for (int row = first + 2; row < last; ++row) {
        engine._titleCardLines.push_back(engine.Cell(row, column));
    }
}

/// One step a frame: fade out, show the texts, zoom the field out while fading in, hold, and clear.
void ShowTitleCard(EventScriptEngine& engine) {
    constexpr int kFadeOutLength = 20;
    constexpr int kFadeInLength = 10;
    constexpr int kHoldLength = 90;
    constexpr float kStartSize = 0.1f;
    constexpr float kZoomStep = 18.0f;
    constexpr float kFullSize = 270.0f;
    engine::Camera& camera = *engine::Camera::Main();
    // _titleCardStep carries the sequence from one pass to the next. Steps 1, 5 and 8 stay put
    // until the screen manager reports its fade or timer done, and step 6 repeats until the zoom
    // is complete.
    switch (engine._titleCardStep) {
        case 0:
            ScreenManager::FadeOutToBlack(kFadeOutLength);
            engine._titleCardStep = 1;
            break;
        case 1:
            if (ScreenManager::IsFadeDone()) {
                engine._titleCardStep = 2;
            }
            break;
        case 2:
            // Loading happens after the fade to black is done, and the texts are drawn from this
            // same pass on.
            engine._titleCardVisible = 1;
            LoadTitleCardLines(engine);
            engine._titleCardStep = 3;
            break;
        case 3:
            // _titleCardZoom marks a zoom in progress: the camera gets its tiny start size only
            // when the flag is clear, and step 6 clears it at full size.
            if (engine._titleCardZoom == 0) {
                camera.orthographicSize = kStartSize;
                engine._titleCardZoom = 1;
            }
            engine._titleCardStep = 4;
            break;
        case 4:
            ScreenManager::FadeInFromBlack(kFadeInLength);
            engine._titleCardStep = 5;
            break;
        case 5:
            if (ScreenManager::IsFadeDone()) {
                engine._titleCardStep = 6;
            }
            break;
        case 6:
            // The size grows from 0.1 by 18 a pass. After 14 passes it is 252.1, and the 15th
            // gives 270.1, which is cut back to exactly 270.
            camera.orthographicSize += kZoomStep;
            if (camera.orthographicSize >= kFullSize) {
                camera.orthographicSize = kFullSize;
                engine._titleCardZoom = 0;
                engine._titleCardStep = 7;
            }
            break;
        case 7:
            ScreenManager::StartFadeTimer(kHoldLength);
            engine._titleCardStep = 8;
            break;
        // Step 8, the hold. When the timer runs out everything the card used is reset, so another
        // card can start from step 0, and the early return keeps the cleared texts from being
        // drawn.
        default:
            if (ScreenManager::IsFadeTimerDone()) {
                engine._titleCardStep = 0;
                engine._titleCardVisible = 0;
                engine._titleCardTitle.clear();
                engine._titleCardLines.clear();
                engine._lineDone = 1;
                return;
            }
            break;
    }
    engine._lineDone = 0;
    // The texts are drawn again on every pass while the card is visible, from loading through the
    // fade, the zoom and the hold.
    if (engine._titleCardVisible != 0) {
        constexpr engine::Color32 kWhite{255, 255, 255, 255};
        constexpr int kCentreX = 480;
        constexpr int kTitleY = 170;
        constexpr int kFirstLineY = 320;
        constexpr int kLinePitch = 40;
        ScreenManager::DrawText(engine._titleCardTitle, kCentreX, kTitleY, kWhite,
                                TextFlags::kShadow | TextFlags::kOverlay, TextAlign::Centre, 1, TextAnchor::Middle);
        for (std::size_t k = 0; k < engine._titleCardLines.size(); ++k) {
            // Lines are 40 apart from 320 down, so the third one is drawn at 400.
            ScreenManager::DrawText(engine._titleCardLines[k], kCentreX, kFirstLineY + kLinePitch * static_cast<int>(k),
                                    kWhite, TextFlags::kShadow | TextFlags::kOverlay, TextAlign::Centre, 1,
                                    TextAnchor::Middle);
        }
    }
}

/// The chest that the field opened last; after a load, the copy that the progress record keeps.
std::array<int, 6> OpenedContainer() {
    const FieldManager& field = GameMain::Field();
    if (field._containerOpened) {
        return field._openedContainer;
    }
    return GameMain::Progress().StoredMarker();
}

/// Shows the chest closed and lets it be opened again, as when the bag had no room for what was inside.
void CloseContainer() {
    constexpr int kFlag = 2;
    constexpr int kColumn = 3;
    constexpr int kRow = 4;
    constexpr int kKind = 5;
    // Slots 2 to 5 of the record are the progress counter, column, row and kind. The mark command
    // uses slot 2 as well, so the layout must stay the same in both places.
    const std::array<int, 6> container = OpenedContainer();
    GameMain::Field().GetTileMap().SetContainerTiles(container[kKind], container[kColumn], container[kRow], false);
    // Undoes the 1 that the mark command writes to the same counter.
    GameMain::SetProgressCounter(container[kFlag], 0);
}

// The operand is a two-digit hex index followed by either a named constant in angle brackets or a
// marker with four hex digits.
void SetWorkWordCommand(EventScriptEngine& engine) {
    const std::string_view operand = Operands(engine).Whole(1);
    if (operand.size() < 4) {
        throw DataError("SetWorkWord needs an index and a value");
    }
    const int index = EventScriptEngine::ParseHexArgument(operand.substr(0, 2));
    if (operand.substr(2, 2) == EventSyntax::kConstantOpener) {
        const std::string_view name = operand.substr(4, operand.find('>', 4) - 4);
        const int value = engine.Tables().CodeOf(name);
        // An unknown name leaves the work slots as they were and raises no error.
        if (value != -1) {
            SetWorkWord(engine, index, value);
        }
        return;
    }
    if (operand[2] != EventSyntax::kConstantMarker || operand.size() < 7) {
        throw DataError("SetWorkWord needs four digits");
    }
    WorkIndex(index, true);
    // The first digit pair goes to the lower slot. Index 0A with digits 1234 puts 0x12 in slot 10
    // and 0x34 in slot 11.
    Work(engine, index) = EventScriptEngine::ParseHexArgument(operand.substr(3, 2));
    Work(engine, index + 1) = EventScriptEngine::ParseHexArgument(operand.substr(5, 2));
}

// Fills a run of work slots from a list of items. The start index is read at character 1 and the
// slot count at character 4, each after a one-character marker, and the items begin at character
// 6. Writing X for the hex marker, X04X03X0AX0BX0C stores 10, 11 and 12 in slots 4, 5 and 6.
void FillWork(EventScriptEngine& engine) {
    const std::string& text = engine._arguments[0];
    auto hex = [&](std::size_t at) {
        if (at + 2 > text.size()) {
            throw DataError("FillWork runs out of items");
        }
        return EventScriptEngine::ParseHexArgument(std::string_view(text).substr(at, 2));
    };
    const int start = hex(1);
    const int count = hex(4);
    int i = start;
    std::size_t p = 6;
    // i counts the slots filled and p the characters read. They move separately, because an item
    // can fill one slot, two or none.
    while (i < start + count) {
        if (p >= text.size()) {
            throw DataError("FillWork runs out of items");
        }
        if (text[p] == EventSyntax::kHex) {
            Work(engine, i++) = hex(p + 1);
            p += 3;
        } else if (text[p] == EventSyntax::kConstantMarker && p + 1 < text.size() && text[p + 1] == '<') {
            const std::size_t close = text.find('>', p + 2);
            const std::string_view name = std::string_view(text).substr(p + 2, close - p - 2);
            const int value = engine.Tables().CodeOf(name);
            // An unknown name fills nothing and i stays, so the item after it takes this slot.
            if (value != -1) {
                SetWorkWord(engine, i, value);
                i += 2;
            }
            // The 3 stands for the marker and the two angle brackets around the name.
            p += name.size() + 3;
        } else if (text[p] == EventSyntax::kConstantMarker) {
            WorkIndex(i, true);
            Work(engine, i) = hex(p + 1);
            Work(engine, i + 1) = hex(p + 3);
            i += 2;
            // One marker and four hex digits, which fill two slots.
            p += 5;
        } else {
            // Any other character, such as a separator, is passed over without filling a slot.
            ++p;
        }
    }
}

void Inc(EventScriptEngine& engine) {
    const Pieces pieces = Operands(engine);
    const std::string_view operand = pieces.Whole(1);
    // An angle bracket selects a named variable; otherwise the operand is the hex index of a work
    // slot. Each stops at its own maximum instead of wrapping, and an unknown variable name does
    // nothing.
    if (!operand.empty() && operand.front() == '<') {
        const int index = VariableIndex(engine, pieces.Name(1));
        if (index >= 0 && Variable(index) <= kVariableMax - 1) {
            ++Variable(index);
        }
        return;
    }
    int& value = Work(engine, pieces.WholeHex(1));
    if (value <= kWorkMax - 1) {
        ++value;
    }
}

// Operands 1 and 2 are slot indexes, not values, and operand 3 is the slot where the result
// starts. Both inputs are copied before the write, so the destination may overlap them.
void ArithmeticOnWork(EventScriptEngine& engine, int command) {
    const Pieces pieces = Operands(engine);
    const int a = Work(engine, pieces.WholeHex(1));
    const int b = Work(engine, pieces.WholeHex(2));
    const int destination = pieces.WholeHex(3);
    int result = 0;
    if (command == kAddWork) {
        result = a + b;
    } else if (command == kSubWork) {
        // A difference below zero becomes 0: 3 minus 5 stores 0.
        result = std::max(a - b, 0);
    } else {
        result = a * b;
    }
    // The result is stored as a word because it can outgrow a byte: 255 plus 255 is 510, and 255
    // times 255 is 65025.
    SetWorkWord(engine, destination, result);
}

// A name in link form is compared, by its position in the fixed names, with the work slot itself.
// A plain hex operand is compared with the game value whose id is the word at that slot.
bool IfGameValue(EventScriptEngine& engine, const Pieces& pieces) {
    const int work = pieces.Hex(1);
    const std::string_view operand = pieces.Whole(2);
    if (!operand.empty() && operand.front() == EventSyntax::kLinkOpen) {
        const int position = TextLineTables::IndexOfFixedName(pieces.Name(2));
        // The check for a negative position makes an unknown name count as no match, whatever the
        // slot holds.
        return position >= 0 && position == Work(engine, work);
    }
    return pieces.Hex(2) == GameMain::GetVariable(WorkWord(engine, work), 0);
}

// Handles whatever RunMainCommand does not list by name. Numbers without a case here fall through
// to the default and do nothing.
void RunVariableCommand(EventScriptEngine& engine, int command) {
    const Pieces pieces = Operands(engine);
    switch (command) {
        case kSetVar: {
            const int index = VariableIndex(engine, pieces.Name(1));
            // SetVar, SetVarBits and Dec skip an unknown variable name silently, whereas GetVar
            // and PutVar throw on one.
            if (index >= 0) {
                Variable(index) = pieces.WholeHex(2);
            }
            break;
        }
        case kCheckHexPair:
            // The parsed numbers are dropped; only the parsing itself has any effect.
            pieces.WholeHex(1);
            pieces.WholeHex(2);
            break;
        case kSetVarBits: {
            const int index = VariableIndex(engine, pieces.Name(1));
            if (index >= 0) {
                const std::string_view operand = pieces.Whole(2);
                if (operand.size() < 2) {
                    throw DataError("SetVarBits needs an operator and a mask");
                }
                const int mask = EventScriptEngine::ParseHexArgument(operand.substr(1, 1));
                // The set operator adds the mask bits, and any other operator keeps only the bits
                // in the mask. From 5, setting 2 gives 7, while masking with 4 gives 4.
                Variable(index) = operand[0] == EventSyntax::kBitSet ? Variable(index) | mask : Variable(index) & mask;
            }
            break;
        }
        case kSetWork:
            Work(engine, pieces.Hex(1)) = pieces.Hex(2);
            break;
        case kSetGameValue:
            // The value comes from the first operand and the id from the second, the reverse of
            // GetGameValue, which takes the id first.
            GameMain::SetVariable(WorkWord(engine, pieces.Hex(2)), Work(engine, pieces.Hex(1)), 0);
            break;
        case kGetGameValue: {
            const int id = WorkWord(engine, pieces.Hex(1));
            Work(engine, pieces.Hex(2)) = GameMain::GetVariable(id, 0);
            break;
        }
        case kAddGameValue: {
            // The amount is a literal from the command, while the id is looked up in the work
            // slots. The read and the write pass the same last argument, 1, where the set and get
            // commands pass 0.
            const int amount = pieces.WholeHex(2);
            const int id = WorkWord(engine, pieces.WholeHex(1));
            GameMain::SetVariable(id, GameMain::GetVariable(id, 1) + amount, 1);
            break;
        }
        case kDec: {
            const int index = VariableIndex(engine, pieces.Name(1));
            if (index >= 0 && Variable(index) > 0) {
                --Variable(index);
            }
            break;
        }
        case kGetVar: {
            const int index = VariableIndex(engine, pieces.Name(1));
            if (index < 0) {
                throw DataError("GetVar names no variable");
            }
            Work(engine, pieces.Hex(2)) = Variable(index);
            break;
        }
        case kPutVar: {
            const int value = Work(engine, pieces.Hex(1));
            const int index = VariableIndex(engine, pieces.Name(2));
            if (index < 0) {
                throw DataError("PutVar names no variable");
            }
            // A work slot can hold more than a variable takes, so 200 is stored as 15.
            Variable(index) = std::clamp(value, 0, kVariableMax);
            break;
        }
        case kGetByteVar: {
            const int destination = pieces.WholeHex(1);
            Work(engine, destination) = ByteVariable(pieces.WholeHex(2));
            break;
        }
        case kAddByteVar: {
            const int number = pieces.Hex(1);
            // The sum stops at 255 instead of wrapping: 250 plus 10 stores 255.
            SetByteVariable(number, std::min(ByteVariable(number) + pieces.Hex(2), kWorkMax));
            break;
        }
        case kLogWork:
            WorkIndex(pieces.Hex(1), true);
            break;
        default:
            break;
    }
}

// Every path ends in one call to Branch. The first four commands return early, since they use no
// split operands; the others set test, which stays false when a variable name is unknown.
void RunCondition(EventScriptEngine& engine, int command) {
    if (command == kIfPartyRestored) {
        Branch(engine, EventScriptEngine::IsPartyRestored());
        return;
    }
    if (command == kIfThirdTime) {
        int& counter = engine._workCounters[0];
        // The counter stops at 2. The first pass sees 0 and the second sees 1, both false; the
        // third sees 2 and is true, and so is every later one until something else resets the
        // counter.
        const bool third = counter == 2;
        if (!third) {
            ++counter;
        }
        Branch(engine, third);
        return;
    }
    if (command == kIfMoneyAtLeast) {
        // Amounts from 2^31 up would wrap in 32 bits, so the sum is taken in 64.
        std::int64_t amount = 0;
        // Slot 1 is the lowest byte and slot 4 the highest, so the loop runs downwards. With 0xE8
        // in slot 1, 3 in slot 2 and zeros above, the amount is 3 * 256 + 232 = 1000.
        for (int i = 4; i >= 1; --i) {
            amount = amount * 256 + Work(engine, i);
        }
        Branch(engine, GameMain::GetMoney() >= amount);
        return;
    }
    if (command == kIfCurrentMap) {
        const std::string& argument = engine._arguments[0];
        // Only the text before the first comma is the map label; without a comma the whole
        // argument is.
        const std::string name = argument.substr(0, argument.find(','));
        const TextLineTables& tables = engine.Tables();
        Branch(engine, tables.IndexOfLabel(name) == tables.IndexOfLabel(GameMain::Progress()._locationName));
        return;
    }
    const Pieces pieces = Operands(engine);
    bool test = false;
    switch (command) {
        case kIfVarInRange: {
            const int index = VariableIndex(engine, pieces.Name(1));
            if (index >= 0) {
                const int value = Variable(index);
                test = pieces.Hex(2, 1) <= value &&
                       value <= EventScriptEngine::ParseHexArgument(pieces.Whole(2).substr(1, 1));
            }
            break;
        }
        case kIfVarBits: {
            const int index = VariableIndex(engine, pieces.Name(1));
            if (index >= 0) {
                const std::string_view operand = pieces.Whole(2);
                if (operand.size() < 2) {
                    throw DataError("IfVarBits needs an operator and a mask");
                }
                const int bits = Variable(index) & EventScriptEngine::ParseHexArgument(operand.substr(1, 1));
                test = operand[0] == EventSyntax::kBitSet ? bits == 0 : bits != 0;
            }
            break;
        }
        case kIfGameValue:
            test = IfGameValue(engine, pieces);
            break;
        case kIfByteVarBelow: {
            const int limit = pieces.WholeHex(1);
            // The limit itself does not pass: with a limit of 10, 9 is true and 10 is false.
            test = ByteVariable(pieces.WholeHex(2)) < limit;
            break;
        }
        case kIfWorkEqual:
            test = Work(engine, pieces.Hex(1)) == Work(engine, pieces.Hex(2));
            break;
        case kIfSameObject:
            // Both numbers are resolved before the comparison, so two different stored numbers
            // match when they stand for the same object.
            test = engine.ResolveObjectNumber(Work(engine, pieces.Hex(1))) ==
                   engine.ResolveObjectNumber(Work(engine, pieces.Hex(2)));
            break;
        default:
            break;
    }
    Branch(engine, test);
}

}  // namespace

// The entry point of the table. Commands with their own flow are picked out here, conditions go to
// RunCondition, and the rest fall to RunVariableCommand. The value commands and the container
// commands leave _lineDone as the caller had it.
void RunMainCommand(EventScriptEngine& engine, int command) {
    switch (command) {
        case kEnd:
        case kReturn:
            End(engine);
            break;
        case kExit:
        case kExitEvent:
            Exit(engine);
            break;
        case kGoto:
            Goto(engine);
            break;
        case kSetWorkWord:
            SetWorkWordCommand(engine);
            break;
        case kFillWork:
            FillWork(engine);
            break;
        case kInc:
            Inc(engine);
            break;
        case kAddWork:
        case kSubWork:
        case kMulWork:
            ArithmeticOnWork(engine, command);
            break;
        case kNop:
            engine._lineDone = 1;
            break;
        case kWait:
            Wait(engine);
            break;
        case kBreakAtLink:
            // The stepping flags change only when event breaks are switched on in the debug
            // overlay; otherwise the command finishes like kNop.
            if (DebugOverlay::EventBreaks) {
                engine._stepEnabled = 0;
                engine._stepOnce = 1;
            }
            engine._lineDone = 1;
            break;
        case kShowTitleCard:
            ShowTitleCard(engine);
            break;
        case kRestartGame:
            GameMain::SetState(MainState::Reset);
            break;
        case kMarkContainerOpened:
            GameMain::SetProgressCounter(OpenedContainer()[2], 1);
            break;
        case kCloseContainer:
            CloseContainer();
            break;
        case kKeepJourney:
            KeepJourney(engine);
            break;
        case kClearState:
            // Puts the shared state back to idle, so a wait or save that follows starts from its
            // first pass.
            engine._commandState = -1;
            engine._lineDone = 1;
            break;
        case kIfVarInRange:
        case kIfVarBits:
        case kIfGameValue:
        case kIfPartyRestored:
        case kIfThirdTime:
        case kIfCurrentMap:
        case kIfByteVarBelow:
        case kIfMoneyAtLeast:
        case kIfWorkEqual:
        case kIfSameObject:
            RunCondition(engine, command);
            break;
        default:
            RunVariableCommand(engine, command);
            break;
    }
}

}  // namespace ember
