// The large effects of the first set, placed by request or straight on the slots.

#include "script/scene/commands/large_effect_commands.h"

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/action_type_helper.h"
#include "script/scene/command_args.h"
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

/// Two of the party's actions show each other's effect: the number that each shows instead.
constexpr int kTradingActionA = 80;
constexpr int kTradingActionB = 69;
// Under an ally skill, action 80 shows effect 4 and action 69 shows effect 3, whichever of the two
// the script asked for.
constexpr int kTradedEffectA = 4;
constexpr int kTradedEffectB = 3;
/// Effects with a placement of their own.
constexpr int kRaisedActorEffect = 17;
constexpr int kGroundEffect = 15;
constexpr int kFacingEffect = 8;
constexpr engine::Vec2 kCentre{480, 270};
constexpr int kActorLift = 22;
// In the slot poll x is added and y is taken away, so a place at (300, 200) with this offset puts
// the effect at (305, 150), up and slightly to the right.
constexpr glm::ivec2 kEnemyOffset{5, 50};
constexpr glm::ivec2 kMemberOffset{0, 22};
// Used by the slot poll alone, for an actor on the party's side; an actor on the other side gets
// kEnemyOffset there.
constexpr glm::ivec2 kActorSlotOffset{17, 22};
/// How many frames before its end a chained effect is handed over.
constexpr int kHandOverFrames = 2;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

}  // namespace

// Whether a command is chained is fixed here by its name, not by a field. Each start must queue
// the wait that carries the same flag, or the hand-over before the end would be lost or wrongly
// made.
void LargeEffectCommands::Register(CommandTable& table) {
    table.AddOnce(LargeEffectShow, [this](const CommandArgs& args) { StartLargeEffect(args, false); });
    table.AddOnce(LargeEffectShowChained, [this](const CommandArgs& args) { StartLargeEffect(args, true); });
    table.AddPolled(LargeEffectWait, [this](const CommandArgs& args) { return PollLargeEffect(args, false); });
    table.AddPolled(LargeEffectWaitChained, [this](const CommandArgs& args) { return PollLargeEffect(args, true); });
    table.AddOnce(LargeEffectHide, [this](const CommandArgs& args) { HideLargeEffect(args); });
    table.AddOnce(LargeEffectShowAtSlot, [this](const CommandArgs& args) { StartLargeSlotEffect(args, false); });
    table.AddOnce(LargeEffectShowAtSlotChained, [this](const CommandArgs& args) { StartLargeSlotEffect(args, true); });
    table.AddPolled(LargeEffectSlotWait, [this](const CommandArgs& args) { return PollLargeSlotEffect(args, false); });
    table.AddPolled(LargeEffectSlotWaitChained,
                    [this](const CommandArgs& args) { return PollLargeSlotEffect(args, true); });
}

// Hides the effect but leaves its entry and model in the cache. The number goes through the same
// trade as in the starts, so a script can name the effect here just as it did when showing it.
void LargeEffectCommands::HideLargeEffect(const CommandArgs& args) const {
    const int effect = EffectNumber(args);
    if (const auto& entry = TextStyleTables::ModelCacheA[static_cast<std::size_t>(effect)];
        entry && entry->HasModel()) {
        entry->SetVisible(false);
    }
}

// The trade gives the same result when applied twice: under action 80 both 3 and 4 become 4, and 4
// stays 4. This matters because the starts queue the number already traded, and the polls pass it
// through here again.
int LargeEffectCommands::EffectNumber(const CommandArgs& args) const {
    int effect = args.Index(0, TextStyleTables::kModelCountA);
    const SceneRequest& scene = _player.Stage().Current();
    if (scene._kind == SceneKind::AllySkill && (effect == kTradedEffectA || effect == kTradedEffectB)) {
        if (scene._code == kTradingActionA) {
            effect = kTradedEffectA;
        } else if (scene._code == kTradingActionB) {
            effect = kTradedEffectB;
        }
    }
    return effect;
}

// The script's animation counts only when the action's code has animation class 0; for any other
// class the stage chooses. Field 1 is read in both cases, so the command has to carry it either
// way.
int LargeEffectCommands::AnimationNumber(const CommandArgs& args) const {
    const int animation = args.Int(1);
    const SceneStage& stage = _player.Stage();
    return SceneStage::GetActionAnimationClass(stage.Current()._code) != 0 ? stage.ChooseActionAnimation() : animation;
}

// Only effect 15 is moved. For it a point of (300, 200) becomes (300, 250), and (311, 205) when an
// ally skill is aimed at an ally. The start and the poll both go through here, so that the effect
// doesn't jump between them.
engine::Vec2 LargeEffectCommands::TargetPoint(int effect, engine::Vec2 point) const {
    if (effect == kGroundEffect) {
        point.y += 50;
        if (_player.Stage().IsAllySkillOnAlly()) {
            point += engine::Vec2{11, -45};
        }
    }
    return point;
}

bool LargeEffectCommands::StartLargeEffect(const CommandArgs& args, bool chained) {
    const int effect = EffectNumber(args);
    const int animation = AnimationNumber(args);
    const std::string& place = args.Field(2);
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int actor = stage.ActorSlot();
    // Without a target FirstTarget is negative; slot 0 then stands in, which keeps the request's
    // slot usable.
    const int target = std::max(stage.FirstTarget(), 0);
    DisplayObject& object = GetCachedAnimation(effect);
    if (object.HasModel()) {
        object.SetVisible(true);
        object.SetLoop(false);
        object.PlayAnimation(animation);
        SceneValue request;
        request.kind = ClassifyId(static_cast<int>(scene._kind), 0, effect);
        const bool onActor = place == scene_keywords::kSelf;
        if (onActor) {
            request.slot = actor;
            request.offsetY = kActorLift;
            const engine::Vec2 point = stage.GetPosition(request, actor < SceneStage::kSideSlots, false);
            // The lift is taken off the returned point as well as being passed in the request.
            // From a returned point of (100, 200) most effects go to (100, 178), while effect 17
            // goes to (108, 202).
            object.SetPosition(point.x + (effect == kRaisedActorEffect ? 8.0F : 0.0F),
                               point.y + (effect == kRaisedActorEffect ? 24.0F : 0.0F) - kActorLift);
            object.SetScale(kLargeScale, kLargeScale);
        } else if (place == scene_keywords::kTarget) {
            request.slot = target;
            request.offsetX = kEnemyOffset.x;
            request.offsetY = kEnemyOffset.y;
            const engine::Vec2 point =
                TargetPoint(effect, stage.GetPosition(request, target < SceneStage::kSideSlots, false));
            const bool ground = effect == kGroundEffect;
            // A negative x scale mirrors the effect. Over a target each effect but 15 is mirrored.
            object.SetScale(ground ? kLargeScale : -kLargeScale, kLargeScale);
            object.SetPosition(point.x, point.y);
        } else if (place == scene_keywords::kCentre) {
            // The centre sets no scale, so the object keeps the one it already has.
            object.SetPosition(kCentre.x, kCentre.y);
        }
        // This has to follow the placement above, because it replaces the scale set there. An
        // effect in the centre is left out.
        if ((onActor || place == scene_keywords::kTarget) && effect == kFacingEffect &&
            ActionTypeHelper::MatchesRule(scene)) {
            const engine::Vec2 scale = ActionTypeHelper::GetFacingScale(scene);
            object.SetScale(scale.x, scale.y);
        }
    }
    // The poll gets its own field order: effect, place, then the optional shift. The animation is
    // dropped, so fields 3 and 4 of the start become fields 2 and 3 of the poll. The shift needs
    // both numbers; with only one given, neither is passed on.
    std::vector<std::string> poll{std::to_string(effect), place};
    if (args.Count() >= 5) {
        poll.push_back(args.Field(3));
        poll.push_back(args.Field(4));
    }
    // Queued even when the model is absent; the poll then clears the entry and ends at once.
    _player.QueueCommand(Text(chained ? LargeEffectWaitChained : LargeEffectWait), CommandArgs::Join(poll));
    return true;
}

bool LargeEffectCommands::PollLargeEffect(const CommandArgs& args, bool chained) {
    const int effect = EffectNumber(args);
    // A reference to the cache's own entry, so the reset below empties the cache and not a copy.
    auto& entry = TextStyleTables::ModelCacheA[static_cast<std::size_t>(effect)];
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    const std::string& place = args.Field(1);
    // The shift is applied only from here on, as the start places the effect without it. It moves
    // effects on the actor or the target, not those in the centre.
    const engine::Vec2 shift{args.Count() >= 4 ? args.Float(2) : 0.0F, args.Count() >= 4 ? args.Float(3) : 0.0F};
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    SceneValue request;
    request.kind = ClassifyId(static_cast<int>(scene._kind), 0, effect);
    const auto offsetFor = [](int slot) { return slot < SceneStage::kSideSlots ? kMemberOffset : kEnemyOffset; };
    // Effect 17 on the actor is left where the start put it: it neither follows the actor nor
    // takes the shift.
    if (place == scene_keywords::kSelf && effect != kRaisedActorEffect) {
        request.slot = actor;
        request.offsetX = offsetFor(actor).x;
        request.offsetY = offsetFor(actor).y;
        const engine::Vec2 point = stage.GetPosition(request, actor < SceneStage::kSideSlots, false) + shift;
        entry->SetPosition(point.x, point.y);
    } else if (place == scene_keywords::kTarget) {
        // With no target the point is that of slot 0 without any offset. Otherwise the target's
        // side chooses between (0, 22) and (5, 50).
        request.slot = std::max(target, 0);
        const glm::ivec2 offset = target < 0 ? glm::ivec2{0, 0} : offsetFor(target);
        request.offsetX = offset.x;
        request.offsetY = offset.y;
        // The actor's side decides whether the offsets apply.
        const engine::Vec2 point =
            TargetPoint(effect, stage.GetPosition(request, actor < SceneStage::kSideSlots, false)) + shift;
        entry->SetPosition(point.x, point.y);
    } else if (place == scene_keywords::kCentre) {
        entry->SetPosition(kCentre.x, kCentre.y);
    }
    // Must come before the release below: a handed-over effect ends this poll with its model still
    // in the cache, where the held frame needs it.
    if (HandOver(*entry, args, chained)) {
        return true;
    }
    return ReleaseWhenPlayed(TextStyleTables::ModelCacheA[static_cast<std::size_t>(effect)]);
}

// Works from the raw slot positions instead of a position request, so effects 8, 15 and 17 get no
// special placement here, and no shift is passed on. The fixed offsets below hold only until the
// poll runs, which then picks its offsets by side.
void LargeEffectCommands::StartLargeSlotEffect(const CommandArgs& args, bool chained) {
    const int effect = EffectNumber(args);
    const int animation = AnimationNumber(args);
    const std::string& place = args.Field(2);
    SceneStage& stage = _player.Stage();
    DisplayObject& object = GetCachedAnimation(effect);
    if (object.HasModel()) {
        object.SetVisible(true);
        // Mirrored for all three places, the centre included.
        object.SetScale(-kLargeScale, kLargeScale);
        object.SetLoop(false);
        object.PlayAnimation(animation);
        if (place == scene_keywords::kSelf) {
            const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
            object.SetPosition(point.x + 17, point.y - 22);
        } else if (place == scene_keywords::kTarget) {
            const int target = std::max(stage.FirstTarget(), 0);
            const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(target)];
            object.SetPosition(point.x + 5, point.y - 50);
        } else if (place == scene_keywords::kCentre) {
            object.SetPosition(kCentre.x, kCentre.y);
        }
    }
    _player.QueueCommand(Text(chained ? LargeEffectSlotWaitChained : LargeEffectSlotWait),
                         CommandArgs::Join({std::to_string(effect), place}));
}

// Places the effect anew on each pass, so it follows a unit whose slot position changes while it
// plays.
bool LargeEffectCommands::PollLargeSlotEffect(const CommandArgs& args, bool chained) {
    const int effect = EffectNumber(args);
    auto& entry = TextStyleTables::ModelCacheA[static_cast<std::size_t>(effect)];
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    const std::string& place = args.Field(1);
    SceneStage& stage = _player.Stage();
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    glm::ivec2 actorOffset = kEnemyOffset;
    // This looks at the actor's side even when the effect stands on the target or in the centre:
    // an actor of the party keeps it mirrored on each pass.
    if (actor < SceneStage::kSideSlots) {
        entry->SetScale(-kLargeScale, kLargeScale);
        actorOffset = kActorSlotOffset;
    }
    // A missing target is read as slot 0 below, and the zero offset puts the effect exactly on
    // that slot's place.
    const glm::ivec2 targetOffset = target < 0                        ? glm::ivec2{0, 0}
                                    : target < SceneStage::kSideSlots ? kMemberOffset
                                                                      : kEnemyOffset;
    if (place == scene_keywords::kSelf) {
        const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(actor)];
        entry->SetPosition(point.x + actorOffset.x, point.y - actorOffset.y);
    } else if (place == scene_keywords::kTarget) {
        const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(std::max(target, 0))];
        entry->SetPosition(point.x + targetOffset.x, point.y - targetOffset.y);
    } else if (place == scene_keywords::kCentre) {
        entry->SetPosition(kCentre.x, kCentre.y);
    }
    if (HandOver(*entry, args, chained)) {
        return true;
    }
    // The mirroring is undone on the last pass, after the scale set above, since the cached object
    // is shared with StartLargeEffect, whose centre placement sets no scale. An effect that was
    // handed over has already left and stays mirrored.
    if (entry->IsAnimationDone()) {
        entry->SetScale(kLargeScale, kLargeScale);
    }
    return ReleaseWhenPlayed(TextStyleTables::ModelCacheA[static_cast<std::size_t>(effect)]);
}

// The test is for one exact frame: with an end frame of 30 the effect is handed over at frame 28.
// If no poll sees that frame, the effect plays out and is released like one that isn't chained.
bool LargeEffectCommands::HandOver(DisplayObject& object, const CommandArgs& args, bool chained) {
    if (!chained || object.GetFrame() + kHandOverFrames != object.GetEndFrame()) {
        return false;
    }
    // Only the effect number goes on, already traded by the start; the place and shift are not
    // passed, so the effect stays where this pass has just put it.
    _player.QueueCommand(Text(EffectFreeze), args.Field(0));
    return true;
}

}  // namespace ember
