// Flow commands for the message windows: speakers, subjects, sizes, placement, tails, frames and fades.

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
#include "storage/file_util.h"
#include "storage/text_line_tables.h"
#include "text/panels/text_overlay.h"
#include "text/widgets/picture_quad.h"
#include "text/windows/message_window.h"

namespace ember::FlowCommands {
namespace {

using namespace EventOperands;
using WindowState = EventScriptEngine::WindowState;
using InputState = EventScriptEngine::InputState;

// Carries out the script commands that shape the message windows. RunWindowCommand picks a helper
// by command number, and the helpers read the line's words from the engine's arguments and write
// their results back into its window fields. Speaker, subject, active window, tail mode and side,
// width and rows all live in the engine, so one command's settings last until another overwrites
// them. Speaker commands toggle the active window first, so whatever they do afterwards acts on
// the window just switched to. Fades are the commands here that span several calls; they keep
// their frame count in _commandState and hold the line by clearing _lineDone.
constexpr int kTailAutomatic = 5;
constexpr int kSystemLayer = 2;
constexpr std::string_view kUpWord = "up";
constexpr std::string_view kDownWord = "down";
constexpr std::string_view kLeftWord = "left";
constexpr std::string_view kRightWord = "right";
constexpr std::string_view kCentreXWord = "centre";
constexpr std::string_view kCentreYWord = "middle";
constexpr std::string_view kFreeWord = "free";
constexpr std::string_view kBothWord = "both";
constexpr std::string_view kSelectedWord = "selected";
/// The system line's own command word, lower-cased, which also names its window.
constexpr std::string_view kSystemLineWord = "resettextoverlay";

// One named size preset. The word must be upper-case, because the lookups compare it with the
// script's word after Upper.
struct WindowSize {
    std::string_view word;
    int width;
    int rows;
};
// The order matters twice: entry 0 is the fallback for a missing or unknown word, and
// RunWindowCommand indexes the table by the distance of a command from kSetWindowSizeLarge.
constexpr std::array<WindowSize, 3> kSizes{{{"LARGE", 510, 4}, {"MEDIUM", 330, 3}, {"SMALL", 270, 1}}};

std::string Upper(std::string_view text) {
    std::string upper(text);
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// Matches without regard to case and never fails: an unknown word yields the LARGE entry, 510 wide
// with 4 rows. The reference points into the constant table, so it stays valid.
const WindowSize& SizeByWord(std::string_view word) {
    const auto found = std::ranges::find(kSizes, Upper(word), &WindowSize::word);
    return found != kSizes.end() ? *found : kSizes[0];
}

void SwitchWindow(EventScriptEngine& engine) {
    engine.ToggleCurrentWindow();
}

// Returns a reference into the engine's placement pair, so callers assign through it. The values
// written here are 0, 1, 2 and kTailAutomatic.
int& TailMode(EventScriptEngine& engine) {
    return engine._windowPlacement[0];
}

// The second half of the placement pair. Right is stored as 1 and left as 2, while 0 means that no
// side was chosen.
int& TailSide(EventScriptEngine& engine) {
    return engine._windowPlacement[1];
}

bool ShowsText(EventScriptEngine& engine, int window) {
    return engine.GetWindowState(window) != WindowState::Idle;
}

void ShowSystemLine(EventScriptEngine& engine) {
    // An empty text cell is shown as three dots. Both branches are made string views so that the
    // conditional has one type and copies no string.
    engine.ShowSystemText(engine._textCell.empty() ? std::string_view("...") : std::string_view(engine._textCell));
}

// Closes the active window, or the other one of the pair when the active one is idle. Afterwards
// it looks for a window that still shows text, so that later commands act on a visible one.
void CloseCurrentWindow(EventScriptEngine& engine) {
    engine._windowRefresh = 0;
    int window = engine._activeWindow;
    if (!ShowsText(engine, window)) {
        // The fallback stays within windows 0 and 1: an idle window 0 gives 1, and any other idle
        // window gives 0.
        window = engine._activeWindow == 0 ? 1 : 0;
    }
    engine.Window(window).ResetIfPending();
    for (int k = 0; k < EventScriptEngine::kWindowCount; ++k) {
        // The loop doesn't stop at the first hit, so the highest-numbered window that shows text
        // becomes active. If none does, _activeWindow keeps its value.
        if (ShowsText(engine, k)) {
            engine._activeWindow = k;
        }
    }
}

// Takes "both", a window digit or the system line's command word; any other word, including an
// empty one, closes the current window. Only that last path chooses a new active window.
void CloseWindows(EventScriptEngine& engine) {
    engine._windowRefresh = 0;
    const std::string word = Lower(engine._arguments[0]);
    if (word == kBothWord) {
        engine.Window(0).ResetIfPending();
        engine.Window(1).ResetIfPending();
    } else if (word == "0" || word == "1" || word == "2") {
        // The test above admits only the single characters 0 to 2, so subtracting '0' gives a
        // valid index: "2" becomes 2, the same window as kSystemLayer.
        engine.Window(word[0] - '0').ResetIfPending();
    } else if (word == kSystemLineWord) {
        engine.Window(kSystemLayer).ResetIfPending();
    } else {
        CloseCurrentWindow(engine);
    }
}

// The word "selected" stands for the object the engine has already selected; other names go
// through the lookup by graphic name. The comparison is exact, so it has to be lower-case.
int SpeakerByName(EventScriptEngine& engine, std::string_view name) {
    return name == kSelectedWord ? engine._selectedObject : engine.FindObjectByGraphicName(name);
}

// Reads up to four parts: speaker, tail direction, size and side. For example,
// "name,up,small,right" gives tail mode 1, width 270 with 1 row, and side 1. With the object
// keyword, the parts come from the second argument and the first of them is a number.
void SetSpeaker(EventScriptEngine& engine) {
    std::vector<std::string> items;
    if (Lower(engine._arguments[0]) == EventSyntax::kObjectKeyword) {
        // Decimal or `$` hexadecimal: below the leader's number a place in the list, from it on resolved.
        items = SplitParts(engine._arguments[1]);
        engine._messageObject = engine.ListIndexOfObjectNumber(FileUtil::ParseInt(items[0]));
    } else {
        items = SplitParts(engine._arguments[0]);
        engine._messageObject = SpeakerByName(engine, items[0]);
    }
    // A speaker on its own resets the tail to automatic and leaves the size from earlier commands
    // in force.
    if (items.size() == 1) {
        TailMode(engine) = kTailAutomatic;
        TailSide(engine) = 0;
        SwitchWindow(engine);
    } else {
        const std::string tail = Lower(items[1]);
        TailMode(engine) = tail == kUpWord ? 1 : tail == kDownWord ? 2 : kTailAutomatic;
        SwitchWindow(engine);
        // The size changes only when a third part is given. Marking the layout dirty goes with it,
        // as in the other commands that set width and rows together.
        if (items.size() >= 3) {
            const WindowSize& size = SizeByWord(items[2]);
            engine._textWidth = size.width;
            engine._textRows = size.rows;
            engine._layoutDirty = 1;
        }
        // A missing fourth part becomes an empty string, which matches neither side word and
        // therefore clears the side left by an earlier speaker.
        const std::string side = items.size() >= 4 ? Lower(items[3]) : std::string();
        TailSide(engine) = side == kRightWord ? 1 : side == kLeftWord ? 2 : 0;
    }
    // A lookup result of -1 falls back to object 0, the value that narration also uses, so an
    // unknown speaker still leaves a usable number.
    if (engine._messageObject == -1) {
        engine._messageObject = 0;
    }
    engine._windowRefresh = 0;
}

// Starts a new line only in a window that already shows text; an idle window is left alone.
// Callers that switch windows must do so first, since the check reads _activeWindow.
void NewLineIfShowing(EventScriptEngine& engine) {
    if (ShowsText(engine, engine._activeWindow)) {
        engine.NewLineInCurrentWindow();
    }
}

// Accepts a hexadecimal object number or a graphic name. Either way the tail goes back to
// automatic, so a direction given for the previous subject doesn't carry over.
void SetSubject(EventScriptEngine& engine) {
    const std::string& word = engine._arguments[0];
    if (!word.empty() && word.front() == EventSyntax::kHex) {
        const int value = Pieces(word).Hex(1);
        int subject = value;
        // Numbers below 128 are taken as they stand, and those from 128 on are resolved by the
        // engine: $05 stays 5, while $81 is passed on as 129.
        if (value >= 128) {
            subject = engine.ResolveObjectNumber(value);
        }
        // A negative result from resolving the number is raised to 0.
        engine._subjectObject = std::max(subject, 0);
    } else {
        engine._subjectObject = engine.FindObjectByGraphicName(word);
    }
    TailMode(engine) = kTailAutomatic;
    TailSide(engine) = 0;
}

// Accepts a preset word or a width, each with an optional row count. "medium" gives 330 by 3,
// "medium,2" gives 330 by 2, and "400" gives width 400 with the default 4 rows. An empty word
// restores the LARGE preset.
void SetWindowSize(EventScriptEngine& engine) {
    engine._layoutDirty = 1;
    const std::string& word = engine._arguments[0];
    if (word.empty()) {
        engine._textWidth = kSizes[0].width;
        engine._textRows = kSizes[0].rows;
        return;
    }
    const std::vector<std::string> items = SplitParts(word);
    // The table is searched directly instead of through SizeByWord, because an unknown word has to
    // be told apart here: it is read as a width and not replaced by LARGE.
    const auto found = std::ranges::find(kSizes, Upper(items[0]), &WindowSize::word);
    int rows = kSizes[0].rows;
    if (found != kSizes.end()) {
        engine._textWidth = found->width;
        rows = found->rows;
    } else {
        engine._textWidth = Decimal(items[0]);
    }
    engine._textRows = items.size() > 1 ? Decimal(items[1]) : rows;
}

// Turns one placement word into a code: 0 for free, 1 for centred, 2 for left or up, 3 for right
// or down. Direction words choose their own axis, whatever their position; `first` decides the
// axis only for numbers, and changes what "middle" and "free" do to the other fields.
void ApplyPlacementWord(EventScriptEngine& engine, std::string_view word, bool first) {
    auto clearTail = [&] {
        TailMode(engine) = 0;
        TailSide(engine) = 0;
    };
    if (word == kCentreXWord) {
        engine._windowX = 1;
    } else if (word == kCentreYWord) {
        engine._windowY = 1;
        // As the second word, "middle" also clears the tail; as the first word it leaves the tail
        // as it was.
        if (!first) {
            clearTail();
        }
    } else if (word == kLeftWord) {
        engine._windowX = 2;
    } else if (word == kRightWord) {
        engine._windowX = 3;
    } else if (word == kUpWord) {
        engine._windowY = 2;
        clearTail();
    } else if (word == kDownWord) {
        engine._windowY = 3;
        clearTail();
    } else if (word == kFreeWord) {
        // As the first word, "free" releases both axes and makes the tail automatic. As the second
        // word it releases only the vertical one, so "left,free" keeps X at 2 and sets Y to 0.
        if (first) {
            engine._windowX = 0;
            TailMode(engine) = kTailAutomatic;
        }
        engine._windowY = 0;
    } else {
        (first ? engine._windowX : engine._windowY) = Decimal(word);
        clearTail();
    }
}

// An empty word centres the window on both axes and clears the tail. Otherwise one or two words
// are applied in order, so the second wins where both write the same field: "left,up" ends with X
// 2, Y 2 and a cleared tail.
void SetWindowPlacement(EventScriptEngine& engine) {
    const std::string& word = engine._arguments[0];
    if (word.empty()) {
        engine._windowX = 1;
        engine._windowY = 1;
        TailMode(engine) = 0;
        TailSide(engine) = 0;
        return;
    }
    const std::vector<std::string> items = SplitParts(word);
    ApplyPlacementWord(engine, Lower(items[0]), true);
    if (items.size() > 1) {
        ApplyPlacementWord(engine, Lower(items[1]), false);
    }
}

void SetFrameKinds(BalloonKind kind) {
    for (int i = 0; i < GameMain::kTextLayerCount; ++i) {
        GameMain::TextLayer(i).SetFrameKind(kind);
    }
}

// The first part is the style, 1 when empty. Without a second part the style goes to layer 0,
// whichever window is active. With one, "1" picks the window opposite the active one and other
// text picks the active one: with window 0 active, "3,1" gives style 3 to layer 1.
void SetFrameStyle(EventScriptEngine& engine) {
    const std::vector<std::string> items = SplitParts(engine._arguments[0]);
    const int style = items[0].empty() ? 1 : Decimal(items[0]);
    int layer = 0;
    if (items.size() > 1 && !items[1].empty()) {
        layer = items[1] == "1" ? (engine._activeWindow == 0 ? 1 : 0) : engine._activeWindow;
    }
    GameMain::TextLayer(layer).SetFrameKind(static_cast<BalloonKind>(style));
}

// Sets the alpha of every text layer, the system line's included, so fades and the alpha command
// can't leave layers at different strengths.
void SetLayerAlpha(float alpha) {
    for (int i = 0; i < GameMain::kTextLayerCount; ++i) {
        GameMain::TextLayer(i).textAlpha = alpha;
    }
}

/// The balloons' text fades over n frames. A count below 1 shows the end at once rather than never ending.
void FadeWindows(EventScriptEngine& engine, float start, float end) {
    const int frames = Decimal(engine._arguments[0]);
    if (frames < 1) {
        SetLayerAlpha(end);
        engine._commandState = -1;
        return;
    }
    // The first call only shows the start value and takes no step, so a fade over 4 frames needs 5
    // calls: fading in, they show 0, 0.25, 0.5, 0.75 and 1.
    if (engine._commandState < 0) {
        engine._commandState = 0;
        engine._lineDone = 0;
        SetLayerAlpha(start);
        return;
    }
    const int k = ++engine._commandState;
    const float t = std::clamp(static_cast<float>(k) / static_cast<float>(frames), 0.0f, 1.0f);
    SetLayerAlpha(start + (end - start) * t);
    // At the last step the state returns to -1, so that the next fade starts afresh, and _lineDone
    // is left alone, so this command no longer holds the line.
    if (k >= frames) {
        engine._commandState = -1;
        return;
    }
    engine._lineDone = 0;
}

// ---- Grid placement and tails.

/// `ShowItemMessage $cc$rr$bb`: the window of bit 7 of bb goes to grid cell (cc, rr), with a centred tail.
void PlaceWindow(EventScriptEngine& engine) {
    const Pieces pieces(engine._arguments[0]);
    const int column = pieces.Hex(1);
    const int row = pieces.Hex(2);
    const int flags = pieces.Hex(3);
    // The shift binds tighter than the mask, so this isolates bit 7: flags of $80 give window 1,
    // and $7F gives window 0.
    const int index = flags >> 7 & 1;
    engine._activeWindow = index;
    // A window that still shows text is reset before it is moved, so the old message doesn't carry
    // on in the new place.
    if (ShowsText(engine, index)) {
        engine.Window(index).ResetIfPending();
    }
    TailMode(engine) = 0;
    TailSide(engine) = 0;
    engine.PlaceMessageWindowOnGrid(index, column, row, engine._textWidth, engine._textRows);
    const MessageWindow& window = engine.Window(index);
    // The middle is worked out from the window's own position and width, so this must follow the
    // grid placement. A window at 36 with width 330 gets its tail at 201.
    engine.SetBalloonTail(index, window.windowX + window.windowWidth / 2);
    engine._windowRefresh = 0;
    // The window has just been placed with the current width and rows, so a pending layout request
    // is dropped here.
    engine._layoutDirty = 0;
}

constexpr int kGridPitch = 18;
/// The first word of `ShowMessageAt` that points the tail at the object whose number is the second word.
constexpr char kObjectNumberMarker = '#';

// The offset counts from the left edge of the active window. It is turned into an absolute
// position and clamped by the engine before the tail is set, so callers needn't check its range.
void SetTailAtOffset(EventScriptEngine& engine, int offset, int mode) {
    const int index = engine._activeWindow;
    const int x = engine.ClampTailX(index, offset + engine.Window(index).windowX);
    TailMode(engine) = mode;
    engine.SetBalloonTail(index, x);
}

/// The tail in grid columns: `$cc$d` with d 0 or 1 on the left, 4 or 5 four columns further on the right, 0 and 4
/// under the window and 1 and 5 above it; other digits keep side and mode.
void SetTailAtColumn(EventScriptEngine& engine) {
    const Pieces pieces(engine._arguments[0]);
    int column = pieces.Hex(1);
    const std::string_view code = pieces.Whole(2);
    int mode = TailMode(engine);
    // The digit is read at index 1 of the second piece. A missing or too short piece becomes a
    // null character and takes the default branch, which still moves the tail to the column.
    switch (code.size() >= 2 ? code[1] : '\0') {
        case '0':
            TailSide(engine) = 2;
            mode = 1;
            break;
        case '1':
            TailSide(engine) = 2;
            mode = 2;
            break;
        case '4':
            TailSide(engine) = 1;
            mode = 1;
            column += 4;
            break;
        case '5':
            TailSide(engine) = 1;
            mode = 2;
            column += 4;
            break;
        default:
            break;
    }
    // Columns become pixels at 18 each. For `$03$4` the column is 3 + 4 = 7, so the offset is 126,
    // with side 1 and mode 1.
    SetTailAtOffset(engine, column * kGridPitch, mode);
}

int TailModeOf(const std::vector<std::string>& items) {
    return items.size() >= 3 && items[1] == kUpWord ? 1 : 2;
}

/// `ShowMessageAt` points the current window's tail at a grid column, at a pixel offset, or at an object.
void SetWindowTail(EventScriptEngine& engine) {
    const std::string& word = engine._arguments[0];
    if (!word.empty() && word.front() == EventSyntax::kHex) {
        SetTailAtColumn(engine);
        return;
    }
    if (!word.empty() && std::isdigit(static_cast<unsigned char>(word.front())) != 0) {
        const std::vector<std::string> items = SplitParts(word);
        SetTailAtOffset(engine, Decimal(items[0]), TailModeOf(items));
        return;
    }
    std::vector<std::string> items;
    int object = 0;
    if (!word.empty() && word.front() == kObjectNumberMarker) {
        items = SplitParts(engine._arguments[1]);
        object = Decimal(items[0]);
    } else {
        items = SplitParts(word);
        object = engine.FindObjectByGraphicName(items[0]);
    }
    // A negative number never reaches the sprite lookup. When there is no sprite, the tail keeps
    // its place and mode.
    const CharacterSprite* sprite = object >= 0 ? GameMain::GetFieldObject(object) : nullptr;
    if (sprite == nullptr) {
        return;
    }
    // SetTailAtOffset adds the window's left edge again, so it is subtracted here; the tail then
    // lands at the object's screen position, apart from clamping.
    const int offset = engine.GetObjectScreenX(object) - engine.Window(engine._activeWindow).windowX;
    SetTailAtOffset(engine, offset, TailModeOf(items));
}

// Narration speaks as object 0 with an automatic tail. The switch comes first, so the new line
// goes to the window now active.
void StartNarration(EventScriptEngine& engine) {
    SwitchWindow(engine);
    engine._messageObject = 0;
    TailMode(engine) = kTailAutomatic;
    TailSide(engine) = 0;
    NewLineIfShowing(engine);
    engine._windowRefresh = 0;
}

// Makes the subject the speaker. If the window switched to already shows text, the message goes on
// there with a new line and the tail stays; only an idle window gets an automatic tail.
void SpeakAsSubject(EventScriptEngine& engine) {
    engine._messageObject = engine._subjectObject;
    SwitchWindow(engine);
    if (ShowsText(engine, engine._activeWindow)) {
        engine.NewLineInCurrentWindow();
    } else {
        TailMode(engine) = kTailAutomatic;
        TailSide(engine) = 0;
    }
    engine._windowRefresh = 0;
}

void ToggleSubjectSpeaker(EventScriptEngine& engine) {
    // Any speaker other than 0 gives way to 0, and 0 gives way to the subject, so repeated calls
    // alternate between the two as long as the subject isn't 0 itself.
    engine._messageObject = engine._messageObject != 0 ? 0 : engine._subjectObject;
    SwitchWindow(engine);
    NewLineIfShowing(engine);
    engine._windowRefresh = 0;
}

// Stays in the active window if it shows text and otherwise tries the other one. When both are
// idle, the switch still happens but no line is added.
void ContinueWindow(EventScriptEngine& engine) {
    if (!ShowsText(engine, engine._activeWindow)) {
        SwitchWindow(engine);
    }
    NewLineIfShowing(engine);
    engine._windowRefresh = 0;
}

/// The subject becomes the first created figure after the leader, or the second one when member 1 is character 9;
/// with character 9 and nobody else beside the leader it stays as it was.
void SetSubjectToPartner(EventScriptEngine& engine) {
    constexpr int kFirstFollower = 129;
    constexpr int kNonFollower = 9;
    const ProgressRecord& progress = GameMain::Progress();
    if (progress._memberCount < 2) {
        return;
    }
    int number = kFirstFollower;
    // Slot 0 of the order is the leader, so slot 1 is the first follower. With three members and
    // character 9 in slot 1, number 130 is resolved instead of 129.
    if (progress._members[1] == kNonFollower) {
        if (progress._memberCount == 2) {
            return;
        }
        number = kFirstFollower + 1;
    }
    engine._subjectObject = engine.ResolveObjectNumber(number);
}

}  // namespace

// Returns true when the number has a case here and false, with nothing changed, when it hasn't.
// True doesn't mean that the line is finished: a running fade returns true while it holds
// _lineDone at 0.
bool RunWindowCommand(EventScriptEngine& engine, int command) {
    switch (command) {
        case kShowSystemLine:
            ShowSystemLine(engine);
            return true;
        case kCloseCurrentWindow:
            CloseCurrentWindow(engine);
            return true;
        case kCloseWindows:
            CloseWindows(engine);
            return true;
        case kSetSpeaker:
            SetSpeaker(engine);
            return true;
        case kStartNarration:
            StartNarration(engine);
            return true;
        case kSetSubject:
            SetSubject(engine);
            return true;
        case kSpeakAsSubject:
            SpeakAsSubject(engine);
            return true;
        case kToggleSubjectSpeaker:
            ToggleSubjectSpeaker(engine);
            return true;
        case kContinueWindow:
            ContinueWindow(engine);
            return true;
        case kClearCurrentWindow:
            engine.Window(engine._activeWindow).Clear();
            return true;
        case kCloseWindowsAndFade:
            // Only the two message windows are closed before the fade; the system line's window
            // isn't touched.
            engine.Window(0).ResetIfPending();
            engine.Window(1).ResetIfPending();
            ScreenManager::FadeOutToBlack(2);
            return true;
        case kUsePlainWindows:
            engine._windowLayoutFlag = 0;
            return true;
        case kUseFramedWindows:
            engine._windowLayoutFlag = 1;
            return true;
        case kSetWindowSize:
            SetWindowSize(engine);
            return true;
        case kSetWindowSizeLarge:
        case kSetWindowSizeMedium:
        case kSetWindowSizeSmall: {
            // This relies on the three size commands being numbered consecutively in the order of
            // kSizes: the medium command is 1 above the large one and so picks 330 by 3.
            const WindowSize& size = kSizes[static_cast<std::size_t>(command - kSetWindowSizeLarge)];
            engine._textWidth = size.width;
            engine._textRows = size.rows;
            engine._layoutDirty = 1;
            return true;
        }
        case kSetWindowPlacement:
            SetWindowPlacement(engine);
            return true;
        case kSetAllFrameStyles: {
            const std::string& word = engine._arguments[0];
            SetFrameKinds(static_cast<BalloonKind>(word.empty() ? 1 : Decimal(word)));
            return true;
        }
        case kSetFrameStyle:
            SetFrameStyle(engine);
            return true;
        case kResetFrameStyles:
            engine.ClearTextOverlays();
            return true;
        case kFollowSpeaker:
            engine._windowRefresh = 1;
            return true;
        case kWaitForConfirm:
            engine.WaitForMessageConfirm();
            return true;
        case kNewLine:
            // While messages are disabled the command is accepted but adds no line.
            if (engine._messagesEnabled != 0) {
                engine.NewLineInCurrentWindow();
            }
            return true;
        case kEnableMessages:
            engine._messagesEnabled = 1;
            return true;
        case kSetWindowAlpha:
            // The word is a percentage: 50 becomes an alpha of 0.5.
            SetLayerAlpha(static_cast<float>(Decimal(engine._arguments[0])) / 100.0f);
            return true;
        case kFadeWindowsIn:
            FadeWindows(engine, 0.0f, 1.0f);
            return true;
        case kFadeWindowsOut:
            FadeWindows(engine, 1.0f, 0.0f);
            return true;
        case kSetWindowRows:
            if (!engine._arguments[0].empty()) {
                const int rows = Decimal(engine._arguments[0]);
                // Row counts from 1 to 6 are taken as given and others become 3, so 7 gives 3
                // rows. An empty word keeps the current count.
                engine._textRows = rows >= 1 && rows <= 6 ? rows : 3;
            }
            return true;
        case kStaffRoll:
            RunStaffRoll(engine);
            return true;
        case kSetSubjectToPartner:
            SetSubjectToPartner(engine);
            return true;
        case kPlaceWindow:
            PlaceWindow(engine);
            return true;
        case kSetWindowTail:
            SetWindowTail(engine);
            return true;
        default:
            return false;
    }
}

}  // namespace ember::FlowCommands
