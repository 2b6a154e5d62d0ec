// Commands that run only for some outcomes of an action, and jumps within a script.

#include "script/scene/commands/guarded_commands.h"

#include <algorithm>

#include "battle/units/battle_unit.h"
#include "core/util/ranges.h"
#include "data/battle/scene_request.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr int kSubjectWithSingleTag = 142;
constexpr int kSubjectThatJumps = 148;

// An empty list gives false, so an action without entries counts as having nobody hit.
bool SomeFalse(const std::vector<bool>& list) {
    return std::ranges::any_of(list, [](bool value) { return !value; });
}

// The exact opposite of SomeFalse: an empty list gives true, so a jump that asks for all marks is
// taken when there are none.
bool AllTrue(const std::vector<bool>& list) {
    return std::ranges::all_of(list, [](bool value) { return value; });
}

bool SomeResultZero(const SceneRequest& scene) {
    return std::ranges::any_of(scene._targetReactions, [](ReactionCode code) { return code == ReactionCode::None; });
}

}  // namespace

// Reads nothing but the request and the arguments. A command without a case ends in the default
// and is refused, so a new guard needs a case here or its inner command is never queued.
bool GuardedCommands::GuardHolds(SceneCommand command, const SceneRequest& scene, const CommandArgs& args) {
    const bool someHit = SomeFalse(scene._targetMarkA);
    const bool untagged = scene._flaggedTargetsD.empty();
    switch (command) {
        case IfHitUntagged:
            return someHit && untagged;
        case IfHitNoTags:
            return someHit && untagged && scene._flaggedTargetsE.empty();
        case IfHit:
            return someHit;
        case IfUntagged:
            return untagged;
        case IfSomeUnmarkedB:
            return SomeFalse(scene._targetMarkB);
        case IfTargetUntagged: {
            const std::string name = args.Name();
            // Cuts the text between the first and second separators out of the command name, so a
            // name made of A, 2 and B yields "2". With one separator the rest of the name is
            // taken, and with none the whole name, because npos + 1 wraps to 0.
            const std::size_t first = name.find(kFieldSeparator);
            const std::size_t second = name.find(kFieldSeparator, first + 1);
            const CommandArgs fields("", name.substr(first + 1, second - first - 1));
            const int k = fields.Int(0);
            // The number is a place in _targetSlots, not a slot. A place outside the list makes
            // the guard fail instead of reading past the end.
            return k >= 0 && k < static_cast<int>(scene._targetSlots.size()) &&
                   !Contains(scene._flaggedTargetsD, scene._targetSlots[static_cast<std::size_t>(k)]);
        }
        // Each part is tested over the whole list, so different targets may satisfy them: one can
        // be hit while another supplies the zero result. The two clean-hit guards below work in
        // the same way.
        case IfCleanHitExtra:
            return someHit && SomeResultZero(scene) &&
                   std::ranges::any_of(scene._targetHit, [](bool value) { return value; });
        case IfUnitHit: {
            // The unit is the last field; RunGuarded strips that field again before it queues the
            // inner command. A unit that is not a target fails the guard.
            const int unit = args.Int(args.Count() - 1);
            const int place = IndexOf(scene._targetSlots, unit);
            if (place < 0) {
                return false;
            }
            return !ValueAt(scene._targetMarkA, place) && !Contains(scene._flaggedTargetsD, place);
        }
        case IfCleanHitUntagged:
            return someHit && SomeResultZero(scene) && SomeFalse(scene._targetMarkB) && untagged;
        case IfCleanHit:
            return someHit && SomeResultZero(scene) && SomeFalse(scene._targetMarkB);
        case IfHitNoDodge: {
            if (!someHit) {
                return false;
            }
            for (std::size_t i = 0; i < scene._flaggedTargetsD.size(); ++i) {
                if (i >= scene._targetReactions.size()) {
                    return false;
                }
                const int result = static_cast<int>(scene._targetReactions[i]);
                if (result == 6 || result == 5) {
                    return false;
                }
            }
            return true;
        }
        default:
            return false;
    }
}

// Binds the guarded commands to RunGuarded, which asks GuardHolds and then queues the inner
// command. The jumps queue nothing; they change the stage's _line through LabelJump or
// JumpToScriptLine. The handlers capture this, so the object has to outlive their use.
void GuardedCommands::Register(CommandTable& table) {
    // Relies on the guarded commands being numbered without gaps from IfHitUntagged to
    // IfHitNoDodge. An enumerator placed between them is registered here as a guard too.
    for (int number = static_cast<int>(IfHitUntagged); number <= static_cast<int>(IfHitNoDodge); ++number) {
        const auto command = static_cast<SceneCommand>(number);
        table.AddOnce(command, [this, command](const CommandArgs& args) { RunGuarded(command, args); });
    }
    table.AddOnce(JumpIfAllMissed, [this](const CommandArgs& args) {
        const SceneRequest& scene = _player.Stage().Current();
        // For this one enemy skill, a single entry in _flaggedTargetsE is enough to jump, even if
        // some target's mark A is false.
        const bool singleTag = scene._code == kSubjectWithSingleTag && scene._kind == SceneKind::EnemySkill &&
                               scene._flaggedTargetsE.size() == 1;
        if (singleTag || AllTrue(scene._targetMarkA)) {
            LabelJump(args);
        }
    });
    table.AddOnce(JumpIfNoSecondTags, [this](const CommandArgs& args) {
        const SceneRequest& scene = _player.Stage().Current();
        // Entries of 0 do not count: an empty list or {0} jumps, {0, 3} does not.
        if (std::ranges::none_of(scene._flaggedTargetsD, [](int value) { return value != 0; })) {
            LabelJump(args);
        }
    });
    table.AddOnce(JumpIfAllMarkedB, [this](const CommandArgs& args) {
        if (!SomeFalse(_player.Stage().Current()._targetMarkB)) {
            LabelJump(args);
        }
    });
    table.AddOnce(JumpIfFoeOnFoe, [this](const CommandArgs& args) {
        const SceneRequest& scene = _player.Stage().Current();
        // Only the first actor and the first target decide. The empty checks must stay ahead of
        // front(), which is undefined on an empty vector.
        if (!scene._actorSlots.empty() && scene._actorSlots.front() >= 10 && !scene._targetSlots.empty() &&
            scene._targetSlots.front() >= 10) {
            JumpToScriptLine(args);
        }
    });
    table.AddOnce(JumpForSubject, [this](const CommandArgs& args) {
        if (_player.Stage().Current()._code == kSubjectThatJumps) {
            JumpToScriptLine(args);
        }
    });
}

void GuardedCommands::RunGuarded(SceneCommand command, const CommandArgs& args) {
    const SceneRequest& scene = _player.Stage().Current();
    const std::string inner(InnerCommandName(command, args.Name()));
    // This test asks the stage about the actor, so it is settled before GuardHolds, which has no
    // case for it and would refuse it.
    if (command == IfNotSpecialFoe) {
        if (!_player.Stage().ActorIsSpecialEnemy()) {
            _player.QueueCommand(inner, args.Text());
        }
        return;
    }
    if (!GuardHolds(command, scene, args)) {
        return;
    }
    std::string argument = args.Text();
    // Drops the last field, the unit that GuardHolds has just tested, so fields a, b, 3 pass on a
    // and b. If the unit was the only field, the inner command gets an empty argument.
    if (command == IfUnitHit) {
        std::vector<std::string> fields;
        for (int i = 0; i + 1 < args.Count(); ++i) {
            fields.push_back(args.Field(i));
        }
        argument = fields.empty() ? std::string() : CommandArgs::Join(fields);
    }
    if (command == IfHitNoDodge) {
        _player.Queue().RequestRestart();
    }
    _player.QueueCommand(inner, argument);
    // After a plain hit guard, the queue is restarted only when the inner command is listed among
    // the priority commands.
    if (command == IfHit) {
        const auto& priority = _player.Queue().PriorityCommands();
        if (std::ranges::find(priority, inner) != priority.end()) {
            _player.Queue().RequestRestart();
        }
    }
}

// Accepts either a line number or a label of at least two characters. A number goes straight into
// _line; a label has to be looked up first.
void GuardedCommands::LabelJump(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    std::string label;
    int number = 0;
    const CommandArgs whole("", args.Text());
    // The separator test keeps a text of several fields from being taken for a number because its
    // first field is one.
    if (args.Text().find(kFieldSeparator) == std::string::npos && whole.IsInt(0)) {
        number = whole.Int(0);
        stage._line = number;
    } else if (args.Text().size() >= 2) {
        label = args.Text();
    }
    const int line = _player.FindScriptLine(label);
    // A lookup result of -1 leaves _line as it stands, so an unknown label does not move the
    // script. Any other result replaces a number stored above.
    if (line != -1) {
        stage._line = line;
    }
}

// Differs from LabelJump in that the text is never used as a label: a text that is not a single
// integer sets no line by itself.
void GuardedCommands::JumpToScriptLine(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const CommandArgs whole("", args.Text());
    if (args.Text().find(kFieldSeparator) == std::string::npos && whole.IsInt(0)) {
        stage._line = whole.Int(0);
    }
    const int line = _player.FindScriptLine("");
    if (line != -1) {
        stage._line = line;
    }
}

}  // namespace ember
