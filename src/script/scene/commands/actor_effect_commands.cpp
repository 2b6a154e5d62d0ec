// Effects on the actor, in the middle of the screen and on every target, each ending its command.

#include "script/scene/commands/actor_effect_commands.h"

#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/virtual_screen.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/slot_animation_commands.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

using enum SceneCommand;

// Plays animated models over the battle scene and holds the script until they are done. Each start
// method sets up its display objects and queues a step even when a model could not be created, so
// the step must cope with an object that has no model. The steps are polled, and they clean up
// when the animation is over; the centre effect and the bursts then also queue the end of the
// script. Overlay 0 serves the kind effect, the centre effect and both auras, so a later start
// replaces the object of an earlier one. The warp instead has a sprite of its own and a separate
// draw method.
constexpr float kActorEffectScale = 2.25F;
constexpr int kCentreQueue = 2621;
constexpr int kCentreStartFrame = 30;
constexpr int kBurstQueue = 5000;
constexpr int kHeldQueue = 2655;
constexpr int kHeldFrame = 4;
constexpr int kActorLift = 22;
constexpr int kBurstSoundA = 4;
constexpr int kBurstSoundB = 9;
/// The warp holds for 37 passes, bends the screen more each pass up to pass 67, then waits for its animation.
constexpr int kWarpBendFrom = 37;
constexpr int kWarpBendUntil = 67;
constexpr float kWarpLevelStep = 0.1F;
constexpr int kCopyCamera = 1;
constexpr int kWarpQueue = 4990;
constexpr engine::Vec2 kAuraOffset{0, -168};
constexpr int kAuraQueue = 5000;
constexpr int kAuraFlashQueue = 5010;
constexpr int kAuraFlashFrame = 35;
/// The enemy model whose aura has an animation of its own.
constexpr int kOwnAuraModel = 315;
constexpr float kAuraGrowX = 0.002F;
constexpr float kAuraGrowY = 0.0005F;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

}  // namespace

ActorEffectCommands::ActorEffectCommands(SceneScriptPlayer& player) : _player(player) {}

// The warp sprite belongs to this object and not to the stage, so a warp that was cut short is
// released here.
ActorEffectCommands::~ActorEffectCommands() {
    if (_warpSprite) {
        _warpSprite->Release();
    }
}

// The handlers keep this object's address, so it must outlive every use of the table.
void ActorEffectCommands::Register(CommandTable& table) {
    table.AddOnce(ActorKindEffect, [this](const CommandArgs&) { StartKindEffect(); });
    table.AddPolled(ActorKindEffectStep, [this](const CommandArgs&) { return PollKindEffect(); });
    table.AddOnce(CentreEffect, [this](const CommandArgs&) { StartCentreEffect(); });
    table.AddPolled(CentreEffectStep, [this](const CommandArgs&) { return PollCentreEffect(); });
    table.AddOnce(TargetBursts, [this](const CommandArgs&) { StartTargetBursts(); });
    table.AddPolled(TargetBurstsStep, [this](const CommandArgs&) { return PollTargetBursts(); });
    table.AddOnce(ActorHeldEffect, [this](const CommandArgs&) { StartHeldEffect(); });
    table.AddPolled(ActorHeldEffectStep, [this](const CommandArgs&) { return PollHeldEffect(); });
    table.AddOnce(WarpEffect, [this](const CommandArgs&) { StartWarp(); });
    table.AddPolled(WarpEffectStep, [this](const CommandArgs&) { return PollWarp(); });
    table.AddOnce(ActorAura, [this](const CommandArgs&) { StartAura(); });
    table.AddPolled(ActorAuraStep, [this](const CommandArgs&) { return PollAura(); });
    table.AddOnce(ActorAuraWide, [this](const CommandArgs&) { StartWideAura(); });
    table.AddPolled(ActorAuraWideStep, [this](const CommandArgs&) { return PollWideAura(); });
}

// Chooses the animation by the first extra value of the scene: 2, 4 and 18 give animations 1, 2
// and 3, and other values give 0. An empty list is read as 0 and so takes the default as well.
int ActorEffectCommands::KindAnimation() const {
    const std::vector<int>& kinds = _player.Stage().Current()._targetExtras;
    switch (kinds.empty() ? 0 : kinds.front()) {
        case 2:
            return 1;
        case 4:
            return 2;
        case 18:
            return 3;
        default:
            return 0;
    }
}

void ActorEffectCommands::StartKindEffect() {
    SceneStage& stage = _player.Stage();
    const int actor = stage.ActorSlot();
    const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(actor)];
    auto& slot = stage._overlays[0];
    slot = std::make_unique<DisplayObject>();
    if (slot->CreateModel(SceneModelPath(SlotAnimationCommands::kFigureGlowModel), true)) {
        // The negative x scale mirrors the model; the held effect uses the same model unmirrored.
        slot->SetScale(-kActorEffectScale, kActorEffectScale);
        slot->SetLoop(false);
        slot->PlayAnimation(KindAnimation());
        const CharacterSprite* sprite = stage.Sprite(actor);
        // The effect goes one render queue below the actor's sprite, or below the member queue if
        // the actor has no sprite.
        slot->SetRenderQueue((sprite != nullptr ? sprite->GetRenderQueue() : stage_queues::kMember) - 1);
        // The sums come to 26 right and 3 down, so an actor at (400, 300) has its effect at (426,
        // 303). PollKindEffect repeats them on each pass to follow the actor, and the two places
        // must agree or the effect jumps after its first frame.
        slot->SetPosition(point.x + 17 + 9, point.y - 22 + 25);
        slot->SetVisible(true);
    }
    _player.QueueCommand(Text(ActorKindEffectStep), "");
}

bool ActorEffectCommands::PollKindEffect() {
    SceneStage& stage = _player.Stage();
    auto& slot = stage._overlays[0];
    if (slot && slot->HasModel()) {
        const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
        slot->SetPosition(point.x + 17 + 9, point.y - 22 + 25);
    }
    return ReleaseWhenPlayed(slot);
}

void ActorEffectCommands::StartCentreEffect() {
    auto& slot = _player.Stage()._overlays[0];
    slot = std::make_unique<DisplayObject>();
    if (slot->CreateModel(kCentreEffectModel, true)) {
        slot->SetRenderQueue(kCentreQueue);
        slot->SetPosition(kScreenCentreX, kScreenCentreY);
        // The animation starts at frame 30, so its first part is not shown.
        slot->SetFrame(kCentreStartFrame);
        slot->SetVisible(true);
    }
    _player.QueueCommand(Text(CentreEffectStep), "");
}

bool ActorEffectCommands::PollCentreEffect() {
    if (!ReleaseWhenPlayed(_player.Stage()._overlays[0])) {
        return false;
    }
    // The end of the script is queued on the pass that finishes the effect, so a script needs no
    // end command of its own after it.
    _player.QueueCommand(Text(EndScript), "");
    return true;
}

// Gives each target a burst in the entry of its own slot; a slot listed twice has its first burst
// replaced. The two sounds play once whatever the number of targets, even with none.
void ActorEffectCommands::StartTargetBursts() {
    SceneStage& stage = _player.Stage();
    for (const int target : stage.Current()._targetSlots) {
        const int unit = SceneStage::CheckedSlot(target);
        const engine::Vec2 point = stage.GetPosition(SceneValue{unit, 1}, false, false);
        auto& burst = stage._targetBursts[static_cast<std::size_t>(unit)];
        burst = std::make_unique<DisplayObject>();
        if (burst->CreateModel(kBurstModel, true)) {
            burst->SetRenderQueue(kBurstQueue);
            burst->SetPosition(point.x, point.y);
            burst->PlayAnimation(0);
            burst->SetVisible(true);
        }
    }
    AudioManager::PlaySe(AudioManager::MakeSoundName(0, kBurstSoundA));
    AudioManager::PlaySe(AudioManager::MakeSoundName(0, kBurstSoundB));
    _player.QueueCommand(Text(TargetBurstsStep), "");
}

// Waits for the burst of the first target alone, then releases them all, including any that are
// still playing. With no targets, or no model on the first burst, it finishes on its first pass.
bool ActorEffectCommands::PollTargetBursts() {
    SceneStage& stage = _player.Stage();
    const std::vector<int>& targets = stage.Current()._targetSlots;
    if (!targets.empty()) {
        const auto& first = stage._targetBursts[static_cast<std::size_t>(SceneStage::CheckedSlot(targets.front()))];
        if (first && first->HasModel() && !first->IsAnimationDone()) {
            return false;
        }
    }
    for (auto& burst : stage._targetBursts) {
        if (burst) {
            burst->Release();
            burst.reset();
        }
    }
    // This stops all sound effects, not just the two that the bursts began.
    AudioManager::StopAllSe();
    _player.QueueCommand(Text(EndScript), "");
    return true;
}

// Shows the animation for the scene's kind at the place where the actor stands now; unlike the
// kind effect, it does not follow the actor afterwards.
void ActorEffectCommands::StartHeldEffect() {
    SceneStage& stage = _player.Stage();
    const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
    DisplayObject& slot = stage.PutSlot(0);
    if (slot.CreateModel(SceneModelPath(SlotAnimationCommands::kFigureGlowModel), true)) {
        slot.SetRenderQueue(kHeldQueue);
        slot.SetScale(kActorEffectScale, kActorEffectScale);
        slot.SetPosition(point.x, point.y - kActorLift);
        slot.PlayAnimation(KindAnimation());
        slot.SetVisible(true);
    }
    _holdCounter = 0;
    _player.QueueCommand(Text(ActorHeldEffectStep), "");
}

bool ActorEffectCommands::PollHeldEffect() {
    SceneStage& stage = _player.Stage();
    DisplayObject* slot = stage.Slot(0);
    if (slot == nullptr || !slot->HasModel()) {
        stage.ReleaseSlot(0);
        return true;
    }
    // The model is set back to frame 4 on each pass until the count reaches _holdFrames, then runs
    // on by itself. With a value of 10, passes 1 to 9 are held and the tenth is the first free
    // one.
    if (++_holdCounter < _holdFrames) {
        slot->SetFrame(kHeldFrame);
    }
    if (!slot->IsAnimationDone()) {
        return false;
    }
    slot->SetVisible(false);
    stage.ReleaseSlot(0);
    return true;
}

// Replaces any earlier warp and sets the phase, count and level anew. The phases run by count, so
// without a model the command still lasts 68 passes.
void ActorEffectCommands::StartWarp() {
    if (_warpSprite) {
        _warpSprite->Release();
    }
    _warpSprite = std::make_unique<DisplayObject>();
    if (_warpSprite->CreateModel(kWarpModel, true)) {
        _warpSprite->SetPosition(kScreenCentreX, kScreenCentreY);
        _warpSprite->SetVisible(true);
        _warpSprite->SetLoop(false);
    }
    _warpPhase = 1;
    _warpCounter = 0;
    _warpLevel = 0;
    _player.QueueCommand(Text(WarpEffectStep), "");
}

// Counts one pass per call and moves through three phases. The first ends on pass 37, the second
// adds 0.1 on each of passes 38 to 67 and so reaches a level of about 3, and from pass 68 the
// third waits for the sprite's animation and releases it.
bool ActorEffectCommands::PollWarp() {
    ++_warpCounter;
    switch (_warpPhase) {
        case 1:
            if (_warpCounter >= kWarpBendFrom) {
                _warpPhase = 2;
            }
            return false;
        case 2:
            _warpLevel += kWarpLevelStep;
            if (_warpCounter >= kWarpBendUntil) {
                _warpPhase = 3;
            }
            return false;
        case 3:
            if (_warpSprite && _warpSprite->HasModel() && !_warpSprite->IsAnimationDone()) {
                return false;
            }
            if (_warpSprite) {
                _warpSprite->Release();
                _warpSprite.reset();
            }
            _warpPhase = 0;
            return true;
        default:
            // A warp that an end of the script cut short has nothing left to wait for.
            return true;
    }
}

// Draws the sprite into the texture of the copy camera and then puts that texture on the screen,
// bent by the level PollWarp has reached. Drawing has to come between the begin and render calls.
// The sprite's Update call is here too, so this must run on each frame of the warp, not just the
// polling.
void ActorEffectCommands::DrawWarp() {
    if (!_warpSprite || !_warpSprite->HasModel()) {
        return;
    }
    ScreenManager::BeginCamera(kCopyCamera);
    _warpSprite->Update();
    _warpSprite->Draw();
    ScreenManager::RenderCamera(kCopyCamera);
    ScreenManager::DrawTexturePointEffect(ScreenManager::GetCameraTexture(kCopyCamera), kWarpQueue, kScreenCentreX,
                                          kScreenCentreY, -_warpLevel);
}

bool ActorEffectCommands::IsWideAuraAction() const {
    // An action is taken as wide when its skill name equals the command's text, so renaming the
    // command changes which aura such a skill gets.
    return _player.Stage().Current()._skillName == SceneCommandText(ActorAuraWide);
}

bool ActorEffectCommands::ActorHasOwnAura() const {
    const SceneStage& stage = _player.Stage();
    const MapModel* model = stage.Model(SceneStage::kSideSlots + stage.ActorSlot() % SceneStage::kSideSlots);
    return model != nullptr && model->GetModelNumber() == kOwnAuraModel;
}

// Replaces overlay 0 by a new aura 168 above the actor and starts the given animation. On failure
// the overlay still holds an object without a model, and the false result is not used by the two
// start methods, which leave that case to their steps.
bool ActorEffectCommands::ShowAura(int animation) {
    SceneStage& stage = _player.Stage();
    _auraOffset = kAuraOffset;
    auto& slot = stage._overlays[0];
    if (slot) {
        slot->Release();
    }
    slot = std::make_unique<DisplayObject>();
    if (!slot->CreateModel(kAuraModel, true)) {
        return false;
    }
    slot->SetScale(1, 1);
    slot->SetRenderQueue(kAuraQueue);
    slot->SetLoop(false);
    slot->SetVisible(true);
    const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())] + _auraOffset;
    slot->SetPosition(point.x, point.y);
    slot->PlayAnimation(animation);
    return true;
}

void ActorEffectCommands::StartAura() {
    // A wide action is handed over before anything is set up, so it gets the wide step in place of
    // the plain one. Otherwise animation 2 is played, or 3 for the model with its own aura.
    if (IsWideAuraAction()) {
        StartWideAura();
        return;
    }
    ShowAura(ActorHasOwnAura() ? 3 : 2);
    _player.QueueCommand(Text(ActorAuraStep), "");
}

bool ActorEffectCommands::PollAura() {
    return ReleaseWhenPlayed(_player.Stage()._overlays[0]);
}

void ActorEffectCommands::StartWideAura() {
    // The sum gives 0 or 1 for a wide action and 2 or 3 for the wide command used by another
    // action; the odd numbers are for the model with its own aura.
    ShowAura((IsWideAuraAction() ? 0 : 2) + (ActorHasOwnAura() ? 1 : 0));
    _frameCounter = 0;
    SceneStage& stage = _player.Stage();
    // A flash left over from an earlier effect has to go, or the step would wait for it as if it
    // were its own.
    if (stage._overlays[1]) {
        stage._overlays[1]->Release();
        stage._overlays[1].reset();
    }
    _player.QueueCommand(Text(ActorAuraWideStep), "");
}

// Moves the aura with the actor and the model's shake, lets it grow, and adds a flash in the
// middle of the screen on pass 35. The command ends when neither object is left, so an aura that
// is gone before pass 35 ends it without a flash.
bool ActorEffectCommands::PollWideAura() {
    SceneStage& stage = _player.Stage();
    auto& aura = stage._overlays[0];
    auto& flash = stage._overlays[1];
    ++_frameCounter;
    if (aura) {
        const engine::Vec2 shake = stage._modelJitters[0].GetOffset();
        const engine::Vec2 point =
            stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())] + _auraOffset + shake;
        if (aura->HasModel()) {
            aura->SetPosition(point.x, point.y);
            const auto grown = static_cast<float>(_frameCounter);
            // The scale is worked out from the count and not added up: on pass 30 it is 1.06 wide
            // and 1.015 high.
            aura->SetScale(1 + grown * kAuraGrowX, 1 + grown * kAuraGrowY);
        }
        ReleaseWhenPlayed(aura);
    }
    if (_frameCounter == kAuraFlashFrame) {
        flash = std::make_unique<DisplayObject>();
        if (flash->CreateModel(kAuraFlashModel, true)) {
            flash->SetScale(1, 1);
            flash->SetRenderQueue(kAuraFlashQueue);
            flash->SetLoop(false);
            flash->SetVisible(true);
            flash->SetPosition(kScreenCentreX, kScreenCentreY);
        }
    }
    // This test follows the creation in the same pass, so a flash without a model is dropped at
    // once and cannot hold up the script.
    if (flash && (!flash->HasModel() || flash->IsAnimationDone())) {
        flash->Release();
        flash.reset();
        _frameCounter = 0;
    }
    return !aura && !flash;
}

}  // namespace ember
