// Sprites of the second set of scene models: a plain showing and a beam towards the first target.

#include "script/scene/commands/animation_sprite_commands.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "render/virtual_screen.h"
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

constexpr int kQueue = 5000;
/// One sprite lies under the figures.
constexpr int kLowSprite = 63;
constexpr int kLowQueue = 2600;
/// A member's sprite is shifted onto the figure's middle.
constexpr int kNudgedSprite = 146;
constexpr glm::ivec2 kMemberOffset{9, 22};
constexpr glm::ivec2 kEnemyOffset{5, 50};
/// A beam of a foe on a member is drawn to its length: 305 pixels of the picture are that long at this scale.
constexpr float kBeamLength = 305;
constexpr float kBeamScale = 0.9375F;
constexpr std::array kNudgedBeams{163, 165};
constexpr float kPi = 3.1415927F;

int Sprite(const CommandArgs& args) {
    return args.Index(0, TextStyleTables::kModelCountB);
}

SceneValue Request(int slot, int kind, bool noOffset = false) {
    SceneValue request;
    request.slot = slot;
    request.kind = kind;
    const glm::ivec2 offset = noOffset ? glm::ivec2{} : slot < SceneStage::kSideSlots ? kMemberOffset : kEnemyOffset;
    request.offsetX = offset.x;
    request.offsetY = offset.y;
    return request;
}

}  // namespace

void AnimationSpriteCommands::Register(CommandTable& table) {
    table.AddOnce(AnimationShow, [this](const CommandArgs& args) { StartAnimation(args); });
    table.AddPolled(AnimationWait, [](const CommandArgs& args) { return PollAnimation(args); });
    table.AddOnce(BeamShow, [this](const CommandArgs& args) { StartBeam(args); });
    table.AddPolled(BeamWait, [](const CommandArgs& args) { return PollBeam(args); });
}

void AnimationSpriteCommands::StartAnimation(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int effect = Sprite(args);
    const int animation = args.Int(1);
    const std::string& place = args.Field(2);
    const int actor = scene._actorSlots.empty() ? 0 : SceneStage::CheckedSlot(scene._actorSlots.front());
    const int target = scene._targetSlots.empty() ? 0 : SceneStage::CheckedSlot(scene._targetSlots.front());
    const int kind = ClassifyId(static_cast<int>(scene._kind), 1, effect);
    DisplayObject& sprite = GetCachedAnimationAlt(effect);
    if (sprite.HasModel()) {
        sprite.SetVisible(true);
        sprite.SetRenderQueue(effect == kLowSprite ? kLowQueue : kQueue);
        sprite.SetScale(-1, 1);
        sprite.SetLoop(false);
        sprite.PlayAnimation(animation);
        if (place == scene_keywords::kSelf) {
            const engine::Vec2 point = stage.GetPosition(Request(actor, kind), actor < SceneStage::kSideSlots, false);
            sprite.SetPosition(point.x, point.y);
        } else if (place == scene_keywords::kTarget) {
            engine::Vec2 point = stage.GetPosition(Request(target, kind, scene._targetSlots.empty()),
                                                   target < SceneStage::kSideSlots, false);
            if (target < SceneStage::kSideSlots && effect == kNudgedSprite) {
                point += engine::Vec2{-2, 32};
            }
            sprite.SetPosition(point.x, point.y);
        } else if (place == scene_keywords::kCentre) {
            sprite.SetPosition(kScreenCentreX, kScreenCentreY);
        }
    }
    _player.QueueCommand(std::string(SceneCommandText(AnimationWait)), args.Text());
}

void AnimationSpriteCommands::StartBeam(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int effect = Sprite(args);
    const int animation = args.Int(1);
    args.Field(2);
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    if (target < 0) {
        throw ScriptError("a beam needs a target");
    }
    const engine::Vec2 from = stage.GetPosition(Request(actor, 1), actor < SceneStage::kSideSlots, false);
    DisplayObject& beam = GetCachedAnimationAlt(effect);
    if (beam.HasModel()) {
        beam.SetVisible(true);
        beam.SetRenderQueue(kQueue);
        beam.SetLoop(false);
        beam.PlayAnimation(animation);
        beam.SetPosition(from.x, from.y);
        engine::Vec2 to = stage.GetPosition(Request(target, 1), target < SceneStage::kSideSlots, false);
        const bool nudged = std::ranges::find(kNudgedBeams, scene._code) != kNudgedBeams.end();
        if (nudged && actor >= SceneStage::kSideSlots && target < SceneStage::kSideSlots) {
            to += engine::Vec2{4, 14};
        }
        const engine::Vec2 line = to - from;
        const float angle = std::atan2(line.y, -line.x);
        const float distance = std::hypot(line.x, line.y);
        if (actor < SceneStage::kSideSlots) {
            beam.SetScale(1, 1);
        } else {
            const float s = distance * kBeamScale / kBeamLength;
            beam.SetScale(-s, s);
        }
        beam.SetRotation(angle * 180 / kPi);
    }
    _player.QueueCommand(std::string(SceneCommandText(BeamWait)), args.Text());
}

bool AnimationSpriteCommands::ReleaseWhenPlayed(const CommandArgs& args, bool resetScale) {
    auto& entry = TextStyleTables::ModelCacheB.at(static_cast<std::size_t>(Sprite(args)));
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    if (!entry->IsAnimationDone()) {
        return false;
    }
    if (resetScale) {
        entry->SetScale(1, 1);
    }
    entry->SetVisible(false);
    entry->Release();
    entry.reset();
    return true;
}

}  // namespace ember
