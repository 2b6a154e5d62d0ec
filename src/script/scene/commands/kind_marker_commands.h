#pragma once

namespace ember {

class CommandTable;
class SceneScriptPlayer;

/// What the acting unit's first effect kind chooses: the party's plain weapon stroke that the scene goes on with, and
/// the pair of sounds that it puts aside.
class KindMarkerCommands {
public:
    explicit KindMarkerCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void SwitchToKindScript();

    SceneScriptPlayer& _player;
};

}  // namespace ember
