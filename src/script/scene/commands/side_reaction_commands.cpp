// The targets' reactions by side, and the enemies' model motions.

#include "script/scene/commands/side_reaction_commands.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/util/ranges.h"
#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// A motion's name and its number. Motions 0 and 10 have no name; the name of motion 1 is a command's.
struct MotionName {
    std::string_view name;
    int motion;
};

// The order matters: kEntryByIndex and kCommandNamedEntry refer to entries by their position, so a
// new name belongs at the end unless both are changed with it. The empty name at position 19 is a
// placeholder that EntryText replaces.
constexpr std::array<MotionName, 22> kMotionNames{{
    {"flinch", 2}, {"stagger", 3},  {"darken", 4},   {"shadow", 5}, {"chill", 6},   {"freeze", 7},
    {"vanish", 8}, {"fadeslow", 9}, {"flicker", 11}, {"pulse", 12}, {"poison", 13}, {"wither", 14},
    {"rise", 15},  {"charm", 18},   {"curse", 19},   {"burn", 20},  {"scorch", 21}, {"shock", 22},
    {"spark", 23}, {"", 1},         {"sink", 16},    {"sway", 17},
}};
/// The entry whose text is the name of a command.
constexpr std::size_t kCommandNamedEntry = 19;

/// The motion name entry for each reaction number; -1 where a number has none.
constexpr std::array<int, 16> kEntryByIndex{1, 3, 16, 5, -1, -1, 11, 14, 5, 18, -1, -1, -1, 9, 3, 14};

/// The colour table that stands for motions 2 to 23 on a figure of the party.
constexpr int kFirstFlashMotion = 2;
// The first place belongs to motion 2, so motion 20 is found at place 18 and gives table 2. The
// two places with 13, for motions 11 and 12, are not used as a colour table but select the flash
// pulse.
constexpr std::array<int, 22> kFlashByMotion{0, 0, 14, 14, 8,  8, -1, -1, -1, 13, 13,
                                             6, 6, -1, -1, -1, 7, 15, 2,  2,  9,  9};
/// The number of colour tables that a numbered reaction may name.
constexpr int kColourTables = 16;

std::string_view EntryText(std::size_t entry) {
    return entry == kCommandNamedEntry ? SceneCommandText(ActorShadowA) : kMotionNames[entry].name;
}

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

}  // namespace

// Names are compared through EntryText, so the entry named after a command is found by that
// command's text. An empty name is refused before the comparison, and the result 0 is also what
// callers pass on for an unknown name.
int SideReactionCommands::MotionIdByName(std::string_view name) {
    for (std::size_t entry = 0; entry < kMotionNames.size(); ++entry) {
        if (!name.empty() && EntryText(entry) == name) {
            return kMotionNames[entry].motion;
        }
    }
    return 0;
}

std::string SideReactionCommands::MotionNameByIndex(int index) {
    // The range is tested before the table is read, and a -1 entry is refused before it could be
    // cast to a huge index. Number 6 leads to entry 11, "wither"; number 4 has no entry and gives
    // an empty string.
    if (index < 0 || index >= std::ssize(kEntryByIndex) || kEntryByIndex[static_cast<std::size_t>(index)] < 0) {
        return {};
    }
    return std::string(EntryText(static_cast<std::size_t>(kEntryByIndex[static_cast<std::size_t>(index)])));
}

int SideReactionCommands::FlashColorForMotion(int motion) {
    const int row = motion - kFirstFlashMotion;
    if (row < 0 || row >= std::ssize(kFlashByMotion)) {
        return kNoFlash;
    }
    return kFlashByMotion[static_cast<std::size_t>(row)];
}

// The two timed commands work in pairs: the one that starts the motion queues its polled partner
// with the same text, and the partner returns false on each pass until its count has run out.
void SideReactionCommands::Register(CommandTable& table) {
    table.AddOnce(SideReaction, [this](const CommandArgs& args) { StartSideReaction(args); });
    table.AddOnce(SideReactionMarked, [this](const CommandArgs& args) { StartSideReactionMarked(args); });
    // The enumerator is qualified because inside the class the plain name means the method
    // ReactIfEnemyTarget.
    table.AddOnce(SceneCommand::ReactIfEnemyTarget, [this](const CommandArgs& args) { ReactIfEnemyTarget(args); });
    table.AddOnce(TargetMotions, [this](const CommandArgs& args) { StartTargetMotions(args); });
    table.AddPolled(TargetMotionsWait, [this](const CommandArgs& args) { return WaitTargetMotions(args); });
    table.AddOnce(TargetMotionsStop, [this](const CommandArgs&) { StopTargetMotions(); });
    table.AddOnce(TargetModelMotion, [this](const CommandArgs& args) { StartTargetModelMotion(args); });
    table.AddPolled(TargetModelMotionHold, [this](const CommandArgs& args) { return HoldTargetModelMotion(args); });
}

void SideReactionCommands::StartSideReaction(const CommandArgs& args) {
    ReactBySide(args, false);
}

void SideReactionCommands::StartSideReactionMarked(const CommandArgs& args) {
    ReactBySide(args, true);
}

// Sorts the action by who acts and who is struck, and only queues other commands. A reaction may
// be given as a number or as a motion name; figures of the party need a colour number and models
// need a name, so the form that does not fit is translated by one of the two Queue helpers.
void SideReactionCommands::ReactBySide(const CommandArgs& args, bool marked) {
    const SceneRequest& scene = _player.Stage().Current();
    const bool allyActor = _player.Stage().ActorSlot() < SceneStage::kSideSlots;
    const auto isAlly = [](int slot) { return slot < SceneStage::kSideSlots; };
    const bool anyAlly = std::ranges::any_of(scene._targetSlots, isAlly);
    // With no targets all_of is true and any_of is false, so an empty list takes the branches for
    // allies.
    const bool allAllies = std::ranges::all_of(scene._targetSlots, isAlly);
    const std::string& reaction = args.Field(0);
    // A missing count becomes an empty string, and the texts built from it then end with the
    // underscore.
    const std::string count = args.Has(1) ? args.Field(1) : std::string();
    const bool numbered = args.IsInt(0);
    // For mixed targets the argument goes unchanged to the command that understands its form, and
    // the helper queues the translated reaction for the other side.
    if (anyAlly && !allAllies) {
        _player.QueueCommand(Text(numbered ? TargetPaletteCycle : TargetMotions), args.Text());
        if (numbered) {
            QueueEnemyNumberReaction(args.Int(0), count);
        } else {
            QueueAllyNameReaction(reaction, count);
        }
    } else if (allAllies && allyActor) {
        if (!numbered) {
            QueueAllyNameReaction(reaction, count);
        } else if (args.Int(0) >= 0 && args.Int(0) < kColourTables) {
            // A number is used directly as the colour table, so it must lie between 0 and 15;
            // outside that range nothing is queued.
            _player.QueueCommand(Text(TargetPaletteCycle), reaction + "_" + count);
        }
    } else if (allAllies && marked) {
        _player.QueueCommand(Text(LinkedPaletteCycle), args.Text());
        _player.QueueCommand(Text(FocusSpriteBlink), args.Text());
        _player.QueueCommand(Text(FocusSpriteBlink), args.Text());
    } else if (allAllies) {
        _player.QueueCommand(Text(TargetPaletteCycle), args.Text());
    } else if (allyActor) {
        _player.QueueCommand(Text(TargetMotions), args.Text());
    } else {
        QueueEnemyNumberReaction(args.Int(0), count);
    }
}

// Goes from name to motion to colour table. "burn" with count "12" is motion 20, table 2, and
// queues "2_12". "pulse" is motion 12, whose value 13 queues FlashPulse with the count alone.
// "vanish" has no colour and queues nothing.
void SideReactionCommands::QueueAllyNameReaction(const std::string& reaction, const std::string& count) {
    const int colours = FlashColorForMotion(MotionIdByName(reaction));
    if (colours == kPulseFlash) {
        _player.QueueCommand(Text(FlashPulse), count);
    } else if (colours != kNoFlash) {
        _player.QueueCommand(Text(TargetPaletteCycle), std::to_string(colours) + "_" + count);
    }
}

// The opposite translation: number 2 with count "12" leads to entry 16 and queues "scorch_12". A
// number without a name queues nothing.
void SideReactionCommands::QueueEnemyNumberReaction(int number, const std::string& count) {
    const std::string name = MotionNameByIndex(number);
    if (!name.empty()) {
        _player.QueueCommand(Text(TargetMotions), name + "_" + count);
    }
}

void SideReactionCommands::ReactIfEnemyTarget(const CommandArgs& args) {
    // HasCurrent is asked first, so the targets are looked at only while there is a current
    // action.
    if (_player.Stage().HasCurrent() && _player.Stage().FirstTarget() >= SceneStage::kSideSlots) {
        _player.QueueCommand(Text(SideReaction), args.Text());
    }
}

void SideReactionCommands::StartTargetMotions(const CommandArgs& args) {
    const int motion = MotionIdByName(args.Field(0));
    const SceneRequest& scene = _player.Stage().Current();
    for (std::size_t place = 0; place < scene._targetSlots.size(); ++place) {
        MapModel* model = _player.Stage().Model(scene._targetSlots[place]);
        // Both mark lists are read by the target's place in the target list, not by its slot
        // number.
        if (model != nullptr && !ValueAt(scene._targetMarkA, place) && !ValueAt(scene._targetMarkB, place)) {
            model->PlayMotion(motion);
        }
    }
    // One counter serves the whole group of targets, so starting motions again also restarts the
    // count of a wait that is still running.
    _motionWaitFrame = 0;
    _player.QueueCommand(Text(TargetMotionsWait), args.Text());
}

bool SideReactionCommands::WaitTargetMotions(const CommandArgs& args) {
    const int count = args.Int(1);
    // The counter is raised before it is compared, and the pass equal to the count still waits:
    // with a count of 3, passes 1 to 3 return false and pass 4 stops the motions.
    if (count >= ++_motionWaitFrame) {
        return false;
    }
    StopTargetMotions();
    return true;
}

void SideReactionCommands::StopTargetMotions() {
    const SceneRequest& scene = _player.Stage().Current();
    for (std::size_t place = 0; place < scene._targetSlots.size(); ++place) {
        MapModel* model = _player.Stage().Model(scene._targetSlots[place]);
        // Mark B is not asked about here, so a model that received it after its motion began is
        // still stopped.
        if (model != nullptr && !ValueAt(scene._targetMarkA, place)) {
            model->StopMotion();
        }
    }
}

// The third field is a place in the target list, not a slot. A null result covers a place out of
// range, a slot without a model and a marked target, so callers need a single test.
MapModel* SideReactionCommands::UnmarkedTargetModel(const CommandArgs& args) const {
    const int place = args.Int(2);
    const SceneRequest& scene = _player.Stage().Current();
    if (place < 0 || place >= std::ssize(scene._targetSlots)) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(place);
    MapModel* model = _player.Stage().Model(scene._targetSlots[index]);
    if (model == nullptr || ValueAt(scene._targetMarkA, index) || ValueAt(scene._targetMarkB, index)) {
        return nullptr;
    }
    return model;
}

void SideReactionCommands::StartTargetModelMotion(const CommandArgs& args) {
    args.Int(1);
    // Without a usable model the hold is not queued either, so the command ends at once.
    if (MapModel* model = UnmarkedTargetModel(args)) {
        model->PlayMotion(MotionIdByName(args.Field(0)));
        _motionHoldFrame = 0;
        _player.QueueCommand(Text(TargetModelMotionHold), args.Text());
    }
}

bool SideReactionCommands::HoldTargetModelMotion(const CommandArgs& args) {
    const int count = args.Int(1);
    // The target is looked up again on each pass. If it has lost its model or gained a mark
    // meanwhile, the command ends without calling StopMotion.
    MapModel* model = UnmarkedTargetModel(args);
    if (model == nullptr) {
        return true;
    }
    // Unlike WaitTargetMotions, the pass that reaches the count already stops the motion: with a
    // count of 3, passes 1 and 2 wait and pass 3 stops it.
    if (++_motionHoldFrame < count) {
        return false;
    }
    model->StopMotion();
    return true;
}

}  // namespace ember
