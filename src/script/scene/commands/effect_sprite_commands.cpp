// Numbered effects over the stage.

#include "script/scene/commands/effect_sprite_commands.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/battle/scene_request.h"
#include "data/master/action_rows.h"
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
/// The order of the effects that stand just above the figures.
constexpr int kRaisedOrder = 2640;
/// Effects drawn facing the party, turned round when the party strikes a foe. The higher numbers are free.
constexpr std::array kMirroredEffects{3, 10, 12, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119};
constexpr int kFrontOrder = 5010;
/// An enemy's effect stands this far into its body from its place.
constexpr glm::ivec2 kEnemyTargetOffset{5, 50};
constexpr int kActorLift = 22;

/// An enemy actor's own effect that stands higher on it.
constexpr int kRaisedEnemyEffect = 42;
/// Actions whose effect on the actor turns to face this point.
constexpr std::array kTurnedActions{156, 160, 164, 166};
constexpr engine::Vec2 kTurnTowards{672, 270};
constexpr float kDegreesPerRadian = 57.29578F;
/// Actions whose effect on the actor stands lower (in one of the action's scripts), higher, or a little higher.
constexpr int kLoweredAction = 194;
constexpr int kLoweredActionScript = 56;
constexpr int kHighAction = 206;
constexpr int kRaisedAction = 149;

/// Effects on a target with a nudge of their own, whatever the action.
constexpr int kSideShiftedEffectA = 18;
constexpr int kSideShiftedEffectB = 124;
constexpr int kLoweredEffect = 92;
constexpr int kWidenedEffect = 96;
constexpr int kRaisedCornerEffect = 125;
constexpr int kHalfWidthEffect = 24;
constexpr int kNudgedEffect = 74;
/// Two actions that keep the effects' own nudges only for their lower numbers.
constexpr int kWideActionA = 142;
constexpr int kWideActionB = 234;

/// Actions that place every effect on their target by one nudge.
struct ActionPlacement {
    std::array<int, 3> actions;
    engine::Vec2 offset;
};
constexpr std::array<ActionPlacement, 10> kActionPlacements{{
    {{54, 65, 54}, {15, -35}},
    {{76, 76, 76}, {8, -8}},
    {{80, 80, 80}, {13, 10}},
    {{103, 103, 103}, {-10, 0}},
    {{115, 116, 115}, {13, 0}},
    {{133, 134, 133}, {8, -18}},
    {{136, 137, 139}, {-55, 41}},
    {{150, 150, 150}, {24, -14}},
    {{157, 157, 157}, {10, -10}},
    {{200, 200, 200}, {10, 0}},
}};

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
    object.SetRenderQueue(SceneStage::IsRaisedEffect(effect) ? kRaisedOrder
                          : variant == EffectVariant::Behind ? kBehindOrder
                          : variant == EffectVariant::Front  ? kFrontOrder
                                                             : stage_queues::kEffect);
    object.SetLoop(false);
    object.PlayAnimation(animation);
    // Some effects are drawn for a blow towards the party; the party's own blows at a foe show them turned round.
    const bool mirrored = stage.GetSkillScope() == static_cast<int>(TargetScope::OpposingSide) &&
                          !_player.IsFirstTargetSpecial() &&
                          std::ranges::find(kMirroredEffects, effect) != kMirroredEffects.end();
    const float facing = mirrored ? -1.0F : 1.0F;

    if (place == scene_keywords::kSelf) {
        SceneValue request;
        request.slot = actor;
        request.offsetY = kActorLift;
        request.kind = ClassifyId(static_cast<int>(scene._kind), 2, effect);
        const engine::Vec2 placed = PlaceOnActor(object, effect, stage.GetPosition(request, actor <= 9, false));
        const engine::Vec2 point = anchored ? stage.GetActorAnchor(request.kind) : placed;
        object.SetPosition(point.x, point.y);
        object.SetScale(facing, 1);
    } else if (place == scene_keywords::kTarget) {
        // Without a target the request names no slot: it stands at the origin, and the rules still place it.
        SceneValue request;
        request.slot = target < 0 ? SceneValue::kNoSlot : SceneStage::CheckedSlot(target);
        request.kind = ClassifyId(static_cast<int>(scene._kind), 2, effect);
        glm::ivec2 offset{0, 0};
        if (target > 9) {
            offset = kEnemyTargetOffset;
        } else if (target >= 0) {
            const engine::Vec2 mark = TextStyleTables::GetCharOffset(effect, 1, 2);
            offset = {static_cast<int>(mark.x), static_cast<int>(mark.y)};
        }
        request.offsetX = offset.x;
        request.offsetY = offset.y;
        const TargetPlacement placement = PlaceOnTarget(effect, target);
        engine::Vec2 point = stage.GetPosition(request, target < 10, false) + engine::Vec2(dx, dy) + placement.offset;
        if (anchored) {
            const engine::Vec2 anchor = stage.GetSlotAnchorOffset(target, 1, false, false);
            point = stage.GetTargetHomeAnchor(request.kind) + engine::Vec2(anchor.x, -anchor.y);
        }
        object.SetPosition(point.x, point.y);
        object.SetScale(facing * placement.scale, placement.scale);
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

engine::Vec2 EffectSpriteCommands::PlaceOnActor(DisplayObject& object, int effect, engine::Vec2 point) const {
    const SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    // One effect sits higher over an enemy, whatever the action; the action's own placing is then skipped.
    if (stage.ActorSlot() > 9 && effect == kRaisedEnemyEffect) {
        return point + engine::Vec2(0, -20);
    }
    if (std::ranges::find(kTurnedActions, scene._code) != kTurnedActions.end()) {
        // These face the middle of the party's side of the field.
        const engine::Vec2 way = kTurnTowards - point;
        if (way.x != 0 || way.y != 0) {
            object.SetRotation(std::atan2(way.x, way.y) * kDegreesPerRadian - 90);
        }
        return point;
    }
    if (scene._code == kLoweredAction && scene._scriptNumber == kLoweredActionScript) {
        return point + engine::Vec2(-15, 10);
    }
    if (scene._code == kHighAction) {
        return point + engine::Vec2(0, -25);
    }
    if (scene._code == kRaisedAction) {
        return point + engine::Vec2(0, -20);
    }
    return point;
}

EffectSpriteCommands::TargetPlacement EffectSpriteCommands::PlaceOnTarget(int effect, int target) const {
    if (effect == kSideShiftedEffectA || effect == kSideShiftedEffectB) {
        return {{10, 0}, 1};
    }
    const engine::Vec2 lowered = effect == kLoweredEffect ? engine::Vec2(0, 10) : engine::Vec2(0, 0);
    const int action = _player.Stage().Current()._code;
    for (const ActionPlacement& row : kActionPlacements) {
        if (std::ranges::find(row.actions, action) != row.actions.end()) {
            return {lowered + row.offset, 1};
        }
    }
    // Two actions keep the effects' own rules only for their lower numbers, and give a few others their own.
    const int lastPlain = action == kWideActionA ? 87 : action == kWideActionB ? 84 : -1;
    if (effect <= lastPlain) {
        return {lowered + EffectOffset(effect, target), 1};
    }
    if (effect == kWidenedEffect) {
        return {lowered + engine::Vec2(-8, 0), 1.5F};
    }
    if (effect == kRaisedCornerEffect) {
        return {lowered + engine::Vec2(10, -10), 1};
    }
    if (action == kWideActionA) {
        return {lowered + (effect == 88 ? engine::Vec2(8, -6) : engine::Vec2(0, 0)), 1};
    }
    if (action == kWideActionB) {
        return {lowered, effect == 85 ? 0.5F : 1};
    }
    return {lowered + EffectOffset(effect, target), 1};
}

engine::Vec2 EffectSpriteCommands::EffectOffset(int effect, int target) const {
    if (effect == kHalfWidthEffect && target >= SceneStage::kSideSlots) {
        return {static_cast<float>(_player.Stage().GetSlotDimension(target, 2, false)), 0};
    }
    return effect == kNudgedEffect ? engine::Vec2(-4, 4) : engine::Vec2(0, 0);
}

bool EffectSpriteCommands::PollEffect(const CommandArgs& args) {
    const int effect = Checked(args, 0);
    return ReleaseWhenPlayed(TextStyleTables::ModelCacheC.at(static_cast<std::size_t>(effect)));
}

}  // namespace ember
