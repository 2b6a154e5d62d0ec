// The burst that scatters copies.

#include "script/scene/commands/effect_burst_commands.h"

#include <string>

#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The burst's flight to the target: 12 frames on an arc 40 pixels high.
constexpr const char* kFlightHead = "0_12_0_0_40_";
constexpr const char* kFlightTail = "_target";
constexpr int kCopyQueue = 4999;
constexpr int kCopyAnimation = 1;

}  // namespace

void EffectBurstCommands::Register(CommandTable& table) {
    table.AddOnce(EffectBurst, [this](const CommandArgs&) { StartEffectBurst(); });
    table.AddPolled(EffectBurstStep, [this](const CommandArgs&) { return StepEffectBurst(); });
}

void EffectBurstCommands::StartEffectBurst() {
    _burstFrame = 0;
    _burstSpawned = false;
    _player.QueueCommand(std::string(SceneCommandText(EffectBurstStep)), "");
}

engine::Vec2 EffectBurstCommands::GetBurstOrigin() const {
    const auto& centre = TextStyleTables::ModelCacheC[kCentreEffect];
    return centre && centre->HasModel() ? centre->GetScreenPosition() : engine::Vec2{0, 0};
}

void EffectBurstCommands::SpawnBurstSprite(int index, engine::Vec2 at) {
    DisplayObject& copy = _player.Stage().PutSlot(index);
    if (copy.CreateModel(kCopyModel, true)) {
        copy.SetPosition(at.x, at.y);
        copy.SetScale(1, 1);
        copy.SetRenderQueue(kCopyQueue);
        // ReapBurstSprites waits for the animation to be done, so a copy must play once and not
        // loop.
        copy.SetLoop(false);
        copy.PlayAnimation(kCopyAnimation);
    }
}

bool EffectBurstCommands::ReapBurstSprites() {
    bool none = true;
    for (int i = 0; i < static_cast<int>(kBurstTable.size()); ++i) {
        DisplayObject* copy = _player.Stage().Slot(kFirstSlot + i);
        if (copy == nullptr || !copy->HasModel()) {
            continue;
        }
        // A copy that is released on this pass still counts, so the answer turns true on the next
        // step at the earliest.
        none = false;
        if (copy->IsAnimationDone()) {
            _player.Stage().ReleaseSlot(kFirstSlot + i);
        }
    }
    return none;
}

bool EffectBurstCommands::StepEffectBurst() {
    const int f = ++_burstFrame;
    if (f == 1) {
        // The pieces join to 0_12_0_0_40_66_target, with the effect's number as the sixth field.
        _player.QueueCommand(std::string(SceneCommandText(EffectArcShot)),
                             kFlightHead + std::to_string(kCentreEffect) + kFlightTail);
    }
    for (int i = 0; i < static_cast<int>(kBurstTable.size()); ++i) {
        const BurstCopy& copy = kBurstTable[static_cast<std::size_t>(i)];
        // The loop goes on after a match because rows share frames: two copies are scattered on
        // frame 14 and two on frame 20.
        if (f == copy.frame) {
            // The origin is read anew for each copy, so the copies follow the burst along its
            // flight. With the burst at (300, 200) on frame 14, copies 0 and 1 stand at (266, 178)
            // and (334, 178).
            SpawnBurstSprite(kFirstSlot + i, GetBurstOrigin() + engine::Vec2(copy.dx, copy.dy));
            _burstSpawned = true;
        }
    }
    // Before frame 14 there may be no copy with a model, and ReapBurstSprites then returns true;
    // _burstSpawned keeps the step from ending that early.
    if (ReapBurstSprites() && _burstSpawned) {
        _burstFrame = 0;
        _burstSpawned = false;
        return true;
    }
    return false;
}

}  // namespace ember
