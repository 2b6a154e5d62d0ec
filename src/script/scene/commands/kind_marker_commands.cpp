// The scene goes on with the weapon stroke of the actor's effect kind.

#include "script/scene/commands/kind_marker_commands.h"

#include <array>

#include "data/battle/scene_request.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using Pair = SceneScriptPlayer::SoundPair;

/// The party's weapon scripts by effect kind, and the pair each puts aside; any other kind takes the fists'.
struct KindScript {
    int kind = 0;
    int script = 0;
    Pair pair = Pair::G;
};
constexpr std::array<KindScript, 15> kKindScripts{{{1, 61, Pair::D},
                                                   {2, 61, Pair::D},
                                                   {3, 65, Pair::E},
                                                   {4, 65, Pair::E},
                                                   {5, 63, Pair::A},
                                                   {6, 64, Pair::B},
                                                   {7, 60, Pair::G},
                                                   {8, 60, Pair::G},
                                                   {16, 62, Pair::C},
                                                   {17, 62, Pair::C},
                                                   {18, 60, Pair::G},
                                                   {19, 66, Pair::F},
                                                   {20, 66, Pair::F},
                                                   {21, 66, Pair::F},
                                                   {23, 60, Pair::G}}};
constexpr KindScript kOtherKind{0, 60, Pair::G};

}  // namespace

void KindMarkerCommands::Register(CommandTable& table) {
    table.AddOnce(SceneCommand::KindMarkerE, [this](const CommandArgs&) { SwitchToKindScript(); });
}

void KindMarkerCommands::SwitchToKindScript() {
    SceneStage& stage = _player.Stage();
    SceneRequest& scene = stage.Current();
    KindScript chosen = kOtherKind;
    // An action without effect kinds goes on as one of any other kind.
    if (!scene._targetExtras.empty()) {
        for (const KindScript& row : kKindScripts) {
            if (row.kind == scene._targetExtras.front()) {
                chosen = row;
            }
        }
    }
    stage._line = -1;
    scene._kind = SceneKind::AllySkill;
    scene._scriptNumber = chosen.script;
    _player.AddSoundPair(chosen.pair);
}

}  // namespace ember
