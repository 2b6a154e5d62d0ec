// EventScriptEngine: who leads the party on the field, and the record of the characters the party has met.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "core/game_main.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"

namespace ember {
namespace {

/// One of these holds 12 while its character leads; the others hold 0.
constexpr std::array<std::string_view, 8> kLeaderVariables{"leader_0", "leader_1", "leader_2", "leader_3",
                                                           "leader_4", "leader_5", "leader_6", "leader_7"};
constexpr int kLeading = 12;
/// The order in which the leader variables are cleared.
constexpr std::array<int, 8> kClearOrder{4, 1, 2, 7, 6, 0, 3, 5};
/// The characters with a leader variable of their own; every other character leads under variable 6.
constexpr int kOtherLeader = 6;

/// Followed by a character's encounter code, the variable whose bit 0 says that the party met the character.
constexpr std::string_view kEncounterVariablePrefix = "seen_";
/// The first of eight variables whose low four bits hold one bit for each code of `kEncounterCodes`.
constexpr std::string_view kEncounterBaseVariable = "seen_bits";

// Codes that stand for others when the party meets a character. A few characters share a figure's name, and the
// travelling companions of the story share one bit.
constexpr std::string_view kSpecialCodeA = "nrs";
constexpr std::string_view kReplacementCodeA = "wre";
constexpr std::string_view kCharacter13Trigger = "ver";
constexpr std::string_view kCharacter13Code = "vrt";
constexpr std::string_view kOtherCharacterCode = "vry";
constexpr std::string_view kSpecialCodeB = "nry";
constexpr std::string_view kSpecialCodeC = "lin";
constexpr std::string_view kReplacementCodeC = "iso";
constexpr std::string_view kSpecialCodeD = "wic";
constexpr std::string_view kReplacementCodeD = "pip";
constexpr std::string_view kSharedBitCode = "hal";

/// The codes that count as one companion.
constexpr std::array<std::string_view, 8> kSharedFlagCodes{"jor", "nes", "lar", "osr", "emr", "bri", "ves", "roo"};

/// The codes of characters whose meeting a script never asks about.
constexpr std::array<std::string_view, 8> kExcludedCodes{"gst", "tra", "str", "mer", "vis", "pil", "wan", "her"};

/// The codes in the order of their bits: the guests first, then the story's characters.
constexpr std::array<std::string_view, 32> kEncounterCodes{
    "vis", "pil", "her", "wan", "gst", "tra", "str", "mer",  // the guests
    "cor", "vrt", "vry", "bra", "tob", "wre", "mar", "sab", "lis", "gar", "dun", "ald",
    "fen", "iso", "hal", "tam", "ner", "lyn", "elm", "pip", "tho", "row", "sag", ""};

std::string EncounterCode(const TextLineTables& tables, int character) {
    if (character < 0 || character >= TextLineTables::kPairCount) {
        return {};
    }
    std::string code = tables.CharacterNames()[static_cast<std::size_t>(character)][1].substr(0, 3);
    std::ranges::transform(code, code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code;
}

}  // namespace

void EventScriptEngine::SetMemberVariable(int character, int value) {
    constexpr int kFirstMemberVariable = 48;
    constexpr int kSecondFormVariable = 64;
    constexpr int kGuestVariable = 66;
    int index = kFirstMemberVariable + character;
    if (character == kSecondForm) {
        index = kSecondFormVariable;
    } else if (IsGuest(character)) {
        index = kGuestVariable;
    }
    if (character >= 0 && index < ProgressRecord::kProgressValueCount) {
        GameMain::Progress()._progressValues[index] = value;
    }
}

bool EventScriptEngine::HasMetCharacter(int character) const {
    std::string code = EncounterCode(*_textTables, character);
    if (std::ranges::find(kExcludedCodes, code) != kExcludedCodes.end()) {
        return false;
    }
    if (code == kSpecialCodeA) {
        code = kReplacementCodeA;
    }
    if (std::ranges::find(kSharedFlagCodes, code) != kSharedFlagCodes.end()) {
        code = kSharedBitCode;
    }
    if (code == kCharacter13Trigger) {
        code = character == 13 ? kCharacter13Code : kOtherCharacterCode;
    }
    const int variable = _textTables->IndexOf(std::string(kEncounterVariablePrefix) + code);
    return variable >= 0 && GameMain::Progress()._progressValues[variable] != 0;
}

void EventScriptEngine::SetLeadCharacter(int character) {
    static constexpr std::array<int, 8> kVariableOfCharacter{0, 1, 2, 3, 4, 5, kOtherLeader, 7};
    for (const int variable : kClearOrder) {
        SetVariable(kLeaderVariables[static_cast<std::size_t>(variable)], 0);
    }
    const bool own = character >= 0 && character < static_cast<int>(kVariableOfCharacter.size());
    const int variable = own ? kVariableOfCharacter[static_cast<std::size_t>(character)] : kOtherLeader;
    SetVariable(kLeaderVariables[static_cast<std::size_t>(variable)], kLeading);
    const int graphic = GraphicOfCharacter(character);
    FieldManager& field = GameMain::Field();
    if (field.GetFieldObjectCount() > 0) {
        field.GetLeader().ChangeGraphic(graphic);
    }
    field._leaderGraphic = graphic;
}

void EventScriptEngine::RecordCharacterMet(int character) {
    std::string code = EncounterCode(*_textTables, character);
    if (code == kSpecialCodeA) {
        code = kReplacementCodeA;
    }
    if (code == kCharacter13Trigger) {
        code = character == 13 ? kCharacter13Code : kOtherCharacterCode;
    }
    if (code == kSpecialCodeB) {
        code = kReplacementCodeA;
    } else if (code == kSpecialCodeC) {
        code = kReplacementCodeC;
    } else if (code == kSpecialCodeD) {
        code = kReplacementCodeD;
    }
    const int variable = _textTables->IndexOf(std::string(kEncounterVariablePrefix) + code);
    if (variable < 0) {
        return;
    }
    ProgressRecord& progress = GameMain::Progress();
    progress._progressValues[variable] |= 1;
    if (std::ranges::find(kSharedFlagCodes, code) != kSharedFlagCodes.end()) {
        code = kSharedBitCode;
    }
    const int base = _textTables->IndexOf(kEncounterBaseVariable);
    const auto bit = std::ranges::find(kEncounterCodes, code);
    if (base >= 0 && bit != kEncounterCodes.end()) {
        const int position = static_cast<int>(bit - kEncounterCodes.begin());
        const int target = base + position / 4;
        if (target < ProgressRecord::kProgressValueCount) {
            progress._progressValues[target] |= 1 << (position % 4);
        }
    }
    if (IsCharacter(character)) {
        GameMain::Character(character).Active = true;
    }
}

}  // namespace ember

namespace ember {

std::vector<int> EventScriptEngine::GetPartyMemberNumbers() {
    constexpr int kLastCharacter = 254;
    std::vector<int> members;
    for (const int character : GameMain::Progress()._members) {
        if (character >= 0 && character <= kLastCharacter) {
            members.push_back(character);
        }
    }
    return members;
}

bool EventScriptEngine::PartyNeedsRestoring() {
    for (const int character : GetPartyMemberNumbers()) {
        const CharacterRecord& record = GameMain::Character(character);
        if (record.Gauge4Current < record.Gauge4Max || record.Gauge3Current < record.Gauge3Max ||
            record.Gauge2Current < record.Gauge2Max) {
            return true;
        }
    }
    return false;
}

int EventScriptEngine::GetObjectScreenX(int object) const {
    const CharacterSprite* sprite = object >= 0 ? GameMain::GetFieldObject(object) : nullptr;
    return sprite != nullptr ? GameMain::GetSpriteScreenX(*sprite) : 0;
}

int EventScriptEngine::GetObjectScreenY(int object) const {
    const CharacterSprite* sprite = object >= 0 ? GameMain::GetFieldObject(object) : nullptr;
    return sprite != nullptr ? GameMain::GetSpriteScreenY(*sprite) : 0;
}

}  // namespace ember
