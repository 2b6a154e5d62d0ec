// Sprites of the second set of scene models: a plain showing and a beam towards the first target.

#include "script/scene/commands/animation_sprite_commands.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/battle/scene_request.h"
#include "engine/math/vector.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/motion/tween.h"
#include "render/virtual_screen.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/slot_requests.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

// Shared by the beams and the shown sprites, except the low one.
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

/// A sprite that stays on the acting member while it plays.
constexpr int kFollowingSprite = 160;
/// A sprite whose end fells the struck enemy in two of the party's actions, and the motion it then plays.
constexpr int kFellingSprite = 18;
// Codes of scenes of kind AllySkill only; the kind is tested along with them, as a code alone does
// not settle the action.
constexpr std::array kFellingActions{189, 90};
constexpr int kFellingMotion = 10;
/// In one plan of one element, the target is swept off towards the left on one frame of the sprite.
constexpr int kSweepingPlan = 60;
constexpr int kSweepingElement = 2;
constexpr int kSweepFrame = 26;
constexpr int kSweepFrames = 33;
// Comes to 160 pixels left and 180 added to y, relative to where the target stands.
constexpr engine::Vec2 kSweepWay{-960.0F / 2 / 3, 540.0F / 3};
constexpr engine::Vec2 kSweepTangent{-960.0F / 2, 0};

/// The felling ends a clean hit on an enemy: the first target neither missed nor marked, and no reaction.
bool EndsInAReaction(const SceneRequest& scene) {
    // Only the first target's entry counts, and an empty list reads as not marked.
    const auto flag = [](const std::vector<bool>& list) { return !list.empty() && list.front(); };
    return std::ranges::find(kFellingActions, scene._code) != kFellingActions.end() &&
           scene._kind == SceneKind::AllySkill && !flag(scene._targetMarkA) && !flag(scene._targetMarkB) &&
           !scene._targetReactions.empty() && scene._targetReactions.front() == ReactionCode::None &&
           !scene._targetSlots.empty() && scene._targetSlots.front() >= SceneStage::kSideSlots;
}

// Field 0 is the sprite in each command here. The starts hand their text on unchanged, so a wait
// finds the same cache entry.
int Sprite(const CommandArgs& args) {
    return args.Index(0, TextStyleTables::kModelCountB);
}

// The offset depends on the side the slot belongs to; noOffset serves a showing without a target,
// where slot 0 merely fills in.
SceneValue Request(int slot, int kind, bool noOffset = false) {
    return AnchorRequest(slot, kind, noOffset ? glm::ivec2{} : IsMember(slot) ? kMemberOffset : kEnemyOffset);
}

}  // namespace

// The showing and the beam each queue their own wait. AnimationFollow has no start here: it is
// polled for a sprite that is already in the cache.
void AnimationSpriteCommands::Register(CommandTable& table) {
    table.AddOnce(AnimationShow, [this](const CommandArgs& args) { StartAnimation(args); });
    table.AddPolled(AnimationWait, [](const CommandArgs& args) { return PollAnimation(args); });
    table.AddOnce(BeamShow, [this](const CommandArgs& args) { StartBeam(args); });
    table.AddPolled(BeamWait, [](const CommandArgs& args) { return PollBeam(args); });
    table.AddPolled(AnimationFollow, [this](const CommandArgs& args) { return PollAnimationFollow(args); });
}

bool AnimationSpriteCommands::PollAnimationFollow(const CommandArgs& args) {
    // Must run before the release below, because the sweep reads the frame of the sprite that is
    // still in the cache.
    UpdateAnimationFollow(args);
    SceneStage& stage = _player.Stage();
    // An effect animation can be set up before any action is shown; it then follows nothing.
    const SceneRequest* scene = stage.HasCurrent() ? &stage.Current() : nullptr;
    const int sprite = Sprite(args);
    // A reference, so resetting it empties the cache entry itself.
    auto& entry = TextStyleTables::ModelCacheB[static_cast<std::size_t>(sprite)];
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    // Placed on each poll before the end is tested, so the sprite keeps up with an actor that
    // moves.
    if (sprite == kFollowingSprite && scene != nullptr && scene->_kind == SceneKind::AllySkill) {
        const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
        entry->SetPosition(point.x, point.y);
    }
    if (!entry->IsAnimationDone()) {
        return false;
    }
    entry->SetVisible(false);
    entry->Release();
    entry.reset();
    // The sprite is already gone, so only its number is used from here on. This part runs once, as
    // the poll returns true right after it.
    if (sprite == kFellingSprite && scene != nullptr && EndsInAReaction(*scene)) {
        const int target = scene->_targetSlots.front();
        if (MapModel* model = stage.Model(target)) {
            model->PlayMotion(kFellingMotion);
        }
        auto& marks = stage._slotMarkSprites[static_cast<std::size_t>(target)];
        // The mark sprites and their ids are cleared together, so that no id is left for a mark
        // that is no longer shown.
        for (auto& mark : marks) {
            if (mark) {
                mark->Release();
                mark.reset();
            }
        }
        stage._slotMarkIds[static_cast<std::size_t>(target)].fill(0);
    }
    return true;
}

// The result is the sprite number in every case; the sweep is a side effect. It needs the plan,
// its element, a loaded sprite and a target, and begins on a poll that finds the sprite at exactly
// frame 26.
int AnimationSpriteCommands::UpdateAnimationFollow(const CommandArgs& args) {
    const int sprite = Sprite(args);
    SceneStage& stage = _player.Stage();
    if (!stage.HasCurrent()) {
        return sprite;
    }
    const SceneRequest& scene = stage.Current();
    const auto& entry = TextStyleTables::ModelCacheB[static_cast<std::size_t>(sprite)];
    // The lists are tested for emptiness before their front is read, and the entry before its
    // frame.
    if (scene._code != kSweepingPlan || scene._kind != SceneKind::Plan || scene._targetExtras.empty() ||
        scene._targetExtras.front() != kSweepingElement || !entry || !entry->HasModel() ||
        entry->GetFrame() != kSweepFrame || scene._targetSlots.empty()) {
        return sprite;
    }
    // Only an enemy is swept away; a member keeps its place.
    const int target = SceneStage::CheckedSlot(scene._targetSlots.front());
    if (target < SceneStage::kSideSlots) {
        return sprite;
    }
    // Starts from the current position, so the enemy does not jump when the sweep begins.
    const engine::Vec2 from = stage._slotPositions[static_cast<std::size_t>(target)];
    const engine::Vec2 to = from + kSweepWay;
    // The tweens are counted from the first enemy, which is why a member must have been turned
    // away above: its index would be negative.
    Tween& tween = stage._modelTweens[static_cast<std::size_t>(target - SceneStage::kSideSlots)];
    tween = Tween(from.x, from.y);
    TweenStep sweep(from.x, from.y);
    sweep.SetMove(kSweepFrames, TweenEase::Out, from, to, kSweepTangent, kSweepTangent);
    tween.AddStep(std::move(sweep));
    return sprite;
}

// Field 0 is the sprite, 1 its animation and 2 the place. A place that is none of the three
// keywords leaves the position as it was. Without a model nothing is shown, but the wait is still
// queued and finishes on its first poll.
void AnimationSpriteCommands::StartAnimation(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int effect = Sprite(args);
    const int animation = args.Int(1);
    const std::string& place = args.Field(2);
    // An empty list falls back to slot 0, so that a scene without actors or targets can still show
    // a sprite at the centre.
    const int actor = scene._actorSlots.empty() ? 0 : SceneStage::CheckedSlot(scene._actorSlots.front());
    const int target = scene._targetSlots.empty() ? 0 : SceneStage::CheckedSlot(scene._targetSlots.front());
    // The anchor on the figure is chosen from the kind of scene and the sprite together.
    const int kind = ClassifyId(static_cast<int>(scene._kind), 1, effect);
    DisplayObject& sprite = GetCachedAnimationAlt(effect);
    if (sprite.HasModel()) {
        sprite.SetVisible(true);
        sprite.SetRenderQueue(effect == kLowSprite ? kLowQueue : kQueue);
        // Drawn mirrored; AnimationWait sets the scale back before it releases the sprite.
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

// The beam starts at the actor's anchor and is turned towards the first target's. Both points are
// read once, so it does not follow figures that move while it plays.
void AnimationSpriteCommands::StartBeam(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int effect = Sprite(args);
    const int animation = args.Int(1);
    args.Field(2);
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    // Checked before the sprite is touched, so a failing command leaves no half-placed beam.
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
        // These codes shift the aim when a foe strikes a member. The shift comes before the line
        // is measured, so angle and length both include it.
        const bool nudged = std::ranges::find(kNudgedBeams, scene._code) != kNudgedBeams.end();
        if (nudged && actor >= SceneStage::kSideSlots && target < SceneStage::kSideSlots) {
            to += engine::Vec2{4, 14};
        }
        const engine::Vec2 line = to - from;
        // The x is negated because the unturned picture points left: a line of (-300, 0) gives 0
        // degrees and (-300, 300) gives 45.
        const float angle = std::atan2(line.y, -line.x);
        const float distance = std::hypot(line.x, line.y);
        // A member's beam keeps its own size whatever the distance; only a foe's is stretched, and
        // mirrored as well.
        if (actor < SceneStage::kSideSlots) {
            beam.SetScale(1, 1);
        } else {
            // A distance of 305 gives 0.9375 and one of 610 gives 1.875. Height grows with length,
            // as both axes take the same factor.
            const float s = distance * kBeamScale / kBeamLength;
            beam.SetScale(-s, s);
        }
        beam.SetRotation(angle * 180 / engine::kPi);
    }
    _player.QueueCommand(std::string(SceneCommandText(BeamWait)), args.Text());
}

// Common end of both waits. An entry without a model counts as played, so a sprite that could not
// be loaded does not hold up the scene.
bool AnimationSpriteCommands::ReleaseWhenPlayed(const CommandArgs& args, bool resetScale) {
    auto& entry = TextStyleTables::ModelCacheB.at(static_cast<std::size_t>(Sprite(args)));
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    if (!entry->IsAnimationDone()) {
        return false;
    }
    // Undoes the mirroring of StartAnimation; a beam is released with the scale it had.
    if (resetScale) {
        entry->SetScale(1, 1);
    }
    entry->SetVisible(false);
    entry->Release();
    entry.reset();
    return true;
}

}  // namespace ember
