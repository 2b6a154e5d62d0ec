#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The mark over a member who took a blow for another, the sounds of a miss, and the commands that hide or hold a
/// cached effect by a keyword and an index.
class GuardMarkCommands {
public:
    /// Marks are appended with this before the unit, and this after it to follow the unit as it moves.
    static constexpr const char* kMarkPrefix = "mark_";
    static constexpr const char* kFollowSuffix = "_follow";
    static constexpr const char* kFollowWord = "follow";
    /// The caches and slot lists that display commands address.
    static constexpr const char* kFirstCacheWord = "first";
    static constexpr const char* kSecondCacheWord = "second";
    static constexpr const char* kThirdCacheWord = "third";
    static constexpr const char* kEffectSlotsWord = "effects";
    static constexpr const char* kExtraSlotsWord = "extras";

    explicit GuardMarkCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void QueueMarks(const CommandArgs& args, bool follow);
    void StartMark(const CommandArgs& args);
    bool StepMark(const CommandArgs& args);
    void ReleaseDisplay(const CommandArgs& args, bool onlyWhenAllMissed);
    bool HoldFrame(const CommandArgs& args);
    void PlayMissSound() const;

    SceneScriptPlayer& _player;
    int _frameHoldCounter = 0;
    int _soundRepeatCounter = 0;
};

}  // namespace ember
