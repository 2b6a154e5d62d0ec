// Effects on the actor, in the middle of the screen and on every target, each ending its command.

#include "script/scene/commands/actor_effect_commands.h"

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "render/virtual_screen.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr float kActorEffectScale = 2.25F;
constexpr int kCentreQueue = 2621;
constexpr int kCentreStartFrame = 30;
constexpr int kBurstQueue = 5000;
constexpr int kHeldQueue = 2655;
constexpr int kHeldFrame = 4;
constexpr int kActorLift = 22;
constexpr int kBurstSoundA = 4;
constexpr int kBurstSoundB = 9;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

/// Releases the object in the slot once its animation has played; true when the slot is then empty.
bool ReleaseWhenDone(std::unique_ptr<DisplayObject>& slot) {
    if (slot && slot->HasModel() && !slot->IsAnimationDone()) {
        return false;
    }
    if (slot) {
        slot->Release();
        slot.reset();
    }
    return true;
}

}  // namespace

void ActorEffectCommands::Register(CommandTable& table) {
    table.AddOnce(ActorKindEffect, [this](const CommandArgs&) { StartKindEffect(); });
    table.AddPolled(ActorKindEffectStep, [this](const CommandArgs&) { return PollKindEffect(); });
    table.AddOnce(CentreEffect, [this](const CommandArgs&) { StartCentreEffect(); });
    table.AddPolled(CentreEffectStep, [this](const CommandArgs&) { return PollCentreEffect(); });
    table.AddOnce(TargetBursts, [this](const CommandArgs&) { StartTargetBursts(); });
    table.AddPolled(TargetBurstsStep, [this](const CommandArgs&) { return PollTargetBursts(); });
    table.AddOnce(ActorHeldEffect, [this](const CommandArgs&) { StartHeldEffect(); });
    table.AddPolled(ActorHeldEffectStep, [this](const CommandArgs&) { return PollHeldEffect(); });
}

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
    if (slot->CreateModel(kKindEffectModel, true)) {
        slot->SetScale(-kActorEffectScale, kActorEffectScale);
        slot->SetLoop(false);
        slot->PlayAnimation(KindAnimation());
        const CharacterSprite* sprite = stage.Sprite(actor);
        slot->SetRenderQueue((sprite != nullptr ? sprite->GetRenderQueue() : stage_queues::kMember) - 1);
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
    return ReleaseWhenDone(slot);
}

void ActorEffectCommands::StartCentreEffect() {
    auto& slot = _player.Stage()._overlays[0];
    slot = std::make_unique<DisplayObject>();
    if (slot->CreateModel(kCentreEffectModel, true)) {
        slot->SetRenderQueue(kCentreQueue);
        slot->SetPosition(kScreenCentreX, kScreenCentreY);
        slot->SetFrame(kCentreStartFrame);
        slot->SetVisible(true);
    }
    _player.QueueCommand(Text(CentreEffectStep), "");
}

bool ActorEffectCommands::PollCentreEffect() {
    if (!ReleaseWhenDone(_player.Stage()._overlays[0])) {
        return false;
    }
    _player.QueueCommand(Text(EndScript), "");
    return true;
}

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
    AudioManager::StopAllSe();
    _player.QueueCommand(Text(EndScript), "");
    return true;
}

void ActorEffectCommands::StartHeldEffect() {
    SceneStage& stage = _player.Stage();
    const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
    DisplayObject& slot = stage.PutSlot(0);
    if (slot.CreateModel(kKindEffectModel, true)) {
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

}  // namespace ember
