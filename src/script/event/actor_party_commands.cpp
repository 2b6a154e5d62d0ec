// The actor table's party tests and character values: who leads and who is in the party, the members' values, the
// member queue, the random guest and the flags of the story.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

#include "core/game_main.h"
#include "core/util/data_error.h"
#include "core/util/game_util.h"
#include "core/util/ranges.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "storage/file_util.h"
#include "storage/text_line_tables.h"

namespace ember {
namespace {

using namespace EventOperands;

// These numbers are the command values that the switch in RunActorPartyCommand matches. Numbers in
// the gaps, such as 28 or 54, reach its default case and are reported as not handled.
enum ActorPartyCommand {
    kIfLeaderIs = 27,
    kIfAnyInParty = 29,
    kIfCharacterFlag = 35,
    kIfSlotMemberIs = 36,
    kIfMemberValue = 42,
    kChangeMemberValue = 43,
    kFindBestCompanion = 44,
    kGetMemberValue = 45,
    kIfPartyBestValue = 46,
    kPickRandomGuest = 47,
    kResetStateVariables = 53,
    kIfPartyNotSingle = 57,
    kDismissMember = 61,
    kFindGuestSlot = 62,
    kAssignCharacterSlot = 63,
    kQueueMember = 66,
    kTakeQueuedMember = 67,
    kClearMemberQueue = 68,
    kSwapInCharacter = 69,
    kGetPartySlot = 70,
    kSetCharacterLastValue = 71,
    kSetProgressFlag = 72,
};

/// In a list of characters: an empty slot, and two groups of characters.
constexpr std::string_view kEmptySlotWord = "empty";
// Either spelling selects the group. The leader test and the whole-party test keep separate id
// lists for the same word: id 10 counts for kGroupWordsA anywhere in the party, but not as leader.
constexpr std::array<std::string_view, 2> kGroupWordsA{"lamplighters", "lamplighter"};
constexpr std::array<std::string_view, 2> kGroupWordsB{"wayfarers", "wayfarer"};
constexpr std::array<int, 5> kLeaderGroupA{0, 3, 4, 5, 9};
constexpr std::array<int, 5> kLeaderGroupB{1, 2, 6, 7, 12};
constexpr std::array<int, 18> kPartyGroupA{0, 3, 4, 5, 9, 10, 11, 12, 13, 14, 16, 17, 19, 22, 23, 26, 32, 41};
constexpr std::array<int, 10> kPartyGroupB{1, 2, 6, 7, 18, 20, 21, 24, 25, 27};

/// The variable that names the party slot that `CharacterToVariable` looks at.
constexpr std::string_view kSlotVariable = "watched_slot";
/// The value by which `ListCharacters` chooses the best companion.
constexpr std::string_view kCompanionValueName = "charm";
/// `VariableRangeCopy` clears the variables from the first leader variable to this one that hold this value.
constexpr std::string_view kStateRangeStart = "leader_0";
constexpr std::string_view kStateRangeEnd = "state_end";
constexpr int kResetValue = 15;

// Accepted by kFindGuestSlot in addition to the ids from kFirstGuest to kLastGuest.
constexpr int kTravellingGuest = 18;

// Splits argument 0 at the commas and throws a DataError with the caller's text when there are too
// few parts, so callers may index up to count - 1 without checks. Empty parts count as parts and
// surplus ones are ignored: "0,,>,5" passes for four.
std::vector<std::string> RequiredParts(const EventScriptEngine& engine, std::size_t count, const char* what) {
    std::vector<std::string> parts = SplitParts(engine._arguments[0]);
    if (parts.size() < count) {
        throw DataError(what);
    }
    return parts;
}

bool IsGroupWord(std::span<const std::string_view> words, std::string_view part) {
    return std::ranges::find(words, part) != words.end();
}

/// All the words joined, then cut at ','.
std::vector<std::string> CharacterList(const EventScriptEngine& engine) {
    // The words are joined with nothing between them, so only a comma separates characters: the
    // arguments "wren," and "finch" give two parts, while "wren" and "finch" give the single part
    // "wrenfinch".
    std::string joined;
    for (const std::string& word : engine._arguments) {
        joined += word;
    }
    return SplitParts(joined);
}

/// The character that a part of a list names: empty, a number after `obj`, or a name.
int ListedCharacter(EventScriptEngine& engine, std::string_view part) {
    if (part.empty() || part == kEmptySlotWord) {
        return kNoCharacter;
    }
    // The keyword must be followed by something: "obj12" gives 12, while a bare "obj" is looked up
    // as a name. Text after the keyword that is not a whole number throws in Decimal.
    if (part.size() > 3 && part.starts_with(EventSyntax::kObjectKeyword)) {
        return Decimal(part.substr(3));
    }
    return engine.FindCharacterName(part);
}

// Slot 0 is the leader. The list is tried from left to right and the first match ends the search,
// so entries after it are not looked up. An empty entry matches when slot 0 itself is empty.
bool LeaderIsListed(EventScriptEngine& engine) {
    const int leader = GameMain::Progress()._members[0];
    for (const std::string& part : CharacterList(engine)) {
        int id = 0;
        if (IsGroupWord(kGroupWordsA, part)) {
            if (Contains(kLeaderGroupA, leader)) {
                return true;
            }
            // The group did not hold the leader, so the id is set to "nobody" and the comparison
            // shared with the name entries does not match a real leader.
            id = kNoCharacter;
        } else if (IsGroupWord(kGroupWordsB, part)) {
            if (Contains(kLeaderGroupB, leader)) {
                return true;
            }
            id = kNoCharacter;
        } else {
            id = ListedCharacter(engine, part);
        }
        if (id == leader) {
            return true;
        }
    }
    return false;
}

// Looks through all the party slots, whatever _memberCount says. A group word is answered from the
// fixed id lists and needs no name lookup; other entries are resolved by ListedCharacter.
bool AnyListedInParty(EventScriptEngine& engine) {
    const ProgressRecord& progress = GameMain::Progress();
    const std::span<const int> slots(progress._members.begin(), progress._members.end());
    const auto anyOf = [&](std::span<const int> group) {
        return std::ranges::any_of(slots, [&](int member) { return Contains(group, member); });
    };
    for (const std::string& part : CharacterList(engine)) {
        if (IsGroupWord(kGroupWordsA, part)) {
            if (anyOf(kPartyGroupA)) {
                return true;
            }
            continue;
        }
        if (IsGroupWord(kGroupWordsB, part)) {
            if (anyOf(kPartyGroupB)) {
                return true;
            }
            continue;
        }
        const int id = ListedCharacter(engine, part);
        // An empty entry is passed over here. Without this test it would match any unfilled slot,
        // and the command would succeed for almost every party that is not full.
        if (id != kNoCharacter && Contains(slots, id)) {
            return true;
        }
    }
    return false;
}

// ---- Members' values.

CharacterRecord& MemberRecord(int slot) {
    // The way from a party slot to its character record. The slot is checked before it indexes
    // _members, and the member before it selects a record, so a script that names a bad or empty
    // slot stops with a DataError.
    if (slot < 0 || slot >= ProgressRecord::kPartySize) {
        throw DataError("a party slot is from 0 to 5");
    }
    const int member = GameMain::Progress()._members[slot];
    if (!IsCharacter(member)) {
        throw DataError("that party slot is empty");
    }
    return GameMain::Character(member);
}

// The stored value stands on the left and the script's number on the right: a value of 30 with "<"
// and 50 is true. A word other than these five is false, so the calling command skips the next
// line.
bool Compare(int value, std::string_view word, int number) {
    if (word == "<") {
        return value < number;
    }
    if (word == ">") {
        return value > number;
    }
    if (word == "=") {
        return value == number;
    }
    if (word == "<=") {
        return value <= number;
    }
    if (word == ">=") {
        return value >= number;
    }
    return false;
}

// Works out the new value in 64 bits and then limits it to 0 through the largest int. So 5 - 8
// gives 0, and 2000000000 * 2 gives 2147483647 instead of overflowing. A word that is none of the
// five leaves the result at 0.
int Combine(int value, std::string_view word, int number) {
    std::int64_t result = 0;
    if (word == "+") {
        result = static_cast<std::int64_t>(value) + number;
    } else if (word == "-") {
        result = static_cast<std::int64_t>(value) - number;
    } else if (word == "*") {
        result = static_cast<std::int64_t>(value) * number;
    } else if (word == "/") {
        // A zero divisor gives 0 and no division takes place. Otherwise the fraction is dropped: 7
        // / 2 is 3.
        result = number == 0 ? 0 : value / number;
    } else if (word == "=") {
        result = number;
    }
    return static_cast<int>(std::clamp<std::int64_t>(result, 0, std::numeric_limits<int>::max()));
}

// Reads the named value, combines it and writes it back under the same name. With a charm of 10 in
// slot 0, "0,charm,+,5" stores 15. The slot, the word's operands and the number are handled before
// SetValueByName, so a malformed number changes nothing.
void ChangeMemberValue(EventScriptEngine& engine) {
    const auto parts = RequiredParts(engine, 4, "AddCharacterValue needs a slot, a value, a word and a number");
    CharacterRecord& record = MemberRecord(Decimal(parts[0]));
    const int value = record.GetValueByName(parts[1]);
    record.SetValueByName(parts[1], Combine(value, parts[2], Decimal(parts[3])));
    // Set as Branch sets it, but without moving _lineOffset, so no script line is skipped.
    engine._linkJumps = 1;
}

void FindBestCompanion(EventScriptEngine& engine) {
    const ProgressRecord& progress = GameMain::Progress();
    // A party of one has no companion to choose. Work value 0 keeps what it held, and _linkJumps
    // is not set either.
    if (progress._memberCount == 1) {
        return;
    }
    int best = -1;
    int slot = 0;
    // Starts at slot 1 to leave out the leader. The loop relies on the members filling the first
    // _memberCount slots, because MemberRecord throws on an empty one.
    for (int s = 1; s < progress._memberCount; ++s) {
        const int value = MemberRecord(s).GetValueByName(kCompanionValueName);
        // Strictly greater, so the earliest slot wins a tie: 40, 70 and 70 in slots 1 to 3 choose
        // slot 2. As best starts at -1, a companion whose value is 0 can still be chosen.
        if (value > best) {
            best = value;
            slot = s;
        }
    }
    Work(engine, 0) = slot;
    engine._linkJumps = 1;
}

void GetMemberValue(EventScriptEngine& engine) {
    const auto parts = RequiredParts(engine, 2, "CharacterMessage needs a slot and a value");
    const int value = MemberRecord(Decimal(parts[0])).GetValueByName(parts[1]);
    // Stored before the message, so the script gets the number whether or not messages are
    // enabled.
    Work(engine, 0) = value;
    engine._linkJumps = 1;
    if (engine._messagesEnabled != 0) {
        // The line counts as done only when ShowMessageText returns true. With messages disabled
        // _lineDone is left alone.
        engine._lineDone =
            engine.ShowMessageText(engine._activeWindow, engine._messageObject, std::to_string(value)) ? 1 : 0;
    }
}

// Finds the highest value in the party, this time with the leader included, and tests it. For
// "charm,>=,50" and values 30, 60 and 60, work value 0 becomes 1 and the next line runs. If no
// value is above 0, the result is slot 0 with a best of 0.
void IfPartyBestValue(EventScriptEngine& engine) {
    const auto parts = RequiredParts(engine, 3, "SetCharacterLevel needs a value, a word and a number");
    int best = 0;
    int slot = 0;
    for (int s = 0; s < GameMain::Progress()._memberCount; ++s) {
        const int value = MemberRecord(s).GetValueByName(parts[0]);
        if (value > best) {
            best = value;
            slot = s;
        }
    }
    // Written before the branch, so the slot is available on both paths, even when the comparison
    // fails.
    Work(engine, 0) = slot;
    Branch(engine, Compare(best, parts[1], Decimal(parts[2])));
}

/// `SetCharacterSlots wren,12,2`: the item goes into slot 2 of the group that takes it, for every record of that
/// name.
void AssignCharacterSlot(EventScriptEngine& engine) {
    const std::vector<std::string> parts = SplitParts(engine._arguments[0]);
    // A short operand is ignored here without an error, unlike the commands that use
    // RequiredParts.
    if (parts.size() < 3) {
        return;
    }
    // Both numbers are parsed before the loop, so a malformed one throws before any record has
    // been changed.
    const int item = Decimal(parts[1]);
    const int slot = Decimal(parts[2]);
    for (int character = 0; character < kCharacterCount; ++character) {
        CharacterRecord& record = GameMain::Character(character);
        if (record.Name == parts[0]) {
            record.EquipById(item, slot);
        }
    }
}

/// Record 26 takes over record 22's gauges, skill levels and lists; its name, figure, life, stats and joined mark
/// stay its own.
void CopyCharacterRecord(CharacterRecord& target, const CharacterRecord& source) {
    constexpr int kLifeGauge = 1;
    // The snapshot must be taken before the assignment, which overwrites the whole target.
    // Anything not put back from it below comes from the source, so a new field of CharacterRecord
    // is taken over unless a line is added here.
    const CharacterRecord kept = target;
    target = source;
    target.Marker = kept.Marker;
    target.CharacterId = kept.CharacterId;
    target.Name = kept.Name;
    target.ResourceIndex = kept.ResourceIndex;
    target.Active = kept.Active;
    target.ArrayF = kept.ArrayF;
    // Only this gauge is restored, current value and maximum together; the other gauges keep the
    // source's numbers.
    target.GaugeCurrent(kLifeGauge) = kept.GaugeCurrent(kLifeGauge);
    target.GaugeMax(kLifeGauge) = kept.GaugeMax(kLifeGauge);
    for (int stat = 0; stat < CharacterRecord::kStatCount; ++stat) {
        target.Stat(stat) = kept.Stat(stat);
    }
}

void SwapInCharacter(EventScriptEngine& engine) {
    const int from = Work(engine, 0);
    const int to = Work(engine, 1);
    ProgressRecord& progress = GameMain::Progress();
    // Work value 0 is the id that goes and work value 1 the id that comes. The first match in each
    // list is replaced in place, so the newcomer inherits both positions and the member count need
    // not change. A list without the old id stays as it is.
    for (auto* list : {&progress._formationSlots, &progress._members}) {
        const auto found = std::ranges::find(*list, from);
        if (found != list->end()) {
            *found = to;
        }
    }
    // Runs whichever two ids were given, and also when neither list held the old one.
    CopyCharacterRecord(GameMain::Character(kCopyTargetRecord), GameMain::Character(kCopySourceRecord));
}

void SetCharacterLastValue(EventScriptEngine& engine) {
    const auto parts = RequiredParts(engine, 2, "SetCharacterStatNamed needs a character and a value");
    int character = 0;
    // The character may be a number or a name. Decimal refuses anything but a whole number, so
    // "12" is used as an id and "wren" falls through to the name lookup. An id that IsCharacter
    // rejects is then ignored.
    try {
        character = Decimal(parts[0]);
    } catch (const DataError&) {
        character = engine.FindCharacterName(parts[0]);
    }
    if (IsCharacter(character)) {
        GameMain::Character(character).SetFigure(FileUtil::ParseInt(parts[1]));
    }
}

// ---- The member queue and the random guest.

void QueueMember(EventScriptEngine& engine) {
    // Work value 0 is a party slot here, but the queue receives the id of the character in it, so
    // later changes to the party order do not alter who is queued. A slot out of range is ignored.
    const int slot = Work(engine, 0);
    if (slot < 0 || slot >= ProgressRecord::kPartySize) {
        return;
    }
    ProgressRecord& progress = GameMain::Progress();
    progress.QueueMember(progress._members[slot]);
}

/// Work value 0 = the first queued member, who leaves the queue; with nobody queued the next line is skipped.
void TakeQueuedMember(EventScriptEngine& engine) {
    ProgressRecord& progress = GameMain::Progress();
    // An empty front entry means that the queue is empty. The line is skipped by hand and not
    // through Branch, so _linkJumps keeps its value.
    if (progress._memberQueue[0] == kNoCharacter) {
        ++engine._lineOffset;
        return;
    }
    // The front must be read before PopMemberQueue removes it.
    Work(engine, 0) = progress._memberQueue[0];
    progress.PopMemberQueue();
}

void ResetStateVariables(EventScriptEngine& engine) {
    const int first = engine.Tables().IndexOf(kStateRangeStart);
    const int last = engine.Tables().IndexOf(kStateRangeEnd);
    // Both names must exist, since a negative index would otherwise become the start or end of the
    // range.
    if (first < 0 || last < 0) {
        throw DataError("the state variables are not named");
    }
    // Both ends are included, and the range follows the order of the variable table. If the range
    // holds 15, 3, 15 and 0, it becomes 0, 3, 0 and 0; values other than 15 survive.
    for (int index = first; index <= last; ++index) {
        if (Variable(index) == kResetValue) {
            Variable(index) = 0;
        }
    }
}

// Copies the character id in a slot to a chosen work value: "2,5" puts the member of slot 2 into
// work value 5. An empty slot is no error here, unlike in MemberRecord; the script receives
// kNoCharacter.
void GetPartySlot(EventScriptEngine& engine) {
    const auto parts = RequiredParts(engine, 2, "SetCharacterStat needs a slot and a work value");
    const int slot = FileUtil::ParseInt(parts[0]);
    if (slot < 0 || slot >= ProgressRecord::kPartySize) {
        throw DataError("a party slot is from 0 to 5");
    }
    Work(engine, WorkIndex(FileUtil::ParseInt(parts[1]))) = GameMain::Progress()._members[slot];
}

}  // namespace

// The result tells only whether the number belongs to this table. The outcome of a test goes to
// the script through Branch, and a failed test still returns true.
bool RunActorPartyCommand(EventScriptEngine& engine, int command) {
    ProgressRecord& progress = GameMain::Progress();
    switch (command) {
        case kIfLeaderIs:
            Branch(engine, LeaderIsListed(engine));
            break;
        case kIfAnyInParty:
            Branch(engine, AnyListedInParty(engine));
            break;
        case kIfCharacterFlag: {
            // The number may follow the usual marker or stand alone.
            std::string part = SplitParts(engine._arguments[0])[0];
            if (!part.empty() && part.front() == EventSyntax::kHex) {
                part.erase(0, 1);
            }
            Branch(engine, engine.HasMetCharacter(EventScriptEngine::ParseHexArgument(part)));
            break;
        }
        case kIfSlotMemberIs: {
            // SplitParts returns at least one part even for empty text, so taking element 0 needs
            // no check.
            const int character = engine.FindCharacterName(SplitParts(engine._arguments[0])[0]);
            const int index = engine.Tables().IndexOf(kSlotVariable);
            // The slot comes from a script variable, not from the operand. An unknown variable
            // gives -1, and the range test ahead of the array access then makes the answer false.
            const int slot = index >= 0 ? Variable(index) : -1;
            Branch(engine, slot >= 0 && slot < ProgressRecord::kPartySize && progress._members[slot] == character);
            break;
        }
        case kIfMemberValue: {
            const auto parts = RequiredParts(engine, 4, "SetCharacterValue needs a slot, a value, a word and a number");
            // An empty or invalid slot throws here; it does not count as a failed comparison.
            const int value = MemberRecord(Decimal(parts[0])).GetValueByName(parts[1]);
            Branch(engine, Compare(value, parts[2], Decimal(parts[3])));
            break;
        }
        case kChangeMemberValue:
            ChangeMemberValue(engine);
            break;
        case kFindBestCompanion:
            FindBestCompanion(engine);
            break;
        case kGetMemberValue:
            GetMemberValue(engine);
            break;
        case kIfPartyBestValue:
            IfPartyBestValue(engine);
            break;
        case kPickRandomGuest: {
            // Never the last guest: the draw leaves out its upper bound.
            const int guest = GameUtil::RandomRange(kFirstGuest, kLastGuest);
            // The draw is kept in the progress record as well, because work value 0 may be
            // overwritten by later commands.
            progress._drawnCharacter = guest;
            Work(engine, 0) = guest;
            break;
        }
        case kResetStateVariables:
            ResetStateVariables(engine);
            break;
        case kIfPartyNotSingle:
            // The test is for exactly one member, so a count of 0 also lets the next line run.
            Branch(engine, progress._memberCount != 1);
            break;
        case kDismissMember: {
            // Work value 0 is a character id here, not a slot as it is for kQueueMember.
            const int character = Work(engine, 0);
            engine.SetMemberVariable(character, 0);
            progress.RemoveMember(character);
            break;
        }
        case kFindGuestSlot:
            // The lowest slot with a guest wins. Without a guest, work value 0 keeps its earlier
            // content.
            for (int slot = 0; slot < ProgressRecord::kPartySize; ++slot) {
                const int member = progress._members[slot];
                if (member == kTravellingGuest || (member >= kFirstGuest && member <= kLastGuest)) {
                    Work(engine, 0) = slot;
                    // Leaves only the slot loop; the break after the loop ends the case.
                    break;
                }
            }
            break;
        case kAssignCharacterSlot:
            AssignCharacterSlot(engine);
            break;
        case kQueueMember:
            QueueMember(engine);
            break;
        case kTakeQueuedMember:
            TakeQueuedMember(engine);
            break;
        case kClearMemberQueue:
            progress.ClearMemberQueue();
            break;
        case kSwapInCharacter:
            SwapInCharacter(engine);
            break;
        case kGetPartySlot:
            GetPartySlot(engine);
            break;
        case kSetCharacterLastValue:
            SetCharacterLastValue(engine);
            break;
        case kSetProgressFlag: {
            const int flag = Decimal(SplitParts(engine._arguments[0])[0]);
            // The limit follows the size of the array, and a flag outside it is ignored without an
            // error.
            if (flag >= 0 && flag < static_cast<int>(progress._learnedExtras.size())) {
                progress._learnedExtras[flag] = true;
            }
            break;
        }
        default:
            return false;
    }
    return true;
}

}  // namespace ember
