// The battle set-up table: the battles that a script starts, what it waits for, and the encounter it sets up.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/game_main.h"
#include "core/util/data_error.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"

namespace ember {
namespace {

using namespace EventOperands;

// The values from 11 to 91 have no names of their own: each is a position in kFixedBattles. The
// range and that table must change together.
enum BattleSetupCommand {
    kStartBattle = 0,
    kStartNamedBattle = 1,
    kSetEncounterValue5 = 2,
    kSetEncounterArea = 3,
    kSetPartyLayout = 4,
    kSetEncounterFloor = 5,
    kSetEncounterScene = 6,
    kSetEncounterKind = 7,
    kSetProgressMode = 8,
    kSetMembersByName = 9,
    kSetBattleName = 10,
    kFirstFixedBattle = 11,
    kLastFixedBattle = 91,
    kStartBattleNoWait = 92,
    kSetEncounterFlag = 93,
};

/// A word of a fixed list and the value that it stands for.
struct WordValue {
    std::string_view word;
    int value;
};

/// The encounter area that a battle takes its enemies from. Any other word is area 8.
constexpr std::array<WordValue, 15> kAreaWords{{{"area8", 8},
                                                {"area9", 9},
                                                {"area15", 15},
                                                {"area12", 12},
                                                {"area13", 13},
                                                {"area5", 5},
                                                {"area14", 14},
                                                {"area3", 3},
                                                {"area11", 11},
                                                {"area2", 2},
                                                {"area4", 4},
                                                {"area1", 1},
                                                {"area7", 7},
                                                {"area10", 10},
                                                {"area0", 0}}};
// Stands in for a word missing from the table, so a misspelt area raises no error.
constexpr int kOtherArea = 8;
/// The party's layout in battle; any other text is the layout's number.
constexpr std::array<WordValue, 18> kLayoutWords{{{"none", 0},
                                                  {"default", 0},
                                                  {"layout0", 0},
                                                  {"layout1", 1},
                                                  {"layout2", 2},
                                                  {"layout3", 3},
                                                  {"layout4", 4},
                                                  {"layout5", 5},
                                                  {"layout6", 6},
                                                  {"layout7", 7},
                                                  {"layout8", 8},
                                                  {"layout9", 9},
                                                  {"layout10", 10},
                                                  {"layout26", 26},
                                                  {"layout25", 25},
                                                  {"layout18", 18},
                                                  {"layout17", 17},
                                                  {"layout30", 30}}};
/// The encounter kind: the ladder that followers are drawn from. Any other word is kind 6.
constexpr std::array<WordValue, 10> kKindWords{{{"kind2", 2},
                                                {"kind8", 8},
                                                {"kind4", 4},
                                                {"kind3", 3},
                                                {"kind6", 6},
                                                {"kind1", 1},
                                                {"kind0", 0},
                                                {"kind14", 14},
                                                {"kind7", 7},
                                                {"kind9", 9}}};
constexpr int kOtherKind = 6;
/// A guest stands in for the hero after either of these.
constexpr std::array<std::string_view, 2> kGuestModeWords{"guest", "standin"};
/// In `SetMembersByName`: an empty slot, and a character given by its number (`num12`).
constexpr std::string_view kEmptySlotWord = "none";
// What follows the prefix must be a whole number, which SetMembersByName checks against the number
// of characters.
constexpr std::string_view kNumberPrefix = "num";
/// Where the battle backgrounds stand.
constexpr std::string_view kScenePrefix = "maps/battle/";

/// The battles of `Battle44` and its neighbours, in the order of their cases.
constexpr std::array<int, kLastFixedBattle - kFirstFixedBattle + 1> kFixedBattles{
    44,  43,  42, 72, 95, 24, 22,  23, 116, 19,  137, 15,  45,  20, 88, 53, 18, 241, 242, 243, 244,
    82,  29,  34, 35, 36, 38, 39,  40, 65,  54,  117, 6,   96,  25, 30, 6,  55, 8,   33,  126, 118,
    47,  27,  6,  4,  17, 6,  255, 48, 142, 120, 9,   10,  121, 11, 12, 13, 14, 119, 141, 136, 113,
    114, 115, 79, 46, 31, 28, 41,  16, 37,  21,  49,  135, 83,  57, 81, 90, 91, 92};

/// Battles that do not wait are numbered after the others.
constexpr int kNoWaitBattleOffset = 225;

/// The operand: argument 0 before its first comma.
std::string_view Operand(const EventScriptEngine& engine) {
    // The result is a view into argument 0 and holds only while that string is unchanged. Without
    // a comma the whole text is returned: "kind2,x" and "kind2" both give "kind2".
    const std::string_view text(engine._arguments[0]);
    return text.substr(0, text.find(','));
}

// Reads two notations. After the marker exactly two hexadecimal digits are used and the rest is
// ignored, so "$1F" gives 31; without the marker the text is decimal, so "31" gives the same
// battle.
int BattleNumber(const EventScriptEngine& engine) {
    const std::string_view operand = Operand(engine);
    if (!operand.empty() && operand.front() == EventSyntax::kHex) {
        // Marker and two digits make three characters; a shorter operand would hand an incomplete
        // number to the parser.
        if (operand.size() < 3) {
            throw DataError("a battle number after $ has two digits");
        }
        return EventScriptEngine::ParseHexArgument(operand.substr(1, 2));
    }
    return Decimal(operand);
}

// An empty optional means that the word is not in the table. That keeps it apart from words whose
// value is 0, such as "none" or "area0", and lets each caller choose its own fallback.
template <std::size_t N>
std::optional<int> ValueOfWord(const std::array<WordValue, N>& words, std::string_view word) {
    const auto found = std::ranges::find(words, word, &WordValue::word);
    return found != words.end() ? std::optional<int>(found->value) : std::nullopt;
}

// Uses the name left by an earlier kSetBattleName. Its position in EnemyNamesPrimary is the battle
// index, taken from the first match; an unset or unknown name is passed on as -1.
void StartNamedBattle(EventScriptEngine& engine) {
    const auto& names = MasterData::EnemyNamesPrimary;
    const auto found = std::ranges::find(names, std::string_view(engine._battleName));
    // The empty name is tested separately, so an empty entry in the name list cannot be taken for
    // a match.
    const int enemy = engine._battleName.empty() || found == names.end() ? -1 : static_cast<int>(found - names.begin());
    GameMain::StartBattleByIndex(enemy);
    // The name serves one battle. Left in place, it would be used again by the next
    // kStartNamedBattle.
    engine._battleName.clear();
}

/// Six slots from names, `num` and a character number, or `none`; a missing item is an empty slot too.
void SetMembersByName(EventScriptEngine& engine) {
    // Joined without separators, so a list may run over several arguments as long as the commas
    // are in the text.
    std::string joined;
    for (const std::string& argument : engine._arguments) {
        joined += argument;
    }
    const std::vector<std::string> items = SplitParts(joined);
    ProgressRecord& progress = GameMain::Progress();
    // Each slot is written, so a short list also empties the rest of the party: "wren,num12" sets
    // slot 0 by name, slot 1 to character 12 and slots 2 to 5 to kNoCharacter. Items after the
    // sixth are not read.
    for (int slot = 0; slot < ProgressRecord::kPartySize; ++slot) {
        const std::string_view item =
            slot < static_cast<int>(items.size()) ? std::string_view(items[static_cast<std::size_t>(slot)]) : "";
        int character = kNoCharacter;
        if (item.empty() || item == kEmptySlotWord) {
            character = kNoCharacter;
        } else if (item.size() >= kNumberPrefix.size() && item.starts_with(kNumberPrefix)) {
            character = Decimal(item.substr(kNumberPrefix.size()));
            // Decimal accepts any int, negative ones included, so the number is checked before it
            // is stored. Slots before the failing item have already been changed when this throws.
            if (character < 0 || character >= TextLineTables::kPairCount) {
                throw DataError(fmt::format("there is no character {}", character));
            }
        } else {
            character = engine.FindCharacterName(item);
        }
        progress._members[slot] = character;
    }
}

/// The commands that set a battle up without starting one.
void SetUpEncounter(EventScriptEngine& engine, int command) {
    const std::string_view operand = Operand(engine);
    switch (command) {
        case kSetEncounterValue5:
            GameState::EncounterValue5 = Decimal(operand);
            break;
        case kSetEncounterArea:
            GameState::BattleSettingA = ValueOfWord(kAreaWords, operand).value_or(kOtherArea);
            // Choosing an area drops a name set earlier. A script that wants both must give the
            // area first and the name second.
            engine._battleName.clear();
            break;
        case kSetPartyLayout: {
            const std::optional<int> layout = ValueOfWord(kLayoutWords, operand);
            // A known word gives its number and other text is parsed: "layout26" and "26" both
            // give 26. A negative number becomes 0, and a text that is neither a known word nor a
            // number throws in Decimal.
            GameMain::Progress()._formation = std::max(layout ? *layout : Decimal(operand), 0);
            break;
        }
        case kSetEncounterFloor:
            GameState::BattleSettingC = Decimal(operand);
            break;
        case kSetEncounterScene:
            // The operand is only the last part of the path: "cave" becomes "maps/battle/cave".
            GameState::MapName = std::string(kScenePrefix) + std::string(operand);
            break;
        case kSetEncounterKind:
            GameState::BattleSettingD = ValueOfWord(kKindWords, operand).value_or(kOtherKind);
            break;
        case kSetProgressMode:
            // Any word outside the list sets the mode back to 0, so the same command switches the
            // guest on and off.
            GameMain::Progress()._mode = std::ranges::find(kGuestModeWords, operand) != kGuestModeWords.end() ? 1 : 0;
            break;
        case kSetMembersByName:
            SetMembersByName(engine);
            break;
        case kSetBattleName:
            // Copied into a string of its own, because the operand is a view into the current
            // line's argument while the name must last until a later command.
            engine._battleName = std::string(operand);
            break;
        case kSetEncounterFlag:
            GameState::EncounterFlag = true;
            break;
        default:
            // Numbers without a case here are ignored, since RunBattleSetupCommand passes on
            // everything that it does not start itself.
            break;
    }
}

}  // namespace

// Runs in two passes, told apart by _commandState. At -1 it starts the battle, changes the state
// to 1 and marks the line as not done, so the script stays on this command. The next call finds
// another state, ignores the number and finishes.
void StartBattleAndWait(EventScriptEngine& engine, int number) {
    if (engine._commandState == -1) {
        GameMain::StartEventBattle(number);
        engine._commandState = 1;
        // A name that was set but not used must not carry over to a battle after this one.
        engine._battleName.clear();
        engine._lineDone = 0;
        GameState::EventBattleFlag = true;
        return;
    }
    GameState::EventBattleFlag = false;
    // Back to the idle value; otherwise the next battle command would take its first pass for the
    // second and start nothing.
    engine._commandState = -1;
}

void RunBattleSetupCommand(EventScriptEngine& engine, int command) {
    if (command == kStartNamedBattle) {
        StartNamedBattle(engine);
    } else if (command == kStartBattle) {
        // The operand is read only on the first pass. On the second the number is unused, so 0 is
        // passed and nothing is parsed again.
        if (engine._commandState == -1) {
            StartBattleAndWait(engine, BattleNumber(engine));
        } else {
            StartBattleAndWait(engine, 0);
        }
    } else if (command >= kFirstFixedBattle && command <= kLastFixedBattle) {
        // The command's distance from 11 is the table position: command 11 reads entry 0 and
        // starts battle 44, command 12 starts 43, and command 91 reads entry 80 and starts 92. The
        // range test above keeps the index inside the table.
        StartBattleAndWait(engine, kFixedBattles[static_cast<std::size_t>(command - kFirstFixedBattle)]);
    } else if (command == kStartBattleNoWait) {
        // The number ends at a semicolon here, not at a comma as in Operand. "3;" becomes battle 3
        // + 225 = 228.
        const std::string& text = engine._arguments[0];
        // Raised as for a waiting battle, but _commandState and _lineDone are left alone, so this
        // command has no second pass. The flag is not lowered in this branch.
        GameState::EventBattleFlag = true;
        GameMain::StartEventBattle(Decimal(text.substr(0, text.find(';'))) + kNoWaitBattleOffset);
        engine._battleName.clear();
    } else {
        SetUpEncounter(engine, command);
    }
}

}  // namespace ember
