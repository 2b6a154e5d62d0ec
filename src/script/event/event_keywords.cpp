/*
 * Holds the fixed table that ties each command word to a family and a case number, and answers
 * questions about words from it and from a few short lists. A lookup goes through an index that is
 * built from the table on first use and hands out pointers into the table itself. The lists for
 * conditions, path endings and variable names are separate from the table, so a word added or
 * renamed there has to be carried over to them by hand. The music list is tied to the table by
 * position: its order has to match the case numbers of the music rows.
 */
#include "script/event/event_keywords.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace ember::EventSyntax {
namespace {

using enum CommandFamily;

// Each family's rows, with the case that runs them. Several keywords mislead; docs/scripting.md says what each does.
constexpr KeywordRow kRows[] = {
    // Main.
    {"end", Main, 0},
    {"Exit", Main, 1},
    {"Return", Main, 2},
    {"ExitEvent", Main, 3},
    {"Abort", Main, 3},
    {"goto", Main, 4},
    {"SetVar", Main, 5},
    {"CheckHexPair", Main, 6},
    {"SetVarBits", Main, 7},
    {"SetWork", Main, 8},
    {"SetWorkWord", Main, 9},
    {"FillWork", Main, 10},
    {"SetGameValue", Main, 11},
    {"GetGameValue", Main, 12},
    {"Inc", Main, 13},
    {"AddGameValue", Main, 14},
    {"Dec", Main, 15},
    {"AddWork", Main, 16},
    {"SubWork", Main, 17},
    {"MulWork", Main, 18},
    {"Nop", Main, 19},
    {"IfVarInRange", Main, 20},
    {"IfVarBits", Main, 21},
    {"IfGameValue", Main, 22},
    {"wait", Main, 23},
    {"BreakAtLink", Main, 24},
    {"IfPartyRestored", Main, 25},
    {"LogWork", Main, 26},
    {"IfThirdTime", Main, 27},
    {"IfCurrentMap", Main, 28},
    {"ShowTitleCard", Main, 29},
    {"RestartGame", Main, 30},
    {"IfByteVarBelow", Main, 31},
    {"IfMoneyAtLeast", Main, 32},
    {"GetVar", Main, 33},
    {"PutVar", Main, 34},
    {"GetByteVar", Main, 35},
    {"IfWorkEqual", Main, 36},
    {"AddByteVar", Main, 37},
    {"ClearState", Main, 40},
    {"IfSameObject", Main, 41},
    // Flow.
    {"ResetTextOverlay", Flow, 0},
    {"ClearWindows", Flow, 1},
    {"ClearWindow", Flow, 2},
    {"Speaker", Flow, 3},
    {"SwapWindow", Flow, 4},
    {"SpeakerByItem", Flow, 5},
    {"SwapWindowForOwner", Flow, 6},
    {"ToggleOwnerWindow", Flow, 7},
    {"NextWindowLine", Flow, 8},
    {"ClearActiveWindow", Flow, 9},
    {"CloseWindowsAndFade", Flow, 10},
    {"TraceOff", Flow, 12},
    {"TraceOn", Flow, 13},
    {"WindowStyle", Flow, 14},
    {"WindowPlacement1", Flow, 15},
    {"WindowPlacement2", Flow, 16},
    {"WindowPlacement3", Flow, 17},
    {"WindowOptions", Flow, 18},
    {"OverlayFrame", Flow, 20},
    {"OverlayFrame2", Flow, 21},
    {"ClearTextOverlays", Flow, 22},
    {"RefreshWindow", Flow, 23},
    {"HoldWindow", Flow, 24},
    {"WaitChoiceJump", Flow, 25},
    {"WaitChoiceCall", Flow, 26},
    {"ChoiceJump", Flow, 27},
    {"ChoiceCall", Flow, 28},
    {"ExecuteTextCell", Flow, 29},
    {"show", Flow, 30},
    {"SkipLineIfMessages", Flow, 31},
    {"SpeakerFilterA", Flow, 42},
    {"SpeakerFilterB", Flow, 43},
    {"SpeakerFilter1", Flow, 44},
    {"SpeakerFilter2", Flow, 45},
    {"SpeakerFilter3", Flow, 46},
    {"SpeakerFilter4", Flow, 47},
    {"SpeakerFilter5", Flow, 48},
    {"SpeakerFilter6", Flow, 49},
    {"SpeakerFilter7", Flow, 50},
    {"SpeakerFilter8", Flow, 51},
    {"ShowMessages", Flow, 52},
    {"ShowMessages2", Flow, 52},
    {"ShowMessages3", Flow, 52},
    {"ShowMessages4", Flow, 52},
    {"ShowMessages5", Flow, 52},
    {"ShowMessages6", Flow, 52},
    {"ShowMessages7", Flow, 52},
    {"ShowMessages8", Flow, 52},
    {"ShowMessages9", Flow, 52},
    {"ShowMessages10", Flow, 52},
    {"ShowMessages11", Flow, 52},
    {"ShowMessages12", Flow, 52},
    {"CallIfScript", Flow, 60},
    {"JumpIfScript", Flow, 61},
    {"OverlayAlpha", Flow, 62},
    {"OverlayFade", Flow, 63},
    {"OverlayFade2", Flow, 64},
    {"SetCounter", Flow, 72},
    // Actor.
    {"JoinParty", Actor, 10},
    {"move", Actor, 12},
    {"JoinPartyByWork", Actor, 16},
    {"LeavePartyByWork", Actor, 17},
    {"SetMemberSlots", Actor, 22},
    {"RemoveMemberByWork", Actor, 23},
    {"RemoveLastMember", Actor, 24},
    {"RemoveLeaderMember", Actor, 25},
    {"LeaveParty", Actor, 26},
    {"SwapMember", Actor, 28},
    {"SetMemberByItem", Actor, 30},
    {"IfAmountEquals", Actor, 34},
    {"SetValueFromWork", Actor, 49},
    {"AddValueFromWork", Actor, 50},
    {"Money", Actor, 51},
    // Sound.
    {"Music", Sound, 0},
    {"Sound", Sound, 1},
    {"SaveMusic", Sound, 2},
    {"SaveMusic2", Sound, 2},
    {"PlaySavedMusic", Sound, 3},
    {"StopAllSound", Sound, 4},
    {"Lullaby", Sound, 100},
    {"Dawn", Sound, 101},
    {"Hearth", Sound, 102},
    {"Lanterns", Sound, 103},
    {"Market", Sound, 104},
    {"Defeat", Sound, 105},
    {"Defeat2", Sound, 106},
    {"Chapel", Sound, 107},
    {"Mill", Sound, 108},
    {"Harbour", Sound, 109},
    {"LeaderTheme", Sound, 110},
    {"Ridge", Sound, 111},
    {"Bells", Sound, 112},
    {"Embers", Sound, 113},
    {"Longroad", Sound, 114},
    {"Mist", Sound, 115},
    {"Vigil", Sound, 116},
    {"Thicket", Sound, 117},
    {"Ferry", Sound, 118},
    {"Storm", Sound, 119},
    {"Storm2", Sound, 120},
    {"Ashes", Sound, 121},
    {"Beacon", Sound, 122},
    {"Quarry", Sound, 123},
    {"Frost", Sound, 124},
    {"Gale", Sound, 125},
    {"Homecoming", Sound, 126},
    // Field.
    {"GoToMap", Field, 0},
    {"ResetWindows", Field, 3},
    {"ReenterMap", Field, 12},
    {"FadeIn", Field, 19},
    {"FadeOut", Field, 20},
    {"FadeInFromWhite", Field, 24},
    {"FadeOutToWhite", Field, 25},
    {"Shake", Field, 42},
    {"StopShake", Field, 43},
    {"PanCameraDown", Field, 60},
    {"lockcamera", Field, 70},
    {"ClearReturnPastLine", Field, 80},
    {"NoAction", Field, 82},
    // Item.
    {"HealParty", Item, 0},
    {"IfPoints", Item, 1},
    {"IfHasItem", Item, 2},
    {"UnequipItem", Item, 6},
    {"TakeItem", Item, 7},
    {"DiscardItem", Item, 8},
    {"UnequipMember", Item, 9},
    {"GiveItem", Item, 10},
    {"SetWorkValues", Item, 11},
    {"AddItem", Item, 12},
    {"RandomWorkValue", Item, 13},
    {"AddPoints", Item, 14},
    {"GetPoints", Item, 15},
    {"SubtractPoints", Item, 16},
    {"PayPrice", Item, 17},
    {"WaitInput", Item, 20},
    {"Ignore1", Item, 26},
    {"Ignore2", Item, 27},
    {"Ignore3", Item, 28},
};

}  // namespace

// The span looks straight into the constant table, which lives as long as the program, so callers
// may keep it or pointers to its rows.
std::span<const KeywordRow> Keywords() {
    return kRows;
}

// Words are compared with their case: `end` has a row and `End` does not. The result points into
// the constant table and stays valid; it is not the caller's to free.
const KeywordRow* FindKeyword(std::string_view keyword) {
    // Built once, on the first call, and only read afterwards. The keys are views of string
    // literals and the values point at constant rows, so nothing in the index can dangle.
    static const std::unordered_map<std::string_view, const KeywordRow*> index = [] {
        std::unordered_map<std::string_view, const KeywordRow*> map;
        for (const KeywordRow& row : kRows) {
            // The first row of a word wins, because try_emplace leaves an existing entry alone. A
            // second row with the same word would still be in the span from `Keywords` but could
            // not be found here.
            map.try_emplace(row.keyword, &row);
        }
        return map;
    }();
    const auto found = index.find(keyword);
    return found != index.end() ? found->second : nullptr;
}

// A word is conditional only if it stands in this list; an `If` at its start is not looked at.
// `SwapMember` counts although its name does not say so, while `IfAmountEquals` has a row in the
// table and gives false here.
bool IsConditional(std::string_view keyword) {
    static constexpr std::string_view kConditionals[] = {
        "IfVarInRange", "IfVarBits",      "IfGameValue",    "IfPartyRestored",  "IfThirdTime",
        "IfCurrentMap", "IfByteVarBelow", "IfMoneyAtLeast", "IfWorkEqual",      "IfSameObject",
        "IfHasItem",    "IfPoints",       "SwapMember",     "SetCharacterValue"};
    // The search gives the end of the array for a word that is not listed, so an unknown or empty
    // word counts as unconditional.
    return std::ranges::find(kConditionals, keyword) != std::end(kConditionals);
}

// Jumps count as endings as well as true ends, since control does not come back to the following
// line. `ChoiceJump` is therefore listed and `ChoiceCall` is not. A new command that leaves its
// line for good needs an entry here, or a script that ends on it is taken to run on past its last
// line.
bool EndsPath(std::string_view keyword) {
    static constexpr std::string_view kEnds[] = {"end", "Return", "Exit", "ExitEvent", "Abort", "goto", "ChoiceJump"};
    return std::ranges::find(kEnds, keyword) != std::end(kEnds);
}

// The words that work on variables by number, such as `GetByteVar` and `AddByteVar`, are not
// listed and give false. The answer concerns the word alone; whether its operand really holds a
// bracketed name is for the caller to look at.
bool NamesVariables(std::string_view keyword) {
    static constexpr std::string_view kNaming[] = {"SetVar",       "SetVarBits", "Inc",    "Dec",
                                                   "IfVarInRange", "IfVarBits",  "GetVar", "PutVar"};
    // A linear search is enough for eight short words, and the array needs no particular order.
    return std::ranges::find(kNaming, keyword) != std::end(kNaming);
}

// Position decides which case plays a piece: `Lullaby` is entry 0 and case 100, `Homecoming` is
// entry 26 and case 126. An entry put in the middle shifts the words after it away from their
// rows, so a new word goes in at the same place in both lists with the case numbers adjusted.
// `Defeat` and `Defeat2` share piece 11 but keep an entry each, because leaving one out would
// cause the same shift. `LeaderTheme` starts from 20: a leader with character number 3 gets piece
// 23.
std::span<const MusicName> MusicNames() {
    // The pieces that the music words play, in the order of their rows above.
    static constexpr MusicName kNames[] = {{"Lullaby", 0},
                                           {"Dawn", 3},
                                           {"Hearth", 7},
                                           {"Lanterns", 8},
                                           {"Market", 9},
                                           {"Defeat", 11},
                                           {"Defeat2", 11},
                                           {"Chapel", 13},
                                           {"Mill", 14},
                                           {"Harbour", 15},
                                           {"LeaderTheme", 20, true},
                                           {"Ridge", 36},
                                           {"Bells", 38},
                                           {"Embers", 40},
                                           {"Longroad", 48},
                                           {"Mist", 59},
                                           {"Vigil", 63},
                                           {"Thicket", 65},
                                           {"Ferry", 68},
                                           {"Storm", 69},
                                           {"Storm2", 69},
                                           {"Ashes", 70},
                                           {"Beacon", 71},
                                           {"Quarry", 77},
                                           {"Frost", 81},
                                           {"Gale", 86},
                                           {"Homecoming", 90}};
    // The array is static, so the returned span still points at living data after the call ends.
    return kNames;
}

}  // namespace ember::EventSyntax
