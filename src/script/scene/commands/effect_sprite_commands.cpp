// Numbered effects over the stage.

#include "script/scene/commands/effect_sprite_commands.h"

#include <cmath>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;
using EffectVariant = EffectSpriteCommands::EffectVariant;

constexpr int kBehindOrder = 2621;
constexpr int kFrontOrder = 5010;
/// An enemy's effect stands this far into its body from its place.
constexpr glm::ivec2 kEnemyTargetOffset{5, 50};
constexpr int kActorLift = 22;

int Checked(const CommandArgs& args, int field) {
    return args.Index(field, TextStyleTables::kModelCountC);
}

}  // namespace

void EffectSpriteCommands::Register(CommandTable& table) {
    table.AddOnce(EffectShow, [this](const CommandArgs& args) { StartEffect(args, EffectVariant::Plain, false); });
    table.AddOnce(EffectShowTagged,
                  [this](const CommandArgs& args) { StartEffect(args, EffectVariant::Tagged, false); });
    table.AddOnce(EffectShowBehind,
                  [this](const CommandArgs& args) { StartEffect(args, EffectVariant::Behind, false); });
    table.AddOnce(EffectShowFront, [this](const CommandArgs& args) { StartEffect(args, EffectVariant::Front, false); });
    table.AddOnce(EffectShowAnchored,
                  [this](const CommandArgs& args) { StartEffect(args, EffectVariant::Plain, true); });
    table.AddPolled(EffectWait, [this](const CommandArgs& args) { return PollEffect(args); });
    table.AddPolled(EffectWaitTagged, [this](const CommandArgs& args) { return PollEffect(args); });
    table.AddOnce(EffectHide, [](const CommandArgs& args) { HideEffect(args); });
}

void EffectSpriteCommands::HideEffect(const CommandArgs& args) {
    auto& entry =
        TextStyleTables::ModelCacheC.at(static_cast<std::size_t>(args.Index(0, TextStyleTables::kModelCountC)));
    if (entry && entry->HasModel()) {
        entry->SetVisible(false);
    }
}

void EffectSpriteCommands::StartEffect(const CommandArgs& args, EffectVariant variant, bool anchored) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int actor = stage.ActorSlot();
    const int effect = Checked(args, 0);
    const int animation = args.Int(1);
    const std::string& place = args.Field(2);
    const float dx = args.Count() >= 5 ? args.Float(3) : 0.0F;
    const float dy = args.Count() >= 5 ? args.Float(4) : 0.0F;
    const int target = stage.FirstTarget();

    DisplayObject& object = GetCachedAnimationThird(effect);
    if (!object.HasModel()) {
        _player.QueueCommand(
            std::string(SceneCommandText(variant == EffectVariant::Tagged ? EffectWaitTagged : EffectWait)),
            args.Text());
        return;
    }
    object.SetVisible(true);
    object.SetRenderQueue(variant == EffectVariant::Behind  ? kBehindOrder
                          : variant == EffectVariant::Front ? kFrontOrder
                                                            : stage_queues::kEffect);
    object.SetLoop(false);
    object.PlayAnimation(animation);

    if (place == scene_keywords::kSelf) {
        SceneValue request;
        request.slot = actor;
        request.offsetY = kActorLift;
        request.kind = ClassifyId(static_cast<int>(scene._kind), 2, effect);
        const engine::Vec2 point = stage.GetPosition(request, actor <= 9, false);
        object.SetPosition(point.x, point.y);
        object.SetScale(1, 1);
    } else if (place == scene_keywords::kTarget && target >= 0) {
        SceneValue request;
        request.slot = SceneStage::CheckedSlot(target);
        request.kind = ClassifyId(static_cast<int>(scene._kind), 2, effect);
        glm::ivec2 offset{0, 0};
        if (target > 9) {
            offset = kEnemyTargetOffset;
        } else {
            const engine::Vec2 mark = TextStyleTables::GetCharOffset(effect, 1, 2);
            offset = {static_cast<int>(mark.x), static_cast<int>(mark.y)};
        }
        request.offsetX = offset.x;
        request.offsetY = offset.y;
        engine::Vec2 point = stage.GetPosition(request, target < 10, false) + engine::Vec2(dx, dy);
        if (anchored) {
            SceneValue home = request;
            home.useBase = true;
            home.kind = 1;
            const engine::Vec2 anchor = stage.GetSlotAnchorOffset(target, 1, false, false);
            point = stage.GetPosition(home, false, false) + engine::Vec2(anchor.x, -anchor.y);
        }
        object.SetPosition(point.x, point.y);
        object.SetScale(1, 1);
    } else if (place == scene_keywords::kCentre) {
        constexpr int kWideEffect = 31;
        float x = 480;
        if (effect == kWideEffect) {
            x += target <= 9 ? 170.0F : -120.0F;
        }
        object.SetPosition(x, 270);
    }
    _player.QueueCommand(
        std::string(SceneCommandText(variant == EffectVariant::Tagged ? EffectWaitTagged : EffectWait)), args.Text());
}

bool EffectSpriteCommands::PollEffect(const CommandArgs& args) {
    const int effect = Checked(args, 0);
    auto& entry = TextStyleTables::ModelCacheC.at(static_cast<std::size_t>(effect));
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    if (!entry->IsAnimationDone()) {
        return false;
    }
    entry->SetVisible(false);
    entry->Release();
    entry.reset();
    return true;
}

}  // namespace ember
