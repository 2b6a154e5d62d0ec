// EventScriptEngine: sections, calls, jumps and the life of an event.

#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "field/objects/field_object_script_runner.h"
#include "field/tilemap/tile_map.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"
#include "text/panels/text_overlay.h"

namespace ember {
namespace {

/// The name between the link markers, or empty when the close marker is missing or comes too early.
std::string_view LinkName(std::string_view cell) {
    // The markers are one character each, so for <abc> the close marker is found at 4 and
    // substr(1, 3) gives abc.
    const std::size_t close = cell.find(EventSyntax::kLinkClose);
    // A close marker at 1 means an empty name, and one at 0 would make close - 1 wrap round.
    if (close == std::string_view::npos || close < 2) {
        return {};
    }
    return cell.substr(1, close - 1);
}

}  // namespace

// FindScript lower-cases what it looks up, so the case of the map file's name does not matter.
std::string EventScriptEngine::EntryScriptName(std::string_view mapFile) {
    return std::string(EventSyntax::kEntryScriptPrefix).append(mapFile);
}

// Moves the position without touching the return stacks, so a later return still goes to whoever
// made the last call. The row must already be looked up, as it is not checked here.
void EventScriptEngine::JumpTo(std::string_view name, int row) {
    _sectionStart = row;
    _lineOffset = 0;
    _currentScript = std::string(name);
    _textCell.clear();
    _commandState = -1;
    _eventRunning = 1;
}

// The four return stacks grow and shrink together, one entry each per call. With skipLine, a call
// made at offset 4 saves 5 and comes back to the following line; without it, 4 is saved and the
// calling line runs again.
void EventScriptEngine::CallScript(std::string_view name, int row, bool skipLine) {
    _returnScripts.push_back(_currentScript);
    _returnSectionStarts.push_back(_sectionStart);
    if (skipLine) {
        ++_lineOffset;
    }
    _returnLineOffsets.push_back(_lineOffset);
    _returnCommandStates.push_back(_commandState);
    // This must come last, since it overwrites the fields saved above.
    JumpTo(name, row);
}

// Takes one entry off each stack and resumes there; with no call open it returns false and leaves
// the position alone.
bool EventScriptEngine::ReturnFromCall() {
    if (_returnScripts.empty()) {
        return false;
    }
    const std::string name = std::move(_returnScripts.back());
    _returnScripts.pop_back();
    const int start = _returnSectionStarts.back();
    _returnSectionStarts.pop_back();
    // JumpTo resets the offset and the command state, so both are restored after it.
    JumpTo(name, start);
    _lineOffset = _returnLineOffsets.back();
    _returnLineOffsets.pop_back();
    _commandState = _returnCommandStates.back();
    _returnCommandStates.pop_back();
    return true;
}

void EventScriptEngine::ClearCallStack() {
    _returnScripts.clear();
    _returnSectionStarts.clear();
    _returnLineOffsets.clear();
    _returnCommandStates.clear();
}

// Runs the linked section as a call that returns to the line after the link. If the name is
// missing or unknown, the offset is moved past the link here, because Step loops again without
// advancing.
bool EventScriptEngine::EnterLinkedSection() {
    const std::string_view name = LinkName(_commandCell);
    const int row = name.empty() ? -1 : FindScript(name);
    if (row < 0) {
        ++_lineOffset;
        return false;
    }
    // The name is a view into _commandCell, so it gets its own string before the position changes.
    const std::string target(name);
    CallScript(target, row, true);
    return true;
}

// Like EnterLinkedSection, but nothing is pushed, so the section being left is not returned to.
bool EventScriptEngine::JumpToLinkedSection() {
    const std::string_view name = LinkName(_commandCell);
    const int row = name.empty() ? -1 : FindScript(name);
    if (row < 0) {
        ++_lineOffset;
        return false;
    }
    const std::string target(name);
    JumpTo(target, row);
    return true;
}

// Open calls of an earlier event are dropped first, otherwise the new one could return into it.
// _heldObject must be set before this call, because it decides which object is held.
void EventScriptEngine::StartEvent(std::string_view name, int row) {
    ClearCallStack();
    JumpTo(name, row);
    ScriptMode = Mode::Active;
    _stepEnabled = 1;
    GameMain::EnterEventMode();
    // Jumps and calls change _currentScript but leave this name as it is.
    _eventName = std::string(name);
    if (_heldObject >= 0 && _heldObject < kRunnerCount) {
        ObjectRunner(_heldObject).SetHeldByEvent(true);
        if (CharacterSprite* held = GameMain::GetFieldObject(_heldObject)) {
            held->ClearStep();
            held->_stepDirection = CharacterSprite::kNoStep;
        }
    }
}

void EventScriptEngine::StartEventByName(std::string_view name, int owner) {
    // A trigger that fires again while its script is running must not restart it from the top.
    if (_eventRunning != 0 && name == _currentScript) {
        return;
    }
    _afterMessage = 0;
    if (owner < 0) {
        _messageObject = 0;
        _ownerObject = 0;
        _heldObject = kNoObject;
    } else {
        // Owners count from 0 and are stored one higher, so owner 2 becomes object 3.
        _ownerObject = owner + 1;
        _heldObject = owner + 1;
        _messageObject = owner + 1;
        _windowPlacement[0] = 5;
    }
    const int row = FindScript(name);
    if (row >= 0) {
        StartEvent(name, row);
    } else {
        // A name that no script defines also ends an event that is already running.
        EndEvent();
    }
}

// The held object is released before its number is forgotten. The return stacks are left alone, as
// StartEvent clears them.
void EventScriptEngine::EndEvent() {
    if (_heldObject >= 0 && _heldObject < kRunnerCount) {
        ObjectRunner(_heldObject).SetHeldByEvent(false);
    }
    _heldObject = kNoObject;
    _eventRunning = 0;
    GameMain::LeaveEventMode();
    GameMain::Field()._fadeOnChange = true;
    ClearTextOverlays();
    _endCountdown = 0;
}

void EventScriptEngine::ClearTextOverlays() {
    for (int i = 0; i < GameMain::kTextLayerCount; ++i) {
        GameMain::TextLayer(i).SetFrameKind(BalloonKind::Speech);
    }
    _lineDone = 1;
}

std::string EventScriptEngine::LocationNameOf(int map, int column) const {
    constexpr std::array<std::string_view, 2> kUnknownPlace{"どこか", "Somewhere"};
    const auto& maps = _textTables->MapNames();
    // A map number outside the table gets the placeholder name in the same language column, which
    // must be 0 or 1.
    return map >= 0 && map < static_cast<int>(maps.size())
               ? maps[static_cast<std::size_t>(map)][static_cast<std::size_t>(column)]
               : std::string(kUnknownPlace.at(static_cast<std::size_t>(column)));
}

void EventScriptEngine::CheckMapEntryTriggers() {
    BindObjectScripts();
    ScriptMode = Mode::Active;
    _stepEnabled = 1;
    ProgressRecord& progress = GameMain::Progress();
    // The map's own number: the progress record's map id carries the map's tune in its upper bits.
    const int map = MapId::Number(progress._mapId);
    progress._locationIndex = map;
    progress._locationName = LocationNameOf(map, GameMain::Language() != 0 ? 1 : 0);
    const std::string entryScript = EntryScriptName(GameMain::GetMapInfo().fileName);
    const int row = FindScript(entryScript);
    if (row >= 0) {
        // An event that is still running, such as one that changed the map, is not replaced: the
        // entry script runs as a call and then returns to it. _returnPastLine decides whether it
        // resumes on the line it left or on the next one.
        if (_eventRunning != 0) {
            CallScript(entryScript, row, _returnPastLine != 0);
        } else {
            StartEvent(entryScript, row);
        }
    }
    // The request holds for one map entry and is cleared even if the map has no entry script.
    _returnPastLine = 0;
}

}  // namespace ember
