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
    {"SetCounter", Flow, 72},
};

}  // namespace

std::span<const KeywordRow> Keywords() {
    return kRows;
}

const KeywordRow* FindKeyword(std::string_view keyword) {
    static const std::unordered_map<std::string_view, const KeywordRow*> index = [] {
        std::unordered_map<std::string_view, const KeywordRow*> map;
        for (const KeywordRow& row : kRows) {
            map.try_emplace(row.keyword, &row);
        }
        return map;
    }();
    const auto found = index.find(keyword);
    return found != index.end() ? found->second : nullptr;
}

bool IsConditional(std::string_view keyword) {
    static constexpr std::string_view kConditionals[] = {
        "IfVarInRange", "IfVarBits",      "IfGameValue",    "IfPartyRestored",  "IfThirdTime",
        "IfCurrentMap", "IfByteVarBelow", "IfMoneyAtLeast", "IfWorkEqual",      "IfSameObject",
        "IfHasItem",    "IfPoints",       "SwapMember",     "SetCharacterValue"};
    return std::ranges::find(kConditionals, keyword) != std::end(kConditionals);
}

bool EndsPath(std::string_view keyword) {
    static constexpr std::string_view kEnds[] = {"end", "Return", "Exit", "ExitEvent", "Abort", "goto", "ChoiceJump"};
    return std::ranges::find(kEnds, keyword) != std::end(kEnds);
}

bool NamesVariables(std::string_view keyword) {
    static constexpr std::string_view kNaming[] = {"SetVar",       "SetVarBits", "Inc",    "Dec",
                                                   "IfVarInRange", "IfVarBits",  "GetVar", "PutVar"};
    return std::ranges::find(kNaming, keyword) != std::end(kNaming);
}

std::span<const MusicName> MusicNames() {
    static constexpr MusicName kNames[] = {{"Village", 20}};
    return kNames;
}

}  // namespace ember::EventSyntax
