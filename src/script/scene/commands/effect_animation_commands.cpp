// An effect animation of the second set, set up and placed for the action being shown.

#include "script/scene/commands/effect_animation_commands.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include <fmt/format.h>

#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "render/virtual_screen.h"
#include "script/scene/action_type_helper.h"
#include "script/scene/command_table.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/unit_sizes.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr int kBehindQueue = 5000;
constexpr int kFrontQueue = 2621;
/// Effects that always stand just in front of the front ones.
constexpr std::array kForemostEffects{63, 149, 171, 174, 181};
constexpr int kForemostQueue = 2622;
/// Effects drawn in front without the front word; none of ours needs it.
constexpr std::array<int, 0> kFrontEffects{};
/// Actions of the party on the actor itself whose effect stands at the actor's home rather than where it stands.
constexpr std::array<int, 0> kSelfTargetedSkills{};
constexpr engine::Vec2 kDefaultScale = TextStyleTables::ScaleOne;
/// Where the flank word puts an effect, beside a struck member and beside a struck enemy.
constexpr engine::Vec2 kPartyFlank{720, 270};
constexpr engine::Vec2 kEnemyFlank{390, 270};
/// The anchor table's mode and rule for an effect on a member.
constexpr int kAnchorMode = 1;
constexpr int kAnchorRule = 1;

/// A nudge of the effect's point: x moved by `dx`, y by `dy` from the point so far. `id` is the effect or the action
/// that the row is for; `effect` limits an action's row to one effect (-1 for any). A `mirrored` row moves x the
/// other way when the action is aimed at the enemies.
struct Nudge {
    int id;
    int effect;
    float dx;
    float dy;
    bool mirrored = false;
};

/// On a member, by effect, before the nudges of the action's side.
constexpr std::array kMemberEffectNudges{
    Nudge{1, -1, 20, 20},  Nudge{2, -1, 0, 10}, Nudge{4, -1, 0, 10},
    Nudge{5, -1, -30, 10}, Nudge{6, -1, 0, 10}, Nudge{100, -1, 0, 20},
};
/// On an enemy, by effect.
constexpr std::array kEnemyEffectNudges{Nudge{7, -1, 0, -37}, Nudge{77, -1, 0, 12}};
/// The effect set beside the struck enemy, past its width.
constexpr int kBesideEnemyEffect = 134;
constexpr float kBesideEnemyGap = 30;
/// The effect that keeps the way it is drawn on an enemy struck by the party.
constexpr int kDrawnAsIsEffect = 102;

/// On an acting member, by action.
constexpr std::array kMemberActorNudges{Nudge{171, 40, -55, 20}};
/// On an acting enemy, by effect and then by action.
constexpr std::array kEnemyActorEffectNudges{Nudge{39, -1, 24, 0, true}};
constexpr std::array kEnemyActorNudges{Nudge{171, 40, 34, 0, true}, Nudge{178, -1, 55, 0}};
/// The effect of an acting enemy that takes the given scale when aimed at the enemies.
constexpr int kScaledActorEffect = 39;
/// Effects on an acting member that face the other way under the action's mirror rule.
constexpr std::array kMirroredActorEffects{161, 182};

/// On a member hit by the party's own action, by effect.
constexpr std::array kAllyActionNudges{
    Nudge{9, -1, 14, 30},   Nudge{76, -1, -11, 24}, Nudge{77, -1, 0, 42},   Nudge{106, -1, 0, 45},
    Nudge{217, -1, 0, 45},  Nudge{139, -1, 0, 21},  Nudge{144, -1, -5, 25}, Nudge{94, -1, 10, 12},
    Nudge{154, -1, 10, 12}, Nudge{155, -1, 10, 12}, Nudge{169, -1, 7, 52},  Nudge{220, -1, 7, 52},
};
/// The one effect whose nudge follows the figures' width.
constexpr int kWidthNudgedEffect = 53;

/// On a member hit by an enemy's action, by action.
constexpr std::array kEnemyActionNudges{
    Nudge{53, -1, -4, 27},   Nudge{56, -1, 7, 15},    Nudge{58, -1, -10, 25}, Nudge{67, 1, -20, 3},
    Nudge{72, -1, 3, 20},    Nudge{74, -1, 0, 12},    Nudge{81, -1, -25, 21}, Nudge{82, -1, 0, 26},
    Nudge{100, -1, -20, 20}, Nudge{101, -1, -20, 20}, Nudge{114, -1, 3, 25},  Nudge{170, 20, 0, 30},
    Nudge{187, -1, 25, 15},  Nudge{240, 1, -20, 3},
};

const Nudge* FindNudge(std::span<const Nudge> rows, int id, int effect) {
    const auto row = std::ranges::find_if(
        rows, [&](const Nudge& nudge) { return nudge.id == id && (nudge.effect < 0 || nudge.effect == effect); });
    return row == rows.end() ? nullptr : &*row;
}

/// The move of the row that matches, none when no row does.
engine::Vec2 NudgeOf(std::span<const Nudge> rows, int id, int effect, bool towardParty = true) {
    const Nudge* nudge = FindNudge(rows, id, effect);
    if (nudge == nullptr) {
        return {};
    }
    return {nudge->mirrored && !towardParty ? -nudge->dx : nudge->dx, nudge->dy};
}

bool Holds(std::span<const int> list, int id) {
    return std::ranges::find(list, id) != list.end();
}

/// How many of the action's targets are members of the party.
int CountParticipantEntries(const SceneRequest& scene) {
    return static_cast<int>(
        std::ranges::count_if(scene._targetSlots, [](int slot) { return slot < SceneStage::kSideSlots; }));
}

/// The effect's scale on a unit's size for the action.
float SizedScale(int unit, const SceneRequest& scene) {
    return GetSlotValue(unit, scene._code, static_cast<int>(scene._kind));
}

}  // namespace

bool EffectAnimationCommands::Event::IsPartyTarget() const {
    return target < SceneStage::kSideSlots;
}

void EffectAnimationCommands::Register(CommandTable& table) {
    table.AddOnce(SetupScene, [this](const CommandArgs& args) { ShowEffectAnimation(args); });
}

void EffectAnimationCommands::ShowEffectAnimation(const CommandArgs& args) {
    constexpr int kPlaceField = 2;
    constexpr int kFrameField = 3;
    constexpr int kLookField = 4;
    constexpr int kScaleField = 5;
    if (args.Count() <= kPlaceField) {
        throw ScriptError(fmt::format("{}:{}: an effect animation needs an effect, an animation and a place",
                                      args.Name(), args.Text()));
    }
    const int id = args.Index(0, TextStyleTables::kModelCountB);
    const int animation = args.Int(1);
    const std::string& place = args.Field(kPlaceField);
    engine::Vec2 scale = kDefaultScale;
    if (args.IsFloat(kScaleField)) {
        scale *= args.Float(kScaleField);
    }
    const std::string look = args.Has(kLookField) ? args.Field(kLookField) : std::string();
    const bool sized = look == scene_keywords::kSlotScale;

    const Event event = CurrentEvent();
    const bool onActor = place == scene_keywords::kSelf;
    const bool onTarget = place == scene_keywords::kTarget;
    if ((onActor || onTarget) && event.scene == nullptr) {
        throw ScriptError(fmt::format("{}:{}: no action is being shown", args.Name(), args.Text()));
    }

    DisplayObject& effect = GetCachedAnimationAlt(id);
    if (effect.HasModel()) {
        effect.SetVisible(true);
        const bool front = look == scene_keywords::kFront || Holds(kFrontEffects, id);
        effect.SetRenderQueue(Holds(kForemostEffects, id) ? kForemostQueue : front ? kFrontQueue : kBehindQueue);
        effect.SetLoop(false);
        effect.PlayAnimation(animation);
        if (args.Has(kFrameField) && args.Field(kFrameField) != scene_keywords::kNoFrame && args.IsInt(kFrameField)) {
            effect.SetFrame(args.Int(kFrameField));
        }
        if (IsMirrored(event, id, onTarget)) {
            effect.SetScale(-scale.x, scale.y);
        }
        if (onActor) {
            const engine::Vec2 point = PlaceOnActor(effect, event, id, sized, scale);
            effect.SetPosition(point.x, point.y);
        } else if (onTarget) {
            const engine::Vec2 point = PlaceOnTarget(effect, event, id, sized);
            effect.SetPosition(point.x, point.y);
        } else if (place == scene_keywords::kCentre) {
            PlaceOnScreen(effect, event, id);
        } else if (place == scene_keywords::kFlank) {
            const engine::Vec2 point = event.IsPartyTarget() ? kPartyFlank : kEnemyFlank;
            effect.SetPosition(point.x, point.y);
        }
    }
    _player.QueueCommand(std::string(SceneCommandText(AnimationFollow)), args.Text());
}

EffectAnimationCommands::Event EffectAnimationCommands::CurrentEvent() const {
    const SceneStage& stage = _player.Stage();
    if (!stage.HasCurrent()) {
        return {};
    }
    const SceneRequest& scene = stage.Current();
    return {&scene, scene._code, scene._actorSlots.empty() ? 0 : SceneStage::CheckedSlot(scene._actorSlots.front()),
            scene._targetSlots.empty() ? 0 : SceneStage::CheckedSlot(scene._targetSlots.front()),
            static_cast<int>(scene._kind)};
}

bool EffectAnimationCommands::IsMirrored(const Event& event, int id, bool onTarget) const {
    if (event.scene == nullptr) {
        return false;
    }
    // Effects are drawn for the party's side; one on the party's own action faces the other way when the action
    // plays on a member, and an enemy's faces away unless its skill aims it as drawn.
    if (event.actor < SceneStage::kSideSlots) {
        return EffectObjectRules::AppliesTo(*event.scene, id);
    }
    const int targetType = _player.Stage().GetSkillScope();
    const bool aimedAsDrawn =
        onTarget && ((targetType == 1 && event.IsPartyTarget()) || (targetType == 4 && event.skill == 228) ||
                     (targetType == 2 && !event.IsPartyTarget()));
    return !aimedAsDrawn;
}

engine::Vec2 EffectAnimationCommands::PlaceOnActor(DisplayObject& effect, const Event& event, int id, bool sized,
                                                   engine::Vec2 scale) const {
    const SceneStage& stage = _player.Stage();
    SceneValue request;
    request.slot = event.actor;
    if (event.actor < SceneStage::kSideSlots) {
        const engine::Vec2 offset = TextStyleTables::GetCharOffset(id, kAnchorMode, kAnchorRule);
        request.offsetX = static_cast<int>(offset.x);
        request.offsetY = static_cast<int>(offset.y);
        const engine::Vec2 point = stage.GetPosition(request, true, false);
        if (sized) {
            const float s = SizedScale(event.actor, *event.scene);
            effect.SetScale(s, s);
        }
        if (Holds(kMirroredActorEffects, id) && ActionTypeHelper::MatchesRule(*event.scene)) {
            effect.SetScale(-1, 1);
            return point;
        }
        return point + NudgeOf(kMemberActorNudges, event.skill, id);
    }
    request.kind = ClassifyId(event.kind, 1, id);
    engine::Vec2 point = stage.GetPosition(request, false, false);
    if (sized) {
        const float s = SizedScale(event.actor, *event.scene);
        effect.SetScale(s, s);
    }
    const bool towardParty = event.IsPartyTarget();
    if (id == kScaledActorEffect && !towardParty) {
        effect.SetScale(scale.x, scale.y);
    }
    return point + NudgeOf(kEnemyActorEffectNudges, id, id, towardParty) +
           NudgeOf(kEnemyActorNudges, event.skill, id, towardParty);
}

engine::Vec2 EffectAnimationCommands::PlaceOnTarget(DisplayObject& effect, const Event& event, int id,
                                                    bool sized) const {
    const SceneStage& stage = _player.Stage();
    const SceneRequest& scene = *event.scene;
    SceneValue request;
    request.slot = event.target;
    if (!event.IsPartyTarget()) {
        request.kind = ClassifyId(event.kind, 1, id);
        engine::Vec2 point = stage.GetPosition(request, false, false);
        point += NudgeOf(kEnemyEffectNudges, id, id);
        if (id == kBesideEnemyEffect) {
            point.x += static_cast<float>(stage.GetSlotDimension(event.target, 2, false)) + kBesideEnemyGap;
        }
        if (sized) {
            const float s = SizedScale(event.target, scene);
            const bool asDrawn = scene._kind == SceneKind::AllySkill && id == kDrawnAsIsEffect;
            effect.SetScale(asDrawn ? s : -s, s);
        }
        return point;
    }
    const engine::Vec2 offset = TextStyleTables::GetCharOffset(id, kAnchorMode, kAnchorRule);
    request.offsetX = static_cast<int>(offset.x);
    request.offsetY = static_cast<int>(offset.y);
    request.useBase = event.actor == event.target && Holds(kSelfTargetedSkills, event.skill);
    engine::Vec2 point = stage.GetPosition(request, true, false);
    point += NudgeOf(kMemberEffectNudges, id, id);
    if (scene._kind == SceneKind::AllySkill) {
        if (id == kWidthNudgedEffect) {
            point += engine::Vec2{14 - 12 * CharacterSprite::_baseScale.x, 9};
        } else {
            point += NudgeOf(kAllyActionNudges, id, id);
        }
    } else if (scene._kind == SceneKind::EnemySkill) {
        point += NudgeOf(kEnemyActionNudges, event.skill, id);
    }
    if (sized) {
        const float s = SizedScale(event.target, scene);
        effect.SetScale(s, s);
    }
    return point;
}

void EffectAnimationCommands::PlaceOnScreen(DisplayObject& effect, const Event& event, int id) {
    constexpr int kSideStep = 40;
    engine::Vec2 point{kScreenCentreX, kScreenCentreY};
    float sign = 1;
    const bool party = event.IsPartyTarget();
    if (id == kSideStep) {
        // In the escort battle the side follows whether any target is a member; with no action, none is.
        const bool towardsParty =
            GameState::EventCode28 ? event.scene != nullptr && CountParticipantEntries(*event.scene) != 0 : party;
        point.x += towardsParty ? 170 : -120;
    } else if (id == 120) {
        point.x += party ? 170 : -120;
    } else if ((id == 73 || id == 95) && party) {
        sign = -1;
    }
    if (event.scene != nullptr) {
        const SceneKind kind = event.scene->_kind;
        if (event.skill == 175 && party && kind == SceneKind::AllySkill) {
            point.x += 300;
        } else if (event.skill == 149 && !party && id == 179 && kind == SceneKind::AllySkill) {
            point.x -= 240;
        } else if (event.skill == 59 && party && kind == SceneKind::EnemySkill) {
            sign = -1;
        }
    }
    effect.SetPosition(point.x, point.y);
    effect.SetScale(sign, 1);
}

}  // namespace ember
