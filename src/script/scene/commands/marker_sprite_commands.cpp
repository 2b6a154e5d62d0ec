// A heavy blow's burst on the road, with the targets' reactions.

#include "script/scene/commands/marker_sprite_commands.h"

#include <string>

#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr engine::Vec2 kBurstPoint{480, 405};
constexpr int kFirstSlotQueue = 5000;
/// Later slots stand behind the enemies' models.
constexpr int kOtherSlotQueue = 2651;

}  // namespace

void MarkerSpriteCommands::Register(CommandTable& table) {
    table.AddOnce(MarkerSpriteA, [this](const CommandArgs& args) { StartGroundBurst(args); });
    table.AddPolled(MarkerSpriteAStep, [this](const CommandArgs& args) { return PollGroundBurst(args); });
}

void MarkerSpriteCommands::StartGroundBurst(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int slot = args.Index(0, SceneStage::kSpriteSlotCount);
    stage.PrepareTargetReactions();
    DisplayObject& burst = stage.PutSlot(slot);
    if (burst.CreateModel(slot == 0 ? kFirstBurstModel : kBurstModel, true)) {
        burst.SetVisible(true);
        burst.SetScale(1, 1);
        burst.SetRenderQueue(slot == 0 ? kFirstSlotQueue : kOtherSlotQueue);
        burst.SetPosition(kBurstPoint.x, kBurstPoint.y);
        burst.SetLoop(false);
        burst.PlayAnimation(0);
    }
    _player.QueueCommand(std::string(SceneCommandText(MarkerSpriteAStep)), args.Text());
}

bool MarkerSpriteCommands::PollGroundBurst(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int slot = args.Index(0, SceneStage::kSpriteSlotCount);
    DisplayObject* burst = stage.Slot(slot);
    if (burst != nullptr && burst->HasModel() && !burst->IsAnimationDone()) {
        return false;
    }
    if (burst != nullptr && burst->HasModel()) {
        burst->SetVisible(false);
    }
    stage.ReleaseSlot(slot);
    return true;
}

}  // namespace ember
