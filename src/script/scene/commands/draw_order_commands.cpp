// The render queues of the units while an action plays.

#include "script/scene/commands/draw_order_commands.h"

#include <fmt/format.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr int kRaisedFigures = 2754;
constexpr int kInFront = 5001;
constexpr int kBehindTheFlash = 4995;
// One above kRaisedFigures, so a target raised this way still stands over sprites lifted by
// RaiseAllSprites.
constexpr int kAboveFigures = 2755;
/// The units that take no part in the action, behind the stage.
constexpr int kBystanders = 2619;
/// A scene model's order by word: among the figures, above the actor, and else just under the members.
constexpr int kFirstModelOrder = 2659;
constexpr int kSecondModelOrder = 2661;
constexpr int kOtherModelOrder = 2654;
/// The second pose that a raised actor stands in, and the value that asks for it.
constexpr int kRaisedPose = 2;
constexpr int kRaisedPoseValue = 3;

template <std::size_t N>
void OrderCacheEntry(std::array<std::unique_ptr<DisplayObject>, N>& cache, int index, int queue) {
    // The index comes from script text, so it is checked before the unchecked array access. A
    // number outside the cache, negative ones included, is a script error, while an empty entry or
    // one without a model is passed over.
    if (index < 0 || index >= static_cast<int>(N)) {
        throw ScriptError(fmt::format("there is no scene model {}", index));
    }
    if (const auto& entry = cache[static_cast<std::size_t>(index)]; entry && entry->HasModel()) {
        entry->SetRenderQueue(queue);
    }
}

/// The units of a side, each checked.
const std::vector<int>& Units(const SceneRequest& scene, bool actors) {
    // Returns the scene's own list, not a copy, so the reference is good only while that request
    // stands. The loop runs through the whole list before the caller changes the first unit.
    const std::vector<int>& units = actors ? scene._actorSlots : scene._targetSlots;
    for (const int unit : units) {
        SceneStage::CheckedSlot(unit);
    }
    return units;
}

}  // namespace

// Inside this class the plain names SetTargetOrder, ResetTargetOrder and ResetActorOrder mean its
// methods, which hide the enum values. Those three commands therefore need the SceneCommand
// prefix.
void DrawOrderCommands::Register(CommandTable& table) {
    table.AddOnce(RaiseSprites, [this](const CommandArgs&) { RaiseAllSprites(_player.Stage()); });
    table.AddOnce(ResetSprites, [this](const CommandArgs&) { ResetAllSprites(_player.Stage()); });
    table.AddOnce(SceneCommand::SetTargetOrder, [this](const CommandArgs& args) { SetTargetOrder(args); });
    table.AddOnce(SceneCommand::ResetTargetOrder, [this](const CommandArgs&) { ResetTargetOrder(); });
    table.AddOnce(RaiseActor, [this](const CommandArgs&) { RaiseActorOrder(); });
    table.AddOnce(SceneCommand::ResetActorOrder, [this](const CommandArgs&) { ResetActorOrder(); });
    table.AddOnce(OrderAndPoseA, [this](const CommandArgs&) { SetBystandersOrder(kBystanders, kBystanders); });
    table.AddOnce(OrderAndPoseAStep,
                  [this](const CommandArgs&) { SetBystandersOrder(stage_queues::kMember, stage_queues::kModel); });
    table.AddOnce(OrderAndPoseB, [this](const CommandArgs& args) { PassOnModelOrder(args); });
    table.AddOnce(OrderAndPoseBStep, [this](const CommandArgs& args) { SetModelOrder(args); });
    table.AddOnce(OrderAndPoseC, [this](const CommandArgs& args) { SetSecondPose(args); });
    table.AddOnce(OrderAndPoseCStep, [this](const CommandArgs& args) { ClearSecondPose(args); });
}

// Touches sprites only; units shown as models keep their queue. Empty slots are skipped.
void DrawOrderCommands::RaiseAllSprites(SceneStage& stage) {
    for (const auto& sprite : stage._characterSprites) {
        if (sprite) {
            sprite->SetRenderQueue(kRaisedFigures);
        }
    }
}

void DrawOrderCommands::ResetAllSprites(SceneStage& stage) {
    for (const auto& sprite : stage._characterSprites) {
        if (sprite) {
            sprite->SetRenderQueue(stage_queues::kMember);
        }
    }
}

void DrawOrderCommands::SetTargetOrder(const CommandArgs& args) {
    const std::string& word = args.Field(0);
    // A word that is neither of the two known ones is no error: it gives kAboveFigures.
    const int queue = word == kFrontWord                      ? kInFront
                      : word == SceneCommandText(EffectAnimF) ? kBehindTheFlash
                                                              : kAboveFigures;
    SetOrder(_player.Stage().FirstTarget(), queue, queue);
}

// Looks up the first target anew, so it reaches the unit raised by SetTargetOrder only while that
// unit is still first in line.
void DrawOrderCommands::ResetTargetOrder() {
    SetOrder(_player.Stage().FirstTarget(), stage_queues::kMember, stage_queues::kModel);
}

// DashAttackStep queues this on its first frame and the matching reset near its end.
void DrawOrderCommands::RaiseActorOrder() {
    SetOrder(_player.Stage().ActorSlot(), kInFront, kInFront);
}

void DrawOrderCommands::ResetActorOrder() {
    SetOrder(_player.Stage().ActorSlot(), stage_queues::kMember, stage_queues::kModel);
}

// A unit is shown by a model or a sprite, and the caller gives a queue for each. The model is
// tried first, and the sprite's queue is used only if there is none. A slot with neither is left
// as it is.
void DrawOrderCommands::SetOrder(int slot, int spriteQueue, int modelQueue) {
    const SceneStage& stage = _player.Stage();
    SceneStage::CheckedSlot(slot);
    if (MapModel* model = stage.Model(slot)) {
        model->SetRenderQueue(modelQueue);
    } else if (CharacterSprite* sprite = stage.Sprite(slot)) {
        sprite->SetRenderQueue(spriteQueue);
    }
}

// Serves both to send the bystanders back and to restore them, depending on the queues passed in.
// Both calls skip the units now listed as actors or targets, so the restoring call has to come
// while the scene's lists are unchanged; a unit that joined in between would keep the bystanders'
// queue.
void DrawOrderCommands::SetBystandersOrder(int spriteQueue, int modelQueue) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const auto takesPart = [&scene](int unit) {
        return std::ranges::find(scene._actorSlots, unit) != scene._actorSlots.end() ||
               std::ranges::find(scene._targetSlots, unit) != scene._targetSlots.end();
    };
    // Member slots are looked up as sprites and the slots after them as models, so each loop uses
    // just one of the two queues.
    for (int unit = 0; unit < SceneStage::kSideSlots; ++unit) {
        if (CharacterSprite* sprite = stage.Sprite(unit); sprite != nullptr && !takesPart(unit)) {
            sprite->SetRenderQueue(spriteQueue);
        }
    }
    for (int unit = SceneStage::kSideSlots; unit < SceneStage::kSlotCount; ++unit) {
        if (MapModel* model = stage.Model(unit); model != nullptr && !takesPart(unit)) {
            model->SetRenderQueue(modelQueue);
        }
    }
}

void DrawOrderCommands::PassOnModelOrder(const CommandArgs& args) {
    const SceneRequest& scene = _player.Stage().Current();
    // An empty list gives -1, which fails the member test below, so nothing is queued.
    const int actor = scene._actorSlots.empty() ? -1 : scene._actorSlots.front();
    const int target = scene._targetSlots.empty() ? -1 : scene._targetSlots.front();
    const auto member = [](int unit) { return unit >= 0 && unit < SceneStage::kSideSlots; };
    // Only the first actor and the first target are looked at. Both must be members and the scene
    // an ally's skill; otherwise the request is dropped silently.
    if (member(actor) && member(target) && scene._kind == SceneKind::AllySkill) {
        _player.QueueCommand(std::string(SceneCommandText(OrderAndPoseBStep)), args.Text());
    }
}

void DrawOrderCommands::SetModelOrder(const CommandArgs& args) {
    const std::string& set = args.Field(0);
    const int index = args.Int(1);
    const std::string& order = args.Field(2);
    // A number is used as the queue as it stands, so 2700 in the third field sets queue 2700.
    // Otherwise the field is read as a word, and an unknown word gives kOtherModelOrder.
    const int queue = args.IsInt(2)                                ? args.Int(2)
                      : order == scene_keywords::kFirstModelOrder  ? kFirstModelOrder
                      : order == scene_keywords::kSecondModelOrder ? kSecondModelOrder
                                                                   : kOtherModelOrder;
    // The first field picks one of three shared caches. An unknown set changes nothing, and its
    // index is not checked either.
    if (set == scene_keywords::kModelSets[0]) {
        OrderCacheEntry(TextStyleTables::ModelCacheA, index, queue);
    } else if (set == scene_keywords::kModelSets[1]) {
        OrderCacheEntry(TextStyleTables::ModelCacheB, index, queue);
    } else if (set == scene_keywords::kModelSets[2]) {
        OrderCacheEntry(TextStyleTables::ModelCacheC, index, queue);
    }
}

// The word for self picks the actors; anything else picks the targets. Foes in either list are
// skipped.
void DrawOrderCommands::SetSecondPose(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const bool actors = args.Field(0) == scene_keywords::kSelf;
    const int value = args.Int(1);
    const std::vector<int>& units = Units(stage.Current(), actors);
    for (const int unit : units) {
        if (unit >= SceneStage::kSideSlots) {
            continue;
        }
        const auto at = static_cast<std::size_t>(unit);
        // Value 3 is stored as turn 2, and other values are stored unchanged. Asking for 2
        // directly thus gives the same turn without the lift below.
        stage._slotTurn[at] = value == kRaisedPoseValue ? kRaisedPose : value;
        if (value == kRaisedPoseValue && actors) {
            // The lift is taken from the current position, so each further call with value 3 lifts
            // the actor again. ClearSecondPose resets the turn only, not this shift.
            stage._slotPositions[at].y -= static_cast<float>(SceneStage::GetCellDimension(unit, 1));
        }
    }
}

void DrawOrderCommands::ClearSecondPose(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    // The whole argument is compared here, not its first field, so the word for self must stand
    // alone.
    for (const int unit : Units(stage.Current(), args.Text() == scene_keywords::kSelf)) {
        if (unit < SceneStage::kSideSlots) {
            stage._slotTurn[static_cast<std::size_t>(unit)] = 0;
        }
    }
}

}  // namespace ember
