#pragma once

#include <array>
#include <span>
#include <string_view>

/// The words of the event scripts: the markers that shape a line and every command keyword with the family that runs
/// it. The game dispatches through these rows and the content builder checks scripts against them, so a keyword that
/// is not here is refused at build time and does nothing at run time.
namespace ember::EventSyntax {

/// A script row is `label|command|text in language 0|text in language 1`.
constexpr char kCellSeparator = '|';
/// A command cell or a text cell that begins with this is a comment.
constexpr char kComment = ';';
/// `<name>` in the command cell calls the script of that name and comes back to the next line.
constexpr char kLinkOpen = '<';
constexpr char kLinkClose = '>';
/// A text cell that begins with this holds a command instead of a message.
constexpr char kTextCommand = '*';
/// Operands of most commands follow this marker, in hexadecimal: `SetWork $05$1f`.
constexpr char kHex = '$';
/// `SetVarBits <name> $+4` sets bits; any other operator character clears all but them.
constexpr char kBitSet = '+';
/// `SetWorkWord $03#1234` stores four hexadecimal digits, the low byte first; `SetWorkWord $03#<name>` the value
/// of a named constant.
constexpr char kConstantMarker = '#';
constexpr std::string_view kConstantOpener = "#<";
/// `goto @label` finds a six-letter label; `goto name` any label.
constexpr std::string_view kShortLabelPrefix = "@_";
/// `wait $a` counts hexadecimal frames; `wait end 1` waits for runner 1.
constexpr std::string_view kObjectKeyword = "obj";
/// `move party 1,down,2`: the figure that shows the member of party slot 1.
constexpr std::string_view kPartyKeyword = "party";
/// `pass on woman` lets a figure walk through whatever is in its way, and `pass off woman` no longer.
constexpr std::string_view kHideWord = "on";
constexpr std::string_view kShowWord = "off";
/// Both balloons at once, or every figure.
constexpr std::string_view kAllObjectsWord = "both";

/// The built-in text resources that hold the script table, the field objects' scripts and the graphic names.
constexpr std::string_view kScriptResource = "scripts/events";
constexpr std::string_view kObjectScriptResource = "scripts/objects";
constexpr std::string_view kGraphicNameResource = "scripts/graphics";
/// The credits of each language, rows of `number<TAB>text`; a text that begins with '$' is a heading.
constexpr std::array<std::string_view, 2> kStaffRollResources{"credits/staff_roll_ja", "credits/staff_roll_en"};

/// Followed by a map's file name, the label of the script that runs when the party arrives there. Its label row
/// must stay empty: a change of map that an event makes calls the script and steps past that row.
constexpr std::string_view kEntryScriptPrefix = "enter_";

/// Rows 0 and 1 of the table are headers; the builder writes comments there and `end` on row 2, so that an engine
/// that steps before any event has started finds an end at once.
constexpr int kHeaderRows = 2;

/// The command tables, in the order in which they are asked. A keyword belongs to the first that lists it.
enum class CommandFamily {
    Main = 0,         ///< Ending, jumping, waiting, variables and one-line conditions.
    Flow = 1,         ///< Message windows, speakers, choices and text conditions.
    Actor = 2,        ///< The party and money.
    BattleSetup = 3,  ///< Battles that a script starts.
    Sound = 4,        ///< Music and sound effects.
    Field = 5,        ///< Map changes and the screen.
    Menu = 6,         ///< Menu screens opened from a script.
    Item = 7,         ///< Items, points, numbers and input.
};

/// The menu family's cases: the list times the stride, plus the keyword's place in its list.
namespace MenuCommand {
constexpr int kListStride = 100;
constexpr int kPrompt = 0;         ///< `OpenPrompt72`.
constexpr int kShops = 1;          ///< `OpenShop1` ... `OpenShop37`, without 27-32.
constexpr int kCatalogs = 2;       ///< `OpenCatalog1` ... `OpenCatalog16`.
constexpr int kPrompt67 = 3;       ///< `OpenPrompt67`.
constexpr int kListedBattles = 4;  ///< `ListedBattle0` ... `ListedBattle25`.
constexpr int kManagement = 5;     ///< `StartManagement0` ... `StartManagement20`, without 4, 7 and 15.
}  // namespace MenuCommand

struct KeywordRow {
    std::string_view keyword;
    CommandFamily family;
    int command;  ///< The case within its family; several keywords may share one.
};

/// Every keyword, grouped by family in the order of asking.
std::span<const KeywordRow> Keywords();
/// The row of a keyword, compared exactly; null when no family knows it.
const KeywordRow* FindKeyword(std::string_view keyword);

/// Whether the keyword tests something and passes over the next line when the test fails. That line must be a
/// command or a link, never a comment.
bool IsConditional(std::string_view keyword);
/// Whether the keyword leaves the line for good: the last line of every script must be one of these.
bool EndsPath(std::string_view keyword);
/// Whether the keyword's operands name progress variables in brackets, as in `SetVar $<met_elder>$1`.
bool NamesVariables(std::string_view keyword);

/// The mode words of `wait` that are not frame counts.
constexpr std::string_view kWaitEnd = "end";
constexpr std::string_view kWaitRest = "rest";
constexpr std::string_view kWaitMove = "move";

/// The variables that the text conditions test; one holds when its value is 12.
constexpr std::array<std::string_view, 8> kConditionVariables{
    "heard_elder", "heard_keeper", "heard_merchant", "heard_guard", "met_bram", "met_liss", "met_corin", "met_maren"};
constexpr int kConditionHolds = 12;

/// Names of the music that a keyword of its own plays, with the piece's number.
struct MusicName {
    std::string_view name;
    int number;
    bool leaderTheme = false;  ///< The number goes up by the leader's character number.
};
/// The sound family runs music word i as case kFirstMusicWordCommand + i.
constexpr int kFirstMusicWordCommand = 100;
std::span<const MusicName> MusicNames();

/// A keyword of its own that plays a sound effect: `kSoundWordPrefix` and the number.
struct SoundWord {
    std::string_view word;
    std::string_view sound;  ///< Three digits; empty plays nothing.
};
/// The sound family runs sound word i as case kFirstSoundWordCommand + i.
constexpr int kFirstSoundWordCommand = 200;
constexpr std::string_view kSoundWordPrefix = "system_";
std::span<const SoundWord> SoundWords();

}  // namespace ember::EventSyntax
