// The large flash on the actor or on the first target.

#include "script/scene/commands/large_flash_commands.h"

#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The flash's entry in the first set of scene models.
constexpr int kFlashModel = 18;
/// The flash stands this far above a unit's place.
constexpr float kLift = 22;
/// A mirrored flash on the actor is shifted this far right, so that it still covers the figure.
constexpr float kMirroredShift = 15;
constexpr float kTargetShift = 5;
/// On a target the flash is drawn at half the size of the set.
constexpr float kTargetScale = 1.125F;

}  // namespace

void LargeFlashCommands::Register(CommandTable& table) {
    table.AddOnce(LargeFlash, [this](const CommandArgs& args) { StartLargeFlash(args); });
    table.AddPolled(LargeFlashWait, [](const CommandArgs&) { return WaitLargeFlash(); });
}

void LargeFlashCommands::StartLargeFlash(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    DisplayObject& flash = GetCachedAnimation(kFlashModel);
    if (flash.HasModel()) {
        flash.SetVisible(true);
        const std::string& place = args.Field(0);
        if (place == scene_keywords::kSelf) {
            const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
            const bool facing = args.Has(1) && args.Field(1) == scene_keywords::kFacing;
            flash.SetScale(facing ? 1.0F : -1.0F, 1.0F);
            flash.SetPosition(facing ? point.x : point.x + kMirroredShift, point.y - kLift);
        } else if (place == scene_keywords::kTarget && stage.FirstTarget() >= 0) {
            const engine::Vec2 point =
                stage._slotPositions[static_cast<std::size_t>(SceneStage::CheckedSlot(stage.FirstTarget()))];
            flash.SetScale(kTargetScale, kTargetScale);
            flash.SetPosition(point.x + kTargetShift, point.y - kLift);
        }
        flash.SetLoop(false);
        flash.PlayAnimation(0);
    }
    _player.QueueCommand(std::string(SceneCommandText(LargeFlashWait)), args.Text());
}

bool LargeFlashCommands::WaitLargeFlash() {
    return ReleaseWhenPlayed(TextStyleTables::ModelCacheA[kFlashModel]);
}

}  // namespace ember
