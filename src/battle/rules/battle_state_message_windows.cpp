// What the battle says, read and laid out: its message texts read and checked, the message sequences and the windows
// that they open.

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "battle/rules/battle_panel_names.h"
#include "battle/rules/battle_state.h"
#include "battle/rules/battle_text_codes.h"
#include "core/util/checked.h"
#include "core/util/data_error.h"
#include "core/util/debug_overlay.h"
#include "menu/menu_manager.h"
#include "storage/file_util.h"
#include "text/sources/message_category.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

// Message sequence bytes.
enum SequenceByte : int {
    // Each call of StepMessageSequence plays one of these bytes, so 1, 6, 7, 255 opens the window,
    // shows the message, closes the window and ends in four calls.
    kSeqNewLine = 0,
    kSeqOpenWindow = 1,
    kSeqClearLine = 4,
    kSeqItemList = 5,
    kSeqShowMessage = 6,
    kSeqCloseWindow = 7,
    kSeqTitle = 9,
    kSeqEnd = 255,
};

constexpr int kWindowTop = 52;
constexpr int kLineHeight = 40;
constexpr int kWidthUnit = 40;
constexpr int kWindowCentreX = 480;
constexpr int kDisabledStates = 0xE0;  ///< A leader with any of these may not give every order.
/// Between an order and its uses left: the times sign of the army screen.
constexpr std::string_view kCountSeparator = " \u00D7";

/// The value of the two hexadecimal digits at `at`, or -1.
int HexPair(std::string_view text, std::size_t at) {
    int value = 0;
    // The length is tested for each digit, so a group cut off by the end of the text gives -1
    // instead of a read past it. The casts to unsigned char are needed because the character
    // functions are undefined for negative values, which bytes above 127 can be.
    for (std::size_t digit = at; digit < at + 2; ++digit) {
        if (digit >= text.size() || std::isxdigit(static_cast<unsigned char>(text[digit])) == 0) {
            return -1;
        }
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[digit])));
        // In lower case the letters sort after '9', so one comparison tells the two kinds apart:
        // "1F" gives 1, then 1 * 16 + 15 = 31.
        value = value * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return value;
}

/// The code of the group at `at`, a dollar sign (or two) and two hexadecimal digits, and where the group ends; -1 for
/// none.
int ReadGroup(std::string_view text, std::size_t& at) {
    // From 0, "$1F" moves `at` to 3 and "$$1F" moves it to 4. On failure `at` stays on the dollar
    // sign, so the caller must stop there or step on itself.
    std::size_t digits = at + 1;
    if (digits < text.size() && text[digits] == '$') {
        ++digits;
    }
    const int code = HexPair(text, digits);
    if (code >= 0) {
        at = digits + 2;
    }
    return code;
}

/// The first fault of a message's codes, with the codes that it gives in order; empty when it has none.
std::string CodeProblem(std::string_view text, std::vector<int>& codes) {
    // The loop header has no step: plain text advances by one byte, and ReadGroup moves `at` past
    // a group.
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '$') {
            ++at;
            continue;
        }
        // ReadGroup moves `at`, so the start is kept for the error text, which quotes three
        // characters from here.
        const std::size_t group = at;
        const int code = ReadGroup(text, at);
        if (code < BattleTextCode::kFirstCode || code > BattleTextCode::kLastCode) {
            return fmt::format("'{}' is no control code", text.substr(group, 3));
        }
        // The argument is a group too, and the ReadGroup in this condition consumes it. It
        // therefore is not added to `codes` and its value is not held to the code range. The
        // length test must come first, since a code may be the last thing in the text.
        if (BattleTextCode::TakesArgument(code) && (at >= text.size() || text[at] != '$' || ReadGroup(text, at) < 0)) {
            return fmt::format("${:02X} lacks its argument", code);
        }
        codes.push_back(code);
    }
    return {};
}

}  // namespace

std::vector<std::string> BattleState::ReadTextLines(std::string_view file, const std::optional<Bytes>& bytes,
                                                    bool messages) {
    // Only an absent file is refused here; an empty one goes on, yields no lines and is left to
    // the line count below.
    if (!bytes) {
        throw DataError(fmt::format("the army battles' text '{}' does not ship with the game", file));
    }
    std::vector<std::string> lines;
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    while (!text.empty()) {
        // Without a further newline, find gives npos and the minimum takes the rest of the text as
        // the last line. "a\r\nb" gives "a" and "b", and a newline at the very end adds no empty
        // line.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    // It throws, so nothing after a call to it runs and the caller gets either a full set of lines
    // or none.
    const auto refuse = [file](std::string_view problem) { throw DataError(fmt::format("{}: {}", file, problem)); };
    const int needed = messages ? BattleTextCode::kMinimumMessages : BattleTextCode::kSideNameLines;
    if (std::ssize(lines) < needed) {
        refuse(fmt::format("it holds {} lines, not the {} that the battles read", lines.size(), needed));
    }
    // The `messages` test sits in the loop condition, so a file of names skips the code checks
    // altogether.
    for (std::size_t line = 0; messages && line < lines.size(); ++line) {
        std::vector<int> codes;
        if (const std::string problem = CodeProblem(lines[line], codes); !problem.empty()) {
            refuse(fmt::format("message {}: {}", line, problem));
        }
        // The emptiness test guards back(). What counts is the last code, not the last character:
        // plain text after it is accepted.
        if (static_cast<int>(line) == BattleTextCode::kInformationPage &&
            (codes.empty() || codes.back() != BattleTextCode::kWaitQuietly ||
             std::ranges::find(codes, BattleTextCode::kWaitWithArrow) != codes.end())) {
            refuse(
                fmt::format("message {}, the information page, must end by waiting with ${:02X} and never wait "
                            "with ${:02X}",
                            line, BattleTextCode::kWaitQuietly, BattleTextCode::kWaitWithArrow));
        }
    }
    return lines;
}

namespace {

constexpr std::array<std::string_view, 2> kFreeCompanyNames{"遊撃隊", "Free Company"};
// Capacities in bytes, not limits: a longer text still fits, at the cost of an allocation.
constexpr std::size_t kLineCapacity = 128;
constexpr std::size_t kTextCapacity = 512;

}  // namespace

// ---- Loading.

void BattleState::PrepareScriptAndTexts() {
    BuildOpcodeTable();
    for (std::size_t line = 0; line < lineButtonNames.size(); ++line) {
        lineButtonNames[line] = battle_panel::kLineButtons[line];
    }
    // The loop runs over the destination, so sideNames may have no more elements than the two
    // names above.
    for (std::size_t language = 0; language < sideNames.size(); ++language) {
        sideNames[language] = kFreeCompanyNames[language];
    }
    // Room enough that typing a message allocates nothing in the frames of a battle.
    for (BattleMessageWindow& window : messageWindows) {
        for (std::string& line : window.lines) {
            line.reserve(kLineCapacity);
        }
    }
    messageText.reserve(kTextCapacity);
    insertText.reserve(kLineCapacity);
    for (TextFrame& frame : textFrames) {
        frame.text.reserve(kTextCapacity);
    }
    LoadMessageLines();
}

void BattleState::LoadMessageLines() {
    // Language 0 takes the first file of each pair and every other value the second, so the index
    // stays 0 or 1 for any language.
    const int file = GetTextLanguage() == 0 ? 0 : 1;
    const std::string_view messages = BattleTextCode::kMessageFiles[static_cast<std::size_t>(file)];
    const std::string_view names = BattleTextCode::kSideNameFiles[static_cast<std::size_t>(file)];
    // Either call may throw. If the names fail, messageLines already holds the new texts while
    // leaderNames keeps its old ones.
    messageLines = ReadTextLines(messages, FileUtil::ReadBytes(messages), true);
    leaderNames = ReadTextLines(names, FileUtil::ReadBytes(names), false);
}

// ---- Sequences.

void BattleState::StartMessageSequence(std::span<const std::uint8_t> sequence) {
    // This only rewinds the state; StepMessageSequence does the playing. The texts already in the
    // window stay until a byte of the sequence clears them.
    messageSequence = sequence;
    messageSequencePos = 0;
    messageSequenceActive = 1;
    windowLine = 0;
    cursorVisible = false;
    selectedLine = 0;
    waitArrowShown = false;
    if ((battleFlags & 1) != 0) {
        countdownTurns = 2;
    }
}

void BattleState::StartSequence(int message, int bank) {
    // The id must be settled before the sequence runs, because its show byte carries no message
    // number. The marker stands for no text of its own: it is replaced by the entry for the
    // current action of side B if bit 0 of battleFlags is set, otherwise of side A.
    messageId = message;
    if (message == kChainMessageMarker) {
        const int action = SideOf((battleFlags & 1) != 0 ? RuleSide::B : RuleSide::A).action;
        messageId = BattleTables::GetU16(1, action);
    }
    const BattleTableData& tables = BattleTables::Data();
    // Any bank but 1 means bank 0. Both arms are made spans so that the conditional has a single
    // type.
    StartMessageSequence(bank == 1 ? std::span<const std::uint8_t>(tables.bank1Sequence)
                                   : std::span<const std::uint8_t>(tables.bank0Sequence));
}

bool BattleState::IsMessageSequenceDone() const {
    return messageSequenceActive == 0;
}

void BattleState::StepMessageSequence() {
    // Besides the end byte, a skipped intro, an empty sequence and a position past the last byte
    // all end the sequence, so it needs no end byte to finish. The tests come before the switch
    // because it indexes the sequence.
    if ((battleFlags & kIntroSequenceSkipped) != 0 || messageSequence.empty() ||
        messageSequencePos >= std::ssize(messageSequence)) {
        messageSequenceActive = 0;
        return;
    }
    switch (messageSequence[static_cast<std::size_t>(messageSequencePos)]) {
        case kSeqNewLine:
            NewLine();
            break;
        case kSeqOpenWindow:
            OpenWindow0(BattleMessageWindow::kDefaultWidthClass, BattleMessageWindow::kDefaultLines);
            break;
        case kSeqClearLine:
            // Only the text goes; the line's colour and the writing position stay.
            WindowLineText(windowLine).clear();
            break;
        case kSeqItemList:
            ShowItemList();
            break;
        case kSeqShowMessage:
            ShowMessage();
            break;
        case kSeqCloseWindow:
            CloseWindow0();
            break;
        case kSeqTitle:
            ShowTitle(SideOf(RuleSide::A).record.layoutId);
            break;
        case kSeqEnd:
            messageSequenceActive = 0;
            break;
        // These bytes have no effect but are stepped over, unlike the unknown ones below.
        case 2:
        case 3:
        case 8:
            break;
        default:
            // Any other byte holds the sequence where it stands.
            shownMessageId = messageId;
            // Returning skips the advance, so the same byte is read on the next call and
            // IsMessageSequenceDone stays false until the intro flag is set or another sequence
            // takes over.
            return;
    }
    ++messageSequencePos;
    shownMessageId = messageId;
}

// ---- Windows.

std::string& BattleState::WindowLineText(int line) {
    return At(messageWindows[0].lines, line);
}

void BattleState::ConfigureWindow(int index, int style, int widthClass, int lines) {
    BattleMessageWindow& window = At(messageWindows, index);
    // The width class, line count and current line are shared by all windows, so configuring
    // another window also moves the line on which window 0 is written.
    windowWidthClass = widthClass;
    windowLineCount = lines;
    windowLine = 0;
    for (std::string& text : window.lines) {
        text.clear();
    }
    window.lineColors.fill(kTextColor);
    window.y = kWindowTop;
    // Width class 10 with 3 lines gives a width of 408, a height of 120 and, centred on 480, an x
    // of 276.
    window.width = widthClass * kWidthUnit + 8;
    window.height = lines * kLineHeight;
    window.x = kWindowCentreX - window.width / 2;
    windowShown = false;
    window.frameStyle = style;
    window.frameShown = windowShown;
}

void BattleState::OpenWindow0(int widthClass, int lines) {
    ConfigureWindow(0, messageWindows[0].frameStyle, widthClass, lines);
    // This has to follow ConfigureWindow, which leaves the window hidden.
    windowShown = true;
    messageWindows[0].frameShown = true;
    windowMode = kWindowShownMode;
}

void BattleState::CloseWindow0() {
    // The texts and the size are left as they are; ConfigureWindow clears the lines at the next
    // opening.
    RemoveLineButtons();
    scrollOffset = 0;
    windowShown = false;
    messageWindows[0].frameShown = false;
    windowMode = kWindowShownMode;
}

void BattleState::NewLine() {
    // On the last line the position stays put, so further text replaces that line instead of
    // running out of the array.
    windowLine = std::min(windowLine + 1, BattleMessageWindow::kLineCount - 1);
    WindowLineText(windowLine).clear();
}

void BattleState::SetWindowStyle(int style) {
    BattleMessageWindow& window = messageWindows[0];
    window.style = style;
    // Styles 1 and 3 give frame 1, anything above 3 gives frame 2, and the rest frame 0.
    // OpenWindow0 passes the frame on, so it outlasts a reopening.
    window.frameStyle = style == 1 || style == 3 ? 1 : style > 3 ? 2 : 0;
}

void BattleState::ShowItemList() {
    // Opening clears the lines and puts windowLine back to 0, so the entries start at the top; the
    // line count set earlier is kept.
    OpenWindow0(BattleMessageWindow::kDefaultWidthClass, windowLineCount);
    const SideRecord& record = SideOf(RuleSide::A).record;
    const CombatantRecord& first = SideOf(RuleSide::A).combatants[0];
    for (int line = 0; line < std::min(windowLineCount, kActionPlaces); ++line) {
        const int id = record.actionList[static_cast<std::size_t>(line)];
        // If no entry matches, selectedLine keeps its former value; if several do, the last one
        // wins.
        if (id == requestedAction) {
            selectedLine = line;
        }
        std::string& text = WindowLineText(windowLine);
        text += MessageTable::GetText(MessageCategory::ArmyOrder, MenuManager::IndexInIdList(id) + 1);
        int count = record.actionUses[static_cast<std::size_t>(line)];
        // With the debug option every limited order counts as having one use, so a spent one is
        // not greyed for lack of uses.
        if (DebugOverlay::AllItems && count != kUnlimitedUses) {
            count = 1;
        }
        // Only one-digit counts are written: 3 adds the sign and "3", while 12 adds nothing.
        if (count <= 9) {
            text += kCountSeparator;
            text += std::to_string(count);
        }
        textAttributes = (textAttributes & ~kStyleBits) | kNamedText;
        // A state bit of the first combatant is not enough; IsLeaderDownA must also hold for this
        // order.
        const bool blocked = (first.state & kDisabledStates) != 0 && IsLeaderDownA(id);
        if (count == 0 || blocked) {
            // The colour has to be set before NewLine moves windowLine on.
            messageWindows[0].lineColors[static_cast<std::size_t>(windowLine)] = kDisabledTextColor;
        }
        NewLine();
    }
}

}  // namespace ember
