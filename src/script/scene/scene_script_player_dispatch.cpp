// Fetching a script's commands and running them.

#include <algorithm>
#include <array>
#include <span>

#include <fmt/format.h>

#include "battle/control/game_preset.h"
#include "battle/units/battle_skill.h"
#include "core/game_main.h"
#include "core/util/ranges.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "engine/platform/errors.h"
#include "render/display/display_object.h"
#include "render/motion/tween.h"
#include "script/scene/command_args.h"
#include "script/scene/commands/palette_cycle_commands.h"
#include "script/scene/commands/trail_image_commands.h"
#include "script/scene/commands/unit_leap_commands.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

/// The enemy action after which nobody settles.
constexpr int kUnsettledEnemyAction = 45;
/// The action that strikes again with its follow-up script.
constexpr int kRepeatingAction = 48;
/// The kinds of action after which the actors rest; the plan that rests nobody.
constexpr int kRestingPlanKind = 50;
constexpr std::array kRestingAllyKinds{5, 11};
constexpr int kPlanWithoutRest = 17;

// Counts matches that do not overlap. The marker must not be empty, since the search moves on by
// its length.
int CountOf(std::string_view text, std::string_view marker) {
    int count = 0;
    for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + marker.size())) {
        ++count;
    }
    return count;
}

}  // namespace

void SceneScriptPlayer::QueueCommand(std::string name, std::string argument) {
    _queue.QueueCommand(std::move(name), std::move(argument));
}

// Both texts must carry the marker. If only one does, Dispatch uses the name and argument exactly
// as written.
bool SceneScriptPlayer::HasAlternatives(std::string_view name, std::string_view argument) {
    return name.find(kAlternativeMarker) != std::string_view::npos &&
           argument.find(kAlternativeMarker) != std::string_view::npos;
}

// The first target alone decides, even when targets stand on both sides. For a text made of A, the
// marker and B, a target in a slot below kSideSlots gives B and any other gives A. With no target,
// or with more than one marker, the text comes back whole.
std::string SceneScriptPlayer::ChooseAlternative(const std::string& text) const {
    if (CountOf(text, kAlternativeMarker) != 1 || !_stage.HasCurrent() || _stage.Current()._targetSlots.empty()) {
        return text;
    }
    const std::size_t marker = text.find(kAlternativeMarker);
    const bool partySide = _stage.Current()._targetSlots.front() < SceneStage::kSideSlots;
    return partySide ? text.substr(marker + kAlternativeMarker.size()) : text.substr(0, marker);
}

// The result tells the queue whether the command is finished: true lets it go, false keeps it for
// another pass. Commands that cannot be run count as finished, so they never block a script.
bool SceneScriptPlayer::Dispatch(const std::string& name, const std::string& argument) {
    // The views point either at the parameters or at the two strings below. Those strings are
    // declared out here so that the views still hold when the error message is built.
    std::string_view chosenName = name;
    std::string_view chosenArgument = argument;
    std::string alternativeName;
    std::string alternativeArgument;
    if (HasAlternatives(name, argument)) {
        alternativeName = ChooseAlternative(name);
        alternativeArgument = ChooseAlternative(argument);
        chosenName = alternativeName;
        chosenArgument = alternativeArgument;
    }
    const std::optional<SceneCommand> command = FindSceneCommand(chosenName);
    // A name that is no scene command is dropped without a report, unlike a known command that has
    // no handler.
    if (!command) {
        return true;
    }
    if (!_commands.Has(*command)) {
        engine::ReportError(fmt::format("the battle stage cannot run the scene command {} yet", chosenName));
        return true;
    }
    // Each level of dispatch reads its arguments into an object of its own, which keeps its room from frame to frame.
    if (_dispatchDepth == _dispatchArgs.size()) {
        // The pool grows only when dispatch nests deeper than before. Each object sits behind its
        // own pointer, so an outer level's args stay valid when a nested call makes the vector
        // grow.
        _dispatchArgs.push_back(std::make_unique<CommandArgs>());
    }
    CommandArgs& args = *_dispatchArgs[_dispatchDepth];
    args.Assign(chosenName, chosenArgument);
    ++_dispatchDepth;
    // Lowers the depth on every way out, including exceptions that the handler below does not
    // catch. Otherwise later commands would take argument objects from the wrong level.
    struct Leave {
        std::size_t& depth;
        ~Leave() { --depth; }
    } leave{_dispatchDepth};
    try {
        return _commands.Run(*command, args);
    } catch (const ScriptError& error) {
        // A command that cannot read its argument would fail again on every frame: it is reported and dropped.
        engine::ReportError(fmt::format("scene script {} of kind {}, {}:{}: {}",
                                        _stage.HasCurrent() ? _stage.Current()._scriptNumber : -1,
                                        _stage.HasCurrent() ? static_cast<int>(_stage.Current()._kind) : -1, chosenName,
                                        chosenArgument, error.what()));
        return true;
    }
}

// Gives null for a kind that has no table. FetchCommand then runs the queue without reading a
// cell, and FindScriptLine finds nothing.
const SceneScriptTable* SceneScriptPlayer::TableOf(int kind) const {
    if (kind < 0 || kind >= static_cast<int>(_scriptTables.size())) {
        return nullptr;
    }
    return &_scriptTables[static_cast<std::size_t>(kind)];
}

// Needs a current scene, which the report names.
void SceneScriptPlayer::EndBrokenScript(std::string_view why) {
    const SceneRequest& scene = _stage.Current();
    engine::ReportError(fmt::format("scene script {} of kind {} {}; it ends there", scene._scriptNumber,
                                    static_cast<int>(scene._kind), why));
    // The queue is emptied first because FinishEventScript refuses to end while a guard mark step
    // is pending.
    _queue.Clear();
    FinishEventScript();
}

// Reads the cell of the current line, queues its commands and runs one pass over the queue.
// Returns how many commands are still pending, or 0 when the script had to be broken off.
int SceneScriptPlayer::FetchCommand(int row) {
    const SceneRequest& scene = _stage.Current();
    // A guard mark silences the positional sounds of the frame it starts in, not those of the frames after.
    _motion._seSilenced = false;
    std::string cell;
    if (const SceneScriptTable* table = TableOf(static_cast<int>(scene._kind))) {
        const int tableRow = row + 1;
        if (tableRow < SceneScriptTable::kHeadingRows || tableRow >= table->RowCount()) {
            EndBrokenScript("has no row");
            return 0;
        }
        const std::optional<std::string_view> found = table->Cell(tableRow, _stage._line + 1);
        const std::string_view end = SceneCommandText(SceneCommand::EndScript);
        const bool ending =
            std::ranges::any_of(_queue.Pending(), [&](const PendingCommand& command) { return command.name == end; });
        if (!found && !ending) {
            EndBrokenScript("runs past its last column");
            return 0;
        }
        // A script whose end waits for its last commands goes on past its last column with empty ones.
        cell = found.value_or("");
        // A skipped column becomes a Nop instead of being removed, so the columns after it keep
        // their places and their timing.
        if (scene._kind == SceneKind::AllySkill && GameState::EventCode21) {
            const std::vector<int> skipped = GetSkippedColumns(*table, tableRow);
            if (std::ranges::find(skipped, _stage._line + 1) != skipped.end()) {
                cell = SceneCommandText(SceneCommand::Nop);
            }
        }
    }
    // An empty cell starts nothing, so the frames between a script's commands make nothing new.
    if (!cell.empty()) {
        for (SceneCellCommand& command : SplitSceneCell(cell)) {
            QueueCommand(std::move(command.name), std::move(command.argument));
        }
    }
    // Commands from this cell are queued and promoted before the pass, so the same call can
    // already run them.
    _queue.PromoteCommands(0);
    _queue.RunPass([this](const std::string& name, const std::string& argument) { return Dispatch(name, argument); });
    return static_cast<int>(_queue.Pending().size());
}

// Returns false while the end has to wait, either for a guard mark step or for the cursor to
// leave, and the caller must come back later. True means the next state has been chosen.
bool SceneScriptPlayer::FinishEventScript() {
    if (GameState::EventBattleCode == SceneStage::kRepeatedChallengeBattle) {
        // The repeat of the challenge ends with its first script: after the first the title fades in over the stage.
        if (_participantIndex == 0) {
            PlayTitleFadeIn();
        }
        GameMain::Preset().EndBattle();
        EndParticipantList();
        return true;
    }
    // Without results the battle is over once the last few scenes play. The scene still ends as any other, so that
    // its script does not run on past its end.
    constexpr int kLastSkippedScenes = 5;
    // With 8 participants this holds from index 3 on. With five or fewer it holds from the first
    // scene.
    if (GameState::SkipResolve && _participantIndex >= static_cast<int>(_participants.size()) - kLastSkippedScenes) {
        GameMain::Preset().EndSkippedBattle(static_cast<int>(BattleResult::Victory));
    }
    const std::string_view holding = SceneCommandText(SceneCommand::GuardMarkStep);
    // This check stands before any release, so a script that still has to wait keeps everything it
    // put on the stage.
    if (std::ranges::any_of(_queue.Pending(), [&](const PendingCommand& command) { return command.name == holding; })) {
        return false;
    }
    _pauseFlag = false;
    _paletteCycles->ForgetGreyFlash();
    TextStyleTables::ReleaseCaches();
    // Nothing that a script put on the stage outlives it, a looping effect least of all.
    using Objects = std::span<std::unique_ptr<DisplayObject>>;
    for (const Objects objects :
         {Objects(_stage._slots), Objects(_stage._overlays), Objects(_stage._actorEffects),
          Objects(_stage._effectGrid[0]), Objects(_stage._effectGrid[1]), Objects(_stage._effectGrid[2])}) {
        // The spans only view the stage's own arrays, so the release acts on the stage's objects
        // and not on copies.
        ReleaseDisplayObjects(objects);
    }
    _unitLeaps->ReleaseDoubles();
    _trailImages->Release();
    // A scene with the guest's figure plays its script once more with the figure beside the actor, and then sends
    // it away before it ends.
    const SceneRequest& scene = _stage.Current();
    // Compares addresses, not contents: the current scene must be the very object in the list. The
    // steps below change it through _participants, because the stage's reference is const.
    const bool listed = _participantIndex >= 0 && _participantIndex < static_cast<int>(_participants.size()) &&
                        _participants[static_cast<std::size_t>(_participantIndex)].get() == &scene;
    if (listed && scene._actorFlag != 0) {
        if (!_cursor.present) {
            // Puts the script back before its first column, so that it plays from the start once
            // the figure has entered.
            _stage._line = -1;
            _state = SceneState::CursorEntry;
            return true;
        }
        // Clearing the flag makes the next call pass over this block and finish the scene. Without
        // it the exit would be started again each time.
        _participants[static_cast<std::size_t>(_participantIndex)]->_actorFlag = 0;
        _state = SceneState::CursorExit;
        return false;
    }
    // Cleared only now, since the early returns above may leave commands that still have work to
    // do.
    _queue.Clear();
    // A partner's scene ends at once: its actors are not settled and no follow-up script is
    // played.
    if (scene._variant == SceneVariant::Partner) {
        _state = SceneState::EndEvent;
        _stepAgain = true;
        return true;
    }
    _state = SceneState::AfterScriptEnd;
    // Leaves before SettleActors, so the actors keep the stance the script gave them.
    if (scene._kind == SceneKind::EnemySkill && scene._code == kUnsettledEnemyAction) {
        return true;
    }
    SettleActors(scene);
    // An action that strikes again plays its follow-up script once, from its first column.
    if (listed && scene._code == kRepeatingAction && scene._targetSubStateBits != 0 &&
        !scene._flaggedTargetsC.empty()) {
        SceneRequest& shown = *_participants[static_cast<std::size_t>(_participantIndex)];
        // shown and scene are the same object, so zeroing the bits here makes the test above fail
        // next time and the action repeats only once.
        shown._targetSubStateBits = 0;
        shown._scriptNumber = scene._flaggedTargetsC.front();
        _stage._line = -1;
        // Overrides the AfterScriptEnd set above, so the same participant plays on with its new
        // script number.
        _state = SceneState::Script;
    }
    return true;
}

void SceneScriptPlayer::SettleActors(const SceneRequest& scene) {
    // After some kinds of action the actors rest, unless a command holds them; after any other they stand guard.
    bool resting = false;
    if (scene._kind == SceneKind::Plan) {
        // The resting kind is looked up in the skill's row by its code; it is not the code itself.
        resting = BattleSkill::FromRow(SkillSource::Plan, scene._code)._linkIndexA == kRestingPlanKind;
    } else if (scene._kind == SceneKind::AllySkill) {
        const int kind = BattleSkill::FromRow(SkillSource::Ally, scene._code)._linkIndexA;
        resting = std::ranges::find(kRestingAllyKinds, kind) != kRestingAllyKinds.end();
    }
    // Plan 17 leaves its actors untouched, neither resting nor on guard, but only if its row is of
    // the resting kind. Otherwise it is treated like other plans and they stand guard.
    if (resting && scene._kind == SceneKind::Plan && scene._code == kPlanWithoutRest) {
        return;
    }
    for (const int actor : scene._actorSlots) {
        // Actor numbers outside the stage's slots are passed over, so the arrays below are never
        // indexed out of range.
        if (actor < 0 || actor >= SceneStage::kSlotCount) {
            continue;
        }
        const auto slot = static_cast<std::size_t>(actor);
        // An actor held by _slotFlagsC is left alone when the others rest, but the flag does not
        // keep it from standing guard.
        if (!resting) {
            _stage._slotFlagsA[slot] = true;
        } else if (!_stage._slotFlagsC[slot]) {
            _stage._unitStates[slot] = stage_poses::kTired;
        }
    }
}

// Returns the line of the last marker that fits, or -1 if there is none. A label shorter than two
// characters fits any marker.
int SceneScriptPlayer::FindScriptLine(std::string_view label) const {
    const SceneRequest& scene = _stage.Current();
    const SceneScriptTable* table = TableOf(static_cast<int>(scene._kind));
    if (table == nullptr) {
        return -1;
    }
    // This is the row FetchCommand reads when it is given the script number plus one.
    const std::vector<std::string> cells = table->GetRowCells(scene._scriptNumber + 2);
    const std::string_view marker = SceneCommandText(SceneCommand::Nop2);
    int found = -1;
    for (int column = 1; column < static_cast<int>(cells.size()); ++column) {
        for (const SceneCellCommand& command : SplitSceneCell(cells[static_cast<std::size_t>(column)])) {
            if (command.name == marker && (label.size() < 2 || command.argument == label)) {
                found = column - 1;
            }
        }
    }
    return found;
}

}  // namespace ember

namespace ember {
// Throws when the index is outside the list or its entry is empty, so callers never get a null
// pointer. The result shares ownership of the request.
std::shared_ptr<const SceneRequest> SceneScriptPlayer::GetCurrentParticipant() const {
    if (_participantIndex < 0 || _participantIndex >= static_cast<int>(_participants.size()) ||
        !_participants[static_cast<std::size_t>(_participantIndex)]) {
        throw ScriptError("no action is being shown");
    }
    return _participants[static_cast<std::size_t>(_participantIndex)];
}

bool SceneScriptPlayer::ParticipantHasMarkA(int id) const {
    if (!_stage.HasCurrent()) {
        return false;
    }
    const SceneRequest& scene = _stage.Current();
    // The marks run parallel to the target slots: a target's mark lies at the same place in its
    // list as its id does in _targetSlots.
    return ValueAt(scene._targetMarkA, IndexOf(scene._targetSlots, id));
}

bool SceneScriptPlayer::ParticipantHasMarkB(int id) const {
    if (!_stage.HasCurrent()) {
        return false;
    }
    const SceneRequest& scene = _stage.Current();
    return ValueAt(scene._targetMarkB, IndexOf(scene._targetSlots, id));
}

bool SceneScriptPlayer::ParticipantHasMark(int id) const {
    return ParticipantHasMarkA(id) || ParticipantHasMarkB(id);
}

bool SceneScriptPlayer::ParticipantHasSecondTag(int id) const {
    if (!_stage.HasCurrent()) {
        return false;
    }
    const SceneRequest& scene = _stage.Current();
    // This list holds the ids themselves, so it is searched directly and not by the target's
    // place.
    return std::ranges::find(scene._flaggedTargetsD, id) != scene._flaggedTargetsD.end();
}

// Only ally skills can be inside this set, and all of them are except 122 and 215.
bool SceneScriptPlayer::IsSubjectOutsideSetA() const {
    const SceneRequest& scene = _stage.Current();
    return scene._kind != SceneKind::AllySkill || scene._code == 122 || scene._code == 215;
}

// Works the other way round from set A: an ally skill is outside unless it is listed here, and
// plan 25 is the only plan inside.
bool SceneScriptPlayer::IsSubjectOutsideSetB() const {
    const SceneRequest& scene = _stage.Current();
    switch (scene._kind) {
        case SceneKind::AllySkill: {
            constexpr std::array kInside{78, 79, 101, 186, 202};
            return std::ranges::find(kInside, scene._code) == kInside.end();
        }
        case SceneKind::Plan:
            return scene._code != 25;
        default:
            return true;
    }
}

// Extras of 3 or 4 give 7 and others give 5. A place outside the list also gives 5 instead of
// failing.
int SceneScriptPlayer::EffectKindCode(int place) const {
    constexpr int kPlain = 5;
    constexpr int kStrong = 7;
    const SceneRequest& scene = _stage.Current();
    if (place < 0 || place >= static_cast<int>(scene._targetExtras.size())) {
        return kPlain;
    }
    const int kind = scene._targetExtras[static_cast<std::size_t>(place)];
    return kind == 3 || kind == 4 ? kStrong : kPlain;
}

// The action's code picks the group, and the group decides how the first target's extra is turned
// into a variant. An action without extras or outside the three groups gets 0.
int SceneScriptPlayer::GetActorVariant() const {
    const SceneRequest& scene = _stage.Current();
    if (scene._targetExtras.empty()) {
        return 0;
    }
    const int kind = scene._targetExtras.front();
    switch (ClassifyGroup(scene._code)) {
        case 1:
            return VariantForGroupOne(kind);
        case 2:
            return VariantForGroupTwo(kind);
        case 3:
            return VariantForGroupThree(kind);
        default:
            return 0;
    }
}

// Asking about a unit that is not a target is an error here and throws.
bool SceneScriptPlayer::TargetHasResult(int unit) const {
    const SceneRequest& scene = _stage.Current();
    const int place = IndexOf(scene._targetSlots, unit);
    if (place < 0) {
        throw ScriptError(fmt::format("unit {} is no target of the action", unit));
    }
    return ValueAt(scene._targetReactions, place) != ReactionCode::None;
}

// Returns the first actor and may change the caller's offset in place. In mode 8 an enemy actor
// turns (100, 50) into (70, 35); otherwise the offset is left alone.
int SceneScriptPlayer::FirstActorWithOffset(engine::Vec2& offset, int mode) const {
    constexpr int kShiftedMode = 8;
    constexpr engine::Vec2 kEnemyShift{-30, -15};
    const SceneRequest& scene = _stage.Current();
    if (scene._actorSlots.empty()) {
        throw ScriptError("the action has no actor");
    }
    const int actor = scene._actorSlots.front();
    if (mode == kShiftedMode && IsEnemyId(actor)) {
        offset += kEnemyShift;
    }
    return actor;
}

// True as well when the action has no targets at all.
bool SceneScriptPlayer::AllTargetsPass() const {
    return std::ranges::all_of(_stage.Current()._targetSlots, IsEnemyId);
}

// Mark B does not count here, unlike in ParticipantHasMark.
bool SceneScriptPlayer::ParticipantHasMarkOrTag(int id) const {
    return ParticipantHasMarkA(id) || ParticipantHasSecondTag(id);
}

}  // namespace ember

namespace ember {
namespace {

/// The columns whose cells must match the pattern, the pattern's texts by column, and the pair before the end.
constexpr std::array<int, 5> kSkipPatternColumns{1, 2, 3, 4, 5};
constexpr std::array<std::string_view, 5> kSkipPatternTexts{"SetActorPose:12/MoveActor:target_8_80_0_30", "", "", "",
                                                            ""};
constexpr std::string_view kSkipPairFirst = "SetActorPose:15/MoveActor:self_10_0_0_30";
constexpr std::string_view kSkipPairSecond = "";

}  // namespace

// Each cell must equal its text in full. A row that ends before column 5 does not match.
bool SceneScriptPlayer::MatchesSkipPattern(const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < kSkipPatternColumns.size(); ++i) {
        const auto column = static_cast<std::size_t>(kSkipPatternColumns[i]);
        if (column >= cells.size() || cells[column] != kSkipPatternTexts[i]) {
            return false;
        }
    }
    return true;
}

// Searches backwards, so the pair nearest the end is taken, with its right-hand column first in
// the result. Stopping at column 1 keeps column - 1 from falling below zero.
std::vector<int> SceneScriptPlayer::FindSkipPair(const std::vector<std::string>& cells) {
    const int end = SceneScriptTable::FindEndColumn(cells);
    for (int column = end; column >= 1; --column) {
        if (cells[static_cast<std::size_t>(column)] == kSkipPairFirst &&
            cells[static_cast<std::size_t>(column - 1)] == kSkipPairSecond) {
            return {column, column - 1};
        }
    }
    return {};
}

// Skips nothing unless both the opening pattern and the pair are found. With the pair in columns 8
// and 9 the result is 1, 2, 3, 4, 5, 9, 8; it is not sorted, which is enough for FetchCommand's
// linear search.
std::vector<int> SceneScriptPlayer::GetSkippedColumns(const SceneScriptTable& table, int row) {
    const std::vector<std::string> cells = table.GetRowCells(row);
    if (!MatchesSkipPattern(cells)) {
        return {};
    }
    const std::vector<int> pair = FindSkipPair(cells);
    if (pair.empty()) {
        return {};
    }
    std::vector<int> columns(kSkipPatternColumns.begin(), kSkipPatternColumns.end());
    columns.insert(columns.end(), pair.begin(), pair.end());
    return columns;
}

}  // namespace ember
