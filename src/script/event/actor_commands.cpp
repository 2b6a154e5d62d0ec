// The actor and party table: characters joining and leaving the party, the party's order, and money.

#include <algorithm>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/data_error.h"
#include "data/characters/character_ids.h"
#include "data/progress/progress_record.h"
#include "field/objects/field_object_script_runner.h"
#include "render/sprites/character_sprite.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"

namespace ember {
namespace {

using namespace EventOperands;

enum ActorCommand {
    kRunObjectScript = 0,
    kRunObjectScriptQuiet = 1,
    kRunObjectScriptNow = 2,
    kBindNamedObjectScript = 3,
    kTurnObjectToObject = 7,
    kSetObjectDirection = 8,
    kJoinParty = 10,
    kSetObjectHidden = 11,
    kMoveObject = 12,
    kJoinPartyFromRegister = 16,
    kLeavePartyFromRegister = 17,
    kArrangeParty = 22,
    kLeavePartyBySlotRegister = 23,
    kDismissFollowers = 24,
    kDismissParty = 25,
    kLeaveParty = 26,
    kIfInParty = 28,
    kStorePartyCount = 30,
    kIfPartyCount = 34,
    kAddMoneyFromWork = 49,
    kSubtractMoneyFromWork = 50,
    kMoney = 51,
};

/// A member variable holds 10 while its character is in the party.
constexpr int kMemberPresent = 10;

void SetMemberVariable(int character, int value) {
    EventScriptEngine::SetMemberVariable(character, value);
}

bool InParty(int character) {
    const ProgressRecord& progress = GameMain::Progress();
    for (int slot = 0; slot < std::min(progress._memberCount, ProgressRecord::kPartySize); ++slot) {
        if (progress._members[slot] == character) {
            return true;
        }
    }
    return false;
}

/// A character by its first name, or, after the object keyword, by its number in the second word.
int CharacterOf(EventScriptEngine& engine) {
    const std::string& first = engine._arguments[0];
    const std::string part = first.substr(0, first.find(','));
    if (part == EventSyntax::kObjectKeyword) {
        return Decimal(engine._arguments[1]);
    }
    return engine.FindCharacterName(part);
}

/// The character joins; joining an empty party makes it the one that the field shows, and the leader joining again
/// only shows it afresh.
void AddPartyMember(EventScriptEngine& engine, int character) {
    ProgressRecord& progress = GameMain::Progress();
    // A number from a register or a script that names no record would put nobody in the party.
    if (progress._memberCount >= ProgressRecord::kPartySize || character < 0 || character >= kCharacterCount) {
        return;
    }
    const int count = std::max(progress._memberCount, 0);
    const auto end = progress._members.begin() + count;
    const auto found = std::find(progress._members.begin(), end, character);
    if (found == progress._members.begin() && count > 0) {
        engine.SetLeadCharacter(character);
        return;
    }
    if (found != end) {
        return;
    }
    SetMemberVariable(character, kMemberPresent);
    if (count == 0) {
        engine.SetLeadCharacter(character);
    }
    if (character == kFirstForm && progress._swapped16and41) {
        character = kSecondForm;
    }
    progress.AddMember(character);
}

void RemovePartyMember(int character) {
    SetMemberVariable(character, 0);
    if (character == kFirstForm && GameMain::Progress()._swapped16and41) {
        character = kSecondForm;
    }
    GameMain::Progress().RemoveMember(character);
}

void LeaveParty(EventScriptEngine& engine) {
    const std::string& first = engine._arguments[0];
    const std::string part = first.substr(0, first.find(','));
    if (part == EventSyntax::kObjectKeyword) {
        RemovePartyMember(Decimal(engine._arguments[1]));
        return;
    }
    const bool isSlot = part.size() == 1 && part[0] >= '0' && part[0] <= '5';
    if (isSlot) {
        // An empty slot removes nobody.
        const int character = GameMain::Progress()._members[part[0] - '0'];
        if (character != kNoCharacter) {
            RemovePartyMember(character);
        }
        return;
    }
    RemovePartyMember(engine.FindCharacterName(part));
}

void ArrangeParty(EventScriptEngine& engine) {
    const Pieces pieces(engine._arguments[0]);
    ProgressRecord& progress = GameMain::Progress();
    std::array<int, ProgressRecord::kPartySize> order{};
    for (int slot = 0; slot < ProgressRecord::kPartySize; ++slot) {
        const std::string_view piece = pieces.Whole(slot + 1);
        if (piece.size() < 2) {
            throw DataError("ArrangeParty needs six slots of two digits");
        }
        const int from = EventScriptEngine::ParseHexArgument(piece.substr(1, 1));
        if (from != 0xF && from >= ProgressRecord::kPartySize) {
            throw DataError(fmt::format("there is no party slot {}", from));
        }
        order[static_cast<std::size_t>(slot)] = from == 0xF ? kNoCharacter : progress._members[from];
    }
    for (int slot = 0; slot < ProgressRecord::kPartySize; ++slot) {
        progress._formationSlots[slot] = order[static_cast<std::size_t>(slot)];
    }
}

/// Money from work values 1 to 4, the low byte first, each shifted into place.
int MoneyFromWork(EventScriptEngine& engine) {
    const auto amount = static_cast<std::uint32_t>(Work(engine, 1)) | static_cast<std::uint32_t>(Work(engine, 2)) << 8 |
                        static_cast<std::uint32_t>(Work(engine, 3)) << 16 |
                        static_cast<std::uint32_t>(Work(engine, 4)) << 24;
    return static_cast<int>(amount);
}

/// `Money +,50`, `Money -,50` or `Money =,50`; any other word changes nothing.
void ChangeMoney(EventScriptEngine& engine) {
    const std::string& text = engine._arguments[0];
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        throw DataError("Money needs a word and an amount");
    }
    const std::string word = text.substr(0, comma);
    const int amount = std::abs(Decimal(std::string_view(text).substr(comma + 1)));
    ProgressRecord& progress = GameMain::Progress();
    if (word == "+") {
        progress.AddMoney(amount);
    } else if (word == "-") {
        progress.SubtractMoney(amount);
    } else if (word == "=") {
        progress.SetMoney(amount);
    }
}

constexpr std::array<std::string_view, 4> kDirectionWords{"up", "down", "left", "right"};

/// The runner of a list index, or null for an object without one.
FieldObjectScriptRunner* RunnerOf(EventScriptEngine& engine, int index) {
    if (index < 0 || index >= EventScriptEngine::kRunnerCount || GameMain::GetFieldObject(index) == nullptr) {
        return nullptr;
    }
    return &engine.ObjectRunner(index);
}

/// A direction word in any case; -1 for any other word.
int DirectionWord(std::string_view word) {
    const auto found = std::ranges::find(kDirectionWords, Lower(word));
    return found != kDirectionWords.end() ? static_cast<int>(found - kDirectionWords.begin()) : -1;
}

/// `move obj 3,down,2` walks object 3; `move woman,down,2` the figure of that graphic, `move party 1,down,2` the
/// figure of the member in slot 1. `move woman,12,30` walks towards a tile, along one axis only: the vertical one
/// when the row differs. A figure that has vanished, or an empty slot, ends the line at once.
void MoveObject(EventScriptEngine& engine) {
    const ObjectWords named = NamedObject(engine);
    const std::vector<std::string>& parts = named.parts;
    CharacterSprite* object = named.index >= 0 ? GameMain::GetFieldObject(named.index) : nullptr;
    if (object == nullptr || object->_suspended) {
        engine._commandState = -1;
        return;
    }
    // A figure that cannot get through stops trying after a while, so that the event never waits for ever.
    constexpr int kFramesAllowed = 600;
    if (engine._commandState >= 0) {
        if (object->IsIdle() || ++engine._commandState > kFramesAllowed) {
            object->ClearStep();
            engine._commandState = -1;
            return;
        }
        engine._lineDone = 0;
        return;
    }
    if (parts.size() < 3) {
        throw DataError("move needs an object, a direction and a count, or a column and a row");
    }
    const int count = Decimal(parts[2]);
    int direction = DirectionWord(parts[1]);
    int steps = count;
    if (direction < 0) {
        const int dx = Decimal(parts[1]) - object->_tileX;
        const int dy = count - object->_tileY;
        if (dy != 0) {
            direction = dy > 0 ? Facing::kDown : Facing::kUp;
            steps = std::abs(dy);
        } else if (dx != 0) {
            direction = dx > 0 ? Facing::kRight : Facing::kLeft;
            steps = std::abs(dx);
        } else {
            return;
        }
    }
    // The walk passes through what is in the way while the figure's runner says so (`pass on`).
    const FieldObjectScriptRunner* runner = RunnerOf(engine, named.index);
    object->_movesDuringEvents = true;
    object->StartStep(direction, steps, runner != nullptr && runner->PassesThrough(), StepMode::kPlain);
    engine._commandState = 1;
    engine._lineDone = 0;
}

/// Turns the figure of work value 1 towards the figure of work value 0, along the longer distance.
void TurnObjectToObject(EventScriptEngine& engine) {
    const int target = engine.ResolveObjectNumber(Work(engine, 0));
    const int mover = engine.ResolveObjectNumber(Work(engine, 1));
    if (target < 0 || mover < 0) {
        return;
    }
    CharacterSprite& turning = *GameMain::GetFieldObject(mover);
    const CharacterSprite& other = *GameMain::GetFieldObject(target);
    const int dx = other._tileX - turning._tileX;
    const int dy = other._tileY - turning._tileY;
    if (std::abs(dx) < std::abs(dy)) {
        turning.SetFacing(dy < 0 ? Facing::kUp : Facing::kDown);
    } else {
        turning.SetFacing(dx < 0 ? Facing::kLeft : Facing::kRight);
    }
}

/// The figure that a command names first: `woman` by its graphic, or `obj N` with an object number N, decimal or
/// `$` hexadecimal, in the next argument. The parts of the argument that named it follow the name or the number.
struct NamedObject {
    std::vector<std::string> parts;
    int index = 0;
    bool byNumber = false;
};

NamedObject ReadNamedObject(EventScriptEngine& engine) {
    NamedObject named;
    named.byNumber = Lower(engine._arguments[0]) == EventSyntax::kObjectKeyword;
    if (!named.byNumber) {
        named.parts = SplitParts(engine._arguments[0]);
        named.index = engine.FindObjectByGraphicName(named.parts[0]);
        return named;
    }
    named.parts = SplitParts(engine._arguments[1]);
    const std::string& number = named.parts[0];
    const int value = !number.empty() && number.front() == EventSyntax::kHex
                          ? EventScriptEngine::ParseHexArgument(std::string_view(number).substr(1))
                          : Decimal(number);
    named.index = engine.ListIndexOfObjectNumber(value);
    return named;
}

/// `face woman,left` or `face obj $81,up`, the direction in any case; an unknown direction faces down.
void SetObjectDirection(EventScriptEngine& engine) {
    const NamedObject named = ReadNamedObject(engine);
    if (named.byNumber) {
        if (named.index < 0) {
            return;
        }
        Work(engine, 0) = named.index;
    }
    CharacterSprite* object = GameMain::GetFieldObject(named.index);
    if (object == nullptr) {
        return;
    }
    const int direction = named.parts.size() > 1 ? DirectionWord(named.parts[1]) : -1;
    object->SetFacing(direction >= 0 ? direction : Facing::kDown);
}

/// `pass on woman` lets a figure walk through whatever is in its way, its own walks and the event's alike, and
/// `pass off woman` no longer; `pass on obj 3` by its place in the list.
void SetObjectHidden(EventScriptEngine& engine) {
    const std::string word = Lower(engine._arguments[0]);
    if (word != EventSyntax::kHideWord && word != EventSyntax::kShowWord) {
        return;
    }
    const int index = Lower(engine._arguments[1]) == EventSyntax::kObjectKeyword
                          ? Decimal(engine._arguments[2])
                          : engine.FindObjectByGraphicName(engine._arguments[1]);
    CharacterSprite* object = index >= 0 ? GameMain::GetFieldObject(index) : nullptr;
    if (object == nullptr) {
        return;
    }
    const bool passThrough = word == EventSyntax::kHideWord;
    if (FieldObjectScriptRunner* runner = RunnerOf(engine, index)) {
        runner->SetPassThrough(passThrough);
    } else if (passThrough) {
        object->SetPassThrough(true);
    } else {
        object->ClearPassThrough();
    }
}

/// Scripts of these numbers make their first run in the frame that binds them.
constexpr int kRunAtOnce[] = {72, 73, 74, 75, 93, 94, 95, 102, 110};

/// Work value 0 names the object and work values 1 and 2 the script's number, the low byte first.
/// The request to run at once outlives a line that finds no figure: the next script bound makes its first run then.
void RunObjectScript(EventScriptEngine& engine, bool takesPart, bool now) {
    if (now) {
        engine._runScriptNow = 1;
    }
    FieldObjectScriptRunner* runner = RunnerOf(engine, engine.ResolveObjectNumber(Work(engine, 0)));
    if (runner == nullptr) {
        return;
    }
    const int number = Work(engine, 1) + 256 * Work(engine, 2);
    runner->BindObjectScript(number);
    runner->SetRunsDuringEvents(takesPart);
    if (std::ranges::find(kRunAtOnce, number) != std::end(kRunAtOnce)) {
        engine._runScriptNow = 1;
    }
    if (engine._runScriptNow != 0) {
        runner->Run();
        engine._runScriptNow = 0;
    }
}

/// `BindObjectScript woman,obj010` or `BindObjectScript obj 3,obj010`: the figure runs the script of that name.
void BindNamedObjectScript(EventScriptEngine& engine) {
    const NamedObject named = ReadNamedObject(engine);
    if (named.parts.size() < 2 || named.parts[1].empty()) {
        throw DataError("BindObjectScript needs an object and a script name");
    }
    if (FieldObjectScriptRunner* runner = RunnerOf(engine, named.index)) {
        runner->BindObjectByName(named.parts[1]);
        runner->SetRunsDuringEvents(true);
    }
}

}  // namespace

void RunActorCommand(EventScriptEngine& engine, int command) {
    ProgressRecord& progress = GameMain::Progress();
    switch (command) {
        case kRunObjectScript:
        case kRunObjectScriptQuiet:
        case kRunObjectScriptNow:
            RunObjectScript(engine, command != kRunObjectScriptQuiet, command == kRunObjectScriptNow);
            break;
        case kBindNamedObjectScript:
            BindNamedObjectScript(engine);
            break;
        case kJoinParty:
            AddPartyMember(engine, CharacterOf(engine));
            break;
        case kTurnObjectToObject:
            TurnObjectToObject(engine);
            break;
        case kSetObjectDirection:
            SetObjectDirection(engine);
            break;
        case kSetObjectHidden:
            SetObjectHidden(engine);
            break;
        case kMoveObject:
            MoveObject(engine);
            break;
        case kJoinPartyFromRegister:
            AddPartyMember(engine, Work(engine, 0));
            break;
        case kLeavePartyFromRegister:
            RemovePartyMember(Work(engine, 0));
            break;
        case kArrangeParty:
            ArrangeParty(engine);
            break;
        case kLeavePartyBySlotRegister: {
            const int slot = Work(engine, 0);
            if (slot >= 0 && slot < ProgressRecord::kPartySize && progress._members[slot] != kNoCharacter) {
                RemovePartyMember(progress._members[slot]);
            }
            break;
        }
        case kDismissFollowers:
            for (int i = 0; i < ProgressRecord::kPartySize - 1 && progress._members[1] != kNoCharacter; ++i) {
                RemovePartyMember(progress._members[1]);
            }
            break;
        case kDismissParty:
            for (int i = 0; i < ProgressRecord::kPartySize && progress._members[0] != kNoCharacter; ++i) {
                RemovePartyMember(progress._members[0]);
            }
            progress._memberCount = 0;
            break;
        case kLeaveParty:
            LeaveParty(engine);
            break;
        case kIfInParty:
            Branch(engine, progress._memberCount >= 1 && InParty(CharacterOf(engine)));
            break;
        case kStorePartyCount:
            Work(engine, Pieces(engine._arguments[0]).Hex(1)) = progress._memberCount;
            break;
        case kIfPartyCount: {
            const std::string& first = engine._arguments[0];
            Branch(engine, progress._memberCount == Decimal(first.substr(0, first.find(','))));
            break;
        }
        case kAddMoneyFromWork:
            progress.AddMoney(MoneyFromWork(engine));
            break;
        case kSubtractMoneyFromWork:
            progress.AddMoney(-MoneyFromWork(engine));
            break;
        case kMoney:
            ChangeMoney(engine);
            break;
        default:
            if (!RunActorObjectCommand(engine, command)) {
                RunActorPartyCommand(engine, command);
            }
            break;
    }
}

}  // namespace ember
