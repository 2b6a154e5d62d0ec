// Sprites that stand on the acting units and follow them while they play.

#include "script/scene/commands/actor_sprite_commands.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "battle/units/battle_unit.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/kind_marker_commands.h"
#include "script/scene/commands/trail_image_commands.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;
using Pair = SceneScriptPlayer::SoundPair;
namespace keywords = scene_keywords;

constexpr std::string_view kOnUnitModel = "unit_flare";
constexpr std::string_view kPairModel = "pair_glint";
constexpr std::string_view kSecondModel = "second_glint";
/// The trio's models: the first for the high trio, the second for the plain one.
constexpr std::array<std::string_view, 2> kTrioModels{"trio_glint_high", "trio_glint"};
/// The following sprites' models: the first when they keep to their units' places, the second when they follow
/// their moves.
constexpr std::array<std::string_view, 2> kFollowingModels{"follow_lamp", "follow_wisp"};
/// The reaches, by their number: towards a target, and about the actor when it is its own target.
constexpr std::array<std::string_view, 5> kReachModels{"reach_lamp", "reach_frost", "reach_ember", "reach_leaf",
                                                       "reach_dusk"};
constexpr std::array<std::string_view, 5> kSelfReachModels{"reach_lamp_self", "reach_frost_self", "reach_ember_self",
                                                           "reach_leaf_self", "reach_dusk_self"};

constexpr float kScale = 2.25F;
constexpr int kBehindTargetQueue = 2650;
constexpr int kBeforeTargetQueue = 2658;
constexpr int kBehindUnitsQueue = 2659;
constexpr int kBeforeUnitsQueue = 2661;
constexpr int kAboveUnitsQueue = 3000;
/// Where the sprite on the actor stands over an enemy's model, as against a member's lift.
constexpr engine::Vec2 kOnModel{5, 50};
/// The sprite picked by place stands a little to the right, and sinks by two pixels once it follows its unit.
constexpr float kIndexedShift = 5;
constexpr float kIndexedFollowLift = 20;
/// The passes on which the pair's, the second actor's and the trio's sprites sink behind the figures and rise again.
constexpr int kPairDropPass = 3;
constexpr int kPairRisePass = 17;
constexpr int kSecondDropPass = 4;
constexpr int kSecondRisePass = 26;
constexpr int kTrioDropPass = 3;
/// The third actor's sprite picked by place rises on its first pass and sinks on its second; the others sink on
/// their third.
constexpr int kIndexedThirdRisePass = 1;
constexpr int kIndexedThirdDropPass = 2;
constexpr int kIndexedDropPass = 3;
constexpr std::size_t kTrioSize = 3;
constexpr std::size_t kThirdActor = 2;
/// The reach without a partner's mirror keeps this height.
constexpr float kReachHeight = 0.9F;
constexpr int kReachAnchor = 3;

/// What an effect kind shows on the sprite picked by place: the third actor's animation, every other actor's, the
/// pair of sounds, and whether the third's sinks behind the figures from the start.
struct IndexedRow {
    int kind = 0;
    int third = 0;
    int other = 0;
    Pair pair = Pair::A;
    bool thirdBehind = false;
};

using enum SceneScriptPlayer::SoundPair;
constexpr std::array<IndexedRow, 15> kIndexedRows{{
    {1, 9, 19, D},
    {8, 9, 19, D},
    {2, 3, 13, D},
    {3, 5, 15, E},
    {4, 5, 15, E},
    {5, 0, 10, A},
    {6, 1, 11, B},
    {7, 1, 11, B},
    {16, 4, 14, C},
    {18, 4, 14, C},
    {17, 2, 12, C},
    {19, 8, 18, F, true},
    {20, 6, 16, F, true},
    {21, 7, 17, F, true},
    {23, 21, 20, C},
}};
/// Any other kind, and an actor without one.
constexpr IndexedRow kOtherIndexed{0, 0, 10, A};

const IndexedRow& IndexedRowOf(int kind) {
    const auto found = std::ranges::find(kIndexedRows, kind, &IndexedRow::kind);
    return found != kIndexedRows.end() ? *found : kOtherIndexed;
}

/// The effect kind of the actor at that place of the list; a place past its end counts as any other kind.
int KindAt(const SceneRequest& scene, std::size_t place) {
    return place < scene._targetExtras.size() ? scene._targetExtras[place] : kOtherIndexed.kind;
}

bool SinksForMarkers(const DisplayObject& sprite) {
    return std::ranges::find(KindMarkerCommands::kQueueDropAnimations, sprite.GetAnimationIndex()) !=
           KindMarkerCommands::kQueueDropAnimations.end();
}

bool SinksByPlace(const DisplayObject& sprite) {
    return std::ranges::find(ActorSpriteCommands::kQueueDropAnimationsB, sprite.GetAnimationIndex()) !=
           ActorSpriteCommands::kQueueDropAnimationsB.end();
}

bool Playing(const DisplayObject* sprite) {
    return sprite != nullptr && sprite->HasModel();
}

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

/// The actors' slots, each checked, with at least `least` of them; at most as many as there are sprite slots.
const std::vector<int>& CheckedActors(const SceneStage& stage, std::size_t least) {
    const std::vector<int>& actors = stage.Current()._actorSlots;
    if (actors.size() < least) {
        throw ScriptError(fmt::format("these sprites need {} actors, and the action has {}", least, actors.size()));
    }
    if (actors.size() > static_cast<std::size_t>(SceneStage::kSpriteSlotCount)) {
        throw ScriptError("more actors than sprite slots");
    }
    for (const int actor : actors) {
        SceneStage::CheckedSlot(actor);
    }
    return actors;
}

/// Hides the sprites of these slots and empties them.
void ReleaseSlots(SceneStage& stage, int first, int count) {
    for (int slot = first; slot < first + count; ++slot) {
        if (Playing(stage.Slot(slot))) {
            stage.Slot(slot)->SetVisible(false);
        }
        stage.ReleaseSlot(slot);
    }
}

/// The point that a unit's move carries it to: its tween's while that runs, else where it stands.
engine::Vec2 MovePoint(const SceneStage& stage, int unit) {
    const auto index = static_cast<std::size_t>(unit % SceneStage::kSideSlots);
    const Tween& tween = unit < SceneStage::kSideSlots ? stage._slotTweens[index] : stage._modelTweens[index];
    return tween.IsBusy() ? tween.GetValue() : stage._slotPositions[static_cast<std::size_t>(unit)];
}

}  // namespace

void ActorSpriteCommands::Register(CommandTable& table) {
    table.AddOnce(ActorSpriteOnUnit, [this](const CommandArgs& args) { StartOnUnit(args); });
    table.AddPolled(ActorSpriteOnUnitStep, [this](const CommandArgs& args) { return StepOnUnit(args); });
    table.AddOnce(ActorSpritePair, [this](const CommandArgs& args) { StartPair(args); });
    table.AddPolled(ActorSpritePairStep, [this](const CommandArgs& args) { return StepPair(args); });
    table.AddOnce(ActorSpriteSecond, [this](const CommandArgs&) { StartSecond(); });
    table.AddPolled(ActorSpriteSecondStep, [this](const CommandArgs&) { return StepSecond(); });
    table.AddOnce(ActorSpriteTrio, [this](const CommandArgs&) { StartTrio(false); });
    table.AddOnce(ActorSpriteTrioHigh, [this](const CommandArgs&) { StartTrio(true); });
    table.AddPolled(ActorSpriteTrioStep, [this](const CommandArgs&) { return StepTrio(); });
    table.AddOnce(ActorSpritesFollow, [this](const CommandArgs& args) { StartFollowing(args); });
    table.AddPolled(ActorSpritesFollowStep, [this](const CommandArgs& args) { return StepFollowing(args); });
    table.AddOnce(ActorSpriteIndexed, [this](const CommandArgs& args) { StartIndexed(args); });
    table.AddPolled(ActorSpriteIndexedStep, [this](const CommandArgs& args) { return StepIndexed(args); });
    table.AddOnce(ActorSpriteReach, [this](const CommandArgs& args) { StartReach(args); });
    table.AddPolled(ActorSpriteReachStep, [this](const CommandArgs&) { return StepReach(); });
}

int ActorSpriteCommands::VariantAnimation(int kind) {
    constexpr int kSpearKind = 19;
    constexpr int kLungeKind = 21;
    return kind == kSpearKind ? 2 : kind == kLungeKind ? 1 : 0;
}

engine::Vec2 ActorSpriteCommands::OverUnit(int unit, float lift) const {
    const engine::Vec2 at = _player.Stage()._slotPositions[static_cast<std::size_t>(SceneStage::CheckedSlot(unit))];
    return {at.x, at.y - lift};
}

DisplayObject* ActorSpriteCommands::NewSprite(int slot, std::string_view model, int queue) const {
    DisplayObject& sprite = _player.Stage().PutSlot(slot);
    if (!sprite.CreateModel(SceneModelPath(model), true)) {
        return nullptr;
    }
    sprite.SetVisible(true);
    sprite.SetScale(kScale, kScale);
    sprite.SetRenderQueue(queue);
    return &sprite;
}

// ---- On the actor or a figure, turned to face the first target.

void ActorSpriteCommands::StartOnUnit(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    if (args.Count() < 2) {
        throw ScriptError("a sprite on a unit needs its slot and a word");
    }
    const int slot = args.Index(0, SceneStage::kSpriteSlotCount);
    const std::string& word = args.Field(1);
    std::optional<engine::Vec2> point;
    if (word == keywords::kSelf) {
        point = OverUnit(stage.ActorSlot());
    } else if (word == SceneCommandText(ActorTrail)) {
        const engine::Vec2 at = _trails.FigurePosition(slot);
        point = engine::Vec2{at.x, at.y - kLift};
    }
    const int animation = VariantAnimation(KindAt(stage.Current(), 0));
    if (DisplayObject* sprite = NewSprite(slot, kOnUnitModel, kBeforeTargetQueue)) {
        sprite->SetScale(-kScale, kScale);
        if (point) {
            sprite->SetPosition(point->x, point->y);
        }
        sprite->SetLoop(false);
        sprite->PlayAnimation(animation);
    }
    _player.QueueCommand(Text(ActorSpriteOnUnitStep), args.Text());
}

bool ActorSpriteCommands::StepOnUnit(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int slot = args.Index(0, SceneStage::kSpriteSlotCount);
    const std::string& word = args.Field(1);
    DisplayObject* sprite = stage.Slot(slot);
    if (!Playing(sprite)) {
        return true;
    }
    if (word == keywords::kSelf) {
        const int actor = stage.ActorSlot();
        const engine::Vec2 at = stage._slotPositions[static_cast<std::size_t>(actor)];
        const engine::Vec2 lift = actor >= SceneStage::kSideSlots ? kOnModel : engine::Vec2{0, kLift};
        sprite->SetPosition(at.x + lift.x, at.y - lift.y);
        // Without a target the sprite keeps the way it faces and its depth.
        if (const int target = stage.FirstTarget(); target >= 0) {
            const engine::Vec2 to = stage._slotPositions[static_cast<std::size_t>(SceneStage::CheckedSlot(target))];
            sprite->SetScale(at.x >= to.x ? kScale : -kScale, kScale);
            sprite->SetRenderQueue(at.y >= to.y ? kBeforeTargetQueue : kBehindTargetQueue);
        }
    } else if (word == SceneCommandText(ActorTrail)) {
        const TrailImageCommands::Figure& figure = _trails.FigureAt(slot);
        sprite->SetPosition(figure.position.x, figure.position.y - kLift);
        sprite->SetScale(figure.position.x >= figure.base.x ? kScale : -kScale, kScale);
        sprite->SetRenderQueue(figure.position.y >= figure.base.y ? kBeforeTargetQueue : kBehindTargetQueue);
    }
    if (!sprite->IsAnimationDone()) {
        return false;
    }
    sprite->SetVisible(false);
    sprite->Release();
    return true;
}

// ---- A pair on two joint actors.

void ActorSpriteCommands::StartPair(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int first = args.WholeInt();
    if (first < 0 || first + 1 >= SceneStage::kSpriteSlotCount) {
        throw ScriptError(fmt::format("there are no sprite slots {} and {}", first, first + 1));
    }
    const std::vector<int>& actors = CheckedActors(stage, static_cast<std::size_t>(first) + 2);
    for (std::size_t i = 0; i < _pairCounters.size(); ++i) {
        const int slot = first + static_cast<int>(i);
        const int unit = actors[static_cast<std::size_t>(slot)];
        _pairCounters[i] = 0;
        if (DisplayObject* sprite = NewSprite(slot, kPairModel, kBeforeUnitsQueue)) {
            const engine::Vec2 point = OverUnit(unit);
            sprite->SetPosition(point.x, point.y);
            sprite->SetLoop(false);
            _player.ShowUserEffect(*sprite, unit);
        }
    }
    _player.QueueCommand(Text(ActorSpritePairStep), args.Text());
}

bool ActorSpriteCommands::StepPair(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int first = args.WholeInt();
    if (first < 0 || first + 1 >= SceneStage::kSpriteSlotCount) {
        throw ScriptError(fmt::format("there are no sprite slots {} and {}", first, first + 1));
    }
    const std::vector<int>& actors = stage.Current()._actorSlots;
    for (std::size_t i = 0; i < _pairCounters.size(); ++i) {
        const int slot = first + static_cast<int>(i);
        const int pass = ++_pairCounters[i];
        DisplayObject* sprite = stage.Slot(slot);
        if (!Playing(sprite) || static_cast<std::size_t>(slot) >= actors.size()) {
            continue;
        }
        const engine::Vec2 point = OverUnit(actors[static_cast<std::size_t>(slot)]);
        sprite->SetPosition(point.x, point.y);
        if (SinksForMarkers(*sprite)) {
            if (pass == kPairDropPass) {
                sprite->SetRenderQueue(kBehindUnitsQueue);
            } else if (pass == kPairRisePass) {
                sprite->SetRenderQueue(kBeforeUnitsQueue);
            }
        }
    }
    const DisplayObject* lead = stage.Slot(first);
    if (Playing(lead) && !lead->IsAnimationDone()) {
        return false;
    }
    ReleaseSlots(stage, first, static_cast<int>(_pairCounters.size()));
    return true;
}

// ---- One on the second actor.

void ActorSpriteCommands::StartSecond() {
    SceneStage& stage = _player.Stage();
    const int unit = CheckedActors(stage, 2)[1];
    if (DisplayObject* sprite = NewSprite(0, kSecondModel, kBeforeUnitsQueue)) {
        const engine::Vec2 point = OverUnit(unit);
        sprite->SetPosition(point.x, point.y);
        sprite->SetLoop(false);
        _player.ShowUserEffect(*sprite, unit);
    }
    _singleEffectCounter = 0;
    _player.QueueCommand(Text(ActorSpriteSecondStep), "");
}

bool ActorSpriteCommands::StepSecond() {
    SceneStage& stage = _player.Stage();
    const int pass = ++_singleEffectCounter;
    DisplayObject* sprite = stage.Slot(0);
    const std::vector<int>& actors = stage.Current()._actorSlots;
    if (!Playing(sprite) || actors.size() < 2) {
        _singleEffectCounter = 0;
        return true;
    }
    const engine::Vec2 point = OverUnit(actors[1]);
    sprite->SetPosition(point.x, point.y);
    if (SinksForMarkers(*sprite)) {
        if (pass == kSecondDropPass) {
            sprite->SetRenderQueue(kBehindUnitsQueue);
        } else if (pass == kSecondRisePass) {
            sprite->SetRenderQueue(kBeforeUnitsQueue);
        }
    }
    if (!sprite->IsAnimationDone()) {
        return false;
    }
    // The slot keeps its object, without a model.
    _singleEffectCounter = 0;
    sprite->SetVisible(false);
    sprite->Release();
    return true;
}

// ---- A trio on three joint actors.

void ActorSpriteCommands::StartTrio(bool high) {
    SceneStage& stage = _player.Stage();
    // A trio stands over the first three actors; a plan of four or five leaves the others without one.
    const std::vector<int>& actors = CheckedActors(stage, kTrioSize);
    for (std::size_t i = 0; i < kTrioSize; ++i) {
        _trioCounters[i] = 0;
        if (DisplayObject* sprite = NewSprite(static_cast<int>(i), kTrioModels[high ? 0 : 1], kAboveUnitsQueue)) {
            const engine::Vec2 point = OverUnit(actors[i]);
            sprite->SetPosition(point.x, point.y);
            sprite->SetLoop(false);
            _player.ShowUserEffect(*sprite, actors[i]);
        }
    }
    _player.QueueCommand(Text(ActorSpriteTrioStep), "");
}

bool ActorSpriteCommands::StepTrio() {
    SceneStage& stage = _player.Stage();
    const std::vector<int>& actors = stage.Current()._actorSlots;
    for (std::size_t i = 0; i < kTrioSize; ++i) {
        const int pass = ++_trioCounters[i];
        DisplayObject* sprite = stage.Slot(static_cast<int>(i));
        if (!Playing(sprite) || i >= actors.size()) {
            continue;
        }
        if (pass == kTrioDropPass && SinksForMarkers(*sprite)) {
            sprite->SetRenderQueue(kBehindUnitsQueue);
        }
        const engine::Vec2 point = OverUnit(actors[i]);
        sprite->SetPosition(point.x, point.y);
    }
    const DisplayObject* lead = stage.Slot(0);
    if (Playing(lead) && !lead->IsAnimationDone()) {
        return false;
    }
    ReleaseSlots(stage, 0, static_cast<int>(kTrioSize));
    return true;
}

// ---- One on every actor, following its place or its move.

void ActorSpriteCommands::StartFollowing(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const std::vector<int>& actors = CheckedActors(stage, 0);
    const bool atPlaces = args.Text() == keywords::kAtPlaces;
    for (std::size_t i = 0; i < actors.size(); ++i) {
        DisplayObject* sprite = NewSprite(static_cast<int>(i), kFollowingModels[atPlaces ? 0 : 1], kBehindUnitsQueue);
        if (sprite == nullptr) {
            continue;
        }
        const engine::Vec2 point = OverUnit(actors[i]);
        sprite->SetPosition(point.x, point.y);
        sprite->SetLoop(false);
        sprite->PlayAnimation(VariantAnimation(KindAt(stage.Current(), i)));
    }
    _player.QueueCommand(Text(ActorSpritesFollowStep), args.Text());
}

bool ActorSpriteCommands::StepFollowing(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const std::vector<int>& actors = CheckedActors(stage, 0);
    const DisplayObject* lead = stage.Slot(0);
    if (!Playing(lead) || lead->IsAnimationDone()) {
        ReleaseSlots(stage, 0, static_cast<int>(actors.size()));
        return true;
    }
    // The poll goes to the back of the queue on every pass that it waits, behind what was queued after it.
    _player.Queue().MoveCommandToBack(args.Name());
    const bool atPlaces = args.Text() == keywords::kAtPlaces;
    for (std::size_t i = 0; i < actors.size(); ++i) {
        DisplayObject* sprite = stage.Slot(static_cast<int>(i));
        if (!Playing(sprite)) {
            continue;
        }
        const engine::Vec2 point =
            atPlaces ? stage._slotPositions[static_cast<std::size_t>(actors[i])] : MovePoint(stage, actors[i]);
        sprite->SetPosition(point.x, point.y - kLift);
    }
    return false;
}

// ---- One on the actor at a place of the list.

void ActorSpriteCommands::StartIndexed(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int place = args.WholeInt();
    const std::vector<int>& actors = CheckedActors(stage, 0);
    if (place < 0 || place >= static_cast<int>(_actorEffectCounters.size()) ||
        place >= static_cast<int>(actors.size())) {
        throw ScriptError(fmt::format("there is no actor {} for a sprite", place));
    }
    const auto index = static_cast<std::size_t>(place);
    const IndexedRow& row = IndexedRowOf(KindAt(stage.Current(), index));
    const bool third = index == kThirdActor;
    if (DisplayObject* sprite = NewSprite(place, KindMarkerCommands::kActorMarkers[1], kAboveUnitsQueue)) {
        const engine::Vec2 point = OverUnit(actors[index]);
        sprite->SetPosition(point.x + kIndexedShift, point.y);
        sprite->SetLoop(false);
        sprite->PlayAnimation(third ? row.third : row.other);
        if (third && row.thirdBehind) {
            sprite->SetRenderQueue(kBehindUnitsQueue);
        }
        _player.AddSoundPair(row.pair);
    }
    _actorEffectCounters[index] = 0;
    _player.QueueCommand(Text(ActorSpriteIndexedStep), args.Text());
}

bool ActorSpriteCommands::StepIndexed(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int place = args.WholeInt();
    const std::vector<int>& actors = stage.Current()._actorSlots;
    if (place < 0 || place >= static_cast<int>(_actorEffectCounters.size())) {
        throw ScriptError(fmt::format("there is no actor {} for a sprite", place));
    }
    const auto index = static_cast<std::size_t>(place);
    const int pass = ++_actorEffectCounters[index];
    DisplayObject* sprite = stage.Slot(place);
    if (!Playing(sprite) || index >= actors.size()) {
        return true;
    }
    if (SinksByPlace(*sprite)) {
        if (index == kThirdActor) {
            if (pass == kIndexedThirdRisePass) {
                sprite->SetRenderQueue(kBeforeUnitsQueue);
            } else if (pass == kIndexedThirdDropPass) {
                sprite->SetRenderQueue(kBehindUnitsQueue);
            }
        } else if (pass == kIndexedDropPass) {
            sprite->SetRenderQueue(kBehindUnitsQueue);
        }
    }
    const engine::Vec2 point = OverUnit(actors[index], kIndexedFollowLift);
    sprite->SetPosition(point.x + kIndexedShift, point.y);
    if (!sprite->IsAnimationDone()) {
        return false;
    }
    // The slot keeps its object, without a model.
    sprite->SetVisible(false);
    sprite->Release();
    return true;
}

// ---- A reach from the actor to the first target.

void ActorSpriteCommands::StartReach(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const auto number = static_cast<std::size_t>(args.Index(0, static_cast<int>(kReachModels.size())));
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    if (target < 0) {
        throw ScriptError("a reach needs a target");
    }
    SceneValue request;
    request.slot = actor;
    request.kind = kReachAnchor;
    const engine::Vec2 from = stage.GetPosition(request, false, false);
    request.slot = SceneStage::CheckedSlot(target);
    const engine::Vec2 to = stage.GetPosition(request, false, false);
    // A member is reached at the middle of its figure rather than at its point.
    const float toX =
        to.x + (target < SceneStage::kSideSlots ? static_cast<float>(stage.GetSlotDimension(target, 2, false)) : 0.0F);
    const bool self = actor == target;
    DisplayObject& sprite = stage.PutSlot(0);
    // The ray keeps a new model's own draw order, among the effects.
    if (sprite.CreateModel(SceneModelPath(self ? kSelfReachModels[number] : kReachModels[number]), true)) {
        sprite.SetVisible(true);
        sprite.SetPosition(from.x, from.y);
        sprite.SetLoop(false);
        sprite.PlayAnimation(0);
        if (!self) {
            const float angle = std::atan2(from.y - to.y, -(from.x - toX));
            const float length = std::hypot(toX - from.x, to.y - from.y);
            const BattleUnit* partner = stage.Unit(1);
            const bool mirrored = partner != nullptr && partner->_characterId == GameState::kSpecialKindOne;
            sprite.SetScale(length / kReachLength, mirrored ? -length / kReachLength : kReachHeight);
            sprite.SetRotation(angle * 180 / std::numbers::pi_v<float>);
        }
    }
    _player.QueueCommand(Text(ActorSpriteReachStep), "");
}

bool ActorSpriteCommands::StepReach() {
    SceneStage& stage = _player.Stage();
    const DisplayObject* sprite = stage.Slot(0);
    if (Playing(sprite) && !sprite->IsAnimationDone()) {
        return false;
    }
    // It goes as it stands, not hidden first.
    stage.ReleaseSlot(0);
    return true;
}

}  // namespace ember
