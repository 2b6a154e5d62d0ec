// The message and flow table: windows, speakers, choices, text conditions and system lines.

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
#include "storage/text_line_tables.h"
#include "text/panels/text_overlay.h"
#include "text/widgets/picture_quad.h"
#include "text/windows/message_window.h"

namespace ember {
namespace {

using namespace EventOperands;
using WindowState = EventScriptEngine::WindowState;
using InputState = EventScriptEngine::InputState;

enum FlowCommand {
    kShowSystemLine = 0,
    kCloseCurrentWindow = 1,
    kCloseWindows = 2,
    kSetSpeaker = 3,
    kStartNarration = 4,
    kSetSubject = 5,
    kSpeakAsSubject = 6,
    kToggleSubjectSpeaker = 7,
    kContinueWindow = 8,
    kClearCurrentWindow = 9,
    kCloseWindowsAndFade = 10,
    kPlaceWindow = 11,
    kUsePlainWindows = 12,
    kUseFramedWindows = 13,
    kSetWindowSize = 14,
    kSetWindowSizeLarge = 15,
    kSetWindowSizeMedium = 16,
    kSetWindowSizeSmall = 17,
    kSetWindowPlacement = 18,
    kSetWindowTail = 19,
    kSetAllFrameStyles = 20,
    kSetFrameStyle = 21,
    kResetFrameStyles = 22,
    kFollowSpeaker = 23,
    kBeginChoiceList = 24,
    kChoose = 25,
    kChooseNoCancel = 26,
    kJumpByChoice = 27,
    kCallByChoice = 28,
    kRunTextColumn = 29,
    kWaitForConfirm = 30,
    kNewLine = 31,
    kSkipRandomSections = 32,
    kShowRecordedName = 36,
    kShowArticle = 38,
    kShowArticleCapitalised = 39,
    kTestSubjectKindZero = 53,
    kTestSubjectKindNonZero = 54,
    kShowModeText = 55,
    kShowEnemyName = 56,
    kShowGuestName = 59,
    kTestConditionGroupA = 42,
    kTestConditionGroupB = 43,
    kTestCondition1 = 44,
    kTestCondition8 = 51,
    kShowRegisterCharacterName = 33,
    kShowCharacterName = 34,
    kShowRegisterValue = 40,
    kShowPartyMemberName = 41,
    kEnableMessages = 52,
    kSetHeroName = 57,
    kResetHeroName = 58,
    kShowVariable = 65,
    kShowVariable16 = 66,
    kShowMoney = 69,
    kShowVariable16Padded = 74,
    kShowVariablePadded = 75,
    kSetRangeStart = 60,
    kSetRangeEnd = 61,
    kSetWindowAlpha = 62,
    kFadeWindowsIn = 63,
    kFadeWindowsOut = 64,
    kSetWindowRows = 72,
    kStaffRoll = 76,
    kSetSubjectToPartner = 73,
    kShowMapName = 35,
    kShowRegisterItemName = 37,
    kShowMoneyTenThousands = 67,
    kShowMoneyHundredMillions = 68,
    kShowMoneyTenThousandsDecimal = 70,
    kShowMoneyHundredMillionsDecimal = 71,
};

constexpr int kTailAutomatic = 5;
constexpr int kSystemLayer = 2;
constexpr int kSystemLineFrames = 300;
constexpr int kConditionHolds = 12;
constexpr int kCursorOffset = 25;

constexpr std::string_view kUpWord = "up";
constexpr std::string_view kDownWord = "down";
constexpr std::string_view kLeftWord = "left";
constexpr std::string_view kRightWord = "right";
constexpr std::string_view kCentreWord = "centre";
constexpr std::string_view kFreeWord = "free";
constexpr std::string_view kBothWord = "both";
constexpr std::string_view kSelectedWord = "selected";

struct WindowSize {
    std::string_view word;
    int width;
    int rows;
};
constexpr std::array<WindowSize, 3> kSizes{{{"LARGE", 510, 4}, {"MEDIUM", 330, 3}, {"SMALL", 270, 1}}};

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

const WindowSize& SizeByWord(std::string_view word) {
    const auto found = std::ranges::find(kSizes, Upper(word), &WindowSize::word);
    return found != kSizes.end() ? *found : kSizes[0];
}

void SwitchWindow(EventScriptEngine& engine) {
    engine._activeWindow = engine._activeWindow == 0 ? 1 : 0;
}

int& TailMode(EventScriptEngine& engine) {
    return engine._windowPlacement[0];
}

int& TailSide(EventScriptEngine& engine) {
    return engine._windowPlacement[1];
}

bool ShowsText(EventScriptEngine& engine, int window) {
    return engine.GetWindowState(window) != WindowState::Idle;
}

void ShowSystemLine(EventScriptEngine& engine) {
    TextOverlay& layer = GameMain::TextLayer(kSystemLayer);
    layer.Clear();
    layer.SetOrigin(125, 0);
    layer.SetSize(710, 80);
    layer.SetStyle(PanelStyle::Plain);
    layer.AddText(engine._textCell.empty() ? std::string("...") : engine._textCell, 5, 5, TextColor::Cyan);
    engine._captionTimer = kSystemLineFrames;
}

void CloseCurrentWindow(EventScriptEngine& engine) {
    engine._windowRefresh = 0;
    int window = engine._activeWindow;
    if (!ShowsText(engine, window)) {
        window = engine._activeWindow == 0 ? 1 : 0;
    }
    engine.Window(window).ResetIfPending();
    for (int k = 0; k < EventScriptEngine::kWindowCount; ++k) {
        if (ShowsText(engine, k)) {
            engine._activeWindow = k;
        }
    }
}

void CloseWindows(EventScriptEngine& engine) {
    engine._windowRefresh = 0;
    const std::string word = Lower(engine._arguments[0]);
    if (word == kBothWord) {
        engine.Window(0).ResetIfPending();
        engine.Window(1).ResetIfPending();
    } else if (word == "0" || word == "1" || word == "2") {
        engine.Window(word[0] - '0').ResetIfPending();
    } else {
        CloseCurrentWindow(engine);
    }
}

int SpeakerByName(EventScriptEngine& engine, std::string_view name) {
    return name == kSelectedWord ? engine._selectedObject : engine.FindObjectByGraphicName(name);
}

void SetSpeaker(EventScriptEngine& engine) {
    std::vector<std::string> items;
    if (Lower(engine._arguments[0]) == EventSyntax::kObjectKeyword) {
        items = SplitParts(engine._arguments[1]);
        engine._messageObject = engine.ResolveObjectNumber(EventScriptEngine::ParseHexArgument(items[0]));
    } else {
        items = SplitParts(engine._arguments[0]);
        engine._messageObject = SpeakerByName(engine, items[0]);
    }
    if (items.size() == 1) {
        TailMode(engine) = kTailAutomatic;
        TailSide(engine) = 0;
        SwitchWindow(engine);
    } else {
        const std::string tail = Lower(items[1]);
        TailMode(engine) = tail == kUpWord ? 1 : tail == kDownWord ? 2 : kTailAutomatic;
        SwitchWindow(engine);
        if (items.size() >= 3) {
            const WindowSize& size = SizeByWord(items[2]);
            engine._textWidth = size.width;
            engine._textRows = size.rows;
            engine._layoutDirty = 1;
        }
        const std::string side = items.size() >= 4 ? Lower(items[3]) : std::string();
        TailSide(engine) = side == kRightWord ? 1 : side == kLeftWord ? 2 : 0;
    }
    if (engine._messageObject == -1) {
        engine._messageObject = 0;
    }
    engine._windowRefresh = 0;
}

void NewLineIfShowing(EventScriptEngine& engine) {
    if (ShowsText(engine, engine._activeWindow)) {
        engine.NewLineInCurrentWindow();
    }
}

void SetSubject(EventScriptEngine& engine) {
    const std::string& word = engine._arguments[0];
    if (!word.empty() && word.front() == EventSyntax::kHex) {
        const int value = Pieces(word).Hex(1);
        int subject = value;
        if (value >= 128) {
            subject = engine.ResolveObjectNumber(value);
        }
        engine._subjectObject = std::max(subject, 0);
    } else {
        engine._subjectObject = engine.FindObjectByGraphicName(word);
    }
    TailMode(engine) = kTailAutomatic;
    TailSide(engine) = 0;
}

void SetWindowSize(EventScriptEngine& engine) {
    engine._layoutDirty = 1;
    const std::string& word = engine._arguments[0];
    if (word.empty()) {
        engine._textWidth = kSizes[0].width;
        engine._textRows = kSizes[0].rows;
        return;
    }
    const std::vector<std::string> items = SplitParts(word);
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

void ApplyPlacementWord(EventScriptEngine& engine, std::string_view word, bool first) {
    auto clearTail = [&] {
        TailMode(engine) = 0;
        TailSide(engine) = 0;
    };
    if (word == kCentreWord) {
        (first ? engine._windowX : engine._windowY) = 1;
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

void SetFrameStyle(EventScriptEngine& engine) {
    const std::vector<std::string> items = SplitParts(engine._arguments[0]);
    const int style = items[0].empty() ? 1 : Decimal(items[0]);
    int layer = 0;
    if (items.size() > 1 && !items[1].empty()) {
        layer = items[1] == "1" ? (engine._activeWindow == 0 ? 1 : 0) : engine._activeWindow;
    }
    GameMain::TextLayer(layer).SetFrameKind(static_cast<BalloonKind>(style));
}

void BeginChoiceList(EventScriptEngine& engine) {
    MessageWindow& window = engine.Window(engine._activeWindow);
    window.revealSpeed = MessageWindow::kInstant;
    window.choiceFirst = window.lineIndex;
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
        engine._choiceCursor->Create();
        return;
    }
    if (engine._inputState == InputState::Choosing &&
        engine.GetWindowState(engine._activeWindow) == WindowState::Complete) {
        engine._choiceResult = window.ownerState;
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
        const int row = window.ownerState;
        const bool known = row >= 0 && row < static_cast<int>(engine._touchRects.size());
        const auto& rect = known ? engine._touchRects[static_cast<std::size_t>(row)] : std::array<int, 4>{};
        engine._choiceCursor->SetPosition(static_cast<float>(rect[0] - kCursorOffset), static_cast<float>(rect[1]));
        engine._choiceCursor->Draw();
    }
}

void FollowChoice(EventScriptEngine& engine, bool call) {
    engine._lineOffset += engine._choiceResult + 1;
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
    return engine.TestVariable(At(EventSyntax::kConditionVariables, number), kConditionHolds);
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
    if (engine._commandState < 0) {
        engine._commandState = 0;
        engine._lineDone = 0;
        SetLayerAlpha(start);
        return;
    }
    const int k = ++engine._commandState;
    const float t = std::clamp(static_cast<float>(k) / static_cast<float>(frames), 0.0f, 1.0f);
    SetLayerAlpha(start + (end - start) * t);
    if (k >= frames) {
        engine._commandState = -1;
        return;
    }
    engine._lineDone = 0;
}

/// Shows a piece of text in the current window, and waits on this line until it is out.
void ShowPiece(EventScriptEngine& engine, std::string_view text) {
    if (engine._messagesEnabled == 0 || text.empty()) {
        return;
    }
    engine._lineDone = engine.ShowMessageText(engine._activeWindow, engine._messageObject, text) ? 1 : 0;
}

int HexWord(const EventScriptEngine& engine) {
    return Pieces(engine._arguments[0]).WholeHex(1);
}

std::string CapitalisedInEnglish(std::string text) {
    if (GameMain::Language() == 1 && !text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return text;
}

std::string CharacterName(EventScriptEngine& engine, int id) {
    if (id < 0 || id >= 256) {
        return {};
    }
    const ProgressRecord& progress = GameMain::Progress();
    if (id == progress._members[0]) {
        return CapitalisedInEnglish(progress._heroName);
    }
    const int column = GameMain::Language() == 0 ? 0 : 1;
    return engine.Tables().CharacterNames()[static_cast<std::size_t>(id)][static_cast<std::size_t>(column)];
}

std::string PartyMemberName(EventScriptEngine& engine, int slot) {
    constexpr int kGuestRecord = 41;
    constexpr int kGuestShown = 16;
    constexpr int kCharacterCount = 42;
    const ProgressRecord& progress = GameMain::Progress();
    if (slot < 0 || slot >= progress._memberCount) {
        return {};
    }
    if (slot == 0) {
        return CapitalisedInEnglish(progress._heroName);
    }
    int id = progress._members[slot];
    if (id >= kCharacterCount) {
        return {};
    }
    id = id == kGuestRecord ? kGuestShown : id;
    const int column = GameMain::Language() == 0 ? 0 : 1;
    return engine.Tables().CharacterNames()[static_cast<std::size_t>(id)][static_cast<std::size_t>(column)];
}

/// `$` and four hexadecimal digits: the id of a game value.
int VariableId(const EventScriptEngine& engine) {
    const std::string& word = engine._arguments[0];
    if (word.size() < 5) {
        throw DataError("a game value is named by a marker and four hexadecimal digits");
    }
    return EventScriptEngine::ParseHexArgument(std::string_view(word).substr(1, 4));
}

// What a name command shows for a number outside its table, before the number.
constexpr std::string_view kNoSuchItem = "item ";
constexpr std::string_view kNoSuchRegister = "register ";
constexpr std::string_view kNoSuchPlace = "place ";
constexpr std::string_view kDecimalSeparator = ".";

std::string NameOf(const TextLineTables::PairTable& table, int id) {
    const int column = GameMain::Language() == 0 ? 0 : 1;
    return table[static_cast<std::size_t>(id)][static_cast<std::size_t>(column)];
}

/// A map's name by number, from the second name table.
std::string MapName(EventScriptEngine& engine, int id) {
    if (id < 0 || id >= 256) {
        return std::string(kNoSuchPlace) + std::to_string(id);
    }
    return NameOf(engine.Tables().MapNames(), id);
}

/// The name of the item whose number a work value holds.
std::string RegisterItemName(EventScriptEngine& engine, int index) {
    if (index < 0 || index >= 256) {
        return std::string(kNoSuchRegister) + std::to_string(index);
    }
    const int id = Work(engine, index);
    if (id < 0 || id >= 256) {
        return std::string(kNoSuchItem) + std::to_string(id);
    }
    return NameOf(engine.Tables().ItemNames(), id);
}

/// The money in units of `unit`, its last `decimals` digits set off by the separator: 12345 of them reads 123.45.
std::string ScaledMoney(int unit, int decimals) {
    const std::string digits = std::to_string(GameMain::GetMoney() / unit);
    if (static_cast<int>(digits.size()) < decimals + 1) {
        return digits;
    }
    const std::size_t split = digits.size() - static_cast<std::size_t>(decimals);
    return digits.substr(0, split) + std::string(kDecimalSeparator) + digits.substr(split);
}

std::string Padded(std::string text) {
    while (text.size() < 3) {
        text.insert(0, " ");
    }
    return text;
}

// ---- Grid placement and tails.

/// `ShowItemMessage $cc$rr$bb`: the window of bit 7 of bb goes to grid cell (cc, rr), with a centred tail.
void PlaceWindow(EventScriptEngine& engine) {
    const Pieces pieces(engine._arguments[0]);
    const int column = pieces.Hex(1);
    const int row = pieces.Hex(2);
    const int flags = pieces.Hex(3);
    const int index = flags >> 7 & 1;
    engine._activeWindow = index;
    if (ShowsText(engine, index)) {
        engine.Window(index).ResetIfPending();
    }
    TailMode(engine) = 0;
    TailSide(engine) = 0;
    engine.PlaceMessageWindowOnGrid(index, column, row, engine._textWidth, engine._textRows);
    const MessageWindow& window = engine.Window(index);
    engine.SetBalloonTail(index, window.windowX + window.windowWidth / 2);
    engine._windowRefresh = 0;
    engine._layoutDirty = 0;
}

constexpr int kGridPitch = 18;
/// The first word of `ShowMessageAt` that points the tail at the object whose number is the second word.
constexpr char kObjectNumberMarker = '#';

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
    const CharacterSprite* sprite = object >= 0 ? GameMain::GetFieldObject(object) : nullptr;
    if (sprite == nullptr) {
        return;
    }
    const int offset = GameMain::GetSpriteScreenX(*sprite) - engine.Window(engine._activeWindow).windowX;
    SetTailAtOffset(engine, offset, TailModeOf(items));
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

// ---- Articles, the play mode and other names.

/// The article that goes before an item's name in English: "an" before a vowel, "a" otherwise, none without a name.
std::string Article(EventScriptEngine& engine, int item) {
    const std::string& name = engine.Tables().ItemNames()[static_cast<std::size_t>(item)][1];
    if (name.empty()) {
        return {};
    }
    const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(name.front())));
    return std::string_view("aeiou").find(first) != std::string_view::npos ? "an " : "a ";
}

/// The article of the item whose number work value r holds; only English has articles.
std::string RegisterItemArticle(EventScriptEngine& engine, bool capitalised) {
    const int index = HexWord(engine);
    if (index < 0 || index >= 256) {
        return std::string(kNoSuchRegister) + std::to_string(index);
    }
    const int id = Work(engine, index);
    if (id < 0 || id >= 256) {
        return std::string(kNoSuchItem) + std::to_string(id);
    }
    if (GameMain::Language() != 1) {
        return {};
    }
    std::string article = Article(engine, id);
    if (capitalised && !article.empty()) {
        article[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(article[0])));
    }
    return article;
}

/// Who plays: the hero, a guest in the hero's place, or anyone else.
std::string ModeText() {
    static constexpr std::array<std::array<std::string_view, 2>, 3> kTexts{
        {{"あなた", "you"}, {"代わりの者", "your stand-in"}, {"だれか", "someone"}}};
    const int mode = GameMain::Progress()._mode;
    const std::size_t row = mode == 0 ? 0 : mode == 1 ? 1 : 2;
    return std::string(kTexts[row][GameMain::Language() == 0 ? 0 : 1]);
}

/// An enemy's name by number, in hexadecimal after '$' or else decimal.
std::string EnemyName(EventScriptEngine& engine) {
    constexpr std::string_view kNoSuchName = "name ";
    const std::string& word = engine._arguments[0];
    const int id = !word.empty() && word.front() == EventSyntax::kHex ? HexWord(engine) : Decimal(word);
    if (id < 0 || id >= kEnemyCount) {
        return std::string(kNoSuchName) + std::to_string(id);
    }
    const auto& names = GameMain::Language() == 0 ? MasterData::EnemyNamesPrimary : MasterData::EnemyNamesSecondary;
    return std::string(names[id]);
}

/// The guest that a script drew by lot; nothing when none was drawn.
std::string GuestName(EventScriptEngine& engine) {
    const int guest = GameMain::Progress()._drawnCharacter;
    if (guest <= 0 || guest >= TextLineTables::kPairCount) {
        return {};
    }
    return NameOf(engine.Tables().CharacterNames(), guest);
}

}  // namespace

void RunFlowCommand(EventScriptEngine& engine, int command) {
    switch (command) {
        case kShowSystemLine:
            ShowSystemLine(engine);
            break;
        case kCloseCurrentWindow:
            CloseCurrentWindow(engine);
            break;
        case kCloseWindows:
            CloseWindows(engine);
            break;
        case kSetSpeaker:
            SetSpeaker(engine);
            break;
        case kStartNarration:
            SwitchWindow(engine);
            engine._messageObject = 0;
            TailMode(engine) = kTailAutomatic;
            TailSide(engine) = 0;
            NewLineIfShowing(engine);
            engine._windowRefresh = 0;
            break;
        case kSetSubject:
            SetSubject(engine);
            break;
        case kSpeakAsSubject:
            engine._messageObject = engine._subjectObject;
            SwitchWindow(engine);
            if (ShowsText(engine, engine._activeWindow)) {
                engine.NewLineInCurrentWindow();
            } else {
                TailMode(engine) = kTailAutomatic;
                TailSide(engine) = 0;
            }
            engine._windowRefresh = 0;
            break;
        case kToggleSubjectSpeaker:
            engine._messageObject = engine._messageObject != 0 ? 0 : engine._subjectObject;
            SwitchWindow(engine);
            NewLineIfShowing(engine);
            engine._windowRefresh = 0;
            break;
        case kContinueWindow:
            if (!ShowsText(engine, engine._activeWindow)) {
                SwitchWindow(engine);
            }
            NewLineIfShowing(engine);
            engine._windowRefresh = 0;
            break;
        case kClearCurrentWindow:
            engine.Window(engine._activeWindow).Clear();
            break;
        case kCloseWindowsAndFade:
            engine.Window(0).ResetIfPending();
            engine.Window(1).ResetIfPending();
            ScreenManager::FadeOutToBlack(2);
            break;
        case kUsePlainWindows:
            engine._windowLayoutFlag = 0;
            break;
        case kUseFramedWindows:
            engine._windowLayoutFlag = 1;
            break;
        case kSetWindowSize:
            SetWindowSize(engine);
            break;
        case kSetWindowSizeLarge:
        case kSetWindowSizeMedium:
        case kSetWindowSizeSmall: {
            const WindowSize& size = kSizes[static_cast<std::size_t>(command - kSetWindowSizeLarge)];
            engine._textWidth = size.width;
            engine._textRows = size.rows;
            engine._layoutDirty = 1;
            break;
        }
        case kSetWindowPlacement:
            SetWindowPlacement(engine);
            break;
        case kSetAllFrameStyles: {
            const std::string& word = engine._arguments[0];
            SetFrameKinds(static_cast<BalloonKind>(word.empty() ? 1 : Decimal(word)));
            break;
        }
        case kSetFrameStyle:
            SetFrameStyle(engine);
            break;
        case kResetFrameStyles:
            engine.ClearTextOverlays();
            break;
        case kFollowSpeaker:
            engine._windowRefresh = 1;
            break;
        case kBeginChoiceList:
            BeginChoiceList(engine);
            break;
        case kChoose:
        case kChooseNoCancel:
            Choose(engine, command == kChooseNoCancel);
            break;
        case kJumpByChoice:
        case kCallByChoice:
            FollowChoice(engine, command == kCallByChoice);
            break;
        case kRunTextColumn:
            RunTextColumn(engine);
            break;
        case kWaitForConfirm:
            engine.WaitForMessageConfirm();
            break;
        case kNewLine:
            if (engine._messagesEnabled != 0) {
                engine.NewLineInCurrentWindow();
            }
            break;
        case kTestConditionGroupA:
            TestConditions(engine, 0, 4);
            break;
        case kTestConditionGroupB:
            TestConditions(engine, 4, 4);
            break;
        case kEnableMessages:
            engine._messagesEnabled = 1;
            break;
        case kShowRegisterCharacterName:
            ShowPiece(engine, CharacterName(engine, Work(engine, 0)));
            break;
        case kShowCharacterName:
            ShowPiece(engine, CharacterName(engine, HexWord(engine)));
            break;
        case kShowRegisterValue: {
            const std::string& word = engine._arguments[0];
            if (!word.empty() && word.front() == EventSyntax::kHex) {
                const int index = HexWord(engine);
                if (index >= 0 && index < 256) {
                    ShowPiece(engine, std::to_string(Work(engine, index)));
                }
            } else if (word == "#initial" && !GameMain::Progress()._heroName.empty()) {
                ShowPiece(engine, CapitalisedInEnglish(std::string(Utf8::Prefix(GameMain::Progress()._heroName, 1))));
            }
            break;
        }
        case kShowPartyMemberName:
            ShowPiece(engine, PartyMemberName(engine, HexWord(engine)));
            break;
        case kSetHeroName:
            GameMain::Progress()._heroName = engine._arguments[0];
            break;
        case kResetHeroName: {
            const int leader = GameMain::Progress()._members[0];
            if (leader >= 0 && leader < 256) {
                const int column = GameMain::Language() == 0 ? 0 : 1;
                GameMain::Progress()._heroName =
                    engine.Tables()
                        .CharacterNames()[static_cast<std::size_t>(leader)][static_cast<std::size_t>(column)];
            }
            break;
        }
        case kShowVariable:
        case kShowVariable16:
            ShowPiece(engine, std::to_string(GameMain::GetVariable(VariableId(engine), command == kShowVariable16)));
            break;
        case kShowVariablePadded:
        case kShowVariable16Padded:
            ShowPiece(
                engine,
                Padded(std::to_string(GameMain::GetVariable(VariableId(engine), command == kShowVariable16Padded))));
            break;
        case kShowMoney:
            ShowPiece(engine, std::to_string(GameMain::GetMoney()));
            break;
        case kSetRangeStart:
            engine._titleCardStartRow = LabelRow(engine);
            break;
        case kSetRangeEnd:
            engine._titleCardEndRow = LabelRow(engine);
            break;
        case kSetWindowAlpha:
            SetLayerAlpha(static_cast<float>(Decimal(engine._arguments[0])) / 100.0f);
            break;
        case kFadeWindowsIn:
            FadeWindows(engine, 0.0f, 1.0f);
            break;
        case kFadeWindowsOut:
            FadeWindows(engine, 1.0f, 0.0f);
            break;
        case kSetWindowRows:
            if (!engine._arguments[0].empty()) {
                const int rows = Decimal(engine._arguments[0]);
                engine._textRows = rows >= 1 && rows <= 6 ? rows : 3;
            }
            break;
        case kStaffRoll:
            RunStaffRoll(engine);
            break;
        case kSetSubjectToPartner: {
            // The subject becomes the first created figure after the leader, or the second one when member 1 is
            // character 9; with character 9 and nobody else beside the leader it stays as it was.
            constexpr int kFirstFollower = 129;
            constexpr int kNonFollower = 9;
            const ProgressRecord& progress = GameMain::Progress();
            if (progress._memberCount < 2) {
                break;
            }
            int number = kFirstFollower;
            if (progress._members[1] == kNonFollower) {
                if (progress._memberCount == 2) {
                    break;
                }
                number = kFirstFollower + 1;
            }
            engine._subjectObject = engine.ResolveObjectNumber(number);
            break;
        }
        case kShowMapName:
            ShowPiece(engine, MapName(engine, HexWord(engine)));
            break;
        case kShowRegisterItemName:
            ShowPiece(engine, RegisterItemName(engine, HexWord(engine)));
            break;
        case kShowMoneyTenThousands:
            ShowPiece(engine, std::to_string(GameMain::GetMoney() / 10000));
            break;
        case kShowMoneyHundredMillions:
            ShowPiece(engine, std::to_string(GameMain::GetMoney() / 100000000));
            break;
        case kShowMoneyTenThousandsDecimal:
            ShowPiece(engine, ScaledMoney(10000, 2));
            break;
        case kShowMoneyHundredMillionsDecimal:
            ShowPiece(engine, ScaledMoney(100000000, 1));
            break;
        case kPlaceWindow:
            PlaceWindow(engine);
            break;
        case kSetWindowTail:
            SetWindowTail(engine);
            break;
        case kSkipRandomSections:
            SkipRandomSections(engine);
            break;
        case kShowRecordedName:
            ShowPiece(engine, GameMain::Progress()._locationName);
            break;
        case kShowArticle:
        case kShowArticleCapitalised:
            ShowPiece(engine, RegisterItemArticle(engine, command == kShowArticleCapitalised));
            break;
        case kTestSubjectKindZero:
        case kTestSubjectKindNonZero:
            TestSubjectGraphic(engine, command == kTestSubjectKindZero);
            break;
        case kShowModeText:
            ShowPiece(engine, ModeText());
            break;
        case kShowEnemyName:
            ShowPiece(engine, EnemyName(engine));
            break;
        case kShowGuestName:
            ShowPiece(engine, GuestName(engine));
            break;
        default:
            if (command >= kTestCondition1 && command <= kTestCondition8) {
                TestConditions(engine, command - kTestCondition1, 1);
            }
            break;
    }
}

}  // namespace ember
