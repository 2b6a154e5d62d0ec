// One animated model in an effect slot that the script can wait for.

#include "script/scene/commands/effect_slot_anim_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "battle/units/battle_unit.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/action_type_helper.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/slot_requests.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/unit_sizes.h"

namespace ember {
namespace {

using enum SceneCommand;

// AnchorOf passes these numbers on as the request's kind, and GetPosition turns them into a point
// on the unit.
constexpr int kMiddleAnchor = 1;
constexpr int kTopAnchor = 2;
constexpr int kHandAnchor = 3;
constexpr int kEffectQueue = 5000;
constexpr int kBloomQueue = 4999;
constexpr engine::Vec2 kScreenMiddle{480, 270};
/// The companion who fights in the party's line faces the other way.
constexpr int kCompanionUnit = 258;
/// A member's bloom is smaller; in the battle that shows its two enemies in their own layout the second and third
/// take half size at a place of their own.
constexpr float kMemberBloom = 0.7F;
constexpr float kLayoutBloom = 0.5F;
constexpr engine::Vec2 kLayoutOffsetB{-40, -35};
constexpr engine::Vec2 kLayoutOffsetC{-10, -25};
// StartFreeSlot moves its bloom sideways only, by the same x as the offsets above, and leaves the
// anchor's height alone.
constexpr float kLayoutShiftB = -40;
constexpr float kLayoutShiftC = -10;
/// The enemy whose height every other is measured by.
constexpr int kReferenceSize = 71;
/// The free slot's bloom starts on this frame; it is lifted for a tall foe.
constexpr int kBloomStartFrame = 31;
constexpr float kTallBloomLift = 20;
// Taken off the foe's measured half before the bloom is moved, so a half of exactly 31.2 moves it
// by nothing.
constexpr float kBloomBase = 31.2F;
/// The pair's queues: behind the figures during the frames of their pass, before them otherwise.
constexpr int kPartyBehind = 2654;
constexpr int kPartyFront = 2661;
constexpr int kEnemyBehind = 2651;
constexpr int kEnemyFront = 2653;
constexpr float kActorGlowScale = 2.25F;
// Used both when the glow is placed and when it follows the actor; two different values would make
// it jump on the first poll.
constexpr float kActorLift = 22;
/// The pillar stands behind its target: the effect's depth is just beyond the target's.
constexpr float kTargetDepth = 0.98F;
constexpr float kPillarDepth = 0.99F;
constexpr engine::Vec2 kPillarOffset{11, 10};
constexpr engine::Vec2 kActorPillarOffset{9, 22};
constexpr int kMaskQueue = 4999;
constexpr int kMaskWidth = 960;
constexpr int kMaskHeight = 270;
// Left edge of the mask when the target is a member; for an enemy the mask starts at x 0.
constexpr int kMemberMaskLeft = 270;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

/// The battle that lays its enemies out in a special way.
bool SpecialLayout() {
    return GameState::EventCode28;
}

float ReferenceHeight() {
    return GameState::EnemySpriteSizes[kReferenceSize].y;
}

}  // namespace

// Commands come in pairs. The AddOnce handler places the model and queues the text of its Step
// command; the polled handler then returns false while the script has to wait and true once it may
// go on. A new pair needs both entries, and its start has to queue the step itself. The handlers
// capture this object by pointer, so it must outlive their use in the table.
void EffectSlotAnimCommands::Register(CommandTable& table) {
    // The slot is copied into the handler, so nothing refers to this local once Register has
    // returned.
    const auto wait = [this](int slot) { return [this, slot](const CommandArgs&) { return WaitEffect(slot); }; };
    table.AddOnce(EffectSlotAnimA, [this](const CommandArgs&) { StartTargetFlare(); });
    table.AddPolled(EffectSlotAnimAStep, wait(0));
    table.AddOnce(EffectSlotAnimB, [this](const CommandArgs&) { StartActorFlash(); });
    // The flash lives in sprite slot 0 and not among the overlays, so WaitEffect cannot serve it.
    // An empty slot or one without a model counts as finished.
    table.AddPolled(EffectSlotAnimBStep, [this](const CommandArgs&) {
        SceneStage& stage = _player.Stage();
        DisplayObject* flash = stage.Slot(0);
        if (flash != nullptr && flash->HasModel() && !flash->IsAnimationDone()) {
            return false;
        }
        stage.ReleaseSlot(0);
        return true;
    });
    table.AddOnce(EffectSlotAnimC, [this](const CommandArgs&) { StartHeldVortex(); });
    table.AddPolled(EffectSlotAnimCStep, [this](const CommandArgs&) { return StepHeldVortex(); });
    table.AddOnce(EffectSlotAnimD, [this](const CommandArgs& args) { StartNumbered(args); });
    table.AddPolled(EffectSlotAnimDStep, [this](const CommandArgs& args) { return StepNumbered(args); });
    table.AddOnce(EffectSlotAnimE, [this](const CommandArgs&) { StartSized(); });
    table.AddPolled(EffectSlotAnimEStep, wait(0));
    table.AddOnce(EffectSlotAnimF, [this](const CommandArgs&) { StartFreeSlot(); });
    table.AddPolled(EffectSlotAnimFStep, [this](const CommandArgs&) { return StepFreeSlot(); });
    table.AddOnce(EffectSlotAnimG, [this](const CommandArgs&) { StartTopFlare(); });
    table.AddPolled(EffectSlotAnimGStep, wait(0));
    table.AddOnce(EffectSlotAnimH, [this](const CommandArgs&) { StartPair(); });
    table.AddPolled(EffectSlotAnimHStep, [this](const CommandArgs&) { return StepPair(); });
    table.AddOnce(EffectSlotAnimI, [this](const CommandArgs&) { StartActorGlow(); });
    table.AddPolled(EffectSlotAnimIStep, [this](const CommandArgs&) { return StepActorGlow(); });
    table.AddOnce(EffectSlotAnimJ, [this](const CommandArgs&) { StartPillar(false); });
    table.AddPolled(EffectSlotAnimJStep, [this](const CommandArgs&) { return StepPillar(false); });
    table.AddOnce(EffectSlotAnimK, [this](const CommandArgs&) { StartPillar(true); });
    table.AddPolled(EffectSlotAnimKStep, [this](const CommandArgs&) { return StepPillar(true); });
}

// Whatever the slot held is released first, so starting an effect in an occupied slot replaces it.
// The slot gets an object even when the model fails to load; callers must test `loaded` before
// they set it up. The stage owns the object, and the reference holds only until the slot is
// replaced or cleared.
DisplayObject& EffectSlotAnimCommands::PutEffect(int slot, const char* model, bool& loaded) {
    auto& entry = _player.Stage()._overlays[static_cast<std::size_t>(slot)];
    if (entry) {
        entry->Release();
    }
    entry = std::make_unique<DisplayObject>();
    loaded = entry->CreateModel(SceneModelPath(model), true);
    return *entry;
}

// Finished means an empty slot, an object without a model, or an animation that is done. A failed
// load therefore cannot hold up the script, and neither can a slot that another command has
// emptied. In all these cases the slot is left empty.
bool EffectSlotAnimCommands::WaitEffect(int slot) {
    auto& entry = _player.Stage()._overlays[static_cast<std::size_t>(slot)];
    if (entry && entry->HasModel() && !entry->IsAnimationDone()) {
        return false;
    }
    if (entry) {
        entry->Release();
        entry.reset();
    }
    return true;
}

namespace {

// Throws when the request has no target, so callers can use the result as a checked slot without
// testing it again.
int FirstTargetOf(const SceneStage& stage) {
    const SceneRequest& scene = stage.Current();
    if (scene._targetSlots.empty()) {
        throw ScriptError("an effect at the first target without a target");
    }
    return SceneStage::CheckedSlot(scene._targetSlots.front());
}

// Only the unit and the anchor are filled in; the request's offsets keep their defaults.
engine::Vec2 AnchorOf(const SceneStage& stage, int unit, int anchor) {
    SceneValue request;
    request.slot = unit;
    request.kind = anchor;
    return stage.GetPosition(request, false, false);
}

// Stops the script with the slot's number when nobody stands there, instead of letting the caller
// read sizes through a null pointer. The unit still belongs to the stage.
const BattleUnit& EnemyUnit(const SceneStage& stage, int target) {
    const BattleUnit* unit = stage.Unit(target);
    if (unit == nullptr) {
        throw ScriptError(fmt::format("slot {} has no battle unit to measure", target));
    }
    return *unit;
}

}  // namespace

void EffectSlotAnimCommands::StartTargetFlare() {
    const SceneStage& stage = _player.Stage();
    const engine::Vec2 point = AnchorOf(stage, FirstTargetOf(stage), kMiddleAnchor);
    bool loaded = false;
    DisplayObject& flare = PutEffect(0, kTargetFlare, loaded);
    if (loaded) {
        flare.SetPosition(point.x, point.y);
        flare.SetScale(1, 1);
        flare.SetRenderQueue(kEffectQueue);
        flare.PlayAnimation(0);
        flare.SetVisible(true);
    }
    // Queued even when the model did not load: the step then finds no model, clears the slot and
    // lets the script go on at once.
    _player.QueueCommand(Text(EffectSlotAnimAStep), "");
}

void EffectSlotAnimCommands::StartActorFlash() {
    SceneStage& stage = _player.Stage();
    // Called only for its check: a script without a target fails here, before sprite slot 0 is
    // touched.
    FirstTargetOf(stage);
    const int actor = stage.ActorSlot();
    const engine::Vec2 point = AnchorOf(stage, actor, kMiddleAnchor);
    DisplayObject& flash = stage.PutSlot(0);
    if (flash.CreateModel(SceneModelPath(kActorFlash), true)) {
        flash.SetPosition(point.x, point.y);
        const BattleUnit* second = stage.Unit(1);
        if (second != nullptr && second->_characterId == kCompanionUnit) {
            flash.SetScale(-1, 1);
            // Of this branch only the position at the hand lasts, since the scale is set again
            // below for both cases.
            const engine::Vec2 hand = AnchorOf(stage, actor, kHandAnchor);
            flash.SetPosition(hand.x, hand.y);
        } else {
            flash.SetScale(1, 1);
        }
        // The side of the first target decides which way the flash faces in the end.
        flash.SetScale(_player.IsFirstTargetSpecial() ? 1.0F : -1.0F, 1);
        flash.SetRenderQueue(kEffectQueue);
    }
    _player.QueueCommand(Text(EffectSlotAnimBStep), "");
}

// The vortex loops, so the end of its animation cannot end the wait. The motion state's hold flag
// does that instead.
void EffectSlotAnimCommands::StartHeldVortex() {
    bool loaded = false;
    DisplayObject& vortex = PutEffect(0, kHeldVortex, loaded);
    if (loaded) {
        vortex.SetPosition(kScreenMiddle.x, kScreenMiddle.y);
        vortex.SetScale(1, 1);
        vortex.SetRenderQueue(kEffectQueue);
        vortex.PlayAnimation(0);
        vortex.SetLoop(true);
    }
    // Must be set before the step is polled, or the step would take the vortex away at once. It is
    // set even when the model failed to load, so the script is held for the same time either way.
    _player.Motion()._holdActive = true;
    _player.QueueCommand(Text(EffectSlotAnimCStep), "");
}

// Neither this method nor the start clears the flag; the wait lasts until something else does.
// Then the vortex is hidden and its slot emptied, wherever its loop happens to be.
bool EffectSlotAnimCommands::StepHeldVortex() {
    if (_player.Motion()._holdActive) {
        return false;
    }
    auto& entry = _player.Stage()._overlays[0];
    if (entry) {
        if (entry->HasModel()) {
            entry->SetVisible(false);
        }
        entry->Release();
        entry.reset();
    }
    return true;
}

// The one argument picks the effect slot, the animation and the anchor. With 1 the burst plays
// animation 1 in slot 1 at the target's middle; with 2 it plays animation 2 in slot 2 at the top
// anchor, as does every number other than 1 with its own slot.
void EffectSlotAnimCommands::StartNumbered(const CommandArgs& args) {
    const SceneStage& stage = _player.Stage();
    const int slot = args.Index(0, SceneStage::kSlotCount);
    const engine::Vec2 point =
        AnchorOf(stage, FirstTargetOf(stage), slot == kMiddleAnchor ? kMiddleAnchor : kTopAnchor);
    bool loaded = false;
    DisplayObject& burst = PutEffect(slot, kNumberedBurst, loaded);
    if (loaded) {
        burst.SetPosition(point.x, point.y);
        burst.SetScale(1, 1);
        burst.SetRenderQueue(kEffectQueue);
        burst.PlayAnimation(slot);
        burst.SetLoop(false);
        burst.SetVisible(true);
    }
    // The arguments go along because the step reads the slot from them again. No member keeps it,
    // so bursts in different slots can be waited for independently.
    _player.QueueCommand(Text(EffectSlotAnimDStep), args.Text());
}

bool EffectSlotAnimCommands::StepNumbered(const CommandArgs& args) {
    return WaitEffect(args.Index(0, SceneStage::kSlotCount));
}

void EffectSlotAnimCommands::StartSized() {
    const SceneStage& stage = _player.Stage();
    const int target = FirstTargetOf(stage);
    engine::Vec2 point = AnchorOf(stage, target, kMiddleAnchor);
    float scale = 1;
    if (IsMember(target)) {
        scale = kMemberBloom;
    } else if (SpecialLayout()) {
        // Enemy slots start at kSideSlots, so these are the second and third enemy. Any other
        // enemy in this layout keeps scale 1 and the plain anchor.
        if (target == SceneStage::kSideSlots + 1) {
            scale = kLayoutBloom;
            point += kLayoutOffsetB;
        } else if (target == SceneStage::kSideSlots + 2) {
            scale = kLayoutBloom;
            point += kLayoutOffsetC;
        }
    } else {
        const float height = GameState::EnemySpriteSizes[EnemyUnit(stage, target)._characterId].y;
        const float reference = ReferenceHeight();
        // The bloom grows with a tall foe but never shrinks for a small one: a height of 150
        // against a reference of 100 gives 1.5, while a height of 60 gives 1.
        scale = height > reference ? height / reference : 1;
    }
    bool loaded = false;
    DisplayObject& bloom = PutEffect(0, kSizedBloom, loaded);
    if (loaded) {
        bloom.SetPosition(point.x, point.y);
        bloom.SetScale(scale, scale);
        bloom.SetRenderQueue(kBloomQueue);
        bloom.PlayAnimation(1);
        bloom.SetLoop(false);
    }
    _player.QueueCommand(Text(EffectSlotAnimEStep), "");
}

void EffectSlotAnimCommands::StartFreeSlot() {
    SceneStage& stage = _player.Stage();
    const int target = FirstTargetOf(stage);
    const engine::Vec2 anchor = AnchorOf(stage, target, kMiddleAnchor);
    engine::Vec2 point = anchor;
    if (!IsMember(target)) {
        // Called only for its check that the slot holds a unit; the result is not needed.
        EnemyUnit(stage, target);
        const auto half = static_cast<float>(stage.GetSlotDimensionAlt(target, 3));
        if (SpecialLayout()) {
            point.x += target == SceneStage::kSideSlots + 1   ? kLayoutShiftB
                       : target == SceneStage::kSideSlots + 2 ? kLayoutShiftC
                                                              : 0;
        } else {
            // With a reference height of 100 the limit is 125. For an anchor at y 200, a half of
            // 80 is within it, so y becomes 220 - (80 - 31.2) = 171.2. A half of 130 is beyond it,
            // so y becomes 200 - (130 - 31.2) = 101.2.
            const float lifted = 1.25F * ReferenceHeight() >= half ? anchor.y + kTallBloomLift : anchor.y;
            point.y = lifted - (half - kBloomBase);
        }
    }
    // Remembered because the step command is queued without arguments. There is one such member,
    // so it names the slot of the latest start.
    _freeSlot = FirstFreeIndex(stage._overlays);
    bool loaded = false;
    DisplayObject& bloom = PutEffect(_freeSlot, kSizedBloom, loaded);
    if (loaded) {
        bloom.SetFrame(kBloomStartFrame);
        bloom.SetPosition(point.x, point.y);
        bloom.SetScale(1, 1);
        bloom.SetRenderQueue(kEffectQueue);
    }
    _player.QueueCommand(Text(EffectSlotAnimFStep), "");
}

bool EffectSlotAnimCommands::StepFreeSlot() {
    return WaitEffect(_freeSlot);
}

void EffectSlotAnimCommands::StartTopFlare() {
    const SceneStage& stage = _player.Stage();
    const engine::Vec2 point = AnchorOf(stage, FirstTargetOf(stage), kTopAnchor);
    bool loaded = false;
    DisplayObject& flare = PutEffect(0, kTopFlare, loaded);
    if (loaded) {
        flare.SetPosition(point.x, point.y);
        flare.SetScale(1, 1);
        flare.SetRenderQueue(kEffectQueue);
        flare.PlayAnimation(0);
        flare.SetLoop(false);
        flare.SetVisible(true);
    }
    _player.QueueCommand(Text(EffectSlotAnimGStep), "");
}

void EffectSlotAnimCommands::StartPair() {
    SceneStage& stage = _player.Stage();
    const engine::Vec2 point = AnchorOf(stage, FirstTargetOf(stage), kMiddleAnchor);
    // The placement's band picks the pair's animations; an action that it names no band for plays the first two.
    const int band = EffectPlacementHelper::BuildResult(stage, stage.Current(), "")._bandA;
    // A negative band counts as 0. Band 2 plays animations 2 and 3, band -1 plays 0 and 1.
    const int animation = std::max(band, 0);
    _pairSlotA = FirstFreeIndex(stage._overlays);
    // The second model takes the slot after the first, going round to 0 behind the last one. This
    // slot is not searched for, so PutEffect replaces whatever it holds.
    _pairSlotB = _pairSlotA + 1 >= SceneStage::kSlotCount ? 0 : _pairSlotA + 1;
    for (const auto& [slot, played] : {std::pair{_pairSlotA, animation}, std::pair{_pairSlotB, animation + 1}}) {
        bool loaded = false;
        DisplayObject& swirl = PutEffect(slot, kPairSwirl, loaded);
        if (loaded) {
            swirl.SetPosition(point.x, point.y);
            swirl.SetScale(1, 1);
            swirl.SetRenderQueue(kEffectQueue);
            swirl.PlayAnimation(played);
        }
    }
    // The step finds each model's pass by counting its own polls, so a new pair has to start from
    // zero.
    _pairCounterA = 0;
    _pairCounterB = 0;
    _player.QueueCommand(Text(EffectSlotAnimHStep), "");
}

bool EffectSlotAnimCommands::StepPair() {
    SceneStage& stage = _player.Stage();
    auto& first = stage._overlays[static_cast<std::size_t>(_pairSlotA)];
    auto& second = stage._overlays[static_cast<std::size_t>(_pairSlotB)];
    // The pair is only handled as a whole: if either model is missing, the wait ends at once.
    if (!first || !second || !first->HasModel() || !second->HasModel()) {
        return true;
    }
    const bool party = IsMember(FirstTargetOf(stage));
    const int behind = party ? kPartyBehind : kEnemyBehind;
    const int front = party ? kPartyFront : kEnemyFront;
    // The same test is asked with false for the first model and true for the second, so each has
    // its own range of frames behind the figures. The counters are read before they are raised, so
    // the first poll tests frame 0.
    first->SetRenderQueue(IsInSideRange(false, _pairCounterA) ? behind : front);
    second->SetRenderQueue(IsInSideRange(true, _pairCounterB) ? behind : front);
    // The first model alone decides when the pair is over; the second is released with it,
    // whatever its own animation has reached.
    if (!first->IsAnimationDone()) {
        ++_pairCounterA;
        ++_pairCounterB;
        return false;
    }
    first->Release();
    first.reset();
    second->Release();
    second.reset();
    return true;
}

void EffectSlotAnimCommands::StartActorGlow() {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    // Taken straight from the slot's stored position and not from an anchor. No target is asked
    // for, so this command also works without one.
    const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
    bool loaded = false;
    DisplayObject& glow = PutEffect(0, kActorGlow, loaded);
    if (loaded) {
        glow.SetPosition(point.x, point.y - kActorLift);
        glow.SetScale(kActorGlowScale, kActorGlowScale);
        glow.SetRenderQueue(kEffectQueue);
        // Animation 0 needs a first target extra of exactly 1; any other value, or no extras at
        // all, plays 1.
        glow.PlayAnimation(!scene._targetExtras.empty() && scene._targetExtras.front() == 1 ? 0 : 1);
    }
    _player.QueueCommand(Text(EffectSlotAnimIStep), "");
}

bool EffectSlotAnimCommands::StepActorGlow() {
    SceneStage& stage = _player.Stage();
    auto& entry = stage._overlays[0];
    // Emptied by another command meanwhile, it waits on until the script ends.
    if (!entry) {
        return false;
    }
    if (entry->HasModel()) {
        // Read again on each poll, so the glow stays with an actor that moves. A position of (300,
        // 250) puts it at (300, 228).
        const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
        entry->SetPosition(point.x, point.y - kActorLift);
    }
    return WaitEffect(0);
}

void EffectSlotAnimCommands::TintTarget(int target) {
    SceneStage& stage = _player.Stage();
    if (IsMember(target)) {
        if (CharacterSprite* sprite = stage.Sprite(target)) {
            // The target has to write its depth, or the pillar's depth test would have nothing of
            // the target to compare with.
            sprite->SetZWrite(true);
            sprite->SetOpacity(kTargetDepth);
        }
    } else if (MapModel* model = stage.Model(target)) {
        model->SetMaterialValue(kTargetDepth);
    }
}

void EffectSlotAnimCommands::ResetUnitDisplays() {
    SceneStage& stage = _player.Stage();
    // Goes through all slots and both kinds of figure, so no record of the tinted target is
    // needed. It also resets values that something else may have set on other units.
    for (int slot = 0; slot < SceneStage::kSlotCount; ++slot) {
        if (CharacterSprite* sprite = stage.Sprite(slot)) {
            sprite->SetOpacity(0);
            sprite->SetZWrite(false);
        }
        if (MapModel* model = stage.Model(slot)) {
            model->SetMaterialValue(0);
        }
    }
}

void EffectSlotAnimCommands::StartPillar(bool onActor) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int target = FirstTargetOf(stage);
    SceneValue request;
    request.kind = kMiddleAnchor;
    engine::Vec2 point{};
    if (onActor) {
        request.slot = stage.ActorSlot();
        request.offsetX = static_cast<int>(kActorPillarOffset.x);
        request.offsetY = static_cast<int>(kActorPillarOffset.y);
        point = stage.GetPosition(request, true, false);
    } else {
        request.slot = target;
        request.offsetX = static_cast<int>(kPillarOffset.x);
        request.offsetY = static_cast<int>(kPillarOffset.y);
        point = stage.GetPosition(request, IsMember(target), false);
    }
    // Only the pillar on the target is scaled; for the one on the actor this value is not applied.
    const float scale = onActor ? 1 : GetSlotValue(target, scene._code, static_cast<int>(scene._kind));
    // The target is tinted even when the pillar rises on the actor or its model fails to load.
    // StepPillar undoes the tint when it finishes the effect.
    TintTarget(target);
    bool loaded = false;
    DisplayObject& pillar = PutEffect(0, onActor ? kActorPillar : kRisingPillar, loaded);
    if (loaded) {
        pillar.SetPosition(point.x, point.y);
        if (!onActor) {
            pillar.SetScale(scale, scale);
        }
        pillar.SetRenderQueue(kEffectQueue);
        pillar.SetOpacity(kPillarDepth);
        // Where the target has written 0.98, the pillar's 0.99 fails this test and stays hidden;
        // beside the target it can show. Both depths and this comparison have to be changed
        // together.
        pillar.SetZTest(engine::DepthTest::LessEqual);
        pillar.PlayAnimation(0);
    }
    // A corner left from an earlier pillar would otherwise be drawn with the new one until the
    // first poll sets its own.
    _groundMask.reset();
    _player.QueueCommand(Text(onActor ? EffectSlotAnimKStep : EffectSlotAnimJStep), "");
}

bool EffectSlotAnimCommands::StepPillar(bool onActor) {
    SceneStage& stage = _player.Stage();
    auto& entry = stage._overlays[0];
    if (onActor && !entry) {
        return true;
    }
    const int target = FirstTargetOf(stage);
    if (IsMember(target)) {
        // The mask is worked out again on each poll, so it follows the target. For a member at y
        // 300 with a measure of 80 its corner is (270, 260).
        const int half = onActor ? SceneStage::GetCellDimension(target, 3) : stage.GetSlotDimension(target, 3, false);
        const auto y = static_cast<int>(stage._slotPositions[static_cast<std::size_t>(target)].y);
        _groundMask = glm::ivec2(kMemberMaskLeft, y - half / 2);
    } else {
        _groundMask = glm::ivec2(0, static_cast<int>(AnchorOf(stage, target, kMiddleAnchor).y));
    }
    if (entry && entry->HasModel() && !entry->IsAnimationDone()) {
        return false;
    }
    // The tint and the mask serve only the playing pillar, so both go before the step reports its
    // end. The test above has ruled out a running animation, so WaitEffect now clears the slot and
    // returns true.
    ResetUnitDisplays();
    _groundMask.reset();
    return WaitEffect(0);
}

void EffectSlotAnimCommands::DrawGroundMask() const {
    // The mask belongs to the pillar in the first effect slot, and goes with it at the end of a script.
    if (_groundMask && _player.Stage()._overlays[0]) {
        ScreenManager::FillRect(_groundMask->x, _groundMask->y, kMaskQueue, kMaskWidth, kMaskHeight, 1);
    }
}

}  // namespace ember
