#pragma once

#include <string>
#include <string_view>

namespace ember {

class CommandArgs;
class CommandTable;
class MapModel;
class SceneScriptPlayer;

/// The targets' reaction to a blow, whichever side they stand on: a figure of the party shimmers in a colour, an
/// enemy's model plays a motion, and mixed targets get both. Also the commands that start and stop the models'
/// motions, and the names by which scripts call those motions.
class SideReactionCommands {
public:
    explicit SideReactionCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    /// The motion number of a motion name; 0 for any other text.
    static int MotionIdByName(std::string_view name);
    /// The motion name that a script's reaction number stands for; empty for numbers without one.
    static std::string MotionNameByIndex(int index);
    /// The colour table in which a figure of the party shows what a model would show as this motion: -1 for none,
    /// `kPulseFlash` for the flash pulse.
    static int FlashColorForMotion(int motion);
    static constexpr int kPulseFlash = 13;
    static constexpr int kNoFlash = -1;

private:
    void StartSideReaction(const CommandArgs& args);
    /// As the plain reaction, but allies that an enemy strikes shimmer in the linked cycle and blink their copy.
    void StartSideReactionMarked(const CommandArgs& args);
    void ReactBySide(const CommandArgs& args, bool marked);
    /// The reaction of the whole argument, only when the first target is an enemy.
    void ReactIfEnemyTarget(const CommandArgs& args);
    void QueueAllyNameReaction(const std::string& reaction, const std::string& count);
    void QueueEnemyNumberReaction(int number, const std::string& count);
    void StartTargetMotions(const CommandArgs& args);
    bool WaitTargetMotions(const CommandArgs& args);
    void StopTargetMotions();
    /// The model of the argument's target place, unless that target is an ally or carries either mark.
    MapModel* UnmarkedTargetModel(const CommandArgs& args) const;
    void StartTargetModelMotion(const CommandArgs& args);
    bool HoldTargetModelMotion(const CommandArgs& args);

    SceneScriptPlayer& _player;
    int _motionHoldFrame = 0;
    int _motionWaitFrame = 0;
};

}  // namespace ember
