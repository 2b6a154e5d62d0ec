// The render queues of the units while an action plays.

#include "script/scene/commands/draw_order_commands.h"

#include "field/models/map_model.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr int kRaisedFigures = 2754;
constexpr int kInFront = 5001;
constexpr int kBehindTheFlash = 4995;
constexpr int kAboveFigures = 2755;

}  // namespace

void DrawOrderCommands::Register(CommandTable& table) {
    table.AddOnce(RaiseSprites, [this](const CommandArgs&) { RaiseAllSprites(_player.Stage()); });
    table.AddOnce(ResetSprites, [this](const CommandArgs&) { ResetAllSprites(_player.Stage()); });
    table.AddOnce(SceneCommand::SetTargetOrder, [this](const CommandArgs& args) { SetTargetOrder(args); });
    table.AddOnce(SceneCommand::ResetTargetOrder, [this](const CommandArgs&) { ResetTargetOrder(); });
    table.AddOnce(RaiseActor, [this](const CommandArgs&) { RaiseActorOrder(); });
    table.AddOnce(SceneCommand::ResetActorOrder, [this](const CommandArgs&) { ResetActorOrder(); });
}

void DrawOrderCommands::RaiseAllSprites(SceneStage& stage) {
    for (const auto& sprite : stage._characterSprites) {
        if (sprite) {
            sprite->SetRenderQueue(kRaisedFigures);
        }
    }
}

void DrawOrderCommands::ResetAllSprites(SceneStage& stage) {
    for (const auto& sprite : stage._characterSprites) {
        if (sprite) {
            sprite->SetRenderQueue(stage_queues::kMember);
        }
    }
}

void DrawOrderCommands::SetTargetOrder(const CommandArgs& args) {
    const std::string& word = args.Field(0);
    const int queue = word == kFrontWord                      ? kInFront
                      : word == SceneCommandText(EffectAnimF) ? kBehindTheFlash
                                                              : kAboveFigures;
    SetOrder(_player.Stage().FirstTarget(), queue, queue);
}

void DrawOrderCommands::ResetTargetOrder() {
    SetOrder(_player.Stage().FirstTarget(), stage_queues::kMember, stage_queues::kModel);
}

void DrawOrderCommands::RaiseActorOrder() {
    SetOrder(_player.Stage().ActorSlot(), kInFront, kInFront);
}

void DrawOrderCommands::ResetActorOrder() {
    SetOrder(_player.Stage().ActorSlot(), stage_queues::kMember, stage_queues::kModel);
}

void DrawOrderCommands::SetOrder(int slot, int spriteQueue, int modelQueue) {
    const SceneStage& stage = _player.Stage();
    SceneStage::CheckedSlot(slot);
    if (MapModel* model = stage.Model(slot)) {
        model->SetRenderQueue(modelQueue);
    } else if (CharacterSprite* sprite = stage.Sprite(slot)) {
        sprite->SetRenderQueue(spriteQueue);
    }
}

}  // namespace ember
