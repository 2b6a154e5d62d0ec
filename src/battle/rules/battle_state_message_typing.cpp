// What the battle says, typed: its messages and nested texts, the names and numbers that they insert, and the control
// codes that wait, scroll, style and sound as the text goes.

#include <fmt/format.h>

#include <algorithm>

#include "battle/rules/battle_sound.h"
#include "battle/rules/battle_state.h"
#include "battle/rules/battle_text_codes.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/progress/progress_record.h"
#include "menu/menu_manager.h"
#include "render/screen_manager.h"
#include "sound/audio_manager.h"
#include "text/sources/message_category.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

// Text control codes.
enum TextCode : int {
    // Each value is what the two hexadecimal digits after a dollar sign give, so "$2E" in a
    // message ends it.
    kCodeNewLine = 0x24,
    kCodeWait = 0x25,
    kCodeStyle = 0x26,
    kCodeActingSideName = 0x27,
    kCodeFightingCount = 0x28,
    kCodeRemovedCount = 0x29,
    kCodeExitedCount = 0x2A,
    kCodeTitle = 0x2B,
    kCodeOrderName = 0x2C,
    kCodePageScroll = 0x2D,
    kCodeEnd = 0x2E,
    kCodePageClear = 0x2F,
    kCodeEndWithoutExits = 0x30,
    kCodeCount = 0x31,
    kCodeMusic = 0x32,
    kCodeNothing = 0x33,
    kCodeStopMusic = 0x34,
    kCodeStopMusic2 = 0x35,
    kCodeSound = 0x36,
    kCodeWaitArrow = 0x37,
    kCodeRewardName = 0x38,
    kCodeSideName = 0x39,
    kCodeWaitHalf = 0x3A,
    kCodeChime = 0x3B,
    kCodeSideNameAs = 0x3C,
    kCodeStopMusic3 = 0x3D,
    kCodeTallStyle = 0x3E,
    kCodeSkipArgument = 0x3F,
    kCodeWideStyle = 0x40,
    kCodeCountdown = 0x41,
    kCodeActingOrderName = 0x42,
    kCodeRegisterProduct = 0x43,
    kCodeRegisterValue = 0x44,
    kCodeWaitQuiet = 0x45,
    kCodeRankTitle = 0x46,
    kCodeTimeLiteral = 0x47,
};

using BattleTextCode::TakesArgument;

constexpr int kCodeLength = 3;       ///< A dollar sign and two hexadecimal digits.
constexpr int kInsertedName = 0x10;  ///< Text attribute of an inserted side name; a full-width space ends it.
constexpr int kTitleText = 4;        ///< Text style of a rank title.
constexpr int kLiteralText = 0x100;  ///< Text attribute of an inserted name: its dollar signs are plain text.
constexpr int kMaxTextFrames = 2;
constexpr int kInfoPageMessage = 235;
constexpr int kScrollStep = -20;
constexpr int kScrollEnd = -39;
constexpr int kWideWidthClass = 14;
constexpr int kTallLines = 7;
constexpr int kTitleIdOfLayout30 = 6;
constexpr int kFirstFormationReward = 96;
constexpr int kRewardTitleOffset = 95;
constexpr int kChimeSound = 64;
/// Counts stand in running text, so they take no room for digits that they lack.
constexpr int kCountDigits = 1;
// Turns an ASCII digit into its full-width form: '0' is 0x30, and 0x30 + 0xFEE0 is U+FF10.
constexpr int kFullWidthOffset = 0xFEE0;
constexpr char32_t kFullWidthSpace = U'\u3000';

/// Literals of the battle's texts.
constexpr std::string_view kCombiningMarks[] = {"\u3099", "\u309A"};
constexpr std::string_view kWidthPlaceholder = "MMMMMMMM";
constexpr std::string_view kTimeLiteral = "x";
constexpr std::string_view kNameSpace = "\u3000";        ///< Would end an inserted name early ...
constexpr std::string_view kNameSpaceReplacement = " ";  ///< ... so it becomes a plain space.

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

/// Bytes of the UTF-8 sequence that begins with this byte.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    // A continuation byte or an impossible lead counts as one byte, so that a walk through
    // malformed text still moves on.
    return 1;
}

void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (c >> 6)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (c >> 12)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (c >> 18)));
        text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

// ---- Messages and nested texts.

void BattleState::ShowMessage() {
    if (messageId == kNoMessage) {
        return;
    }
    // A message that the text lacks shows nothing.
    StartText(HasIndex(messageLines, messageId) ? messageLines[static_cast<std::size_t>(messageId)] : std::string());
    textOffset = 0;
    framesPerChar = 1;
    workValue = 8448;
    textAttributes &= ~kStyleBits;
    messageTextActive = 1;
    frameCounter = 0;
}

// Opens a text on top of the one being typed. textFrames[0] describes the current text and
// textFrames[1] the one it interrupted, to which EndText goes back. A third text is dropped, not
// queued, and the one being typed goes on unchanged.
void BattleState::StartText(std::string_view text, int attributes) {
    if (textFrameDepth >= kMaxTextFrames) {
        return;  // Texts nest two deep at most; a deeper one is left out.
    }
    TextFrame& first = textFrames[0];
    // textPos has moved on while the frame kept its starting position, so the frame is brought up
    // to date before it is shifted. An outer text stopped at 12 is stored with 12 and goes on from
    // there.
    if (first.position != textPos) {
        first = {messageText, textPos, textLength, textAttributes};
    }
    for (int k = textFrameDepth; k > 0; --k) {
        if (k < kMaxTextFrames) {
            textFrames[static_cast<std::size_t>(k)] = textFrames[static_cast<std::size_t>(k - 1)];
        }
    }
    messageText.assign(text);
    textPos = 0;
    textLength = static_cast<int>(messageText.size());
    textAttributes = attributes;
    first = {messageText, 0, textLength, attributes};
    ++textFrameDepth;
    messageTextActive = 1;
    // A name or title typed inside a page is measured as part of the page, never in its place.
    if (textLanguage != 0 && textFrameDepth == 1) {
        textWidth = MeasureTextWidth(messageText);
    }
}

void BattleState::EndText() {
    // The last frame keeps its old contents, so after the outermost text ends messageText may
    // still hold something; textFrameDepth tells whether a text is open.
    for (int k = 0; k + 1 < kMaxTextFrames; ++k) {
        textFrames[static_cast<std::size_t>(k)] = textFrames[static_cast<std::size_t>(k + 1)];
    }
    const TextFrame& first = textFrames[0];
    messageText = first.text;
    textPos = first.position;
    textLength = first.length;
    textAttributes = first.attributes;
    textFrameDepth = std::max(textFrameDepth - 1, 0);
    if (textFrameDepth == 0) {
        messageTextActive = 0;
    }
}

// The name becomes a nested text, typed character by character like the rest. Full-width spaces
// are replaced first, since with kInsertedName NextTextChar would stop at one and drop the rest of
// the name. With two texts already open the name is left out.
void BattleState::InsertName(std::string name, int attributes) {
    for (std::size_t at = name.find(kNameSpace); at != std::string::npos; at = name.find(kNameSpace, at)) {
        name.replace(at, kNameSpace.size(), kNameSpaceReplacement);
    }
    insertText = std::move(name);
    StartText(insertText, attributes | kLiteralText);
}

void BattleState::ShowTitle(int layout) {
    // Layout 0 gives text 1 and layout 5 gives text 6, which layout 30 shares.
    const int id = layout == 30 ? kTitleIdOfLayout30 : layout + 1;
    workValue = 8448;
    StartText(MessageTable::GetText(MessageCategory::ArmyFormation, id), kNamedText);
}

void BattleState::ShowItemName(int actionId) {
    workValue = 8448;
    StartText(MessageTable::GetText(MessageCategory::ArmyOrder, MenuManager::IndexInIdList(actionId) + 1), kNamedText);
}

// Tries three sources in order: for kinds 4 and 5 the party's name set into its template, for
// kNoLeader a fixed name by language, and for the rest leaderNames by kind. An empty party name
// falls through to the other two, and a kind that leaderNames lacks gives an empty string.
std::string BattleState::SideName(RuleSide side) const {
    const int kind = SideOf(side).record.kind;
    const int language = textLanguage == 0 ? 0 : 1;
    // The party's army goes by the party's name as an army's: "the leader of Cor's Company", never "of Cor".
    const std::string& partyName = GameMain::Progress()._heroName;
    if (BattleTables::IsKind4Or5(kind) && !partyName.empty()) {
        std::string name = HasIndex(leaderNames, BattleTextCode::kPartyArmyName)
                               ? leaderNames[static_cast<std::size_t>(BattleTextCode::kPartyArmyName)]
                               : std::string();
        const std::size_t at = name.find("{}");
        return at == std::string::npos ? partyName : name.replace(at, 2, partyName);
    }
    if (kind == kNoLeader) {
        return sideNames[static_cast<std::size_t>(language)];
    }
    return HasIndex(leaderNames, kind) ? leaderNames[static_cast<std::size_t>(kind)] : std::string();
}

std::string BattleState::FormatNumber(int value, int digits) const {
    const std::string plain = fmt::format("{:0{}d}", std::max(value, 0), digits);
    std::string text;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // Zeros before the first other digit turn into spaces, but the last digit stays: 7 in
        // three digits is two spaces and a 7, and 0 is two spaces and a 0. The middle zero of 105
        // is kept, as the first other digit lies before it.
        const bool leadingZero = plain[i] == '0' && i + 1 < plain.size() && plain.find_first_not_of('0') > i;
        if (textLanguage == 0) {
            AppendUtf8(text, leadingZero ? kFullWidthSpace : static_cast<char32_t>(plain[i] + kFullWidthOffset));
        } else {
            text.push_back(leadingZero ? ' ' : plain[i]);
        }
    }
    return text;
}

void BattleState::AppendToLine(std::string_view text) {
    WindowLineText(windowLine) += text;
}

// Walks the text much as the typing does, but only collects: each line or page break ends a
// stretch, and the widest stretch, with 16 added, is the result. Side names are measured as they
// stand, other insertions by the placeholder, because their real text is not looked up here.
int BattleState::MeasureTextWidth(std::string_view text) const {
    int widest = 0;
    std::string collected;
    const auto measure = [&] {
        widest = std::max(widest, static_cast<int>(ScreenManager::MeasureTextFitted(collected)) + 16);
        collected.clear();
    };
    for (std::size_t at = 0; at < text.size();) {
        const int code = ReadCodeAt(text, static_cast<int>(at));
        if (code < 0) {
            const auto length = static_cast<std::size_t>(SequenceLength(static_cast<unsigned char>(text[at])));
            collected.append(text.substr(at, length));
            at += length;
            continue;
        }
        const int position = static_cast<int>(at);
        int length = CodeLengthAt(text, position);
        // An argument is written as a code of its own: for a code that takes one, "$39$01" is read
        // as code 0x39 with argument 1, and all six bytes are skipped.
        const int argument = TakesArgument(code) ? ReadCodeAt(text, position + length) : -1;
        if (argument >= 0) {
            length += CodeLengthAt(text, position + length);
        }
        at += static_cast<std::size_t>(length);
        switch (code) {
            case kCodeSideName:
            case kCodeSideNameAs:
                collected += SideName(argument % 2 == 0 ? RuleSide::B : RuleSide::A);
                break;
            case kCodeActingSideName:
                // A long name such as "Gravel Pass Raiders" is wider than the stand-in, and was cut off.
                collected += SideName((battleFlags & 1) != 0 ? RuleSide::B : RuleSide::A);
                break;
            case kCodeFightingCount:
            case kCodeRemovedCount:
            case kCodeExitedCount:
            case kCodeTitle:
            case kCodeOrderName:
            case kCodeEndWithoutExits:
            case kCodeCount:
            case kCodeRewardName:
            case kCodeActingOrderName:
            case kCodeRegisterProduct:
            case kCodeRegisterValue:
            case kCodeRankTitle:
                collected += kWidthPlaceholder;
                break;
            case kCodeNewLine:
            case kCodeStyle:
            case kCodePageScroll:
            case kCodeEnd:
            case kCodePageClear:
                measure();
                break;
            default:
                break;
        }
    }
    measure();
    return widest;
}

// ---- Typing.

int BattleState::ReadCodeAt(std::string_view text, int position) {
    // A dollar sign and two hexadecimal digits; a doubled dollar sign reads as one. Anything else is plain text.
    const auto at = static_cast<std::size_t>(position);
    if (position < 0 || at >= text.size() || text[at] != '$') {
        return -1;
    }
    // "$$2E" reads as 0x2E, like "$2E", but is four bytes long.
    const std::size_t digits = at + 1 < text.size() && text[at + 1] == '$' ? at + 2 : at + 1;
    if (digits + 1 >= text.size()) {
        return -1;
    }
    const int high = HexDigit(text[digits]);
    const int low = HexDigit(text[digits + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Valid only where ReadCodeAt has found a code: it checks nothing but the doubled dollar sign, and
// gives 3 or 4.
int BattleState::CodeLengthAt(std::string_view text, int position) {
    const auto at = static_cast<std::size_t>(position);
    return kCodeLength + (at + 1 < text.size() && text[at + 1] == '$' ? 1 : 0);
}

bool BattleState::IsLiteralText() const {
    return (textAttributes & kLiteralText) != 0;
}

// Moves to the next character to type, running the codes on the way. It ends in one of three ways:
// walkCount 0 with charIndex on the character and textPos past it, a positive textWait when a code
// holds the text, or walkCount 1 when the text is over.
void BattleState::NextTextChar() {
    // Codes that neither wait nor end the text run one after the other; the text's length bounds how many.
    for (int steps = 0; steps <= textLength; ++steps) {
        if (textPos >= textLength) {
            walkCount = 1;
            return;
        }
        walkCount = 0;
        // Taken anew in each pass, because a code may have put a nested text into messageText.
        const std::string_view text = messageText;
        const auto at = static_cast<std::size_t>(textPos);
        const int code = IsLiteralText() ? -1 : ReadCodeAt(text, textPos);
        if (code < 0) {
            const int length = SequenceLength(static_cast<unsigned char>(text[at]));
            if ((textAttributes & kInsertedName) != 0 && text.substr(at).starts_with(kNameSpace)) {
                walkCount = 1;
                return;
            }
            charIndex = textPos;
            textPos = std::min(textPos + length, textLength);
            return;
        }
        RunTextCode(code);
        // A code that sets neither costs no frame of its own, and the walk goes on in the same
        // call.
        if (textWait > 0 || walkCount != 0) {
            return;
        }
    }
    walkCount = 1;
}

void BattleState::AppendTextChar() {
    const auto at = static_cast<std::size_t>(charIndex);
    if (at >= messageText.size()) {
        return;
    }
    const auto length = static_cast<std::size_t>(SequenceLength(static_cast<unsigned char>(messageText[at])));
    AppendToLine(std::string_view(messageText).substr(at, length));
    const std::string_view next = std::string_view(messageText).substr(std::min(at + length, messageText.size()));
    // A combining mark joins the character before it in the same step, and textPos skips it so
    // that it is not typed again on its own. The view is not moved on after a match, so at most
    // one mark joins.
    for (const std::string_view mark : kCombiningMarks) {
        if (next.starts_with(mark)) {
            AppendToLine(mark);
            textPos += static_cast<int>(mark.size());
        }
    }
}

// One step of the typing: count out the wait, fetch a character through NextTextChar, append it,
// and close the text at its end. After a nested text closes, the outer one is back in place and
// the next call carries on from there.
void BattleState::UpdateMessageText() {
    if (textWait <= 0) {
        // With framesPerChar at 1, one call counts and the next types, so a character comes every
        // second call. Held input drops the pause unless bit 0 of skipTextWait is set.
        if (frameCounter < framesPerChar) {
            ++frameCounter;
            if ((skipTextWait & 1) != 0 || !IsAnyInputHeld()) {
                return;
            }
            textWait = 0;
        }
        frameCounter = 0;
    } else {
        --textWait;
        if ((skipTextWait & 1) != 0 || !IsAnyInputHeld()) {
            return;
        }
        textWait = 0;
    }
    NextTextChar();
    if (textWait > 0) {
        return;
    }
    while (walkCount == 0) {
        AppendTextChar();
        if (textPos >= textLength) {
            break;
        }
        // An ordinary message leaves after one character. The information page goes on until a
        // code waits or the text ends.
        if (messageId != kInfoPageMessage && messageTextActive == 1) {
            return;
        }
        NextTextChar();
        if (textWait > 0) {
            return;
        }
    }
    EndText();
    if (textFrameDepth < 1) {
        messageTextActive = 0;
    }
}

bool BattleState::IsAtWaitCode() const {
    const int code = IsLiteralText() ? -1 : ReadCodeAt(messageText, textPos);
    return code == kCodeWaitArrow || code == kCodeWaitQuiet;
}

// Holds the text at a wait code. Until input is held textPos stays on the code, so NextTextChar
// meets it again after the short wait. The length is added only when the player answers, and
// textWait is then left alone so that the walk goes on at once.
void BattleState::WaitForPlayer(bool arrow, int length) {
    // On the information page no input passes the code: ClosePageOnCancel ends the page instead,
    // so input is not tested here.
    if (holdState == kHoldInfoPage) {
        textWait = 1;
        return;
    }
    if (IsAnyInputHeld()) {
        PlayPageSound();
        waitArrowShown = false;
        textPos += length;
        return;
    }
    const BattleMessageWindow& window = messageWindows[0];
    waitArrowShown = arrow;
    waitArrowX = window.x + window.width - 40;
    waitArrowY = window.y + window.height + 24;
    textWait = 1;
}

BattleSide& BattleState::ActingSide() {
    return SideOf((battleFlags & 1) != 0 ? RuleSide::B : RuleSide::A);
}

void BattleState::RunTextCode(int code) {
    // This view looks into messageText, which a nested text replaces, so it must not be read once
    // the switch has begun.
    const std::string_view text = messageText;
    int length = CodeLengthAt(text, textPos);
    int argument = 0;
    if (TakesArgument(code)) {
        argument = std::max(ReadCodeAt(text, textPos + length), 0);
        length += ReadCodeAt(text, textPos + length) >= 0 ? CodeLengthAt(text, textPos + length) : 0;
    }
    if (code == kCodeWaitArrow || code == kCodeWaitQuiet) {
        WaitForPlayer(code == kCodeWaitArrow, length);
        return;
    }
    if ((code == kCodePageScroll || code == kCodePageClear) && !AdvancePage(code == kCodePageScroll)) {
        return;  // The code runs again in a later frame.
    }
    // Step over the code before running it: StartText stores textPos as the place to come back to,
    // and a name code left there would insert its name again and again.
    textPos += length;
    BattleSide& acting = ActingSide();
    switch (code) {
        case kCodeNewLine:
            NewLine();
            break;
        case kCodeWait:
        case kCodeWaitHalf:
            // An argument of 20 waits 5 and one of 8 waits 2; small ones, 0 included, wait 1.
            textWait = std::max(std::max(argument / 2, 1) / 2, 1);
            break;
        case kCodeStyle:
            SetWindowStyle(argument);
            OpenWindow0(BattleMessageWindow::kDefaultWidthClass, BattleMessageWindow::kDefaultLines);
            break;
        case kCodeActingSideName:
            InsertName(SideName(acting.id), kInsertedName);
            // Stops the walk here, so the name starts in a later call rather than in this one.
            textWait = 1;
            break;
        case kCodeFightingCount:
            AppendToLine(FormatNumber(acting.liveCount - acting.tally.exited - acting.tally.passedFront, kCountDigits));
            break;
        case kCodeRemovedCount:
            AppendToLine(FormatNumber(acting.tally.removed, kCountDigits));
            break;
        case kCodeExitedCount:
            AppendToLine(FormatNumber(acting.tally.exited, kCountDigits));
            break;
        case kCodeTitle:
            // Any nonzero argument means side A here, while the side name codes go by odd and
            // even: 2 is side A here and side B there.
            ShowTitle(SideOf(argument != 0 ? RuleSide::A : RuleSide::B).record.layoutId);
            break;
        case kCodeOrderName:
            ShowItemName(SideOf(argument != 0 ? RuleSide::A : RuleSide::B).action);
            break;
        case kCodeEnd:
            walkCount = 1;
            break;
        case kCodeEndWithoutExits:
            // Text after this code is typed only when someone of the acting side has left by the
            // exit line.
            if (acting.tally.exited == 0) {
                walkCount = 1;
            }
            break;
        case kCodeCount:
            AppendToLine(FormatNumber(CountForCode(argument), kCountDigits));
            break;
        case kCodeMusic:
            PlayMusic(argument + 1);
            break;
        case kCodeStopMusic:
        case kCodeStopMusic2:
        case kCodeStopMusic3:
            AudioManager::StopBgm();
            break;
        case kCodeSound:
            BattleSound::Play(argument);
            break;
        case kCodeRewardName:
            // Formation names start at 96, which gives formation text 1; 95 is the last value read
            // as an order and gives order text 96.
            AppendToLine(nameId >= kFirstFormationReward
                             ? MessageTable::GetText(MessageCategory::ArmyFormation, nameId - kRewardTitleOffset)
                             : MessageTable::GetText(MessageCategory::ArmyOrder, nameId + 1));
            break;
        case kCodeSideName:
            InsertName(SideName(argument % 2 == 0 ? RuleSide::B : RuleSide::A), 0);
            textWait = 1;
            break;
        case kCodeChime:
            BattleSound::Play(kChimeSound);
            textWait = 1;
            break;
        case kCodeSideNameAs:
            InsertName(SideName(argument % 2 == 0 ? RuleSide::B : RuleSide::A), kInsertedName);
            textWait = 1;
            break;
        case kCodeTallStyle:
            SetWindowStyle(argument);
            OpenWindow0(BattleMessageWindow::kDefaultWidthClass, kTallLines);
            break;
        case kCodeWideStyle:
            SetWindowStyle(argument);
            windowWidthClass = kWideWidthClass;
            OpenWindow0(kWideWidthClass, BattleMessageWindow::kDefaultLines);
            break;
        case kCodeCountdown:
            AppendToLine(FormatNumber(acting.delayedCountdown + 1, 1));
            break;
        case kCodeActingOrderName:
            ShowItemName(acting.action);
            break;
        case kCodeRegisterProduct:
            AppendToLine(FormatNumber(battleRegisters[21] * battleRegisters[22], kCountDigits));
            break;
        case kCodeRegisterValue:
            AppendToLine(FormatNumber(battleRegisters[20], kCountDigits));
            break;
        case kCodeRankTitle:
            ShowRankTitle();
            break;
        case kCodeTimeLiteral:
            AppendToLine(kTimeLiteral);
            AppendToLine(FormatNumber(60, 2));
            break;
        default:
            break;
    }
}

// Selectors 0 and 1 count from liveCount, 2 and 3 from recordCount, with side B on the even ones.
// Those past the front are taken off but those who exited are not, unlike in kCodeFightingCount.
int BattleState::CountForCode(int selector) const {
    const BattleSide& a = SideOf(RuleSide::A);
    const BattleSide& b = SideOf(RuleSide::B);
    switch (selector) {
        case 0:
            return b.liveCount - b.tally.passedFront;
        case 1:
            return a.liveCount - a.tally.passedFront;
        case 2:
            return b.recordCount - b.tally.passedFront;
        case 3:
            return a.recordCount - a.tally.passedFront;
        default:
            return 0;
    }
}

bool BattleState::AdvancePage(bool scroll) {
    // A page code holds the text for a frame first; a scroll then moves the lines up a step a frame. It is done, and
    // the text goes on, once the lines have moved up by one or been cleared.
    textWait = 1;
    if (pageToggle == 0) {
        pageToggle = 1;
        return false;
    }
    std::array<std::string, BattleMessageWindow::kLineCount>& lines = messageWindows[0].lines;
    if (scroll) {
        // From 0 the offset goes to -20 and then to -40; only the call after that, finding it
        // below -39, moves the lines. With the held first call a scroll takes four calls, a clear
        // two.
        if (scrollOffset >= kScrollEnd) {
            scrollOffset += kScrollStep;
            return false;
        }
        lines[0].swap(lines[1]);
        lines[1].swap(lines[2]);
        lines[2].clear();
        scrollOffset = 0;
    } else {
        windowLine = 0;
        for (std::string& line : lines) {
            line.clear();
        }
    }
    pageToggle = 0;
    // Undoes the wait set on entry; otherwise RunTextCode would step over the code and the walk
    // would still stop for a call.
    textWait = 0;
    return true;
}

void BattleState::ShowRankTitle() {
    const CheckedArray<int, 8>& counters = GameMain::Progress()._battleValues8;
    int best = 0;
    for (int k = 1; k < 8; ++k) {
        // The strict comparison lets the first of equal counters win: with all eight at 0 best
        // stays 0, and title text 1 is shown.
        if (counters[k] > counters[best]) {
            best = k;
        }
    }
    StartText(MessageTable::GetText(MessageCategory::ArmyTitle, best + 1), kTitleText);
}

}  // namespace ember
