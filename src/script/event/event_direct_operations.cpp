// EventScriptEngine: operations over the party, the story's flags and the field objects that a caller may use
// directly, outside the command tables.

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "field/objects/field_object_script_runner.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_script_engine.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "storage/text_line_tables.h"

namespace ember {
namespace {

/// The name that stands for a character the table does not hold.
constexpr std::string_view kMissingCharacterText = "?";
/// The story's meetings that `IfFlagCountInRange` counts: the variables from the first up to, not including, the
/// second.
constexpr std::string_view kFlagRangeStart = "seen_wre";
// The range ends before this variable, so `seen_bits` itself is not counted.
constexpr std::string_view kFlagRangeEnd = "seen_bits";
constexpr int kFlagSet = 1;
/// How many meetings each of the indices 8 to 31 asks for; 99 is more than the story holds.
constexpr int kFirstRequirement = 8;
// Entry 0 belongs to index 8, so index 10 reads entry 2 and asks for 25.
constexpr std::array<int, 24> kRequiredFlagCounts{22, 99, 25, 22, 22, 22, 99, 99, 99, 22, 22, 24,
                                                  22, 99, 99, 22, 23, 22, 99, 99, 22, 22, 23, 22};
constexpr int kUnreachableCount = 99;
constexpr int kMemberPresent = 10;
/// Ids from this one up are no characters that can leave.
constexpr int kFirstNonMember = 42;

}  // namespace

// Puts a new sprite in the place of a field object and carries over its id, position, facing,
// speed and drawing state. An index without an object changes nothing.
void EventScriptEngine::ReplaceObjectSprite(int index, int graphic) {
    FieldManager& field = GameMain::Field();
    const CharacterSprite* old = field.GetFieldObject(index);
    if (old == nullptr) {
        return;
    }
    auto sprite = std::make_unique<CharacterSprite>();
    sprite->SetGraphic(graphic);
    sprite->_objectId = old->_objectId;
    sprite->_tileX = old->_tileX;
    sprite->_tileY = old->_tileY;
    sprite->_pixelX = old->_pixelX;
    sprite->_pixelY = old->_pixelY;
    sprite->SetSpeed(old->GetSpeed());
    sprite->SetFacing(old->_facing);
    sprite->_label = old->_label;
    sprite->_heightLayer = old->_heightLayer;
    sprite->_drawOffsetX = old->_drawOffsetX;
    sprite->_drawOffsetY = old->_drawOffsetY;
    sprite->_movesDuringEvents = old->_movesDuringEvents;
    sprite->_active = true;
    // Ownership of the new sprite passes to the field here. The copying comes first because `old`
    // points at the object that is being replaced.
    field.ReplaceFieldObject(index, std::move(sprite));
}

// Language 0 reads column 0 and the others column 1. A number outside the table gives the
// placeholder instead of reading past its end.
std::string EventScriptEngine::GetCharacterName(int character) const {
    const auto& names = _textTables->CharacterNames();
    if (character < 0 || character >= std::ssize(names)) {
        return std::string(kMissingCharacterText);
    }
    const std::size_t column = GameMain::Language() != 0 ? 1 : 0;
    return names[static_cast<std::size_t>(character)][column];
}

// Adds the character whose number is in work value 0 at the end of the party. A full party takes
// nobody, yet the line is still done, so the script goes on.
void EventScriptEngine::AppendMemberFromRegister() {
    ProgressRecord& progress = GameMain::Progress();
    const int count = progress._memberCount;
    if (count >= 0 && count < ProgressRecord::kPartySize) {
        const int character = _textTables->WorkValues()[0];
        SetMemberVariable(character, kMemberPresent);
        // The old count is the first free slot: with two members the newcomer goes to slot 2 and
        // the count becomes 3.
        progress._members[count] = character;
        progress._formationSlots[count] = character;
        progress._memberCount = count + 1;
    }
    _lineDone = 1;
}

void EventScriptEngine::RemoveLastMember() {
    ProgressRecord& progress = GameMain::Progress();
    const int character = _textTables->WorkValues()[0];
    // A party of one keeps its member, and an id of 42 or more changes nothing.
    if (progress._memberCount >= 2 && character < kFirstNonMember) {
        SetMemberVariable(character, 0);
        --progress._memberCount;
    }
    _lineDone = 1;
}

// One busy runner is enough for a false answer.
bool EventScriptEngine::AreObjectScriptsIdle() {
    for (int runner = 0; runner < kRunnerCount; ++runner) {
        if (!ObjectRunner(runner).IsIdle()) {
            return false;
        }
    }
    return true;
}

// Counts the variables in the range whose value is exactly 1 and compares the count with the
// requirement that the first operand selects.
void EventScriptEngine::IfFlagCountInRange() {
    const std::string& argument = _arguments[0];
    const int required = RequiredFlagCount(ParseHexArgument(argument.substr(0, argument.find(','))));
    const int start = _textTables->IndexOf(kFlagRangeStart);
    const int end = _textTables->IndexOf(kFlagRangeEnd);
    int count = 0;
    // A negative start, or an end that is not after it, leaves the count at 0, which is below the
    // smallest requirement of 22.
    if (start >= 0 && end > start) {
        for (int index = start; index < end; ++index) {
            count += GameMain::GetProgressValue(index) == kFlagSet ? 1 : 0;
        }
    }
    // Reaching the requirement raises the line offset by one; falling short leaves it alone.
    if (count >= required) {
        ++_lineOffset;
    }
    _linkJumps = 1;
    _lineDone = 1;
}

// An index outside 8 to 31 gets the unreachable count: 7 becomes entry -1 and 32 becomes entry 24,
// one past the last.
int EventScriptEngine::RequiredFlagCount(int index) {
    const int entry = index - kFirstRequirement;
    if (entry < 0 || entry >= std::ssize(kRequiredFlagCounts)) {
        return kUnreachableCount;
    }
    return kRequiredFlagCounts[static_cast<std::size_t>(entry)];
}

bool EventScriptEngine::HasObjectAttributeClass4(int index) {
    const CharacterSprite* object = GameMain::GetFieldObject(index);
    return object != nullptr && object->HasAttributeClass4();
}

void EventScriptEngine::Proceed() {
    _lineDone = 1;
}

// The line is done as soon as the sound has been requested.
void EventScriptEngine::PlaySoundNamed(std::string_view name) {
    AudioManager::PlaySe(std::string(name) + SoundSuffix);
    _lineDone = 1;
}

}  // namespace ember
