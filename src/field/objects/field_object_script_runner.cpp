// FieldObjectScriptRunner: binding, the frame's run, the dispatch and what the commands share.

#include "field/objects/field_object_script_runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/game_main.h"
#include "core/util/game_util.h"
#include "field/field_manager.h"
#include "render/sprites/character_sprite.h"

namespace ember {
namespace {

// A row whose command cell starts with this character is skipped like a row with an empty command
// cell.
constexpr char kCommentMarker = ';';
// Matches the width that ScriptName pads to, so BindObjectByName can read the number back from the
// end of a name.
constexpr int kScriptNumberDigits = 3;
// Each entry has exactly four characters because IsWalking compares only the first four of the
// command, so "walkfwd" and "walkdiag" both match "walk".
constexpr std::array<std::string_view, 4> kWalkingPrefixes{"move", "walk", "jump", "roam"};
/// The commands at which a figure stands still: the end, a rest, an idle wait and a fidget.
constexpr std::array<std::string_view, 4> kIdlePrefixes{"end", "rest", "idle", "fidg"};

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

// A new runner is inactive, and Run does nothing until a bind or a start at a line activates it.
FieldObjectScriptRunner::FieldObjectScriptRunner(int objectNumber, const std::vector<ObjectScriptRow>& table,
                                                 const std::unordered_map<std::string, int>& index)
    : _objectNumber(objectNumber), _table(table), _index(index) {
    Reset();
}

// Returns to the unbound state but counts _bindings up instead of clearing it, so a reset also
// shows as a change in that counter.
void FieldObjectScriptRunner::Reset() {
    ++_bindings;
    _active = false;
    _justBound = false;
    _heldByEvent = false;
    _advance = false;
    _yield = false;
    _scriptStart = 0;
    _line = 0;
    _command.clear();
    _args = {};
    // -1 means that no counted wait is in progress; zero is a real value, the last step of a wait.
    _waitCounter = -1;
    _mark = 0;
    _passThrough = false;
    _push = {};
}

// Pads with zeros to three lowercase hex digits: 26 becomes the prefix followed by "01a". Numbers
// from 0 to 4095 fit in exactly three digits, which is what BindObjectByName reads back.
std::string FieldObjectScriptRunner::ScriptName(int scriptNumber) {
    return fmt::format("{}{:03x}", kScriptPrefix, scriptNumber);
}

void FieldObjectScriptRunner::BindObjectScript(int scriptNumber) {
    BindObjectByName(ScriptName(scriptNumber));
}

void FieldObjectScriptRunner::BindObjectByName(std::string_view name) {
    if (name.size() >= kScriptNumberDigits && HasObject()) {
        const std::string_view digits = name.substr(name.size() - kScriptNumberDigits);
        // Only three hex digits name a script number: the reader below would also take a sign.
        const bool allHex =
            std::ranges::all_of(digits, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        int number = 0;
        if (allHex && std::from_chars(digits.data(), digits.data() + digits.size(), number, 16).ec == std::errc()) {
            CharacterSprite& object = Object();
            object._motionType = number;
            object._flags &= ~SpriteFlags::kTriggered;
        }
    }
    _scriptStart = FindScriptRow(name);
    if (_scriptStart < 0) {
        // A runner without a script must not read the table from row -1.
        _active = false;
        return;
    }
    // Only a successful bind counts, so a failed lookup leaves the counter unchanged.
    ++_bindings;
    _line = 0;
    _active = true;
    // _command still holds the last command of the previous script until Run reads a row. This
    // flag stops IsFinished and IsResting from judging the new script by an old "end" or "rest".
    _justBound = true;
    // Drops a wait left half done by the previous script, so the new one does not inherit its
    // remaining frames.
    _waitCounter = -1;
    _heldByEvent = false;
}

// Runs one frame of the script: reads the row at _scriptStart + _line, dispatches it through
// Execute, and uses the outcome to decide whether to move to the next row and whether to stop for
// this frame. Commands that take several frames return Waits, so the same row is executed again on
// the next call.
void FieldObjectScriptRunner::Run() {
    if (!_active || _heldByEvent) {
        return;
    }
    if (!HasObject()) {
        // A removal shortened the list past this number: there is nothing left for the script to drive.
        _active = false;
        return;
    }
    if (GameMain::IsEventRunning() && _line >= 1 && !Object()._movesDuringEvents && _command != "rest") {
        return;
    }
    _justBound = false;
    // The limit keeps a script that jumps in a circle without yielding from hanging the frame.
    // Skipped blank and comment rows count towards it too.
    for (int repetition = 0; repetition < kLinesPerFrame; ++repetition) {
        // Recomputed on each pass because a command may change _line or bind another script.
        const int row = _scriptStart + _line;
        if (row < 0 || row >= std::ssize(_table)) {
            // Every script ends with a command; one that runs off the table stops there.
            _active = false;
            return;
        }
        const ObjectScriptRow& cells = _table[static_cast<std::size_t>(row)];
        _command = cells[1];
        // Column 0 is the label and column 1 the command, so the arguments start at column 2.
        // Cells are copied for each row, which overwrites the arguments of the row before.
        std::copy(cells.begin() + 2, cells.end(), _args.begin());
        if (_command.empty() || _command.front() == kCommentMarker) {
            ++_line;
            continue;
        }
        const Outcome outcome = Execute(_command);
        // NextFrame advances and yields, Continues advances and goes on in the same frame, and
        // Waits yields without advancing. Any other outcome does neither, so the loop reads the
        // row at _line again at once.
        _advance = outcome == Outcome::NextFrame || outcome == Outcome::Continues;
        _yield = outcome == Outcome::NextFrame || outcome == Outcome::Waits;
        if (_advance) {
            // Added after the command has run, so a command that sets _line itself and also
            // advances ends up one row further than it set.
            ++_line;
        }
        // The _active check ends the loop when a command has stopped the script, even if its
        // outcome asked to continue.
        if (_yield || !_active) {
            return;
        }
    }
    // The limit was reached without a yield. The script stays active, and the next frame goes on
    // from the current _line.
    _advance = false;
    _yield = true;
}

// Looks the keyword up exactly, including case. An unknown keyword is skipped at the cost of one
// frame rather than stopping the script.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::Execute(std::string_view keyword) {
    const auto& table = CommandTable();
    const auto found = table.find(keyword);
    if (found == table.end()) {
        return Outcome::NextFrame;
    }
    return (this->*found->second)();
}

// Stays on its own row because Waits does not advance, while the cleared _active makes later calls
// to Run return at once.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdEnd() {
    _active = false;
    return Outcome::Waits;
}

// Maps keywords to member functions, built once on the first call and shared by all runners.
// Several keywords may lead to the same handler, as "walkx" and "walkxy" do. The string_view keys
// stay valid because they point at string literals.
const std::unordered_map<std::string_view, FieldObjectScriptRunner::Command>& FieldObjectScriptRunner::CommandTable() {
    using R = FieldObjectScriptRunner;
    static const std::array kRows = std::to_array<CommandRow>({
        {"rest", &R::CmdRest},
        {"stamp", &R::CmdStamp},
        {"idle", &R::CmdIdle},
        {"face", &R::CmdFace},
        {"facehold", &R::CmdFaceHold},
        {"faceplayer", &R::CmdFacePlayer},
        {"turnright", &R::CmdTurnRight},
        {"turnleft", &R::CmdTurnLeft},
        {"move", &R::CmdMove},
        {"walk", &R::CmdWalk},
        {"walkx", &R::CmdWalkX},
        {"walkplayer", &R::CmdWalkPlayer},
        {"walkplayerquiet", &R::CmdWalkPlayerQuiet},
        {"walkplayerx", &R::CmdWalkPlayerX},
        {"walkxy", &R::CmdWalkX},
        {"walkdir", &R::CmdWalkDir},
        {"walkfwd", &R::CmdWalkFwd},
        {"moveflap", &R::CmdMoveFlap},
        {"roamonce", &R::CmdRoamOnce},
        {"roamturns", &R::CmdRoamTurns},
        {"roamflee", &R::CmdRoamFlee},
        {"speed", &R::CmdSpeed},
        {"faster", &R::CmdFaster},
        {"slower", &R::CmdSlower},
        {"walkdiag", &R::CmdWalkDiag},
        {"walkslope", &R::CmdWalkSlope},
        {"walkn", &R::CmdWalkDir},
        {"walkslant", &R::CmdWalkDiag},
        {"walkramp", &R::CmdWalkSlope},
        {"movediag", &R::CmdMoveDiag},
        {"moveslant", &R::CmdMoveSlant},
        {"pan", &R::CmdPan},
        {"place", &R::CmdPlace},
        {"passon", &R::CmdPassOn},
        {"passoff", &R::CmdPassOff},
        {"pass", &R::CmdPass},
        {"pose", &R::CmdPose},
        {"nod", &R::CmdNod},
        {"wobble", &R::CmdWobble},
        {"fidget", &R::CmdFidget},
        {"split", &R::CmdSplit},
        {"layer", &R::CmdLayer},
        {"walkfast", &R::CmdWalkFast},
        {"pacenormal", &R::CmdPaceNormal},
        {"jumpdir", &R::CmdJumpDir},
        {"jumpquick", &R::CmdJumpQuick},
        {"jumpfwd", &R::CmdJumpFwd},
        {"jumpfwdquick", &R::CmdJumpFwdQuick},
        {"chain", &R::CmdChain},
        {"end", &R::CmdEnd},
        {"roamh", &R::CmdRoamH},
        {"roamv", &R::CmdRoamV},
        {"roamany", &R::CmdRoamAny},
        {"roamloop", &R::CmdRoamLoop},
        {"roamloopturn", &R::CmdRoamLoopTurn},
        {"goto", &R::CmdGoto},
        {"proximity", &R::CmdProximity},
        {"mark", &R::CmdMark},
        {"bounce", &R::CmdBounce},
        {"appear", &R::CmdAppear},
        {"vanish", &R::CmdVanish},
        {"music", &R::CmdMusic},
        {"sound", &R::CmdSound},
        {"mapobject", &R::CmdMapObject},
        {"movenum", &R::CmdMoveNum},
        {"graphic", &R::CmdGraphic},
        {"hover", &R::CmdHover},
        {"event", &R::CmdEvent},
        {"altframes", &R::CmdAltFrames},
        {"lockcamera", &R::CmdLockCamera},
        {"remove", &R::CmdRemove},
        {"toggletriggers", &R::CmdToggleTriggers},
        {"ontop", &R::CmdOnTop},
        {"layerauto", &R::CmdLayerAuto},
        {"armevent", &R::CmdArmEvent},
        {"dropdown", &R::CmdDropDown},
        {"alpha", &R::CmdAlpha},
        {"areacheck", &R::CmdAreaCheck},
    });
    // Adding or removing a row means changing this count as well, or the build fails.
    static_assert(kRows.size() == 78);
    static const std::unordered_map<std::string_view, Command> table = [] {
        std::unordered_map<std::string_view, Command> map;
        for (const CommandRow& row : kRows) {
            // emplace keeps the first entry for a key, so a repeated keyword further down would be
            // ignored without any error.
            map.emplace(row.keyword, row.command);
        }
        return map;
    }();
    return table;
}

bool FieldObjectScriptRunner::IsFinished() const {
    return !_active || (!_justBound && _command == "end");
}

// Goes by the command read last, not by whether the object is in motion at this moment. The length
// check rules out commands shorter than the four-letter prefixes.
bool FieldObjectScriptRunner::IsWalking() const {
    if (!_active || _command.size() < 4) {
        return false;
    }
    return std::ranges::find(kWalkingPrefixes, Lower(std::string_view(_command).substr(0, 4))) !=
           kWalkingPrefixes.end();
}

// Needs no length check: substr stops at the end of a short command, so "end" is compared whole
// and an empty command matches nothing.
bool FieldObjectScriptRunner::IsIdle() const {
    return _active &&
           std::ranges::find(kIdlePrefixes, Lower(std::string_view(_command).substr(0, 4))) != kIdlePrefixes.end();
}

// Wider than IsFinished: a script standing on "rest" is still active but counts as resting.
bool FieldObjectScriptRunner::IsResting() const {
    return !_active || (!_justBound && (_command == "end" || _command == "rest"));
}

// Drops the object's current step and aligns it with its tile before jumping to the marked line,
// so the script does not resume with a half-finished move. Clearing the wait counter makes the
// command at the mark start afresh.
void FieldObjectScriptRunner::RestartAtMark() {
    if (HasObject()) {
        CharacterSprite& object = Object();
        object.ClearStep();
        object._stepDirection = CharacterSprite::kNoStep;
        object.SnapToTile();
    }
    _waitCounter = -1;
    _line = _mark;
    // A negative start means the last lookup failed, so the runner stays inactive rather than
    // reading rows before the table.
    _active = _scriptStart >= 0;
}

void FieldObjectScriptRunner::StartAtLine(int line) {
    _line = line;
    _active = _scriptStart >= 0;
}

void FieldObjectScriptRunner::SetRunsDuringEvents(bool value) {
    if (HasObject()) {
        Object()._movesDuringEvents = value;
    }
}

int FieldObjectScriptRunner::FindScriptRow(std::string_view name) const {
    const auto found = _index.find(std::string(name));
    return found != _index.end() ? found->second : -1;
}

// Lenient reader that turns anything unreadable into 0. " +12 " gives 12 and "-5" gives -5, while
// "12a", an empty cell and a number too large for int all give 0.
int FieldObjectScriptRunner::ParseIntArg(std::string_view text) {
    const std::string lower = Lower(text);
    std::string_view trimmed = lower;
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) {
        trimmed.remove_prefix(1);
    }
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) {
        trimmed.remove_suffix(1);
    }
    // std::from_chars accepts a minus sign but no plus, so a leading plus has to be removed first.
    if (!trimmed.empty() && trimmed.front() == '+') {
        trimmed.remove_prefix(1);
        if (!trimmed.empty() && trimmed.front() == '-') {
            return 0;  // One sign only.
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // The whole text must be consumed; otherwise "12a" would pass as 12.
    return error == std::errc() && end == trimmed.data() + trimmed.size() ? value : 0;
}

// Unlike ParseIntArg, this lets the caller tell a bad cell from a real 0. Spaces and a leading
// plus also count as errors.
std::optional<int> FieldObjectScriptRunner::ParseStrictInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string_view FieldObjectScriptRunner::FirstPart(int index) const {
    const std::string_view text = Arg(index);
    // Without a semicolon, find returns npos and substr keeps the whole text; "3;note" gives "3".
    return text.substr(0, text.find(';'));
}

// Call this only while a wait is running, that is, with the counter at 0 or above. After
// StartCountedWait(2), the next two calls wait and the third continues, leaving the counter at -1
// for the next command.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CountedWait() {
    const int before = _waitCounter--;
    if (before == 0) {
        _waitCounter = -1;
        return Outcome::Continues;
    }
    return Outcome::Waits;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::StartCountedWait(int frames) {
    _waitCounter = frames;
    return Outcome::Waits;
}

// Must hold before Object() is used, since that dereferences the looked-up pointer unchecked. The
// object count can shrink between frames, so Run asks again on each call.
bool FieldObjectScriptRunner::HasObject() const {
    return _objectNumber >= 0 && _objectNumber < GameMain::Field().GetFieldObjectCount();
}

// A suspended object still counts as available if it is marked to run while removed.
bool FieldObjectScriptRunner::IsObjectAvailable() const {
    return HasObject() && !(Object()._suspended && !Object()._runsWhileRemoved);
}

CharacterSprite* FieldObjectScriptRunner::GetObjectOrNull(int number) {
    return GameMain::Field().GetFieldObject(number);
}

CharacterSprite& FieldObjectScriptRunner::Object() const {
    return *GameMain::Field().GetFieldObject(_objectNumber);
}

void FieldObjectScriptRunner::StartObjectStep(int direction, int count, bool passThrough, int kind) {
    Object().StartStep(direction, count, passThrough, kind);
}

bool FieldObjectScriptRunner::IsObjectIdle() const {
    return Object().IsIdle();
}

// Turning also ends the object's fast state, so callers that want it must set it again afterwards.
void FieldObjectScriptRunner::SetFacing(int direction) {
    Object()._fast = false;
    Object().SetFacing(direction);
}

void FieldObjectScriptRunner::SetFacingAndKeep(int direction) {
    SetFacing(direction);
    GameMain::Field().KeepFacedDirection(direction);
}

void FieldObjectScriptRunner::PlaceObjectOnTile(int x, int y) {
    Object().SetTilePosition(x, y);
}

void FieldObjectScriptRunner::SetObjectSpeed(int variant) {
    Object().SetSpeed(variant);
}

void FieldObjectScriptRunner::SetObjectRemoved(bool removed) {
    Object()._suspended = removed;
}

// Picks the axis with the larger distance; a tie goes to the horizontal one. With the player 3
// tiles left and 2 down, dx is -3 and dy is 2, so the result is left. On the same tile it is
// right.
int FieldObjectScriptRunner::DirectionToPlayer() const {
    const CharacterSprite& player = GameMain::Field().GetLeader();
    const int dx = player._tileX - Object()._tileX;
    const int dy = player._tileY - Object()._tileY;
    if (std::abs(dx) < std::abs(dy)) {
        return dy >= 0 ? Facing::kDown : Facing::kUp;
    }
    return dx >= 0 ? Facing::kRight : Facing::kLeft;
}

int FieldObjectScriptRunner::ChooseWanderDirection() const {
    constexpr int kRandomHalf = 129;
    // Draws from 0 to 128 take a random direction, and higher ones head for the player. The random
    // direction may also happen to point at the player.
    if (GameUtil::RandomRange(0, 255) < kRandomHalf) {
        return GameUtil::RandomRange(0, 255) % 4;
    }
    return DirectionToPlayer();
}

// Mirrors DirectionToPlayer by moving away along the axis with the larger distance. With the
// player 3 tiles left, dx is -3 and the result is right; on the same tile it is left.
int FieldObjectScriptRunner::ChooseFleeDirection() const {
    const CharacterSprite& player = GameMain::Field().GetLeader();
    const int dx = player._tileX - Object()._tileX;
    const int dy = player._tileY - Object()._tileY;
    if (std::abs(dx) < std::abs(dy)) {
        return dy < 0 ? Facing::kDown : Facing::kUp;
    }
    return dx < 0 ? Facing::kRight : Facing::kLeft;
}

// Only stores the new direction in _direction; the object itself is not turned here. The table is
// indexed by the current facing, so its order must follow the numbering of Facing. A facing
// outside 0 to 3 is kept as it is.
void FieldObjectScriptRunner::TurnRight() {
    constexpr std::array kClockwise{Facing::kRight, Facing::kLeft, Facing::kUp, Facing::kDown};
    const int facing = Object()._facing;
    _direction = facing >= 0 && facing < 4 ? kClockwise[static_cast<std::size_t>(facing)] : facing;
}

void FieldObjectScriptRunner::TurnLeft() {
    constexpr std::array kCounterClockwise{Facing::kLeft, Facing::kRight, Facing::kDown, Facing::kUp};
    const int facing = Object()._facing;
    _direction = facing >= 0 && facing < 4 ? kCounterClockwise[static_cast<std::size_t>(facing)] : facing;
}

// Returns the distance from the current row, not a row number: from row 12, a label on row 9 gives
// -3. Labels may repeat across scripts, so the search order decides which one wins: back to the
// script's start, then forward to the table's end, then the rows before the script.
int FieldObjectScriptRunner::FindLabel(std::string_view label) const {
    const int current = _scriptStart + _line;
    // The bounds check is needed because _line may point outside the table.
    const auto matches = [&](int row) {
        return row >= 0 && row < std::ssize(_table) && _table[static_cast<std::size_t>(row)][0] == label;
    };
    for (int row = current; row >= _scriptStart; --row) {
        if (matches(row)) {
            return row - current;
        }
    }
    // Does not stop at the end of this script, so a label in a later script can be found as well.
    for (int row = current; row < std::ssize(_table); ++row) {
        if (matches(row)) {
            return row - current;
        }
    }
    for (int row = _scriptStart; row >= 0; --row) {
        if (matches(row)) {
            return row - current;
        }
    }
    return kNotFound;
}

}  // namespace ember
